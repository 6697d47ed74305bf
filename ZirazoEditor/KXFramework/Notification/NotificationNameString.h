#pragma once
// The text type in which notification names are kept.

#include <string>

#include "KXFramework/ObjectBase/KXTypes.h"

namespace KX {

using NotificationNameString = std::u16string;

inline const WideChar* GetNameText(const NotificationNameString& name) noexcept
{
    return name.c_str();
}

inline const NotificationNameString& GetEmptyNotificationName()
{
    static const NotificationNameString empty;
    return empty;
}

} // namespace KX
