#pragma once
// KX::LFrameworkApp: the framework half of the application object, one per process. It holds what
// the whole user interface shares: the control factory, the root windows in the order they were
// added (the first is the main window), the UI scale, the global hot keys and the clipboard
// service. It drains the notification centers and the root windows' idle steps on the UI thread,
// answers the two application-wide requests NID_APP_EXIT_REQ and NID_OPEN_APP_EDITOR_REQ, and
// runs the message loop inside a handler that turns an escaped exception into an orderly exit.
//
// It is the control base's IControlApplication and installs itself as such while it lives.
//
// The program's application base supplies names, folders, clocks, settings, windows and the loop;
// the neutral bodies here (empty names, E_FAIL, nothing) are what a framework application without
// one answers. Everything here runs on the UI thread; other threads only post to the
// "application" center.

#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Control/ControlApplication.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Windowing/GlobalHotKeyManager.h"
#include "KXFramework/ControlBase/Regions/PixelRect.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/Notification/NotificationCenter.h"
#include "KXFramework/Notification/NotificationClient.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"
#include "KXFramework/System/ClipBoard.h"
#include "KXFramework/System/LIniFileManager.h"
#include "KXFramework/Utilities/Storage/Array.h"
#include "KXFramework/Utilities/Storage/RCPtrArray.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

// Named only as what GetStatusBar returns: the framework application is included all over the tree,
// and the control's own header would make every one of its users rebuild with each control change.
class LControl;

inline constexpr WideChar NID_OPEN_APP_EDITOR_REQ[] = u"NID_OPEN_APP_EDITOR_REQ";
inline constexpr WideChar NID_SET_STATUS_TEXT[] = u"NID_SET_STATUS_TEXT";

// The local date and time in the order of the Windows record.
struct LocalTimeRecord {
    int32_t year = 0, month = 0, dayOfWeek = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
};

class LFrameworkApp : public LNotificationClient, public IControlApplication {
public:
    // The application of the process; null while there is none.
    static LFrameworkApp* GetFrameworkApp() noexcept;

    // The start-up error box's texts: the string table's "STARTUP_ERROR" and
    // "STARTUP_ERROR_CAPTION" in place of the English defaults when the table has them.
    static void GetStartupErrorTexts(const ConstRCPtr<LStringTable>& table, WideString& text, WideString& caption);

    // --- notifications: NID_APP_EXIT_REQ and NID_OPEN_APP_EDITOR_REQ; all else is ignored ---
    void ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                             const RCPtr<LNotification>& notification) override;
    HRESULT UnregisterNotification(const RCPtr<LNotificationDistributor>& distributor, const WideChar* name) override;

    // --- the program's life ---
    // The command line before and after start-up, and the one a second instance handed over.
    virtual int32_t OnBeforeStartup(const WideString& commandLine);
    virtual int32_t OnAfterStartup(const WideString& commandLine);
    virtual int32_t OnCommandLine(const WideString& commandLine);
    // Redraw, drain, the loop inside a catch-all, drain again; whether work remained.
    virtual bool RunApplication();
    // The exit-requested flag; once set it stays.
    virtual bool IsShuttingDown() const;

    // --- names ---
    virtual WideString GetCompanyName();
    virtual WideString GetProductName();
    virtual WideString GetProductVersion();
    virtual WideString GetSettingsVersion();
    virtual WideString GetApplicationName();
    virtual WideString GetMainControlName();
    // An opaque cursor for a "UI_CURSOR_" name; null for none.
    virtual void* GetCursor(const WideString& name);
    // The main status bar; empty here.
    virtual RCPtr<LControl> GetStatusBar();

    // --- the system ---
    virtual int32_t GetLocaleId();
    // The system's default font: family, size in points and style bits; E_FAIL when there is none.
    virtual HRESULT GetDefaultFont(WideString& family, float& size, int32_t& style) const;
    virtual HRESULT GetVirtualScreenRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height);
    virtual WideString GetFolder(int32_t id);
    virtual int32_t GetCurrentSkinIndex();
    virtual HRESULT SetSkin(int32_t index);
    virtual double GetTime();
    virtual uint32_t GetTimeMs();
    virtual HRESULT GetLocalTime(LocalTimeRecord& time);
    virtual HRESULT GetKeyState(uint32_t virtualKey, bool& down, bool& toggled);
    virtual int32_t ShowMessageBox(const WideString& text, const WideString& caption, uint32_t style);

    // --- root windows ---
    // The index of the window; a window already in the list keeps its entry.
    virtual int32_t AddRootWindow(const RCPtr<LRootWindow>& window);
    // The removed window's index, or the negative search result when it is not there.
    virtual int32_t RemoveRootWindow(const RCPtr<LRootWindow>& window);

    // --- settings ---
    virtual RCPtr<LIniFileManager> GetSettings();
    virtual RCPtr<LIniFileManager> GetSettingsManager();
    virtual IIniFileManager::Handle GetSettingsFiles(int32_t which);

    // --- windows ---
    virtual HRESULT CreateRootWindow(const ConstRCPtr<LControlDescriptor>& descriptor, uint32_t options,
                                     RCPtr<LRootWindow>& window);
    // The descriptor of the name in the skin (empty: the active skin), then CreateRootWindow.
    virtual HRESULT CreateRootWindowByName(const WideString& name, const RCPtr<LAppSkin>& skin, uint32_t options,
                                           RCPtr<LRootWindow>& window);
    HRESULT CreateRootWindowByName(const WideString& name, uint32_t options, RCPtr<LRootWindow>& window);
    // Windows' display counter after the change.
    virtual int32_t ShowCursor(bool show);
    virtual HRESULT SetCursorPos(int32_t x, int32_t y);
    // The active root window's mouse in screen coordinates, else the system cursor's position.
    virtual HRESULT GetMousePosition(int32_t& x, int32_t& y);
    // The active root window's buttons, else from the key states: left 1, middle 2, right 4.
    virtual uint32_t GetMouseButtons();
    // Drains every center, then each root window's idle step, the last window first; whether
    // anything is left or was done.
    virtual bool ProcessQueuedEvents(bool sendIdle);
    virtual int32_t GetRendererType();
    virtual float GetUIScale() const;
    virtual HRESULT SetUIScale(float scale);
    virtual HRESULT OnRootWindowMoved(const RCPtr<LRootWindow>& window, const PixelRect& before, const PixelRect& after);
    virtual bool OnPowerBroadcast(uint32_t event);
    // E_FAIL here; the application base makes the main window.
    virtual HRESULT CreateMainWindow(int32_t rendererType);
    // Pooling on, the framework classes, the global hot keys, the clipboard, the skin; E_FAIL
    // for any error (the registrations made so far stay).
    virtual HRESULT RunApplicationStartup();
    virtual void PrepareMessageLoop();
    virtual int32_t RunMessageLoop();
    // The factory, the hot keys and the clipboard go; windows, fonts and tables stay.
    virtual HRESULT RunApplicationShutdown();

    // --- shared services ---
    static RCPtr<LNotificationCenter> GetNotificationCenter(const WideChar* name);
    static RCPtr<LNotificationCenter> GetApplicationNotificationCenter();
    // The most recently added root window whose OS window is active; empty when none is.
    RCPtr<LRootWindow> GetActiveRootWindow() const;
    // The renderer of the first root window, with which fonts and texts are measured; empty
    // while there is no root window.
    RCPtr<LRenderer> GetRenderer() const;
    // E_FAIL without a root window or status bar.
    HRESULT SetStatusText(const WideString& text, bool now);
    HRESULT RefreshStatusText(bool now);
    // False when an open application descriptor editor refuses to close.
    bool CanCloseAppEditor();

    const RCPtr<LControlFactory>& GetControlFactory() const noexcept { return m_controlFactory; }
    void SetControlFactory(const RCPtr<LControlFactory>& factory) { m_controlFactory = factory; }
    const NarrowString& GetCommandLine() const noexcept { return m_commandLine; }
    uint32_t GetRootWindowCount() const noexcept { return m_rootWindows.GetCount(); }
    const RCPtr<LRootWindow>& GetRootWindowAt(uint32_t index) const { return *m_rootWindows.GetAt(index); }
    const ConstRCPtr<LStringTable>& GetApplicationStringTable() const noexcept { return m_applicationStrings; }
    const ConstRCPtr<LStringTable>& GetSkinStringTable() const noexcept { return m_skinStrings; }
    const RCPtr<LGlobalHotKeyManager>& GetGlobalHotKeyManager() const noexcept { return m_hotKeys; }
    const RCPtr<LClipboard>& GetClipboard() const noexcept { return m_clipboard; }
    const ConstRCPtr<LFont>& GetFont() const noexcept { return m_defaultFont; }
    // The framework's control class names, for telling them from the application's.
    Array<WideString> FrameworkClassNames;

protected:
    // The new application becomes the process's application until it is destroyed.
    explicit LFrameworkApp(const RCPtr<LControlFactory>& factory = RCPtr<LControlFactory>(),
                           const ConstRCPtr<LStringTable>& applicationStrings = ConstRCPtr<LStringTable>(),
                           const NarrowString& commandLine = NarrowString());
    ~LFrameworkApp() override;

    HRESULT ReleaseInternalReferences() override;

    // Marks the exit and asks every root window but the first to close.
    void OnExitRequest();

    float m_uiScale{1.0f};
    ConstRCPtr<LFont> m_defaultFont;

private:
    static bool LookUpExceptionText(int32_t errorCode, WideString& text);
    void ShowLoopError();

    RCPtr<LControlFactory> m_controlFactory;
    NarrowString m_commandLine;
    RCPtrArray<LRootWindow> m_rootWindows;
    ConstRCPtr<LStringTable> m_applicationStrings;
    ConstRCPtr<LStringTable> m_skinStrings;
    bool m_exitRequested{false};
    RCPtr<LGlobalHotKeyManager> m_hotKeys;
    RCPtr<LClipboard> m_clipboard;
};

} // namespace KX
