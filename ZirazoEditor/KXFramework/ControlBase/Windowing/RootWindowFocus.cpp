// The root window's keyboard side: keys go to the focus control, the window keeps the references
// the controls report as they move the focus, gives the focus back when the OS window gets it,
// and moves it on to another root window when TAB leaves a tree.

#include "KXFramework/ControlBase/Windowing/RootWindow.h"

#include "KXFramework/ControlBase/Control/ControlApplication.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Windowing/GlobalHotKeys.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/ControlBase/Windowing/KeyParam.h"

namespace KX {

namespace {

// Tab, Shift+Tab or Ctrl+Tab going down: the keys that walk the focus.
bool IsTabDown(const KeyCode& key)
{
    return key.IsKeyDown() && (key.code & KeyCode::kNoKeyBit) == 0 && key.GetVirtualKey() == VirtualKeys::kTab;
}

} // namespace

void LRootWindow::ShowFocusFrame(bool shown)
{
    if (shown == m_showsFocusFrame)
        return;
    m_showsFocusFrame = shown;
    if (const RCPtr<LControl> focus = m_focusControl)
        focus->Invalidate({0.0, 0.0, focus->GetSize().x, focus->GetSize().y}, true);
}

void LRootWindow::DispatchKey(const RCPtr<LKeyParam>& key)
{
    HideToolTip();
    if (key && IsTabDown(key->GetKeyCode()))
        ShowFocusFrame(true);
    if (const RCPtr<LControl> focus = m_focusControl) {
        focus->OnKey(key);
        return;
    }
    // Before any control took the focus (or after a click on a panel that takes none) the menu's
    // shortcuts must still act: the key goes where an untaken key of a focus control would end.
    if (key)
        ProcessGlobalHotKeys(this, key);
}

void ProcessGlobalHotKeys(LRootWindow* window, const RCPtr<LKeyParam>& key)
{
    if (window && window->GetGlobalHotKeyManager() && window->GetGlobalHotKeyManager()->ProcessKey(*key) != S_FALSE)
        return;
    IControlApplication* app = GetControlApplication();
    if (app && app->GetGlobalHotKeyManager())
        app->GetGlobalHotKeyManager()->ProcessKey(*key);
}

uint32_t LRootWindow::QueueKey(const RCPtr<LKeyParam>& key)
{
    if (!key)
        return m_keyQueue.GetCount();
    return m_keyQueue.Enqueue(key);
}

void LRootWindow::SetFocusReference(const RCPtr<LControl>& control)
{
    m_focusControl = control;
}

void LRootWindow::ClearFocusReference()
{
    if (m_focusControl)
        m_lastFocusControl = m_focusControl;
    m_focusControl = nullptr;
}

void LRootWindow::RestoreFocus()
{
    const RCPtr<LControl> last = m_lastFocusControl;
    if (!m_focusControl && last && last->GetRootWindowRef().Get() == this) {
        last->SetFocus(true);
        return;
    }
    if (const RCPtr<LControl> root = m_rootControl)
        root->SetFocus(true);
}

void LRootWindow::OnKillFocus()
{
    SetHoverControl(RCPtr<LControl>());
    const RCPtr<LControl> root = m_rootControl;
    if (root && root->HasOrContainsFocus()) {
        root->SetFocus(true);
        root->OnKillFocus();
    }
}

HRESULT LRootWindow::TabOut(const RCPtr<LKeyParam>& key)
{
    if (!m_services || !m_services->IsActive() || m_services->IsModal())
        return S_FALSE;
    const bool backwards = key && (key->GetKeyCode().code & KeyCode::kShiftBit) != 0;
    const IControlApplication* app = GetControlApplication();
    if (!app || app->GetRootWindowCount() <= 1) {
        const RCPtr<LControl> root = m_rootControl;
        if (!root)
            return S_FALSE;
        // The focus wraps around inside the only window.
        root->OnKillFocus();
        root->SetFocus(!backwards);
        return S_OK;
    }
    TabToNextWindow(backwards);
    return S_OK;
}

void LRootWindow::TabToNextWindow(bool backwards)
{
    const IControlApplication* app = GetControlApplication();
    const int32_t count = int32_t(app->GetRootWindowCount());
    int32_t index = count - 1;
    while (index >= 0 && app->GetRootWindowAt(uint32_t(index)).Get() != this)
        --index;
    int32_t next = backwards ? index - 1 : index + 1;
    if (next >= count)
        next = 0;
    if (next < 0)
        next = count - 1;
    const RCPtr<LRootWindow>& other = app->GetRootWindowAt(uint32_t(next));
    if (!other || !other->m_services || other->m_services->IsActive())
        return;
    // The other window's own focus handling follows when its OS window gets the focus.
    other->m_services->SetFocus();
}

} // namespace KX
