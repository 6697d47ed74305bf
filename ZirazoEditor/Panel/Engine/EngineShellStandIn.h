#pragma once
// Stand-ins for the application object and the librarian, holding only what the engine asks of
// them: the application notification center and the three librarian factories. They go when the
// shell and the librarian land; nothing but the engine may use them.

#include "KXFramework/Notification/NotificationCenter.h"
#include "KXFramework/ObjectBase/RCPtr.h"

namespace KX::EngineStandIn {

// The center named "application", or null when there is none.
RCPtr<LNotificationCenter> GetApplicationNotificationCenter();

class LZirazoLibraryStandIn : public virtual LRefCountedObject {};
class LZirazoPackLibraryStandIn : public virtual LRefCountedObject {};
class LPackLibrarySyncerStandIn : public virtual LRefCountedObject {};

RCPtr<LZirazoLibraryStandIn>& CreateZirazoLibrary(RCPtr<LZirazoLibraryStandIn>& out);
RCPtr<LZirazoPackLibraryStandIn>& CreateZirazoPackLibrary(RCPtr<LZirazoPackLibraryStandIn>& out);
RCPtr<LPackLibrarySyncerStandIn>& CreatePackLibrarySyncer(RCPtr<LPackLibrarySyncerStandIn>& out);

} // namespace KX::EngineStandIn
