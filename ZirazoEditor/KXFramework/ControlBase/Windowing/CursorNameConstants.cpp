/*
 * Defines one function per cursor name, each returning its own static text, so repeated calls give
 * the same buffer for IsSameText to compare.
 */
#include "KXFramework/ControlBase/Windowing/CursorNameConstants.h"

namespace KX::CursorNames {

// The empty u"" joins with the plain literal and makes the whole a char16_t text.
#define KX_CURSOR_NAME(function, text)            \
    const WideString& function()                  \
    {                                             \
        static const WideString name(u"" text);   \
        return name;                              \
    }

KX_CURSOR_NAME(DropMove, "UI_CURSOR_DROP_MOVE")
KX_CURSOR_NAME(DropCopy, "UI_CURSOR_DROP_COPY")
KX_CURSOR_NAME(SplitV, "UI_CURSOR_SPLIT_V")
KX_CURSOR_NAME(SplitH, "UI_CURSOR_SPLIT_H")
KX_CURSOR_NAME(Rotate, "UI_CURSOR_ROTATE")
KX_CURSOR_NAME(Mag, "UI_CURSOR_MAG")
KX_CURSOR_NAME(MagPlus, "UI_CURSOR_MAG_PLUS")
KX_CURSOR_NAME(MagMinus, "UI_CURSOR_MAG_MINUS")

#undef KX_CURSOR_NAME

} // namespace KX::CursorNames
