// The generated application descriptor: the skeleton every later issue extends, its agreement
// with the art manifest, and the names table of the paths that code binds.
#include "ArtManifest.h"
#include "TableText.h"
#include "tests/support/BuildPaths.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

using Json = nlohmann::ordered_json;

// Parses the file anew on each call. Callers keep the result in a local variable, because the
// pointers and references they take from it point into that object.
Json BuiltDescriptor()
{
    return Json::parse(ToolText::ReadFileText(KXTest::BuildPaths::applicationDescriptor));
}

// Returns null when nothing matches. A record without a name counts as having an empty one, so it
// is passed over instead of throwing.
const Json* FindNamed(const Json& list, const std::string& name)
{
    const Json* found = nullptr;
    for (const Json& record : list)
        if (record.value("name", "") == name)
            found = &record; // the last of equal names, as the descriptor lookup takes it
    return found;
}

// Takes the first match, unlike FindNamed, and returns null when there is none. The document must
// have a "controls" array, and its records a class and a skin, or at() throws.
const Json* FindControlRecord(const Json& document, const std::string& cls, const std::string& skin)
{
    for (const Json& record : document.at("controls"))
        if (record.at("class") == cls && record.at("skin") == skin)
            return &record;
    return nullptr;
}

TEST(DscgenSkeleton, ApplicationSkinAndMainControl)
{
    const Json document = BuiltDescriptor();
    EXPECT_EQ(document.at("version"), 2);
    EXPECT_EQ(document.at("name"), "Velmora");
    EXPECT_EQ(document.at("locales"), Json::array({9}));
    // Fatal on a wrong count, since the next line takes element 0.
    ASSERT_EQ(document.at("skins").size(), 1u);
    const Json& skin = document.at("skins").at(0);
    EXPECT_EQ(skin.at("name"), "ZirazoEditor");
    EXPECT_EQ(skin.at("font").at("family"), "DejaVu Sans");
    const Json* main = FindNamed(skin.at("subControls"), "mainControl");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->at("class"), "ZirazoEditor.MainControl");
    const Json& x = main->at("layout").at("xPlacement");
    const Json& y = main->at("layout").at("yPlacement");
    EXPECT_EQ(x.at("size").at("absOffset"), 1280);
    EXPECT_EQ(y.at("size").at("absOffset"), 800);
    // Resizable: the minimum and maximum sizes differ.
    EXPECT_NE(x.at("minSize").at("absOffset"), x.at("maxSize").at("absOffset"));
    EXPECT_NE(y.at("minSize").at("absOffset"), y.at("maxSize").at("absOffset"));
    const Json* record = FindControlRecord(document, "ZirazoEditor.MainControl", "default");
    ASSERT_NE(record, nullptr);
    // The whole array is compared, so a second look, or another one in its place, fails as well.
    EXPECT_EQ(record->at("lookList"), Json::array({"SolidColor.Black"}));
}

TEST(DscgenSkeleton, GlobalHotKeysOfTheShell)
{
    const std::map<std::string, std::string> expected = {
        {"GHK.NID_EDIT_DELETE_REQ", "VKEY_DELETE"},
        {"GHK_WIN.NID_EDIT_CUT_REQ", "Ctrl+VKEY_X"},
        {"GHK_WIN.NID_EDIT_COPY_REQ", "Ctrl+VKEY_C"},
        {"GHK_WIN.NID_EDIT_PASTE_REQ", "Ctrl+VKEY_V"},
        {"GHK_WIN.NID_MENU_FILE_LOAD_ZIRAZO_FROM_FILE", "Ctrl+VKEY_O"},
        {"GHK_WIN.NID_MENU_FILE_SAVE_ZIRAZO_TO_FILE", "Ctrl+VKEY_S"},
    };
    std::map<std::string, std::string> found;
    const Json document = BuiltDescriptor();
    // The skin's table holds other application texts beside the hot keys.
    for (const Json& entry : document.at("skins").at(0).at("stringTable"))
        if (entry.at("id").get<std::string>().starts_with("GHK"))
            found[entry.at("id")] = entry.at("strings").at(0).at("text");
    // Comparing whole maps catches a missing hot key, a changed key combination and an unexpected
    // extra entry whose id starts with "GHK".
    EXPECT_EQ(found, expected);
}

TEST(DscgenSkeleton, TheAboutDialogIsCentredWithItsTitleAndTheSupportAddressIsASetting)
{
    const Json document = BuiltDescriptor();
    const Json& skin = document.at("skins").at(0);
    const Json* dialog = FindNamed(skin.at("subControls"), "dialogAbout");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->at("class"), "ZirazoEditor.DialogAbout");
    EXPECT_EQ(dialog->at("stringTable").at(0).at("strings").at(0).at("text"), "About Varn Brevandel Editor");
    for (const char* axis : {"xPlacement", "yPlacement"}) {
        const Json& placement = dialog->at("layout").at(axis);
        // Centring needs both halves on both axes: an anchor of 0.5 and a relative offset of 0.5,
        // each measured against "client".
        EXPECT_EQ(placement.at("position").at("anchor"), 0.5) << axis;
        EXPECT_EQ(placement.at("position").at("relOffset"), 0.5) << axis;
        EXPECT_EQ(placement.at("position").at("reference"), "client") << axis;
    }
    EXPECT_EQ(dialog->at("layout").at("xPlacement").at("size").at("absOffset"), 350);
    EXPECT_EQ(dialog->at("layout").at("yPlacement").at("size").at("absOffset"), 150);
    // Stays empty when no URL_SUPPORT entry exists, and the prefix check below then fails.
    std::string support;
    for (const Json& entry : skin.at("stringTable"))
        if (entry.at("id") == "URL_SUPPORT")
            support = entry.at("strings").at(0).at("text");
    EXPECT_TRUE(support.starts_with("https://varn.example/")) << support;
}

TEST(DscgenSkeleton, EveryImagePartLiesInsideItsManifestImage)
{
    const ArtGen::Manifest manifest = ArtGen::Manifest::Read(KXTest::BuildPaths::artManifest);
    int imageParts = 0;
    const Json document = BuiltDescriptor();
    for (const Json& part : document.at("parts")) {
        // Parts that are not cut from an image have no imageFile and are left out of both the
        // bounds check and the count.
        if (!part.contains("imageFile"))
            continue;
        ++imageParts;
        const ArtGen::ManifestImage* image = manifest.FindImage(part.at("imageFile"));
        ASSERT_NE(image, nullptr) << part.dump();
        // The far edge may touch the image's edge but not pass it. In an image 100 wide, a part at
        // 60 with width 40 ends at 100 and passes, while width 41 fails.
        EXPECT_LE(part.at("imageLocX").get<int>() + part.at("width").get<int>(), image->width) << part.dump();
        EXPECT_LE(part.at("imageLocY").get<int>() + part.at("height").get<int>(), image->height) << part.dump();
    }
    // A floor of 144 parts. Without it the test would pass on a descriptor whose parts had no
    // images at all, because the loop would check nothing.
    EXPECT_GE(imageParts, 128 + 4 + 12); // knob frames, button states, panel and bands
}

TEST(DscgenSkeleton, TheKnobStripServesFiveHundredTwelvePositions)
{
    const Json document = BuiltDescriptor();
    int knobFrames = 0;
    // rfind with start position 0 can match only at the beginning, so this is a prefix test. Its
    // true or false result adds 1 or 0 to the count. With 128 frames for 512 positions, four
    // neighbouring positions share a frame.
    for (const Json& look : document.at("looks"))
        knobFrames += look.at("name").get<std::string>().rfind("KnobMedium.", 0) == 0;
    EXPECT_EQ(knobFrames, 128);
}

// Later issues add rows; each path must lead to a control of the named class. A path that starts
// at the editors' skin ("Framework.Skinning") is looked up in its own document, whose records may
// name the application document's.
TEST(DscgenSkeleton, NamesTablePathsResolveToTheirClasses)
{
    const Json document = BuiltDescriptor();
    const Json editorSkin = Json::parse(ToolText::ReadFileText(KXTest::BuildPaths::builtEditorSkin));
    // Looks in the editors' skin first and falls back to the application's document, so a record
    // present in both is taken from the editors' skin. The contains() test is needed because
    // FindControlRecord throws on a document without "controls".
    const auto findRecord = [&](const std::string& cls, const std::string& skin) {
        const Json* found = editorSkin.contains("controls") ? FindControlRecord(editorSkin, cls, skin) : nullptr;
        return found ? found : FindControlRecord(document, cls, skin);
    };
    const auto rows = ToolText::ReadTable(KXTest::BuildPaths::descriptorNamesTable);
    // An empty table would skip the loop and pass without checking a single path.
    ASSERT_FALSE(rows.empty());
    for (const ToolText::TableLine& row : rows) {
        // A row is a path and the class expected at its end.
        ASSERT_EQ(row.fields.size(), 2u) << row.text;
        const std::vector<std::string> path = ToolText::Split(row.fields[0], '/');
        // The first part selects the starting record and the second a child of it, so path[1]
        // below must exist.
        ASSERT_GE(path.size(), 2u) << row.text;
        // A path starts at an application skin, or at a control record written "class:skin"
        // (the children of a view that no skin places yet).
        const size_t colon = path[0].find(':');
        // Three kinds of start. "Framework.Skinning" is the editors' document itself; a first part
        // without a colon is the name of an application skin; and one such as
        // "Framework.Button:default" is split at the colon into class "Framework.Button" and skin
        // "default" and looked up as a control record.
        const Json* top = path[0] == "Framework.Skinning" ? &editorSkin
            : colon == std::string::npos ? FindNamed(document.at("skins"), path[0])
                                         : findRecord(path[0].substr(0, colon), path[0].substr(colon + 1));
        ASSERT_NE(top, nullptr) << row.text;
        ASSERT_TRUE(top->contains("subControls")) << row.text;
        const Json* control = FindNamed(top->at("subControls"), path[1]);
        // Each further part needs two lookups: the control found so far names a class and skin,
        // their record is fetched, and the next name is sought among that record's sub-controls. A
        // path of two parts skips the loop, and one of four parts goes round twice. A failed
        // lookup sets control to null, which ends the loop.
        for (size_t i = 2; control != nullptr && i < path.size(); ++i) {
            const Json* record = findRecord(control->at("class"), control->at("skin"));
            control = record == nullptr || !record->contains("subControls") ? nullptr
                                                                             : FindNamed(record->at("subControls"), path[i]);
        }
        // Catches a miss at any depth, from the lookup of path[1] to the last step of the loop,
        // and prints the table row that caused it.
        ASSERT_NE(control, nullptr) << row.text;
        EXPECT_EQ(control->at("class"), row.fields[1]) << row.text;
    }
}

} // namespace
