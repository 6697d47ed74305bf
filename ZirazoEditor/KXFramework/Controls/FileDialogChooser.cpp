#include "KXFramework/Controls/FileDialogChooser.h"

#include "KXFramework/Application/ApplicationWindows.h"
#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/Platform/NativeWindow.h"

#include <atomic>
#include <thread>

namespace KX {

Platform::MessageLoop::Handlers ApplicationLoopHandlers()
{
    Platform::MessageLoop::Handlers handlers;
    handlers.idle = [](int32_t count) {
        LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
        return app != nullptr && app->ProcessQueuedEvents(count == 0) && count < 2;
    };
    handlers.quitRequested = [] {
        if (const RCPtr<LNotificationCenter> center = LFrameworkApp::GetApplicationNotificationCenter()) {
            RCPtr<LNotification> request;
            LNotification::Create(request, NID_APP_EXIT_REQ, ConstRCPtr<LRefCountedObject>());
            center->PostNotification(request);
        }
    };
    return handlers;
}

namespace {

// The OS window of the active root window, else of the first; null when there is none.
OSWindow* OwnerWindow(LFrameworkApp& app)
{
    return ApplicationWindows::FindOSWindow(ApplicationWindows::GetReferenceRootWindow(app));
}

// Keeps the owner from taking input while the chooser is open, and gives it back its focus.
class DisabledOwner {
public:
    explicit DisabledOwner(OSWindow& owner) : m_owner(owner), m_wasEnabled(owner.IsWindowEnabled()) { m_owner.EnableWindow(false); }
    ~DisabledOwner()
    {
        m_owner.EnableWindow(m_wasEnabled);
        m_owner.SetFocus();
    }
    DisabledOwner(const DisabledOwner&) = delete;
    DisabledOwner& operator=(const DisabledOwner&) = delete;

private:
    OSWindow& m_owner;
    bool m_wasEnabled;
};

} // namespace

Platform::FileChooserResult RunModalFileChooser(const Platform::FileChooserRequest& request)
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    OSWindow* owner = app != nullptr ? OwnerWindow(*app) : nullptr;
    if (owner == nullptr)
        return Platform::RunFileChooser(request);
    const DisabledOwner disabled(*owner);
    // The chooser stands over its owner as the owner's dialog.
    Platform::FileChooserRequest attached = request;
    attached.ownerWindow = Platform::GetNativeX11Window(owner->GetNativeHandle());
    Platform::FileChooserResult result;
    std::atomic<bool> done{false};
    std::thread chooser([&] {
        result = Platform::RunFileChooser(attached);
        done = true;
    });
    int32_t quitCode = 0;
    Platform::MessageLoop::RunNested(ApplicationLoopHandlers(), [&] { return !done.load(); }, quitCode);
    // A quit inside the loop is posted again for the main loop; the chooser is still waited for.
    chooser.join();
    return result;
}

} // namespace KX
