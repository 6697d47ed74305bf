/*
 * Parses one fragment at a time and adds its records to the generation, each with the origin that
 * messages will quote. The fragment's "document" key picks the target, and its sections are
 * appended there in reading order, while templates go to the generation as a whole. Only the outer
 * shape is tested here: objects, arrays, names and known keys. A refusal is thrown as soon as it
 * is met, so records added before it stay in the generation.
 */
#include "FragmentReader.h"

#include "TableText.h"

#include <algorithm>

namespace DscGen {

namespace {

// Returns a reference into root, so root must outlive its use. at() throws a JSON exception for a
// missing key, which is why callers test contains() first.
const Json& ArrayOf(const Json& root, const char* key, const std::string& origin)
{
    const Json& value = root.at(key);
    if (!value.is_array())
        Refuse(origin, "", std::string("\"") + key + "\" must be an array");
    return value;
}

std::string NameOf(const Json& record, const std::string& origin, const std::string& kind)
{
    if (!record.is_object())
        Refuse(origin, "", "a " + kind + " record must be an object");
    const auto name = record.find("name");
    // The order of the tests matters: get<std::string>() throws on a value that is not text, so it
    // runs only after the key and its type are confirmed.
    if (name == record.end() || !name->is_string() || name->get<std::string>().empty())
        Refuse(origin, "", "a " + kind + " record needs a \"name\" text");
    return name->get<std::string>();
}

// A place kept for a Repeats.table series: {"series": "Name"} and nothing else.
bool IsSeriesPlace(const Json& record)
{
    // The size test keeps a record such as {"series": "A", "name": "b"} an ordinary one, which
    // then has to pass the name check.
    return record.is_object() && record.size() == 1 && record.contains("series") && record.at("series").is_string();
}

void AppendSection(std::vector<Record>& section, const Json& root, const char* key, const std::string& origin)
{
    if (!root.contains(key))
        return;
    for (const Json& record : ArrayOf(root, key, origin)) {
        // A series place has no name to check, yet it is appended like a record, so it holds its
        // position among its neighbours.
        if (!IsSeriesPlace(record))
            NameOf(record, origin, key);
        section.push_back({origin, record});
    }
}

// A missing key gives an empty list, not a refusal. ownerName serves only the message about a
// wrong type; a bad entry is reported by origin alone.
std::vector<Record> SubControlsOf(const Json& owner, const std::string& origin, const std::string& ownerName)
{
    std::vector<Record> records;
    if (!owner.contains("subControls"))
        return records;
    const Json& list = owner.at("subControls");
    if (!list.is_array())
        Refuse(origin, ownerName, "\"subControls\" must be an array");
    for (const Json& record : list) {
        NameOf(record, origin, "sub-control");
        records.push_back({origin, record});
    }
    return records;
}

void AppendControls(Document& document, const Json& root, const std::string& origin)
{
    if (!root.contains("controls"))
        return;
    for (const Json& record : ArrayOf(root, "controls", origin)) {
        if (!record.is_object())
            Refuse(origin, "", "a control record must be an object");
        // Key() reads members of the value, so the object test has to come first. Class "Button"
        // with skin "Big" gives "Button/Big"; absent members count as empty text. A key that is
        // already present is not looked for here, and the record is appended regardless.
        ControlRecord control{origin, record, {}};
        control.subControls = SubControlsOf(record, origin, Describe("control", control.Key()));
        // The sub-controls now live in their own vector. Leaving them in the value as well would
        // keep a second copy that later additions do not reach.
        control.value.erase("subControls");
        document.controls.push_back(std::move(control));
    }
}

// Finds the skin by name or starts it, then adds this fragment's share. Heads, strings and
// sub-controls pile up across fragments in reading order, and nothing given earlier is
// overwritten.
void MergeSkin(Document& document, const Json& record, const std::string& origin)
{
    const std::string name = NameOf(record, origin, "skin");
    SkinRecord* skin = document.FindSkin(name);
    if (skin == nullptr) {
        // The origin stays that of the first fragment to name the skin. The pointer taken next
        // remains good because nothing below adds to the skins.
        document.skins.push_back({origin, name, {}, {}, {}});
        skin = &document.skins.back();
    }
    for (const auto& [key, value] : record.items()) {
        if (key == "name" || key == "subControls")
            continue;
        if (key == "suffixes" || key == "font") {
            // Each head becomes a one-key object with its own origin, so "font" from one fragment
            // and "suffixes" from another can still be told apart.
            skin->heads.push_back({origin, Json::object({{key, value}})});
        } else if (key == "stringTable") {
            if (!value.is_array())
                Refuse(origin, Describe("skin", name), "\"stringTable\" must be an array");
            for (const Json& entry : value)
                skin->strings.push_back({origin, entry});
        } else {
            Refuse(origin, Describe("skin", name), "unknown key \"" + key + "\"");
        }
    }
    for (Record& sub : SubControlsOf(record, origin, Describe("skin", name)))
        skin->subControls.push_back(std::move(sub));
}

void AppendTemplates(Generation& generation, const Json& root, const std::string& origin)
{
    const Json& templates = root.at("templates");
    if (!templates.is_object())
        Refuse(origin, "", "\"templates\" must be an object of sub-control records by name");
    for (const auto& [name, record] : templates.items()) {
        // Templates are shared by both documents, so a name must be unique across all fragments,
        // whichever document they belong to.
        const auto known = generation.templates.find(name);
        if (known != generation.templates.end())
            Refuse(origin, Describe("template", name), "defined twice (first in " + known->second.origin + ")");
        if (!record.is_object())
            Refuse(origin, Describe("template", name), "must be a sub-control record");
        generation.templates.emplace(name, Record{origin, record});
    }
}

void SetApplication(Document& document, const Json& root, const std::string& origin)
{
    // Relies on the document's name, which DocumentNamed sets before the document reaches this
    // point.
    if (document.name != kApplicationDocument)
        Refuse(origin, "", "\"application\" belongs to " + std::string(kApplicationDocument));
    if (!document.application.empty())
        Refuse(origin, "", "\"application\" is defined twice (first in " + document.application[0].origin + ")");
    const Json& application = root.at("application");
    if (!application.is_object())
        Refuse(origin, "", "\"application\" must be an object");
    for (const auto& [key, value] : application.items())
        if (key != "name" && key != "locales")
            Refuse(origin, "application", "unknown key \"" + key + "\"");
    document.application.push_back({origin, application});
}

std::string DocumentOf(const Json& root, const std::string& origin)
{
    if (!root.contains("document"))
        return kApplicationDocument;
    const Json& name = root.at("document");
    // A value that is not text, such as 5, compares unequal to both names and is refused here,
    // before get<std::string>() could throw.
    if (name != kApplicationDocument && name != kEditorSkinDocument)
        Refuse(origin, "", "\"document\" must be \"" + std::string(kApplicationDocument) + "\" or \"" +
                               kEditorSkinDocument + "\"");
    return name.get<std::string>();
}

} // namespace

void ReadFragmentText(Generation& generation, const std::string& origin, const std::string& text)
{
    Json root;
    try {
        // The arguments mean no callback, exceptions on error, and comments not accepted.
        root = Json::parse(text, nullptr, true, false);
    } catch (const Json::parse_error& error) {
        Refuse(origin, "", std::string("not strict JSON: ") + error.what());
    }
    if (!root.is_object())
        Refuse(origin, "", "a fragment must be a JSON object");
    // This creates the document even when the fragment holds only templates, so a document may
    // exist and still be empty.
    Document& document = generation.DocumentNamed(DocumentOf(root, origin));
    static const char* const kKnown[] = {"document", "application", "colorizers", "parts", "nonClientLists",
                                         "looks", "controls", "skins", "templates"};
    // Runs before any record is added, so a misspelt section name is refused rather than silently
    // dropped.
    for (const auto& [key, value] : root.items())
        if (std::find(std::begin(kKnown), std::end(kKnown), key) == std::end(kKnown))
            Refuse(origin, "", "unknown key \"" + key + "\"");
    if (root.contains("application"))
        SetApplication(document, root, origin);
    AppendSection(document.colorizers, root, "colorizers", origin);
    AppendSection(document.parts, root, "parts", origin);
    AppendSection(document.nonClientLists, root, "nonClientLists", origin);
    AppendSection(document.looks, root, "looks", origin);
    AppendControls(document, root, origin);
    if (root.contains("skins"))
        for (const Json& skin : ArrayOf(root, "skins", origin))
            MergeSkin(document, skin, origin);
    if (root.contains("templates"))
        AppendTemplates(generation, root, origin);
}

void ReadFragmentFile(Generation& generation, const std::string& path)
{
    ReadFragmentText(generation, ToolText::FileName(path), ToolText::ReadFileText(path));
}

} // namespace DscGen
