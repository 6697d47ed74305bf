#pragma once
// What the librarian's panels ask of the rest of the program through the application center: the
// request to load a preset file into the live editor, which the device view handles, and the pack
// editor's request to send a stored pack to the instrument ("Load On Hardware"). The send request
// is distributed at once; the send-pack panel under the device view registers for it and starts
// the send with the pack's name, so that the editor needs no path to that panel. A handler that
// takes the request sets handled and its result.

#include "KXFramework/ObjectBase/Wrapper.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

inline constexpr WideChar VX21_LOAD_ZIRAZO_FILE_IN_LIVE_EDITOR_NOTIFICATION[] =
    u"VX21_LOAD_ZIRAZO_FILE_IN_LIVE_EDITOR_NOTIFICATION";

struct LoadZirazoFileInLiveEditorNotificationData {
    WideString path;
};
using LoadZirazoFileInLiveEditorPayload = LWrapper<LoadZirazoFileInLiveEditorNotificationData, LRefCountedObject>;

// Posts a notification of that name and payload on the application center; false when nothing
// could be posted.
bool PostApplicationNotification(const WideChar* name, const ConstRCPtr<LRefCountedObject>& payload);

// Posts the load request for the preset file; false when nothing could be posted.
bool PostLoadZirazoFileInLiveEditor(const WideString& path);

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
