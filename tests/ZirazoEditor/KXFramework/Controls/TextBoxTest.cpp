/*
 * Checks how a single text box answers keys, typed characters, edit requests, mouse input and the
 * passing of time. Most tests make a box, put anchor and caret in place, send input and then
 * compare the text, the caret, the selection and the returned HRESULT. That result carries the
 * routing of keys: S_OK means the box took the key, S_FALSE that it goes on to others. The
 * clipboard is reached through the application and keeps its contents between steps, and time
 * passes only when a test changes the application's clock and runs an idle step. The pixel numbers
 * rest on characters 8 wide and a text area that starts 2 inside the box.
 */
#include "TextBoxTestSupport.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/System/ClipBoard.h"
#include "KXFramework/System/ShellOpen.h"

namespace KX::Testing {
namespace {

constexpr uint32_t kCtrl = KeyModifiers::kCtrl;
constexpr uint32_t kShift = KeyModifiers::kShift;
constexpr uint32_t kAlt = KeyModifiers::kAlt;

// These are Windows virtual-key codes for key presses. Characters take another path, through
// KeyCode::FromCharacter, which is why the table has separate rows for the Backspace key and the
// backspace character.
constexpr uint32_t kBackspace = 0x08, kEnter = 0x0D, kSpace = 0x20, kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kUp = 0x26,
                   kRight = 0x27, kDown = 0x28, kDelete = 0x2E, kF5 = 0x74;

// The clipboard takes a reference-counted object, so the text is wrapped first. What is put here
// stays until a cut, a copy or another call replaces it.
void PutOnClipboard(const char16_t* text)
{
    LFrameworkApp::GetFrameworkApp()->GetClipboard()->SetText(RCPtr<LRefCountedObject>(new WrappedString(WideString(text))));
}

std::string ClipboardText()
{
    const RCPtr<LRefCountedObject> contents = LFrameworkApp::GetFrameworkApp()->GetClipboard()->GetText();
    const ConstRCPtr<WrappedString> text = AsWrapperStringable(ConstRCPtr<LRefCountedObject>(contents));
    return text ? Narrow(*text) : std::string("<none>");
}

// ---------------------------------------------------------------- the key table

struct KeyCase {
    // Also becomes part of the GoogleTest test name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    const char16_t* text;
    // Anchor and caret are both positions between characters. Equal values mean no selection, and
    // a caret before the anchor is a selection made backwards.
    int32_t anchor;
    int32_t caret;
    bool multiLine;
    // Pressed in this order on the same box, so a later key starts from the state the earlier one
    // left.
    std::vector<KeyCode> keys;
    // After the keys: the text, the caret, the selection, the anchor and the last key's result.
    const char* textAfter;
    int32_t caretAfter;
    // An empty selection usually reports 0 here, but not when Shift has shrunk it to nothing:
    // ShiftRightTakesTheOneCharacterBack ends with start 3 and length 0.
    int32_t selectionStart;
    int32_t selectionLength;
    int32_t anchorAfter;
    // 0 is S_OK, the box took the key; 1 is S_FALSE, the key goes on to whoever handles it next.
    HRESULT result;
};

class TextBoxKeyTable : public TextBoxTest, public ::testing::WithParamInterface<KeyCase> {};

// Brings a box into the row's starting state, presses the keys and compares everything a key can
// change, so a row also catches a key that moves the anchor by mistake.
TEST_P(TextBoxKeyTable, TheKeyDoesWhatTheTableSays)
{
    const KeyCase& row = GetParam();
    // At 400 wide the short texts of the table fit completely, so scrolling plays no part.
    const RCPtr<LTextBox> box = MakeBox(400);
    box->SetText(WideString(row.text));
    box->SetMultiLine(row.multiLine);
    Place(*box, row.anchor, row.caret);
    // Starts as a failure, so a row without keys could not pass for one whose key was taken.
    HRESULT result = E_FAIL;
    for (const KeyCode& key : row.keys)
        result = Press(*box, key);
    EXPECT_EQ(TextOf(*box), row.textAfter);
    EXPECT_EQ(box->GetCaretPosition(), row.caretAfter);
    EXPECT_EQ(box->GetSelectionStart(), row.selectionStart);
    EXPECT_EQ(box->GetSelectionLength(), row.selectionLength);
    EXPECT_EQ(box->GetAnchor(), row.anchorAfter);
    EXPECT_EQ(result, row.result);
}

// After the starting state and the keys, each row gives text, caret, selection start, selection
// length, anchor and result. CtrlA on "hello" with the caret at 2 ends as 2, 0, 5, 0, 1: the caret
// stays, all five characters are selected from anchor 0, and the key goes on. A following Left
// counts from that caret and lands at 1, not at the selection's start. In "ab cd ef" Ctrl+Left
// goes from 7 to 6, the start of the word, and from 6 to 3, the start of the word before.
const KeyCase kKeyCases[] = {
    {"CtrlAKeepsTheCaret", u"hello", 2, 2, false, {Key('A', kCtrl)}, "hello", 2, 0, 5, 0, 1},
    {"LeftAfterCtrlAGoesLeftOfTheOldCaret", u"hello", 2, 2, false, {Key('A', kCtrl), Key(kLeft)}, "hello", 1, 0, 0, 1, 0},
    {"LeftAtZeroClearsTheSelection", u"hello", 3, 0, false, {Key(kLeft)}, "hello", 0, 0, 0, 0, 0},
    {"Right", u"hello", 2, 2, false, {Key(kRight)}, "hello", 3, 0, 0, 3, 0},
    {"RightAtTheEndStays", u"hello", 5, 5, false, {Key(kRight)}, "hello", 5, 0, 0, 0, 0},
    {"Home", u"hello", 3, 3, false, {Key(kHome)}, "hello", 0, 0, 0, 0, 0},
    {"End", u"hello", 1, 1, false, {Key(kEnd)}, "hello", 5, 0, 0, 5, 0},
    {"ShiftLeftSelectsTheCharacterBefore", u"hello", 3, 3, false, {Key(kLeft, kShift)}, "hello", 2, 2, 1, 3, 0},
    {"ShiftLeftTwiceGrows", u"hello", 3, 3, false, {Key(kLeft, kShift), Key(kLeft, kShift)}, "hello", 1, 1, 2, 3, 0},
    {"ShiftRightTakesTheOneCharacterBack", u"hello", 3, 3, false, {Key(kLeft, kShift), Key(kRight, kShift)}, "hello", 3, 3, 0, 3, 0},
    {"ShiftRightSelectsTheCharacterAfter", u"hello", 1, 1, false, {Key(kRight, kShift)}, "hello", 2, 1, 1, 1, 0},
    {"ShiftLeftShrinksAForwardSelection", u"hello", 1, 4, false, {Key(kLeft, kShift)}, "hello", 3, 1, 2, 1, 0},
    {"ShiftLeftAtZeroDoesNothing", u"hello", 0, 0, false, {Key(kLeft, kShift)}, "hello", 0, 0, 0, 0, 0},
    {"ShiftHomeSelectsToTheStart", u"hello", 3, 3, false, {Key(kHome, kShift)}, "hello", 0, 0, 3, 3, 0},
    {"ShiftEndSelectsToTheEnd", u"hello", 1, 1, false, {Key(kEnd, kShift)}, "hello", 5, 1, 4, 1, 0},
    {"CtrlLeftGoesToTheWordStart", u"ab cd ef", 7, 7, false, {Key(kLeft, kCtrl)}, "ab cd ef", 6, 0, 0, 6, 0},
    {"CtrlLeftFromAWordStart", u"ab cd ef", 6, 6, false, {Key(kLeft, kCtrl)}, "ab cd ef", 3, 0, 0, 3, 0},
    {"CtrlRightGoesToTheNextWord", u"ab cd ef", 0, 0, false, {Key(kRight, kCtrl)}, "ab cd ef", 3, 0, 0, 3, 0},
    {"CtrlShiftRightSelectsTheWord", u"ab cd ef", 0, 0, false, {Key(kRight, kCtrl | kShift)}, "ab cd ef", 3, 0, 3, 0, 0},
    {"CtrlShiftLeftSelectsBack", u"ab cd ef", 8, 8, false, {Key(kLeft, kCtrl | kShift)}, "ab cd ef", 6, 6, 2, 8, 0},
    {"BackspaceDeletesBefore", u"hello", 5, 5, false, {Key(kBackspace)}, "hell", 4, 0, 0, 4, 0},
    {"BackspaceAtZeroDoesNothing", u"hello", 0, 0, false, {Key(kBackspace)}, "hello", 0, 0, 0, 0, 0},
    {"ShiftDeleteDeletesLikeBackspace", u"hello", 3, 3, false, {Key(kDelete, kShift)}, "helo", 2, 0, 0, 2, 0},
    {"ShiftDeleteDeletesTheSelection", u"hello", 1, 3, false, {Key(kDelete, kShift)}, "hlo", 1, 0, 0, 1, 0},
    {"DeleteDeletesAfter", u"hello", 0, 0, false, {Key(kDelete)}, "ello", 0, 0, 0, 0, 0},
    {"DeleteAtTheEndDoesNothing", u"hello", 5, 5, false, {Key(kDelete)}, "hello", 5, 0, 0, 5, 0},
    {"CtrlDeleteDeletesEverythingAfter", u"hello", 2, 2, false, {Key(kDelete, kCtrl)}, "he", 2, 0, 0, 2, 0},
    {"CtrlDeleteDeletesTheSelection", u"hello", 4, 1, false, {Key(kDelete, kCtrl)}, "ho", 1, 0, 0, 1, 0},
    {"UpGoesOnInASingleLineBox", u"hello", 2, 2, false, {Key(kUp)}, "hello", 2, 0, 0, 2, 1},
    {"CtrlShiftDownGoesOnInASingleLineBox", u"hello", 2, 2, false, {Key(kDown, kCtrl | kShift)}, "hello", 2, 0, 0, 2, 1},
    {"UpStaysInAMultiLineBox", u"hello", 2, 2, true, {Key(kUp)}, "hello", 2, 0, 0, 2, 0},
    {"ShiftDownStaysInAMultiLineBox", u"hello", 2, 2, true, {Key(kDown, kShift)}, "hello", 2, 0, 0, 2, 0},
    {"AltUpIsAnyOtherKey", u"hello", 2, 2, true, {Key(kUp, kAlt)}, "hello", 2, 0, 0, 2, 1},
    {"EnterGoesOnWhenAccepted", u"hello", 2, 2, false, {Key(kEnter)}, "hello", 2, 0, 0, 2, 1},
    {"ALetterWaitsForItsCharacter", u"hello", 2, 2, false, {Key('B')}, "hello", 2, 0, 0, 2, 0},
    {"SpaceWaitsForItsCharacter", u"hello", 2, 2, false, {Key(kSpace, kShift)}, "hello", 2, 0, 0, 2, 0},
    {"CtrlCGoesOnToTheHotKeys", u"hello", 1, 3, false, {Key('C', kCtrl)}, "hello", 3, 1, 2, 1, 1},
    {"AltLetterGoesOn", u"hello", 2, 2, false, {Key('B', kAlt)}, "hello", 2, 0, 0, 2, 1},
    {"AFunctionKeyGoesOn", u"hello", 2, 2, false, {Key(kF5)}, "hello", 2, 0, 0, 2, 1},
    {"AReleaseIsTaken", u"hello", 2, 2, false, {KeyCode::FromKey(kLeft, false, false, 0)}, "hello", 2, 0, 0, 2, 0},
    {"ACharacterIsTyped", u"hello", 5, 5, false, {KeyCode::FromCharacter(u'!', 0)}, "hello!", 6, 0, 0, 6, 0},
    {"ACharacterReplacesTheSelection", u"hello", 1, 4, false, {KeyCode::FromCharacter(u'x', 0)}, "hxo", 2, 0, 0, 2, 0},
    {"TabCharacterGoesOn", u"hello", 2, 2, false, {KeyCode::FromCharacter(u'\t', 0)}, "hello", 2, 0, 0, 2, 1},
    {"CarriageReturnGoesOn", u"hello", 2, 2, false, {KeyCode::FromCharacter(u'\r', 0)}, "hello", 2, 0, 0, 2, 1},
    {"BackspaceCharacterIsTaken", u"hello", 2, 2, false, {KeyCode::FromCharacter(u'\b', 0)}, "hello", 2, 0, 0, 2, 0},
};

// Uses the row's name in place of a running number, so a failure names the key case.
INSTANTIATE_TEST_SUITE_P(Keys, TextBoxKeyTable, ::testing::ValuesIn(kKeyCases),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- typing

TEST_F(TextBoxTest, TypingAtTheLimitChangesNothingAndSendsNothing)
{
    const RCPtr<LTextBox> box = MakeBox();
    box->SetText(WideString(u"abc"));
    box->SetMaxLength(3);
    const RCPtr<TextBoxListener> listener(new TextBoxListener());
    listener->Listen(box);
    Place(*box, 3, 3);
    // The key is taken although nothing goes in, so a letter typed into a full box does not reach
    // a hot key.
    EXPECT_EQ(Type(*box, u"d"), S_OK);
    EXPECT_EQ(TextOf(*box), "abc");
    EXPECT_EQ(box->GetCaretPosition(), 3);
    EXPECT_TRUE(listener->Take().empty());

    // With one character selected there is room again: 3 less 1 plus 1 is still 3. The replacement
    // sends a single notification, not one for removing and one for inserting.
    Place(*box, 1, 2);
    Type(*box, u"X");
    EXPECT_EQ(TextOf(*box), "aXc");
    EXPECT_EQ(box->GetCaretPosition(), 2);
    EXPECT_EQ(listener->Take().size(), 1u);
}

TEST_F(TextBoxTest, ANegativeLimitLetsNothingIn)
{
    const RCPtr<LTextBox> box = MakeBox();
    // A negative limit differs from 0: 0 means no limit, while a negative one admits no character,
    // whether typed or pasted.
    box->SetMaxLength(-1);
    Type(*box, u"abc");
    EXPECT_EQ(TextOf(*box), "");
    PutOnClipboard(u"xyz");
    EXPECT_FALSE(box->CanPerformEdit(LTextBox::kEditPaste));
    EXPECT_EQ(box->PerformEdit(LTextBox::kEditPaste), E_FAIL);
    EXPECT_EQ(TextOf(*box), "");
}

TEST_F(TextBoxTest, ANegativeLimitWithASelectionRemovesItAndKeepsTheCaretThere)
{
    const RCPtr<LTextBox> box = MakeBox();
    box->SetText(WideString(u"abc"));
    box->SetMaxLength(-1);
    // The selection goes before the limit is applied, so "b" is removed although "x" cannot take
    // its place, and the caret stays at 1.
    Place(*box, 1, 2);
    Type(*box, u"x");
    EXPECT_EQ(TextOf(*box), "ac");
    EXPECT_EQ(box->GetCaretPosition(), 1);
}

TEST_F(TextBoxTest, ALongerTextIsCutToANewLimit)
{
    const RCPtr<LTextBox> box = MakeBox();
    box->SetText(WideString(u"abcdef"));
    // A new limit applies to the text already there: two characters are cut from the end, and the
    // caret, which stood behind them at 6, moves back to the new end at 4.
    box->SetMaxLength(4);
    EXPECT_EQ(TextOf(*box), "abcd");
    EXPECT_EQ(box->GetCaretPosition(), 4);
    // 0 lifts the limit, so the next four characters go in after the cut text.
    box->SetMaxLength(0);
    Type(*box, u"efgh");
    EXPECT_EQ(TextOf(*box), "abcdefgh");
}

TEST_F(TextBoxTest, TheFilterAllowsOrForbidsCharacters)
{
    const RCPtr<LTextBox> box = MakeBox();
    // With true the string lists the only characters let in, so the "a" of "1a2" is dropped and
    // the digits around it stay.
    box->SetCharacterFilter(WideString(u"0123456789"), true);
    Type(*box, u"1a2");
    EXPECT_EQ(TextOf(*box), "12");
    // With false the string lists what is kept out. It replaces the earlier filter, so "x" now
    // goes in although it is no digit.
    box->SetCharacterFilter(WideString(u"/\\"), false);
    Type(*box, u"/x\\");
    EXPECT_EQ(TextOf(*box), "12x");
}

TEST_F(TextBoxTest, ReadOnlyRefusesTypingCutPasteDeleteAndTheirMenuItemsButCopies)
{
    const RCPtr<LTextBox> box = MakeBox();
    box->SetText(WideString(u"hello"));
    box->SetReadOnly(true);
    // "he" is selected, so each refused action would have had something to work on, and the copy
    // has something to take.
    Place(*box, 0, 2);
    Type(*box, u"x");
    Press(*box, Key(kDelete));
    Press(*box, Key(kBackspace));
    // The clipboard is filled so that the refusal to paste comes from the read-only state and not
    // from a lack of text.
    PutOnClipboard(u"zz");
    for (const int32_t kind : {LTextBox::kEditCut, LTextBox::kEditPaste, LTextBox::kEditDelete}) {
        EXPECT_FALSE(box->CanPerformEdit(kind)) << kind;
    }
    EXPECT_EQ(TextOf(*box), "hello");
    EXPECT_TRUE(box->CanPerformEdit(LTextBox::kEditCopy));
    EXPECT_EQ(box->PerformEdit(LTextBox::kEditCopy), S_OK);
    EXPECT_EQ(ClipboardText(), "he");

    for (const char16_t* name : {u"NID_EDIT_CUT_REQ", u"NID_EDIT_PASTE_REQ", u"NID_EDIT_DELETE_REQ"}) {
        // Starts as true so that the false checked below must have been written by the call. The
        // copy check further down starts from false for the same reason.
        bool enabled = true;
        EXPECT_EQ(box->IsCommandEnabled(box->GetContextMenu(), 0, WideString(name), enabled), S_OK);
        EXPECT_FALSE(enabled) << Narrow(WideString(name));
    }
    bool copy = false;
    EXPECT_EQ(box->IsCommandEnabled(box->GetContextMenu(), 1, WideString(u"NID_EDIT_COPY_REQ"), copy), S_OK);
    EXPECT_TRUE(copy);
}

TEST_F(TextBoxTest, AnotherCommandIsNotTheBoxs)
{
    const RCPtr<LTextBox> box = MakeBox();
    bool enabled = true;
    // S_FALSE says the command is not the box's own, and the flag is left as the caller set it.
    EXPECT_EQ(box->IsCommandEnabled(box->GetContextMenu(), 0, WideString(u"NID_SOMETHING_ELSE"), enabled), S_FALSE);
    EXPECT_TRUE(enabled);
    // The form without a menu has no way to say "not mine", so it answers true for an unknown
    // command. Cut is known and gets false, as nothing is selected.
    EXPECT_TRUE(box->IsCommandEnabled(WideString(u"NID_SOMETHING_ELSE")));
    EXPECT_FALSE(box->IsCommandEnabled(WideString(u"NID_EDIT_CUT_REQ")));
}

// ---------------------------------------------------------------- edit requests

TEST_F(TextBoxTest, PastedLineBreaksGoInASingleLineBoxAndStayInAMultiLineOne)
{
    const RCPtr<LTextBox> single = MakeBox();
    // The same clipboard text serves both boxes, so the different results come from the multi-line
    // setting alone.
    PutOnClipboard(u"a\r\nb");
    EXPECT_EQ(single->PerformEdit(LTextBox::kEditPaste), S_OK);
    EXPECT_EQ(TextOf(*single), "ab");
    // Both "\r" and "\n" are dropped, so the caret ends after the two characters that went in and
    // not after the four on the clipboard.
    EXPECT_EQ(single->GetCaretPosition(), 2);

    const RCPtr<LTextBox> multi = MakeBox();
    multi->SetMultiLine(true);
    EXPECT_EQ(multi->PerformEdit(LTextBox::kEditPaste), S_OK);
    EXPECT_EQ(multi->GetText(), WideString(u"a\r\nb"));
    // Here the line break counts as two characters, which puts the caret at 4.
    EXPECT_EQ(multi->GetCaretPosition(), 4);
}

TEST_F(TextBoxTest, CutLeavesTheCaretAtTheSelectionsStartAndPasteAfterThePastedText)
{
    const RCPtr<LTextBox> box = MakeBox();
    box->SetText(WideString(u"one two three"));
    // The selection is made backwards, from 8 to 4, to show that the cut goes by the selection's
    // start and not by the anchor.
    Place(*box, 8, 4);
    EXPECT_EQ(box->PerformEdit(LTextBox::kEditCut), S_OK);
    EXPECT_EQ(TextOf(*box), "one three");
    EXPECT_EQ(box->GetCaretPosition(), 4);
    EXPECT_EQ(ClipboardText(), "two ");

    // "one" is replaced by "two ", whose own space meets the one already there; hence the two
    // spaces. The caret ends at 0 plus 4.
    Place(*box, 0, 3);
    EXPECT_EQ(box->PerformEdit(LTextBox::kEditPaste), S_OK);
    EXPECT_EQ(TextOf(*box), "two  three");
    EXPECT_EQ(box->GetCaretPosition(), 4);
    EXPECT_EQ(box->GetSelectionLength(), 0);
}

TEST_F(TextBoxTest, EditsWithoutASelectionOrBeyondTheLimitFail)
{
    const RCPtr<LTextBox> box = MakeBox();
    box->SetText(WideString(u"abc"));
    // Nothing is selected in the new text, so the three requests that need a selection are
    // refused, both when asked about and when tried.
    for (const int32_t kind : {LTextBox::kEditDelete, LTextBox::kEditCut, LTextBox::kEditCopy}) {
        EXPECT_FALSE(box->CanPerformEdit(kind));
        EXPECT_EQ(box->PerformEdit(kind), E_FAIL);
    }
    // 7 is none of the edit kinds, and an unknown kind fails as well.
    EXPECT_EQ(box->PerformEdit(7), E_FAIL);
    box->SetMaxLength(4);
    PutOnClipboard(u"de");
    // A paste is refused as a whole when it does not fit: 3 plus 2 is 5, over the limit of 4. It
    // is not cut to size.
    EXPECT_FALSE(box->CanPerformEdit(LTextBox::kEditPaste));
    EXPECT_EQ(box->PerformEdit(LTextBox::kEditPaste), E_FAIL);
    // The selected character counts as room: 3 less 1 plus 2 is 4, which just fits, and "a" gives
    // way to "de".
    Place(*box, 0, 1);
    EXPECT_TRUE(box->CanPerformEdit(LTextBox::kEditPaste));
    EXPECT_EQ(box->PerformEdit(LTextBox::kEditPaste), S_OK);
    EXPECT_EQ(TextOf(*box), "debc");
    Place(*box, 4, 4);
    // The text now has its full four characters and nothing is selected, so the same clipboard
    // text no longer fits.
    EXPECT_FALSE(box->CanPerformEdit(LTextBox::kEditPaste));
}

TEST_F(TextBoxTest, DeleteRequestRemovesTheSelection)
{
    const RCPtr<LTextBox> box = MakeBox();
    box->SetText(WideString(u"abcdef"));
    Place(*box, 1, 3);
    EXPECT_TRUE(box->CanPerformEdit(LTextBox::kEditDelete));
    EXPECT_EQ(box->PerformEdit(LTextBox::kEditDelete), S_OK);
    EXPECT_EQ(TextOf(*box), "adef");
    EXPECT_EQ(box->GetCaretPosition(), 1);
}

TEST_F(TextBoxTest, TheContextMenuHoldsTheFourEditRequests)
{
    const RCPtr<LTextBox> box = MakeBox();
    // The menu is compared item by item, in order, because the position and the notification name
    // together tie a menu line to its request.
    const RCPtr<LMenuDescriptor>& menu = box->GetContextMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->GetItemCount(), 4u);
    const char* labels[] = {"Cut", "Copy", "Paste", "Delete"};
    const char16_t* names[] = {u"NID_EDIT_CUT_REQ", u"NID_EDIT_COPY_REQ", u"NID_EDIT_PASTE_REQ", u"NID_EDIT_DELETE_REQ"};
    for (uint32_t index = 0; index < 4; ++index) {
        EXPECT_EQ(Narrow(menu->GetItem(index)->GetLabel()), labels[index]);
        EXPECT_EQ(menu->GetItem(index)->GetNotificationName(), WideString(names[index]));
        // The descriptor marks all four as enabled even though nothing is selected here; whether a
        // request is possible right now is what IsCommandEnabled answers.
        EXPECT_TRUE(menu->GetItem(index)->IsEnabled());
        EXPECT_FALSE(menu->GetItem(index)->IsChecked());
    }
}

TEST_F(TextBoxTest, TheClipboardServiceHandsTheRequestsToTheFocusedBox)
{
    const RCPtr<LTextBox> box = MakeBox();
    box->SetText(WideString(u"copy me"));
    box->SetFocus(true);
    ASSERT_TRUE(box->HasFocus());
    // Selects "copy" without the space after it, which is what the clipboard must hold at the end.
    Place(*box, 0, 4);
    // The service asks the focus control of the active window; here the box is asked directly,
    // as the popup menu's state question does.
    bool enabled = false;
    box->IsCommandEnabled(box->GetContextMenu(), 1, WideString(u"NID_EDIT_COPY_REQ"), enabled);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(box->PerformEdit(LTextBox::kEditCopy), S_OK);
    EXPECT_EQ(ClipboardText(), "copy");
}

// ---------------------------------------------------------------- setting the text

TEST_F(TextBoxTest, SetTextKeepsTheCaretsDistanceFromTheEnd)
{
    const RCPtr<LTextBox> box = MakeBox();
    box->SetText(WideString(u"hello"));
    // The caret stands 2 before the end of "hello". In "hello world", 11 long, that becomes 9; in
    // "x" it would be -1 and is held at 0.
    box->SetCaretPosition(3, false);
    EXPECT_TRUE(box->SetText(WideString(u"hello world")));
    EXPECT_EQ(box->GetCaretPosition(), 9);
    box->SetText(WideString(u"x"));
    EXPECT_EQ(box->GetCaretPosition(), 0);
    // The form with one argument answers whether the text changed, so setting the same text again
    // gives false; the form with a second argument says the same with S_FALSE.
    EXPECT_FALSE(box->SetText(WideString(u"x")));
    EXPECT_EQ(box->SetText(WideString(u"x"), false), S_FALSE);
    // Text set by code counts as validated at once, without a confirming key.
    EXPECT_EQ(Narrow(box->GetValidatedText()), "x");
}

TEST_F(TextBoxTest, TheCaretRefusesPositionsOutsideTheText)
{
    const RCPtr<LTextBox> box = MakeBox();
    box->SetText(WideString(u"abc"));
    // Valid positions run from 0 up to and including the length, here 3. Anything outside is
    // refused and not clamped.
    EXPECT_EQ(box->SetCaretPosition(-1, false), E_INVALIDARG);
    EXPECT_EQ(box->SetCaretPosition(4, false), E_INVALIDARG);
    EXPECT_EQ(box->SetCaretPosition(2, false), S_OK);
    // Setting the position the caret already has succeeds, but reports with S_FALSE that nothing
    // moved.
    EXPECT_EQ(box->SetCaretPosition(2, false), S_FALSE);
    EXPECT_EQ(box->SetCaretPosition(2, true), S_FALSE);
    EXPECT_EQ(box->GetTextLength(), 3);
}

TEST_F(TextBoxTest, TheCaretStandsOnePixelRightOfTheCharactersEdge)
{
    const RCPtr<LTextBox> box = MakeBox();
    box->SetText(WideString(u"abcd"));
    box->SetCaretPosition(2, false);
    // Text area from x 2; two characters of 8.
    EXPECT_FLOAT_EQ(box->GetCaretRect().x, 1.0f + 16.0f + 2.0f);
    EXPECT_FLOAT_EQ(box->GetCaretRect().width, 1.0f);
    // The font's line height (its metrics are measured once per process, by whichever renderer came first).
    EXPECT_FLOAT_EQ(box->GetCaretRect().height, float(box->GetFont()->GetLineHeight()));
}

TEST_F(TextBoxTest, SelectRangeTakesEitherOrderAndTheSpecialPairs)
{
    const RCPtr<LTextBox> box = MakeBox();
    box->SetText(WideString(u"abcdef"));
    // Both indexes name characters and are included, so 4 and 1 in either order select characters
    // 1 to 4, a length of 4.
    box->SelectRange(4, 1);
    EXPECT_EQ(box->GetSelectionStart(), 1);
    EXPECT_EQ(box->GetSelectionLength(), 4);
    // The last character has index 5, so 6 is refused and the earlier selection of four stays.
    box->SelectRange(0, 6);
    EXPECT_EQ(box->GetSelectionLength(), 4) << "a last index at the length is refused";
    // A last index of -1 selects everything from the first character to the end.
    box->SelectRange(0, -1);
    EXPECT_EQ(box->GetSelectionLength(), 6);
    // A first index of -1 clears the selection, whatever the second one is.
    box->SelectRange(-1, 3);
    EXPECT_EQ(box->GetSelectionLength(), 0);
}

// ---------------------------------------------------------------- validation

// Enter, Tab and Shift+Tab confirm the text: an accepted one lets the key go on (Tab then moves
// the focus), a rejected one keeps the key and the text as typed.
TEST_F(TextBoxTest, EnterAndTabGoOnWhenAcceptedAndAreSwallowedWhenRejected)
{
    constexpr uint32_t kTab = 0x09;
    // Each confirming key gets a new box and a new listener, so no validated text is carried over
    // from the key before.
    for (const KeyCode confirm : {Key(kEnter), Key(kTab), Key(kTab, kShift)}) {
        const RCPtr<LTextBox> box = MakeBox();
        box->SetText(WideString(u"old"));
        const RCPtr<TextBoxListener> listener(new TextBoxListener());
        listener->Listen(box);
        Type(*box, u"!");
        // Throws away the notification that typing sent, so that the comparison below holds only
        // what the confirming key caused.
        listener->Take();
        EXPECT_EQ(Press(*box, confirm), S_FALSE) << confirm.code;
        // An accepted text is first offered as VALIDATING and then confirmed as VALIDATED, after
        // which it becomes the validated text.
        EXPECT_EQ(listener->Take(), (std::vector<std::pair<std::string, std::string>>{
                                       {"NID_TEXTBOX_VALIDATING", "old!"}, {"NID_TEXTBOX_VALIDATED", "old!"}}))
            << confirm.code;
        EXPECT_EQ(Narrow(box->GetValidatedText()), "old!");

        listener->accept = false;
        Type(*box, u"?");
        listener->Take();
        // S_OK means the box kept the key: Tab does not move the focus and Enter goes no further
        // while the text is rejected.
        EXPECT_EQ(Press(*box, confirm), S_OK) << confirm.code;
        EXPECT_EQ(listener->Take(), (std::vector<std::pair<std::string, std::string>>{{"NID_TEXTBOX_VALIDATING", "old!?"}}));
        EXPECT_EQ(TextOf(*box), "old!?") << "a rejected text stays as typed";
        // The shown text and the validated text now differ: the last accepted one stays available
        // while the user goes on editing.
        EXPECT_EQ(Narrow(box->GetValidatedText()), "old!");
    }
}

TEST_F(TextBoxTest, AListenerReplacingTheTextMakesTheBoxShowIt)
{
    const RCPtr<LTextBox> box = MakeBox();
    box->SetText(WideString(u"12"));
    const RCPtr<TextBoxListener> listener(new TextBoxListener());
    listener->Listen(box);
    // The listener swaps the text while it is being asked. The box takes over "0012", reports the
    // change, and only then confirms it, so the VALIDATED notice already carries the new text.
    listener->replacement = u"0012";
    const RCPtr<LTextValidationParams> params = box->Validate();
    EXPECT_TRUE(params->m_accepted);
    // The previous text is the one that was valid before this validation, not the replacement.
    EXPECT_EQ(Narrow(params->m_previousText), "12");
    EXPECT_EQ(listener->Take(), (std::vector<std::pair<std::string, std::string>>{{"NID_TEXTBOX_VALIDATING", "0012"},
                                   {"NID_TEXTBOX_TEXT_CHANGE", "0012"}, {"NID_TEXTBOX_VALIDATED", "0012"}}));
    EXPECT_EQ(TextOf(*box), "0012");
    EXPECT_EQ(Narrow(box->GetValidatedText()), "0012");
}

TEST_F(TextBoxTest, ARejectedTextKeepsTheFocus)
{
    const RCPtr<LTextBox> box = MakeBox();
    const RCPtr<LTextBox> other = MakeBox();
    box->SetFocus(true);
    ASSERT_TRUE(box->HasFocus());
    const RCPtr<TextBoxListener> listener(new TextBoxListener());
    listener->Listen(box);
    listener->accept = false;
    // Asking whether the focus may go already puts the text before the listener, so a rejection
    // shows here as well.
    EXPECT_FALSE(box->CanLoseFocus());
    // The refusal reaches the control that wanted the focus as E_FAIL, and the focus stays where
    // it was.
    EXPECT_EQ(other->SetFocus(true), E_FAIL);
    EXPECT_TRUE(box->HasFocus());
    // Nothing but the listener's answer has changed, and the same request now goes through.
    listener->accept = true;
    other->SetFocus(true);
    EXPECT_TRUE(other->HasFocus());
    EXPECT_FALSE(box->HasFocus());
}

// ---------------------------------------------------------------- cue text and looks

TEST_F(TextBoxTest, TheLabelIsTheCueTextNeverTheContent)
{
    // The third argument gives the box a LABEL. Other controls show theirs as content; here it
    // must end up in the cue text alone.
    const RCPtr<LTextBox> box = MakeBox(100, 20, Strings({{u"LABEL", u"Search"}}));
    EXPECT_EQ(TextOf(*box), "");
    EXPECT_EQ(Narrow(box->GetCueText()), "Search");
    EXPECT_EQ(Narrow(box->GetLook(LTextBox::kLookCueTextText)->GetText()->GetRawText()), "Search");
    EXPECT_TRUE(box->IsShowingCueText());
    // Two looks work together while the cue shows: kLookCueText is the active one for the box, and
    // kLookCueTextText, which draws the words, has a weight above 0.
    EXPECT_EQ(box->GetActiveLookIndex(), LTextBox::kLookCueText);
    EXPECT_GT(box->GetLookWeight(LTextBox::kLookCueTextText), 0.0f);
}

TEST_F(TextBoxTest, TheCueTextShowsOnlyWhileEmptyAndUnfocused)
{
    const RCPtr<LTextBox> box = MakeBox(100, 20, Strings({{u"LABEL", u"Name"}}));
    ASSERT_EQ(box->GetActiveLookIndex(), LTextBox::kLookCueText);
    // Focus alone ends the cue although the box is still empty, so the user types into a clear
    // field.
    box->SetFocus(true);
    EXPECT_EQ(box->GetActiveLookIndex(), LTextBox::kLookFocused);
    EXPECT_EQ(box->GetLookWeight(LTextBox::kLookCueTextText), 0.0f);
    // A character is typed before the focus leaves so that the box is unfocused but not empty,
    // which must give the normal look and not the cue.
    Type(*box, u"a");
    MoveFocusAway();
    EXPECT_FALSE(box->HasFocus());
    EXPECT_EQ(box->GetActiveLookIndex(), LTextBox::kLookNormal);
    // Every look shows the text, look 9 the cue text again.
    EXPECT_EQ(Narrow(box->GetLook(LTextBox::kLookCueTextText)->GetText()->GetRawText()), "Name");
    // Emptying the text brings the cue look back, as the box is without focus here.
    box->SetText(WideString());
    EXPECT_EQ(box->GetActiveLookIndex(), LTextBox::kLookCueText);
}

TEST_F(TextBoxTest, TheSelectionShowsInItsOwnLookWhileFocused)
{
    const RCPtr<LTextBox> box = MakeBox();
    box->SetText(WideString(u"abcdef"));
    box->SetFocus(true);
    Place(*box, 1, 3);
    // The selection does not replace the active look. The focused look stays, and the selected one
    // is added on top, limited to the region checked below.
    EXPECT_EQ(box->GetActiveLookIndex(), LTextBox::kLookFocused);
    EXPECT_GT(box->GetLookWeight(LTextBox::kLookSelectedFocused), 0.0f);
    const RectList& region = box->GetLook(LTextBox::kLookSelectedFocused)->GetRegion();
    // A selection within one line makes a single rectangle; the pixel checks read only that first
    // entry.
    ASSERT_EQ(region.GetCount(), 1u);
    // Characters 1 and 2, from x 2 + 8, 16 wide.
    EXPECT_EQ(region.GetFirst()->rect.left, 10);
    EXPECT_EQ(region.GetFirst()->rect.right, 26);
}

TEST_F(TextBoxTest, DisabledShowsTheDisabledLook)
{
    const RCPtr<LTextBox> box = MakeBox();
    box->SetEnabled(false);
    EXPECT_EQ(box->GetActiveLookIndex(), LTextBox::kLookDisabled);
}

TEST_F(TextBoxTest, TheLooksHaveTheirNames)
{
    const RCPtr<LTextBox> box = MakeBox();
    EXPECT_EQ(Narrow(box->GetLookName(0)), "TEXTBOX_LOOK_NORMAL");
    EXPECT_EQ(Narrow(box->GetLookName(9)), "TEXTBOX_LOOK_CUE_TEXT_TEXT");
    EXPECT_EQ(Narrow(box->GetLookName(13)), "TEXTBOX_LOOK_SELECTED_DISABLED");
    // The looks end at 13, so 14 is the first index without a name. It gives a text with the
    // number in it and not an empty string.
    EXPECT_EQ(Narrow(box->GetLookName(14)), Narrow(LControl::Text::Format(u"Undefined Look Index %02u:", 14u)));
}

// ---------------------------------------------------------------- geometry, mouse, scrolling

TEST_F(TextBoxTest, CharacterFromPointFindsTheNearestCaretPosition)
{
    const RCPtr<LTextBox> box = MakeBox(200);
    box->SetText(WideString(u"abcdefgh"));
    // Characters of 8 from x 2: character 1 covers 10 .. 18.
    EXPECT_EQ(box->CharacterFromPoint({11, 5}), 1);
    // Character 1 has its middle at 14, and from there on the position after it is the nearer one.
    // At 11 the nearer one is still 1.
    EXPECT_EQ(box->CharacterFromPoint({14, 5}), 2);
    // Points outside the text are held to its ends: far left gives 0, and a point past the last
    // character gives the length, 8.
    EXPECT_EQ(box->CharacterFromPoint({-40, 5}), 0);
    EXPECT_EQ(box->CharacterFromPoint({190, 5}), 8);
    // The rectangle is relative to the text area, so character 1 starts at 8 and not at 10, its
    // place in the box.
    EXPECT_EQ(box->GetCharacterRect(1).x, 8.0f);
    // An index beyond the text gives a rectangle without width.
    EXPECT_EQ(box->GetCharacterRect(9).width, 0.0f);
}

TEST_F(TextBoxTest, ADoubleClickInTheSpacesAfterAWordSelectsThatWord)
{
    const RCPtr<LTextBox> box = MakeBox(300);
    box->SetText(WideString(u"one two   three"));
    // "two" covers 4 to 6 and the spaces 7 to 9, so the caret at 8 stands among spaces, and the
    // word before them is chosen.
    box->SetCaretPosition(8, false);
    // The word is found from the caret and not from the click's own point: 0, 0 would lie at
    // "one", yet "two" gets selected.
    box->OnLeftClickHook(LMouseButtonParam::Create(MouseButtons::kLeft, {0, 0}, 0, 1, 0, 0));
    EXPECT_EQ(box->GetSelectionStart(), 4);
    EXPECT_EQ(box->GetSelectionLength(), 3);

    // From inside a word the selection reaches both ways, to its start at 0 and its end at 3.
    box->SetCaretPosition(1, false);
    box->OnLeftClickHook(LMouseButtonParam::Create(MouseButtons::kLeft, {0, 0}, 1, 0, 0, 0));
    EXPECT_EQ(box->GetSelectionStart(), 0);
    EXPECT_EQ(box->GetSelectionLength(), 3);
}

TEST_F(TextBoxTest, APressPlacesTheCaretAndShiftExtends)
{
    const RCPtr<LTextBox> box = MakeBox(200);
    box->SetText(WideString(u"abcdefgh"));
    // 19 lies 17 into the text area, just past two characters of 8, so the caret goes to 2 and the
    // anchor with it.
    box->OnLeftButtonDown(LMouseButtonParam::Create(MouseButtons::kLeft, {19, 5}, 0, 0, 1, 0));
    EXPECT_EQ(box->GetCaretPosition(), 2);
    EXPECT_EQ(box->GetAnchor(), 2);
    // The 8 stands for the held Shift key and keeps the anchor at 2. 43 lies 41 into the text,
    // just past five characters, so three characters are selected.
    box->OnLeftButtonDown(LMouseButtonParam::Create(MouseButtons::kLeft, {43, 5}, 8, 0, 1, 0));
    EXPECT_EQ(box->GetCaretPosition(), 5);
    EXPECT_EQ(box->GetSelectionStart(), 2);
    EXPECT_EQ(box->GetSelectionLength(), 3);
}

TEST_F(TextBoxTest, TheCaretIsScrolledIntoViewAndTheStartShownAfterTheFocusGoes)
{
    // Of the 84 units, 2 on either side do not belong to the text area, while the text needs 26
    // times 8, or 208, and cannot fit.
    const RCPtr<LTextBox> box = MakeBox(84);
    box->SetAutoScroll(0, true);
    box->SetText(WideString(u"abcdefghijklmnopqrstuvwxyz"));
    box->SetFocus(true);
    // Going to the end scrolls by 133: the caret's right edge with its margin lies at 215, and the
    // area ends at 82.
    box->SetCaretPosition(26, false);
    // Area 80 wide from x 2; the caret at 2 + 1 + 208 must come within 82.
    // Its right edge (one unit wide) plus the margin of 3.
    EXPECT_DOUBLE_EQ(box->GetScrollOffset().x, 2.0 + 1.0 + 208.0 + 1.0 + 3.0 - 82.0);
    EXPECT_DOUBLE_EQ(box->GetMaxScrollOffset(0), 208.0 - 80.0 + 3.0);
    // The way back scrolls fully to 0, so no margin is left over at the start.
    box->SetCaretPosition(0, false);
    EXPECT_DOUBLE_EQ(box->GetScrollOffset().x, 0.0);
    box->SetCaretPosition(26, false);
    // Losing the focus shows the start of the text again but leaves the caret at 26, so scroll
    // offset and caret do not go together here.
    MoveFocusAway();
    EXPECT_DOUBLE_EQ(box->GetScrollOffset().x, 0.0);
    EXPECT_EQ(box->GetCaretPosition(), 26);
}

TEST_F(TextBoxTest, ADragPastTheRightEdgeSelectsAndScrollsUntilTheRelease)
{
    const RCPtr<LTextBox> box = MakeBox(84);
    box->SetAutoScroll(0, true);
    box->SetText(WideString(u"abcdefghijklmnopqrstuvwxyz"));
    box->SetCaretPosition(0, false);
    // The services must report the button as held for as long as the drag lasts; it is cleared
    // again before the release below.
    services.mouseButtons = MouseButtons::kLeft;
    // 11 lies 9 into the text, so the press puts the caret at 1, which becomes the fixed end of
    // the selection.
    box->OnMouseDown(LMouseButtonParam::Create(MouseButtons::kLeft, {11, 5}, 0, 0, MouseButtons::kLeft, 0));
    ASSERT_TRUE(box->HasFocus());
    EXPECT_EQ(box->GetCaretPosition(), 1);
    // The window's pointer is where the move says (the box sits at 10, 10).
    window->mouse = {10 + 300, 10 + 5};
    box->OnMouseMove(LPointWithModifiersParam::Create({300, 5}, 0, 0));
    // Without a running drag the checks that follow would mean nothing, so the test stops here if
    // the move did not start one.
    ASSERT_NE(box->GetConditions() & ControlConditions::kLeftDrag, 0u);
    // The pointer is clamped to the area's right edge at 82: 21 units into the band of 20.
    EXPECT_TRUE(box->IsAutoScrolling(0));
    // The speed grows with the depth in the band: 21 units give 105, which is 5 for each unit.
    EXPECT_DOUBLE_EQ(box->GetAutoScrollSpeed(0), 105.0);
    EXPECT_EQ(box->GetSelectionStart(), 1);
    // The clamped pointer at 82 lies 80 into the text, which is position 10, nine characters after
    // the start at 1.
    EXPECT_GE(box->GetSelectionLength(), 9) << "at least up to the character under the clamped pointer";
    const int32_t before = box->GetSelectionLength();

    // The mouse does not move again. The passing of time and one idle step are enough to scroll
    // the text and extend the selection under the resting pointer.
    app->now += 0.5;
    box->RunIdleStep();
    EXPECT_GT(box->GetScrollOffset().x, 0.0);
    EXPECT_GT(box->GetSelectionLength(), before) << "the selection follows the pointer while the text scrolls";

    // 40 lies in the middle of the area, clear of the 20 wide band at the right edge, so the
    // scrolling stops although the button is still held.
    box->OnMouseMove(LPointWithModifiersParam::Create({40, 5}, 0, 0));
    EXPECT_FALSE(box->IsAutoScrolling(0)) << "away from the edges";
    box->OnMouseMove(LPointWithModifiersParam::Create({-50, 5}, 0, 0));
    // Past the left edge the speed turns negative, which scrolls back towards the start.
    EXPECT_LT(box->GetAutoScrollSpeed(0), 0.0);
    services.mouseButtons = 0;
    box->OnMouseUp(LMouseButtonParam::Create(MouseButtons::kLeft, {-50, 5}, 0, 0, 0, 0));
    EXPECT_FALSE(box->IsAutoScrolling(0));
}

// The window's own mouse path, as a player's click comes: a box inside panels whose layouts are no
// tab stops (tabStop -1, as every layout container of the shipped skin has) takes the focus, and
// the keys that follow reach it.
TEST_F(TextBoxTest, AClickGivesTheFocusToABoxInsidePanelsThatAreNoTabStops)
{
    const RCPtr<LControl> panes = app->GetControlFactory()->CreateControl(
        Described(kPanelClassName, u"panes", PlacedLayout({0, 0, 400, 300}, -1)), top);
    // Makes sure the panel really refuses the focus, as the test would otherwise not cover the
    // case it is about.
    ASSERT_TRUE(panes && panes->IsNotFocusable(false));
    panes->SetRect({0, 0, 400, 300});
    const RCPtr<LTextBox> box = MakeBox(100, 20, {}, panes);
    box->SetRect({10, 10, 100, 20});
    // The whole tree goes into the window, because the events below enter through the window and
    // it has to find the box by itself.
    window->SetRootControl(top);
    // Nothing has the focus yet, so the focus found later can only come from the click.
    ASSERT_FALSE(window->GetFocusControl());

    services.mouseButtons = MouseButtons::kLeft;
    // The point lies inside the box, which covers 10 to 110 across and 10 to 30 down. Pointer and
    // event name the same place.
    window->mouse = {20, 15};
    window->OnMouseButton(MouseButtonKinds::kDown, MouseButtons::kLeft, 0, {20, 15});
    services.mouseButtons = 0;
    window->OnMouseButton(MouseButtonKinds::kUp, MouseButtons::kLeft, 0, {20, 15});
    EXPECT_EQ(window->GetFocusControl().Get(), box.Get());
    // The key is given to the window and not to the box, so the "x" arrives only if the window
    // sends it on to its focus control.
    window->DispatchKey(KeyEvent(KeyCode::FromCharacter(u'x', 0)));
    EXPECT_EQ(TextOf(*box), "x");
    // Takes the tree out of the window again, undoing what this test alone has set up.
    window->SetRootControl(RCPtr<LControl>());
}

TEST_F(TextBoxTest, AClippedSingleLineTextIsItsOwnToolTip)
{
    const RCPtr<LTextBox> box = MakeBox(60, 20, Strings({{u"TOOLTIP", u"Preset name"}}));
    // The area is 56 wide, room for seven characters of 8. "short" needs 40 and fits, so the tip
    // from the descriptor is used; the longer name needs 152 and becomes the tip itself.
    box->SetText(WideString(u"short"));
    EXPECT_EQ(Narrow(box->GetToolTipText()), "Preset name");
    box->SetText(WideString(u"a name far too long"));
    EXPECT_EQ(Narrow(box->GetToolTipText()), "a name far too long");
    // The text is as long as before, but a multi-line box does not offer it as a tip and goes back
    // to the descriptor's.
    box->SetMultiLine(true);
    EXPECT_EQ(Narrow(box->GetToolTipText()), "Preset name");
}

// ---------------------------------------------------------------- blinking and drawing

TEST_F(TextBoxTest, TheCaretBlinksHalfASecondOnAndAThirdOff)
{
    const RCPtr<LTextBox> box = MakeBox();
    box->SetFocus(true);
    box->SetCaretPosition(0, true);
    EXPECT_TRUE(box->IsCaretVisible());
    EXPECT_DOUBLE_EQ(box->GetNextBlinkTime(), app->now + 0.5);
    // The clock moves exactly to the next blink time, and the idle pass is what switches the
    // caret; moving the clock alone changes nothing.
    app->now += 0.5;
    box->OnIdle();
    EXPECT_FALSE(box->IsCaretVisible());
    EXPECT_DOUBLE_EQ(box->GetNextBlinkTime(), app->now + 0.3);
    // 0.2 of the 0.3 has passed, so the idle pass must leave the caret hidden. The next 0.1
    // completes the phase.
    app->now += 0.2;
    box->OnIdle();
    EXPECT_FALSE(box->IsCaretVisible());
    app->now += 0.1;
    box->OnIdle();
    EXPECT_TRUE(box->IsCaretVisible());
    // Typing starts the visible phase anew with its full half second, so the caret does not vanish
    // while the user writes.
    Type(*box, u"a");
    EXPECT_DOUBLE_EQ(box->GetNextBlinkTime(), app->now + 0.5);
    // The blinking lives on idle passes, so the box asks for them while it has the focus and must
    // give every request back when it loses it.
    EXPECT_GT(box->GetIdleRequestCount(), 0);
    MoveFocusAway();
    EXPECT_EQ(box->GetIdleRequestCount(), 0);
    EXPECT_FALSE(box->IsCaretVisible());
}

TEST_F(TextBoxTest, TheCaretContrastsWithTheLookUnderIt)
{
    const RCPtr<LTextBox> box = MakeBox();
    box->SetFocus(true);
    box->SetCaretPosition(0, true);
    // Drops the drawing calls recorded so far, so that the first one in the list is the caret.
    renderer.renderer->calls.clear();
    box->DrawContent(*renderer.renderer);
    ASSERT_FALSE(renderer.renderer->calls.empty());
    const KXTest::RecordedCall& caret = renderer.renderer->calls.front();
    EXPECT_EQ(caret.operation, "FillAndFrameRect");
    // The looks are white: a dark caret, one unit wide, a line high, right of the text area's edge.
    EXPECT_EQ(caret.color.r, 0.0f);
    EXPECT_FLOAT_EQ(caret.color.a, 0.8f);
    // The text area starts at 2 and the caret stands 1 to the right of its position, so at
    // position 0 it is drawn at 3.
    EXPECT_EQ(caret.rect.x, 3.0);
    EXPECT_EQ(caret.rect.width, 1.0);
    EXPECT_EQ(caret.rect.height, double(box->GetFont()->GetLineHeight()));

    box->SetCaretPosition(0, true);
    // Half a second and an idle pass end the visible phase. Drawing then records no call at all,
    // as DrawContent adds nothing but the caret here.
    app->now += 0.5;
    box->OnIdle();
    renderer.renderer->calls.clear();
    box->DrawContent(*renderer.renderer);
    EXPECT_TRUE(renderer.renderer->calls.empty()) << "the hidden phase draws no caret";
}

} // namespace
} // namespace KX::Testing
