// The control editor's reload in real windows under Xvfb, on the shipped main window: after another
// editor's commit an editor loads again from its registered descriptor and shows what it showed
// before, control for control; a look list changed elsewhere shows as a newly opened editor shows
// it; the go-to-child menu is made again whenever the children or the menu entry changed.

#include "ControlEditorWindowTestSupport.h"

#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/SkinEditor/ControlEditDlg.h"
#include "KXFramework/Controls/List/ListBox.h"
#include "KXFramework/Controls/Menu/MainMenu.h"
#include "KXFramework/Controls/NumericUpDown.h"
#include "KXFramework/Controls/TabControl.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace KX::Testing {
namespace {

// Replaces the message box so that no test waits for someone to answer one.
class ReloadApp : public ControlEditorWindowApp {
public:
    // A question put by an editor gets "no" at once, whatever its text or buttons, and no box
    // opens.
    int32_t ShowMessageBox(const WideString&, const WideString&, uint32_t) override { return DialogResults::kNo; }
};

std::string Utf8(const WideString& text) { return ToUtf8(text); }

// One line per control under the root: its path, text, enabled and displayed state, and what its
// kind shows (a button's check, a number box's value, a list's items and selection).
void DescribeShown(const LControl& control, const std::string& path, std::vector<std::string>& lines)
{
    // Disabled and hidden are written only when they apply, so an ordinary control gives just its
    // path and text, for example a/b text="Gain".
    std::string line = path + " text=\"" + Utf8(WideString(control.GetText())) + "\"" +
                       (control.IsEnabled(false) ? "" : " disabled") + (control.IsDisplayed(false) ? "" : " hidden");
    // The casts are separate tests and not an else chain, so a control that matches more than one
    // kind gets the part for each. A control that matches none keeps the plain line.
    if (const auto* button = dynamic_cast<const LButton*>(&control))
        line += button->IsChecked() ? " checked" : " unchecked";
    if (const auto* upDown = dynamic_cast<const LNumericUpDown*>(&control))
        line += " value=" + std::to_string(upDown->GetCurrentValue());
    if (const auto* combo = dynamic_cast<const LComboBox*>(&control))
        line += " selected=" + std::to_string(combo->GetSelectedIndex());
    if (const auto* list = dynamic_cast<const LListBox*>(&control)) {
        // Items are joined by a bar and each selected one gets a star: three items with the second
        // selected give items=[A|B*|C], an empty list items=[].
        line += " items=[";
        for (int32_t index = 0; index < list->GetItemCount(); ++index)
            line += (index > 0 ? "|" : "") + Utf8(list->GetItemText(index)) + (list->IsItemSelected(index) ? "*" : "");
        line += "]";
    }
    // The parent's line goes in before its children's, so the list follows the tree in child
    // order. Siblings with the same name share a path and are told apart by their position alone.
    lines.push_back(line);
    for (uint32_t index = 0; index < control.GetChildCount(); ++index)
        if (const RCPtr<LControl>& child = control.GetChildAt(index))
            DescribeShown(*child, path + "/" + Utf8(WideString(child->GetName())), lines);
}

std::vector<std::string> ShownLines(const LControl& root)
{
    std::vector<std::string> lines;
    DescribeShown(root, Utf8(WideString(root.GetName())), lines);
    return lines;
}

// The first line where the two differ, for the failure message.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    // Only the shared length is walked. A control missing in the middle therefore shows as the
    // first shifted line, while one missing at the end falls through to the count: 120 lines
    // against the same first 118 give "the number of controls: 120 then 118". Equal lists give an
    // empty string.
    for (size_t index = 0; index < std::min(a.size(), b.size()); ++index)
        if (a[index] != b[index])
            return a[index] + "\n  now: " + b[index];
    return a.size() == b.size() ? std::string() : "the number of controls: " + std::to_string(a.size()) + " then " +
                                                      std::to_string(b.size());
}

// Collects the labels depth first. An item is itself passed on as a menu, and each level adds two
// spaces, so nesting counts in a comparison: "A" followed by "  B" differs from "A" followed by
// "B".
void MenuLabels(const LMenuDescriptor& menu, const std::string& indent, std::vector<std::string>& labels)
{
    for (uint32_t index = 0; index < menu.GetItemCount(); ++index) {
        const RCPtr<LMenuItemDescriptor> item = menu.GetItem(index);
        labels.push_back(indent + Utf8(item->GetLabel()));
        MenuLabels(*item, indent + "  ", labels);
    }
}

// Gives null when the editor has no child of that name or the child is not a main menu, since the
// cast of a null pointer is null too.
RCPtr<LMainMenu> MainMenuOf(const RCPtr<LControlEditDlg>& editor)
{
    return RCPtr<LMainMenu>(dynamic_cast<LMainMenu*>(editor->GetChildControl(LControl::Text(u"mainMenu")).Get()));
}

// The go-to-child menu: the labels under item 1 of main-menu entry 1.
std::vector<std::string> ChildrenMenu(const RCPtr<LControlEditDlg>& editor)
{
    // Indexes start at 0, so the entry needs at least two items before item 1 can be read. A
    // missing menu, a missing entry, too few items and an item without children all give the same
    // empty list, which is why a test that relies on the labels first checks that there are some.
    std::vector<std::string> labels;
    const RCPtr<LMainMenu> menu = MainMenuOf(editor);
    const RCPtr<LMenuDescriptor> entry = menu ? menu->GetSubMenu(1) : RCPtr<LMenuDescriptor>();
    if (entry && entry->GetItemCount() >= 2)
        MenuLabels(*entry->GetItem(1), "", labels);
    return labels;
}

// The labels to expect: the editor's own fill function is run on a fresh menu for this descriptor.
// Comparing them with ChildrenMenu tells whether the menu on show is up to date with the
// descriptor.
std::vector<std::string> ChildrenOf(const RCPtr<LControlDescriptor>& descriptor)
{
    RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
    LControlEditDlg::FillChildrenMenu(menu, descriptor);
    std::vector<std::string> labels;
    MenuLabels(*menu, "", labels);
    return labels;
}

// Drops the const without copying, so the result points at the very object the control uses and a
// change made through it is a change to that object.
RCPtr<LControlDescriptor> ReloadMutable(const ConstRCPtr<LControlDescriptor>& descriptor)
{
    return RCPtr<LControlDescriptor>(const_cast<LControlDescriptor*>(descriptor.Get()));
}

class ControlEditReloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a display the window is not even tried. The skip leaves SetUp here and the test
        // body does not run, but TearDown still does, with programSkin and mainWindow empty.
        if (std::getenv("DISPLAY") == nullptr || OpenMainWindow(*app, 20, 20) == nullptr)
            GTEST_SKIP() << "no display for windows";
        programSkin = LoadProgramSkin(*app->GetControlFactory(), app->currentSkin);
        ASSERT_TRUE(programSkin);
        // mainWindow is filled in by this call and needs the program skin loaded above.
        app->CreateRootWindowByName(WideString(u"mainControl"), programSkin, RootWindowOptions::kTopLevel, mainWindow);
        ASSERT_TRUE(mainWindow && mainWindow->GetRootControl());
    }
    void TearDown() override
    {
        // Edits committed by a test can still be pending here. The question is put to the class,
        // but the notice that they were exported goes to an editor, so one is opened for it. After
        // a skipped SetUp, Knob() is null.
        if (LControlEditDlg::HasPendingEdits()) {
            if (const RCPtr<LControlEditDlg> any = LControlEditDlg::ShowDialog(Knob()))
                any->OnAppEditsExported(RCPtr<LNotificationDistributor>(), RCPtr<LNotification>());
        }
        // This also closes the editor opened just above. The queues are drained after the closing
        // and before the windows are destroyed, so that work queued by closing still finds them.
        LControlEditDlg::CloseAllEditors();
        Drain();
        OSWindowRegistry::Get().DestroyAll();
    }
    void Drain() { DrainEditorQueues(*app); }
    RCPtr<LControl> MainControl() const { return mainWindow ? mainWindow->GetRootControl() : RCPtr<LControl>(); }
    // Walks down by name from the main control through viewDevice, editorPanel and mixerSettings
    // to the knob. Once a step gives null, the remaining steps keep it null, so the caller gets
    // null and no crash.
    RCPtr<LControl> Knob(const char16_t* name = u"osc1Knob") const
    {
        RCPtr<LControl> control = MainControl();
        for (const char16_t* step : {u"viewDevice", u"editorPanel", u"mixerSettings", name})
            control = control ? control->GetOrCreateChildControl(LControl::Text(step)) : RCPtr<LControl>();
        return control;
    }
    // The combo box on the looklist page, or null if any control on the way is missing or of
    // another kind.
    static RCPtr<LComboBox> SelectedLook(const RCPtr<LControlEditDlg>& editor)
    {
        const RCPtr<LTabControl> tabs(dynamic_cast<LTabControl*>(editor->GetChildControl(LControl::Text(u"tabControl")).Get()));
        const RCPtr<LControl> page = tabs ? tabs->GetPage(LControl::Text(u"looklist")) : RCPtr<LControl>();
        const RCPtr<LControl> panel = page ? page->GetChildControl(LControl::Text(u"panelAddRemoveSelectLook")) : RCPtr<LControl>();
        return RCPtr<LComboBox>(dynamic_cast<LComboBox*>(
            panel ? panel->GetChildControl(LControl::Text(u"comboBoxSelectedLook")).Get() : nullptr));
    }

    SkinSourceFolder source;
    // The plain pointer gives access to ReloadApp's own members, while appHolder holds the
    // reference. It must stay declared before appHolder, which is initialised from it. Members are
    // destroyed in reverse order, so the window and the skin are released before the app, and
    // source goes last.
    ReloadApp* app = new ReloadApp();
    RCPtr<LFrameworkApp> appHolder{app};
    RCPtr<LAppSkin> programSkin;
    RCPtr<LRootWindow> mainWindow;
};

TEST_F(ControlEditReloadTest, AnotherEditorsCommitLeavesEveryControlAsItWas)
{
    // One run: which of the two editors reloads, the other being the one that commits, and which
    // look is selected in it beforehand.
    struct Case {
        const char* what;
        bool knobReloads;
        int32_t look;
    };
    const Case cases[] = {
        {"a knob's editor after the main control's commit, first look", true, 0},
        {"a knob's editor after the main control's commit, another look", true, 1},
        {"the main control's editor after a knob's commit", false, 0},
    };
    for (const Case& c : cases) {
        const RCPtr<LControlEditDlg> mainEditor = LControlEditDlg::ShowDialog(MainControl());
        const RCPtr<LControlEditDlg> knobEditor = LControlEditDlg::ShowDialog(Knob());
        ASSERT_TRUE(mainEditor && knobEditor) << c.what;
        const RCPtr<LControlEditDlg>& reloading = c.knobReloads ? knobEditor : mainEditor;
        const RCPtr<LControlEditDlg>& committing = c.knobReloads ? mainEditor : knobEditor;
        const RCPtr<LComboBox> looks = SelectedLook(reloading);
        ASSERT_TRUE(looks && looks->GetListBox()) << c.what;
        // Look 0 is not set here: the case relies on the editor opening with it, and the index
        // check after the reload would fail otherwise.
        if (c.look > 0) {
            ASSERT_GT(looks->GetListBox()->GetItemCount(), c.look) << c.what;
            looks->SetSelectedIndex(c.look);
        }
        // Work queued by opening the editors and selecting the look must be done before the
        // snapshot, or its effects would later pass for changes made by the reload.
        Drain();
        // Only the address is kept, to be compared after the commit and never followed.
        const LControlDescriptor* loaded = reloading->GetEditedDescriptor().Get();
        const RCPtr<LMenuDescriptor> menu = MainMenuOf(reloading)->GetSubMenu(1);
        const std::vector<std::string> before = ShownLines(*reloading);
        // Guards the comparison below, which an almost empty editor would pass without showing
        // anything.
        ASSERT_GT(before.size(), 100u) << c.what << ": the pages are there";

        // Nothing was edited in the committing editor, so any line that differs afterwards comes
        // from the reload itself. The other editor takes up the commit while the queues are
        // drained.
        EXPECT_EQ(committing->RequestUpdate(false), 0) << c.what;
        Drain();
        // A different descriptor object proves that the reload took place. Without this, an editor
        // that ignored the commit would pass the checks that follow.
        ASSERT_NE(reloading->GetEditedDescriptor().Get(), loaded) << c.what << ": loaded again";
        const std::vector<std::string> after = ShownLines(*reloading);
        EXPECT_EQ(after, before) << c.what << ": " << FirstDifference(before, after);
        EXPECT_EQ(looks->GetSelectedIndex(), c.look) << c.what;
        EXPECT_EQ(MainMenuOf(reloading)->GetSubMenu(1).Get(), menu.Get()) << c.what << ": the same children keep the menu";
        EXPECT_EQ(ChildrenMenu(reloading), ChildrenOf(reloading->GetEditedDescriptor())) << c.what;
        LControlEditDlg::CloseAllEditors();
        Drain();
    }
}

TEST_F(ControlEditReloadTest, ALookListShrunkElsewhereShowsAsInANewEditor)
{
    const RCPtr<LControlEditDlg> first = LControlEditDlg::ShowDialog(Knob());
    const RCPtr<LControlEditDlg> second = LControlEditDlg::ShowDialog(Knob(u"noiseKnob"));
    ASSERT_TRUE(first && second);
    const RCPtr<LSkinDescriptor> skin = first->GetEditedDescriptor()->GetSkinDescriptor();
    ASSERT_TRUE(skin && second->GetEditedDescriptor()->GetSkinDescriptor());
    ASSERT_EQ(skin->GetSkinIdentifier().Get(), second->GetEditedDescriptor()->GetSkinDescriptor()->GetSkinIdentifier().Get())
        << "the two knobs share a skin, so that the looks of one reach the other";
    // Two looks are taken away below, so at least three are needed for one to remain.
    const uint32_t count = skin->GetLookList()->GetCount();
    ASSERT_GT(count, 2u);
    Drain();
    const std::vector<std::string> unchanged = ShownLines(*second);

    // Two looks fewer in the first editor's skin, committed to every descriptor of that skin.
    RCPtr<LookList> fewer = LookList::Create();
    // Written as index + 2 < count to stay clear of an unsigned subtraction. With 5 looks it takes
    // 0, 1 and 2 and leaves out the last two.
    for (uint32_t index = 0; index + 2 < count; ++index)
        fewer->Add(*skin->GetLookList()->GetAt(index));
    skin->SetLookList(fewer);
    EXPECT_EQ(first->RequestUpdate(false), 0);
    Drain();
    EXPECT_EQ(second->GetEditedDescriptor()->GetSkinDescriptor()->GetLookList()->GetCount(), count - 2);
    const std::vector<std::string> reloaded = ShownLines(*second);
    // Shows that the smaller list reached the second editor's controls, and not only its
    // descriptor as checked above.
    EXPECT_NE(reloaded, unchanged);
    const RCPtr<LComboBox> looks = SelectedLook(second);
    ASSERT_TRUE(looks && looks->GetListBox());
    EXPECT_EQ(looks->GetListBox()->GetItemCount(), int32_t(count - 2));

    // The same editor opened anew shows the same.
    const RCPtr<LControlDescriptor> registered = ReloadMutable(Knob(u"noiseKnob")->GetDescriptor())->FindStoredDescriptor();
    ASSERT_TRUE(registered);
    // The second editor must be gone before the same knob is opened again. Its state lives on in
    // reloaded, which holds plain strings.
    LControlEditDlg::CloseAllEditors();
    Drain();
    const RCPtr<LControlEditDlg> fresh = LControlEditDlg::ShowDialog(Knob(u"noiseKnob"));
    ASSERT_TRUE(fresh);
    Drain();
    const std::vector<std::string> opened = ShownLines(*fresh);
    EXPECT_EQ(reloaded, opened) << FirstDifference(reloaded, opened);
}

TEST_F(ControlEditReloadTest, TheGoToChildMenuIsMadeAgainWhenTheChildrenOrTheEntryChange)
{
    const RCPtr<LControlEditDlg> editor = LControlEditDlg::ShowDialog(MainControl());
    ASSERT_TRUE(editor);
    const RCPtr<LMainMenu> mainMenu = MainMenuOf(editor);
    ASSERT_TRUE(mainMenu && mainMenu->GetSubMenu(1));
    const RCPtr<LControlDescriptor> mainDescriptor = editor->GetEditedDescriptor();
    const std::vector<std::string> children = ChildrenMenu(editor);
    // An empty list would also come from a missing entry, and the comparisons below would then say
    // nothing.
    ASSERT_FALSE(children.empty());
    EXPECT_EQ(children, ChildrenOf(mainDescriptor));

    // Another descriptor's children, then the main control's again.
    const RCPtr<LControlDescriptor> knob = ReloadMutable(Knob()->GetDescriptor());
    ASSERT_EQ(editor->SetDescriptor(knob), S_OK);
    EXPECT_EQ(ChildrenMenu(editor), ChildrenOf(editor->GetEditedDescriptor()));
    // The two controls must have different children, otherwise a menu left over from the main
    // control would go unnoticed.
    EXPECT_NE(ChildrenMenu(editor), children);
    ASSERT_EQ(editor->SetDescriptor(mainDescriptor), S_OK);
    EXPECT_EQ(ChildrenMenu(editor), children);

    // The entry given another menu: the children come back into a clone of it.
    const RCPtr<LMenuDescriptor> other = mainMenu->GetSubMenu(1)->Clone();
    ASSERT_GE(other->GetItemCount(), 2u);
    RCPtr<LMenuDescriptor>(other->GetItem(1).Get())->RemoveAllItems();
    mainMenu->SetSubMenu(1, other);
    // Confirms that the new entry starts without children, so the labels found later can only come
    // from the next SetDescriptor.
    ASSERT_TRUE(ChildrenMenu(editor).empty());
    // The descriptor is the one already being edited, so its children are unchanged and the
    // replaced entry is the only reason to make the menu again.
    ASSERT_EQ(editor->SetDescriptor(editor->GetEditedDescriptor()), S_OK);
    EXPECT_EQ(ChildrenMenu(editor), children);
    EXPECT_NE(mainMenu->GetSubMenu(1).Get(), other.Get());
}

} // namespace
} // namespace KX::Testing
