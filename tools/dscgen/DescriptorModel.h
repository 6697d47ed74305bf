#pragma once
// The descriptor being generated: every record with the place it came from (a fragment file, a
// line of Repeats.table or the art manifest), so that a refusal names fragment and record.

#include <nlohmann/json.hpp>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace DscGen {

using Json = nlohmann::ordered_json;

constexpr const char* kApplicationDocument = "Application.dsc";
constexpr const char* kEditorSkinDocument = "Framework.Skinning.appskin";

// Why the generator stops: "<origin>: <record>: <what>".
class Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Record {
    std::string origin;
    Json value;
};

// A control record; its sub-controls are kept apart because repeats add to them.
struct ControlRecord {
    std::string origin;
    Json value;                       // "class", "skin", "lookList" and whatever else it holds
    std::vector<Record> subControls;
    std::string Key() const { return value.value("class", "") + "/" + value.value("skin", ""); }
};

// An application skin, merged from every fragment that names it.
struct SkinRecord {
    std::string origin;               // the fragment that named it first
    std::string name;
    std::vector<Record> heads;        // "suffixes" and "font", each given once
    std::vector<Record> strings;      // string-table entries
    std::vector<Record> subControls;
};

struct Document {
    std::string name;                 // Application.dsc or Framework.Skinning.appskin
    std::vector<Record> application;  // "name" and "locales", from one fragment
    std::vector<Record> colorizers;
    std::vector<Record> parts;
    std::vector<Record> nonClientLists;
    std::vector<Record> looks;
    std::vector<ControlRecord> controls;
    std::vector<SkinRecord> skins;
    std::map<std::string, Record> lookLists; // generated lists, named "@name" by control records

    bool Empty() const
    {
        return application.empty() && colorizers.empty() && parts.empty() && nonClientLists.empty() &&
               looks.empty() && controls.empty() && skins.empty();
    }
    ControlRecord* FindControl(const std::string& key);
    SkinRecord* FindSkin(const std::string& name);
};

// Everything the fragments and the repeats give, by document.
struct Generation {
    std::map<std::string, Document> documents;
    std::map<std::string, Record> templates; // sub-control templates that repeats expand

    Document& DocumentNamed(const std::string& name);
};

[[noreturn]] void Refuse(const std::string& origin, const std::string& record, const std::string& what);

// "part \"knob.0\"", the way messages name a record.
std::string Describe(const std::string& kind, const std::string& name);

} // namespace DscGen
