/*
 * Forwards the application's requests either to the root window itself or, for the editor and the
 * status bar, through the installed class hooks. The hook table is read again on each call, so
 * hooks installed later take effect at the next one. A missing hook gives a neutral answer instead
 * of a call through null.
 */
#include "KXFramework/Application/RootWindowCalls.h"

#include "KXFramework/Application/FrameworkClassHooks.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Windowing/OSWindow.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"

namespace KX::RootWindowCalls {

bool ProcessKeyQueue(LRootWindow& window, bool sendIdle) { return window.ProcessKeyQueue(sendIdle); }
void OnCloseRequest(LRootWindow& window) { window.OnCloseRequest(); }

void RedrawNow(LRootWindow& window)
{
    // Invalidating first makes the redraw cover the whole window, not just the parts already
    // marked.
    window.InvalidateAll();
    if (IWindowOSServices* services = window.GetOSServices())
        services->RedrawNow();
}

void PaintInvalidNow(LRootWindow& window)
{
    // Only an OSWindow can limit itself to its invalid part; other services redraw in full, and a
    // window without services is skipped.
    if (auto* shown = dynamic_cast<OSWindow*>(window.GetOSServices()))
        shown->PaintIfInvalid();
    else if (IWindowOSServices* services = window.GetOSServices())
        services->RedrawNow();
}

bool GetMouseScreenPosition(LRootWindow& window, int32_t& x, int32_t& y)
{
    // On false, x and y keep the caller's values.
    if (!window.IsAttached())
        return false;
    const PointT<int32_t> screen = window.ClientToScreen(window.GetMousePosition());
    x = screen.x;
    y = screen.y;
    return true;
}

uint32_t GetMouseButtons(LRootWindow& window) { return window.GetMouseButtons(); }
RCPtr<LControl> GetRootControl(LRootWindow& window) { return window.GetRootControl(); }
// The editor and the status bar are classes above the shell: it reaches them through their hooks.
bool IsAppEditor(LRootWindow& window)
{
    const FrameworkClassHooks& hooks = GetFrameworkClassHooks();
    return hooks.isAppEditor && hooks.isAppEditor(window);
}

bool TryCloseAppEditor(LRootWindow& window)
{
    const FrameworkClassHooks& hooks = GetFrameworkClassHooks();
    // Without a hook there is no editor that could refuse, so the answer is true, unlike
    // IsAppEditor's false.
    return !hooks.tryCloseAppEditor || hooks.tryCloseAppEditor(window);
}

void OpenAppEditor()
{
    if (const FrameworkClassHooks& hooks = GetFrameworkClassHooks(); hooks.openAppEditor)
        hooks.openAppEditor();
}

HRESULT SetStatusBarText(LControl& statusBar, const StringT<char16_t, char>& text, bool now)
{
    const FrameworkClassHooks& hooks = GetFrameworkClassHooks();
    // A missing hook reports E_FAIL, the same answer as for a control that is no status bar.
    return hooks.setStatusBarText ? hooks.setStatusBarText(statusBar, text, now) : E_FAIL;
}

HRESULT ResetStatusBarText(LControl& statusBar, bool now)
{
    const FrameworkClassHooks& hooks = GetFrameworkClassHooks();
    return hooks.resetStatusBarText ? hooks.resetStatusBarText(statusBar, now) : E_FAIL;
}

} // namespace KX::RootWindowCalls
