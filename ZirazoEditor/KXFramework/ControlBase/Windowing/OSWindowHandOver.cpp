// The main window's end of the single-instance hand-over: a second editor sends its command line
// and ends; this window gives the line to the application and comes to the front itself, since no
// process may raise another's window.
#include "KXFramework/ControlBase/Control/ControlApplication.h"
#include "KXFramework/ControlBase/Windowing/OSWindow.h"
#include "KXFramework/ControlBase/Windowing/OSWindowRegistry.h"
#include "KXFramework/Platform/Windows/MessageBoxWindow.h"
#include "KXFramework/Platform/Windows/NativeWindow.h"
#include "KXFramework/Platform/Processes/SingleInstance.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

namespace KX {

void OSWindow::ListenForHandOver(std::unique_ptr<Platform::HandOverListener> listener) { m_handOver = std::move(listener); }

OSWindow::Text OSWindow::HandOverText(const std::string& data)
{
    const size_t end = data.find('\0');
    return FromUtf8(end == std::string::npos ? data : data.substr(0, end));
}

int32_t OSWindow::ReceiveHandOver()
{
    if (!m_handOver || !m_handOver->IsListening() || m_native == nullptr)
        return 0;
    std::vector<std::string> lines;
    const int32_t taken = m_handOver->Receive([&lines](uint32_t code, const std::string& data) {
        if (code == Platform::kHandOverCode)
            lines.push_back(data);
    });
    if (lines.empty())
        return taken;
    for (const std::string& line : lines)
        if (IControlApplication* app = GetControlApplication(); app && m_enabled)
            app->OnCommandLine(HandOverText(line));
    if (Platform::IsNativeWindowMinimized(m_native))
        Show(ShowCommands::kRestore);
    BringToTop();
    // The window's last dialog stays over it.
    OSWindow* popup = nullptr;
    for (OSWindow* window : OSWindowRegistry::Get().GetWindows())
        if (window->m_parent == this && Platform::IsNativeWindowShown(window->m_native))
            popup = window;
    if (popup != nullptr) {
        popup->BringToTop();
        popup->SetFocus();
    } else {
        SetFocus();
    }
    // An open message box is the last popup of all.
    Platform::MessageBoxWindow::BringNewestToFront();
    return taken;
}

} // namespace KX
