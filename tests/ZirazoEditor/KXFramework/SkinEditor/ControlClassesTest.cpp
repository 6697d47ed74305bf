// The control-class registry: the classes document's exact bytes and read-back, derived names,
// identifiers, the registry order, and the writer's safety (no folder, unknown classes).

#include "SkinEditorTestSupport.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace KX {
namespace {
using namespace Testing;
using SkinUtils::ControlClassRegistry;

// Relative to the test's folder, and used both for writing input by hand and for reading what the
// writer left.
const std::string kDocument = "AppSkins/Application.classes";

class ControlClassesTest : public SkinFolderTest {
protected:
    // Uses EXPECT because the ASSERT macros return without a value and cannot be used in a
    // function that returns one. After a failed read the caller goes on with whatever the registry
    // holds.
    ControlClassRegistry ReadBack()
    {
        ControlClassRegistry registry;
        EXPECT_EQ(SkinUtils::ReadControlClasses(registry), S_OK);
        return registry;
    }
};

// Each case checks the formatted text byte for byte, then writes that same text to disk and reads
// it back, so formatter and reader are held to one layout.
TEST_F(ControlClassesTest, DocumentsHaveTheirExactLayoutAndReadBackEqual)
{
    struct Case {
        std::vector<SkinUtils::ControlClassInfo> rows;
        std::string text;
    };
    // Ends in a line break, and the closing part starts with one, so a document without classes
    // has a blank line between its brackets.
    const std::string head = "{\n \"version\": 1,\n \"classes\":\n [\n";
    // Has no line break at its end, so either the closing part or the comma before the next entry
    // can follow it.
    const std::string first = "  {\n   \"Name\": \"A.Panel\",\n   \"C++ Class\": \"LAPanel\",\n"
                              "   \"C++ Base Class\": \"LPanel\"\n  }";
    const std::string second = "  {\n   \"Name\": \"B\",\n   \"C++ Class\": \"LB\",\n"
                               "   \"C++ Base Class\": \"LControl\"\n  }";
    const Case cases[] = {
        {{}, head + "\n ]\n}"},
        {{Row("A.Panel", "LAPanel", "LPanel")}, head + first + "\n ]\n}"},
        {{Row("A.Panel", "LAPanel", "LPanel"), Row("B", "LB", "LControl")}, head + first + ",\n" + second + "\n ]\n}"},
    };
    for (const Case& c : cases) {
        ControlClassRegistry rows;
        for (const auto& row : c.rows)
            rows.Add(row);
        const std::string text = SkinUtils::FormatControlClasses(rows);
        EXPECT_EQ(text, c.text);
        folder.WriteFile(kDocument, text);
        ControlClassRegistry read = ReadBack();
        // Has to stop the test on a mismatch, as the loop below indexes both registries by the
        // count of one.
        ASSERT_EQ(read.GetCount(), rows.GetCount());
        for (uint32_t index = 0; index < rows.GetCount(); ++index)
            EXPECT_EQ(*read.GetAt(index), *rows.GetAt(index));
    }
}

TEST_F(ControlClassesTest, QuotesAndBackslashesInNamesStayReadable)
{
    ControlClassRegistry rows;
    // The name is A"q\b once C++ has read the literal. Written to JSON unescaped, its quote would
    // end the string early and the document would not parse.
    rows.Add(Row("A\"q\\b", "LA", "LControl"));
    folder.WriteFile(kDocument, SkinUtils::FormatControlClasses(rows));
    ControlClassRegistry read = ReadBack();
    ASSERT_EQ(read.GetCount(), 1u);
    EXPECT_EQ(read.GetAt(0)->skinClassName, "A\"q\\b");
}

// A missing document is reported by a result code, while one that exists but cannot be used
// throws. The exception type tells the three kinds of damage apart.
TEST_F(ControlClassesTest, MalformedDocumentsThrowAndMissingOnesFail)
{
    ControlClassRegistry registry;
    // Filled beforehand to show that the failed read leaves existing rows alone.
    registry.Add(Row("Kept", "LKept", "LControl"));
    EXPECT_EQ(SkinUtils::ReadControlClasses(registry), E_FAIL);
    EXPECT_EQ(registry.GetCount(), 1u);
    // The entry lacks its "C++ Base Class" key.
    folder.WriteFile(kDocument, "{\"classes\": [{\"Name\": \"A\", \"C++ Class\": \"LA\"}]}");
    EXPECT_THROW(SkinUtils::ReadControlClasses(registry), nlohmann::json::out_of_range);
    // All keys are there, but Name is a number instead of a string.
    folder.WriteFile(kDocument, "{\"classes\": [{\"Name\": 1, \"C++ Class\": \"LA\", \"C++ Base Class\": \"L\"}]}");
    EXPECT_THROW(SkinUtils::ReadControlClasses(registry), nlohmann::json::type_error);
    folder.WriteFile(kDocument, "{");
    EXPECT_THROW(SkinUtils::ReadControlClasses(registry), nlohmann::json::parse_error);
}

// Characters that are not allowed become underscores one for one, while a leading digit is kept
// and gets an underscore in front, so "9a" becomes "_9a". Digits further on stay, as in "ok_09".
TEST(MakeIdentifierTest, ReplacesWhatNoIdentifierMayHold)
{
    const std::pair<std::string, std::string> cases[] = {
        {"9a", "_9a"}, {"a-b c", "a_b_c"}, {"", "_"}, {"LZirazoEditor.EditorPanel", "LZirazoEditor_EditorPanel"},
        {"ok_09", "ok_09"}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(SkinUtils::MakeIdentifier(text), expected) << text;
}

// Priority between the words decides, not their place in the name: PanelDialog gives LDialog
// although Panel stands first, and a name with both Panel and TabControl gives LPanel.
TEST_F(ControlClassesTest, DerivedNamesFollowTheFirstMatchingWord)
{
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"ZirazoEditor.LibarianPanel.TabControl.PageHolder", "LPanel"},
        {u"ZirazoEditor.GlobalSettings.TabControl.PageHolder", "LTabControl"},
        {u"ZirazoEditor.PanelDialog", "LDialog"},
        {u"ZirazoEditor.DeviceView", "LScrollView"},
        {u"ZirazoEditor.Knob", "LControl"},
    };
    ControlClassRegistry registry;
    registry.Add(Row("ZirazoEditor.Knob", "", "LPanel"));
    for (const auto& [name, base] : cases) {
        Register({name});
        SkinUtils::ControlClassInfo row;
        SkinUtils::GetControlClassInfo(WideString(name), registry, row);
        EXPECT_EQ(row.baseClass, base) << Testing::Narrow(WideString(name));
        // The class name is the whole skin name with an L in front, made into an identifier:
        // "ZirazoEditor.Knob" becomes "LZirazoEditor_Knob".
        EXPECT_EQ(row.implementingClass, SkinUtils::MakeIdentifier("L" + Testing::Narrow(WideString(name))));
    }
    SkinUtils::ControlClassInfo row;
    // A name that was not registered and has no row throws instead of getting a derived class.
    EXPECT_ANY_THROW(SkinUtils::GetControlClassInfo(WideString(u"Not.Registered"), registry, row));
}

// B and A follow their rows, C has no row and goes last, and Z adds nothing because it is not
// among the names.
TEST(OrderByControlClassesTest, KnownNamesComeFirstInRegistryOrder)
{
    ControlClassRegistry registry;
    registry.Add(Row("B", "LB", "LControl"));
    registry.Add(Row("Z", "LZ", "LControl"));
    registry.Add(Row("A", "LA", "LControl"));
    StringArrayT<char16_t, char> names = Testing::Names({u"A", u"B", u"C"});
    SkinUtils::OrderByControlClasses(registry, names);
    ASSERT_EQ(names.GetCount(), 3u);
    EXPECT_EQ(*names.GetAt(0), WideString(u"B"));
    EXPECT_EQ(*names.GetAt(1), WideString(u"A"));
    EXPECT_EQ(*names.GetAt(2), WideString(u"C"));
}

TEST_F(ControlClassesTest, WriterSkipsFrameworkNamesOnlyInTheirExactCase)
{
    Register({u"Framework.Button", u"framework.Odd", u"App.Panel"});
    // The writer takes no arguments, so its input is the state set up here. The locals hold the
    // descriptors until it has run.
    RCPtr<LControlDescriptor> framework = Descriptor(u"Framework.Button", u"b", u"Owner", u"Skin");
    RCPtr<LControlDescriptor> odd = Descriptor(u"framework.Odd", u"o", u"Owner", u"Skin");
    RCPtr<LControlDescriptor> panel = Descriptor(u"App.Panel", u"p", u"Owner", u"Skin");
    ASSERT_EQ(SkinUtils::WriteControlClasses(), S_OK);
    ControlClassRegistry read = ReadBack();
    ASSERT_EQ(read.GetCount(), 2u);
    // App.Panel comes out first although it was set up last. With no row given for it, its class
    // and base are the derived ones.
    EXPECT_EQ(*read.GetAt(0), Row("App.Panel", "LApp_Panel", "LPanel"));
    EXPECT_EQ(read.GetAt(1)->skinClassName, "framework.Odd");
}

// The exception has to come before the existing document is changed, so the bytes read before and
// after must match.
TEST_F(ControlClassesTest, AnUnknownClassLeavesTheOldDocumentWhole)
{
    folder.WriteFile(kDocument, SkinUtils::FormatControlClasses(ControlClassRegistry()));
    const std::string before = Read(kDocument);
    RCPtr<LControlDescriptor> unknown = Descriptor(u"App.Unknown", u"u", u"Owner", u"Skin");
    EXPECT_ANY_THROW(SkinUtils::WriteControlClasses());
    EXPECT_EQ(Read(kDocument), before);
}

// Uses no folder fixture, since the point is to run with the skin folder unset.
TEST(ControlClassesUnsetFolderTest, WriterRefusesWithoutASkinFolder)
{
    SkinUtils::SetSkinFolder(WideString());
    EXPECT_EQ(SkinUtils::WriteControlClasses(), E_FAIL);
    // Without a skin folder the path begins at the root of the file system, which is why the
    // writer has to refuse rather than write there.
    EXPECT_EQ(Testing::Narrow(SkinUtils::GetAppSkinsFolder()), "/AppSkins");
}

} // namespace
} // namespace KX
