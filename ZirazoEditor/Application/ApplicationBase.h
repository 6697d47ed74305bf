#pragma once
// KX::LApplicationBase<T>: the platform half of the framework application, made once for the
// program's application class. It answers what the framework leaves to the platform: the version
// texts, folders 0 to 4, the clocks, cursors, keys and screens, the message box, the settings
// manager, the exit request, and the platform steps of start-up, loop and shut-down.

#include "Application/CursorNames.h"
#include "Application/ProgramImages.h"
#include "Application/ProgramFolders.h"
#include "Application/ProgramObject.h"
#include "Application/RunningClock.h"
#include "KXFramework/Application/ApplicationWindows.h"
#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Windowing/OSWindowRegistry.h"
#include "KXFramework/Application/Version.h"
#include "KXFramework/ControlBase/Windowing/KeyNames.h"
#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "KXFramework/Platform/Windows/Desktop.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Platform/Windows/MessageLoop.h"
#include "KXFramework/Platform/Files/ProfileStore.h"
#include "KXFramework/Platform/Processes/SingleInstance.h"
#include "KXFramework/Platform/Windows/VirtualKeys.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

namespace KX {

template <class T>
class LApplicationBase : public LFrameworkApp {
public:
    // The exit request: dropped while the application descriptor editor or the application
    // refuses; otherwise the framework closes the other windows, then the main window closes and
    // the loop is told to end.
    void ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                             const RCPtr<LNotification>& notification) override
    {
        if (!notification || WideString(notification->GetName().GetConstBuffer()) != WideString(NID_APP_EXIT_REQ)) {
            LFrameworkApp::ReceiveNotification(distributor, notification);
            return;
        }
        // Answered from here on, whether it exits or refuses: a box the refusal or the close
        // raises runs as any other.
        Platform::MessageLoop::AnswerQuitRequest();
        if (!CanCloseAppEditor() || !CanExit())
            return;
        LFrameworkApp::ReceiveNotification(distributor, notification);
        // The main window closes (and stores its placement), then the loop is told to end.
        if (OSWindow* main = GetMainWindow())
            main->DestroyWindow();
        Platform::MessageLoop::PostQuitMessage(0);
    }

    WideString GetCompanyName() override { return Version().GetStringFileInfo("CompanyName"); }
    WideString GetProductName() override { return Version().GetStringFileInfo("ProductName"); }
    WideString GetProductVersion() override { return Version().GetStringFileInfo("ProductVersion"); }
    WideString GetApplicationName() override { return GetProductName(); }

    void* GetCursor(const WideString& name) override { return Platform::GetSystemCursor(SystemCursorForName(name)); }
    // The profile value of the main window's placement.
    static constexpr char kPlacementValue[] = "WP";
    int32_t GetLocaleId() override
    {
        const CProgramObject* program = CProgramObject::GetCurrent();
        return program ? program->GetLanguageId() : 0;
    }

    // fontconfig's "sans-serif" at 9 points, plain.
    HRESULT GetDefaultFont(WideString& family, float& size, int32_t& style) const override
    {
        family = WideString();
        size = 0.0f;
        style = 0;
        std::string found;
        if (!Platform::GetDefaultFontFamily(found))
            return E_FAIL;
        family = FromUtf8(found);
        size = Platform::kDefaultFontPoints;
        return S_OK;
    }

    HRESULT GetVirtualScreenRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) override
    {
        Platform::ScreenRect rect;
        Platform::GetVirtualScreenRect(rect); // zeros without a display
        x = rect.x, y = rect.y, width = rect.width, height = rect.height;
        return S_OK;
    }
    // The primary display's work area.
    HRESULT GetWorkArea(int32_t& x, int32_t& y, int32_t& width, int32_t& height)
    {
        Platform::ScreenRect rect;
        const bool known = Platform::GetPrimaryWorkArea(rect);
        x = rect.x, y = rect.y, width = rect.width, height = rect.height;
        return known ? S_OK : E_FAIL;
    }

    // Folders 0 to 4; the application adds its own.
    WideString GetFolder(int32_t id) override
    {
        if (CProgramObject* program = CProgramObject::GetCurrent())
            return program->GetFolder(id);
        return GetProgramFolderById(id, GetCompanyName(), GetProductName());
    }

    double GetTime() override { return m_clock.Read(); }
    uint32_t GetTimeMs() override { return m_clock.ReadMilliseconds(); }
    HRESULT GetLocalTime(LocalTimeRecord& time) override
    {
        Platform::LocalTime now;
        Platform::GetCurrentLocalTime(now);
        time = {now.year, now.month, now.dayOfWeek, now.day, now.hour, now.minute, now.second, now.millisecond};
        return S_OK;
    }
    HRESULT GetKeyState(uint32_t virtualKey, bool& down, bool& toggled) override
    {
        Platform::GetVirtualKeyState(virtualKey, down, toggled);
        return S_OK;
    }
    // Over the active window (the first root window's when none is active) once the main window
    // exists; without a main window, or when that root window has no OS window, no owner. A drag
    // under way ends first: the release happens over the box, where no window of ours sees it.
    int32_t ShowMessageBox(const WideString& text, const WideString& caption, uint32_t style) override
    {
        OSWindowRegistry::Get().CancelCaptures();
        OSWindow* owner = GetMainWindow() != nullptr ? ApplicationWindows::FindOSWindow(ApplicationWindows::GetReferenceRootWindow(*this)) : nullptr;
        return Platform::ShowMessageBox({ToUtf8(text), ToUtf8(caption), style, owner != nullptr ? owner->GetNativeHandle() : nullptr});
    }

    RCPtr<LIniFileManager> GetSettingsManager() override { return m_settings; }
    int32_t ShowCursor(bool show) override { return Platform::ShowCursor(show); }
    HRESULT SetCursorPos(int32_t x, int32_t y) override { return Platform::SetCursorPosition(x, y) ? S_OK : E_FAIL; }

    // The control of a descriptor name in the active skin, without parent or root window.
    RCPtr<LControl> CreateControl(const WideString& name)
    {
        const RCPtr<LControlFactory>& factory = GetControlFactory();
        return factory ? factory->CreateControlByName(name, RCPtr<LRootWindow>(), RCPtr<LAppSkin>()) : RCPtr<LControl>();
    }

    // The main control, made by its descriptor's class, becomes the root control of the first root
    // window, which holds it from then on; E_FAIL when it cannot be made (its class not registered).
    virtual HRESULT CreateMainControl()
    {
        if (!GetControlFactory() || GetRootWindowCount() == 0)
            return E_FAIL;
        const RCPtr<LRootWindow> rootWindow = GetRootWindowAt(0);
        rootWindow->CreateRootControl(GetMainControlName());
        return rootWindow->GetRootControl() ? S_OK : E_FAIL;
    }

    bool OnPowerBroadcast(uint32_t) override { return true; }

    // The platform part of start-up; E_FAIL when the framework's fails, and then neither the exit
    // registration nor the exit hot key is made.
    HRESULT RunApplicationStartup() override
    {
        SetMainWindowClassName(kMainWindowClassName);
        if (Failed(LFrameworkApp::RunApplicationStartup()))
            return E_FAIL;
        RegisterNotification(RCPtr<LNotificationDistributor>(GetApplicationNotificationCenter()), NID_APP_EXIT_REQ, 0);
        RegisterNotification(RCPtr<LNotificationDistributor>(GetApplicationNotificationCenter()),
            NID_OPEN_APP_EDITOR_REQ, 0);
        BindExitHotKey();
        return S_OK;
    }

    // The loop over SDL's events; the system's quit request (a signal, the session ending)
    // becomes the exit request, which the application may refuse.
    int32_t RunMessageLoop() override
    {
        Platform::MessageLoop::Handlers handlers;
        handlers.idle = [](int32_t count) {
            CProgramObject* program = CProgramObject::GetCurrent();
            return program != nullptr && program->OnIdle(count);
        };
        handlers.quitRequested = [] { PostExitRequest(); };
        const int32_t code = Platform::MessageLoop::Run(handlers);
        if (CProgramObject* program = CProgramObject::GetCurrent())
            program->ExitInstance();
        return code;
    }

    // The windows that are left go before the framework.
    HRESULT RunApplicationShutdown() override
    {
        OSWindowRegistry::Get().DestroyAll();
        return LFrameworkApp::RunApplicationShutdown();
    }

    // --- windows ---
    // The main window of the "mainControl" descriptor, its stored placement "WP" and its icon; it
    // listens for the hand-overs of later editors while it exists.
    HRESULT CreateMainWindow(int32_t rendererType) override
    {
        MainWindowSetup setup;
        setup.title = GetCompanyName();
        if (const RCPtr<LControlFactory>& factory = GetControlFactory())
            setup.descriptor = ConstRCPtr<LControlDescriptor>(factory->FindControlDescriptor(GetMainControlName(), RCPtr<LAppSkin>()));
        const std::string key = GetPlacementKey();
        if (!key.empty()) {
            setup.storedPlacement = Platform::ProfileStore().GetBinary(key, kPlacementValue);
            setup.savePlacement = [key](const std::vector<uint8_t>& bytes) { Platform::ProfileStore().SetBinary(key, kPlacementValue, bytes); };
        }
        setup.icon = GetAppIcon();
        m_mainWindowShowCommand = ApplicationWindows::GetMainWindowShowCommand(setup.storedPlacement);
        OSWindow* window = nullptr;
        const HRESULT result = ApplicationWindows::CreateMainWindow(*this, rendererType, setup, window);
        const CProgramObject* program = CProgramObject::GetCurrent();
        if (window != nullptr && program != nullptr && program->GetInstanceLock() != nullptr &&
            program->GetInstanceLock()->HoldsLock())
            window->ListenForHandOver(std::make_unique<Platform::HandOverListener>(*program->GetInstanceLock()));
        return result;
    }
    // Shows the main window made by CreateMainWindow, as its stored placement left it; the program
    // calls it once the main control is on it.
    void ShowMainWindow()
    {
        if (OSWindow* window = GetMainWindow())
            ApplicationWindows::ShowMainWindow(*this, *window, m_mainWindowShowCommand);
    }
    // Options: RootWindowOptions.
    HRESULT CreateRootWindow(const ConstRCPtr<LControlDescriptor>& descriptor, uint32_t options, RCPtr<LRootWindow>& window) override
    {
        window = ApplicationWindows::CreateRootWindow(*this, descriptor, options, GetAppIcon());
        return window ? S_OK : E_FAIL;
    }
    // A top-level window for an existing control: the new root window's index, or E_FAIL.
    int32_t CreateRootWindowEx(const RCPtr<LControl>& control, bool systemMenu, bool minimizeBox, bool maximizeBox)
    {
        return ApplicationWindows::CreateRootWindowEx(*this, control, systemMenu, minimizeBox, maximizeBox, GetAppIcon());
    }
    // A dialog for an existing control: its modal result, or E_FAIL.
    int32_t RunModalRootWindow(const RCPtr<LControl>& control, bool systemMenu)
    {
        return ApplicationWindows::RunModalRootWindow(*this, control, systemMenu, GetAppIcon());
    }
    // The OS window of the first root window; null while there is none.
    OSWindow* GetMainWindow() const
    {
        return GetRootWindowCount() > 0 ? ApplicationWindows::FindOSWindow(GetRootWindowAt(0)) : nullptr;
    }
    static WindowIcon GetAppIcon()
    {
        const ProgramImage& icon = GetProgramIcon();
        return {icon.argb, icon.width, icon.height};
    }

    // Whether the program may quit now.
    virtual bool CanExit() = 0;

    // Posts NID_APP_EXIT_REQ to the "application" center (any thread). A request that cannot be
    // posted is answered at once: nothing would answer it, and boxes would end unread for ever.
    static void PostExitRequest()
    {
        RCPtr<LNotification> request;
        LNotification::Create(request, NID_APP_EXIT_REQ, ConstRCPtr<LRefCountedObject>());
        const RCPtr<LNotificationCenter> center = FindApplicationCenter();
        if (!center || !request || Failed(center->PostNotification(request)))
            Platform::MessageLoop::AnswerQuitRequest();
    }

protected:
    LApplicationBase(const RCPtr<LControlFactory>& factory, const RCPtr<LStringTable>& strings, const WideString& commandLine)
        : LFrameworkApp(factory, ConstRCPtr<LStringTable>(strings), commandLine.ToNarrow()),
          m_settings(new LIniFileManager()), m_clock(&Platform::GetMillisecondClock)
    {
    }
    // Every settings document with unsaved changes is written before the framework goes.
    ~LApplicationBase() override
    {
        if (m_settings)
            m_settings->CloseAll();
        m_settings = nullptr;
    }

    // Tests drive the running time with a clock of their own.
    void SetClockSource(RunningClock::Source source) { m_clock = RunningClock(source); }

private:
    int32_t m_mainWindowShowCommand = ShowCommands::kShowNormal;

    // The profile section of the placement: the main window class's; empty without a program.
    static std::string GetPlacementKey()
    {
        const CProgramObject* program = CProgramObject::GetCurrent();
        return program ? program->GetProfileKey(GetMainWindowClassName()) : std::string();
    }

    // Alt+F4 asks to exit unless a "GHK" entry of the string table bound that key first.
    void BindExitHotKey()
    {
        if (!GetGlobalHotKeyManager())
            return;
        HotKeyMap& keys = GetGlobalHotKeyManager()->GetHotKeyMap();
        const KeyCode altF4 = ParseKeyCombination(WideString(u"Alt+VKEY_F4"));
        if (keys.FindNotification(altF4).IsEmpty())
            keys.AddKeyCode(altF4, WideString(NID_APP_EXIT_REQ));
    }

    static RCPtr<LNotificationCenter> FindApplicationCenter()
    {
        RCPtr<LNotificationCenterManager>& manager = LNotificationCenterManager::GetInstance();
        return manager ? RCPtr<LNotificationCenter>(manager->FindCenter(ApplicationCenterName)) : RCPtr<LNotificationCenter>();
    }

    RCPtr<LIniFileManager> m_settings;
    RunningClock m_clock;
};

} // namespace KX
