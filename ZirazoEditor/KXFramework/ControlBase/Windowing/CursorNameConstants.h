#pragma once
// The framework's cursor-name constants. Each is one process-wide text: a copy shares its buffer,
// so the application can tell its own cursors by the identity of the text (an equal text built
// elsewhere is another text and is answered by the general table of names).

#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX::CursorNames {

const WideString& DropMove();  // "UI_CURSOR_DROP_MOVE"
const WideString& DropCopy();  // "UI_CURSOR_DROP_COPY"
const WideString& SplitV();    // "UI_CURSOR_SPLIT_V"
const WideString& SplitH();    // "UI_CURSOR_SPLIT_H"
const WideString& Rotate();    // "UI_CURSOR_ROTATE"
const WideString& Mag();       // "UI_CURSOR_MAG"
const WideString& MagPlus();   // "UI_CURSOR_MAG_PLUS"
const WideString& MagMinus();  // "UI_CURSOR_MAG_MINUS"

// True when both texts are the same shared text.
inline bool IsSameText(const WideString& a, const WideString& b) noexcept
{
    return a.GetConstBuffer() == b.GetConstBuffer();
}

} // namespace KX::CursorNames
