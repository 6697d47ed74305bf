/*
 * Supplies the two conversions that a Registry gets as its text codec. Reading checks its result
 * by converting it back, writing keeps the part that converted, and both end the text at a zero
 * unit.
 */
#include "Launcher/Common/RegistryText.h"

#include "KXFramework/Utilities/Storage/UtfConversion.h"

namespace KX::Launcher {

std::optional<std::string> TextOfUtf16Le(const uint8_t* data, size_t size)
{
    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const char16_t unit = static_cast<char16_t>(data[i] | data[i + 1] << 8);
        if (unit == 0)
            break;
        units += unit;
    }
    // Three bytes per unit are enough: a single unit needs at most three, and a surrogate pair
    // needs four for its two.
    std::string text(units.size() * 3, '\0');
    const char16_t* source = units.data();
    char* target = text.data();
    if (Utf16ToUtf8(source, source + units.size(), target, text.data() + text.size()) != ConversionOK)
        return std::nullopt;
    text.resize(static_cast<size_t>(target - text.data()));
    // Unpaired surrogates come out as bytes no UTF-8 reader takes: refuse them here.
    std::u16string back(text.size(), u'\0');
    const char* check = text.data();
    char16_t* into = back.data();
    if (Utf8ToUtf16(check, text.data() + text.size(), into, back.data() + back.size()) != ConversionOK)
        return std::nullopt;
    return text;
}

std::vector<uint8_t> Utf16LeOfText(const std::string& text)
{
    // UTF-8 never has fewer bytes than the same text has UTF-16 units, so the byte count is room
    // enough.
    std::u16string units(text.size(), u'\0');
    const char* source = text.data();
    char16_t* target = units.data();
    Utf8ToUtf16(source, text.data() + text.size(), target, units.data() + units.size()); // keeps what converted
    std::vector<uint8_t> data;
    for (const char16_t* unit = units.data(); unit != target && *unit != 0; ++unit) {
        // Low byte first: the euro sign, U+20AC, is stored as AC 20.
        data.push_back(static_cast<uint8_t>(*unit & 0xFF));
        data.push_back(static_cast<uint8_t>(*unit >> 8));
    }
    data.push_back(0);
    data.push_back(0);
    return data;
}

Platform::Registry::TextCodec RegistryTextCodec()
{
    return {&TextOfUtf16Le, &Utf16LeOfText};
}

} // namespace KX::Launcher
