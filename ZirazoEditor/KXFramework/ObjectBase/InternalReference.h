#pragma once
// A reference an object holds on itself (its worker's, a registration's) and counts as internal.

#include "KXFramework/ObjectBase/RCPtr.h"

namespace KX {

// The reference is taken before it is counted. Counted first, it would for a moment make every
// other holder see one outside reference too few: one releasing then would take itself for the
// last, and the object would drop its registrations while its owner still holds it.
template <class T>
RCPtr<T> TakeInternalReference(T* object)
{
    RCPtr<T> reference(object);
    if (object)
        object->IncrementInternalReferences();
    return reference;
}

} // namespace KX
