/*
 * Installs six functions in the class hooks, so that the application shell reaches the framework's
 * control classes, its status bar and the application descriptor editor through function pointers.
 * The functions that are handed a control or a window find the class they need by dynamic_cast.
 */
#include "KXFramework/Application/ClassRegistry/FrameworkClassRegistry.h"

#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/Application/FrameworkClassHooks.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/Controls/StatusBar.h"
#include "KXFramework/SkinEditor/AppEditDlg.h"

namespace KX {

namespace {

// Fails with E_FAIL on a control that is not an LStatusBar.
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

bool IsAppEditor(LRootWindow& window)
{
    return dynamic_cast<LAppEditDlg*>(window.GetRootControl().Get()) != nullptr;
}

bool TryCloseAppEditor(LRootWindow& window)
{
    // The counted pointer holds the dialog while TryClose runs. A window whose root control is
    // something else counts as closable.
    const RCPtr<LAppEditDlg> editor(dynamic_cast<LAppEditDlg*>(window.GetRootControl().Get()));
    return !editor || editor->TryClose();
}

void OpenAppEditor() { LAppEditDlg::ShowDialog(); }

} // namespace

void UseFrameworkClasses() noexcept
{
    FrameworkClassHooks hooks;
    hooks.registerClasses = &RegisterFrameworkControlClasses;
    hooks.setStatusBarText = &SetStatusBarText;
    hooks.resetStatusBarText = &ResetStatusBarText;
    hooks.isAppEditor = &IsAppEditor;
    hooks.tryCloseAppEditor = &TryCloseAppEditor;
    hooks.openAppEditor = &OpenAppEditor;
    SetFrameworkClassHooks(hooks);
}

} // namespace KX
