// Source generation over a small descriptor and registry, with templates of the tests' own:
// member and handler names, which rows get skeletons and includes, and unchanged reruns.

#include "KXFramework/SkinEditor/SourceGeneration.h"
#include "SkinEditorTestSupport.h"

#include <filesystem>

namespace KX {
namespace {
using namespace Testing;
using SkinUtils::ControlClassRegistry;

// Each $...$ token is replaced by the generator. The trailing comment in the class line is there
// only to make the upper-case and L-less forms of the class name visible to the tests.
const std::string kHeaderTemplate = "#include \"$BaseNameNoL$.h\"\n"
                                    "class $ClassName$ : public $BaseName$ // $CLASSNAMENOLTOUPPER$ $ClassNameNoL$\n"
                                    "{\n$ChildrenDeclarations$$ChildrenNotificationDeclarations$};\n";
// Token spellings, $ChildrenNotifiations$ included, must match those the generator looks for, or
// the text would stay in the output unreplaced.
const std::string kSourceTemplate = "#include \"$ClassNameNoL$.h\"\n"
                                    "$ChildrenDefinitions$$ChildrenNotifiations$$ChildrenNotificationMethods$";

// Gives each test its own source tree with both templates, a class registry file and a running
// descriptor in which one panel holds one knob.
class SourceGenerationTest : public SkinFolderTest {
protected:
    void SetUp() override
    {
        folder.WriteFile("SharedComponents/SkeletonTemplates/HeaderTemplate.h", kHeaderTemplate);
        folder.WriteFile("SharedComponents/SkeletonTemplates/SourceTemplate.cpp", kSourceTemplate);
        ControlClassRegistry rows;
        // The rows cover different outcomes: a template class, a scoped class, two rows sharing
        // LSynthPanel, a class no descriptor uses, a name without the leading L, and a framework
        // class.
        for (const auto& row : {Row("App.SynthPanel", "LSynthPanel", "LPanel"), Row("App.Pair", "LPair<int>", "LControl"),
                 Row("App.Scoped", "LOuter::LInner", "LControl"), Row("App.SynthPanelToo", "LSynthPanel", "LPanel"),
                 Row("App.Unused", "LUnused", "LEditorPanel"), Row("App.Loose", "Loose", "Base"),
                 Row("Framework.Knob", "LKnob", "LControl")})
            rows.Add(row);
        // The registry reaches the generator through this file, so the rows are written with the
        // library's own formatter to be readable again.
        folder.WriteFile("AppSkins/Application.classes", SkinUtils::FormatControlClasses(rows));
        // Only the two classes that the descriptor below uses need registering; the other rows
        // exist just in the registry file.
        Register({u"App.SynthPanel", u"Framework.Knob"});
        RCPtr<LControlDescriptor> panel = Descriptor(u"App.SynthPanel", u"synth", u"", u"");
        // The child's name drives the generated names: cutoffKnob becomes the member
        // mCutoffKnobRCPtr and the handler OnCutoffKnobNotification, and its class gives the type
        // LKnob.
        panel->InsertSubControl(Descriptor(u"Framework.Knob", u"cutoffKnob", u"App.SynthPanel", u"Plain"));
        app->GetControlFactory()->SetApplicationDescriptor(Application({AppSkin(u"Main", {panel})}));
    }
};

// Implementing names with template arguments or a scope must pass into the registration call
// unchanged.
TEST_F(SourceGenerationTest, RegistrationsListEveryRow)
{
    EXPECT_EQ(SkinUtils::WriteControlClassRegistrations(), S_OK);
    const std::string text = Read("GeneratedCode/ControlClassRegistrations.h");
    // A reverse search limited to position 0 succeeds only if the text begins with this string, so
    // nothing may come before the function.
    EXPECT_EQ(text.rfind("static void RegisterControlClasses(const ControlFactoryRCPtr & controlFactoryRCPtr)\n{\n", 0), 0u);
    for (const char* line : {"\tcontrolFactoryRCPtr->RegisterControlClass(_T(\"App.SynthPanel\"), LControl::Create<LSynthPanel>);\n",
             "RegisterControlClass(_T(\"App.Pair\"), LControl::Create<LPair<int>>);\n",
             "RegisterControlClass(_T(\"App.Scoped\"), LControl::Create<LOuter::LInner>);\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_TRUE(text.ends_with(">);\n}\n"));
}

// Follows the knob through the header and the source, then checks which rows gave skeleton files
// and which gave include lines, as the two sets differ.
TEST_F(SourceGenerationTest, SkeletonsNameTheirChildren)
{
    SkinUtils::WriteControlClassRegistrations();
    EXPECT_EQ(SkinUtils::WriteSkeletonSources(), S_OK);
    const std::string header = Read("AppSkins/SkeletonSources/SynthPanel.h");
    // The template starts with an include line, so the generator has to remove it when the base is
    // a framework class such as LPanel.
    EXPECT_EQ(header.find("#include"), std::string::npos) << "a framework base includes no header of its own";
    EXPECT_NE(header.find("class LSynthPanel : public LPanel // SYNTHPANEL SynthPanel\n"), std::string::npos);
    EXPECT_NE(header.find("\tRCPtr<class LKnob>\t\t\t\tmCutoffKnobRCPtr;\n"), std::string::npos) << header;
    EXPECT_NE(header.find("\tNHRESULT OnCutoffKnobNotification(const NotificationDistributorRCPtr & distributorRCPtr, "
                          "const ConstNotificationRCPtr & notificationRCPtr);\n"),
        std::string::npos);
    const std::string source = Read("AppSkins/SkeletonSources/SynthPanel.cpp");
    // The downcast uses the class name without its L, KnobRCPtr, while GetChild needs the child's
    // name exactly as the descriptor spells it.
    EXPECT_NE(source.find("\t\tTHROW_IF_NULL(mCutoffKnobRCPtr = KnobRCPtr::Downcast(GetChild(_T(\"cutoffKnob\"))), "
                          "\"Child Control Not Found\");\n"),
        std::string::npos) << source;
    EXPECT_NE(source.find("RegisterForNotification(&LSynthPanel::OnCutoffKnobNotification, mCutoffKnobRCPtr, "
                          "NID_VALUE_CHANGE)); \n"),
        std::string::npos);
    EXPECT_NE(source.find("NHRESULT LSynthPanel::OnCutoffKnobNotification(const NotificationDistributorRCPtr & "
                          "distributorRCPtr, const ConstNotificationRCPtr & notificationRCPtr)\n{\n\treturn "
                          "NH_FORWARD_TO_BASE;\n}\n\n\n"),
        std::string::npos);
    std::vector<std::string> skeletons;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "AppSkins/SkeletonSources"))
        skeletons.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before the comparison.
    std::sort(skeletons.begin(), skeletons.end());
    // LSynthPanel is the one class here with both an application row and a descriptor, and its two
    // rows give one pair of files.
    EXPECT_EQ(skeletons, (std::vector<std::string>{"SynthPanel.cpp", "SynthPanel.h"}));

    const std::string includes = Read("GeneratedCode/AppControls_pch.h");
    const size_t first = includes.find("#define __APPCONTROLS_H__\n\n");
    // Stops here when the guard is missing, because substr would throw on npos. The text before
    // the guard is checked only for its first line.
    ASSERT_NE(first, std::string::npos);
    // SynthPanel.h is listed once for its two rows, and Unused.h appears although it gets no
    // skeleton. The template, scoped, L-less and framework classes are left out.
    EXPECT_EQ(includes.substr(first), "#define __APPCONTROLS_H__\n\n#include \"SynthPanel.h\"\n#include \"Unused.h\"\n"
                                      "\n#endif // __APPCONTROLS_H__\n");
    EXPECT_EQ(includes.rfind("// =============================================================================\n", 0), 0u);
}

// Unchanged output must keep its file time, so that a build does not recompile what includes it.
// S_FALSE tells the caller that nothing was written.
TEST_F(SourceGenerationTest, ASecondRunLeavesTheGeneratedFilesUntouched)
{
    SkinUtils::WriteControlClassRegistrations();
    SkinUtils::WriteSkeletonSources();
    const auto registrations = folder.Path() / "GeneratedCode/ControlClassRegistrations.h";
    const auto includes = folder.Path() / "GeneratedCode/AppControls_pch.h";
    // Moving the times back an hour makes a rewrite show even where the file system stores times
    // coarsely; two quick runs could otherwise look alike.
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(registrations, past);
    std::filesystem::last_write_time(includes, past);
    EXPECT_EQ(SkinUtils::WriteControlClassRegistrations(), S_FALSE);
    EXPECT_EQ(SkinUtils::WriteSkeletonSources(), S_FALSE);
    EXPECT_EQ(std::filesystem::last_write_time(registrations), past);
    EXPECT_EQ(std::filesystem::last_write_time(includes), past);
}

TEST_F(SourceGenerationTest, NothingIsWrittenWithoutASkinFolder)
{
    // Takes back the folder that the fixture's constructor set, so both generators must fail
    // before they have a place to write.
    SkinUtils::SetSkinFolder(WideString());
    EXPECT_EQ(SkinUtils::WriteControlClassRegistrations(), E_FAIL);
    EXPECT_EQ(SkinUtils::WriteSkeletonSources(), E_FAIL);
}

// Skeleton file names derive from the class name, so one holding path parts must be refused with
// E_INVALIDARG and leave no Escape.cpp beside the test's folder.
TEST_F(SourceGenerationTest, AClassNameThatWouldLeaveTheFolderIsRefused)
{
    const SkinUtils::ControlClassInfo row = Row("App.SynthPanel", "L/../../Escape", "LPanel");
    const SkinUtils::ControlDescriptorList noDescriptors;
    EXPECT_EQ(SkinUtils::WriteSkeletonSource(folder.Path().string().c_str(), row, noDescriptors, {}), E_INVALIDARG);
    EXPECT_FALSE(std::filesystem::exists(folder.Path().parent_path() / "Escape.cpp"));
}

// The search goes on behind the inserted text: xx with x replaced by xx gives xxxx and ends, where
// rescanning the replacement would never finish. An empty token changes nothing.
TEST(ReplaceAllTest, ReplacesEveryTokenButNotInsideItsReplacement)
{
    struct Case {
        std::string text, token, replacement, expected;
    };
    const Case cases[] = {{"a$X$b$X$", "$X$", "1", "a1b1"}, {"xx", "x", "xx", "xxxx"}, {"abc", "", "z", "abc"},
        {"abc", "d", "z", "abc"}};
    // Takes a copy of each case because ReplaceAll edits the text in place and the table is const.
    for (Case c : cases) {
        SkinUtils::ReplaceAll(c.text, c.token, c.replacement);
        EXPECT_EQ(c.text, c.expected);
    }
}

} // namespace
} // namespace KX
