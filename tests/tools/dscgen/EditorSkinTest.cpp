// The editors' skin becomes its own document once a fragment belongs to it.
#include "DscgenFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using DscGenTest::Json;

// Feeds the generator fragments that name Framework.Skinning.appskin as their document and checks
// how their records are split from the application descriptor. Accepted cases parse the two texts
// that Run returns; refused ones search the text that RefusalOf returns. The fragment below is a
// closed chain: the skin's sub-control needs the Framework.Dialog record, that record needs look
// Dlg, and the look needs part Dlg, so dropping one link gets the fragment refused. @LAYOUT@ is
// not JSON and has to be replaced before the text is parsed.
const char* kEditorFragment = R"({
  "document": "Framework.Skinning.appskin",
  "parts": [{"name": "Dlg", "width": 8, "height": 8, "resize": "stretch", "imageFile": "strip.png", "imageLocX": 0, "imageLocY": 0}],
  "looks": [{"name": "Dlg", "clientPart": {"name": "Dlg", "offsetLeft": 0, "offsetTop": 0, "offsetRight": 0, "offsetBottom": 0}}],
  "controls": [{"class": "Framework.Dialog", "skin": "default", "lookList": ["Dlg"]}],
  "skins": [{"name": "Framework.Skinning", "font": {"family": "DejaVu Sans", "size": 11.0, "style": 0},
             "subControls": [{"name": "dialogControlEditor", "class": "Framework.Dialog", "skin": "default", "layout": @LAYOUT@}]}]
})";

TEST(DscgenEditorSkin, NoDocumentWhileNoFragmentBelongsToIt)
{
    // The result is an empty text, not an empty JSON object, so parsing it as the other tests do
    // would throw.
    EXPECT_EQ(DscGenTest::Run({}).editorSkin, "");
}

TEST(DscgenEditorSkin, ItsFragmentsMakeTheSecondDocument)
{
    const DscGen::GeneratedDocuments documents = DscGenTest::Run({kEditorFragment});
    const Json skin = Json::parse(documents.editorSkin);
    EXPECT_EQ(skin.at("version"), 1);
    // The skin's font and sub-controls move up to the top level of the document, and the name that
    // wrapped them is dropped.
    EXPECT_FALSE(skin.contains("name"));
    EXPECT_EQ(skin.at("font").at("family"), "DejaVu Sans");
    EXPECT_EQ(skin.at("subControls").at(0).at("name"), "dialogControlEditor");
    EXPECT_EQ(skin.at("controls").at(0).at("class"), "Framework.Dialog");
    // Its records stay out of the application descriptor, whose names are its own.
    const Json application = Json::parse(documents.application);
    // at() throws when "looks" is missing, so the loop cannot pass on a descriptor that lacks the
    // key.
    for (const Json& look : application.at("looks"))
        EXPECT_NE(look.at("name"), "Dlg");
}

TEST(DscgenEditorSkin, ItHoldsOnlyTheFrameworkSkinningSkin)
{
    const std::string fragment = R"({"document": "Framework.Skinning.appskin", "skins": [{"name": "Other", "suffixes": []}]})";
    EXPECT_THAT(DscGenTest::RefusalOf({fragment}),
                testing::HasSubstr(R"(Extra.json: skin "Other": the editors' document holds only the skin "Framework.Skinning")"));
}

TEST(DscgenEditorSkin, TheApplicationRecordBelongsToTheApplicationDocument)
{
    // The base already has an application record, so a second one could also be refused as a
    // duplicate. The expected text shows that the document rule is the one that answers.
    const std::string fragment = R"({"document": "Framework.Skinning.appskin", "application": {"name": "X"}})";
    EXPECT_THAT(DscGenTest::RefusalOf({fragment}), testing::HasSubstr(R"(Extra.json: "application" belongs to Application.dsc)"));
}

// The editors' panels wear the application's standard controls: the editors' document names the
// application document's looks and control records without holding copies of them.
TEST(DscgenEditorSkin, ItNamesTheApplicationsLooksAndControlRecords)
{
    const std::string fragment = DscGenTest::WithLayouts(R"({
  "document": "Framework.Skinning.appskin",
  "controls": [{"class": "Test.EditorPanel", "skin": "default", "lookList": ["Box"],
                "subControls": [{"name": "box", "class": "Test.Box", "skin": "default", "layout": @LAYOUT@}]}],
  "skins": [{"name": "Framework.Skinning", "font": {"family": "DejaVu Sans", "size": 11.0, "style": 0}}]
})");
    const Json skin = Json::parse(DscGenTest::Run({fragment}).editorSkin);
    // The one record is Test.EditorPanel; look Box and record Test.Box/default are found in the
    // application's records and stay there.
    ASSERT_EQ(skin.at("controls").size(), 1u) << "no copy of Test.Box";
    EXPECT_FALSE(skin.contains("looks"));
}

TEST(DscgenEditorSkin, ItMayNotDefineAgainWhatTheApplicationDefines)
{
    const std::string look = R"({"document": "Framework.Skinning.appskin",
  "looks": [{"name": "Box", "clientPart": {"name": "Box", "offsetLeft": 0, "offsetTop": 0, "offsetRight": 0, "offsetBottom": 0}}]})";
    // Names are unique across both documents. Within one document a duplicate names the first
    // fragment, such as Base.json; across the two it names Application.dsc.
    EXPECT_THAT(DscGenTest::RefusalOf({look}), testing::HasSubstr("look \"Box\": defined twice (first in Application.dsc)"));
    const std::string control = R"({"document": "Framework.Skinning.appskin",
  "controls": [{"class": "Test.Box", "skin": "default", "lookList": ["Box"]}]})";
    EXPECT_THAT(DscGenTest::RefusalOf({control}),
                testing::HasSubstr("control \"Test.Box/default\": defined twice (first in Application.dsc)"));
}

} // namespace
