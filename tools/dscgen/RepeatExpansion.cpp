/*
 * Turns parsed table blocks into records of a generation's documents. Each expansion picks its
 * document, then copies a template or builds records from an image's frames, once per index,
 * filling placeholders and stepping numbers as it goes. Filmstrip and sub-control records are
 * appended, while a series replaces the placeholder record that a fragment left for it. Bad input
 * ends in Refuse with the table's file and line as origin. The templates are copied before they
 * are changed, so several blocks can share one.
 */
#include "RepeatExpansion.h"

#include "RepeatTable.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>

namespace DscGen {

namespace {

// One index of a repeat: i from 0; row and col from 1 (a count is one row).
struct RepeatIndex {
    int i = 0;
    int row = 1;
    // For a plain count this runs along with i, so {col} and {n} then give the same number.
    int col = 1;
};

// The pattern must not be empty, or the search would match at every position without end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on after the inserted text, so a replacement that contains the pattern is
    // not expanded again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The inserted values are digits only, so no replacement can create a placeholder for a later one.
std::string Substitute(const std::string& text, const RepeatIndex& index)
{
    std::string out = ReplaceAll(text, "{i}", std::to_string(index.i));
    out = ReplaceAll(out, "{n}", std::to_string(index.i + 1));
    out = ReplaceAll(out, "{row}", std::to_string(index.row));
    return ReplaceAll(out, "{col}", std::to_string(index.col));
}

// "each | word | v1 | v2 | ..." gives each index its own value of the placeholder {word}.
std::string SubstituteEach(std::string text, const RepeatBlock& block, const RepeatIndex& index, size_t count)
{
    // The lines apply in table order, so the value of one "each" line may contain the word of a
    // later one.
    for (const RepeatKey& key : block.keys) {
        if (key.key != "each")
            continue;
        const std::string origin = block.where + ":" + std::to_string(key.line);
        if (key.values.size() < 2 || key.values[0].empty())
            Refuse(origin, Describe(block.kind, block.name), "\"each\" needs a placeholder word and its values");
        // The word itself is values[0], hence the minus one. A grid needs a value for each cell: 2
        // x 3 takes six.
        if (key.values.size() - 1 != count)
            Refuse(origin, Describe(block.kind, block.name),
                   "\"each\" gives " + std::to_string(key.values.size() - 1) + " values of {" + key.values[0] +
                       "} for " + std::to_string(count) + " repeats");
        // Values start behind the word, so index 0 reads values[1].
        text = ReplaceAll(text, "{" + key.values[0] + "}", key.values[1 + index.i]);
    }
    return text;
}

// Walks the whole value and changes text values in place; object keys, numbers and booleans stay
// as they are.
void SubstituteTexts(Json& value, const RepeatBlock& block, const RepeatIndex& index, size_t count)
{
    if (value.is_string()) {
        // The "each" words go first so that their values may hold index placeholders: with "each |
        // side | L{n} | R{n}", index 1 turns "{side}" into "R{n}" and then "R2".
        value = Substitute(SubstituteEach(value.get<std::string>(), block, index, count), index);
    } else if (value.is_structured()) {
        for (Json& element : value)
            SubstituteTexts(element, block, index, count);
    }
}

// A block without a "document" line goes to the application document. The name is checked before
// the lookup, so a misspelt one is refused here.
Document& DocumentOf(Generation& generation, const RepeatBlock& block)
{
    const std::string name = block.Text("document", kApplicationDocument);
    if (name != kApplicationDocument && name != kEditorSkinDocument)
        Refuse(block.Origin(), Describe(block.kind, block.name), "unknown document \"" + name + "\"");
    return generation.DocumentNamed(name);
}

// Width and height are those of one frame, while the image location comes from the manifest's own
// frame layout.
Json FramePart(const std::string& name, const ArtGen::ManifestImage& image, int frame, const std::string& resize)
{
    return Json{{"name", name}, {"width", image.frameWidth}, {"height", image.frameHeight}, {"resize", resize},
                {"imageFile", image.file}, {"imageLocX", image.FrameX(frame)}, {"imageLocY", image.FrameY(frame)}};
}

// The look and the part it shows share one name, which ties each frame's pair together.
Json FrameLook(const std::string& name)
{
    return Json{{"name", name},
                {"clientPart", {{"name", name}, {"offsetLeft", 0}, {"offsetTop", 0}, {"offsetRight", 0}, {"offsetBottom", 0}}}};
}

// The indices of a block: "count | N" or "grid | ROWS x COLUMNS".
std::vector<RepeatIndex> IndicesOf(const RepeatBlock& block)
{
    const std::string record = Describe(block.kind, block.name);
    std::vector<RepeatIndex> indices;
    const RepeatKey* grid = block.Find("grid");
    if (grid != nullptr && block.Find("count") != nullptr)
        Refuse(block.Origin(), record, "give either \"count\" or \"grid\"");
    if (grid == nullptr) {
        // The fallback 0 makes a missing "count" fail the same test as a count below 1.
        const int count = block.Number("count", 0);
        if (count < 1)
            Refuse(block.Origin(), record, "needs \"count\" of 1 or more, or \"grid\"");
        for (int i = 0; i < count; ++i)
            indices.push_back({i, 1, i + 1});
        return indices;
    }
    int rows = 0, columns = 0;
    // The format's blanks match any amount of space, so "2x3" reads like "2 x 3".
    if (grid->values.size() != 1 || std::sscanf(grid->values[0].c_str(), "%d x %d", &rows, &columns) != 2 ||
        rows < 1 || columns < 1)
        Refuse(block.Origin(), record, "\"grid\" must be \"ROWS x COLUMNS\"");
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            indices.push_back({r * columns + c, r + 1, c + 1});
    return indices;
}

// "base" or "base + step": the value for step number k; a lone base steps by defaultStep.
bool Stepped(const RepeatBlock& block, const std::string& key, int k, int defaultStep, int& out)
{
    const RepeatKey* entry = block.Find(key);
    if (entry == nullptr)
        return false;
    int base = 0, step = defaultStep;
    const std::string text = entry->values.empty() ? "" : entry->values[0];
    // With a lone base, sscanf leaves step at its default. A step may be negative: "100 + -20"
    // gives 60 for k = 2.
    const int read = std::sscanf(text.c_str(), "%d + %d", &base, &step);
    if (read < 1)
        Refuse(block.where + ":" + std::to_string(entry->line), Describe(block.kind, block.name),
               "\"" + key + "\" must be \"base\" or \"base + step\"");
    out = base + step * k;
    return true;
}

// Walks down to an existing value and refuses if a level is missing, so a template must already
// hold each number that the block sets. The path needs at least two steps, because the message
// reads path[1].
Json& LayoutPath(Json& record, const std::vector<std::string>& path, const std::string& origin, const std::string& what)
{
    Json* at = &record;
    for (const std::string& step : path) {
        if (!at->is_object() || !at->contains(step))
            Refuse(origin, what, "the template has no layout." + path[1] + (path.size() > 2 ? "." + path[2] : "") +
                                     " to set");
        // The contains test above keeps operator[] from adding a missing key as null.
        at = &(*at)[step];
    }
    return *at;
}

// Overwrites the numbers for which the block has a key. The record's name must be set before this,
// since the messages quote it.
void Place(Json& record, const RepeatBlock& block, const RepeatIndex& index, const std::string& origin)
{
    const std::string what = Describe("sub-control", record.value("name", ""));
    int value = 0;
    // A default step of 1 numbers the controls in sequence: "lOrder | 5" gives 5, 6, 7.
    if (Stepped(block, "lOrder", index.i, 1, value))
        LayoutPath(record, {"layout", "lOrder"}, origin, what) = value;
    if (Stepped(block, "tabStop", index.i, 1, value))
        LayoutPath(record, {"layout", "tabStop"}, origin, what) = value;
    const bool grid = block.Find("grid") != nullptr;
    // In a grid x follows the column and y the row; otherwise both follow i. For a 2 x 3 grid with
    // "x | 10 + 50" and "y | 20 + 30", index 4 (row 2, col 2) lands at 60, 50. The default step of
    // 0 keeps a lone base the same for every index.
    if (Stepped(block, "x", grid ? index.col - 1 : index.i, 0, value))
        LayoutPath(record, {"layout", "xPlacement", "position", "absOffset"}, origin, what) = value;
    if (Stepped(block, "y", grid ? index.row - 1 : index.i, 0, value))
        LayoutPath(record, {"layout", "yPlacement", "position", "absOffset"}, origin, what) = value;
}

// Replaces the entry with this id or appends one, so a template's default text can be overridden
// without leaving two entries for the id.
void SetText(Json& record, const std::string& id, const std::string& text)
{
    Json entry{{"id", id}, {"strings", Json::array({Json{{"lcid", 9}, {"text", text}}})}};
    // Indexing adds a missing table as null, which the next test turns into an empty array.
    Json& table = record["stringTable"];
    if (!table.is_array())
        table = Json::array();
    for (Json& existing : table)
        if (existing.is_object() && existing.value("id", "") == id) {
            existing = entry;
            return;
        }
    table.push_back(entry);
}

// "text | ID | pattern" sets one text per index from the pattern; "texts | ID | t1 | t2 | ..."
// gives each index its own text.
void SetTexts(Json& record, const RepeatBlock& block, const RepeatIndex& index, size_t count)
{
    // Goes through all keys rather than using Find, because a block may set several ids. If two
    // lines name the same id, the later one wins.
    for (const RepeatKey& key : block.keys) {
        if (key.key != "text" && key.key != "texts")
            continue;
        const std::string origin = block.where + ":" + std::to_string(key.line);
        if (key.values.size() < 2 || key.values[0].empty())
            Refuse(origin, Describe(block.kind, block.name), "\"" + key.key + "\" needs a string id and its text");
        if (key.key == "text") {
            // Only the "text" pattern has its placeholders filled.
            SetText(record, key.values[0], Substitute(SubstituteEach(key.values[1], block, index, count), index));
        } else {
            if (key.values.size() - 1 != count)
                Refuse(origin, Describe(block.kind, block.name),
                       "\"texts\" gives " + std::to_string(key.values.size() - 1) + " texts for " +
                           std::to_string(count) + " repeats");
            // These texts go in literally, so "{n}" in one of them stays as written.
            SetText(record, key.values[0], key.values[1 + index.i]);
        }
    }
}

// The result refers to the sub-control list inside the document, so pushing to it changes the
// document directly.
std::vector<Record>& TargetOf(Document& document, const RepeatBlock& block)
{
    const std::string into = block.Required("into");
    // The number of words selects the form, so a class or skin name cannot contain a space here.
    const std::vector<std::string> words = ToolText::Split(into, ' ');
    if (words.size() == 3 && words[0] == "control") {
        if (ControlRecord* control = document.FindControl(words[1] + "/" + words[2]))
            return control->subControls;
        Refuse(block.Origin(), Describe(block.kind, block.name), "there is no control record " + words[1] + "/" + words[2]);
    }
    if (words.size() == 2 && words[0] == "skin") {
        if (SkinRecord* skin = document.FindSkin(words[1]))
            return skin->subControls;
        Refuse(block.Origin(), Describe(block.kind, block.name), "there is no application skin " + words[1]);
    }
    Refuse(block.Origin(), Describe(block.kind, block.name), "\"into\" must be \"control CLASS SKIN\" or \"skin NAME\"");
}

// "numbers | word | v1 | v2 | ...": a text of the template that is "{word}" alone becomes index i's
// whole number, for the numbers of a record that differ from index to index.
void SubstituteNumbers(Json& value, const RepeatBlock& block, const RepeatIndex& index, size_t count)
{
    for (const RepeatKey& key : block.keys) {
        if (key.key != "numbers")
            continue;
        const std::string origin = block.where + ":" + std::to_string(key.line);
        // With no values at all, size() - 1 wraps to a huge number that differs from count, so the
        // refusal comes before values[0] is read.
        if (key.values.size() - 1 != count || key.values[0].empty())
            Refuse(origin, Describe(block.kind, block.name), "\"numbers\" needs a placeholder word and one number per repeat");
        int number = 0;
        if (!ToolText::ParseWholeNumber(key.values[1 + index.i], number))
            Refuse(origin, Describe(block.kind, block.name), "\"" + key.values[1 + index.i] + "\" is not a whole number");
        const std::string placeholder = "{" + key.values[0] + "}";
        // The lambda calls itself for nested values, which is why it is held in a std::function.
        // Only a text equal to the placeholder is replaced: with the word "w", "{w}" becomes a
        // number but "{w}px" stays a text.
        const std::function<void(Json&)> replace = [&](Json& leaf) {
            if (leaf.is_string() && leaf.get<std::string>() == placeholder)
                leaf = number;
            else if (leaf.is_structured())
                for (Json& element : leaf)
                    replace(element);
        };
        replace(value);
    }
}

// Only these three sections can hold a series, and CheckSeriesPlacesFilled scans the same three. A
// section added here must be added there as well.
std::vector<Record>& SeriesSection(Document& document, const RepeatBlock& block)
{
    const std::string section = block.Required("section");
    if (section == "parts")
        return document.parts;
    if (section == "looks")
        return document.looks;
    if (section == "nonClientLists")
        return document.nonClientLists;
    Refuse(block.Origin(), Describe(block.kind, block.name), "\"section\" must be parts, looks or nonClientLists");
}

// The size test leaves alone a real record that has a "series" key beside others.
bool IsPlaceOf(const Record& record, const std::string& series)
{
    return record.value.is_object() && record.value.size() == 1 && record.value.value("series", "") == series;
}

// The one record of the section that keeps the series' place.
std::vector<Record>::iterator SeriesPlace(std::vector<Record>& section, const RepeatBlock& block)
{
    const auto place = std::find_if(section.begin(), section.end(),
                                    [&](const Record& record) { return IsPlaceOf(record, block.name); });
    if (place == section.end())
        Refuse(block.Origin(), Describe(block.kind, block.name),
               "no fragment keeps its place: {\"series\": \"" + block.name + "\"} in its " + block.Text("section", "") +
                   " section");
    // A second place would stay unfilled, since the block replaces only one; refusing here lets
    // the message name where the first one came from.
    if (std::any_of(place + 1, section.end(), [&](const Record& record) { return IsPlaceOf(record, block.name); }))
        Refuse(block.Origin(), Describe(block.kind, block.name), "its place is kept twice (first in " + place->origin + ")");
    return place;
}

// "frame | W x H | COLUMNS": frame i of frames laid out row by row, from the template's image place,
// sets the part's image place.
void PlaceFrame(Json& record, const RepeatBlock& block, int i, const std::string& what)
{
    const RepeatKey* frame = block.Find("frame");
    if (frame == nullptr)
        return;
    const std::string origin = block.where + ":" + std::to_string(frame->line);
    int width = 0, height = 0, columns = 0;
    if (frame->values.size() != 2 || std::sscanf(frame->values[0].c_str(), "%d x %d", &width, &height) != 2 ||
        !ToolText::ParseWholeNumber(frame->values[1], columns) || width < 0 || height < 0 || columns < 1)
        Refuse(origin, Describe(block.kind, block.name), "\"frame\" must be \"WIDTH x HEIGHT | COLUMNS\"");
    // Both must already be whole numbers, so a "{word}" placeholder here has to be filled by a
    // "numbers" line first.
    for (const char* key : {"imageLocX", "imageLocY"})
        if (!record.contains(key) || !record.at(key).is_number_integer())
            Refuse(origin, what, std::string("the template has no whole ") + key + " to step from");
    // The template's image place is frame 0's: a strip may start inside a larger image.
    record["imageLocX"] = record.at("imageLocX").get<int>() + (i % columns) * width;
    // The column is the remainder and the row the quotient: with 16 x 16 frames in 4 columns
    // starting at 32, 0, frame 5 is at 48, 16.
    record["imageLocY"] = record.at("imageLocY").get<int>() + (i / columns) * height;
}

} // namespace

// Each frame is written once as a part and a look, and the list then refers to those looks by
// name, so having more positions than frames repeats names instead of records.
void ExpandFilmstrip(Generation& generation, const RepeatBlock& block, const ArtGen::Manifest& manifest)
{
    Document& document = DocumentOf(generation, block);
    const std::string file = block.Required("image");
    const ArtGen::ManifestImage* image = manifest.FindImage(file);
    if (image == nullptr)
        Refuse(block.Origin(), Describe(block.kind, block.name), "the art manifest has no image " + file);
    // Without a "positions" line there is one position per frame.
    const int positions = block.Number("positions", image->frames);
    if (positions < 1)
        Refuse(block.Origin(), Describe(block.kind, block.name), "\"positions\" must be 1 or more");
    const std::string resize = block.Text("resize", "stretch");
    const std::string listName = "@" + block.name;
    // Tested before anything is added, because the assignment at the end would silently replace an
    // existing list.
    if (document.lookLists.count(listName) != 0)
        Refuse(block.Origin(), Describe("look list", listName), "defined twice");
    for (int k = 0; k < image->frames; ++k) {
        const std::string name = block.name + "." + std::to_string(k);
        document.parts.push_back({block.Origin(), FramePart(name, *image, k, resize)});
        document.looks.push_back({block.Origin(), FrameLook(name)});
    }
    Json list = Json::array();
    // Integer division rounds down: 10 frames over 4 positions give 0, 2, 5, 7, and 3 frames over
    // 6 give 0, 0, 1, 1, 2, 2. As p stays below positions, the result stays below frames. The
    // product is taken as long long so that it cannot overflow an int.
    for (int p = 0; p < positions; ++p)
        list.push_back(block.name + "." + std::to_string(static_cast<long long>(p) * image->frames / positions));
    document.lookLists[listName] = {block.Origin(), list};
}

// Appends one changed copy of the template per index to a control's or skin's sub-controls,
// keeping index order. The target record must already be in the document.
void ExpandSubControls(Generation& generation, const RepeatBlock& block)
{
    Document& document = DocumentOf(generation, block);
    const std::string templateName = block.Required("template");
    const auto found = generation.templates.find(templateName);
    if (found == generation.templates.end())
        Refuse(block.Origin(), Describe(block.kind, block.name), "no fragment defines the template " + templateName);
    const std::string pattern = block.Required("name");
    const std::vector<RepeatIndex> indices = IndicesOf(block);
    std::vector<Record>& target = TargetOf(document, block);
    for (const RepeatIndex& index : indices) {
        // The origin names the block and the repeat, counted from 1, so a later message can point
        // to one copy.
        const std::string origin = block.Origin() + " (" + block.name + " #" + std::to_string(index.i + 1) + ")";
        Json record = found->second.value;
        SubstituteTexts(record, block, index, indices.size());
        // The block's name pattern replaces any name the template has.
        record["name"] = Substitute(SubstituteEach(pattern, block, index, indices.size()), index);
        Place(record, block, index, origin);
        // Runs after SubstituteTexts so that the literal texts of a "texts" line are not searched
        // for placeholders.
        SetTexts(record, block, index, indices.size());
        target.push_back({origin, record});
    }
}

} // namespace DscGen

namespace DscGen {

// Builds all the records first, then swaps them in for the placeholder, so they take its position
// in the section: a, place, b becomes a, the new records, b.
void ExpandSeries(Generation& generation, const RepeatBlock& block)
{
    Document& document = DocumentOf(generation, block);
    std::vector<Record>& section = SeriesSection(document, block);
    // Several templates take turns: each index writes one record of each.
    std::vector<const Json*> templates;
    for (const std::string& templateName : ToolText::Split(block.Required("template"), ' ')) {
        const auto found = generation.templates.find(templateName);
        if (found == generation.templates.end())
            Refuse(block.Origin(), Describe(block.kind, block.name), "no fragment defines the template " + templateName);
        // Pointers are enough because the templates are not changed during the expansion.
        templates.push_back(&found->second.value);
    }
    const int count = block.Number("count", 0);
    if (count < 1)
        Refuse(block.Origin(), Describe(block.kind, block.name), "needs \"count\" of 1 or more");
    std::vector<Record> records;
    for (int i = 0; i < count; ++i) {
        const std::string origin = block.Origin() + " (" + block.name + " #" + std::to_string(i + 1) + ")";
        // The templates alternate within an index: "A B" with a count of 2 gives A, B, A, B, with
        // indices 0, 0, 1, 1.
        for (const Json* recordTemplate : templates) {
            Json record = *recordTemplate;
            // Numbers go before texts: if a "numbers" word is also an "each" word or an index
            // placeholder, the text step would otherwise leave a string in its place.
            SubstituteNumbers(record, block, RepeatIndex{i, 1, i + 1}, static_cast<size_t>(count));
            SubstituteTexts(record, block, RepeatIndex{i, 1, i + 1}, static_cast<size_t>(count));
            // Comes last so that the image place may come from a "numbers" line and the message
            // shows the finished name.
            PlaceFrame(record, block, i, Describe(block.Text("section", ""), record.value("name", "")));
            records.push_back({origin, std::move(record)});
        }
    }
    const auto place = SeriesPlace(section, block);
    // erase returns the position behind the removed record, which is where the new ones belong.
    // The older iterator is invalid from here on.
    const auto at = section.erase(place);
    section.insert(at, std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
}

// Must run after all blocks are expanded, since a filled place is gone by then and any record
// still holding only "series" was missed. It stops at the first one found.
void CheckSeriesPlacesFilled(const Generation& generation)
{
    for (const auto& [name, document] : generation.documents)
        for (const std::vector<Record>* section : {&document.parts, &document.looks, &document.nonClientLists})
            for (const Record& record : *section)
                if (record.value.is_object() && record.value.size() == 1 && record.value.contains("series"))
                    Refuse(record.origin, Describe("series", record.value.value("series", "")),
                           "no SERIES block of Repeats.table fills this place");
}

} // namespace DscGen
