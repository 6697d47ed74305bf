// The OS window's modal loop, in the manner of a dialog's: the owner takes no input while it
// runs, the loop pumps the same messages as the main loop, and the window goes when it ends.
#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/OSWindow.h"
#include "KXFramework/ControlBase/OSWindowRegistry.h"
#include "KXFramework/Platform/MessageLoop.h"

namespace KX {

int32_t OSWindow::RunModal()
{
    if (m_native == nullptr)
        return kModalQuitResult;
    m_modal = true;
    OSWindow* owner = m_parent != nullptr && m_parent->m_enabled ? m_parent : nullptr;
    if (owner != nullptr)
        owner->EnableWindow(false);
    EnableWindow(true);
    m_continueModal = true;
    Show(ShowCommands::kShowNormal);
    SetFocus();
    InvalidateAll();

    OSWindowRegistry::BusyScope busy(this);
    Platform::MessageLoop::Handlers handlers;
    handlers.idle = [](int32_t count) {
        // The dialog's idle step: the framework's queues and every root window's idle step.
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
    int32_t quitCode = 0;
    const bool quit = Platform::MessageLoop::RunNested(handlers, [this] { return m_continueModal && m_native != nullptr; }, quitCode);

    if (owner != nullptr) {
        owner->EnableWindow(true);
        if (IsActive())
            owner->SetFocus();
    }
    const int32_t result = quit ? kModalQuitResult : m_modalResult;
    m_modal = false;
    DestroyWindow();
    return result;
}

HRESULT OSWindow::EndModal(int32_t result)
{
    if (m_modal) {
        m_modalResult = result;
        m_continueModal = false;
        m_modal = false;
        return S_OK;
    }
    DestroyWindow();
    return S_OK;
}

} // namespace KX
