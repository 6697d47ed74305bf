/*
 * Builds valid skin records in memory, so that a test can take one and change a single key, and
 * writes documents and image files to disk for the tests that need real folders. The record
 * builders nest: SubControl takes its layout from LayoutJson, which calls Placement once for each
 * axis.
 */
#pragma once
// Small JSON skin documents for the reader and storage tests: a scratch folder, and builders for
// layouts and sub-control records.

#include "KXFramework/ControlBase/SkinStorage/JsonDescriptorReader.h"
#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageBackend.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace KX::Testing {

using Json = JsonValues::Json;

// A fresh folder under the temporary folder, removed with the object.
class ScratchFolder {
public:
    const std::filesystem::path& Path() const { return m_folder.Path(); }
    WideString Wide() const { return WideString(Path().string().c_str()); }
    // The parent folders are made first because an output stream does not create them. The stream
    // is a temporary, so the file is closed and complete when Write returns.
    void Write(const std::filesystem::path& relative, const std::string& text) const
    {
        std::filesystem::create_directories((Path() / relative).parent_path());
        std::ofstream(Path() / relative, std::ios::binary) << text;
    }

private:
    KXTest::TempFolder m_folder;
};

// minReference goes into both limits, since minSize and maxSize are copies of one record.
inline Json Placement(const char* sizeReference = "self", const char* minReference = "self")
{
    Json limit = {{"reference", minReference}, {"relOffset", 0}, {"absOffset", 0}};
    return {{"position", {{"anchor", 0}, {"docked", false}, {"reference", "parent"}, {"relOffset", 0}, {"absOffset", 0}}},
        {"size", {{"reference", sizeReference}, {"relOffset", 0}, {"absOffset", 10}}}, {"minSize", limit},
        {"maxSize", limit}};
}

inline Json LayoutJson(int lOrder = 0)
{
    return {{"clip", true}, {"zOrder", 0}, {"tabStop", -1}, {"visible", true}, {"lOrder", lOrder},
        {"xPlacement", Placement()}, {"yPlacement", Placement()}};
}

inline Json SubControl(const char* name, const char* className, const char* skin, int lOrder = 0)
{
    return {{"name", name}, {"class", className}, {"skin", skin}, {"layout", LayoutJson(lOrder)}};
}

inline Json ControlRecord(const char* className, const char* skin, Json subControls = nullptr)
{
    Json record = {{"class", className}, {"skin", skin}, {"lookList", Json::array()}};
    // With the default null the "subControls" key is left out altogether, which is not the same
    // record as one with an empty array.
    if (!subControls.is_null())
        record["subControls"] = subControls;
    return record;
}

} // namespace KX::Testing
