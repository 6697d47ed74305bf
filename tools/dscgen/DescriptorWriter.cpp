/*
 * Turns a merged document into JSON text. Both writers fill an ordered root, where keys come out
 * in the order they are first assigned: the version, then the shared sections, then the skins.
 * Empty sections are left out. The application form nests each skin by name under "skins", while
 * the editors' form puts the skin body straight into the root.
 */
#include "DescriptorWriter.h"

namespace DscGen {

namespace {

Json ValuesOf(const std::vector<Record>& records)
{
    Json list = Json::array();
    for (const Record& record : records)
        list.push_back(record.value);
    return list;
}

Json ControlJson(const Document& document, const ControlRecord& control)
{
    Json record = control.value;
    const Json& list = record.at("lookList");
    // A text here is the whole key of a generated list, which replaces it in the copy; any other
    // value is written as it stands. at() throws if the list does not exist.
    if (list.is_string())
        record["lookList"] = document.lookLists.at(list.get<std::string>()).value;
    // The fragment reader took this key out of the value, so it returns here as the last key, with
    // any sub-controls added since.
    if (!control.subControls.empty())
        record["subControls"] = ValuesOf(control.subControls);
    return record;
}

void AddSections(Json& root, const Document& document)
{
    const std::pair<const char*, const std::vector<Record>*> sections[] = {
        {"colorizers", &document.colorizers}, {"parts", &document.parts},
        {"nonClientLists", &document.nonClientLists}, {"looks", &document.looks}};
    for (const auto& [key, records] : sections)
        if (!records->empty())
            root[key] = ValuesOf(*records);
    if (document.controls.empty())
        return;
    Json controls = Json::array();
    for (const ControlRecord& control : document.controls)
        controls.push_back(ControlJson(document, control));
    root["controls"] = controls;
}

// "suffixes", "font", "stringTable", "subControls", each when the skin has it.
void AddSkinBody(Json& record, const SkinRecord& skin)
{
    // Looping over the keys outside and the heads inside puts "suffixes" before "font", whichever
    // fragment came first.
    for (const char* key : {"suffixes", "font"})
        for (const Record& head : skin.heads)
            if (head.value.contains(key))
                record[key] = head.value.at(key);
    if (!skin.strings.empty())
        record["stringTable"] = ValuesOf(skin.strings);
    if (!skin.subControls.empty())
        record["subControls"] = ValuesOf(skin.subControls);
}

std::string Dump(const Json& root)
{
    // The strict handler throws on invalid UTF-8 instead of replacing bytes; false leaves
    // non-ASCII characters unescaped.
    return root.dump(1, '\t', false, Json::error_handler_t::strict) + "\n";
}

} // namespace

std::string WriteApplicationDocument(const Document& document)
{
    Json root = Json::object();
    root["version"] = 2;
    for (const Record& application : document.application)
        for (const auto& [key, value] : application.value.items())
            root[key] = value;
    AddSections(root, document);
    Json skins = Json::array();
    for (const SkinRecord& skin : document.skins) {
        Json record{{"name", skin.name}};
        AddSkinBody(record, skin);
        skins.push_back(record);
    }
    if (!skins.empty())
        root["skins"] = skins;
    return Dump(root);
}

std::string WriteEditorSkinDocument(const Document& document)
{
    Json root = Json::object();
    root["version"] = 1;
    AddSections(root, document);
    for (const SkinRecord& skin : document.skins)
        AddSkinBody(root, skin);
    return Dump(root);
}

} // namespace DscGen
