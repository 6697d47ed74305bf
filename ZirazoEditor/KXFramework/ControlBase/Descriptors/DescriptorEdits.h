#pragma once
// The small in-place edits of the skin editors' panels: wrapping a named look into a look-list
// entry. (The renames are LControlDescriptor::SetClassName and SetControlName, the skin lookup
// LApplicationDescriptor::FindAppSkinByName.)

#include "KXFramework/ControlBase/Looks/LookDescriptor.h"

namespace KX {

// A look-list entry of the named look without overrides; null for no look and while the XML
// reader is reading a look definition.
RCPtr<LLookDescriptor> MakeLookDescriptor(const RCPtr<LLookDescriptorBase>& namedLook);

} // namespace KX
