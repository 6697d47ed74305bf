#pragma once
// Stand-in for the application object, holding only what the engine asks of it: the application
// notification center. It goes when the shell lands; nothing but the engine may use it.

#include "KXFramework/Notification/NotificationCenter.h"
#include "KXFramework/ObjectBase/RCPtr.h"

namespace KX::EngineStandIn {

// The center named "application", or null when there is none.
RCPtr<LNotificationCenter> GetApplicationNotificationCenter();

} // namespace KX::EngineStandIn
