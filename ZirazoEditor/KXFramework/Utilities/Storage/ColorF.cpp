/*
 * Converts a colour between four float channels and its packed and hexadecimal text forms. Parsing
 * checks the digits first, then sends six- and eight-digit values through the packed setter, so
 * both share one byte order. Packed output rounds and clamps while text output truncates, so they
 * can differ: a channel of 0.5 gives 128 packed but 7f, which is 127, as text.
 */
#include "KXFramework/Utilities/Storage/ColorF.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>

namespace KX {

namespace {

constexpr float kByteScale = 1.0f / 255.0f;

uint32_t ChannelByte(float value)
{
    const double scaled = std::round(static_cast<double>(value) * 255.0);
    return scaled < 0 ? 0u : scaled > 255 ? 255u : static_cast<uint32_t>(scaled);
}

bool IsHexDigits(const char* text, size_t length)
{
    // The cast keeps a negative char away from isxdigit, whose behaviour is undefined for it.
    for (size_t i = 0; i < length; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

} // namespace

ColorF& ColorF::SetARGB(uint32_t argb)
{
    a = static_cast<float>((argb >> 24) & 0xFF) * kByteScale;
    r = static_cast<float>((argb >> 16) & 0xFF) * kByteScale;
    g = static_cast<float>((argb >> 8) & 0xFF) * kByteScale;
    b = static_cast<float>(argb & 0xFF) * kByteScale;
    return *this;
}

ColorF& ColorF::SetFromHexText(const char* text)
{
    if (!text)
        return *this;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text += 2;
    const size_t length = std::strlen(text);
    // A text with anything but hexadecimal digits after the prefix leaves the colour as it is,
    // rather than taking the digits in front of the first stray character.
    if ((length != 2 && length != 6 && length != 8) || !IsHexDigits(text, length))
        return *this;
    const uint32_t value = static_cast<uint32_t>(std::strtoul(text, nullptr, 16));
    if (length == 2) {
        a = static_cast<float>(value) * kByteScale;
    } else if (length == 6) {
        // Six digits leave the top byte zero, which SetARGB would store as alpha 0, so the old
        // alpha is put back afterwards.
        const float alpha = a;
        SetARGB(value);
        a = alpha;
    } else {
        SetARGB(value);
    }
    return *this;
}

uint32_t ColorF::ToARGB() const
{
    return (ChannelByte(a) << 24) | (ChannelByte(r) << 16) | (ChannelByte(g) << 8) | ChannelByte(b);
}

WideString ColorF::ToHexText() const
{
    // A negative channel prints as eight digits, so the longest text is 2 + 4 * 8 characters plus
    // the terminator, which fits.
    char text[64];
    std::snprintf(text, sizeof text, "0x%02x%02x%02x%02x", static_cast<unsigned>(static_cast<int>(a * 255.0f)),
                  static_cast<unsigned>(static_cast<int>(r * 255.0f)), static_cast<unsigned>(static_cast<int>(g * 255.0f)),
                  static_cast<unsigned>(static_cast<int>(b * 255.0f)));
    return WideString(text);
}

} // namespace KX
