// Every fragment the descriptor reader would reject or misread stops the generator, naming the
// fragment and the record.
#include "DscgenFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using DscGenTest::RefusalOf;

// Holds a table of faulty fragments and, for each, a piece of the refusal it must cause; one
// parameterised test runs through the table. Small helpers build the fragments, so that a case
// spells out little more than its fault. Each case goes through RefusalOf, which puts the
// fragments on top of a base that defines, among others, part and look Box, record
// Test.Box/default and skin S. Two plain tests mark the other side: the base alone, and names
// close to the forbidden ones, are accepted with an empty refusal.
struct RefusalCase {
    // Becomes the test's name through TestName, so it has to differ from the other labels.
    const char* label;
    // Read after the base, in this order: the first is called Extra.json in messages and the
    // second Extra2.json. The duplicate look case needs two, since its message names both.
    std::vector<std::string> fragments;
    // Must not be empty: an empty text is contained in every string, and the case would then pass
    // even for an accepted fragment.
    const char* message; // the refusal contains this text
};

// Skin S exists in the base as well, and the sub-control is added to the ones it has there. That
// is why a sub-control called "panel" is refused as defined twice, with Base.json named as the
// first place.
std::string SkinWith(const std::string& subControl)
{
    return R"({"skins": [{"name": "S", "subControls": [)" + subControl + "]}]}";
}

// Valid in all but the name, since class Test.Box with skin default has its record in the base. A
// refusal can therefore only come from the name that is passed in.
std::string NamedBox(const std::string& name)
{
    return SkinWith(R"({"name": ")" + name + R"(", "class": "Test.Box", "skin": "default", "layout": @LAYOUT@})");
}

// The text has to include one neighbouring comma, or the rest is no longer JSON and the refusal is
// about syntax instead of the missing key. "lOrder" is passed with the comma after it, "maxSize"
// with the comma before it.
std::string LayoutWithout(const std::string& text)
{
    std::string layout = DscGenTest::LayoutText();
    // Finds the first occurrence only. "maxSize" is expected to be missing from layout x, so the x
    // axis has to come first in the layout text.
    const size_t at = layout.find(text);
    // The text must occur exactly as written. Otherwise find gives npos and erase throws
    // std::out_of_range, and because kCases is built before main, that would end the whole test
    // program instead of failing one case.
    layout.erase(at, text.size());
    return SkinWith(R"({"name": "box", "class": "Test.Box", "skin": "default", "layout": )" + layout + "}");
}

// The look's own closing brace is left out on purpose of reuse: clientPart is complete, and a case
// either closes the look with "}]}" or first adds keys such as "text" or "nonClientList". Used
// alone it is not valid JSON.
const char* kLook = R"({"name": "L", "clientPart": {"name": "Box", "offsetLeft": 0, "offsetTop": 0, "offsetRight": 0, "offsetBottom": 0})";

// Each case should hold one fault, since the generator stops at a refusal. Some limits in numbers:
// a part 8 wide at imageLocX 60 ends at 68, beyond the 64 pixels of strip.png. Right and bottom
// offsets count outwards, so 1 lies past the edge while -1 lies inside, and in the two frame cases
// only the positive offset is named. "#FF0000" has six digits where eight are needed. A message
// that starts with "Extra.json:" also fixes the fragment's name; the shorter ones check only the
// record and the fault.
const RefusalCase kCases[] = {
    {"undefined part", {R"({"looks": [{"name": "L", "clientPart": {"name": "Nope", "offsetLeft": 0, "offsetTop": 0, "offsetRight": 0, "offsetBottom": 0}}]})"},
     R"(Extra.json: look "L": undefined part "Nope")"},
    {"undefined text part", {std::string(R"({"looks": [)") + kLook + R"(, "text": {"xAlignment": 0, "xRelOffset": [0, 1], "xAbsOffset": [0, 0], "yAlignment": 0, "yRelOffset": [0, 1], "yAbsOffset": [0, 0], "part": "Ink"}}]})"},
     R"(Extra.json: look "L": undefined part "Ink")"},
    {"undefined docked part", {R"({"nonClientLists": [{"name": "N", "parts": [{"name": "Edge", "offsetLeft": 0}]}]})"},
     R"(Extra.json: non-client list "N": undefined part "Edge")"},
    {"docked part past the right edge", {R"({"nonClientLists": [{"name": "N", "parts": [{"name": "Box", "offsetRight": 4, "offsetTop": 4, "width": 12}]}]})"},
     R"(Extra.json: non-client list "N": "offsetRight" 4 places part "Box" past the control's edge)"},
    {"docked part past the bottom edge", {R"({"nonClientLists": [{"name": "N", "parts": [{"name": "Box", "offsetLeft": 0, "offsetBottom": 1}]}]})"},
     R"(Extra.json: non-client list "N": "offsetBottom" 1 places part "Box" past the control's edge)"},
    {"client part over the frame's right line", {R"({"looks": [{"name": "L", "clientPart": {"name": "Box", "offsetLeft": 1, "offsetTop": 1, "offsetRight": 1, "offsetBottom": -1}}]})"},
     R"(Extra.json: look "L": "offsetRight" 1 places part "Box" past the control's edge)"},
    {"client part over the frame's bottom line", {R"({"looks": [{"name": "L", "clientPart": {"name": "Box", "offsetLeft": 1, "offsetTop": 1, "offsetRight": -1, "offsetBottom": 1}}]})"},
     R"(Extra.json: look "L": "offsetBottom" 1 places part "Box" past the control's edge)"},
    {"undefined colorizer", {R"({"parts": [{"name": "P", "width": 1, "height": 1, "resize": "stretch", "colorizer": "Nope"}]})"},
     R"(Extra.json: part "P": undefined colorizer "Nope")"},
    {"undefined non-client list", {std::string(R"({"looks": [)") + kLook + R"(, "nonClientList": "Frame"}]})"},
     R"(Extra.json: look "L": undefined non-client list "Frame")"},
    {"undefined look", {R"({"controls": [{"class": "Test.Other", "skin": "default", "lookList": ["Box", "Nope"]}]})"},
     R"(Extra.json: control "Test.Other/default": undefined look "Nope")"},
    {"undefined look list", {R"({"controls": [{"class": "Test.Other", "skin": "default", "lookList": "@Knob"}]})"},
     R"(Extra.json: control "Test.Other/default": undefined look list "@Knob")"},
    {"sub-control without its control record", {SkinWith(R"({"name": "x", "class": "Test.Missing", "skin": "default", "layout": @LAYOUT@})")},
     R"(Extra.json: skin "S", sub-control "x": no control record Test.Missing/default)"},
    {"sub-control of a control record without its record",
     {R"({"controls": [{"class": "Test.Other", "skin": "default", "lookList": [], "subControls": [{"name": "y", "class": "Test.Box", "skin": "big", "layout": @LAYOUT@}]}]})"},
     R"(Extra.json: control "Test.Other/default", sub-control "y": no control record Test.Box/big)"},
    {"layout without lOrder", {LayoutWithout(R"("lOrder": 0, )")}, R"(sub-control "box", layout: needs "lOrder")"},
    {"layout without a maximum", {LayoutWithout(R"(, "maxSize": {"reference": "self", "relOffset": 0.0, "absOffset": 0})")},
     R"(sub-control "box", layout x: needs "maxSize")"},
    {"sub-control without layout", {SkinWith(R"({"name": "z", "class": "Test.Box", "skin": "default"})")},
     R"(Extra.json: skin "S", sub-control "z": needs "layout")"},
    {"six-digit colour", {R"({"colorizers": [{"name": "Red", "color": "#FF0000", "type": "solid"}]})"},
     R"(Extra.json: colorizer "Red": colour "#FF0000" has no alpha and would read as transparent)"},
    {"colour without #", {R"({"colorizers": [{"name": "Red", "color": "FF0000FF", "type": "solid"}]})"},
     R"(colorizer "Red": colour "FF0000FF" must be "#RRGGBBAA")"},
    {"gradient end without alpha", {R"({"colorizers": [{"name": "G", "color": "#000000FF", "type": "linearGradient", "gradientEndColor": "#FFFFFF"}]})"},
     R"(colorizer "G": colour "#FFFFFF" has no alpha)"},
    {"radial gradient", {R"({"colorizers": [{"name": "R", "color": "#000000FF", "type": "radialGradient"}]})"},
     R"(colorizer "R": a "radialGradient" reads as a solid colour)"},
    {"name parent", {NamedBox("parent")}, R"("parent" is a layout reference word)"},
    {"name client", {NamedBox("client")}, R"("client" is a layout reference word)"},
    {"name self", {NamedBox("self")}, R"("self" is a layout reference word)"},
    {"name children", {NamedBox("children")}, R"("children" is a layout reference word)"},
    {"name Children", {NamedBox("Children")}, R"("Children" is a layout reference word)"},
    {"name ~WID~", {NamedBox("~WID~")}, R"(a name starting "~WID~" reads as a layout reference)"},
    {"name ~HGT~", {NamedBox("~HGT~key")}, R"(a name starting "~HGT~" reads as a layout reference)"},
    {"name ~POS~", {NamedBox("~POS~note")}, R"(a name starting "~POS~" reads as a layout reference)"},
    {"part defined twice", {R"({"parts": [{"name": "Box", "width": 1, "height": 1, "resize": "stretch", "imageFile": "strip.png", "imageLocX": 0, "imageLocY": 0}]})"},
     R"(Extra.json: part "Box": defined twice (first in Base.json))"},
    {"look defined twice across fragments", {std::string(R"({"looks": [)") + kLook + "}]}", std::string(R"({"looks": [)") + kLook + "}]}"},
     R"(Extra2.json: look "L": defined twice (first in Extra.json))"},
    {"control record defined twice", {R"({"controls": [{"class": "Test.Box", "skin": "default", "lookList": []}]})"},
     R"(Extra.json: control "Test.Box/default": defined twice (first in Base.json))"},
    {"sub-control defined twice", {SkinWith(R"({"name": "panel", "class": "Test.Box", "skin": "default", "layout": @LAYOUT@})")},
     R"(Extra.json: skin "S", sub-control "panel": defined twice (first in Base.json))"},
    {"string id defined twice", {R"({"skins": [{"name": "S", "stringTable": [{"id": "A", "strings": []}, {"id": "A", "strings": []}]}]})"},
     R"(skin "S": string id "A" is empty or defined twice)"},
    {"skin font given twice", {R"({"skins": [{"name": "S", "font": {"family": "DejaVu Sans", "size": 10.0, "style": 0}}]})"},
     R"(Extra.json: skin "S": "font" is defined twice (first in Base.json))"},
    {"template defined twice", {R"({"templates": {"cell": {}}})"}, R"(Extra.json: template "cell": defined twice (first in Base.json))"},
    {"application defined twice", {R"({"application": {"name": "Again"}})"}, R"(Extra.json: "application" is defined twice)"},
    {"fraction where a whole number goes", {R"({"parts": [{"name": "P", "width": 2.5, "height": 1, "resize": "stretch", "colorizer": "Style.Panel"}]})"},
     R"(part "P": "width" must be a whole number)"},
    {"key the reader skips", {R"({"parts": [{"name": "P", "width": 1, "height": 1, "resize": "stretch", "colour": "Style.Panel"}]})"},
     R"(part "P": unknown key "colour", which the reader would skip)"},
    {"unknown resize word", {R"({"parts": [{"name": "P", "width": 1, "height": 1, "resize": "stretchy", "colorizer": "Style.Panel"}]})"},
     R"(part "P": "resize" is "stretchy", not one of "stretch", "tile", "center")"},
    {"unknown storage word", {SkinWith(R"({"name": "e", "class": "Test.Box", "skin": "default", "storage": "External", "layout": @LAYOUT@})")},
     R"("storage" is "External")"},
    {"part without image or colour", {R"({"parts": [{"name": "P", "width": 1, "height": 1, "resize": "stretch"}]})"},
     R"(part "P": neither "colorizer" nor "imageFile" is given)"},
    {"image the manifest lacks", {R"({"parts": [{"name": "P", "width": 1, "height": 1, "resize": "stretch", "imageFile": "knob.png", "imageLocX": 0, "imageLocY": 0}]})"},
     R"(part "P": the art manifest has no image knob.png)"},
    {"area outside the image", {R"({"parts": [{"name": "P", "width": 8, "height": 8, "resize": "stretch", "imageFile": "strip.png", "imageLocX": 60, "imageLocY": 0}]})"},
     R"(part "P": its area lies outside strip.png (64 x 16))"},
    {"font family not of the style", {SkinWith(R"({"name": "f", "class": "Test.Box", "skin": "default", "font": {"family": "Arial"}, "layout": @LAYOUT@})")},
     R"(font family "Arial" is not one of the style's fonts)"},
    {"create parameter type", {SkinWith(R"({"name": "c", "class": "Test.Box", "skin": "default", "createParams": [{"id": "IS_RADIO", "type": "boolean", "value": "True"}], "layout": @LAYOUT@})")},
     R"("type" is "boolean", not one of)"},
    {"control record containing itself",
     {R"({"controls": [{"class": "Test.Loop", "skin": "default", "lookList": [], "subControls": [{"name": "again", "class": "Test.Loop", "skin": "default", "layout": @LAYOUT@}]}]})"},
     R"(Extra.json: control "Test.Loop/default": contains itself through Test.Loop/default)"},
    {"skin that reads as a reference", {R"({"skins": [{"name": "Other"}]})"},
     R"(Extra.json: skin "Other": a skin with no suffixes, font, strings or sub-controls reads as a reference to Other.appskin)"},
    {"comment in a fragment", {"{\"parts\": [] // none\n}"}, "Extra.json: not strict JSON"},
    {"unknown top-level key", {R"({"part": []})"}, R"(Extra.json: unknown key "part")"},
    {"anonymous name", {R"({"parts": [{"name": "*0:1", "width": 1, "height": 1, "resize": "stretch", "colorizer": "Style.Panel"}]})"},
     R"(names beginning with "*" are kept for anonymous objects)"},
};

// Needs no set-up of its own; the fixture class only carries the case to the test body.
class Refusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, NameFragmentRecordAndFault)
{
    // An accepted fragment gives an empty refusal, which contains none of the messages, so a rule
    // that no longer fires fails its case here.
    EXPECT_THAT(RefusalOf(GetParam().fragments), testing::HasSubstr(GetParam().message));
}

// googletest takes only letters, digits and underscores in a test name and wants each name once.
// Labels such as "name ~WID~" hold other characters, so they go through TestName; two labels that
// come out equal would clash.
INSTANTIATE_TEST_SUITE_P(Dscgen, Refusals, testing::ValuesIn(kCases),
                         [](const auto& info) { return DscGenTest::TestName(info.param.label); });

// The table above rests on this: a fault in the base itself could show up in place of the fault a
// case is about.
TEST(DscgenRefusals, TheBaseAloneIsAccepted)
{
    EXPECT_EQ(RefusalOf({}), "");
}

// Case matters for these words: "self" and "parent" are refused in the table above, "Self" and
// "Parent" are not, while "children" is refused in both spellings. The two fragments add to the
// same skin S, which works because their names differ.
TEST(DscgenRefusals, LayoutReferenceWordsStayUsableAsReferences)
{
    // "Self" and "Parent" are ordinary names to the reader; a sibling may be placed against them.
    EXPECT_EQ(RefusalOf({NamedBox("Self"), NamedBox("Parent")}), "");
}

} // namespace
