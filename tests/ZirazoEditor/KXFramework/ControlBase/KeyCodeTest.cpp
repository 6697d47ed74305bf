/*
 * Checks how a key press or a typed character is packed into a 32-bit code, and how the code is
 * turned into text, read back and compared. The low 16 bits hold a character, the next 8 a virtual
 * key, and the top byte the flags: 0x01 Ctrl, 0x02 Shift, 0x04 Alt, 0x08 Command, 0x10 extended
 * key, 0x20 key-down. Which side a modifier was pressed on and the repeat flag are kept outside
 * the code. Most expected numbers below can be worked out from this layout.
 */
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/ControlBase/Windowing/KeyNames.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <gtest/gtest.h>

namespace {

using KX::KeyCode;
using KX::KeyModifiers::kAlt;
using KX::KeyModifiers::kCtrl;
using KX::KeyModifiers::kShift;

struct KeyTextCase {
    const char* text;
    uint32_t code;
    const char* identifier;
    const char* display;
    // False where the identifier text does not parse to the same code again: "Ctrl+[0]" loses both
    // its Ctrl and its key-down bit.
    bool readsBack = true;
};

class KeyTextTest : public ::testing::TestWithParam<KeyTextCase> {};

// Text cannot express a side or a repeat, so both must be zero after every parse.
TEST_P(KeyTextTest, ParsesToCodeAndBackToTexts)
{
    const KeyTextCase& c = GetParam();
    const KeyCode key = KX::ParseKeyCombination(KX::FromUtf8(c.text));
    EXPECT_EQ(key.code, c.code) << std::hex << key.code;
    EXPECT_EQ(key.sides, 0u);
    EXPECT_EQ(key.repeat, 0);
    EXPECT_EQ(KX::ToUtf8(key.ToString()), c.identifier);
    EXPECT_EQ(KX::ToUtf8(KX::FormatKeyCombination(key)), c.display);
    if (c.readsBack) {
        EXPECT_EQ(KX::ParseKeyCombination(key.ToString()).code, key.code) << "the identifier text reads back";
    }
}

// "Alt+VKEY_F4" gives 0x20 for key-down plus 0x04 for Alt, then key 0x73, hence 0x24730000. Names
// are read in either case, and a space separates as well as a plus. A character in brackets keeps
// Alt but drops Ctrl, so "Ctrl+[65]" is just 0x41. An unknown key name keeps its modifiers with
// key 0. Where two names share a code, the identifier text may come back with the other one, as
// VKEY_HANGUL does.
INSTANTIATE_TEST_SUITE_P(Texts, KeyTextTest,
    ::testing::Values(
        KeyTextCase{"Alt+VKEY_F4", 0x24730000u, "Alt+VKEY_F4", "Alt+F4"},
        KeyTextCase{"VKEY_DELETE", 0x202E0000u, "VKEY_DELETE", "Del"},
        KeyTextCase{"ctrl+vkey_c", 0x21430000u, "Ctrl+VKEY_C", "Ctrl+C"},
        KeyTextCase{"CTRL VKEY_C", 0x21430000u, "Ctrl+VKEY_C", "Ctrl+C"},
        KeyTextCase{"Ctrl+VKEY_NOSUCHKEY", 0x21000000u, "Ctrl+[0]", "Ctrl+", false},
        KeyTextCase{"Alt+x", 0x04000078u, "Alt+[120]", "Alt+x"},
        KeyTextCase{"[65]", 0x00000041u, "[65]", "A"},
        KeyTextCase{"Ctrl+[65]", 0x00000041u, "[65]", "A"},
        KeyTextCase{"[abc]", 0x00000000u, "[0]", ""},
        KeyTextCase{"]5[", 0x00000000u, "[0]", ""},
        KeyTextCase{"[3", 0x20000000u, "[0]", "", false},
        KeyTextCase{"", 0x00000000u, "[0]", ""},
        KeyTextCase{"VKEY_BACK", 0x20080000u, "VKEY_BACK", ""},
        KeyTextCase{"Shift+Alt+Command+Ctrl+VKEY_KANJI", 0x2F190000u, "Ctrl+Alt+Shift+Cmd+VKEY_HANJA", "Ctrl+Alt+Shift+Cmd+Hanja", false},
        KeyTextCase{"VKEY_HANGUL", 0x20150000u, "VKEY_HANGEUL", "Kana"},
        KeyTextCase{"VKEY_OEM_NEC_EQUAL", 0x20920000u, "VKEY_OEM_FJ_JISHO", "NEC Equal"},
        KeyTextCase{"VKEY_PAGEDN", 0x20220000u, "VKEY_PAGEDN", "Page Down"},
        KeyTextCase{"VKEY_NUMPAD7", 0x20670000u, "VKEY_NUMPAD7", "Numpad 7"},
        KeyTextCase{"VKEY_F24", 0x20870000u, "VKEY_F24", "F24"},
        KeyTextCase{"VKEY_9", 0x20390000u, "VKEY_9", "9"}));

TEST(KeyNameTables, HoldTheirFullCountsAfterTheFirstParse)
{
    // The name tables are counted after a parse, so the test makes one itself and does not depend
    // on other tests having run before it.
    KX::ParseKeyCombination(KX::FromUtf8("VKEY_A"));
    EXPECT_EQ(KX::GetKeyIdentifierCount(), 149u);
    EXPECT_EQ(KX::GetKeyDisplayNameCount(), 143u);
}

// An empty KeyCode is not the same as character 0, which prints as "[0]" and does not match it.
TEST(KeyCodeText, EmptyCodeHasNoText)
{
    EXPECT_EQ(KX::ToUtf8(KeyCode().ToString()), "");
    EXPECT_EQ(KX::ToUtf8(KX::FormatKeyCombination(KeyCode())), "");
}

TEST(KeyCodeText, KeyAndCharacterForms)
{
    KX::ParseKeyCombination(KX::FromUtf8("VKEY_A"));
    EXPECT_EQ(KX::ToUtf8(KeyCode::FromKey('Z', true, false, kCtrl | kShift).ToString()), "Ctrl+Shift+VKEY_Z");
    EXPECT_EQ(KX::ToUtf8(KeyCode::FromCharacter(65, kAlt).ToString()), "Alt+[65]");
    EXPECT_EQ(KX::ToUtf8(KX::FormatKeyCombination(KeyCode::FromHotKey(46, kCtrl))), "Ctrl+Del");
    // Character 3 is the control character that Ctrl+C types, so it is shown as that combination
    // although no modifier is set.
    EXPECT_EQ(KX::ToUtf8(KX::FormatKeyCombination(KeyCode::FromCharacter(3, 0))), "Ctrl+C");
    EXPECT_EQ(KX::ToUtf8(KX::FormatKeyCombination(KeyCode::FromCharacter(32, 0))), "");
}

TEST(KeyCodeBuilding, PacksKeyModifiersAndSides)
{
    const uint32_t leftCtrlRightAlt = kCtrl | KX::KeyModifiers::kLeftCtrl | kAlt | KX::KeyModifiers::kRightAlt;
    const KeyCode key = KeyCode::FromKey(0x1A5, false, true, leftCtrlRightAlt | KX::KeyModifiers::kExtra);
    // 0x1A5 is cut to 0xA5; the flags are 0x10 for extended, 0x04 for Alt and 0x01 for Ctrl,
    // together 0x15.
    EXPECT_EQ(key.code, 0x15A50000u) << "virtual key masked to 8 bits, no key-down bit";
    EXPECT_EQ(key.sides, KeyCode::kSideLeftCtrl | KeyCode::kSideRightAlt);
    EXPECT_EQ(key.repeat, 1);
    EXPECT_EQ(KeyCode::SideBits(KX::KeyModifiers::kLeftShift), 0u) << "a side bit counts only with its general bit";
    EXPECT_EQ(KeyCode::SideBits(0x600), KeyCode::kSideLeftWindows);
    EXPECT_EQ(KeyCode::FromCharacter(u'a', kShift | KX::KeyModifiers::kRightShift).code, 0x02000061u);
}

struct MatchCase {
    KeyCode sought;
    KeyCode bound;
    bool matches;
};

TEST(KeyCodeMatching, KeysExactCharactersIgnoreCtrlAndShift)
{
    const KeyCode ctrlC = KeyCode::FromHotKey('C', kCtrl);
    // For keys, the side of a modifier and the repeat flag do not count, but key-down and the set
    // of modifiers must agree. For characters, Ctrl and Shift are ignored while Alt must agree.
    const MatchCase cases[] = {
        {KeyCode::FromKey('C', true, false, kCtrl | KX::KeyModifiers::kLeftCtrl), ctrlC, true},
        {KeyCode::FromKey('C', true, true, kCtrl), ctrlC, true},
        {KeyCode::FromKey('C', false, true, kCtrl), ctrlC, false},
        {KeyCode::FromKey('C', true, false, kCtrl | kShift), ctrlC, false},
        {KeyCode::FromCharacter(u'x', kCtrl | kShift | kAlt), KeyCode::FromCharacter(u'x', kAlt), true},
        {KeyCode::FromCharacter(u'x', 0), KeyCode::FromCharacter(u'x', kAlt), false},
        {KeyCode(), KeyCode::FromCharacter(0, 0), false},
        {KeyCode(), KeyCode(), true},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(c.sought.Matches(c.bound), c.matches) << std::hex << c.sought.code << " / " << c.bound.code;
}

// The controls' key constants are the codes the key-name table gives their hot-key names.
TEST(VirtualKeyTable, AgreesWithTheKeyNames)
{
    namespace VK = KX::VirtualKeys;
    const struct {
        const char* name;
        uint32_t constant;
    } rows[] = {{"VKEY_BACK", VK::kBack}, {"VKEY_TAB", VK::kTab}, {"VKEY_RETURN", VK::kReturn},
        {"VKEY_SHIFT", VK::kShift}, {"VKEY_CONTROL", VK::kControl}, {"VKEY_MENU", VK::kMenu},
        {"VKEY_ESCAPE", VK::kEscape}, {"VKEY_SPACE", VK::kSpace}, {"VKEY_PAGEUP", VK::kPageUp},
        {"VKEY_PAGEDN", VK::kPageDown}, {"VKEY_END", VK::kEnd}, {"VKEY_HOME", VK::kHome}, {"VKEY_LEFT", VK::kLeft},
        {"VKEY_UP", VK::kUp}, {"VKEY_RIGHT", VK::kRight}, {"VKEY_DOWN", VK::kDown}, {"VKEY_DELETE", VK::kDelete},
        {"VKEY_A", VK::kA}};
    // Only the virtual key is compared, since the parsed code also has the key-down bit, which the
    // constants lack.
    for (const auto& row : rows)
        EXPECT_EQ(KX::ParseKeyCombination(KX::FromUtf8(row.name)).GetVirtualKey(), row.constant) << row.name;
}

// A key-down code as controls compare it: the press of the key with exactly its modifiers,
// whatever character and extended-key bit the event carried.
TEST(KeyCodeBuilding, PressCodesCompareAgainstKeyDownCodes)
{
    // PressCode clears the character and the extended bit: 0x201B0041 becomes 0x201B0000. It keeps
    // the key-down bit as it finds it, so a released key gives 0x00280000 and cannot equal a
    // key-down code.
    const struct {
        KeyCode key;
        uint32_t expected;
    } rows[] = {{KeyCode::FromKey(0x26, true, false, 0), 0x20260000u},
        {KeyCode::FromKey(0x26, true, false, kShift | KX::KeyModifiers::kLeftShift), 0x22260000u},
        {KeyCode::FromKey(0x0D, true, false, KX::KeyModifiers::kExtra), 0x200D0000u},
        {KeyCode{0x201B0041u}, 0x201B0000u}, {KeyCode::FromKey(0x28, false, true, 0), 0x00280000u}};
    for (const auto& row : rows)
        EXPECT_EQ(row.key.PressCode(), row.expected) << std::hex << row.key.code;
    EXPECT_EQ(KeyCode::KeyDownCode(0x26), 0x20260000u);
    EXPECT_EQ(KeyCode::KeyDownCode(0x26, KeyCode::kShiftBit), 0x22260000u);
}

} // namespace
