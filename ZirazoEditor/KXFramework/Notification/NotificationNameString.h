#pragma once
// The text type in which notification names are kept.

#include "KXFramework/ObjectBase/KXTypes.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

using NotificationNameString = StringT<WideChar, char>;

inline const WideChar* GetNameText(const NotificationNameString& name) noexcept
{
    return name.GetConstBuffer();
}

inline const NotificationNameString& GetEmptyNotificationName()
{
    return NotificationNameString::EmptyString();
}

} // namespace KX
