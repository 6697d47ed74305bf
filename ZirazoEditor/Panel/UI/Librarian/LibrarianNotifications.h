#pragma once
// What the librarian's panels post to the application center for the rest of the program: the
// request to load a preset file into the live editor, which the device view handles.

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

} // namespace KX
