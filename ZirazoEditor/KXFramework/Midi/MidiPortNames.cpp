/*
 * Turns a list of device names into one where duplicates can be told apart, and takes such
 * numbered names apart again. Numbers in the text start from 1, while the index split off starts
 * from 0. Matching ignores case, but the counting of duplicates does not.
 */
#include "KXFramework/Midi/MidiPortNames.h"

#include "KXFramework/Utilities/Storage/UtfConversion.h"

#include <algorithm>
#include <cwctype>

namespace KX {

MidiPortNameList NumberDuplicatePortNames(const MidiPortNameList& names)
{
    MidiPortNameList remaining = names;
    MidiPortNameList numbered;
    while (!remaining.empty()) {
        const std::u16string name = remaining.front();
        // Removes the name and its duplicates at once, so the loop ends. From "A", "B", "A" two
        // entries go, copies is 1, and the result is "A (1)", "A (2)", "B": grouped by first
        // appearance, not in input order.
        const size_t copies = std::erase(remaining, name) - 1;
        if (copies == 0) {
            numbered.push_back(name);
            continue;
        }
        for (size_t i = 1; i <= copies + 1; ++i)
            numbered.push_back(name + MidiWideFromUtf8(" (" + std::to_string(i) + ")"));
    }
    return numbered;
}

namespace {

// The value of the decimal digits at the start of text, as a wide-character atoi reads it.
int LeadingNumber(const std::u16string& text)
{
    int value = 0;
    for (char16_t unit : text) {
        if (unit < u'0' || unit > u'9')
            break;
        value = value * 10 + (unit - u'0');
    }
    return value;
}

} // namespace

// Handles one or two digits. "Synth (2)" gives "Synth" and 1, "Synth (12)" gives "Synth" and 11.
// The character before the parenthesis is dropped with the suffix.
std::pair<std::u16string, int> SplitNumberedPortName(const std::u16string& name)
{
    const size_t length = name.size();
    if (length >= 4 && name[length - 3] == u'(' && name[length - 1] == u')')
        return {name.substr(0, length - 4), LeadingNumber(name.substr(length - 2, 1)) - 1};
    if (length >= 5 && name[length - 4] == u'(' && name[length - 1] == u')')
        return {name.substr(0, length - 5), LeadingNumber(name.substr(length - 3, 2)) - 1};
    return {name, 0};
}

MidiPortNameList ListedCopiesOfPortName(const MidiPortNameList& listed, const std::u16string& name)
{
    const std::u16string key = MidiLowerCase(name);
    MidiPortNameList copies;
    for (const std::u16string& entry : listed) {
        // An unnumbered match wins outright, even over numbered copies gathered earlier in the
        // loop.
        if (MidiLowerCase(entry) == key)
            return {entry};
        const auto [base, index] = SplitNumberedPortName(entry);
        // A base shorter than the entry shows that a suffix was really split off.
        if (base.size() < entry.size() && MidiLowerCase(base) == key)
            copies.push_back(entry);
    }
    std::stable_sort(copies.begin(), copies.end(), [](const std::u16string& a, const std::u16string& b) {
        return SplitNumberedPortName(a).second > SplitNumberedPortName(b).second;
    });
    return copies;
}

std::u16string MidiLowerCase(const std::u16string& text)
{
    std::u16string lower = text;
    for (char16_t& unit : lower)
        unit = static_cast<char16_t>(std::towlower(static_cast<wint_t>(unit)));
    return lower;
}

std::u16string MidiWideFromUtf8(const std::string& text)
{
    // UTF-16 needs no more units than UTF-8 has bytes, so this size is enough; the surplus is cut
    // off after converting.
    std::u16string wide(text.size(), u'\0');
    const char* source = text.data();
    char16_t* target = wide.data();
    Utf8ToUtf16(source, text.data() + text.size(), target, wide.data() + wide.size());
    wide.resize(static_cast<size_t>(target - wide.data()));
    return wide;
}

std::string MidiUtf8FromWide(const std::u16string& text)
{
    // One UTF-16 unit takes at most three UTF-8 bytes; a surrogate pair takes four for its two
    // units.
    std::string narrow(text.size() * 3, '\0');
    const char16_t* source = text.data();
    char* target = narrow.data();
    Utf16ToUtf8(source, text.data() + text.size(), target, narrow.data() + narrow.size());
    narrow.resize(static_cast<size_t>(target - narrow.data()));
    return narrow;
}

} // namespace KX
