/*
 * Shows a wait cursor and status text while an object lives: the constructor swaps one window's
 * cursor and keeps the old one, and the destructor returns it to that same window.
 */
#include "KXFramework/Application/WaitCursor.h"
#include "KXFramework/Application/FrameworkApp.h"

namespace KX {

WaitCursor::WaitCursor(const WideString& message)
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    if (app == nullptr)
        return;
    m_window = app->GetActiveRootWindow();
    if (!m_window && app->GetRootWindowCount() > 0)
        m_window = app->GetRootWindowAt(0);
    if (!m_window)
        return;
    m_previous = m_window->SetCursor(app->GetCursor(WideString(UI_CURSOR_WAIT)));
    app->SetStatusText(message, true);
    // The screen shows both before the operation starts.
    app->ProcessQueuedEvents(true);
}

WaitCursor::~WaitCursor()
{
    // An empty window means the constructor changed no cursor and no status text, so there is
    // nothing to undo.
    if (!m_window)
        return;
    m_window->SetCursor(m_previous);
    if (LFrameworkApp* app = LFrameworkApp::GetFrameworkApp())
        app->RefreshStatusText(false);
    m_window = nullptr;
}

void* GetNamedCursor(const WideString& name)
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    return app != nullptr ? app->GetCursor(name) : nullptr;
}

} // namespace KX
