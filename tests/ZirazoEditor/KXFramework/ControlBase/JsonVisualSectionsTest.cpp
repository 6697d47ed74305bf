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
    explicit SectionsReader(Json document, const WideString& base = WideString("::"))
        : m_document(std::move(document)), m_reader(base, m_document, m_separate, m_inProgress)
    {
        m_reader.ReadSections();
    }
    JsonDescriptorReader* operator->() { return &m_reader; }

    ConstRCPtr<LColorizer> Colorizer(const char* name) { return m_reader.GetColorizers().at(WideString(name)); }
    ConstRCPtr<LVisualPartDescriptor> Part(const char* name) { return m_reader.GetParts().at(WideString(name)); }

private:
    Json m_document;
    ControlSkinTable m_separate;
    ControlSkinsInProgress m_inProgress;
    JsonDescriptorReader m_reader;
};

struct ThrownError {
    int id{0};
    std::string message;
};

ThrownError ReadSectionsOf(const Json& document, const WideString& base = WideString("::"))
{
    try {
        SectionsReader reader(document, base);
    } catch (const Json::exception& error) {
        return {error.id, error.what()};
    }
    return {};
}

Json Solid(const char* name, const char* color)
{
    return {{"name", name}, {"color", color}, {"type", "solid"}};
}

Json ColourPart(const char* name, const char* colorizer, int width = 4, int height = 3)
{
    return {{"name", name}, {"width", width}, {"height", height}, {"resize", "stretch"}, {"colorizer", colorizer}};
}

Json ImagePart(const char* name, const char* file, int x = 0, int y = 0)
{
    return {{"name", name}, {"width", 16}, {"height", 8}, {"resize", "tile"}, {"imageFile", file}, {"imageLocX", x},
        {"imageLocY", y}};
}

Json ClientPart(const char* part)
{
    return {{"name", part}, {"offsetLeft", 1}, {"offsetTop", 2}, {"offsetRight", 3}, {"offsetBottom", 4}};
}

Json TextOf(const char* part)
{
    return {{"xAlignment", 0.5}, {"xRelOffset", {0.0, 1.0}}, {"xAbsOffset", {4, -4}}, {"yAlignment", 1},
        {"yRelOffset", {0.0, 1.0}}, {"yAbsOffset", {0, 0}}, {"part", part}};
}

// A document with one colorizer "C", one part "P" of it and the given sections on top.
Json Document(Json extra)
{
    Json document = {{"colorizers", {Solid("C", "#000000FF")}}, {"parts", {ColourPart("P", "C")}}};
    for (auto& [key, value] : extra.items())
        document[key] = value;
    return document;
}

struct SectionError {
    Json document;
    int id;
    const char* message;
};

class JsonSectionErrors : public ::testing::TestWithParam<SectionError> {};

TEST_P(JsonSectionErrors, EndTheReadAndFailTheLoad)
{
    const SectionError& error = GetParam();
    const ThrownError thrown = ReadSectionsOf(error.document);
    EXPECT_EQ(thrown.id, error.id) << thrown.message;
    EXPECT_NE(thrown.message.find(error.message), std::string::npos) << thrown.message;

    ScratchFolder folder;
    folder.Write("Application.dsc", error.document.dump());
    folder.Write("Images/knob.png", "x");
    JsonSkinStorageBackend backend;
    backend.SetRootPath(folder.Wide());
    RCPtr<LApplicationDescriptor> application;
    ControlSkinTable skins;
    EXPECT_EQ(JsonSkinStorageBackend::ReadApplicationResource(application, skins, backend, WideString("Application.dsc")),
        E_FAIL);
    EXPECT_FALSE(application);
}

Json With(Json record, const char* key, const Json& value)
{
    record[key] = value;
    return record;
}

Json Without(Json record, const char* key)
{
    record.erase(key);
    return record;
}

Json Look(const char* name, Json clientPart = ClientPart("P"))
{
    return {{"name", name}, {"clientPart", std::move(clientPart)}};
}

INSTANTIATE_TEST_SUITE_P(Fixtures, JsonSectionErrors,
    ::testing::Values(SectionError{{{"colorizers", Json::object()}}, 1000, "array expected"},
        SectionError{{{"parts", 7}}, 1000, "array expected"},
        SectionError{{{"looks", "A"}}, 1000, "array expected"},
        SectionError{{{"colorizers", {With(Solid("C", "#000000"), "type", "Solid")}}}, 1000, "unexpected color type: Solid"},
        SectionError{{{"colorizers", {Solid("C", "000000FF")}}}, 1000, "color must start with '#'"},
        SectionError{{{"colorizers", {Solid("C", "#12345")}}}, 399, "unexpected color length"},
        SectionError{{{"colorizers", {Without(Solid("C", "#00"), "color")}}}, 403, "key 'color' not found"},
        SectionError{{{"colorizers", {With(With(Solid("C", "#00"), "type", "linearGradient"), "gradientEndColor", "bad")}}},
            1000, "color must start with '#'"},
        SectionError{Document({{"parts", {With(ColourPart("Q", "C"), "resize", "Tile")}}}), 1000, "unexpected resize type: Tile"},
        SectionError{Document({{"parts", {With(ColourPart("Q", "C"), "imageFile", "")}}}), 1000,
            "'imageFile' is defined but empty"},
        SectionError{Document({{"parts", {ColourPart("Q", "Missing")}}}), 1000, "colorizer not found"},
        SectionError{Document({{"parts", {Without(ColourPart("Q", "C"), "colorizer")}}}), 1000,
            "neither 'colorizer' nor 'imageFile' is defined"},
        SectionError{Document({{"parts", {With(ColourPart("Q", "C"), "maskFile", "")}}}), 1000, "'maskFile' is defined but empty"},
        SectionError{Document({{"parts", {Without(ImagePart("Q", "knob.png"), "imageLocY")}}}), 403, "key 'imageLocY' not found"},
        SectionError{Document({{"parts", {With(ColourPart("Q", "C"), "maskFile", "knob.png")}}}), 403, "key 'maskLocX' not found"},
        SectionError{Document({{"nonClientLists", {{{"name", "L"}, {"parts", Json::object()}}}}}), 1000, "array expected"},
        SectionError{Document({{"nonClientLists", {{{"name", "L"}, {"parts", {{{"name", "Nope"}}}}}}}}), 1000, "part not found"},
        SectionError{Document({{"looks", {Look("A", ClientPart("Nope"))}}}), 1000, "part not found"},
        SectionError{Document({{"looks", {Look("A", Without(ClientPart("P"), "offsetRight"))}}}), 403,
            "key 'offsetRight' not found"},
        SectionError{Document({{"looks", {With(Look("A"), "nonClientList", "Nope")}}}), 1000, "non-client list not found"},
        SectionError{Document({{"looks", {With(Look("A"), "text", TextOf("Nope"))}}}), 1000,
            "text foreground client part not found"},
        SectionError{Document({{"looks", {With(Look("A"), "text", With(TextOf("P"), "xRelOffset", {0.0}))}}}), 401,
            "array index 1 is out of range"},
        SectionError{Document({{"looks", {With(Look("A"), "text", With(TextOf("P"), "yAbsOffset", 3))}}}), 302,
            "type must be array, but is number"}));

TEST(JsonVisualSections, ImageAndMaskFilesResolveInTheDocumentFolders)
{
    ScratchFolder folder;
    folder.Write("Images/knob.png", "x");
    folder.Write("SharedComponents/Images/mask.png", "x");
    const Json part = With(With(With(ImagePart("VsResolved", "knob.png", 32, 64), "maskFile", "mask.png"), "maskLocX", 1),
        "maskLocY", 2);
    SectionsReader reader(Json{{"parts", {part}}}, folder.Wide());
    const ConstRCPtr<LVisualPartDescriptor> resolved = reader.Part("VsResolved");
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->GetImage().fileName, WideString((folder.Path() / "Images/knob.png").string().c_str()));
    EXPECT_EQ(resolved->GetImage().x, 32);
    EXPECT_EQ(resolved->GetImage().y, 64);
    EXPECT_EQ(resolved->GetImage().width, 16);
    EXPECT_EQ(resolved->GetImage().height, 8);
    EXPECT_EQ(resolved->GetMask().fileName, WideString((folder.Path() / "SharedComponents/Images/mask.png").string().c_str()));
    EXPECT_EQ(resolved->GetMask().x, 1);
    EXPECT_EQ(resolved->GetResizeType(), ResizeType::Tile);

    const ThrownError image = ReadSectionsOf({{"parts", {ImagePart("VsMissing", "none.png")}}}, folder.Wide());
    EXPECT_NE(image.message.find("image file could not be found"), std::string::npos) << image.message;
    const ThrownError mask = ReadSectionsOf(
        {{"parts", {With(With(With(ImagePart("VsMissing", "knob.png"), "maskFile", "none.png"), "maskLocX", 0), "maskLocY", 0)}}},
        folder.Wide());
    EXPECT_NE(mask.message.find("mask file could not be found"), std::string::npos) << mask.message;

    // Under the resources every name resolves: a missing image shows only when it is loaded.
    SectionsReader resources(Json{{"parts", {ImagePart("VsResource", "knobLarge.png")}}});
    EXPECT_EQ(resources.Part("VsResource")->GetImage().fileName, WideString("::knobLarge.png"));
}

TEST(JsonVisualSections, Colorizers)
{
    const Json gradient = {{"name", "VsRadial"}, {"color", "#FF0000FF"}, {"type", "radialGradient"},
        {"gradientEndColor", "#00FF00FF"}, {"gradientStartX", 0.25}, {"gradientEndY", 1}};
    SectionsReader reader(Json{{"colorizers", {Solid("VsFirst", "#0A0A0AFF"), Solid("VsFirst", "#FFFFFFFF"), gradient,
                                              With(Solid("VsSolid", "#80"), "gradientEndColor", "bad")}},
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
    EXPECT_EQ(solid->GetEndColor().ToARGB(), 0u);
    EXPECT_EQ(solid->GetColor().ToARGB(), 0x80000000u);
}

TEST(JsonVisualSections, NamedObjectsFallBackToTheAnonymousOneOfTheirValues)
{
    // The process already has "VsTaken" for other values.
    const ConstRCPtr<LColorizer> taken = LColorizer::GetColorizer(WideString("VsTaken"), ColorF{1, 1, 1, 1}, 0);
    ASSERT_TRUE(taken);
    const ConstRCPtr<LColorizer> anonymous = LColorizer::GetAnonymousColorizer(ColorF{0, 0, 1, 1}, 0);
    const std::string anonymousName = anonymous->GetName().ToNarrow().GetConstBuffer();
    SectionsReader reader(Json{{"colorizers", {Solid("VsTaken", "#0000FFFF"), Solid(anonymousName.c_str(), "#0000FFFF")}},
        {"parts", {ColourPart("VsColourOnly", "VsTaken", 7, 9), ColourPart("*anything", anonymousName.c_str())}}});
    const ConstRCPtr<LColorizer> fallback = reader.Colorizer("VsTaken");
    ASSERT_TRUE(fallback);
    EXPECT_NE(fallback.Get(), taken.Get());
    EXPECT_TRUE(fallback->GetName().StartsWith(u"*"));
    EXPECT_EQ(reader.Colorizer(anonymousName.c_str()).Get(), fallback.Get());

    const ConstRCPtr<LVisualPartDescriptor> colourOnly = reader.Part("VsColourOnly");
    EXPECT_EQ(colourOnly->GetName(), WideString("VsColourOnly"));
    EXPECT_EQ(colourOnly->GetSize().width, 7);
    EXPECT_EQ(colourOnly->GetSize().height, 9);
    EXPECT_TRUE(colourOnly->GetImage().fileName.IsEmpty());
    EXPECT_FLOAT_EQ(colourOnly->GetAlphaModulation(), 1.0f);
    // A "*" record goes straight to the anonymous part, still known by the record's name.
    const ConstRCPtr<LVisualPartDescriptor> starred = reader.Part("*anything");
    ASSERT_TRUE(starred);
    EXPECT_NE(starred->GetName(), WideString("*anything"));
    EXPECT_TRUE(starred->GetName().StartsWith(u"*"));
}

} // namespace
} // namespace KX
