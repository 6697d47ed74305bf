/*
 * Disables the owner window while a nested message loop runs; Release, or else the destructor,
 * enables it again.
 */
#include "KXFramework/ControlBase/Windowing/ModalLoop.h"

#include "KXFramework/ControlBase/Control/ControlApplication.h"
#include "KXFramework/ControlBase/Windowing/OSWindow.h"

namespace KX {

// An owner already disabled is dropped, so an inner loop never enables it early. The scope is
// built from m_owner, which must therefore stay declared first.
ModalLoop::ModalLoop(OSWindow* owner)
    : m_owner(owner != nullptr && owner->IsWindowEnabled() ? owner : nullptr), m_ownerKept(m_owner)
{
    if (m_owner != nullptr)
        m_owner->EnableWindow(false);
}

ModalLoop::~ModalLoop()
{
    Release(true);
}

void ModalLoop::Release(bool focus)
{
    OSWindow* owner = m_owner;
    // Cleared first, so a second Release, such as the destructor's, finds nothing to do.
    m_owner = nullptr;
    if (owner == nullptr)
        return;
    owner->EnableWindow(true);
    if (focus)
        owner->SetFocus();
}

bool ModalLoop::Run(const std::function<bool()>& keepRunning, int32_t& quitCode)
{
    return Platform::MessageLoop::RunNested(ApplicationHandlers(), keepRunning, quitCode);
}

Platform::MessageLoop::Handlers ModalLoop::ApplicationHandlers()
{
    Platform::MessageLoop::Handlers handlers;
    handlers.idle = [](int32_t count) {
        IControlApplication* app = GetControlApplication();
        return app != nullptr && app->ProcessQueuedEvents(count == 0) && count < 2;
    };
    return handlers;
}

} // namespace KX
