#pragma once
// Text to numbers by the C rules (atoi / atof): leading blanks, an optional sign, then the longest
// number prefix; anything after it is ignored, and text that does not start with a number gives 0.
// Never throws and never depends on the process locale. Instantiated for char and char16_t.

#include <cstdint>

namespace KX {

// Decimal integer; values beyond 32 bits clamp to INT32_MIN / INT32_MAX.
template <class C>
int32_t ParseIntC(const C* text);

// Decimal or hexadecimal floating point, "inf", "infinity" and "nan"; overflow gives +-HUGE_VAL,
// underflow 0.
template <class C>
double ParseDoubleC(const C* text);

} // namespace KX
