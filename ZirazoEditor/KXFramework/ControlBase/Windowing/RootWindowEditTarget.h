#pragma once
// The clipboard's edit target: the focus control of the active root window, asked through its
// CanPerformEdit and PerformEdit.

#include "KXFramework/System/EditTarget.h"

namespace KX {

// A finder for LClipboard::SetEditTargetFinder. The target it answers stays valid until the next
// call of the same finder; null when no root window is active or the active one has no focus control.
EditTargetFinder MakeFocusControlEditTargetFinder();

} // namespace KX
