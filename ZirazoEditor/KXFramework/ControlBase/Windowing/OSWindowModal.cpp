// The OS window's modal loop, in the manner of a dialog's: the owner takes no input while it
// runs, the loop pumps the same messages as the main loop, and the window goes when it ends.
#include "KXFramework/ControlBase/Windowing/ModalLoop.h"
#include "KXFramework/ControlBase/Windowing/OSWindow.h"
#include "KXFramework/ControlBase/Windowing/OSWindowRegistry.h"

namespace KX {

int32_t OSWindow::RunModal()
{
    if (m_native == nullptr)
        return kModalQuitResult;
    m_modal = true;
    ModalLoop loop(m_parent);
    EnableWindow(true);
    m_continueModal = true;
    Show(ShowCommands::kShowNormal);
    SetFocus();
    InvalidateAll();

    OSWindowRegistry::BusyScope busy(this);
    int32_t quitCode = 0;
    const bool quit = loop.Run([this] { return m_continueModal && m_native != nullptr; }, quitCode);
    // The owner takes the focus back only from a dialog that still had it.
    loop.Release(IsActive());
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
