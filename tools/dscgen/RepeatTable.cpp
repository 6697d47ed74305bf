/*
 * Groups the table's lines into blocks and runs each block's expansion in table order. A head line
 * opens a block, and the lines after it become its keys until the next head. The expansions then
 * read those keys through the block's lookup methods, which supply fallbacks or refuse with the
 * table's file and line.
 */
#include "RepeatTable.h"

#include "RepeatExpansion.h"

#include <set>

namespace DscGen {

namespace {

const std::set<std::string> kBlockKinds = {"FILMSTRIP", "SERIES", "SUBCONTROLS"};

int ParseNumber(const std::string& text, const std::string& origin, const std::string& record)
{
    int value = 0;
    if (!ToolText::ParseWholeNumber(text, value))
        Refuse(origin, record, "\"" + text + "\" is not a whole number");
    return value;
}

} // namespace

// Returns the first match, so of two lines with the same key only the first counts here. Keys that
// may repeat, such as "each" or "texts", are read by looping over keys instead.
const RepeatKey* RepeatBlock::Find(const std::string& key) const
{
    for (const RepeatKey& entry : keys)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

// A key without values gives the fallback, but an empty first value is returned as empty.
std::string RepeatBlock::Text(const std::string& key, const std::string& fallback) const
{
    const RepeatKey* entry = Find(key);
    return entry == nullptr || entry->values.empty() ? fallback : entry->values[0];
}

// A missing key, one without values and an empty value are all refused alike.
std::string RepeatBlock::Required(const std::string& key) const
{
    const std::string text = Text(key, "");
    if (text.empty())
        Refuse(Origin(), Describe(kind, name), "needs \"" + key + "\"");
    return text;
}

int RepeatBlock::Number(const std::string& key, int fallback) const
{
    const RepeatKey* entry = Find(key);
    if (entry == nullptr || entry->values.empty())
        return fallback;
    // The fallback covers only a missing value; one that is present but not a number is refused at
    // its own line.
    return ParseNumber(entry->values[0], where + ":" + std::to_string(entry->line), Describe(kind, name));
}

std::vector<RepeatBlock> ParseRepeatLines(const std::string& where, const std::vector<ToolText::TableLine>& lines)
{
    std::vector<RepeatBlock> blocks;
    std::set<std::string> names;
    for (const ToolText::TableLine& line : lines) {
        const std::string origin = where + ":" + std::to_string(line.number);
        const std::vector<std::string>& f = line.fields;
        // Each line needs at least one field. The kind must match exactly, including case, or the
        // line is taken as a key.
        if (kBlockKinds.count(f[0]) != 0) {
            if (f.size() != 2 || f[1].empty())
                Refuse(origin, "", "a block starts with \"" + f[0] + " | name\"");
            // Names are unique across all kinds, so a SERIES and a FILMSTRIP cannot share one.
            if (!names.insert(f[1]).second)
                Refuse(origin, Describe(f[0], f[1]), "defined twice");
            blocks.push_back({f[0], f[1], where, line.number, {}});
        } else if (blocks.empty()) {
            Refuse(origin, "", "\"" + f[0] + "\" stands before any FILMSTRIP, SERIES or SUBCONTROLS block");
        } else {
            // "count | 3" is stored as key "count" with the values {"3"}; a line with a single
            // field gets no values.
            blocks.back().keys.push_back({f[0], {f.begin() + 1, f.end()}, line.number});
        }
    }
    return blocks;
}

std::vector<RepeatBlock> ReadRepeatTable(const std::string& path)
{
    return ParseRepeatLines(ToolText::FileName(path), ToolText::ReadTable(path));
}

void ExpandRepeats(Generation& generation, const std::vector<RepeatBlock>& blocks, const ArtGen::Manifest& manifest)
{
    // The editors' document is written only once a fragment belongs to it; until then its blocks
    // have nothing to go into.
    const auto editorSkin = generation.documents.find(kEditorSkinDocument);
    // Decided once before the loop, from what the fragments supplied.
    const bool editorSkinRead = editorSkin != generation.documents.end() && !editorSkin->second.Empty();
    for (const RepeatBlock& block : blocks) {
        if (block.Text("document", kApplicationDocument) == kEditorSkinDocument && !editorSkinRead)
            continue;
        // The last branch relies on ParseRepeatLines, which lets through only the three known
        // kinds.
        if (block.kind == "FILMSTRIP")
            ExpandFilmstrip(generation, block, manifest);
        else if (block.kind == "SERIES")
            ExpandSeries(generation, block);
        else
            ExpandSubControls(generation, block);
    }
    CheckSeriesPlacesFilled(generation);
}

} // namespace DscGen
