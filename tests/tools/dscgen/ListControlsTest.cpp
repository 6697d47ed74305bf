// The combo box records of the built descriptor: both skins with their drop-down list "listBox",
// the list with its scroll bar and its "templateItem", and the look counts the controls pick from by index.

#include "BuiltDescriptor.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using DscGenTest::FindRecord;
using DscGenTest::FindSub;
using Json = DscGenTest::BuiltJson;

TEST(DscgenListControls, ComboSkinsHoldTheirListAndItsTemplate)
{
    const Json& document = DscGenTest::BuiltDescriptor();
    for (const char* skin : {"ZirazoEditor.Varn.Brevandel.ComboBox", "ZirazoEditor.Varn.Brevandel.ComboBox.Transparent"}) {
        const Json* combo = FindRecord(document, "ZirazoEditor.EditorComboBox", skin);
        ASSERT_NE(combo, nullptr) << skin;
        EXPECT_EQ(combo->at("lookList").size(), 7u) << skin << ": the seven COMBO looks";
        const Json* list = FindSub(*combo, "listBox");
        ASSERT_NE(list, nullptr) << skin;
        EXPECT_EQ(list->at("class"), "Framework.ListBox") << skin << ": a list box with its scroll bar";
        EXPECT_FALSE(list->at("layout").at("visible").get<bool>()) << skin << ": the list starts hidden";
        const Json* listRecord = FindRecord(document, list->at("class"), list->at("skin"));
        ASSERT_NE(listRecord, nullptr) << skin;
        // The bar shows where the rows are in a list longer than it opens, and takes the wheel.
        const Json* bar = FindSub(*listRecord, "vBar");
        ASSERT_NE(bar, nullptr) << skin;
        EXPECT_EQ(bar->at("class"), "Framework.ScrollBar");
        const Json* item = FindSub(*listRecord, "templateItem");
        ASSERT_NE(item, nullptr) << skin;
        EXPECT_EQ(item->at("class"), "Framework.ListBoxItem");
        const Json* itemRecord = FindRecord(document, item->at("class"), item->at("skin"));
        ASSERT_NE(itemRecord, nullptr);
        EXPECT_EQ(itemRecord->at("lookList").size(), 14u) << "the fourteen LB_ITEM looks";
    }
}

TEST(DscgenListControls, TheTagsFilterHasFourteenLooksAndItsParts)
{
    const Json document = Json::parse(ToolText::ReadFileText(KXTest::BuildPaths::applicationDescriptor));
    const Json* filter =
        FindRecord(document, "Framework.CheckedComboBox", "ZirazoEditor.Varn.Brevandel.CheckedComboBox.TagsFilter");
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->at("lookList").size(), 14u) << "seven combo looks, then the seven signalled";
    const Json* list = FindSub(*filter, "listBox");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->at("layout").at("visible").get<bool>()) << "the list starts hidden";
    const Json* box = FindSub(*filter, "checkBox");
    ASSERT_NE(box, nullptr);
    const Json* boxRecord = FindRecord(document, box->at("class"), box->at("skin"));
    ASSERT_NE(boxRecord, nullptr);
    EXPECT_EQ(boxRecord->at("lookList").size(), 14u) << "the button's off and on looks";
}

} // namespace
