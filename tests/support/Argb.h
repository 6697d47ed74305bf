#pragma once
// A colour from its 32-bit ARGB value, the form in which the tests' looks and skins write colours.

#include "KXFramework/Utilities/Storage/ColorF.h"

#include <cstdint>

namespace KX::Testing {

inline ColorF Argb(uint32_t argb)
{
    return ColorF().SetARGB(argb);
}

} // namespace KX::Testing
