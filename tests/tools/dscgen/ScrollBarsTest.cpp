// The push button and scroll-bar records of the built descriptor: the button's fourteen labelled
// looks, and the corner, vBar and hBar of the scroll view's default skin laid out so that sizing
// the corner shows and hides the bars, each bar with hidden 17-px step buttons, a channel with its
// paging look and a 30-px thumb.

#include "TableText.h"
#include "tests/support/BuildPaths.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

// Each test gets its own fixture object, so the descriptor is read, parsed and indexed again for
// every test and no state passes between them. The tests follow a skin name from one record to the
// next through Record, and go down into a record's children through Child.
class DscgenScrollBars : public ::testing::Test {
protected:
    // The key is class, slash, skin, as in "Framework.ScrollView/default". If two records share a
    // key, the later one replaces the earlier in the index. A record without a class or skin makes
    // at() throw, so the test fails before its body runs.
    DscgenScrollBars() : document(Json::parse(ToolText::ReadFileText(KXTest::BuildPaths::applicationDescriptor)))
    {
        for (const Json& record : document.at("controls"))
            records[record.at("class").get<std::string>() + "/" + record.at("skin").get<std::string>()] = &record;
    }
    // Throws rather than returning null, so a missing record fails the test with its key in the
    // message and callers can chain at() on the result.
    const Json& Record(const std::string& key) const
    {
        const auto found = records.find(key);
        if (found == records.end())
            throw std::runtime_error("no control record " + key);
        return *found->second;
    }
    // Returns the first sub-control of that name as a reference into the fixture's document, so it
    // stays valid for the whole test. An absent name throws.
    static const Json& Child(const Json& record, const std::string& name)
    {
        for (const Json& sub : record.at("subControls"))
            if (sub.at("name") == name)
                return sub;
        throw std::runtime_error("no sub-control " + name);
    }
    // The axis is the JSON key itself, "xPlacement" or "yPlacement".
    static const Json& Size(const Json& sub, const char* axis) { return sub.at("layout").at(axis).at("size"); }

    Json document;
    // Points into document, which must therefore not be changed or reassigned once the constructor
    // has filled this map.
    std::map<std::string, const Json*> records;
};

TEST_F(DscgenScrollBars, ThePushButtonHasFourteenLabelledLooks)
{
    const Json& button = Record("Framework.Button/default");
    ASSERT_EQ(button.at("lookList").size(), 14u);
    for (const Json& name : button.at("lookList")) {
        // The search runs through the whole list, so the last look of a given name is the one
        // checked. The pointer stays null when a name in lookList has no look, and the assertion
        // below stops the test before it is dereferenced.
        const Json* look = nullptr;
        for (const Json& candidate : document.at("looks"))
            if (candidate.at("name") == name)
                look = &candidate;
        ASSERT_NE(look, nullptr) << name;
        EXPECT_TRUE(look->contains("text")) << name << " places the label";
    }
}

TEST_F(DscgenScrollBars, EveryBarEndsWhereTheCornerBegins)
{
    const Json& view = Record("Framework.ScrollView/default");
    const Json& corner = Child(view, "corner");
    for (const char* axis : {"xPlacement", "yPlacement"}) {
        EXPECT_EQ(Size(corner, axis).at("reference"), "self");
        EXPECT_EQ(Size(corner, axis).at("absOffset"), 17);
    }
    // The two bars mirror each other. Across its own direction a bar refers to the corner with a
    // "~WID~" or "~HGT~" prefix, and along its direction it refers to plain "corner".
    const Json& vBar = Child(view, "vBar");
    EXPECT_EQ(Size(vBar, "xPlacement").at("reference"), "~WID~corner");
    EXPECT_EQ(Size(vBar, "yPlacement").at("reference"), "corner");
    const Json& hBar = Child(view, "hBar");
    EXPECT_EQ(Size(hBar, "yPlacement").at("reference"), "~HGT~corner");
    EXPECT_EQ(Size(hBar, "xPlacement").at("reference"), "corner");
    for (const Json* sub : {&corner, &vBar, &hBar})
        for (const char* axis : {"xPlacement", "yPlacement"})
            EXPECT_TRUE(sub->at("layout").at(axis).at("position").at("docked").get<bool>()) << sub->at("name") << " is docked";
    // Strictly lower: an equal lOrder fails too, because both bars take their sizes by reference
    // to the corner.
    EXPECT_LT(corner.at("layout").at("lOrder"), vBar.at("layout").at("lOrder")) << "the corner is laid out before the bars";
}

TEST_F(DscgenScrollBars, EachBarHasHiddenStepButtonsAChannelAndAThirtyPixelThumb)
{
    for (const char* key : {"Framework.ScrollBar/vBar", "Framework.ScrollBar/hBar"}) {
        // Picks the axis along which the thumb is measured further down: yPlacement for the vBar
        // key, xPlacement for the hBar key.
        const bool vertical = std::string(key).find("vBar") != std::string::npos;
        const Json& bar = Record(key);
        for (const char* step : {"dec", "inc"}) {
            const Json& button = Child(bar, step);
            EXPECT_FALSE(button.at("layout").at("visible").get<bool>()) << key << " " << step;
            EXPECT_EQ(Size(button, "xPlacement").at("absOffset"), 17) << key << " " << step;
            EXPECT_EQ(Size(button, "yPlacement").at("absOffset"), 17) << key << " " << step;
            // The step button's own skin names the Framework.Button record that styles it, so this
            // also fails, by an exception from Record, when the bar names a skin that has no
            // record.
            EXPECT_EQ(Record(std::string("Framework.Button/") + button.at("skin").get<std::string>()).at("lookList").size(), 7u);
        }
        const Json& channel = Child(bar, "channel");
        // The thumb is not a child of the bar. It is reached through the channel's skin, which
        // leads to a ScrollChannel record that holds the thumb as its sub-control.
        const Json& channelRecord = Record("Framework.ScrollChannel/" + channel.at("skin").get<std::string>());
        EXPECT_EQ(channelRecord.at("lookList").size(), 2u) << key << ": the plain look and the paging look";
        const Json& thumb = Child(channelRecord, "thumb");
        EXPECT_EQ(Size(thumb, vertical ? "yPlacement" : "xPlacement").at("absOffset"), 30) << key;
        EXPECT_EQ(Record("Framework.Button/" + thumb.at("skin").get<std::string>()).at("lookList").size(), 7u) << key;
    }
}

} // namespace
