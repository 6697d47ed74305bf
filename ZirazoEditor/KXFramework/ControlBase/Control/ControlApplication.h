#pragma once
// What the control base asks of the application object: its root windows, the control factory,
// the shared services, the clocks, the mouse and keys, and the system's screen and font. The
// application shell lies above it, so it reaches it through this interface: the framework
// application implements it and installs itself while it lives. Installing it hands it to the
// renderers and the looks too, below the control base, as what they ask (the clock, the strings
// and the font; the skin storage, which is the control factory).

#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Looks/LookStorage.h"
#include "KXFramework/ControlBase/Windowing/GlobalHotKeyManager.h"
#include "KXFramework/ControlBase/Regions/PixelRect.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/Notification/NotificationCenter.h"
#include "KXFramework/Renderer/Renderer.h"
#include "KXFramework/Renderer/RendererHost.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/System/ClipBoard.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>

namespace KX {

// Asks the application to end; a closed main window and a modal loop that sees the last window
// go post it to the "application" center.
inline constexpr WideChar NID_APP_EXIT_REQ[] = u"NID_APP_EXIT_REQ";

class IControlApplication : public IRendererHost, public ILookStorageHost {
public:
    // --- root windows: the first is the main window ---
    virtual uint32_t GetRootWindowCount() const noexcept = 0;
    virtual const RCPtr<LRootWindow>& GetRootWindowAt(uint32_t index) const = 0;
    // The most recently added root window whose OS window is active; empty when none is.
    virtual RCPtr<LRootWindow> GetActiveRootWindow() const = 0;
    // The index of the window; a window already in the list keeps its entry.
    virtual int32_t AddRootWindow(const RCPtr<LRootWindow>& window) = 0;
    // The removed window's index, or the negative search result when it is not there.
    virtual int32_t RemoveRootWindow(const RCPtr<LRootWindow>& window) = 0;
    virtual HRESULT OnRootWindowMoved(const RCPtr<LRootWindow>& window, const PixelRect& before, const PixelRect& after) = 0;
    // The command line a second instance handed over.
    virtual int32_t OnCommandLine(const WideString& commandLine) = 0;
    // Drains every center, then each root window's idle step; whether anything is left or was done.
    virtual bool ProcessQueuedEvents(bool sendIdle) = 0;

    // --- shared services ---
    virtual const RCPtr<LControlFactory>& GetControlFactory() const noexcept = 0;
    // The looks ask the control factory's skin storage for what their tables lack.
    const ILookStorage* GetLookStorage() const override { return GetControlFactory().Get(); }
    virtual const RCPtr<LGlobalHotKeyManager>& GetGlobalHotKeyManager() const noexcept = 0;
    virtual const RCPtr<LClipboard>& GetClipboard() const noexcept = 0;

    // --- the system ---
    // An opaque cursor for a "UI_CURSOR_" name; null for none.
    virtual void* GetCursor(const WideString& name) = 0;
    virtual HRESULT GetVirtualScreenRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) = 0;
    virtual float GetUIScale() const = 0;
    virtual double GetTime() = 0;
    virtual HRESULT GetKeyState(uint32_t virtualKey, bool& down, bool& toggled) = 0;
    // The active root window's mouse in screen coordinates, else the system cursor's position.
    virtual HRESULT GetMousePosition(int32_t& x, int32_t& y) = 0;
    // The active root window's buttons, else from the key states: left 1, middle 2, right 4.
    virtual uint32_t GetMouseButtons() = 0;

protected:
    ~IControlApplication() = default;
};

// The installed application; null when none is.
IControlApplication* GetControlApplication() noexcept;
void SetControlApplication(IControlApplication* application) noexcept;

// The "application" center, made on first use.
RCPtr<LNotificationCenter> GetApplicationNotificationCenter();

} // namespace KX
