// The control editor in real windows under Xvfb, made from the shipped editors' skin: one editor
// per control (the key and the list), the paths of live controls and the routes to a child, the
// closing of every editor, the fonts, the loading of a descriptor and the caption. The live
// controls are the shipped main window's, built with the program's classes standing in as plain
// panels and its editor knobs as framework knobs.

#include "ControlEditorWindowTestSupport.h"

#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageBackend.h"
#include "KXFramework/SkinEditor/AppEditDlg.h"
#include "KXFramework/SkinEditor/ControlEditDlg.h"
#include "KXFramework/Controls/Knob.h"
#include "KXFramework/Controls/Menu/MainMenu.h"
#include "KXFramework/ControlBase/SkinStorage/SkinUtils.h"
#include "KXFramework/Controls/TabControl.h"
#include "KXFramework/Utilities/Storage/FrameworkConstants.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "tests/support/FakeWindowOSServices.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace KX::Testing {
namespace {

// Application of these tests. Message boxes open no window: the text is recorded and the answer is
// No, so no test waits for a user, and a test can read the list to prove that nothing was asked.
// The default font is fixed as well, so that what is built on it does not depend on the base
// class's answer.
class ControlEditorApp : public SkinEditorWindowApp {
public:
    int32_t ShowMessageBox(const WideString& text, const WideString& caption, uint32_t) override
    {
        // One string per question, caption first: caption "A" and text "B" are kept as "A: B".
        questions.push_back(ToUtf8(caption) + ": " + ToUtf8(text));
        return DialogResults::kNo;
    }
    HRESULT GetDefaultFont(WideString& family, float& size, int32_t& style) const override
    {
        family = WideString(u"DejaVu Sans");
        size = 10.0f;
        style = 0;
        return S_OK;
    }
    std::vector<std::string> questions;
};

// Points the skin folder setting, which is shared by the whole process, at a temporary folder for
// as long as the object lives, and clears it afterwards so that the next test does not inherit a
// folder that is gone.
struct EditorSkinFolder {
    EditorSkinFolder() { SkinUtils::SetSkinFolder(FromUtf8(folder.Path().string())); }
    ~EditorSkinFolder() { SkinUtils::SetSkinFolder(WideString()); }
    // A member is built before the constructor's body runs and destroyed after the destructor's
    // body. The path therefore exists when it is set, and the setting is cleared before the folder
    // goes.
    KXTest::TempFolder folder;
};

// A modal window over an owner whose loop runs one step of the test.
class ModalOver : public ControlTesting::FakeWindowOSServices {
public:
    // The step runs inside the modal call, before the fake's own loop. Code in the step thus sees
    // the application as it is while a modal window is up, which a test cannot get at after
    // ShowModal has returned.
    int32_t RunModal() override
    {
        // An empty std::function throws when it is called, so a window without a step goes
        // straight to the fake's loop.
        if (step)
            step();
        return FakeWindowOSServices::RunModal();
    }
    std::function<void()> step;
};

using Strings = LControlEditDlg::Strings;

// Copies the array into a vector that gtest can compare as a whole and print when a path differs.
std::vector<std::string> StringsTexts(const Strings& strings)
{
    std::vector<std::string> texts;
    for (uint32_t index = 0; index < strings.GetCount(); ++index)
        texts.push_back(ToUtf8(*strings.GetAt(index)));
    return texts;
}

// A descriptor that belongs to no skin; only what it declares matters. The helper takes owner
// class, owner skin and name, while the constructor takes class, name, owner class and owner skin,
// so keep the orders apart when changing either. The control's own class is the same for all, so
// keys differ only by the three arguments.
RCPtr<LControlDescriptor> DeclaredDescriptor(const char16_t* ownerClass, const char16_t* ownerSkin, const char16_t* name)
{
    return RCPtr<LControlDescriptor>(new LControlDescriptor(WideString(u"Framework.Panel"), WideString(name),
        WideString(ownerClass), WideString(ownerSkin)));
}

TEST(ControlEditorKey, NamesTheDeclaringSkinAndTheControlWithSeparators)
{
    // An empty owner class is written as ROOT. The last two rows show why separators are needed:
    // joined without them, A, BC, C and AB, C, C would both read ABCC, and two different controls
    // would share one editor. With them the keys are A|BC|C and AB|C|C.
    const struct {
        const char16_t* ownerClass;
        const char16_t* ownerSkin;
        const char16_t* name;
        const char* key;
    } cases[] = {
        {u"", u"skin", u"name", "ROOT|skin|name"},
        {u"class", u"skin", u"name", "class|skin|name"},
        {u"A", u"BC", u"C", "A|BC|C"},
        {u"AB", u"C", u"C", "AB|C|C"},
    };
    for (const auto& one : cases)
        EXPECT_EQ(ToUtf8(LControlEditDlg::GetEditorKey(DeclaredDescriptor(one.ownerClass, one.ownerSkin, one.name))), one.key);
    // A null descriptor gives an empty key, with no dereference.
    EXPECT_TRUE(LControlEditDlg::GetEditorKey(RCPtr<LControlDescriptor>()).IsEmpty());
}

TEST(ControlEditorFonts, SetFieldsApplyToTheBaseAndUnsetOnesKeepIt)
{
    // The base has family, size, style and xOverflow set, each to a value that differs from the
    // unset marks in the rows below, so a field that was wrongly taken from the overriding font
    // shows up.
    RCPtr<LFontDescriptor> base = LFontDescriptor::Create();
    base->family = WideString(u"DejaVu Sans");
    base->size = 10.0f;
    base->style = 1;
    base->xOverflow = 0;
    // An empty family, a style of -1, an xOverflow of -1 and a size of 0 count as unset. A
    // relative size is a factor: 1.5 on the base's 10 gives 15. An absolute size replaces it: 12
    // gives 12. A size of 0 keeps 10 in both the relative and the absolute case, so it never gives
    // an empty font.
    const struct {
        const char16_t* family;
        int32_t style;
        float size;
        bool relative;
        int32_t xOverflow;
        const char* expectedFamily;
        int32_t expectedStyle;
        float expectedSize;
        int32_t expectedXOverflow;
    } cases[] = {
        {u"", -1, 1.5f, true, -1, "DejaVu Sans", 1, 15.0f, 0},
        {u"", -1, 0.0f, true, -1, "DejaVu Sans", 1, 10.0f, 0},
        {u"", -1, 12.0f, false, -1, "DejaVu Sans", 1, 12.0f, 0},
        {u"Liberation Serif", 2, 0.0f, false, 2, "Liberation Serif", 2, 10.0f, 2},
    };
    for (const auto& one : cases) {
        RCPtr<LFontDescriptor> font = LFontDescriptor::Create();
        font->family = WideString(one.family);
        font->style = one.style;
        font->size = one.size;
        font->sizeIsRelative = one.relative;
        font->xOverflow = one.xOverflow;
        // The overriding font is the object and the base is the argument; swapping them would let
        // the base win.
        const RCPtr<LFontDescriptor> applied = font->ApplyTo(*base);
        EXPECT_EQ(ToUtf8(applied->family), one.expectedFamily);
        EXPECT_EQ(applied->style, one.expectedStyle);
        EXPECT_FLOAT_EQ(applied->size, one.expectedSize);
        EXPECT_EQ(applied->xOverflow, one.expectedXOverflow);
        // Neither font assigns yOverflow, so the result still has the unset mark.
        EXPECT_EQ(applied->yOverflow, -1);
    }
    EXPECT_EQ(base->size, 10.0f) << "the base is copied, not changed";
}

TEST(ControlEditorTables, SizeLimitsOfEachAxisAndPrivateTableCopies)
{
    // Four different offsets, so that a mix-up of the axes or of minimum and maximum cannot pass.
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
    layout->xMinSize.absOffset = 10;
    layout->xMaxSize.absOffset = 20;
    layout->yMinSize.absOffset = 30;
    layout->yMaxSize.absOffset = 40;
    LimitPlacement minimum, maximum;
    // Axis 1 reads the y limits and axis 0 the x limits; another number is refused.
    ASSERT_EQ(layout->GetSizeLimits(1, minimum, maximum), S_OK);
    EXPECT_EQ(minimum.absOffset, 30);
    EXPECT_EQ(maximum.absOffset, 40);
    ASSERT_EQ(layout->GetSizeLimits(0, minimum, maximum), S_OK);
    EXPECT_EQ(minimum.absOffset, 10);
    // A marker that equals none of the four offsets. If the refused call wrote to its output
    // before checking the axis, the 99 would be lost.
    minimum.absOffset = 99;
    EXPECT_EQ(layout->GetSizeLimits(2, minimum, maximum), E_INVALIDARG);
    EXPECT_EQ(minimum.absOffset, 99) << "untouched for another axis";

    StringTableEntries entries;
    entries[WideString(u"LABEL")].strings[7] = WideString(u"Etikett");
    RCPtr<LStringTable> table = LStringTable::Create(entries);
    table->currentLanguage = 7;
    // Set to something other than English on purpose: the copy takes over the current language, 7,
    // but its second language is English again and not 12. Code that clones a table and needs
    // another second language has to set it itself.
    table->secondLanguage = 12;
    const RCPtr<LStringTable> copy = table->Clone();
    // The copy is another object with equal entries, so that an editor can change its own table
    // without touching the source.
    EXPECT_NE(copy.Get(), table.Get());
    EXPECT_EQ(copy->GetEntries(), table->GetEntries());
    EXPECT_EQ(copy->currentLanguage, 7);
    EXPECT_EQ(copy->secondLanguage, kLanguageEnglish);

    CreateParamEntries params;
    params[WideString(u"IS_RADIO")] = CreateParamEntry{WideString(u"true"), WideString(u"Boolean")};
    const ConstRCPtr<LCreateParamTable> created = LCreateParamTable::Create(params);
    const RCPtr<LCreateParamTable> paramCopy = created->Clone();
    // The source is held as const and the copy is not, hence the cast to compare the two
    // addresses. Cloning is the way from a const table to one that can be edited.
    EXPECT_NE(static_cast<const LCreateParamTable*>(paramCopy.Get()), created.Get());
    EXPECT_EQ(paramCopy->GetEntries(), created->GetEntries());
}

// Holds the application, the shipped skin and, on demand, a window with the shipped main control.
// Editors and windows are kept in registries that outlive a test, so TearDown has to empty them
// before the next one starts.
class ControlEditDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The display is checked first, and the short circuit keeps the window from being tried
        // without one. A skip or failed assertion here leaves SetUp at once, but gtest still runs
        // TearDown, which must cope with a null skin and no editors.
        if (std::getenv("DISPLAY") == nullptr || OpenMainWindow(*app, 20, 20) == nullptr)
            GTEST_SKIP() << "no display for windows";
        int32_t skinIndex = -1;
        programSkin = LoadProgramSkin(*app->GetControlFactory(), skinIndex);
        ASSERT_TRUE(programSkin);
    }
    void TearDown() override
    {
        // The order goes from the editors to the application editor, then to the queue, so that
        // closing can finish through its own events, and last to the registry, which destroys what
        // is left, the main window included.
        LControlEditDlg::CloseAllEditors();
        if (const RCPtr<LAppEditDlg> open = LAppEditDlg::GetOpenEditor())
            open->TryClose();
        Drain();
        OSWindowRegistry::Get().DestroyAll();
    }
    void Drain()
    {
        // Handling an event can queue another one, and destroyed windows are deleted in a separate
        // step after the events. Repeating both lets work that one round produces be finished in
        // the next.
        for (int round = 0; round < 4; ++round) {
            app->ProcessQueuedEvents(false);
            OSWindowRegistry::Get().DeleteDestroyedWindows();
        }
    }
    // The shipped main control in a window of its own.
    RCPtr<LControl> MainControl()
    {
        // Created at the first call and kept, so later calls in a test return the same live tree
        // and controls can be compared by identity. If the creation fails, mainWindow stays null
        // and so does the result.
        if (!mainWindow)
            app->CreateRootWindowByName(WideString(u"mainControl"), programSkin, RootWindowOptions::kTopLevel, mainWindow);
        return mainWindow ? mainWindow->GetRootControl() : RCPtr<LControl>();
    }
    // The live control at the end of the names, from the main control down.
    RCPtr<LControl> Live(std::initializer_list<const char16_t*> names)
    {
        // The walk goes one name at a time; once a name is not found, the control stays null for
        // the remaining names. The tests therefore assert only the end of the path.
        RCPtr<LControl> control = MainControl();
        for (const char16_t* name : names)
            control = control ? control->GetOrCreateChildControl(LControl::Text(name)) : RCPtr<LControl>();
        return control;
    }
    // The mixer is the knob's direct parent. Tests use the pair to go from a control to its child
    // or its parent and to check which editor came up.
    RCPtr<LControl> Mixer() { return Live({u"viewDevice", u"editorPanel", u"mixerSettings"}); }
    RCPtr<LControl> Knob() { return Live({u"viewDevice", u"editorPanel", u"mixerSettings", u"osc1Knob"}); }
    std::string Label(const RCPtr<LControlEditDlg>& dialog)
    {
        const RCPtr<LControl>& label = dialog->GetChildControl(LControl::Text(u"controlInfoLabel"));
        return label ? ToUtf8(label->GetText()) : std::string("(no label)");
    }
    void Screenshot(const RCPtr<LControlEditDlg>& dialog, const char* name)
    {
        const RCPtr<LRootWindow> window = dialog->GetRootWindowRef();
        const RectT<int32_t> rect = window->GetWindowRect();
        // Events and painting take turns, since handling an event may invalidate parts of the
        // window and painting comes after it. The picture is read only after the last round.
        for (int round = 0; round < 3; ++round) {
            app->ProcessQueuedEvents(true);
            OSWindowRegistry::Get().PaintInvalidWindows();
        }
        WriteScreenshot(ReadWindowPicture(window->GetOSServices()->GetNativeHandle(), {0, 0, rect.width, rect.height}), name,
                        "skined-2");
    }

    // The member order counts. The skin folder is set before the application is created and is
    // cleared only after the window, the skin and the application reference have been released,
    // because members are destroyed in reverse order.
    EditorSkinFolder source;
    ControlEditorApp* app = new ControlEditorApp();
    // The reference that keeps the application alive; the raw pointer above is only a typed
    // shortcut to the same object. It has to be declared after app, from which it is initialised.
    RCPtr<LFrameworkApp> appHolder{app};
    RCPtr<LAppSkin> programSkin;
    RCPtr<LRootWindow> mainWindow;
};

TEST_F(ControlEditDlgTest, ALiveControlTwiceAndItsDescriptorShareOneEditor)
{
    const RCPtr<LControl> knob = Knob();
    ASSERT_TRUE(knob) << "the shipped main control holds the mixer's first knob";
    EXPECT_FALSE(LControlEditDlg::AreEditorsOpen());
    // Counted after Knob(), which opens the main control's window on its first call. Counted
    // earlier, that window would be added to the editor's and the later comparison would fail.
    const uint32_t windows = app->GetRootWindowCount();
    const RCPtr<LControlEditDlg> editor = LControlEditDlg::ShowDialog(knob);
    ASSERT_TRUE(editor) << "the editors' skin holds dialogControlEditor";
    // An editor's name is its key, which is how a second call finds the open one. The cast is
    // needed because a live control hands out its descriptor as const, while the key function
    // takes a mutable reference.
    EXPECT_EQ(ToUtf8(editor->GetName()), ToUtf8(LControlEditDlg::GetEditorKey(
                                             RCPtr<LControlDescriptor>(const_cast<LControlDescriptor*>(knob->GetDescriptor().Get())))));
    EXPECT_NE(ToUtf8(editor->GetName()).find("|osc1Knob"), std::string::npos);
    EXPECT_EQ(LControlEditDlg::ShowDialog(knob), editor) << "brought to the top, not opened again";
    EXPECT_EQ(LControlEditDlg::FindEditor(knob), editor);
    Strings path;
    LControlEditDlg::GetControlPath(knob, path);
    // The other overload, with a descriptor and a path instead of a live control. It finds the
    // editor by key and returns it.
    EXPECT_EQ(LControlEditDlg::ShowDialog(RCPtr<LControlDescriptor>(const_cast<LControlDescriptor*>(knob->GetDescriptor().Get())), path),
        editor)
        << "the descriptor of the live control has the same key";
    EXPECT_EQ(LControlEditDlg::GetEditorCount(), 1u);
    // Three calls, one editor and one more window.
    EXPECT_EQ(app->GetRootWindowCount(), windows + 1);
    // The call by descriptor did not turn the editor into one without a live control.
    EXPECT_EQ(editor->GetEditedControl(), knob);
    EXPECT_NE(Label(editor).find("{KX::LKnob}"), std::string::npos) << Label(editor);
    EXPECT_NE(Label(editor).find("osc1Knob"), std::string::npos) << Label(editor);
    Screenshot(editor, "skined-class-page");
    const RCPtr<LTabControl> tabs(dynamic_cast<LTabControl*>(editor->GetChildControl(LControl::Text(u"tabControl")).Get()));
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->SelectTab(LControl::Text(u"layout")), S_OK);
    // The tab's button is a control apart from the page. It is checked here for the picture; no
    // expectation depends on it.
    if (auto* button = dynamic_cast<LButton*>(tabs->GetTabButton(LControl::Text(u"layout")).Get()))
        button->SetChecked(true);
    Screenshot(editor, "skined-layout-page");
}

TEST_F(ControlEditDlgTest, TheOldCollisionPairGivesTwoEditors)
{
    // An empty path is enough, since the editors are told apart by key and the path is no part of
    // it.
    const Strings path;
    const RCPtr<LControlEditDlg> first = LControlEditDlg::ShowDialog(DeclaredDescriptor(u"A", u"BC", u"C"), path);
    const RCPtr<LControlEditDlg> second = LControlEditDlg::ShowDialog(DeclaredDescriptor(u"AB", u"C", u"C"), path);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_EQ(LControlEditDlg::GetEditorCount(), 2u);
    EXPECT_EQ(LControlEditDlg::ShowDialog(DeclaredDescriptor(u"A", u"BC", u"C"), path), first) << "the same key again";
    // A null descriptor and a null control both return null, and the count below shows that no
    // empty editor was left behind.
    EXPECT_FALSE(LControlEditDlg::ShowDialog(RCPtr<LControlDescriptor>(), path));
    EXPECT_FALSE(LControlEditDlg::ShowDialog(RCPtr<LControl>()));
    EXPECT_EQ(LControlEditDlg::GetEditorCount(), 2u);
}

TEST_F(ControlEditDlgTest, PathsOfLiveControlsAndTheDescriptorRouteToAMissingChild)
{
    const RCPtr<LControl> knob = Knob();
    ASSERT_TRUE(knob);
    const std::string skin = ToUtf8(programSkin->GetFullName());
    Strings path;
    LControlEditDlg::GetControlPath(knob, path);
    // The path runs from the skin down to the parent and leaves out the control itself.
    EXPECT_EQ(StringsTexts(path), (std::vector<std::string>{skin, "mainControl", "viewDevice", "editorPanel", "mixerSettings"}));
    // The same array is used again. One entry instead of six shows that the function clears old
    // content before it fills the path.
    LControlEditDlg::GetControlPath(MainControl(), path);
    EXPECT_EQ(StringsTexts(path), (std::vector<std::string>{skin})) << "a top-level control: its skin alone";

    const RCPtr<LControl> mixer = Mixer();
    const RCPtr<LControlEditDlg> mixerEditor = LControlEditDlg::ShowDialog(mixer);
    ASSERT_TRUE(mixerEditor);
    EXPECT_TRUE(mixerEditor->GetDescriptorPath().GetCount() == 0) << "filled only when a descriptor route needs it";
    // The live control still has this child, so the editor opens on the live knob and no
    // descriptor path is needed.
    EXPECT_EQ(mixerEditor->ShowChildEditor(WideString(u"osc1Knob"))->GetEditedControl(), knob);

    // A child the descriptor has but the live control lost.
    const RCPtr<LControl> noise = mixer->GetChildControl(LControl::Text(u"noiseKnob"));
    ASSERT_TRUE(noise);
    // Only the live tree loses the knob; the descriptor still lists it. That forces the second
    // route. The local reference keeps the removed control alive.
    mixer->GetChildren().Remove(noise);
    const RCPtr<LControlEditDlg> noiseEditor = mixerEditor->ShowChildEditor(WideString(u"noiseKnob"));
    ASSERT_TRUE(noiseEditor);
    EXPECT_FALSE(noiseEditor->GetEditedControl()) << "opened by descriptor";
    // The descriptor route has now filled the mixer editor's own path, which ends at the mixer's
    // parent. The child's path below is the same path with mixerSettings added.
    EXPECT_EQ(StringsTexts(mixerEditor->GetDescriptorPath()), (std::vector<std::string>{skin, "mainControl", "viewDevice", "editorPanel"}));
    EXPECT_EQ(StringsTexts(noiseEditor->GetDescriptorPath()),
        (std::vector<std::string>{skin, "mainControl", "viewDevice", "editorPanel", "mixerSettings"}));
    EXPECT_NE(Label(noiseEditor).find("{<No Runtime Control Being Edited>}"), std::string::npos) << Label(noiseEditor);
    // Neither the live control nor the descriptor knows the name, so there is no editor.
    EXPECT_FALSE(mixerEditor->ShowChildEditor(WideString(u"noSuchChild")));
}

TEST_F(ControlEditDlgTest, GoToChildFollowsNestedLabelsLiveAndByDescriptor)
{
    const RCPtr<LControl> panel = Live({u"viewDevice", u"editorPanel"});
    ASSERT_TRUE(panel);
    const RCPtr<LControlDescriptor> descriptor(const_cast<LControlDescriptor*>(panel->GetDescriptor().Get()));
    // The menu entry that holds the children, then the children to any depth.
    RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
    menu->InsertItem(0, WideString(u"Go To Child"), WideString(), 1, 0);
    // Fills the one entry made above, item 0, with one item per child and nests their children
    // below. Each label is a child's name, and the labels from the top down spell the route that
    // GoToChild follows later.
    LControlEditDlg::FillChildrenMenu(RCPtr<LMenuDescriptor>(menu->GetItem(0).Get()), descriptor);
    const RCPtr<LMenuItemDescriptor> entry = menu->GetItem(0);
    RCPtr<LMenuItemDescriptor> mixerItem, knobItem;
    // Items are searched by label and not by a fixed index, so that a new child in the skin does
    // not break the test.
    for (uint32_t index = 0; index < entry->GetItemCount(); ++index)
        if (entry->GetItem(index)->GetLabel() == WideString(u"mixerSettings"))
            mixerItem = entry->GetItem(index);
    ASSERT_TRUE(mixerItem);
    // Each child item sends the same command; which child is meant follows from the item and the
    // labels above it.
    EXPECT_EQ(ToUtf8(mixerItem->GetNotificationName()), "NID_MENU_GOTO_CHILD");
    for (uint32_t index = 0; index < mixerItem->GetItemCount(); ++index)
        if (mixerItem->GetItem(index)->GetLabel() == WideString(u"osc1Knob"))
            knobItem = mixerItem->GetItem(index);
    ASSERT_TRUE(knobItem);
    EXPECT_TRUE(knobItem->HasItems()) << "the knob's own focus label";

    const RCPtr<LControlEditDlg> live = LControlEditDlg::ShowDialog(panel);
    ASSERT_TRUE(live);
    // The chosen item lies two levels down. From the panel the route is mixerSettings, then
    // osc1Knob, and it ends at the live knob.
    EXPECT_EQ(live->GoToChild(knobItem)->GetEditedControl(), Knob());

    Strings path;
    // Taken while the live panel is at hand, for the editor that is opened by descriptor below.
    LControlEditDlg::GetControlPath(panel, path);
    // The live panel's editor has the same key as the descriptor. Left open, it would be returned
    // by the next ShowDialog and the descriptor route would not be tested.
    LControlEditDlg::CloseAllEditors();
    Drain();
    const RCPtr<LControlEditDlg> byDescriptor = LControlEditDlg::ShowDialog(descriptor, path);
    ASSERT_TRUE(byDescriptor);
    EXPECT_FALSE(byDescriptor->GetEditedControl());
    const RCPtr<LControlEditDlg> knobEditor = byDescriptor->GoToChild(knobItem);
    ASSERT_TRUE(knobEditor);
    EXPECT_FALSE(knobEditor->GetEditedControl());
    const std::string skin = ToUtf8(programSkin->GetFullName());
    // The middle step, mixerSettings, has been added to the path although no editor was opened for
    // it by the test.
    EXPECT_EQ(StringsTexts(knobEditor->GetDescriptorPath()),
        (std::vector<std::string>{skin, "mainControl", "viewDevice", "editorPanel", "mixerSettings"}));
    EXPECT_EQ(ToUtf8(knobEditor->GetEditedDescriptor()->GetControlName()), "osc1Knob");
}

TEST_F(ControlEditDlgTest, CloseAllEditorsStopsAtAModalWindowAndClosesNewestFirst)
{
    EXPECT_TRUE(LControlEditDlg::CloseAllEditors()) << "none open";
    const RCPtr<LControlEditDlg> first = LControlEditDlg::ShowDialog(Knob());
    // Opened second, so it is the newest. Its window also becomes the owner of the modal window
    // below.
    const RCPtr<LControlEditDlg> last = LControlEditDlg::ShowDialog(Mixer());
    ASSERT_TRUE(first);
    ASSERT_TRUE(last);

    // The window gets a plain pointer to this object, so the object has to outlive the window's
    // use of it; it is declared first and the window's references are released before the test
    // ends.
    ModalOver services;
    services.parentHandle = last->GetRootWindowRef()->GetOSServices()->GetNativeHandle();
    const RCPtr<LRootWindow> modalWindow(new LRootWindow(RCPtr<LRenderer>(), &services));
    app->AddRootWindow(modalWindow);
    const RCPtr<LDialog> modal = CreateAs<LDialog>(*app, DialogSpec());
    modalWindow->SetRootControl(RCPtr<LControl>(modal));
    // Starts as true, so that a step that never ran fails the expectation instead of passing
    // unnoticed.
    bool closed = true;
    services.step = [&] { closed = LControlEditDlg::CloseAllEditors(); };
    // Returns only after the step has run. Inside it CloseAllEditors refuses, and the count below
    // shows that it refused before closing the first editor, not halfway through.
    modal->ShowModal();
    EXPECT_FALSE(closed);
    EXPECT_EQ(LControlEditDlg::GetEditorCount(), 2u) << "nothing closed";
    // The modal window has to leave the application before the next attempt, which must now
    // succeed.
    app->RemoveRootWindow(modalWindow);
    modalWindow->ReleaseInternalReferences();

    EXPECT_TRUE(LControlEditDlg::CloseAllEditors());
    EXPECT_FALSE(LControlEditDlg::AreEditorsOpen());
    // Lets the closed editors' windows be deleted before an editor with the same key as one of
    // them is asked for.
    Drain();
    EXPECT_TRUE(LControlEditDlg::ShowDialog(Knob())) << "a new editor opens after the old one went";
}

TEST_F(ControlEditDlgTest, LoadingATopControlUndocksItAndTheCaptionFollowsTheSnapshot)
{
    const int32_t index = programSkin->FindSubControlIndex(WideString(u"mainControl"));
    const RCPtr<LControlDescriptor> top = *programSkin->GetControls().GetAt(uint32_t(index));
    const bool wasDocked = top->GetLayout()->xDocked;
    // The descriptor belongs to the loaded skin, so the flag is changed only for the call. It is
    // put back before the assertion that may leave the test.
    top->GetLayout()->xDocked = true;
    Strings path;
    // A path with the skin alone marks the control as a top-level one.
    path.Add(programSkin->GetFullName());
    const RCPtr<LControlEditDlg> editor = LControlEditDlg::ShowDialog(top, path);
    top->GetLayout()->xDocked = wasDocked;
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->GetEditedDescriptor()->GetLayout()->xDocked) << "a top control's position is undocked";
    EXPECT_NE(editor->GetEditedDescriptor().Get(), top.Get()) << "a private copy";
    EXPECT_NE(Label(editor).find("{<No Runtime Control Being Edited>}"), std::string::npos) << Label(editor);
    // The caption is made of owner class, class and name; an empty owner class reads ROOT, as in
    // the key.
    const std::string caption = "ROOT : " + ToUtf8(top->GetClassName()) + " : mainControl";
    EXPECT_EQ(ToUtf8(editor->GetText()), caption);
    EXPECT_EQ(ToUtf8(editor->GetRootWindowRef()->GetTitle()), caption);

    // An edit that a commit carried into three descriptors, then the snapshot.
    const RCPtr<LLayoutDescriptor> moved = editor->GetEditedDescriptor()->GetLayout()->Clone();
    // The changed layout is a clone that is then set as a whole, so the layout the editor started
    // with keeps its old value and the difference can be seen.
    moved->zOrder += 1;
    editor->GetEditedDescriptor()->SetLayout(moved);
    // The argument is the number of descriptors the change went into. With unsaved changes it goes
    // in front of the caption: 3 gives "(*3) ".
    editor->UpdateCaption(3);
    EXPECT_EQ(ToUtf8(editor->GetText()), "(*3) " + caption);
    // The present state becomes the one that changes are measured against. The mark goes without a
    // further call of UpdateCaption.
    editor->TakeSnapshot();
    EXPECT_EQ(ToUtf8(editor->GetText()), caption);

    // Fonts: the path names the skin only, so the inherited font is the application-level one.
    RCPtr<LFontDescriptor> inherited, application;
    editor->GetInheritedFonts(inherited, application);
    ASSERT_TRUE(inherited);
    ASSERT_TRUE(application);
    EXPECT_TRUE(inherited->IsEqual(application.Get()));
    RCPtr<LFontDescriptor> none, noneApp;
    Strings elsewhere;
    elsewhere.Add(WideString(u"No Such Skin"));
    // With a skin name that is not loaded there is nothing to inherit from, and both outputs stay
    // null. Callers have to check them.
    LControlEditDlg::ComputeInheritedFonts(elsewhere, none, noneApp);
    EXPECT_FALSE(none);
    EXPECT_FALSE(noneApp);
}

TEST_F(ControlEditDlgTest, TheLayoutPagesAxisPanelsShowTheirCaptions)
{
    const RCPtr<LControlEditDlg> editor = LControlEditDlg::ShowDialog(Mixer());
    ASSERT_TRUE(editor);
    // A flat list of the controls at every depth, since the axis panels are nested in the layout
    // page.
    RCPtrArray<LControl> all;
    editor->GetAllDescendants(all);
    auto caption = [&all](const char16_t* panel, const char16_t* label) {
        for (uint32_t index = 0; index < all.GetCount(); ++index) {
            const RCPtr<LControl>& control = *all.GetAt(index);
            if (control->GetName() == WideString(panel))
                if (const RCPtr<LControl>& child = control->GetChildControl(LControl::Text(label)))
                    return ToUtf8(child->GetText());
        }
        return std::string("(no such label)");
    };
    // The two size panels use the same label name, so panel and label are looked up as a pair. The
    // wording is not checked, only that there is some.
    for (const auto& [panel, label] : {std::pair{u"yPosition", u"labelPositionToControl"},
                                       std::pair{u"ySizeToControl", u"labelSizeToControl"},
                                       std::pair{u"yMinSizeToControl", u"labelSizeToControl"}}) {
        const std::string text = caption(panel, label);
        EXPECT_FALSE(text.empty()) << ToUtf8(WideString(panel)) << " has a blank caption";
        EXPECT_NE(text, "(no such label)") << ToUtf8(WideString(panel));
    }
}

TEST_F(ControlEditDlgTest, GoToChildIsDisabledWithoutChildrenAndGoToParentOfATopDescriptorOpensTheAppEditor)
{
    const RCPtr<LControlEditDlg> knobEditor = LControlEditDlg::ShowDialog(Knob());
    ASSERT_TRUE(knobEditor);
    MenuItemInfo info;
    // Set to true before each query, because the command may leave the field alone. Without the
    // reset, an earlier false would be taken for an answer.
    info.enabled = true;
    knobEditor->IsCommandEnabled(RCPtr<LMenuDescriptor>(), 0, LControl::Text(u"NID_MENU_GOTO_CHILD"), info);
    // Compared with the editor's own child names, so the check holds whether or not the skin gives
    // the knob sub-controls.
    EXPECT_EQ(info.enabled, knobEditor->GetChildNames().GetCount() > 0);
    info.enabled = true;
    knobEditor->IsCommandEnabled(RCPtr<LMenuDescriptor>(), 0, LControl::Text(u"NID_MENU_GOTO_PARENT"), info);
    EXPECT_TRUE(info.enabled) << "left as the menu set it";

    Strings path;
    path.Add(programSkin->GetFullName());
    const RCPtr<LControlDescriptor> top = *programSkin->GetControls().GetAt(
        uint32_t(programSkin->FindSubControlIndex(WideString(u"mainControl"))));
    const RCPtr<LControlEditDlg> topEditor = LControlEditDlg::ShowDialog(top, path);
    ASSERT_TRUE(topEditor);
    // A descriptor without sub-controls has nothing to go to.
    const RCPtr<LControlEditDlg> leaf = LControlEditDlg::ShowDialog(DeclaredDescriptor(u"A", u"BC", u"C"), Strings());
    // This descriptor was built without sub-controls, so here the command has to switch the item
    // off itself.
    info.enabled = true;
    leaf->IsCommandEnabled(RCPtr<LMenuDescriptor>(), 0, LControl::Text(u"NID_MENU_GOTO_CHILD"), info);
    EXPECT_FALSE(info.enabled);

    // Makes sure that the application editor found below was opened by the command.
    EXPECT_FALSE(LAppEditDlg::GetOpenEditor());
    RCPtr<LNotification> parent;
    // One notification serves both editors; what it opens depends on the editor that receives it.
    LNotification::Create(parent, NID_MENU_GOTO_PARENT, ConstRCPtr<LRefCountedObject>());
    topEditor->OnGotoCommand(RCPtr<LNotificationDistributor>(), parent);
    EXPECT_TRUE(LAppEditDlg::GetOpenEditor()) << "a top descriptor's parent is the application";

    // The knob's parent is a live control: its editor opens.
    knobEditor->OnGotoCommand(RCPtr<LNotificationDistributor>(), parent);
    EXPECT_TRUE(LControlEditDlg::FindEditor(Mixer()));
}

TEST_F(ControlEditDlgTest, AClassRenameWritesTheSkinFilesWithoutAPrompt)
{
    // Makes the new name a class that can be created, with the framework's knob behind it, before
    // an existing knob is renamed to it.
    app->GetControlFactory()->RegisterControlClass(WideString(u"ZirazoEditor.RenamedKnob"), &LControl::Create<LKnob>);
    ASSERT_TRUE(LAppEditDlg::ShowDialog());
    const RCPtr<LControlEditDlg> editor = LControlEditDlg::ShowDialog(Knob());
    ASSERT_TRUE(editor);
    // Both names are turned down with S_FALSE. That is a success code, for which SUCCEEDED is
    // true, so a caller that wants to know whether the class was renamed has to compare with S_OK.
    EXPECT_EQ(editor->RenameClass(WideString(u"*anonymous")), S_FALSE);
    EXPECT_EQ(editor->RenameClass(WideString()), S_FALSE);
    EXPECT_EQ(editor->RenameClass(WideString(u"ZirazoEditor.RenamedKnob")), S_OK);
    // A question would have been recorded and answered with No by the test application.
    EXPECT_TRUE(app->questions.empty()) << "no question asked";
    EXPECT_EQ(ToUtf8(editor->GetEditedDescriptor()->GetClassName()), "ZirazoEditor.RenamedKnob");
    // One regular file at any depth is enough; which files are written and what they hold is not
    // checked.
    bool written = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source.folder.Path()))
        written = written || entry.is_regular_file();
    EXPECT_TRUE(written) << "the skin files are in the skin source folder";
    // Turns the rename round through the static function, which needs no editor, because the
    // fixture does not undo it.
    LControlDescriptor::RenameClass(WideString(u"ZirazoEditor.RenamedKnob"), WideString(u"ZirazoEditor.EditorKnob"),
        DescriptorList());
}

} // namespace
} // namespace KX::Testing
