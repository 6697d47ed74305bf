/*
 * Connects edit requests to the current edit target and exchanges text with the system clipboard.
 * Initialize registers one handler per request; each ends in ForwardEditRequest, which looks up
 * the target anew. GetText and SetText share m_contents, the last known object, and m_sequence,
 * the clipboard state it belongs to.
 */
#include "KXFramework/System/ClipBoard.h"

#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "KXFramework/Platform/Windows/Clipboard.h"
#include "KXFramework/System/ShellOpen.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

namespace KX {

namespace {

RCPtr<LRefCountedObject> MakeTextObject(const std::string& utf8)
{
    WideString text;
    text.AssignNarrow(utf8.c_str(), static_cast<int32_t>(utf8.size()));
    return RCPtr<LRefCountedObject>(new WrappedString(text));
}

} // namespace

HRESULT LClipboard::Initialize()
{
    CreateHandler();
    RCPtr<LNotificationDistributor> center(LNotificationCenterManager::GetInstance()->GetCenter(ApplicationCenterName));
    // Each failure text ends in the line of its own check in this file, as at every throw site;
    // the text is caught below and only the result leaves.
    try {
        // The template argument is the command number passed to the edit target: 1 for cut, 2 for
        // copy, 3 for paste, 0 for delete.
        KX_CHECK_RESULT(m_handler->RegisterNotification(&LClipboard::OnEditRequest<1>, center, NID_EDIT_CUT_REQ),
                        "KX::LClipboard::Initialize", "ZirazoEditor/KXFramework/System/ClipBoard");
        KX_CHECK_RESULT(m_handler->RegisterNotification(&LClipboard::OnEditRequest<2>, center, NID_EDIT_COPY_REQ),
                        "KX::LClipboard::Initialize", "ZirazoEditor/KXFramework/System/ClipBoard");
        KX_CHECK_RESULT(m_handler->RegisterNotification(&LClipboard::OnEditRequest<3>, center, NID_EDIT_PASTE_REQ),
                        "KX::LClipboard::Initialize", "ZirazoEditor/KXFramework/System/ClipBoard");
        KX_CHECK_RESULT(m_handler->RegisterNotification(&LClipboard::OnEditRequest<0>, center, NID_EDIT_DELETE_REQ),
                        "KX::LClipboard::Initialize", "ZirazoEditor/KXFramework/System/ClipBoard");
    } catch (const std::exception&) {
        return E_FAIL;
    }
    m_initialised = true;
    return S_OK;
}

int LClipboard::ForwardEditRequest(int command)
{
    IEditTarget* target = m_findEditTarget ? m_findEditTarget() : nullptr;
    if (!target || !target->CanPerformEdit(command))
        return 1;
    return target->PerformEdit(command);
}

bool LClipboard::CanPerformEditRequest(int command)
{
    IEditTarget* target = m_findEditTarget ? m_findEditTarget() : nullptr;
    return target && target->CanPerformEdit(command);
}

RCPtr<LRefCountedObject> LClipboard::GetText()
{
    Platform::IClipboard& clipboard = Platform::GetClipboard();
    // An unchanged sequence number means m_contents is still current. The private marker says only
    // that an object of this program was put there; the object itself is in m_contents.
    if (clipboard.GetSequenceNumber() == m_sequence || clipboard.HasPrivateMarker())
        return m_contents;
    if (!clipboard.HasText()) {
        m_contents = nullptr;
        return m_contents;
    }
    // If the clipboard cannot be opened, the previous contents are returned and m_sequence stays
    // as it was, so a later call tries again.
    if (!clipboard.Open())
        return m_contents;
    std::string text;
    clipboard.GetText(text);
    clipboard.Close();
    m_contents = MakeTextObject(text);
    m_sequence = clipboard.GetSequenceNumber();
    return m_contents;
}

HRESULT LClipboard::SetText(const RCPtr<LRefCountedObject>& object)
{
    // Refuses a call that arrives while the clipboard is being written, before it can replace
    // m_contents.
    if (m_writing)
        return S_FALSE;
    m_writing = true;
    m_contents = object;
    // A null object only drops the held contents; the system clipboard is not touched.
    const HRESULT result = object ? PutOnClipboard(object.Get()) : S_OK;
    m_writing = false;
    return result;
}

HRESULT LClipboard::PutOnClipboard(const LRefCountedObject* object)
{
    Platform::IClipboard& clipboard = Platform::GetClipboard();
    if (!clipboard.Open())
        return E_FAIL;
    HRESULT result = E_FAIL;
    if (clipboard.Empty()) {
        const auto* text = dynamic_cast<const WrappedString*>(object);
        // Text goes out as UTF-8; any other object is represented by the marker alone.
        const bool stored = text ? clipboard.SetText(ToUtf8(*text)) : clipboard.SetPrivateMarker();
        result = stored ? S_OK : E_FAIL;
    }
    clipboard.Close();
    // Writing changes the sequence number, so it is taken afterwards; otherwise GetText would read
    // this program's own text back.
    m_sequence = clipboard.GetSequenceNumber();
    return result;
}

HRESULT LClipboard::ReleaseInternalReferences()
{
    const HRESULT result = LNotificationClient::ReleaseInternalReferences();
    m_handler = nullptr;
    return result;
}

} // namespace KX
