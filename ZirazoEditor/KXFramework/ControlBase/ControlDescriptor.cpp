/*
 * Defines the destructor where LStringTable's header is included, as the class header only
 * forward-declares it.
 */
#include "KXFramework/ControlBase/ControlDescriptor.h"

#include "KXFramework/ControlBase/StringTable.h"

namespace KX {

LControlDescriptor::~LControlDescriptor() = default;

WideString LControlDescriptor::GetControlName() const
{
    return WideString();
}

} // namespace KX
