#pragma once
// Descriptors of the librarian's panels and dialogs for their tests, built in code: text boxes,
// buttons and labels at fixed places, a dialog of given children, and the tags editor with its
// label and toggle template.

#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/TextBox.h"
#include "Panel/UI/Librarian/ZirazoTagsEditorPanel.h"

#include "tests/ZirazoEditor/KXFramework/Controls/DialogWindowTestSupport.h"
#include "tests/support/FakeWindowOSServices.h"
#include "tests/support/ScriptedModalApp.h"
#include "tests/support/TestEngineApplication.h"
#include "tests/support/TestRootControl.h"
#include "tests/ZirazoEditor/KXFramework/Controls/ShippedSkins.h"
#include "tests/ZirazoEditor/KXFramework/Controls/TextBoxTestSupport.h"
#include "tests/ZirazoEditor/Panel/Engine/Librarian/LibraryTestSupport.h"

#include "Application/ApplicationControlClasses.h"
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/UI/Librarian/ImportLibraryPacksZirazosExistDialog.h"
#include "Panel/UI/Librarian/RenameImportFileDialog.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace KX::Testing {

using KXTest::Wide;

inline RCPtr<LControlDescriptor> Box(const char16_t* name, double x, double y, double width = 220)
{
    return Described(LTextBox::kSkinClassName, name, FixedLayout(x, y, width, 22), TextBoxLooks());
}

// The shipped descriptor's skins that Button dresses its buttons with while a test sets them;
// plain looks otherwise.
inline const ShippedSkins*& LibrarianButtonSkins()
{
    static const ShippedSkins* skins = nullptr;
    return skins;
}

inline RCPtr<LControlDescriptor> Button(const char16_t* name, const char16_t* label, double x, double y,
                                        double width = 96, double height = 26)
{
    if (const ShippedSkins* skins = LibrarianButtonSkins())
        if (RCPtr<LControlDescriptor> shipped = skins->Descriptor(kButtonClassName, u"default", name, {x, y, width, height}, label))
            return shipped;
    return Described(kButtonClassName, name, FixedLayout(x, y, width, height), ButtonLooks(), Strings({{u"LABEL", label}}));
}

inline RCPtr<LControlDescriptor> Label(const char16_t* name, const char16_t* text, double x, double y, double width = 360)
{
    return Described(LLabel::kSkinClassName, name, FixedLayout(x, y, width, 40), TextLooks(0xFFE8E2D0, 0xFF202020),
                     Strings({{u"LABEL", text}}));
}

inline RCPtr<LControlDescriptor> PanelOf(const char16_t* className, const char16_t* name, const RCPtr<LLayoutDescriptor>& layout,
                                         std::initializer_list<RCPtr<LControlDescriptor>> children)
{
    return WithChildren(Described(className, name, layout, TextLooks(0xFFE8E2D0, 0)), children);
}

inline RCPtr<LControlDescriptor> DialogOf(const char16_t* className, const char16_t* name,
                                          std::initializer_list<RCPtr<LControlDescriptor>> children, double width = 400)
{
    return PanelOf(className, name, FixedLayout(0, 0, width, 180), children);
}

// The tags editor: "tagsLabel" 18 high, toggle buttons of 120 x 24.
inline RCPtr<LControlDescriptor> TagsPanel(double width, double x = 0, double y = 0)
{
    return PanelOf(LZirazoTagsEditorPanel::kSkinClassName, u"tagsEditPanel", FixedLayout(x, y, width, 240),
        {Described(LLabel::kSkinClassName, u"tagsLabel", FixedLayout(8, 4, 100, 18), TextLooks(0xFFE8E2D0, 0xFF202020),
                   Strings({{u"LABEL", u"Tags"}})),
         WithParams(Button(u"templateTagButton", u"", 8, 40, 120, 24), {{u"AUTO_VALUE_SET", u"True"}})});
}

// The rename dialog of a preset whose name is taken, with the shipped texts.
inline RCPtr<LControlDescriptor> RenameDialogDescriptor()
{
    return DialogOf(LRenameImportFileDialog::kSkinClassName, kRenameImportFileDialogName,
        {Label(u"messageBoxTextLabel", u"A Zirazo already exists with the entry %s.\nEntry a new name or click the "
                                       u"Overwrite button to overwrite the existing library entry.", 16, 12, 528),
         Box(u"zirazoNameTextBox", 16, 70, 300), Button(u"buttonOK", u"Ok", 242, 130),
         Button(u"buttonOverwriteExisting", u"Overwrite", 348, 130), Button(u"buttonCancel", u"Cancel", 454, 130)},
        560);
}

// The question for the taken presets of an imported pack, with its five buttons.
inline RCPtr<LControlDescriptor> PackConflictsDialogDescriptor()
{
    return DialogOf(LImportLibraryPacksZirazosExistDialog::kSkinClassName, kImportLibraryPacksZirazosExistDialogName,
        {Label(u"label", u"The Following Zirazo Files already exist.", 8, 8), Label(u"seperatorLabel", u"", 8, 50),
         Described(LListBox::kSkinClassName, u"listBox", FixedLayout(8, 60, 380, 60), TextLooks(0xFFFFFFFF, 0xFF000000)),
         Button(u"buttonAutoRename", u"Auto Rename", 8, 140), Button(u"buttonOverwriteAll", u"Overwrite All", 84, 140),
         Button(u"buttonAskAll", u"Ask For Each Entry", 160, 140),
         Button(u"buttonOverwriteNone", u"Overwrite None", 236, 140), Button(u"buttonCancel", u"Cancel Import", 312, 140)});
}

// The application of the librarian's tests. A dialog whose descriptor the test gave (by its
// descriptor name) is made in a window without an OS window; its modal loop runs the test's step
// for it, which should end it, and gives the dialog's result.
class LibrarianTestApp : public ControlTesting::ScriptedModalApp<ClockDrivenApp> {
public:
    HRESULT CreateRootWindowByName(const WideString& name, const RCPtr<LAppSkin>& skin, uint32_t options,
                                   RCPtr<LRootWindow>& window) override
    {
        const auto found = dialogs.find(Narrow(name));
        if (found == dialogs.end())
            return ClockDrivenApp::CreateRootWindowByName(name, skin, options, window);
        window = OpenScripted(found->first, ConstRCPtr<LControlDescriptor>(found->second));
        return S_OK;
    }

    std::map<std::string, RCPtr<LControlDescriptor>> dialogs;
};

// A preset library of the factory presets and "Bass" and "Keys" in the test's own documents
// folder, and a factory with every framework and application class.
class LibrarianPanelsTest : public KXTest::LibraryFolderTest {
protected:
    LibrarianPanelsTest()
    {
        factory = app->GetControlFactory();
        Array<WideString> recorded;
        RegisterFrameworkControlClasses(*factory, recorded);
        RegisterApplicationControlClasses(factory);
        factory->RegisterControlClass(WideString(KXTest::TestRootControl::kSkinClassName),
                                      &CreateControlInstance<KXTest::TestRootControl>);
        LZirazoLibrary::Create(library, KXTest::TestEngineApplication::Instance());
        LibrarianLibraries::SetZirazoLibrary(library);
        AddPreset("Bass");
        AddPreset("Keys");
        KXTest::TestEngineApplication::Instance().TakeBoxes();
    }
    ~LibrarianPanelsTest() override
    {
        if (root)
            root->ReleaseViews();
        LibrarianLibraries::SetZirazoLibrary(RCPtr<LZirazoLibrary>());
    }

    std::string WritePresetFile(const std::string& file, const char* name = "Any")
    {
        m_folder.WriteFile(file, "");
        EXPECT_EQ(KXTest::MakeManager()->WriteZirazoFile(Wide(m_folder / file), KXTest::MakePreset(name, "Ann", "")), S_OK);
        return m_folder / file;
    }
    void AddPreset(const std::string& name)
    {
        ASSERT_GE(library->ImportZirazoFile(Wide(name), Wide(WritePresetFile("in/" + name + ".varnbrevandel"))), 0);
    }
    // A panel under the given parent, else under the fixture's module root, which hands it the
    // test application's services as the main control does; a dialog without parent, handed the
    // services as the view that makes it does.
    template <class D>
    RCPtr<D> Make(const RCPtr<LControlDescriptor>& descriptor, const RCPtr<LControl>& parent = {})
    {
        constexpr bool isDialog = std::is_base_of_v<LDialog, D>;
        const RCPtr<LControl> under = parent || isDialog ? parent : RootFor();
        const RCPtr<LControl> made = factory->CreateControl(ConstRCPtr<LControlDescriptor>(descriptor), under);
        RCPtr<D> typed(dynamic_cast<D*>(made.Get()));
        if constexpr (requires { typed->HandServices(KXTest::TestEngineApplication::Instance()); })
            if (typed)
                typed->HandServices(KXTest::TestEngineApplication::Instance());
        return typed;
    }
    // Made on first use; its views are released with the fixture.
    RCPtr<LControl> RootFor()
    {
        if (!root) {
            root = KXTest::TestRootControl::Create(*factory);
            // Wide enough that nothing of a panel made under it is clipped away.
            root->SetRect({0, 0, 4096, 4096});
        }
        return RCPtr<LControl>(root.Get());
    }
    RCPtr<LRenameImportFileDialog> MakeRenameDialog() { return Make<LRenameImportFileDialog>(RenameDialogDescriptor()); }
    static void TypeInto(LTextBox& box, const std::u16string& text)
    {
        box.SetCaretPosition(box.GetTextLength(), true);
        for (const char16_t character : text)
            box.OnKeyHook(KeyEvent(KeyCode::FromCharacter(character, 0)));
    }
    static void Replace(LTextBox& box, const char16_t* text) { box.SetText(WideString(text)); }
    static void Click(const RCPtr<LButton>& button) { button->OnLeftClick(LeftClickRelease()); }
    static std::vector<std::string> Texts(const std::vector<KXTest::TestEngineApplication::Box>& boxes)
    {
        std::vector<std::string> texts;
        for (const auto& box : boxes)
            texts.push_back(Narrow(box.text) + " | " + Narrow(box.caption) + " | " + std::to_string(box.type));
        return texts;
    }
    std::vector<std::string> TakeMessages() { return Texts(KXTest::TestEngineApplication::Instance().TakeBoxes()); }
    int32_t Find(const char16_t* name) const { return library->FindEntryByName(name); }

    RCPtr<LibrarianTestApp> app{new LibrarianTestApp()};
    RCPtr<LControlFactory> factory;
    RCPtr<LZirazoLibrary> library;
    RCPtr<KXTest::TestRootControl> root;
};

} // namespace KX::Testing
