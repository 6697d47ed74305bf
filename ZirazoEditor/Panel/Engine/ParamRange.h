#pragma once
// A parameter's value kept within the range the parameter table gives it. Values that come from
// outside (a dump, a preset file) are held to it before they are stored or reach the instrument:
// a damaged source can then still be wrong, but never beyond what the instrument takes.

#include "KXFramework/Utilities/Storage/VariantFast.h"

#include <cstdint>

namespace KX {

// True when the value is whole-numbered and outside the id's range; 16-bit values are read as
// the signed words the instrument holds. Texts, reals and ids without a range are never outside.
bool IsOutsideParamRange(uint32_t id, const VariantFast& value);

// The value moved to the nearer end of the id's range when it lies outside it, its type kept;
// true when it was moved.
bool ClampToParamRange(uint32_t id, VariantFast& value);

} // namespace KX
