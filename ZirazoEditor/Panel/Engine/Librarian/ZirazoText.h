#pragma once
// Texts inside preset files and library documents are 8-bit UTF-8 text variants.

#include "KXFramework/Utilities/Storage/VariantFast.h"

namespace KX {

// The variant's text converted from UTF-8; empty for a value that holds no text.
inline WideString ZirazoTextOf(const VariantFast& value)
{
    WideString text;
    if (value.GetType() == VariantString && value.GetStringA() != nullptr)
        text.AssignNarrow(value.GetStringA(), -1);
    return text;
}

inline VariantFast MakeZirazoText(const WideString& text)
{
    VariantFast value;
    value.Set(text.ToNarrow().GetConstBuffer());
    return value;
}

} // namespace KX
