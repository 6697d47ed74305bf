// The default text form of every counted object, kept with the strings so that the counted
// objects' own unit needs no string header.
#include "KXFramework/ObjectBase/RefCountedObject.h"

#include "KXFramework/ObjectBase/TypeName.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <typeinfo>

namespace KX {

StringT<char16_t, char> LRefCountedObject::ToString() const
{
    const std::string text = "LRefCountedObject::ToString() not overridden. Returning TypeName: " + ClassTypeName(typeid(*this));
    return StringT<char16_t, char>(text.c_str());
}

} // namespace KX
