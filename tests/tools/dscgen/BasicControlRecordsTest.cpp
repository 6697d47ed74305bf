// The built descriptor's records of the log view, the number field and the dialogs' buttons:
// the children the code binds by name, their classes and the look counts the controls pick
// from by index.

#include "BuiltDescriptor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using DscGenTest::FindSub;
using Json = DscGenTest::BuiltJson;

// The document is parsed on the first call and kept until the program ends, so pointers to records
// found in it stay valid throughout.
const Json& Document()
{
    return DscGenTest::BuiltDescriptor();
}

// Gives null when no record has both this class and this skin, so the tests assert the pointer
// before they use it.
const Json* FindRecord(const std::string& cls, const std::string& skin)
{
    return DscGenTest::FindRecord(Document(), cls, skin);
}

// The record a sub-control is made from.
const Json* RecordOf(const Json& sub)
{
    // Class and skin must be present: a missing one makes at() throw, while a pair without a
    // record gives null.
    return FindRecord(sub.at("class"), sub.at("skin"));
}

TEST(DscgenBasicControls, TheLogViewHoldsItsFirstRow)
{
    const Json* panel = FindRecord("Framework.FiFoTextPanel", "default");
    ASSERT_NE(panel, nullptr);
    const Json* row = FindSub(*panel, "TextBox0000");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->at("class"), "Framework.TextBox");
    const Json& y = row->at("layout").at("yPlacement");
    EXPECT_TRUE(y.at("position").at("docked").get<bool>()) << "rows stay in view while the log scrolls";
    EXPECT_GT(y.at("size").at("absOffset").get<int>(), 0);
    EXPECT_LT(row->at("layout").at("tabStop").get<int>(), 0) << "the rows never take the focus";
    // The sub-control names its class and skin; the looks are in the record those two lead to.
    const Json* rowRecord = RecordOf(*row);
    ASSERT_NE(rowRecord, nullptr);
    EXPECT_EQ(rowRecord->at("lookList").size(), 14u) << "the fourteen text-box looks";
}

TEST(DscgenBasicControls, TheNumberFieldHoldsItsBoxAndArrowButtons)
{
    const Json* field = FindRecord("Framework.NumericUpDown", "default");
    ASSERT_NE(field, nullptr);
    struct Child {
        const char* name;
        const char* cls;
        size_t looks;
    };
    // Both arrows must have as many looks as a plain button.
    for (const Child& child : {Child{"textBox", "Framework.TextBox", 14}, Child{"buttonUp", "Framework.Button", 14},
             Child{"buttonDown", "Framework.Button", 14}}) {
        const Json* sub = FindSub(*field, child.name);
        ASSERT_NE(sub, nullptr) << child.name;
        EXPECT_EQ(sub->at("class"), child.cls) << child.name;
        const Json* record = RecordOf(*sub);
        ASSERT_NE(record, nullptr) << child.name;
        EXPECT_EQ(record->at("lookList").size(), child.looks) << child.name;
    }
    // The loop has already asserted both buttons, so neither pointer is null here.
    EXPECT_NE(FindSub(*field, "buttonUp")->at("skin"), FindSub(*field, "buttonDown")->at("skin")) << "two arrows";
}

TEST(DscgenBasicControls, DialogButtonsHaveFourteenLooksWithACentredLabel)
{
    const Json* button = FindRecord("Framework.Button", "dialogButton");
    ASSERT_NE(button, nullptr);
    const Json& looks = button->at("lookList");
    ASSERT_EQ(looks.size(), 14u);
    for (const Json& lookName : looks) {
        // Reset for each name, so a null entry or a name without a look in the document stays null
        // and stops the test below.
        const Json* look = nullptr;
        for (const Json& candidate : Document().at("looks"))
            if (candidate.at("name") == lookName)
                look = &candidate;
        ASSERT_NE(look, nullptr) << lookName;
        ASSERT_TRUE(look->contains("text")) << lookName;
        // 0.5 is exact in binary, so a plain comparison needs no tolerance.
        EXPECT_EQ(look->at("text").at("xAlignment"), 0.5) << lookName;
    }
}

} // namespace
