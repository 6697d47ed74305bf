#pragma once
// KX::LClipboard: the framework's one clipboard service. It hands the four edit requests of the
// "application" center to the control that takes edit commands, and puts text (or an object of
// this program, as a private marker) on the system clipboard and reads text back, skipping the
// read while the clipboard's sequence number is unchanged.

#include "KXFramework/Notification/ClientWithHandler.h"
#include "KXFramework/Notification/NotificationClient.h"
#include "KXFramework/System/EditTarget.h"

#include <atomic>

namespace KX {

inline constexpr WideChar NID_EDIT_CUT_REQ[] = u"NID_EDIT_CUT_REQ";
inline constexpr WideChar NID_EDIT_COPY_REQ[] = u"NID_EDIT_COPY_REQ";
inline constexpr WideChar NID_EDIT_PASTE_REQ[] = u"NID_EDIT_PASTE_REQ";
inline constexpr WideChar NID_EDIT_DELETE_REQ[] = u"NID_EDIT_DELETE_REQ";

class LClipboard : public LClientWithHandler<LClipboard, LNotificationClient> {
public:
    LClipboard() = default;

    // Registers the four edit handlers with the "application" center; S_OK or E_FAIL.
    HRESULT Initialize();
    void SetEditTargetFinder(EditTargetFinder finder) { m_findEditTarget = std::move(finder); }

    // The edit target's result, or 1 when nothing was done.
    int ForwardEditRequest(int command);
    bool CanPerformEditRequest(int command);

    // The clipboard's text object, an object put there by this program, or null.
    RCPtr<LRefCountedObject> GetText();
    // S_OK, S_FALSE when called while a SetText runs, or E_FAIL.
    HRESULT SetText(const RCPtr<LRefCountedObject>& object);

    // True once the four edit handlers are registered; the requests are handed on from then on.
    bool IsInitialized() const noexcept { return m_initialised; }
    HRESULT ReleaseInternalReferences() override;

protected:
    ~LClipboard() override = default;

private:
    // The handler of one edit request: forwards its command and reports it handled.
    template <int Command>
    int OnEditRequest(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
    {
        ForwardEditRequest(Command);
        return 1;
    }
    HRESULT PutOnClipboard(const LRefCountedObject* object);

    uint32_t m_sequence = 0;
    RCPtr<LRefCountedObject> m_contents;
    bool m_initialised = false;
    bool m_writing = false;
    EditTargetFinder m_findEditTarget;
};

} // namespace KX
