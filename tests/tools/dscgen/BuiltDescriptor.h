#pragma once
// Lookups in the application descriptor the build wrote: control records by class and skin, and
// the sub-controls of a record by name.

#include "TableText.h"
#include "tests/support/BuildPaths.h"

#include <nlohmann/json.hpp>

#include <string>

namespace DscGenTest {

using BuiltJson = nlohmann::ordered_json;

// Read once per test program.
inline const BuiltJson& BuiltDescriptor()
{
    static const BuiltJson document = BuiltJson::parse(ToolText::ReadFileText(KXTest::BuildPaths::applicationDescriptor));
    return document;
}

inline const BuiltJson* FindRecord(const BuiltJson& document, const std::string& cls, const std::string& skin)
{
    for (const BuiltJson& record : document.at("controls"))
        if (record.at("class") == cls && record.at("skin") == skin)
            return &record;
    return nullptr;
}

inline const BuiltJson* FindSub(const BuiltJson& record, const std::string& name)
{
    if (!record.contains("subControls"))
        return nullptr;
    for (const BuiltJson& sub : record.at("subControls"))
        if (sub.at("name") == name)
            return &sub;
    return nullptr;
}

} // namespace DscGenTest
