#pragma once
// A floating-point colour (r, g, b, a, nominally 0 to 1) with its packed 0xAARRGGBB and
// hexadecimal text forms, as the skins write them.

#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>

namespace KX {

struct ColorF {
    float r = 0, g = 0, b = 0, a = 0;

    ColorF& SetARGB(uint32_t argb);
    // "0x80" sets only alpha, "FF0000" red, green and blue, "80FF0000" all four; null text or
    // another length leaves the colour unchanged.
    ColorF& SetFromHexText(const char* text);
    // Each channel times 255, rounded half away from zero, clamped to 0..255.
    uint32_t ToARGB() const;
    // "0x%02x%02x%02x%02x" of alpha, red, green, blue times 255, truncated and not clamped.
    WideString ToHexText() const;
};

} // namespace KX
