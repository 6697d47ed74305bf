// The menu records of the built descriptor: the three combo-menu skins with four looks and their
// popup, the popup with its corner, its bar and its not-focusable row template, the row with its check box
// and hot-key label, and the menu bar with its template entry.

#include "BuiltDescriptor.h"
#include "TableText.h"
#include "tests/support/BuildPaths.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using DscGenTest::FindRecord;
using DscGenTest::FindSub;
using Json = DscGenTest::BuiltJson;

// Follows references through the descriptor that the build wrote: a record holds a sub-control,
// the sub-control gives a class and a skin, and FindRecord looks that pair up as the next record.
// The combo-menu test walks from three menu skins to their popups and hands each popup's skin to
// ExpectPopup, which goes on to the row, its check box and its label. The menu-bar test ends at
// the template entry, whose skin is one of those three. The descriptor must be built before these
// tests run.
const std::string kPrefix = "ZirazoEditor.Varn.Brevandel.";

// Compares the value as text: a JSON boolean true would not match the string "true". The value is
// read only once the id has matched.
bool HasTrueParam(const Json& sub, const std::string& id)
{
    // at() would throw on a sub-control that has no parameters at all.
    if (!sub.contains("createParams"))
        return false;
    for (const Json& param : sub.at("createParams"))
        if (param.at("id") == id && param.at("value") == "true")
            return true;
    return false;
}

// A failed ASSERT leaves only this helper, so the caller's loop goes on to its next skin.
void ExpectPopup(const Json& document, const std::string& skin)
{
    const Json* popup = FindRecord(document, "Framework.PopupMenu", skin);
    ASSERT_NE(popup, nullptr) << skin;
    ASSERT_NE(FindSub(*popup, "corner"), nullptr) << skin;
    const Json* bar = FindSub(*popup, "vBar");
    ASSERT_NE(bar, nullptr) << skin << ": a popup taller than the window scrolls";
    EXPECT_EQ(bar->at("class"), "Framework.ScrollBar") << skin;
    const Json* item = FindSub(*popup, "templateItem");
    ASSERT_NE(item, nullptr) << skin;
    EXPECT_EQ(item->at("class"), "Framework.MenuItem");
    EXPECT_TRUE(HasTrueParam(*item, "NOT_FOCUSABLE")) << skin;
    const Json* row = FindRecord(document, item->at("class"), item->at("skin"));
    ASSERT_NE(row, nullptr) << skin;
    EXPECT_EQ(row->at("lookList").size(), 14u) << "the fourteen row looks";
    const Json* box = FindSub(*row, "checkBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->at("class"), "Framework.Button");
    EXPECT_EQ(box->at("skin"), "CE.MenuItem.Check");
    EXPECT_TRUE(HasTrueParam(*box, "AUTO_VALUE_SET"));
    // The two checks above tie the box to this class and skin, so the literal lookup finds the
    // record that the row really uses.
    const Json* check = FindRecord(document, "Framework.Button", "CE.MenuItem.Check");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->at("lookList").size(), 14u) << "off look 0, on looks 7 and 8";
    const Json* label = FindSub(*row, "hotKeyLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->at("class"), "Framework.Label");
}

TEST(DscgenMenuControls, ComboMenusHoldTheirPopupInFourLooks)
{
    const Json document = Json::parse(ToolText::ReadFileText(KXTest::BuildPaths::applicationDescriptor));
    for (const char* name : {"ComboMenu", "AddLibraryComboMenu", "MainMenu.MenuItem"}) {
        const std::string skin = kPrefix + name;
        const Json* combo = FindRecord(document, "Framework.ComboMenu", skin);
        ASSERT_NE(combo, nullptr) << skin;
        EXPECT_EQ(combo->at("lookList").size(), 4u) << skin << ": normal, hover, open, disabled";
        const Json* popup = FindSub(*combo, "popupMenu");
        ASSERT_NE(popup, nullptr) << skin;
        EXPECT_EQ(popup->at("class"), "Framework.PopupMenu");
        EXPECT_FALSE(popup->at("layout").at("visible").get<bool>()) << skin;
        ExpectPopup(document, popup->at("skin"));
    }
    // The pointers are followed here without a null check. That relies on the loop above: its
    // ASSERTs have already ended the test if this record or its popup is missing.
    EXPECT_EQ(FindSub(*FindRecord(document, "Framework.ComboMenu", kPrefix + "MainMenu.MenuItem"), "popupMenu")->at("skin"),
        kPrefix + "MainMenu.PopupMenu") << "the menu-bar entries' popup has a skin of its own";
}

TEST(DscgenMenuControls, TheMenuBarHasItsTemplateEntry)
{
    const Json document = Json::parse(ToolText::ReadFileText(KXTest::BuildPaths::applicationDescriptor));
    const Json* bar = FindRecord(document, "Framework.MainMenu", kPrefix + "MenuBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->at("lookList").size(), 1u);
    const Json* entry = FindSub(*bar, "templateMenu");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->at("class"), "Framework.ComboMenu");
    // This is the third skin of the combo-menu test, so the entry's looks and popup are checked
    // there.
    EXPECT_EQ(entry->at("skin"), kPrefix + "MainMenu.MenuItem");
    EXPECT_EQ(entry->at("layout").at("xPlacement").at("position").at("reference"), "client");
}

} // namespace
