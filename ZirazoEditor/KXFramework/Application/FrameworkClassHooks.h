#pragma once
// What the application shell asks of the classes that stand above it, the controls and the
// editors: their registration with the control factory, the status bar's text and the application
// descriptor editor. The framework's class registry installs them (UseFrameworkClasses); a shell
// without them registers no class and has neither a status bar to write to nor an editor to open.

#include "KXFramework/ObjectBase/KXTypes.h"
#include "KXFramework/Utilities/Storage/Array.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

class LControl;
class LControlFactory;
class LRootWindow;

struct FrameworkClassHooks {
    // Registers the classes with the factory and appends the names recorded as the framework's
    // own; throws the failed-result exception when the factory refuses one.
    void (*registerClasses)(LControlFactory& factory, Array<WideString>& frameworkClassNames) = nullptr;
    // The status bar's text at once (now) or posted; E_FAIL while the control is no status bar.
    HRESULT (*setStatusBarText)(LControl& statusBar, const StringT<char16_t, char>& text, bool now) = nullptr;
    // The same with the status bar's own default text.
    HRESULT (*resetStatusBarText)(LControl& statusBar, bool now) = nullptr;
    // Whether the window's root control is the application descriptor editor.
    bool (*isAppEditor)(LRootWindow& window) = nullptr;
    // Closes the window's editor as a dialog with the result 0; false when its listeners refuse.
    bool (*tryCloseAppEditor)(LRootWindow& window) = nullptr;
    // Opens the application descriptor editor, or brings the open one forward.
    void (*openAppEditor)() = nullptr;
};

const FrameworkClassHooks& GetFrameworkClassHooks() noexcept;
void SetFrameworkClassHooks(const FrameworkClassHooks& hooks) noexcept;

} // namespace KX
