#pragma once
// Where a top-level window goes: the shell turns a top-level control descriptor into an OS window
// with these. The window's screen rectangle comes from its layout laid out on the virtual screen
// as seen from a reference root window; the layout also says whether the user may resize it.

#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/Utilities/Storage/RectT.h"

namespace KX {

class LControl;

// The window's rectangle in screen pixels (x, y, width, height). The reference is the active root
// window, else the first one; E_FAIL, rect untouched, when the application has no root window.
HRESULT CalculateTopLevelWindowRect(const ConstRCPtr<LLayoutDescriptor>& layout, RectT<int32_t>& rect);

// Whether the window of the layout gets a sizing border: it has no minimum or is not fixed, and
// its limits are not all taken from named controls.
bool IsLayoutResizable(const ConstRCPtr<LLayoutDescriptor>& layout);

// The string table of the direct child of that name; the empty table when there is no such child.
ConstRCPtr<LStringTable> GetChildStringTable(const LControl& control, const StringT<char16_t, char>& childName);

// A window coordinate: half away from zero, saturating at the 32-bit limits.
int32_t RoundWindowCoordinate(double value);

} // namespace KX
