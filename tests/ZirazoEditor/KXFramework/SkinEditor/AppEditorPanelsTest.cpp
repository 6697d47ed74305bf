// The application descriptor editor's skins and children panels and their two dialogs, as the
// editors' skin document dresses them, under a small host of the test's own: the enable rules of
// the skins panel, removal and the stored "CurrentSkinIndex", add and rename of a skin, the suffix
// text, the children's add, edit and remove flows, the context menu and the child dialog's name
// rules. The dialogs run in windows without an OS window whose modal loop is the test's step.

#include "AppEditorTestApp.h"
#include "ControlEditorPanelsTestSupport.h"
#include "tests/ZirazoEditor/KXFramework/Controls/TextBoxTestSupport.h"

#include "KXFramework/Application/SkinSelection.h"
#include "KXFramework/ControlBase/Descriptors/ControlIdentifier.h"
#include "KXFramework/ControlBase/Text/FontDescriptor.h"
#include "KXFramework/ControlBase/Looks/LookDescriptorBase.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/SkinEditor/AddEditAppSkinDlg.h"
#include "KXFramework/SkinEditor/AddEditControlDlg.h"
#include "KXFramework/SkinEditor/AppChildrenPanel.h"
#include "KXFramework/SkinEditor/AppSkinsPanel.h"
#include "KXFramework/ControlBase/Descriptors/MenuDescriptor.h"
#include "KXFramework/Controls/Menu/PopupMenu.h"
#include "KXFramework/System/LIniFileManager.h"
#include "tests/support/ErrorText.h"
#include "tests/support/FakeWindowOSServices.h"
#include "tests/support/TempFolder.h"

#include <functional>
#include <memory>

namespace KX::Testing {
namespace {

// A listener that notes, for each NID_VALUE_CHANGE, how many children the watched skin held then.
class ChildCountProbe : public LNotificationClient {
public:
    // The skin is held by a counted pointer so that its child count can be read later, inside the
    // notification. Register the probe after the panel has been filled, so that only the changes
    // under test are noted.
    ChildCountProbe(const RCPtr<LControl>& panel, const RCPtr<LAppSkin>& skin) : m_skin(skin)
    {
        RegisterNotification(RCPtr<LNotificationDistributor>(panel.Get()), NID_VALUE_CHANGE, 0);
    }
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&) override
    {
        // The count is read while the notice is being delivered. A panel that announced a change
        // halfway through an edit would leave a lower number here, which a check after the click
        // could not show.
        counts.push_back(m_skin->GetControls().GetCount());
    }
    std::vector<uint32_t> counts;

protected:
    // A protected destructor keeps the probe off the stack: it is made with new, held by RCPtr and
    // ended by its reference count.
    ~ChildCountProbe() override = default;

private:
    RCPtr<LAppSkin> m_skin;
};

// Reads one column from the top row down, so that a test can compare content and order at once.
// GetItemText takes the column before the row. A list without rows gives an empty vector.
std::vector<std::string> Column(const LMultiColumnListBox& list, int32_t column)
{
    std::vector<std::string> texts;
    for (int32_t row = 0; row < list.GetItemCount(); ++row)
        texts.push_back(Narrow(list.GetItemText(column, row)));
    return texts;
}

Array<WideString> Texts(std::initializer_list<const char16_t*> texts)
{
    Array<WideString> array;
    for (const char16_t* text : texts)
        array.Add(WideString(text));
    return array;
}

// Turns the array into plain strings that EXPECT_EQ can compare and print. Empty entries are kept,
// which the suffix tests depend on.
std::vector<std::string> Narrowed(const Array<WideString>& texts)
{
    std::vector<std::string> out;
    for (uint32_t index = 0; index < texts.GetCount(); ++index)
        out.push_back(Narrow(*texts.GetAt(index)));
    return out;
}

// Builds a child that names the given skin as its owner and carries a "default" skin descriptor
// for its class. It does not enter the skin: the caller adds it to GetControls(), so the skin has
// to exist first.
RCPtr<LControlDescriptor> TopChild(const char16_t* className, const char16_t* name, const LAppSkin& skin)
{
    RCPtr<LControlDescriptor> child(new LControlDescriptor(WideString(className), WideString(name), skin));
    child->SetSkinDescriptor(
        MakeSkinDescriptor(WideString(u"default"), WideString(className), WideString(), WideString(), WideString()));
    return child;
}

class AppEditorPanelsTest : public ControlEditorPanelsFixtureT<AppEditorTestApp> {
protected:
    AppEditorPanelsTest() { shotFolder = "appedit-1"; }
    void TearDown() override
    {
        // The hook is static and so outlives a single test, while the tests install lambdas that
        // capture local vectors by reference. Replacing it with an empty hook here keeps a later
        // test from calling into a vector that is gone.
        LAppChildrenPanel::SetGoToChildHook(LAppChildrenPanel::GoToChildHook());
        ControlEditorPanelsFixtureT::TearDown();
    }

    // Skins "Dark", "Light--wide_hi" (a font, a string table and two children) and the editors' skin.
    RCPtr<LApplicationDescriptor> ThreeSkins()
    {
        // The tests address these skins by position: 0 is "Dark", 1 is "Light" with its suffixes,
        // 2 is the editors' own skin. A change of order breaks their row numbers and expected
        // results.
        RCPtrArray<LAppSkin> skins;
        // "Dark" has no children, which makes it the empty skin at the end of the children test.
        skins.Add(LAppSkin::Create(AppSkinName(WideString(u"Dark")), {}, {}, RCPtrArray<LControlDescriptor>()));
        RCPtr<LFontDescriptor> font = LFontDescriptor::Create();
        font->family = WideString(u"DejaVu Sans");
        font->size = 12.5f;
        font->style = 1;
        font->xOverflow = 2;
        StringTableEntries entries;
        entries[WideString(u"TITLE")].strings[9] = WideString(u"Light");
        // The suffixes "wide" and "hi" show up in two forms: the full name is "Light--wide_hi",
        // while the suffix column of the panel reads ".wide.hi".
        const RCPtr<LAppSkin> light = LAppSkin::Create(AppSkinName(WideString(u"Light"), Texts({u"wide", u"hi"})),
                                                       ConstRCPtr<LFontDescriptor>(font.Get()),
                                                       LStringTable::Create(entries), RCPtrArray<LControlDescriptor>());
        // The children come after Create because each needs the finished skin as its owner. Their
        // order, "main" and then "about", is the row order the children panel is expected to show.
        light->GetControls().Add(TopChild(u"Framework.Panel", u"main", *light));
        light->GetControls().Add(TopChild(u"Framework.Dialog", u"about", *light));
        skins.Add(light);
        skins.Add(LAppSkin::Create(AppSkinName(SkinEditorAppSkinName()), {}, {}, RCPtrArray<LControlDescriptor>()));
        return LApplicationDescriptor::Create(WideString(u"Test"), skins);
    }
    // Makes a skins panel over the descriptor with the given skin running. The running index goes
    // to the control factory before the panel gets its descriptor, because the first selection
    // follows it. The index is passed on unchecked, so a test may give 7 for three skins. The
    // stored setting is not written here; a test that reads it back sets it first. A panel that
    // could not be made is returned as null.
    RCPtr<LAppSkinsPanel> SkinsPanel(const RCPtr<LApplicationDescriptor>& descriptor, int32_t running)
    {
        app->GetControlFactory()->SetCurrentSkin(running);
        RCPtr<LAppSkinsPanel> panel = Make<LAppSkinsPanel>(u"panelSkins");
        if (panel)
            panel->SetApplicationDescriptor(descriptor);
        return panel;
    }
    // Calls the panel's click handler directly, with the button as the sender and a null
    // notification, so no mouse input is played. The cast picks the handler by panel type, and a
    // panel of neither type is left alone.
    static void Click(LControl& panel, const RCPtr<LButton>& button)
    {
        if (auto* skins = dynamic_cast<LAppSkinsPanel*>(&panel))
            skins->OnButtonClick(RCPtr<LNotificationDistributor>(button.Get()), RCPtr<LNotification>());
        if (auto* children = dynamic_cast<LAppChildrenPanel*>(&panel))
            children->OnButtonClick(RCPtr<LNotificationDistributor>(button.Get()), RCPtr<LNotification>());
    }
    // Packs the state of the three buttons into one string in the order edit, remove, load, with a
    // dash for a disabled one. "--L" thus means that only load is enabled.
    static std::string Enabled(const LAppSkinsPanel& panel)
    {
        return std::string(panel.GetEditButton()->IsEnabled(false) ? "E" : "-") +
               (panel.GetRemoveButton()->IsEnabled(false) ? "R" : "-") + (panel.GetLoadButton()->IsEnabled(false) ? "L" : "-");
    }
    // The skin editor's dialog as the test's step fills it, then OK.
    void AnswerSkinDialog(const char16_t* name, const char16_t* suffixes)
    {
        // The lambda runs later, when a click opens the dialog, so it captures by copy. Only the
        // pointers are copied, not the text, which is why callers pass string literals. The cast
        // to a reference throws if a different dialog opens, and that fails the test. The answer
        // stays in force until another one is set.
        app->onModal = [=](const std::string&, LDialog& dialog) {
            auto& skinDialog = dynamic_cast<LAddEditAppSkinDlg&>(dialog);
            skinDialog.GetNameBox()->SetText(WideString(name));
            skinDialog.GetSuffixesBox()->SetText(WideString(suffixes));
            dialog.EndDialog(DialogResults::kOk);
        };
    }
    void AnswerChildDialog(const char16_t* className, const char16_t* name, const char16_t* skin = nullptr)
    {
        // Works like the skin dialog's answer, with the class and name set in one call. A null
        // skin skips SelectSkin and leaves the dialog's skin choice as SetControl made it.
        app->onModal = [=](const std::string&, LDialog& dialog) {
            auto& childDialog = dynamic_cast<LAddEditControlDlg&>(dialog);
            childDialog.SetControl(WideString(className), WideString(name));
            if (skin != nullptr)
                childDialog.SelectSkin(WideString(skin));
            dialog.EndDialog(DialogResults::kOk);
        };
    }
};

TEST(SkinSuffixText, SplitAndJoin)
{
    // Empty parts count at the start and in the middle, but a dot at the end adds none. "a..b"
    // therefore survives the round trip as three parts, while "a." splits into the single part "a"
    // and joins back without its dot.
    const struct {
        const char16_t* text;
        std::vector<std::string> suffixes;
        const char* joined;
    } cases[] = {
        {u"a.b", {"a", "b"}, "a.b"},
        {u"a..b", {"a", "", "b"}, "a..b"},
        {u".a", {"", "a"}, ".a"},
        {u"a.", {"a"}, "a"},
        {u"", {}, ""},
    };
    for (const auto& test : cases) {
        // The array starts with an old entry to prove that splitting replaces the content instead
        // of appending. For the empty text it must end up empty.
        Array<WideString> suffixes = Texts({u"stale"});
        SplitSkinSuffixes(WideString(test.text), suffixes);
        EXPECT_EQ(Narrowed(suffixes), test.suffixes) << Narrow(WideString(test.text));
        EXPECT_EQ(Narrow(JoinSkinSuffixes(suffixes)), test.joined) << Narrow(WideString(test.text));
    }
    EXPECT_EQ(Narrow(JoinSkinSuffixes(Texts({u"one"}))), "one");
}

TEST_F(AppEditorPanelsTest, SkinRowsMarkTheRunningSkinAndTheButtonsFollowTheSelection)
{
    const RCPtr<LAppSkinsPanel> panel = SkinsPanel(ThreeSkins(), 1);
    ASSERT_TRUE(panel && panel->GetList() && panel->GetLoadButton());
    EXPECT_EQ(Column(*panel->GetList(), 0), (std::vector<std::string>{"Dark", "Light", "Framework.Skinning"}));
    EXPECT_EQ(Column(*panel->GetList(), 1), (std::vector<std::string>{"", ".wide.hi", ""}));
    // Nothing has been selected by hand yet: the panel starts on the row of the running skin, here
    // 1.
    EXPECT_EQ(panel->GetSelectedSkinIndex(), 1);
    // Row 1 is the running skin, which can be loaded again but neither edited nor removed. Row 2
    // is the editors' own skin, for which all three are off. Row 0 is an ordinary skin with
    // everything on. The order makes the buttons go both off and on as the selection moves.
    const struct {
        int32_t row;
        const char* enabled;
    } cases[] = {{1, "--L"}, {2, "---"}, {0, "ERL"}};
    for (const auto& test : cases) {
        panel->GetList()->SetSelectedIndex(test.row, -1, true);
        EXPECT_EQ(Enabled(*panel), test.enabled) << "row " << test.row;
    }
    // The alternate look marks the running skin and does not follow the selection, which the loop
    // above has left on row 0.
    for (int32_t row = 0; row < 3; ++row)
        EXPECT_EQ(panel->GetList()->GetColumn(0)->IsItemAlternate(row), row == 1) << row;
    // A running index past the skins selects nothing: all three are off.
    const RCPtr<LAppSkinsPanel> none = SkinsPanel(ThreeSkins(), 7);
    EXPECT_EQ(none->GetSelectedSkinIndex(), -1);
    EXPECT_EQ(Enabled(*none), "---");
    // Without a selection the name query gives an empty name, so a caller must not take its result
    // as proof that a skin is selected.
    EXPECT_EQ(Narrow(none->GetSelectedSkinName().GetFullName()), "");
}

TEST_F(AppEditorPanelsTest, RemovingASkinBeforeTheRunningOneLowersTheStoredIndex)
{
    // Removing skin 0 while 2 runs moves the running skin down one place, so its index becomes 1
    // in the factory and in the settings. Removing 1 while 0 runs shifts nothing that matters.
    // Index 3 is one past the end of three skins. In the first case the selection ends on 0
    // although 1 is running, so the two are separate values.
    const struct {
        int32_t running;
        int32_t removed;
        HRESULT result;
        int32_t runningAfter;
        int32_t selectedAfter;
    } cases[] = {
        {2, 0, S_OK, 1, 0},
        {0, 1, S_OK, 0, 0},
        {0, 3, E_FAIL, 0, 0},
        {0, 2, E_FAIL, 0, 0}, // the editors' own skin stays
    };
    for (const auto& test : cases) {
        // Each case gets a fresh descriptor because a successful removal changes it.
        const RCPtr<LApplicationDescriptor> descriptor = ThreeSkins();
        // The setting is written beforehand so that the refused cases can show it untouched, and
        // the first case can show it going from 2 to 1.
        app->settings->SetInt(app->userSettings, WideString(kCurrentSkinIndexKey), test.running);
        const RCPtr<LAppSkinsPanel> panel = SkinsPanel(descriptor, test.running);
        // Listening starts once the panel is filled, so the log holds just what RemoveSkin sends:
        // one notice on success and none on a refusal.
        const RCPtr<NotificationLog> log = Listen(RCPtr<LControl>(panel.Get()));
        EXPECT_EQ(panel->RemoveSkin(test.removed), test.result) << test.removed;
        EXPECT_EQ(app->GetControlFactory()->GetCurrentSkin(), test.runningAfter);
        EXPECT_EQ(app->StoredSkinIndex(), test.runningAfter);
        EXPECT_EQ(panel->GetSelectedSkinIndex(), test.selectedAfter);
        EXPECT_EQ(log->entries.size(), test.result == S_OK ? 1u : 0u);
        EXPECT_EQ(descriptor->GetAppSkins().GetCount(), test.result == S_OK ? 2u : 3u);
    }
    // With one skin left nothing is removed.
    RCPtrArray<LAppSkin> one;
    one.Add(LAppSkin::Create(AppSkinName(WideString(u"Only")), {}, {}, RCPtrArray<LControlDescriptor>()));
    const RCPtr<LAppSkinsPanel> panel = SkinsPanel(LApplicationDescriptor::Create(WideString(u"One"), one), 0);
    EXPECT_EQ(panel->RemoveSkin(0), E_FAIL);
}

TEST_F(AppEditorPanelsTest, TheRemoveButtonAsksWithTheFullName)
{
    const RCPtr<LApplicationDescriptor> descriptor = ThreeSkins();
    const RCPtr<LAppSkinsPanel> panel = SkinsPanel(descriptor, 0);
    // Skin 0 is running, so row 1 may be removed. The handler takes its target from this
    // selection.
    panel->GetList()->SetSelectedIndex(1, -1, true);
    app->answer = DialogResults::kNo;
    Click(*panel, panel->GetRemoveButton());
    ASSERT_EQ(app->questions.size(), 1u);
    // The question names the skin with its suffixes, "Light--wide_hi", because several skins may
    // share the short name "Light".
    EXPECT_EQ(app->questions[0], "Remove Skin: Are you sure you want to remove Skin: Light--wide_hi (4)");
    EXPECT_EQ(descriptor->GetAppSkins().GetCount(), 3u);
    app->answer = DialogResults::kYes;
    Click(*panel, panel->GetRemoveButton());
    EXPECT_EQ(descriptor->GetAppSkins().GetCount(), 2u);
}

TEST_F(AppEditorPanelsTest, AddCopiesTheSelectedSkinAndEditRenamesInPlace)
{
    const RCPtr<LApplicationDescriptor> descriptor = ThreeSkins();
    // Keeping a pointer to the original lets the test tell a copy from the same object, both after
    // the add and after the rename.
    const RCPtr<LAppSkin> light = *descriptor->GetAppSkins().GetAt(1);
    const RCPtr<LAppSkinsPanel> panel = SkinsPanel(descriptor, 0);
    const RCPtr<NotificationLog> log = Listen(RCPtr<LControl>(panel.Get()));
    panel->GetList()->SetSelectedIndex(1, -1, true);
    AnswerSkinDialog(u"Copy", u"x.y");
    Click(*panel, panel->GetAddButton());
    ASSERT_EQ(descriptor->GetAppSkins().GetCount(), 4u);
    // The new skin goes to the end, index 3, so the indices of the existing skins, including the
    // running one, stay valid.
    const RCPtr<LAppSkin> copy = *descriptor->GetAppSkins().GetAt(3);
    EXPECT_EQ(Narrow(copy->GetFullName()), "Copy--x_y");
    ASSERT_TRUE(copy->GetFont());
    // The font is duplicated: a different object with equal text. The string table, by contrast,
    // is shared between the two skins, as the pointer comparison below shows, so a change made to
    // that object would be seen in both.
    EXPECT_NE(copy->GetFont().Get(), light->GetFont().Get());
    EXPECT_EQ(Narrow(copy->GetFont()->ToString()), Narrow(light->GetFont()->ToString()));
    EXPECT_EQ(copy->GetStringTable().Get(), light->GetStringTable().Get());
    ASSERT_EQ(copy->GetControls().GetCount(), 2u);
    // Every child must be a new descriptor owned by the new skin. The originals are checked as
    // well, since copying the pointers and then renaming the owner would have changed them too.
    for (uint32_t index = 0; index < 2; ++index) {
        const RCPtr<LControlDescriptor>& child = *copy->GetControls().GetAt(index);
        EXPECT_NE(child.Get(), light->GetControls().GetAt(index)->Get());
        EXPECT_EQ(Narrow(child->GetOwnerSkinName()), "Copy--x_y");
        EXPECT_EQ(Narrow((*light->GetControls().GetAt(index))->GetOwnerSkinName()), "Light--wide_hi");
    }
    EXPECT_EQ(Column(*panel->GetList(), 1).back(), ".x.y");
    // The whole add, with its font and children, gives a single notice.
    EXPECT_EQ(log->entries, (std::vector<std::string>{"panelSkins:NID_VALUE_CHANGE"}));

    // Edit: the selected skin is renamed where it stands and its children follow.
    panel->GetList()->SetSelectedIndex(1, -1, true);
    AnswerSkinDialog(u"Bright", u"");
    Click(*panel, panel->GetEditButton());
    // The address is unchanged, so whoever holds a pointer to this skin sees the new name.
    EXPECT_EQ(descriptor->GetAppSkins().GetAt(1)->Get(), light.Get());
    EXPECT_EQ(Narrow(light->GetFullName()), "Bright");
    EXPECT_EQ(Narrow((*light->GetControls().GetAt(0))->GetOwnerSkinName()), "Bright");
    // After the rename a child and its skin descriptor must still refer to the very same
    // identifier object, not merely to an equal one. Otherwise the two could name different owners
    // after a later change.
    EXPECT_EQ((*light->GetControls().GetAt(0))->GetSkinDescriptor()->GetControlIdentifier().Get(),
              (*light->GetControls().GetAt(0))->GetIdentifier().Get());
    EXPECT_EQ(app->shown, (std::vector<std::string>{"dialogAddEditSkin", "dialogAddEditSkin"}));
}

TEST_F(AppEditorPanelsTest, TheSkinDialogShowsTheEditedSkinAndHoldsAnEmptyName)
{
    const RCPtr<LAddEditAppSkinDlg> dialog = Make<LAddEditAppSkinDlg>(u"dialogAddEditSkin");
    ASSERT_TRUE(dialog && dialog->GetNameBox() && dialog->GetSuffixesBox());
    Array<AppSkinName> names;
    for (const char16_t* name : {u"A", u"B", u"C", u"D", u"E"})
        names.Add(AppSkinName(WideString(name), Texts({u"s1", u"", u"s3"})));
    // The index -1 stands for adding. The call returns E_FAIL because there is no skin to show,
    // yet it still sets the title to "Add Skin", so this result does not mean the dialog is
    // unusable.
    EXPECT_EQ(dialog->SetSkinNames(names, -1), E_FAIL);
    EXPECT_EQ(Narrow(dialog->GetText()), "Add Skin");
    EXPECT_EQ(dialog->SetSkinNames(names, 2), S_OK);
    EXPECT_EQ(Narrow(dialog->GetText()), "Edit Skin");
    EXPECT_EQ(Narrow(dialog->GetNameBox()->GetText()), "C");
    // The empty middle suffix is kept as two dots in a row, so the text splits back into the same
    // three suffixes.
    EXPECT_EQ(Narrow(dialog->GetSuffixesBox()->GetText()), "s1..s3");
    // Index 5 is one past the last of the five names. The call fails, but the dialog still holds
    // all five.
    EXPECT_EQ(dialog->SetSkinNames(names, 5), E_FAIL);
    EXPECT_EQ(dialog->GetSkinNames().GetCount(), 5u);

    // The name is filled in first to show that a failed read leaves the caller's value alone.
    AppSkinName read(WideString(u"unchanged"));
    dialog->GetNameBox()->SetText(WideString());
    EXPECT_EQ(dialog->GetSkinName(read), E_FAIL);
    EXPECT_EQ(Narrow(read.name), "unchanged");
    // An empty name blocks only OK: EndDialog returns false and the dialog stays open, while
    // Cancel still gets through.
    EXPECT_FALSE(dialog->EndDialog(DialogResults::kOk));
    EXPECT_TRUE(dialog->EndDialog(DialogResults::kCancel));
    // Only a name of length zero is refused. Blanks are neither trimmed nor rejected, so two
    // spaces come back as two spaces.
    dialog->GetNameBox()->SetText(WideString(u"  "));
    EXPECT_EQ(dialog->GetSkinName(read), S_OK);
    EXPECT_EQ(Narrow(read.name), "  ");
}

TEST_F(AppEditorPanelsTest, ChildrenAddEditAndRemove)
{
    const RCPtr<LApplicationDescriptor> descriptor = ThreeSkins();
    const RCPtr<LAppSkin> skin = *descriptor->GetAppSkins().GetAt(1);
    const RCPtr<LAppChildrenPanel> panel = Make<LAppChildrenPanel>(u"panelAppChildren");
    ASSERT_TRUE(panel && panel->GetList() && panel->GetAddButton());
    // A null skin is refused with an error; to show an empty list, pass a skin without children,
    // as the end of this test does.
    EXPECT_EQ(panel->SetAppSkin(RCPtr<LAppSkin>()), E_INVALIDARG);
    ASSERT_EQ(panel->SetAppSkin(skin), S_OK);
    EXPECT_EQ(Column(*panel->GetList(), 1), (std::vector<std::string>{"main", "about"}));
    EXPECT_EQ(panel->GetList()->GetSelectedIndex(), 0);
    // The probe is attached after the first SetAppSkin, and it keeps listening through all the
    // steps below. Each step clears the counts before it begins.
    const RCPtr<ChildCountProbe> probe(new ChildCountProbe(RCPtr<LControl>(panel.Get()), skin));

    // Add with a class that has no registered skin: "<class>:<name>" with the first named look.
    AnswerChildDialog(u"Test.NoSkinClass", u"probe");
    Click(*panel, panel->GetAddButton());
    ASSERT_EQ(skin->GetControls().GetCount(), 3u);
    const RCPtr<LControlDescriptor> added = *skin->GetControls().GetAt(2);
    EXPECT_EQ(Narrow(added->GetClassName()), "Test.NoSkinClass");
    EXPECT_EQ(Narrow(added->GetControlName()), "probe");
    ASSERT_TRUE(added->GetSkinDescriptor());
    EXPECT_EQ(Narrow(added->GetSkinDescriptor()->GetSkinName()), "Test.NoSkinClass:probe");
    StringArrayT<char16_t, char> lookNames;
    // The expected look is taken from the list of registered names instead of being written out,
    // so the test keeps working when looks are added or reordered. The assertion after it guards
    // the access to entry 0.
    LLookDescriptorBase::GetLookNames(lookNames, false);
    ASSERT_GT(lookNames.GetCount(), 0u);
    ASSERT_TRUE(added->GetSkinDescriptor()->GetLookList());
    ASSERT_EQ(added->GetSkinDescriptor()->GetLookList()->GetCount(), 1u);
    // Comparing addresses shows that the child refers to the shared named look and has no copy of
    // its own.
    EXPECT_EQ((*added->GetSkinDescriptor()->GetLookList()->GetAt(0))->GetContent().Get(),
              LLookDescriptorBase::GetNamedLook(*lookNames.GetAt(0), true).Get());
    EXPECT_EQ(probe->counts, (std::vector<uint32_t>{3}));

    // Edit the first child: it comes back last, renamed, and one change notice follows once the
    // skin holds it again.
    probe->counts.clear();
    panel->GetList()->SetSelectedIndex(0, -1, true);
    AnswerChildDialog(u"Framework.Panel", u"mainRenamed");
    Click(*panel, panel->GetEditButton());
    EXPECT_EQ(Column(*panel->GetList(), 1), (std::vector<std::string>{"about", "probe", "mainRenamed"}));
    // A notice sent between taking the child out and putting it back would have recorded 2, and a
    // second notice would have added another entry.
    EXPECT_EQ(probe->counts, (std::vector<uint32_t>{3}));

    // Remove answered No keeps it; Yes removes the last child of that name.
    probe->counts.clear();
    // This second "about" has another class, which makes it possible to tell which of the two
    // goes. It is added straight to the skin, behind the panel's back, so SetAppSkin has to be
    // called again to rebuild the rows.
    skin->GetControls().Add(TopChild(u"Framework.Label", u"about", *skin));
    panel->SetAppSkin(skin);
    panel->GetList()->SetSelectedIndex(0, -1, true);
    app->answer = DialogResults::kNo;
    Click(*panel, panel->GetRemoveButton());
    EXPECT_EQ(skin->GetControls().GetCount(), 4u);
    app->answer = DialogResults::kYes;
    Click(*panel, panel->GetRemoveButton());
    EXPECT_EQ(app->questions.back(), "Remove Control: Are you sure you want to remove Control: about (4)");
    // Row 0, the dialog named "about", was selected, but removal goes by name and takes the last
    // match. Of Dialog, NoSkinClass, Panel and Label it is the Label that disappears, and the
    // selected row's own child remains.
    EXPECT_EQ(Column(*panel->GetList(), 0), (std::vector<std::string>{"Framework.Dialog", "Test.NoSkinClass", "Framework.Panel"}));
    // One entry for the whole step: neither the second SetAppSkin nor the answer No sends a change
    // notice, and the removal is announced when the skin is already down to 3.
    EXPECT_EQ(probe->counts, (std::vector<uint32_t>{3}));

    // A skin without children: no rows, edit and remove off, add on.
    const RCPtr<LAppSkin> empty = *descriptor->GetAppSkins().GetAt(0);
    panel->SetAppSkin(empty);
    EXPECT_EQ(panel->GetList()->GetItemCount(), 0);
    EXPECT_FALSE(panel->GetEditButton()->IsEnabled(false));
    EXPECT_FALSE(panel->GetRemoveButton()->IsEnabled(false));
    EXPECT_TRUE(panel->GetAddButton()->IsEnabled(false));
}

TEST_F(AppEditorPanelsTest, TheContextMenuGoesToTheSelectedChild)
{
    const RCPtr<LApplicationDescriptor> descriptor = ThreeSkins();
    const RCPtr<LAppChildrenPanel> panel = Make<LAppChildrenPanel>(u"panelAppChildren");
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->GetContextMenu());
    std::vector<std::string> calls;
    // The hook stands in for the actual navigation and notes its arguments. The suffix "+window"
    // makes the two menu commands distinguishable in one list of strings.
    LAppChildrenPanel::SetGoToChildHook([&](LControl&, const WideString& name, bool createWindow) {
        calls.push_back(Narrow(name) + (createWindow ? "+window" : ""));
    });
    // Plays the choice of a menu item. The item is looked up by its notification name, so the
    // order in the menu does not matter, and its index travels in the activation parameter. If no
    // item matches, nothing is sent and the comparison at the end comes up one call short.
    const auto choose = [&](const char16_t* notification) {
        const RCPtr<LMenuDescriptor>& menu = panel->GetContextMenu();
        for (uint32_t index = 0; index < menu->GetItemCount(); ++index)
            if (menu->GetItem(index)->GetNotificationName() == WideString(notification)) {
                RCPtr<LNotification> chosen;
                LNotification::Create(chosen, notification,
                                      ConstRCPtr<LRefCountedObject>(LMenuActivationParam::Create(menu, int32_t(index)).Get()));
                panel->ReceiveNotification(RCPtr<LNotificationDistributor>(), chosen);
            }
    };
    // No skin has been set and no row is selected here. The hook is called all the same, with an
    // empty name, so a hook has to cope with that.
    choose(LAppChildrenPanel::kGoToChildNotification);
    panel->SetAppSkin(*descriptor->GetAppSkins().GetAt(1));
    panel->GetList()->SetSelectedIndex(1, -1, true);
    choose(LAppChildrenPanel::kGoToChildNotification);
    choose(LAppChildrenPanel::kGoToControlNotification);
    EXPECT_EQ(calls, (std::vector<std::string>{"", "about", "about+window"}));
}

TEST_F(AppEditorPanelsTest, TwoContextMenusGiveNoMenu)
{
    const int32_t index = editorSkin->FindSubControlIndex(WideString(u"panelAppChildren"));
    ASSERT_GE(index, 0);
    // The panel's descriptor is duplicated so that the new string table does not alter the
    // editors' skin document that the fixture holds.
    const RCPtr<LControlDescriptor> twoMenus = (*editorSkin->GetControls().GetAt(uint32_t(index)))->Duplicate(WideString());
    StringTableEntries entries;
    // The keys begin with two different prefixes, CONTEXT_MENU1 and CONTEXT_MENU2, and so describe
    // two menus of one item each. The panel does not pick one of them: it ends up with no context
    // menu.
    entries[WideString(u"CONTEXT_MENU1.0.NID_MENU_GOTO_CHILD")].strings[9] = WideString(u"Go To Child");
    entries[WideString(u"CONTEXT_MENU2.0.NID_MENU_GOTO_CONTROL")].strings[9] = WideString(u"Go To Control");
    twoMenus->SetStringTable(LStringTable::Create(entries));
    const RCPtr<LAppChildrenPanel> panel(
        dynamic_cast<LAppChildrenPanel*>(app->GetControlFactory()->CreateControl(ConstRCPtr<LControlDescriptor>(twoMenus), host).Get()));
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->GetContextMenu());
    std::vector<std::string> calls;
    LAppChildrenPanel::SetGoToChildHook([&](LControl&, const WideString& name, bool) { calls.push_back(Narrow(name)); });
    RCPtr<LNotification> chosen;
    // The notification carries the right name but no activation parameter, since there is no menu
    // to build one from. Without a menu the panel must ignore it and leave the hook alone.
    LNotification::Create(chosen, LAppChildrenPanel::kGoToChildNotification, ConstRCPtr<LRefCountedObject>());
    panel->ReceiveNotification(RCPtr<LNotificationDistributor>(), chosen);
    EXPECT_TRUE(calls.empty());
}

TEST_F(AppEditorPanelsTest, TheChildDialogFiltersNamesAndRefusesNamesInUse)
{
    const RCPtr<LAddEditControlDlg> dialog = Make<LAddEditControlDlg>(u"dialogAddEditChildControl");
    ASSERT_TRUE(dialog && dialog->GetNameBox() && dialog->GetClassBox() && dialog->GetOkButton());
    // The 62 characters are 26 small letters, 26 capitals and 10 digits, as the string below
    // spells out.
    EXPECT_EQ(dialog->GetNameBox()->GetCharacterFilter().GetLength(), 62u);
    EXPECT_EQ(Narrow(LAddEditControlDlg::NameCharacters()),
              "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890");
    EXPECT_FALSE(dialog->GetOkButton()->IsEnabled(false));
    StringArrayT<char16_t, char> inUse;
    inUse.Add(WideString(u"knob1"));
    dialog->SetExistingNames(inUse);
    const struct {
        // Names are compared without regard to case, so "KNOB1" collides with the existing
        // "knob1". An empty name is refused too. The accepted name stands between refused ones so
        // that the button has to switch on and then off again.
        const char16_t* text;
        bool ok;
    } cases[] = {{u"KNOB1", false}, {u"knob2", true}, {u"", false}, {u"knob1", false}};
    for (const auto& test : cases) {
        dialog->GetNameBox()->SetText(WideString(test.text));
        EXPECT_EQ(dialog->GetOkButton()->IsEnabled(false), test.ok) << Narrow(WideString(test.text));
    }
    // Typing refuses what is not a letter or a digit; text set by the program is shown unchanged.
    dialog->GetNameBox()->SetText(WideString());
    // The characters go in one at a time through the key hook, where the filter applies. Of the
    // nine typed, the underscore, hyphen, space, dot and accented letter are dropped, which leaves
    // "abc9".
    for (const char16_t character : std::u16string(u"a_b- .\u00e9c9"))
        dialog->GetNameBox()->OnKeyHook(KeyEvent(KeyCode::FromCharacter(character, 0)));
    EXPECT_EQ(Narrow(dialog->GetNameBox()->GetText()), "abc9");
    // SetControl does not pass through the filter: "a_b" keeps its underscore and is read back
    // unchanged, so an existing child with such a name can still be edited. The call also turns
    // the title to that of an edit.
    EXPECT_EQ(dialog->SetControl(WideString(u"Framework.Button"), WideString(u"a_b")), S_OK);
    EXPECT_EQ(Narrow(dialog->GetNameBox()->GetText()), "a_b");
    EXPECT_EQ(Narrow(dialog->GetText()), "Edit Child Control");
    WideString className, name;
    EXPECT_EQ(dialog->GetControl(className, name), S_OK);
    EXPECT_EQ(Narrow(className) + "/" + Narrow(name), "Framework.Button/a_b");
    // An empty skin name gives 1, which is neither S_OK nor the E_FAIL that an unknown name gets
    // in the next test.
    EXPECT_EQ(dialog->SelectSkin(WideString()), 1);
}

TEST_F(AppEditorPanelsTest, AClassWithoutSkinsMayBeConfirmedWithoutSkin)
{
    const RCPtr<LAddEditControlDlg> dialog = Make<LAddEditControlDlg>(u"dialogAddEditChildControl");
    ASSERT_TRUE(dialog);
    // The number of listed classes depends on what is registered, so the test compares against the
    // count taken beforehand. An unknown class is appended, which makes this count the index of
    // its new row.
    const int32_t before = dialog->GetClassBox()->GetListBox()->GetItemCount();
    EXPECT_EQ(dialog->SetControl(WideString(u"Test.Unlisted"), WideString(u"x")), S_OK);
    EXPECT_EQ(dialog->GetClassBox()->GetListBox()->GetItemCount(), before + 1);
    EXPECT_EQ(Narrow(dialog->GetClassBox()->GetListBox()->GetItemText(before)), "Test.Unlisted");
    EXPECT_EQ(dialog->GetSkinList()->GetItemCount(), 0);
    // The old text shows that GetSkin clears its output when no skin is selected. It returns 1 in
    // that case, not an error, and so OK is accepted further down.
    WideString skin(u"stale");
    EXPECT_EQ(dialog->GetSkin(skin), 1);
    EXPECT_EQ(Narrow(skin), "");
    EXPECT_EQ(dialog->SelectSkin(WideString(u"missing")), E_FAIL);
    EXPECT_TRUE(dialog->EndDialog(DialogResults::kOk));
    // A control without a class name is refused, even though its own name is valid.
    EXPECT_EQ(dialog->SetControl(WideString(), WideString(u"x")), E_FAIL);
}

TEST_F(AppEditorPanelsTest, Screenshots)
{
    // The font family is faked before the first dialog is made, so that the text in every picture
    // is set with the same known family.
    FakeFamilies({u"DejaVu Sans"});
    const RCPtr<LAddEditAppSkinDlg> skinDialog = Make<LAddEditAppSkinDlg>(u"dialogAddEditSkin");
    ASSERT_TRUE(skinDialog);
    Array<AppSkinName> names;
    names.Add(AppSkinName(WideString(u"Light"), Texts({u"wide", u"hi"})));
    // Index 0 opens the dialog in its edit form, so the picture shows filled boxes: the name
    // "Light" and the suffixes "wide.hi".
    skinDialog->SetSkinNames(names, 0);
    Paint("appedit-skin-dialog", *skinDialog);
    skinDialog->SetVisible(false);

    const RCPtr<LAddEditControlDlg> childDialog = Make<LAddEditControlDlg>(u"dialogAddEditChildControl");
    ASSERT_TRUE(childDialog);
    childDialog->SetControl(WideString(u"Framework.Button"), WideString(u"buttonOK"));
    Paint("appedit-child-dialog", *childDialog);
    childDialog->SetVisible(false);

    // Skin 1 is running, so the picture has the running mark and the first selection on the same
    // row, with load as the only enabled one of edit, remove and load.
    const RCPtr<LAppSkinsPanel> skins = SkinsPanel(ThreeSkins(), 1);
    ASSERT_TRUE(skins);
    Paint("appedit-skins-panel", *skins);
}

} // namespace
} // namespace KX::Testing
