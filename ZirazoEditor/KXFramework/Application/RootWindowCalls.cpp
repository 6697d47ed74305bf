#include "KXFramework/Application/RootWindowCalls.h"

#include "KXFramework/ControlBase/Control.h"
#include "KXFramework/ControlBase/RootWindow.h"
#include "KXFramework/SkinEditor/AppEditDlg.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/StatusBar.h"

namespace KX::RootWindowCalls {

bool ProcessKeyQueue(LRootWindow& window, bool sendIdle) { return window.ProcessKeyQueue(sendIdle); }
void OnCloseRequest(LRootWindow& window) { window.OnCloseRequest(); }

void RedrawNow(LRootWindow& window)
{
    window.InvalidateAll();
    if (IWindowOSServices* services = window.GetOSServices())
        services->RedrawNow();
}

bool GetMouseScreenPosition(LRootWindow& window, int32_t& x, int32_t& y)
{
    if (!window.IsAttached())
        return false;
    const PointT<int32_t> screen = window.ClientToScreen(window.GetMousePosition());
    x = screen.x;
    y = screen.y;
    return true;
}

uint32_t GetMouseButtons(LRootWindow& window) { return window.GetMouseButtons(); }
RCPtr<LControl> GetRootControl(LRootWindow& window) { return window.GetRootControl(); }
bool IsAppEditor(LRootWindow& window)
{
    return dynamic_cast<LAppEditDlg*>(window.GetRootControl().Get()) != nullptr;
}

bool TryCloseAppEditor(LRootWindow& window)
{
    const RCPtr<LAppEditDlg> editor(dynamic_cast<LAppEditDlg*>(window.GetRootControl().Get()));
    return !editor || editor->TryClose();
}

void OpenAppEditor() { LAppEditDlg::ShowDialog(); }

HRESULT SetStatusBarText(LControl& statusBar, const StringT<char16_t, char>& text, bool now)
{
    auto* bar = dynamic_cast<LStatusBar*>(&statusBar);
    if (!bar)
        return E_FAIL;
    return now ? bar->SetStatusTextNow(text) : bar->PostStatusText(text);
}

HRESULT ResetStatusBarText(LControl& statusBar, bool now)
{
    auto* bar = dynamic_cast<LStatusBar*>(&statusBar);
    return bar ? SetStatusBarText(*bar, bar->GetDefaultText(), now) : E_FAIL;
}

} // namespace KX::RootWindowCalls
