// The rename-or-branch dialog in its own window, made from the editors' skin as every opener
// makes it: the title, the names in use that keep OK disabled, the three modes and the answers.

#include "SkinDialogTestSupport.h"
#include "tests/ZirazoEditor/KXFramework/Controls/TextBoxTestSupport.h"

#include "KXFramework/SkinEditor/RenameSkinDlg.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace KX::Testing {
namespace {

// Drives the dialog through its public controls and compares what they show with what the dialog
// answers. A test loads the kind, the current name and the names in use with
// PrepareComponentRename, may then call ShowModeButtons, enters a new name and reads OK, the title
// or the answer calls. That order matters, because preparing hides the mode buttons again. A name
// gets in either whole through SetText or, with TypeInto, as one key event per character, so both
// ways of changing the box are covered.
void TypeInto(LTextBox& box, const std::u16string& characters)
{
    for (const char16_t character : characters)
        box.OnKeyHook(KeyEvent(KeyCode::FromCharacter(character, 0)));
}

// Entries keep the order of the braces, so a position in the list is the index FindExactString
// reports. An empty literal becomes a real entry, which some tests rely on.
WideStringArray RenameNames(std::initializer_list<const char16_t*> names)
{
    WideStringArray array;
    for (const char16_t* name : names)
        array.Add(WideString(name));
    return array;
}

TEST(FindExactString, ComparesCodeUnitForCodeUnit)
{
    // The equal strings sit at 0 and 3 and the empty one at 2, so each expected index can come
    // from one entry only.
    const WideStringArray names = RenameNames({u"Panel", u"panelB", u"", u"Panel"});
    EXPECT_EQ(FindExactString(names, WideString(u"Panel")), 0) << "the first of two equal strings";
    EXPECT_EQ(FindExactString(names, WideString(u"panel")), -1) << "case matters";
    EXPECT_EQ(FindExactString(names, WideString(u"panelB")), 1);
    // An empty search string is compared like any other and finds the stored empty entry; it does
    // not mean "nothing to look for".
    EXPECT_EQ(FindExactString(names, WideString()), 2);
    EXPECT_EQ(FindExactString(names, WideString(u"Panel ")), -1);
    EXPECT_EQ(FindExactString(WideStringArray(), WideString()), -1) << "an empty array holds nothing";
}

class RenameSkinDlgTest : public SkinDialogFixture<LRenameSkinDlg> {
protected:
    void SetUp() override
    {
        // The base goes first because it supplies the dialog. A skip or fatal failure in there
        // only returns to this point, so both are checked before the dialog is dereferenced.
        SkinDialogFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The helpers below dereference these controls without a check, so a missing one has to
        // stop the test before its body runs.
        ASSERT_TRUE(dialog->GetNewNameBox() && dialog->GetOkButton() && dialog->GetBranchButton());
    }
    void TypeName(const std::u16string& text) { dialog->GetNewNameBox()->SetText(WideString(text.c_str())); }
    bool OkEnabled() const { return dialog->GetOkButton()->IsEnabled(false); }
    // The dialog's text, checked against its window's title.
    std::string Title() const
    {
        // A mismatch is recorded without ending the test, and the dialog's text is still returned
        // for the caller's own comparison.
        EXPECT_EQ(ToUtf8(dialog->GetText()), ToUtf8(WideString(dialog->GetRootWindowRef()->GetTitle())));
        return ToUtf8(dialog->GetText());
    }
    // Not the opposite of ModeButtonsHidden: with only some of the three displayed both return
    // false, so a half-switched group fails whichever state a test expects.
    bool ModeButtonsShown() const
    {
        return dialog->GetRenameAllButton()->IsDisplayed(false) && dialog->GetBranchButton()->IsDisplayed(false) &&
               dialog->GetBranchRevertButton()->IsDisplayed(false);
    }
    bool ModeButtonsHidden() const
    {
        return !dialog->GetRenameAllButton()->IsDisplayed(false) && !dialog->GetBranchButton()->IsDisplayed(false) &&
               !dialog->GetBranchRevertButton()->IsDisplayed(false);
    }
};

TEST_F(RenameSkinDlgTest, StartsWithRenameAllCheckedOkDisabledAndTheCurrentNameReadOnly)
{
    EXPECT_TRUE(dialog->GetRenameAllButton()->IsChecked());
    EXPECT_FALSE(dialog->GetBranchButton()->IsChecked());
    EXPECT_FALSE(OkEnabled());
    EXPECT_EQ(ToUtf8(dialog->GetNewNameBox()->GetText()), "");
    EXPECT_TRUE(ModeButtonsShown()) << "as the descriptor shows them";
    EXPECT_EQ(Title(), "Rename/Branch Skin") << "set when the dialog joined its window";

    EXPECT_EQ(dialog->PrepareComponentRename(WideString(u"Look"), WideString(u"knobLook"), RenameNames({u"knobLook"})), S_OK);
    LTextBox& current = *dialog->GetCurrentNameBox();
    EXPECT_EQ(ToUtf8(current.GetText()), "knobLook");
    // With the caret at the end, an accepted key would give "knobLookX", so an unchanged text
    // shows that the key was refused.
    current.SetCaretPosition(current.GetTextLength(), true);
    TypeInto(current, u"X");
    EXPECT_EQ(ToUtf8(current.GetText()), "knobLook") << "the current name cannot be edited";
}

// One row of the title table. showModes says whether ShowModeButtons(true) follows the prepare;
// the skin kind appears with both values because its title depends on it.
struct TitleCase {
    const char16_t* kind;
    bool showModes;
    const char* title;
};

TEST_F(RenameSkinDlgTest, TheTitleNamesTheKindOrTheBranch)
{
    const TitleCase cases[] = {
        {LRenameSkinDlg::kKindVisualPart, false, "Rename Visual Part"},
        {LRenameSkinDlg::kKindNonClientList, false, "Rename NonClientList"},
        {LRenameSkinDlg::kKindLook, false, "Rename Look"},
        {LRenameSkinDlg::kKindControlClass, false, "Rename Control Class"},
        {LRenameSkinDlg::kKindSkin, true, "Rename/Branch Skin"},
        {LRenameSkinDlg::kKindSkin, false, "Rename Skin"},
    };
    // All rows share one dialog, so each prepare also has to undo the row before. The last row
    // expects "Rename Skin" straight after a row that had the mode buttons up.
    for (const TitleCase& row : cases) {
        dialog->PrepareComponentRename(WideString(row.kind), WideString(u"old"), WideStringArray());
        EXPECT_TRUE(ModeButtonsHidden()) << "preparing hides the mode buttons";
        if (row.showModes) {
            dialog->ShowModeButtons(true);
            EXPECT_TRUE(ModeButtonsShown());
        }
        EXPECT_EQ(Title(), row.title);
        EXPECT_EQ(ToUtf8(dialog->GetTitle()), row.title);
    }
    // A branch button without a size does not count as shown.
    dialog->PrepareComponentRename(WideString(u"Skin"), WideString(u"old"), WideStringArray());
    // Zero width is enough, even with a height of 20: the title then falls back to the plain
    // rename form although the buttons were asked for.
    dialog->GetBranchButton()->SetRect({0, 0, 0, 20});
    dialog->ShowModeButtons(true);
    EXPECT_EQ(Title(), "Rename Skin");
}

TEST_F(RenameSkinDlgTest, OkNeedsANameThatIsNotInUseCaseMatters)
{
    dialog->PrepareComponentRename(WideString(u"Skin"), WideString(u"Panel"), RenameNames({u"Panel", u"panelB"}));
    // "Panel" comes first and last, so OK is also seen going back to disabled after a row that
    // enabled it. "panel" and "panelb" differ from names in use by case alone and are accepted.
    struct Row {
        const char16_t* typed;
        bool ok;
    } rows[] = {{u"Panel", false}, {u"panel", true}, {u"", false}, {u"panelB", false}, {u"panelb", true}, {u"Panel", false}};
    for (const Row& row : rows) {
        TypeName(row.typed);
        EXPECT_EQ(OkEnabled(), row.ok) << ToUtf8(WideString(row.typed));
    }
    // Keys typed into the box count as well.
    TypeName(u"");
    TypeInto(*dialog->GetNewNameBox(), u"Pane");
    EXPECT_TRUE(OkEnabled());
    // The fifth key completes "Panel", which is in use, so OK must be worked out again on each key
    // and not just when the whole text is set.
    TypeInto(*dialog->GetNewNameBox(), u"l");
    EXPECT_FALSE(OkEnabled()) << "typing the current name back";
}

TEST_F(RenameSkinDlgTest, TheAnswersKeepANameInUseOut)
{
    dialog->PrepareComponentRename(WideString(u"Visual Part"), WideString(u"Panel"), RenameNames({u"Panel", u"panelB"}));
    // The marker text tells a name that was written from one that was left alone.
    WideString name(u"before");
    TypeName(u"Panel");
    // Failure does not protect the output here, so a caller must look at the result before using
    // the name.
    EXPECT_EQ(dialog->GetNewName(name), E_FAIL);
    EXPECT_EQ(ToUtf8(name), "Panel") << "GetNewName always writes the name";
    TypeName(u"panel");
    EXPECT_EQ(dialog->GetNewName(name), S_OK);
    EXPECT_EQ(ToUtf8(name), "panel");
    TypeName(u"");
    // OK stays disabled for an empty name, but this call accepts it. The two checks differ: the
    // answer only tests whether the name is in use.
    EXPECT_EQ(dialog->GetNewName(name), S_OK) << "an empty name is not in use";
    EXPECT_EQ(ToUtf8(name), "");

    // Starting at -1 makes the later 0 proof that the mode was written even though the call
    // failed.
    int32_t mode = -1;
    name = WideString(u"before");
    TypeName(u"panelB");
    EXPECT_EQ(dialog->GetNewNameAndMode(name, mode), E_FAIL);
    EXPECT_EQ(ToUtf8(name), "before") << "GetNewNameAndMode leaves the name";
    EXPECT_EQ(mode, 0) << "the mode is always written";
    TypeName(u"Fresh");
    EXPECT_EQ(dialog->GetNewNameAndMode(name, mode), S_OK);
    EXPECT_EQ(ToUtf8(name), "Fresh");

    // The empty string itself in use.
    dialog->PrepareComponentRename(WideString(u"Skin"), WideString(u"x"), RenameNames({u""}));
    // Once the empty string is among the names in use, it is refused like any other entry.
    TypeName(u"");
    EXPECT_EQ(dialog->GetNewName(name), E_FAIL);
}

// The buttons to check and the mode expected from them. With both branch buttons checked the plain
// branch wins, and with none checked the answer is rename all.
struct ModeCase {
    bool renameAll, branch, branchRevert;
    int32_t mode;
};

TEST_F(RenameSkinDlgTest, TheModeFollowsTheCheckedButton)
{
    dialog->PrepareComponentRename(WideString(u"Skin"), WideString(u"Panel"), RenameNames({u"Panel"}));
    dialog->ShowModeButtons(true);
    // A name that is not in use, so that every row can expect S_OK and only the mode varies.
    TypeName(u"Other");
    const ModeCase cases[] = {
        {true, false, false, LRenameSkinDlg::kRenameAllInstances},
        {false, true, false, LRenameSkinDlg::kBranchToNewSkin},
        {false, false, true, LRenameSkinDlg::kBranchAndRevertAllOthers},
        {false, true, true, LRenameSkinDlg::kBranchToNewSkin},
        {false, false, false, LRenameSkinDlg::kRenameAllInstances},
    };
    // Out of their radio group for the table, so that two checked buttons can be tried.
    const RCPtr<LButton> modeButtons[] = {dialog->GetRenameAllButton(), dialog->GetBranchButton(), dialog->GetBranchRevertButton()};
    for (const RCPtr<LButton>& button : modeButtons)
        button->SetIsRadio(false);
    for (const ModeCase& row : cases) {
        // All three buttons are written in every row, so no check mark is left over from the row
        // before.
        for (auto [button, on] : {std::pair{dialog->GetRenameAllButton(), row.renameAll},
                 std::pair{dialog->GetBranchButton(), row.branch}, std::pair{dialog->GetBranchRevertButton(), row.branchRevert}})
            button->SetChecked(on);
        WideString name;
        int32_t mode = -1;
        EXPECT_EQ(dialog->GetNewNameAndMode(name, mode), S_OK);
        EXPECT_EQ(mode, row.mode);
    }
    // The descriptor makes the three one choice: checking one clears the others.
    for (const RCPtr<LButton>& button : modeButtons)
        button->SetIsRadio(true);
    // The table ends with nothing checked, so one button is checked first to give the next call
    // something to clear.
    dialog->GetRenameAllButton()->SetChecked(true);
    dialog->GetBranchRevertButton()->SetChecked(true);
    EXPECT_FALSE(dialog->GetRenameAllButton()->IsChecked());
    EXPECT_FALSE(dialog->GetBranchButton()->IsChecked());
    WideString name;
    int32_t mode = -1;
    dialog->GetNewNameAndMode(name, mode);
    EXPECT_EQ(mode, LRenameSkinDlg::kBranchAndRevertAllOthers);
}

TEST_F(RenameSkinDlgTest, Screenshot)
{
    dialog->PrepareComponentRename(WideString(u"Skin"), WideString(u"Panel"), RenameNames({u"Panel", u"panelB"}));
    dialog->ShowModeButtons(true);
    // Not among the names in use, so the picture shows the dialog with a name it accepts.
    TypeName(u"PanelDark");
    dialog->GetBranchButton()->SetChecked(true);
    Screenshot("skined-rename-skin", "skined-2");
}

} // namespace
} // namespace KX::Testing
