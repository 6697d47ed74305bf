#pragma once
// The pack editor's "Load On Hardware": the request to send a stored pack to the instrument.
// The editor distributes it at once on the application center; the send-pack panel under the
// device view registers for it and starts the send with the pack's name, so that the editor
// needs no path to that panel. A handler that took the request sets handled and its result.

#include "KXFramework/ObjectBase/Wrapper.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

inline constexpr WideChar NID_SEND_ZIRAZO_PACK_TO_DEVICE_REQ[] = u"NID_SEND_ZIRAZO_PACK_TO_DEVICE_REQ";

struct SendZirazoPackRequestData {
    WideString packName;
    // Written by the handler through the notification's constant payload.
    mutable bool handled = false;
    mutable int32_t result = 0;
};
using SendZirazoPackRequestPayload = LWrapper<SendZirazoPackRequestData, LRefCountedObject>;

// Distributes the request for the pack; E_FAIL when no handler took it, else the handler's result.
int32_t RequestSendZirazoPackToDevice(const WideString& packName);

} // namespace KX
