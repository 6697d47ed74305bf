/*
 * Hands out each new wrapper already owned by a counted pointer, and asks the held object for its
 * text on every call.
 */
#include "KXFramework/ObjectBase/TaggableConstWrapper.h"

#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

RCPtr<LTaggableConstWrapper> LTaggableConstWrapper::Create(const ConstRCPtr<LRefCountedObject>& object)
{
    return RCPtr<LTaggableConstWrapper>(new LTaggableConstWrapper(object));
}

StringT<char16_t, char> LTaggableConstWrapper::ToString() const
{
    return m_object ? m_object->ToString() : StringT<char16_t, char>();
}

} // namespace KX
