// Repeats.table: counts, grids, numbered orders, stepped positions, per-index texts, filmstrips
// and their look lists, series of numbered records in the place a fragment keeps for them.
#include "DscgenFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using DscGenTest::Json;
using DscGenTest::RefusalOf;
using DscGenTest::RunJson;

// Gives the generator the text of a Repeats.table beside the fragments and checks the records that
// its SUBCONTROLS, FILMSTRIP and SERIES blocks produce. Most tests parse the application document
// and pick records by index, so they depend on the base: its sub-control "panel" is entry 0 of the
// first skin, its part and look Box come first in their lists, and its two control records push an
// added one to index 2. Two tables at the end hold the blocks that must be refused, with the table
// line or the fragment that the message has to name.
const Json& SkinSubControls(const Json& document)
{
    return document.at("skins").at(0).at("subControls");
}

// Takes the first entry of "strings" as the English text. An id that is not there gives an empty
// text, which differs from every text expected here, so a missing entry fails the comparison.
std::string EnglishText(const Json& subControl, const std::string& id)
{
    for (const Json& entry : subControl.at("stringTable"))
        if (entry.at("id") == id)
            return entry.at("strings").at(0).at("text");
    return "";
}

TEST(DscgenRepeats, CountNumbersNamesOrdersAndPositions)
{
    // "x | 20 + 40" is a start and a step: the first repeat stands at 20, the second at 60, the
    // sixteenth at 20 + 40 * 15 = 620. "y | 60" has no step and stays the same for all. lOrder and
    // tabStop are given as a start only and rise by one, to 25 and 115. {n} counts from 1.
    const Json document = RunJson({}, "SUBCONTROLS | Steps\ntemplate | cell\ninto | skin S\ncount | 16\n"
                                      "name | step{n}\nlOrder | 10\ntabStop | 100\nx | 20 + 40\ny | 60\n");
    const Json& subs = SkinSubControls(document);
    // An ASSERT, because the loop below reads up to index 16 and at() would throw on a shorter
    // list.
    ASSERT_EQ(subs.size(), 17u); // "panel" and the sixteen steps
    for (int i = 0; i < 16; ++i) {
        const Json& step = subs.at(1 + i);
        EXPECT_EQ(step.at("name"), "step" + std::to_string(i + 1));
        EXPECT_EQ(step.at("layout").at("lOrder"), 10 + i);
        EXPECT_EQ(step.at("layout").at("tabStop"), 100 + i);
        EXPECT_EQ(step.at("layout").at("xPlacement").at("position").at("absOffset"), 20 + 40 * i);
        EXPECT_EQ(step.at("layout").at("yPlacement").at("position").at("absOffset"), 60);
    }
}

TEST(DscgenRepeats, GridOfSixteenBySixteenGivesDistinctPathsStepsByRowAndColumn)
{
    // "into" can name a control record as well as a skin, here by its class and skin.
    const Json document = RunJson({R"({"controls": [{"class": "Test.Bank", "skin": "default", "lookList": [null]}]})"},
                                  "SUBCONTROLS | Bank\ntemplate | cell\ninto | control Test.Bank default\n"
                                  "grid | 16 x 16\nname | slot{row}_{col}\nlOrder | 0\nx | 4 + 30\ny | 8 + 20\n");
    const Json& bank = document.at("controls").at(2);
    ASSERT_EQ(bank.at("class"), "Test.Bank");
    const Json& subs = bank.at("subControls");
    ASSERT_EQ(subs.size(), 256u);
    std::set<std::string> paths;
    for (const Json& slot : subs)
        paths.insert("Test.Bank/default/" + slot.at("name").get<std::string>());
    // A set drops duplicates, so 256 paths mean that no two slots share a name.
    EXPECT_EQ(paths.size(), 256u);
    const Json& last = subs.at(255); // row 16, column 16
    EXPECT_EQ(last.at("name"), "slot16_16");
    EXPECT_EQ(last.at("layout").at("lOrder"), 255);
    // The x step follows the column and the y step the row. Column 16 is fifteen steps from the
    // start, 4 + 450 = 454, and row 16 gives 8 + 300 = 308.
    EXPECT_EQ(last.at("layout").at("xPlacement").at("position").at("absOffset"), 4 + 30 * 15);
    EXPECT_EQ(last.at("layout").at("yPlacement").at("position").at("absOffset"), 8 + 20 * 15);
    // Repeats run along a row before the next row starts: index 17 is 1 * 16 + 1, the second row
    // and second column. Unlike in the skin there is no "panel" in front, so the index needs no
    // shift.
    EXPECT_EQ(subs.at(17).at("name"), "slot2_2");
}

TEST(DscgenRepeats, TextsPerIndexAndFromAPattern)
{
    // {i} counts from 0 and {n} from 1, so the first repeat is called note0 and labelled "Note 1".
    // "text" gives one pattern for all repeats, "texts" one fixed text for each.
    const Json document = RunJson({}, "SUBCONTROLS | Notes\ntemplate | cell\ninto | skin S\ncount | 3\n"
                                      "name | note{i}\ntext | LABEL | Note {n}\ntexts | TIP | C | C# | D\n");
    const Json& subs = SkinSubControls(document);
    EXPECT_EQ(subs.at(1).at("name"), "note0");
    EXPECT_EQ(EnglishText(subs.at(1), "LABEL"), "Note 1");
    // The "#" in a table cell is part of the text and does not start a comment.
    EXPECT_EQ(EnglishText(subs.at(2), "TIP"), "C#");
    EXPECT_EQ(EnglishText(subs.at(3), "TIP"), "D");
}

TEST(DscgenRepeats, EachGivesEveryIndexItsOwnWordInNameAndTexts)
{
    const Json document = RunJson({}, "SUBCONTROLS | Sides\ntemplate | cell\ninto | skin S\ncount | 3\n"
                                      "each | side | Left | Top | Right\nname | button{side}\ntext | LABEL | {side} {n}\n");
    const Json& subs = SkinSubControls(document);
    EXPECT_EQ(subs.at(1).at("name"), "buttonLeft");
    EXPECT_EQ(subs.at(3).at("name"), "buttonRight");
    // Entry 2 is the second repeat, after "panel": its word is Top and its {n} is 2. The word and
    // the number come from the same index.
    EXPECT_EQ(EnglishText(subs.at(2), "LABEL"), "Top 2");
}

// The placeholder stands in the template's own createParams, not in a line of the table, and is
// still filled in.
TEST(DscgenRepeats, PlaceholdersReachEveryTextOfTheTemplate)
{
    const Json document = RunJson({R"({"templates": {"mod": {"name": "x", "class": "Test.Box", "skin": "default",
        "createParams": [{"id": "INITIAL_VALUE", "type": "string", "value": "slot {n}"}], "layout": @LAYOUT@}}})"},
                                  "SUBCONTROLS | Mods\ntemplate | mod\ninto | skin S\ncount | 9\nname | modSource{n}\n");
    const Json& subs = SkinSubControls(document);
    EXPECT_EQ(subs.at(9).at("name"), "modSource9");
    EXPECT_EQ(subs.at(9).at("createParams").at(0).at("value"), "slot 9");
}

TEST(DscgenRepeats, FilmstripSpreadsFiveHundredTwelvePositionsOverTheFrames)
{
    const Json document = RunJson({R"({"controls": [{"class": "Test.Knob", "skin": "default", "lookList": "@Knob"}]})"},
                                  "FILMSTRIP | Knob\nimage | strip.png\npositions | 512\n");
    const Json& list = document.at("controls").at(2).at("lookList");
    // strip.png is 64 x 16 and its frames are 8 x 8, so it holds 8 * 2 = 16 frames. 512 positions
    // over 16 frames give 32 positions to each.
    ASSERT_EQ(list.size(), 512u);
    EXPECT_EQ(list.at(0), "Knob.0");
    // The frame is the position divided by 32, rounded down: 31 gives 0, 32 gives 1 and 511 gives
    // 15. These entries sit on both sides of the first change and at the end.
    EXPECT_EQ(list.at(31), "Knob.0");
    EXPECT_EQ(list.at(32), "Knob.1");
    EXPECT_EQ(list.at(511), "Knob.15");
    std::set<std::string> distinct(list.begin(), list.end());
    // Positions share looks: 512 entries point to only 16 different ones.
    EXPECT_EQ(distinct.size(), 16u);
    // Frame 9 is column 1 of row 1 in the 8-column grid.
    for (const Json& part : document.at("parts"))
        if (part.at("name") == "Knob.9") {
            EXPECT_EQ(part.at("imageLocX"), 8);
            EXPECT_EQ(part.at("imageLocY"), 8);
            EXPECT_EQ(part.at("width"), 8);
        }
}

TEST(DscgenRepeats, FilmstripWithoutPositionsHasOneEntryPerFrame)
{
    const Json document = RunJson({R"({"controls": [{"class": "Test.Knob", "skin": "default", "lookList": "@Knob"}]})"},
                                  "FILMSTRIP | Knob\nimage | strip.png\n");
    // Without "positions" the list has one entry for each of the 16 frames of the 8 x 8 grid.
    EXPECT_EQ(document.at("controls").at(2).at("lookList").size(), 16u);
}

// Lamp parts as a run of hand-written records, and the same run as a series in their place.
constexpr const char* kHandWrittenLamps = R"({"parts": [
  {"name": "Before", "width": 8, "height": 8, "resize": "stretch", "imageFile": "strip.png", "imageLocX": 0, "imageLocY": 0},
  {"name": "Lamp.0", "width": 8, "height": 8, "resize": "tile", "imageFile": "strip.png", "imageLocX": 16, "imageLocY": 0},
  {"name": "Lamp.1", "width": 8, "height": 8, "resize": "tile", "imageFile": "strip.png", "imageLocX": 24, "imageLocY": 0},
  {"name": "Lamp.2", "width": 8, "height": 8, "resize": "tile", "imageFile": "strip.png", "imageLocX": 16, "imageLocY": 8},
  {"name": "After", "width": 8, "height": 8, "resize": "stretch", "imageFile": "strip.png", "imageLocX": 0, "imageLocY": 0}],
 "looks": [
  {"name": "Lamp.0", "clientPart": {"name": "Lamp.0", "offsetLeft": 0, "offsetTop": 0, "offsetRight": 0, "offsetBottom": 0}},
  {"name": "Lamp.1", "clientPart": {"name": "Box", "offsetLeft": 0, "offsetTop": 0, "offsetRight": 0, "offsetBottom": 0}},
  {"name": "Lamp.2", "clientPart": {"name": "Lamp.2", "offsetLeft": 0, "offsetTop": 0, "offsetRight": 0, "offsetBottom": 0}}]})";

// A {"series": ...} entry keeps a place in its list, and the block of that name fills it.
// LampParts stands between Before and After, so the test can see that the records go there and not
// to the end. {i} is filled from the index and {face} from the block's "each" line.
constexpr const char* kLampSeries = R"({"parts": [
  {"name": "Before", "width": 8, "height": 8, "resize": "stretch", "imageFile": "strip.png", "imageLocX": 0, "imageLocY": 0},
  {"series": "LampParts"},
  {"name": "After", "width": 8, "height": 8, "resize": "stretch", "imageFile": "strip.png", "imageLocX": 0, "imageLocY": 0}],
 "looks": [{"series": "LampLooks"}],
 "templates": {
  "lamp.part": {"name": "Lamp.{i}", "width": 8, "height": 8, "resize": "tile", "imageFile": "strip.png", "imageLocX": 16, "imageLocY": 0},
  "lamp.look": {"name": "Lamp.{i}", "clientPart": {"name": "{face}", "offsetLeft": 0, "offsetTop": 0, "offsetRight": 0, "offsetBottom": 0}}}})";

// "frame | 8 x 8 | 2" steps over a grid two columns wide that begins at the template's own image
// place (16, 0). Index i lands on x = 16 + 8 * (i mod 2) and y = 8 * (i / 2): (16, 0), (24, 0),
// then (16, 8).
constexpr const char* kLampRepeats = "SERIES | LampParts\nsection | parts\ntemplate | lamp.part\ncount | 3\nframe | 8 x 8 | 2\n"
                                     "SERIES | LampLooks\nsection | looks\ntemplate | lamp.look\ncount | 3\n"
                                     "each | face | Lamp.0 | Box | Lamp.2\n";

// Keeps the order of the records, which is what the ElementsAre checks compare. A record without a
// name makes at() throw and fails the test.
std::vector<std::string> NamesOf(const Json& records)
{
    std::vector<std::string> names;
    for (const Json& record : records)
        names.push_back(record.at("name"));
    return names;
}

TEST(DscgenRepeats, ASeriesStandsWhereTheFragmentKeepsItsPlaceAndStepsItsFramesFromTheTemplates)
{
    const Json document = RunJson({kLampSeries}, kLampRepeats);
    // Box comes from the base, which is read before the fragment.
    EXPECT_THAT(NamesOf(document.at("parts")), testing::ElementsAre("Box", "Before", "Lamp.0", "Lamp.1", "Lamp.2", "After"));
    const Json& third = document.at("parts").at(4); // frame 2: column 0 of row 1, from the template's (16, 0)
    EXPECT_EQ(third.at("imageLocX"), 16);
    EXPECT_EQ(third.at("imageLocY"), 8);
    EXPECT_EQ(document.at("parts").at(3).at("imageLocX"), 24);
    EXPECT_THAT(NamesOf(document.at("looks")), testing::ElementsAre("Box", "Lamp.0", "Lamp.1", "Lamp.2"));
    // Entry 2 is Lamp.1, behind the base's Box and Lamp.0, and takes the second word of "each".
    EXPECT_EQ(document.at("looks").at(2).at("clientPart").at("name"), "Box");
}

TEST(DscgenRepeats, ASeriesWritesTheDescriptorItsHandWrittenRecordsWrite)
{
    // Compares the whole texts, so order, number format and layout have to agree as well as the
    // values. It also shows that templates and series places leave no trace in the descriptor.
    EXPECT_EQ(DscGenTest::Run({kLampSeries}, kLampRepeats).application, DscGenTest::Run({kHandWrittenLamps}).application);
}

TEST(DscgenRepeats, SeveralTemplatesOfASeriesTakeTurnsAtEachIndex)
{
    // "template | row nameRow" lists two templates, separated by a space. Both are filled at one
    // index before the next begins, so a count of 2 makes four records, and {i} and {face} are the
    // same for the pair.
    const Json document = RunJson({R"({"looks": [{"series": "Rows"}], "templates": {
        "row": {"name": "Row.{i}", "clientPart": {"name": "{face}", "offsetLeft": 0, "offsetTop": 0, "offsetRight": 0, "offsetBottom": 0}},
        "nameRow": {"name": "NameRow.{i}", "clientPart": {"name": "{face}", "offsetLeft": 1, "offsetTop": 0, "offsetRight": 0, "offsetBottom": 0}}}})"},
                                  "SERIES | Rows\nsection | looks\ntemplate | row nameRow\ncount | 2\neach | face | Box | Box\n");
    EXPECT_THAT(NamesOf(document.at("looks")), testing::ElementsAre("Box", "Row.0", "NameRow.0", "Row.1", "NameRow.1"));
    // Entry 4 is NameRow.1. Its offsetLeft of 1 comes from the second template; a Row record would
    // have 0.
    EXPECT_EQ(document.at("looks").at(4).at("clientPart").at("offsetLeft"), 1);
}

TEST(DscgenRepeats, NumbersOfASeriesStandAsWholeNumbersWhereTheirWordStandsAlone)
{
    // JSON has no way to write a bare placeholder, so the template holds the string "{x}" where a
    // number belongs. Left as a string, "8" would break the rule that such keys take whole
    // numbers. Since the word fills the whole string, the result is the number itself.
    const Json document = RunJson({R"({"parts": [{"series": "Pressed"}], "templates": {"pressed": {"name": "Pressed.{i}",
        "width": 8, "height": 8, "resize": "stretch", "imageFile": "strip.png", "imageLocX": "{x}", "imageLocY": 0}}})"},
                                  "SERIES | Pressed\nsection | parts\ntemplate | pressed\ncount | 3\nnumbers | x | 0 | 8 | 0\n");
    const Json& parts = document.at("parts");
    ASSERT_EQ(parts.size(), 4u);
    // The list is Box, Pressed.0, Pressed.1, Pressed.2, so entry 2 is the repeat with the number
    // 8.
    EXPECT_EQ(parts.at(2).at("imageLocX"), 8);
    // Checks the type on a zero, the value of the last repeat.
    EXPECT_TRUE(parts.at(3).at("imageLocX").is_number_integer());
}

// One refused pairing of a fragment with a table. Both are needed, since a series can go wrong on
// either side: a place without a block, or a block without a place.
struct SeriesRefusal {
    const char* label;
    // Either a complete fragment or the word "@LAMPS@", which the test body replaces by a fragment
    // made with kLampTemplate.
    const char* fragment;
    // An empty text gives a table without blocks, as in the case of a place that nothing fills.
    const char* repeats;
    const char* message;
};

// One member of an object without the braces around it, so it is valid JSON only inside the
// fragment that the test body puts together.
constexpr const char* kLampTemplate = R"("templates": {"lamp.part": {"name": "Lamp.{i}", "width": 8, "height": 8,
    "resize": "tile", "imageFile": "strip.png", "imageLocX": 0, "imageLocY": 0}})";

const SeriesRefusal kSeriesRefusals[] = {
    {"place no block fills", R"({"parts": [{"series": "Lamps"}]})", "",
     R"(Extra.json: series "Lamps": no SERIES block of Repeats.table fills this place)"},
    {"block without a place", "{}", "SERIES | Lamps\nsection | parts\ntemplate | cell\ncount | 2\n",
     R"(Repeats.table:1: SERIES "Lamps": no fragment keeps its place: {"series": "Lamps"} in its parts section)"},
    {"place kept twice", R"({"parts": [{"series": "Lamps"}, {"series": "Lamps"}]})",
     "SERIES | Lamps\nsection | parts\ntemplate | cell\ncount | 2\n", R"(SERIES "Lamps": its place is kept twice)"},
    {"unknown section", R"({"parts": [{"series": "Lamps"}]})", "SERIES | Lamps\nsection | skins\ntemplate | cell\ncount | 2\n",
     R"(SERIES "Lamps": "section" must be parts, looks or nonClientLists)"},
    {"no count", R"({"parts": [{"series": "Lamps"}]})", "SERIES | Lamps\nsection | parts\ntemplate | cell\n",
     R"(SERIES "Lamps": needs "count" of 1 or more)"},
    {"frame without columns", "@LAMPS@", "SERIES | Lamps\nsection | parts\ntemplate | lamp.part\ncount | 2\nframe | 8 x 8\n",
     R"(Repeats.table:5: SERIES "Lamps": "frame" must be "WIDTH x HEIGHT | COLUMNS")"},
    {"frame of a template without an image place", R"({"parts": [{"series": "Lamps"}]})",
     "SERIES | Lamps\nsection | parts\ntemplate | cell\ncount | 2\nframe | 8 x 8 | 2\n",
     R"(the template has no whole imageLocX to step from)"},
    {"numbers of the wrong count", R"({"parts": [{"series": "Lamps"}]})",
     "SERIES | Lamps\nsection | parts\ntemplate | cell\ncount | 2\nnumbers | y | 1\n",
     R"(Repeats.table:5: SERIES "Lamps": "numbers" needs a placeholder word and one number per repeat)"},
    {"numbers that are not whole", R"({"parts": [{"series": "Lamps"}]})",
     "SERIES | Lamps\nsection | parts\ntemplate | cell\ncount | 2\nnumbers | y | 1 | 1.5\n",
     R"(Repeats.table:5: SERIES "Lamps": "1.5" is not a whole number)"},
};

class SeriesRefusals : public testing::TestWithParam<SeriesRefusal> {};

TEST_P(SeriesRefusals, NameTheTableLineOrFragmentAndTheSeries)
{
    std::string fragment = GetParam().fragment;
    // std::string compares the characters; comparing the two char pointers would not be reliable.
    if (fragment == "@LAMPS@")
        fragment = std::string(R"({"parts": [{"series": "Lamps"}], )") + kLampTemplate + "}";
    // The table is the second argument, and the base is still read first, which is where template
    // "cell" comes from.
    EXPECT_THAT(RefusalOf({fragment}, GetParam().repeats), testing::HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(Dscgen, SeriesRefusals, testing::ValuesIn(kSeriesRefusals),
                         [](const auto& info) { return DscGenTest::TestName(info.param.label); });

// Has no fragment field: these blocks need only what the base defines, template "cell" and skin S.
struct RepeatRefusal {
    const char* label;
    const char* repeats;
    const char* message;
};

// "(R #2)" is the block's name with the repeat, counted from 1. A name without a placeholder is
// therefore accepted for repeat 1 and refused for repeat 2, with repeat 1 given as the first
// place. Name rules apply to the filled-in name: "~WID~{n}" is reported as "~WID~1". "texts" and
// "each" must have exactly as many values as there are repeats, so two for three is refused.
const RepeatRefusal kRepeatRefusals[] = {
    {"name without a placeholder", "SUBCONTROLS | R\ntemplate | cell\ninto | skin S\ncount | 2\nname | same\n",
     R"(Repeats.table:1 (R #2): skin "S", sub-control "same": defined twice (first in Repeats.table:1 (R #1)))"},
    {"texts of the wrong count", "SUBCONTROLS | R\ntemplate | cell\ninto | skin S\ncount | 3\nname | r{n}\ntexts | T | a | b\n",
     R"(Repeats.table:6: SUBCONTROLS "R": "texts" gives 2 texts for 3 repeats)"},
    {"each of the wrong count", "SUBCONTROLS | R\ntemplate | cell\ninto | skin S\ncount | 3\neach | w | a | b\nname | r{w}\n",
     R"(Repeats.table:5: SUBCONTROLS "R": "each" gives 2 values of {w} for 3 repeats)"},
    {"undefined template", "SUBCONTROLS | R\ntemplate | nope\ninto | skin S\ncount | 1\nname | r\n",
     R"(Repeats.table:1: SUBCONTROLS "R": no fragment defines the template nope)"},
    {"unknown owner", "SUBCONTROLS | R\ntemplate | cell\ninto | control Test.None default\ncount | 1\nname | r\n",
     "there is no control record Test.None/default"},
    {"image the manifest lacks", "FILMSTRIP | K\nimage | knob.png\n", R"(Repeats.table:1: FILMSTRIP "K": the art manifest has no image knob.png)"},
    {"reference word from a pattern", "SUBCONTROLS | R\ntemplate | cell\ninto | skin S\ncount | 1\nname | ~WID~{n}\n",
     R"(Repeats.table:1 (R #1): skin "S", sub-control "~WID~1": a name starting "~WID~")"},
    {"count and grid", "SUBCONTROLS | R\ntemplate | cell\ninto | skin S\ncount | 2\ngrid | 2 x 2\nname | r{n}\n",
     R"(give either "count" or "grid")"},
    {"key before any block", "count | 2\n", R"(Repeats.table:1: "count" stands before any FILMSTRIP, SERIES or SUBCONTROLS block)"},
    {"block defined twice", "FILMSTRIP | K\nimage | strip.png\nFILMSTRIP | K\nimage | strip.png\n",
     R"(Repeats.table:3: FILMSTRIP "K": defined twice)"},
};

class RepeatRefusals : public testing::TestWithParam<RepeatRefusal> {};

TEST_P(RepeatRefusals, NameTheTableLineAndRecord)
{
    // With no extra fragments, the table is the only thing that can cause the refusal.
    EXPECT_THAT(RefusalOf({}, GetParam().repeats), testing::HasSubstr(GetParam().message));
}

// Shares the prefix Dscgen with the series cases; the class name keeps the full test names apart,
// so labels need to differ only within one table.
INSTANTIATE_TEST_SUITE_P(Dscgen, RepeatRefusals, testing::ValuesIn(kRepeatRefusals),
                         [](const auto& info) { return DscGenTest::TestName(info.param.label); });

} // namespace
