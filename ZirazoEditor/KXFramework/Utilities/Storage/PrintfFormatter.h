#pragma once
// The framework's one printf formatter, for narrow (UTF-8) and wide (UTF-16) formats alike. It
// takes the dialect the framework's format strings are written in:
// - %s is a string of the format's own width, %hs always narrow, %ls / %ws always wide, and %S
//   the other width; %c, %hc, %lc, %C likewise for single characters. Text of the other width is
//   converted (UTF-8 <-> UTF-16), stopping at its first invalid part.
// - integer sizes: none, l and I32 are 32-bit; ll and I64 64-bit; h, hh; I, z, t, j pointer-sized;
// - floating point: L is accepted and reads a double (the dialect's long double is a double);
// - %p is the address as 16 upper-case hexadecimal digits; %n writes nothing.
// Digits and the decimal point never depend on the process locale.

#include "KXFramework/Utilities/Storage/FormatOutput.h"

#include <cstdarg>

namespace KX {

// Appends the formatted text to out (no NUL). Instantiated for char and char16_t.
template <class C>
void FormatAppendV(FormatOutput<C>& out, const C* format, va_list args);

template <class C>
void FormatAppend(FormatOutput<C>& out, const C* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatAppendV(out, format, args);
    va_end(args);
}

} // namespace KX
