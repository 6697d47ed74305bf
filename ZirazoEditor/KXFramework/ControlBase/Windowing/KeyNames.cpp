/*
 * Turns text such as Ctrl+VKEY_C into key codes, and key codes back into identifiers or display
 * names. Parsing upper-cases the text, collects the modifier words, then looks for a VKEY_ name
 * and, failing that, takes a character. Two process-wide tables hold the names, filled from the
 * constant lists by the first identifier lookup in FindVirtualKey. The reverse lookups and the
 * counts read those tables as they stand, so they depend on a VKEY_ text having been parsed
 * before.
 */
#include "KXFramework/ControlBase/Windowing/KeyNames.h"

#include "KXFramework/Utilities/Storage/NumberParsing.h"

#include <map>
#include <string>

namespace KX {

namespace {

using Text = StringT<char16_t, char>;

struct NamedKey {
    uint32_t code;
    const char16_t* identifier;
    // Null when the key has no display name.
    const char16_t* display;
};

// Keys with their own names, in code order; a code given twice keeps its first display name.
constexpr NamedKey kNamedKeys[] = {
    {8, u"VKEY_BACK", nullptr},
    {9, u"VKEY_TAB", nullptr},
    {12, u"VKEY_CLEAR", u"Clear"},
    {13, u"VKEY_RETURN", u"Return"},
    {16, u"VKEY_SHIFT", u"Shift"},
    {17, u"VKEY_CONTROL", u"Control"},
    {18, u"VKEY_MENU", u"Menu"},
    {19, u"VKEY_PAUSE", u"Pause"},
    {20, u"VKEY_CAPITAL", u"Capital"},
    {21, u"VKEY_KANA", u"Kana"},
    {21, u"VKEY_HANGEUL", u"Hangeul"},
    {21, u"VKEY_HANGUL", u"Hangul"},
    {23, u"VKEY_JUNJA", u"Junja"},
    {24, u"VKEY_FINAL", u"Final"},
    {25, u"VKEY_HANJA", u"Hanja"},
    {25, u"VKEY_KANJI", u"Kanji"},
    {27, u"VKEY_ESCAPE", u"Escape"},
    {28, u"VKEY_CONVERT", u"Convert"},
    {29, u"VKEY_NONCONVERT", u"Non-convert"},
    {30, u"VKEY_ACCEPT", u"Accept"},
    {31, u"VKEY_MODECHANGE", u"Mode Change"},
    {32, u"VKEY_SPACE", u"Space"},
    {33, u"VKEY_PAGEUP", u"Page Up"},
    {34, u"VKEY_PAGEDN", u"Page Down"},
    {35, u"VKEY_END", u"End"},
    {36, u"VKEY_HOME", u"Home"},
    {37, u"VKEY_LEFT", u"Left Arrow"},
    {38, u"VKEY_UP", u"Up Arrow"},
    {39, u"VKEY_RIGHT", u"Right Arrow"},
    {40, u"VKEY_DOWN", u"Down Arrow"},
    {41, u"VKEY_SELECT", u"Select"},
    {42, u"VKEY_PRINT", u"Print"},
    {43, u"VKEY_EXECUTE", u"Execute"},
    {44, u"VKEY_SNAPSHOT", u"Snapshot"},
    {45, u"VKEY_INSERT", u"Insert"},
    {46, u"VKEY_DELETE", u"Del"},
    {47, u"VKEY_HELP", u"Help"},
    {91, u"VKEY_LWIN", u"Left Win"},
    {92, u"VKEY_RWIN", u"Right Win"},
    {93, u"VKEY_APPS", u"Apps"},
    {95, u"VKEY_SLEEP", u"Sleep"},
    {106, u"VKEY_MULTIPLY", u"*"},
    {107, u"VKEY_ADD", u"+"},
    {108, u"VKEY_SEPARATOR", u"Separator"},
    {109, u"VKEY_SUBTRACT", u"-"},
    {110, u"VKEY_DECIMAL", u"."},
    {111, u"VKEY_DIVIDE", u"/"},
    {144, u"VKEY_NUMLOCK", u"Numlock"},
    {145, u"VKEY_SCROLL", u"Scroll"},
    {146, u"VKEY_OEM_NEC_EQUAL", u"NEC Equal"},
    {146, u"VKEY_OEM_FJ_JISHO", u"Jisho"},
    {147, u"VKEY_OEM_FJ_MASSHOU", u"Masshou"},
    {148, u"VKEY_OEM_FJ_TOUROKU", u"Touroku"},
    {149, u"VKEY_OEM_FJ_LOYA", u"Loya"},
    {150, u"VKEY_OEM_FJ_ROYA", u"Roya"},
    {160, u"VKEY_LSHIFT", u"Left Shift"},
    {161, u"VKEY_RSHIFT", u"Right Shift"},
    {162, u"VKEY_LCONTROL", u"Left Control"},
    {163, u"VKEY_RCONTROL", u"Right Control"},
    {164, u"VKEY_LMENU", u"Left Menu"},
    {165, u"VKEY_RMENU", u"Right Menu"},
    {166, u"VKEY_BROWSER_BACK", u"Browser Back"},
    {167, u"VKEY_BROWSER_FORWARD", u"Browser Forward"},
    {168, u"VKEY_BROWSER_REFRESH", u"Browser Refresh"},
    {169, u"VKEY_BROWSER_STOP", u"Browser Stop"},
    {170, u"VKEY_BROWSER_SEARCH", u"Browser Search"},
    {171, u"VKEY_BROWSER_FAVORITES", u"Browser Favorites"},
    {172, u"VKEY_BROWSER_HOME", u"Browser Home"},
    {173, u"VKEY_VOLUME_MUTE", u"Volume Mute"},
    {174, u"VKEY_VOLUME_DOWN", u"Volume Down"},
    {175, u"VKEY_VOLUME_UP", u"Volume Up"},
    {176, u"VKEY_MEDIA_NEXT_TRACK", u"Media Next Track"},
    {177, u"VKEY_MEDIA_PREV_TRACK", u"Media Prev Track"},
    {178, u"VKEY_MEDIA_STOP", u"Media Stop"},
    {179, u"VKEY_MEDIA_PLAY_PAUSE", u"Media Play Pause"},
    {180, u"VKEY_LAUNCH_MAIL", u"Launch Mail"},
    {181, u"VKEY_LAUNCH_MEDIA_SELECT", u"Launch Media Select"},
    {182, u"VKEY_LAUNCH_APP1", u"Launch App 1"},
    {183, u"VKEY_LAUNCH_APP2", u"Launch App 2"},
};

// Runs of keys named by a prefix and a number or letter: digits, letters, number pad, F keys.
struct KeyRun {
    uint32_t firstCode;
    uint32_t count;
    const char16_t* identifierPrefix;
    // Empty for digits and letters, whose display name is the character alone.
    const char16_t* displayPrefix;
    bool numbered; // F1, Numpad 0: numbers counted from the first; else characters from the code
    uint32_t firstNumber;
};

// The last two rows cover Numpad 0 to 9 at codes 96 to 105 and F1 to F24 at 112 to 135.
constexpr KeyRun kKeyRuns[] = {
    {48, 10, u"VKEY_", u"", false, 0},
    {65, 26, u"VKEY_", u"", false, 0},
    {96, 10, u"VKEY_NUMPAD", u"Numpad ", true, 0},
    {112, 24, u"VKEY_F", u"F", true, 1},
};

// Several identifiers may lead to one code, while a code has at most one display name.
struct KeyNameTables {
    std::map<std::u16string, uint32_t> codesByIdentifier;
    std::map<uint32_t, std::u16string> displayNames;
};

KeyNameTables& Tables()
{
    static KeyNameTables tables;
    return tables;
}

void AddName(KeyNameTables& tables, uint32_t code, const std::u16string& identifier, const char16_t* display)
{
    // Code 21 gets three identifiers that all parse, but its display name stays Kana, the first
    // listed.
    tables.codesByIdentifier.emplace(identifier, code);
    if (display)
        tables.displayNames.emplace(code, display); // keeps the first name given for a code
}

// Index 4 of the F run gives 5, for code 116; index 2 of the letters gives character 67, C.
std::u16string RunSuffix(const KeyRun& run, uint32_t index)
{
    if (!run.numbered)
        return std::u16string(1, static_cast<char16_t>(run.firstCode + index));
    const std::string digits = std::to_string(run.firstNumber + index);
    return std::u16string(digits.begin(), digits.end());
}

void BuildTablesOnce()
{
    KeyNameTables& tables = Tables();
    // A filled identifier table marks the work as done.
    if (!tables.codesByIdentifier.empty())
        return;
    for (const NamedKey& key : kNamedKeys)
        AddName(tables, key.code, key.identifier, key.display);
    for (const KeyRun& run : kKeyRuns) {
        for (uint32_t index = 0; index < run.count; ++index) {
            const std::u16string suffix = RunSuffix(run, index);
            const std::u16string display = run.displayPrefix + suffix;
            AddName(tables, run.firstCode + index, run.identifierPrefix + suffix, display.c_str());
        }
    }
}

bool Contains(const Text& text, const char16_t* word)
{
    return text.Find(Text(word)) >= 0;
}

// Looks for the words anywhere in the text, so their order and separators do not matter. The
// caller must pass upper case, since the search is for capitals.
uint32_t ParsedModifierWord(const Text& upper)
{
    uint32_t modifiers = 0;
    if (Contains(upper, u"CTRL"))
        modifiers |= KeyModifiers::kCtrl;
    if (Contains(upper, u"ALT"))
        modifiers |= KeyModifiers::kAlt;
    if (Contains(upper, u"SHIFT"))
        modifiers |= KeyModifiers::kShift;
    if (Contains(upper, u"COMMAND"))
        modifiers |= KeyModifiers::kWindows;
    return modifiers;
}

// Gives 0 for an unknown name. The whole name must match, so text after it, as in VKEY_C+CTRL,
// makes it unknown.
uint32_t FindVirtualKey(const Text& name)
{
    BuildTablesOnce();
    const auto& codes = Tables().codesByIdentifier;
    const auto found = codes.find(std::u16string(name.GetConstBuffer()));
    return found == codes.end() ? 0 : found->second;
}

// "[65]": the number between the first "[" and the first "]"; 0 when that is no number or the
// brackets stand the wrong way round.
char16_t BracketedCharacter(const Text& upper, int32_t open, int32_t close)
{
    if (close < open)
        return 0;
    // For ALT+[65] open is 4 and close 7, so the two characters from position 5 are taken, 65.
    const Text inner = upper.Mid(open + 1, static_cast<uint32_t>(close - open - 1));
    return static_cast<char16_t>(ParseIntC(inner.GetConstBuffer()));
}

KeyCode ParseCharacter(const Text& text, const Text& upper, uint32_t modifiers, const KeyCode& unparsed)
{
    // Ctrl and Shift are dropped because the character already reflects them and Matches ignores
    // them for characters.
    const uint32_t altOnly = modifiers & KeyModifiers::kAlt;
    const int32_t open = upper.Find(u'[', 0);
    if (open >= 0) {
        // The first closing bracket counts, even one before the opening bracket; with none at all
        // the text is left unparsed.
        const int32_t close = upper.Find(u']', 0);
        if (close < 0)
            return unparsed;
        return KeyCode::FromCharacter(BracketedCharacter(upper, open, close), altOnly);
    }
    const uint32_t length = text.GetLength();
    // Taken from the original text, not the upper-cased one, so Alt+s gives a small s, packed as
    // 0x04000073. An empty text gives character 0.
    const char16_t last = length == 0 ? char16_t(0) : text.GetConstBuffer()[length - 1];
    return KeyCode::FromCharacter(last, altOnly);
}

Text FormatCharacter(char16_t character)
{
    // Control characters 1 to 26 stand for Ctrl with a letter: 3 + 64 = 67, shown as Ctrl+C.
    if (character >= 1 && character <= 26)
        return Text(u"Ctrl+") + Text(static_cast<char16_t>(character + 64));
    // Printable ASCII without the space; a space or a character above 126 shows as nothing.
    if (character >= 33 && character <= 126)
        return Text(character);
    return Text();
}

} // namespace

KeyCode ParseKeyCombination(const Text& text)
{
    KeyCode unparsed;
    unparsed.code = KeyCode::kKeyDownBit;
    const Text upper = text.ToUpper();
    const uint32_t modifiers = ParsedModifierWord(upper);
    // Ctrl+vkey_c becomes CTRL+VKEY_C; the name starts at 5, VKEY_C gives 67 and the code is
    // 0x21430000. A VKEY_ name takes precedence over brackets.
    const int32_t keyName = upper.Find(Text(u"VKEY_"));
    if (keyName >= 0)
        return KeyCode::FromHotKey(FindVirtualKey(upper.Mid(keyName)), modifiers);
    return ParseCharacter(text, upper, modifiers, unparsed);
}

// The order is fixed at Ctrl, Alt, Shift, Cmd, whatever order a text was read in. Sides and the
// extra bit leave no trace.
Text FormatModifierPrefixes(const KeyCode& key)
{
    Text prefixes;
    if (key.code & KeyCode::kCtrlBit)
        prefixes += Text(u"Ctrl+");
    if (key.code & KeyCode::kAltBit)
        prefixes += Text(u"Alt+");
    if (key.code & KeyCode::kShiftBit)
        prefixes += Text(u"Shift+");
    if (key.code & KeyCode::kCmdBit)
        prefixes += Text(u"Cmd+");
    return prefixes;
}

Text FindKeyIdentifier(uint32_t virtualKey)
{
    // Walks the map in identifier order, so among aliases the alphabetically first wins: code 21
    // gives VKEY_HANGEUL although its display name is Kana.
    for (const auto& [identifier, code] : Tables().codesByIdentifier)
        if (code == virtualKey)
            return Text(identifier.c_str());
    return Text();
}

Text FindKeyDisplayName(uint32_t virtualKey)
{
    const auto& names = Tables().displayNames;
    const auto found = names.find(virtualKey);
    // Empty also for a key that has an identifier but no display name, such as VKEY_TAB.
    return found == names.end() ? Text() : Text(found->second.c_str());
}

Text FormatKeyCombination(const KeyCode& key)
{
    const Text prefixes = FormatModifierPrefixes(key);
    if (key.IsEmpty())
        return prefixes;
    // Uses display names, unlike KeyCode::ToString, so key 46 with Ctrl reads Ctrl+Del, which
    // ParseKeyCombination would not read back as that key.
    if (key.GetVirtualKey() != 0)
        return prefixes + FindKeyDisplayName(key.GetVirtualKey());
    return prefixes + FormatCharacter(key.GetCharacter());
}

uint32_t GetKeyIdentifierCount()
{
    // Aliases count one by one.
    return static_cast<uint32_t>(Tables().codesByIdentifier.size());
}

uint32_t GetKeyDisplayNameCount()
{
    // Aliases count once, and keys without a display name not at all.
    return static_cast<uint32_t>(Tables().displayNames.size());
}

} // namespace KX
