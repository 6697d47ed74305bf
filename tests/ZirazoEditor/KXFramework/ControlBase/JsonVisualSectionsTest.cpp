// The visual sections of a JSON skin document: colours, colorizers, parts, non-client lists and
// looks, named and anonymous, and every error of their records.

#include "JsonTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace KX {
namespace {
using namespace Testing;

// A reading context over one document, its sections read.
class SectionsReader {
public:
    // The sections are read inside the constructor, so a bad record throws from here and no
    // half-read object is left. ReadSectionsOf relies on this to catch the error.
    explicit SectionsReader(Json document, const WideString& base = WideString("::"))
        : m_document(std::move(document)), m_reader(base, m_document, m_separate, m_inProgress)
    {
        m_reader.ReadSections();
    }
    JsonDescriptorReader* operator->() { return &m_reader; }

    ConstRCPtr<LColorizer> Colorizer(const char* name) { return m_reader.GetColorizers().at(WideString(name)); }
    ConstRCPtr<LVisualPartDescriptor> Part(const char* name) { return m_reader.GetParts().at(WideString(name)); }
    ConstRCPtr<LNonClientList> List(const char* name) { return m_reader.GetNonClientLists().at(WideString(name)); }
    // The look table holds a wrapper for each name, so this accessor goes one step further than
    // the others and returns the wrapper's content.
    ConstRCPtr<LLookDescriptorBase> Look(const char* name) { return m_reader.GetLooks().at(WideString(name))->GetContent(); }

private:
    Json m_document;
    ControlSkinTable m_separate;
    ControlSkinsInProgress m_inProgress;
    // Declared last because it is constructed from the three members above, which must exist
    // before it and outlive it.
    JsonDescriptorReader m_reader;
};

// An id of 0 with an empty message stands for a read that raised no JSON error.
struct ReadError {
    int id{0};
    std::string message;
};

// Only JSON exceptions become a ReadError; another kind of exception passes through and fails the
// calling test.
ReadError ReadSectionsOf(const Json& document, const WideString& base = WideString("::"))
{
    try {
        SectionsReader reader(document, base);
    } catch (const Json::exception& error) {
        return {error.id, error.what()};
    }
    return {};
}

// The colour text puts alpha last: "#0A0A0AFF" is read as the ARGB value 0xFF0A0A0A.
Json Solid(const char* name, const char* color)
{
    return {{"name", name}, {"color", color}, {"type", "solid"}};
}

// Has neither an image nor a mask, so the part is drawn from its colorizer alone and the record
// needs no file on disk.
Json ColourPart(const char* name, const char* colorizer, int width = 4, int height = 3)
{
    return {{"name", name}, {"width", width}, {"height", height}, {"resize", "stretch"}, {"colorizer", colorizer}};
}

// The size is fixed at 16 by 8, which the image test expects back as the size of the image area.
Json ImagePart(const char* name, const char* file, int x = 0, int y = 0)
{
    return {{"name", name}, {"width", 16}, {"height", 8}, {"resize", "tile"}, {"imageFile", file}, {"imageLocX", x},
        {"imageLocY", y}};
}

// The four offsets differ so that two swapped edges would show; they read back as AllEdges(1, 2,
// 3, 4).
Json ClientPart(const char* part)
{
    return {{"name", part}, {"offsetLeft", 1}, {"offsetTop", 2}, {"offsetRight", 3}, {"offsetBottom", 4}};
}

// The two axes get different alignments, and the absolute x offsets differ in sign, so mixed-up
// values show. yAlignment is written as the integer 1 to have it read as a float.
Json TextOf(const char* part)
{
    return {{"xAlignment", 0.5}, {"xRelOffset", {0.0, 1.0}}, {"xAbsOffset", {4, -4}}, {"yAlignment", 1},
        {"yRelOffset", {0.0, 1.0}}, {"yAbsOffset", {0, 0}}, {"part", part}};
}

// A document with one colorizer "C", one part "P" of it and the given sections on top.
Json Document(Json extra)
{
    Json document = {{"colorizers", {Solid("C", "#000000FF")}}, {"parts", {ColourPart("P", "C")}}};
    // A given section replaces the default one as a whole and is not merged with it. A document
    // given its own "parts" therefore has no "P" any more, but still has the colorizer "C".
    for (auto& [key, value] : extra.items())
        document[key] = value;
    return document;
}

// The id must be equal, while the message only has to occur somewhere in the exception's text,
// because the JSON library puts its own prefix before it.
struct SectionError {
    Json document;
    int id;
    const char* message;
};

class JsonSectionErrors : public ::testing::TestWithParam<SectionError> {};

// Each fixture is read twice. Reading the sections directly shows the exact exception; loading the
// same document from a file through the backend shows that the exception ends there as E_FAIL and
// that no application descriptor is handed out.
TEST_P(JsonSectionErrors, EndTheReadAndFailTheLoad)
{
    const SectionError& error = GetParam();
    const ReadError thrown = ReadSectionsOf(error.document);
    EXPECT_EQ(thrown.id, error.id) << thrown.message;
    EXPECT_NE(thrown.message.find(error.message), std::string::npos) << thrown.message;

    ScratchFolder folder;
    folder.Write("Application.dsc", error.document.dump());
    // Some fixtures name knob.png, and here names are looked up in a real folder. Without the file
    // the load could fail on the missing image and not on the error the fixture is about.
    folder.Write("Images/knob.png", "x");
    JsonSkinStorageBackend backend;
    backend.SetRootPath(folder.Wide());
    RCPtr<LApplicationDescriptor> application;
    ControlSkinTable skins;
    EXPECT_EQ(JsonSkinStorageBackend::ReadApplicationResource(application, skins, backend, WideString("Application.dsc")),
        E_FAIL);
    EXPECT_FALSE(application);
}

// Takes the record by value, so the caller's record stays as it was and calls can be nested to set
// several keys. An existing key is replaced.
Json WithKey(Json record, const char* key, const Json& value)
{
    record[key] = value;
    return record;
}

// Erasing a key the record does not have changes nothing, so a misspelt key here leaves the
// fixture valid and its test fails for want of an error.
Json Without(Json record, const char* key)
{
    record.erase(key);
    return record;
}

// The default client part names "P", so the look can be read only in a document that has that
// part, as those from Document do unless "parts" is replaced.
Json Look(const char* name, Json clientPart = ClientPart("P"))
{
    return {{"name", name}, {"clientPart", std::move(clientPart)}};
}

// Ids 302, 401 and 403 are the JSON library's own errors for a wrong type, an index out of range
// and a missing key; the rows with 399 and 1000 carry messages about the skin records. Type names
// are case-sensitive: "solid" and "tile" are accepted, "Solid" and "Tile" are not. A bad
// gradientEndColor fails only where the type is a gradient; the Colorizers test reads the same bad
// value in a solid record without an error.
INSTANTIATE_TEST_SUITE_P(Fixtures, JsonSectionErrors,
    ::testing::Values(SectionError{{{"colorizers", Json::object()}}, 1000, "array expected"},
        SectionError{{{"parts", 7}}, 1000, "array expected"},
        SectionError{{{"looks", "A"}}, 1000, "array expected"},
        SectionError{{{"colorizers", {WithKey(Solid("C", "#000000"), "type", "Solid")}}}, 1000, "unexpected color type: Solid"},
        SectionError{{{"colorizers", {Solid("C", "000000FF")}}}, 1000, "color must start with '#'"},
        SectionError{{{"colorizers", {Solid("C", "#12345")}}}, 399, "unexpected color length"},
        SectionError{{{"colorizers", {Without(Solid("C", "#00"), "color")}}}, 403, "key 'color' not found"},
        SectionError{{{"colorizers", {WithKey(WithKey(Solid("C", "#00"), "type", "linearGradient"), "gradientEndColor", "bad")}}},
            1000, "color must start with '#'"},
        SectionError{Document({{"parts", {WithKey(ColourPart("Q", "C"), "resize", "Tile")}}}), 1000, "unexpected resize type: Tile"},
        SectionError{Document({{"parts", {WithKey(ColourPart("Q", "C"), "imageFile", "")}}}), 1000,
            "'imageFile' is defined but empty"},
        SectionError{Document({{"parts", {ColourPart("Q", "Missing")}}}), 1000, "colorizer not found"},
        SectionError{Document({{"parts", {Without(ColourPart("Q", "C"), "colorizer")}}}), 1000,
            "neither 'colorizer' nor 'imageFile' is defined"},
        SectionError{Document({{"parts", {WithKey(ColourPart("Q", "C"), "maskFile", "")}}}), 1000, "'maskFile' is defined but empty"},
        SectionError{Document({{"parts", {Without(ImagePart("Q", "knob.png"), "imageLocY")}}}), 403, "key 'imageLocY' not found"},
        SectionError{Document({{"parts", {WithKey(ColourPart("Q", "C"), "maskFile", "knob.png")}}}), 403, "key 'maskLocX' not found"},
        SectionError{Document({{"nonClientLists", {{{"name", "L"}, {"parts", Json::object()}}}}}), 1000, "array expected"},
        SectionError{Document({{"nonClientLists", {{{"name", "L"}, {"parts", {{{"name", "Nope"}}}}}}}}), 1000, "part not found"},
        SectionError{Document({{"looks", {Look("A", ClientPart("Nope"))}}}), 1000, "part not found"},
        SectionError{Document({{"looks", {Look("A", Without(ClientPart("P"), "offsetRight"))}}}), 403,
            "key 'offsetRight' not found"},
        SectionError{Document({{"looks", {WithKey(Look("A"), "nonClientList", "Nope")}}}), 1000, "non-client list not found"},
        SectionError{Document({{"looks", {WithKey(Look("A"), "text", TextOf("Nope"))}}}), 1000,
            "text foreground client part not found"},
        SectionError{Document({{"looks", {WithKey(Look("A"), "text", WithKey(TextOf("P"), "xRelOffset", {0.0}))}}}), 401,
            "array index 1 is out of range"},
        SectionError{Document({{"looks", {WithKey(Look("A"), "text", WithKey(TextOf("P"), "yAbsOffset", 3))}}}), 302,
            "type must be array, but is number"}));

TEST(JsonVisualSections, ImageAndMaskFilesResolveInTheDocumentFolders)
{
    ScratchFolder folder;
    // Each file lies in one of the two folders only, so the image proves the lookup in Images and
    // the mask the lookup in SharedComponents/Images. The content "x" is no real image, which is
    // enough because reading the sections only resolves the names.
    folder.Write("Images/knob.png", "x");
    folder.Write("SharedComponents/Images/mask.png", "x");
    const Json part = WithKey(WithKey(WithKey(ImagePart("VsResolved", "knob.png", 32, 64), "maskFile", "mask.png"), "maskLocX", 1),
        "maskLocY", 2);
    SectionsReader reader(Json{{"parts", {part}}}, folder.Wide());
    const ConstRCPtr<LVisualPartDescriptor> resolved = reader.Part("VsResolved");
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->GetImage().fileName, WideString((folder.Path() / "Images/knob.png").string().c_str()));
    EXPECT_EQ(resolved->GetImage().x, 32);
    EXPECT_EQ(resolved->GetImage().y, 64);
    // The image area takes its size from the part's own width and height; the record gives only
    // the location within the file.
    EXPECT_EQ(resolved->GetImage().width, 16);
    EXPECT_EQ(resolved->GetImage().height, 8);
    EXPECT_EQ(resolved->GetMask().fileName, WideString((folder.Path() / "SharedComponents/Images/mask.png").string().c_str()));
    EXPECT_EQ(resolved->GetMask().x, 1);
    EXPECT_EQ(resolved->GetResizeType(), ResizeType::Tile);

    const ReadError image = ReadSectionsOf({{"parts", {ImagePart("VsMissing", "none.png")}}}, folder.Wide());
    EXPECT_NE(image.message.find("image file could not be found"), std::string::npos) << image.message;
    // The image has to be one that exists, so that the missing mask is the only error left to
    // report.
    const ReadError mask = ReadSectionsOf(
        {{"parts", {WithKey(WithKey(WithKey(ImagePart("VsMissing", "knob.png"), "maskFile", "none.png"), "maskLocX", 0), "maskLocY", 0)}}},
        folder.Wide());
    EXPECT_NE(mask.message.find("mask file could not be found"), std::string::npos) << mask.message;

    // Under the resources every name resolves: a missing image shows only when it is loaded.
    SectionsReader resources(Json{{"parts", {ImagePart("VsResource", "knobLarge.png")}}});
    // With the base "::" the resolved name is simply the base followed by the file name, and no
    // file is looked for.
    EXPECT_EQ(resources.Part("VsResource")->GetImage().fileName, WideString("::knobLarge.png"));
}

TEST(JsonVisualSections, Colorizers)
{
    const Json gradient = {{"name", "VsRadial"}, {"color", "#FF0000FF"}, {"type", "radialGradient"},
        {"gradientEndColor", "#00FF00FF"}, {"gradientStartX", 0.25}, {"gradientEndY", 1}};
    // The name "VsFirst" comes twice with different colours to show that the first record wins,
    // both in the table and for the part that refers to it. The solid record carries an unreadable
    // end colour, which must go unread.
    SectionsReader reader(Json{{"colorizers", {Solid("VsFirst", "#0A0A0AFF"), Solid("VsFirst", "#FFFFFFFF"), gradient,
                                              WithKey(Solid("VsSolid", "#80"), "gradientEndColor", "bad")}},
        {"parts", {ColourPart("VsUsesFirst", "VsFirst")}}});
    const ConstRCPtr<LColorizer> first = reader.Colorizer("VsFirst");
    EXPECT_EQ(first->GetName(), WideString("VsFirst"));
    EXPECT_EQ(first->GetColor().ToARGB(), 0xFF0A0A0Au);
    EXPECT_EQ(reader.Part("VsUsesFirst")->GetColorizer().Get(), first.Get());

    // A radial gradient is read whole but made as a solid fill (which keeps no gradient values).
    const JsonColorizerRecord radialRecord = ReadColorizerRecord(gradient, true);
    EXPECT_EQ(radialRecord.type, 2);
    EXPECT_EQ(radialRecord.endColor.ToARGB(), 0xFF00FF00u);
    EXPECT_FLOAT_EQ(radialRecord.startX, 0.25f);
    EXPECT_FLOAT_EQ(radialRecord.endY, 1.0f);
    EXPECT_EQ(ColorizerFillType(radialRecord), LColorizer::kSolid);
    EXPECT_EQ(reader.Colorizer("VsRadial")->GetType(), LColorizer::kSolid);

    const ConstRCPtr<LColorizer> solid = reader.Colorizer("VsSolid");
    // The bad end colour was skipped and not reported, so the end colour is still zero.
    EXPECT_EQ(solid->GetEndColor().ToARGB(), 0u);
    // A colour of one byte is alpha alone over black: "#80" gives 0x80000000.
    EXPECT_EQ(solid->GetColor().ToARGB(), 0x80000000u);
}

TEST(JsonVisualSections, NamedObjectsFallBackToTheAnonymousOneOfTheirValues)
{
    // The process already has "VsTaken" for other values.
    const ConstRCPtr<LColorizer> taken = LColorizer::GetColorizer(WideString("VsTaken"), ColorF{1, 1, 1, 1}, 0);
    ASSERT_TRUE(taken);
    // The anonymous name is made at run time, so the test first asks for the anonymous colorizer
    // of opaque blue and learns its name from it. "#0000FFFF" below stands for the same values.
    const ConstRCPtr<LColorizer> anonymous = LColorizer::GetAnonymousColorizer(ColorF{0, 0, 1, 1}, 0);
    const std::string anonymousName = anonymous->GetName().ToNarrow().GetConstBuffer();
    SectionsReader reader(Json{{"colorizers", {Solid("VsTaken", "#0000FFFF"), Solid(anonymousName.c_str(), "#0000FFFF")}},
        {"parts", {ColourPart("VsColourOnly", "VsTaken", 7, 9), ColourPart("*anything", anonymousName.c_str())}}});
    const ConstRCPtr<LColorizer> fallback = reader.Colorizer("VsTaken");
    ASSERT_TRUE(fallback);
    // The taken object keeps its own values; the document's record gets the anonymous object of
    // blue, filed under the record's name "VsTaken".
    EXPECT_NE(fallback.Get(), taken.Get());
    EXPECT_TRUE(fallback->GetName().StartsWith(u"*"));
    // Both records hold the same values, so two different record names lead to one shared
    // anonymous object.
    EXPECT_EQ(reader.Colorizer(anonymousName.c_str()).Get(), fallback.Get());

    const ConstRCPtr<LVisualPartDescriptor> colourOnly = reader.Part("VsColourOnly");
    EXPECT_EQ(colourOnly->GetName(), WideString("VsColourOnly"));
    EXPECT_EQ(colourOnly->GetSize().width, 7);
    EXPECT_EQ(colourOnly->GetSize().height, 9);
    EXPECT_TRUE(colourOnly->GetImage().fileName.IsEmpty());
    // The record has no key for alpha modulation, so this is the value a part gets without one.
    EXPECT_FLOAT_EQ(colourOnly->GetAlphaModulation(), 1.0f);
    // A "*" record goes straight to the anonymous part, still known by the record's name.
    const ConstRCPtr<LVisualPartDescriptor> starred = reader.Part("*anything");
    ASSERT_TRUE(starred);
    EXPECT_NE(starred->GetName(), WideString("*anything"));
    EXPECT_TRUE(starred->GetName().StartsWith(u"*"));
}

struct PlacementCase {
    Json docked;
    DockedPartPlacement expected;
};

// An offset key anchors its edge, and a width or height key sets a size. No key is required here,
// unlike in a look's client part, where a missing offsetRight is an error.
TEST(JsonVisualSections, DockedPartsOfNonClientLists)
{
    DockedPartPlacement right;
    // Only the right edge is anchored, because the record gives no other offset; the offset itself
    // may be negative.
    right.anchors = DockedPartPlacement::kRight;
    right.offsetRight = -3;
    DockedPartPlacement wide;
    wide.hasWidth = true;
    wide.width = 12;
    DockedPartPlacement narrow;
    // A width of 0 is stored, but hasWidth is left at its default, whereas a width of 12 turns it
    // on.
    narrow.width = 0;
    DockedPartPlacement all = DockedPartPlacement::AllEdges(1, 2, 3, 4);
    // A height is kept even when all four edges are anchored; neither replaces the other.
    all.hasHeight = true;
    all.height = 5;
    const PlacementCase cases[] = {{{{"name", "VsDock"}, {"offsetRight", -3}}, right},
        {{{"name", "VsDock"}, {"width", 12}}, wide}, {{{"name", "VsDock"}, {"width", 0}}, narrow},
        {{{"name", "VsDock"}}, DockedPartPlacement{}},
        {{{"name", "VsDock"}, {"offsetLeft", 1}, {"offsetTop", 2}, {"offsetRight", 3}, {"offsetBottom", 4}, {"height", 5}}, all}};
    for (const PlacementCase& placementCase : cases) {
        // Each case gets a reader of its own, as the same list name carries a different placement
        // every time. The list is found under the record's name "*frame", whatever name the object
        // itself has.
        SectionsReader reader(Json{{"colorizers", {Solid("VsDockColour", "#FF")}},
            {"parts", {ColourPart("VsDock", "VsDockColour")}},
            {"nonClientLists", {{{"name", "*frame"}, {"parts", {placementCase.docked}}}}}});
        const ConstRCPtr<LNonClientList> list = reader.List("*frame");
        ASSERT_TRUE(list);
        ASSERT_EQ(list->GetCount(), 1u);
        const ConstRCPtr<LDockedPart>& docked = list->GetPart(0);
        EXPECT_EQ(docked->GetPart().Get(), reader.Part("VsDock").Get());
        EXPECT_TRUE(docked->GetPlacement().IsEqual(placementCase.expected)) << placementCase.docked.dump();
        // The width is compared separately as well, so the stored 0 of the narrow case is checked
        // whatever IsEqual makes of it.
        EXPECT_EQ(docked->GetPlacement().width, placementCase.expected.width) << placementCase.docked.dump();
    }
}

TEST(JsonVisualSections, LooksWithTheirClientPartListAndText)
{
    Json text = TextOf("P");
    // Only the first two values are used, so the third, 2.0, must have no effect. An array that is
    // too short is an error instead, as the fixture with one value shows.
    text["xRelOffset"] = {0.25, 0.75, 2.0};
    const Json document = Document({{"nonClientLists", {{{"name", "VsFrame"}, {"parts", {{{"name", "P"}, {"offsetTop", 0}}}}}}},
        {"looks", {Look("VsPlain"), WithKey(WithKey(Look("VsFull"), "nonClientList", "VsFrame"), "text", text)}}});
    SectionsReader reader(document);
    const ConstRCPtr<LLookDescriptorBase> plain = reader.Look("VsPlain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetName(), WideString("VsPlain"));
    EXPECT_TRUE(plain->GetClientPart()->GetPlacement().IsEqual(DockedPartPlacement::AllEdges(1, 2, 3, 4)));
    EXPECT_EQ(plain->GetClientPart()->GetPart().Get(), reader.Part("P").Get());
    // Both keys are optional, and a look without them has null here and not an empty list or text.
    EXPECT_FALSE(plain->GetNonClientList());
    EXPECT_FALSE(plain->GetText());

    const ConstRCPtr<LLookDescriptorBase> full = reader.Look("VsFull");
    ASSERT_TRUE(full);
    // The look refers to the very object in the document's list table, not to an equal copy.
    EXPECT_EQ(full->GetNonClientList().Get(), reader.List("VsFrame").Get());
    ASSERT_TRUE(full->GetText());
    const TextPlacement& placement = full->GetText()->GetPlacement();
    EXPECT_FLOAT_EQ(placement.x.relOffset0, 0.25f);
    EXPECT_FLOAT_EQ(placement.x.relOffset1, 0.75f);
    EXPECT_EQ(placement.x.absOffset0, 4);
    EXPECT_EQ(placement.x.absOffset1, -4);
    EXPECT_FLOAT_EQ(placement.x.alignment, 0.5f);
    EXPECT_FLOAT_EQ(placement.y.alignment, 1.0f);
    EXPECT_EQ(full->GetText()->GetTextPart().Get(), reader.Part("P").Get());
}

TEST(JsonVisualSections, LookListsNameTheDocumentsLooks)
{
    SectionsReader reader(Document({{"looks", {Look("VsListed")}}}));
    // A null entry keeps its place in the list as a holder without content, so the indexes of the
    // looks after it do not shift.
    const RCPtr<LookList> list = reader->ReadLookList(Json::array({nullptr, "VsListed", nullptr}));
    ASSERT_EQ(list->GetCount(), 3u);
    EXPECT_FALSE((*list->GetAt(0))->GetContent());
    EXPECT_EQ((*list->GetAt(1))->GetContent().Get(), reader.Look("VsListed").Get());
    EXPECT_FALSE((*list->GetAt(2))->GetContent());
}

TEST(JsonVisualSections, TakenNamesOfListsAndLooksGiveTheAnonymousObject)
{
    // The first document takes both names for a list and a look of one part ...
    SectionsReader first(Document({{"nonClientLists", {{{"name", "VsTakenList"}, {"parts", {{{"name", "P"}}}}}}},
        {"looks", {Look("VsTakenLook")}}}));
    // The rest of the test needs the first document to have really got these names; if something
    // else held them already, the comparison below would prove nothing.
    ASSERT_EQ(first.List("VsTakenList")->GetName(), WideString("VsTakenList"));
    ASSERT_EQ(first.Look("VsTakenLook")->GetName(), WideString("VsTakenLook"));
    // ... so the second one's records of other values are anonymous, still known by their names.
    SectionsReader second(Document({{"nonClientLists", {{{"name", "VsTakenList"}, {"parts", {{{"name", "P"}, {"width", 3}}}}}}},
        {"looks", {Look("VsTakenLook", WithKey(ClientPart("P"), "offsetLeft", 9))}}}));
    const ConstRCPtr<LNonClientList> list = second.List("VsTakenList");
    ASSERT_TRUE(list);
    // The first reader is still alive here, so the two pointers belong to two living objects and
    // can be compared.
    EXPECT_NE(list.Get(), first.List("VsTakenList").Get());
    EXPECT_TRUE(list->GetName().StartsWith(u"*"));
    const ConstRCPtr<LLookDescriptorBase> look = second.Look("VsTakenLook");
    ASSERT_TRUE(look);
    EXPECT_TRUE(look->GetName().StartsWith(u"*"));
    // The offset 9 comes from the second document's record; the first look has 1 there.
    EXPECT_EQ(look->GetClientPart()->GetPlacement().offsetLeft, 9);
}

} // namespace
} // namespace KX
