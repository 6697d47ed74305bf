/*
 * Holds the state an application shares across its windows: the control factory, hot keys,
 * clipboard, string tables and the list of root windows. The constructor makes the object
 * reachable through process-wide hooks, and the destructor takes most of them back.
 * RunApplicationStartup prepares classes, hot keys, clipboard and skin; RunApplication then drains
 * the queues, runs the loop and drains again; RunApplicationShutdown lets the services go. The
 * order of the window list matters: the entry at index 0 supplies the renderer and is passed over
 * by the exit request and by the search for the editor.
 */
#include "KXFramework/Application/FrameworkApp.h"

#include "KXFramework/Application/FrameworkClassHooks.h"
#include "KXFramework/Application/RootWindowCalls.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Windowing/GlobalHotKeyManager.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ControlBase/Windowing/RootWindowEditTarget.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "KXFramework/Platform/Windows/Desktop.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Renderer/ApplicationRenderer.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"
#include "KXFramework/System/ClipBoard.h"
#include "KXFramework/System/LIniFileManager.h"
#include "KXFramework/System/StartupErrorText.h"

#include <algorithm>
#include <exception>

namespace KX {

namespace {

constexpr WideChar kDefaultStartupErrorText[] = u"The application encountered problems during startup and will now close.";
constexpr WideChar kDefaultStartupErrorCaption[] = u"Error";

// Returns a reference to the one static pointer, so callers both read and assign through it. It is
// null until a constructor has run and again after the current application is destroyed.
LFrameworkApp*& CurrentApp() noexcept
{
    static LFrameworkApp* app = nullptr;
    return app;
}

// The factory's table of the active application skin; a factory without skins still answers
// with an empty table, so that loading hot keys from it finds nothing rather than failing.
ConstRCPtr<LStringTable> SkinStringTableOf(const RCPtr<LControlFactory>& factory)
{
    ConstRCPtr<LStringTable> table = factory ? factory->GetCurrentStringTable() : ConstRCPtr<LStringTable>();
    return table ? table : ConstRCPtr<LStringTable>(LStringTable::Create(StringTableEntries()));
}

} // namespace

LFrameworkApp* LFrameworkApp::GetFrameworkApp() noexcept
{
    return CurrentApp();
}

LFrameworkApp::LFrameworkApp(const RCPtr<LControlFactory>& factory, const ConstRCPtr<LStringTable>& applicationStrings,
                             const NarrowString& commandLine)
    : m_controlFactory(factory), m_commandLine(commandLine), m_applicationStrings(applicationStrings)
{
    // The pointer is set before anything else, because the hooks installed below find the
    // application through it when they are called. A second application simply takes the place of
    // the first.
    CurrentApp() = this;
    SetControlApplication(this);
    SetStartupErrorTextLookup(&LFrameworkApp::LookUpExceptionText);
    // Fonts measure with the renderer of the application that is current when they ask.
    SetApplicationRendererFallback([] {
        // The application is looked up at each call instead of being captured, so the hook can
        // outlive this object: once the destructor has cleared the pointer, it answers with an
        // empty renderer.
        const LFrameworkApp* app = GetFrameworkApp();
        return app ? app->GetRenderer() : RCPtr<LRenderer>();
    });
    const RCPtr<LNotificationCenter> center = GetApplicationNotificationCenter();
    // The center is no receiver itself: its posting receiver queues what the hot keys send.
    m_hotKeys = RCPtr<LGlobalHotKeyManager>(new LGlobalHotKeyManager(
        center ? RCPtr<LNotificationReceiver>(center->m_postingReceiver.Get()) : RCPtr<LNotificationReceiver>()));
    m_clipboard = RCPtr<LClipboard>(new LClipboard());
    m_clipboard->SetEditTargetFinder(MakeFocusControlEditTargetFinder());
    // Taken once here from the factory and never empty, since SkinStringTableOf puts an empty
    // table in its place. RunApplicationStartup later reads the hot keys from it.
    m_skinStrings = SkinStringTableOf(m_controlFactory);
}

LFrameworkApp::~LFrameworkApp()
{
    // Registrations are dropped first, while the notification center manager still exists; the
    // next line clears the manager's instance.
    UnregisterAll();
    LNotificationCenterManager::GetInstance() = nullptr;
    LNotification::EnablePooling(false);
    if (GetControlApplication() == this)
        SetControlApplication(nullptr);
    // Each pointer is cleared only if it still names this object. If application B was constructed
    // after A, destroying A leaves B current and keeps the error text lookup in place.
    if (CurrentApp() == this) {
        CurrentApp() = nullptr;
        SetStartupErrorTextLookup(nullptr);
    }
}

HRESULT LFrameworkApp::ReleaseInternalReferences()
{
    // Registrations go before the base class releases its own references. The destructor makes the
    // same call again for an application destroyed without passing through here.
    UnregisterAll();
    return LRefCountedObject::ReleaseInternalReferences();
}

void LFrameworkApp::GetStartupErrorTexts(const ConstRCPtr<LStringTable>& table, WideString& text, WideString& caption)
{
    // The built-in English texts go in first, so the caller has something to show even when there
    // is no string table at all.
    text = kDefaultStartupErrorText;
    caption = kDefaultStartupErrorCaption;
    if (!table)
        return;
    table->GetString(WideString(u"STARTUP_ERROR"), text);
    table->GetString(WideString(u"STARTUP_ERROR_CAPTION"), caption);
}

bool LFrameworkApp::LookUpExceptionText(int32_t errorCode, WideString& text)
{
    // Static, because it is installed as a plain function, so it has to find the application
    // itself. The format is read into a local string: without an application, a table or a
    // non-empty "EXCEPTION_ID" entry the result is false and the caller's text stays as it was.
    const LFrameworkApp* app = CurrentApp();
    WideString format;
    if (app == nullptr || !app->m_applicationStrings ||
        !app->m_applicationStrings->GetString(WideString(u"EXCEPTION_ID"), format) || format.IsEmpty())
        return false;
    text = FormatErrorCode(format, errorCode);
    return true;
}

// --- notifications ---------------------------------------------------------------------------

void LFrameworkApp::ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    if (!notification)
        return;
    const WideString name(notification->GetName().GetConstBuffer());
    if (name.IsEmpty())
        return;
    if (name == WideString(NID_APP_EXIT_REQ)) {
        OnExitRequest();
        return;
    }
    // The editor opens (or comes forward); every other name is ignored.
    if (name == WideString(NID_OPEN_APP_EDITOR_REQ))
        RootWindowCalls::OpenAppEditor();
}

HRESULT LFrameworkApp::UnregisterNotification(const RCPtr<LNotificationDistributor>& distributor, const WideChar* name)
{
    return RemoveRegistration(distributor, name);
}

void LFrameworkApp::OnExitRequest()
{
    // Set before any window is asked to close, so code that runs during a close already sees
    // IsShuttingDown return true.
    m_exitRequested = true;
    // Runs from the newest window down to index 1 and leaves index 0 alone: with three windows it
    // asks 2, then 1. Going backwards means that a window removing itself while closing shifts
    // only entries already visited. With no windows the first test, 0 > 1, ends the loop at once.
    for (uint32_t index = m_rootWindows.GetCount(); index-- > 1;)
        if (const RCPtr<LRootWindow> window = *m_rootWindows.GetAt(index))
            RootWindowCalls::OnCloseRequest(*window.Get());
}

// --- the program's life ----------------------------------------------------------------------

int32_t LFrameworkApp::OnBeforeStartup(const WideString&) { return 0; }
int32_t LFrameworkApp::OnAfterStartup(const WideString&) { return 0; }
int32_t LFrameworkApp::OnCommandLine(const WideString&) { return 0; }
bool LFrameworkApp::IsShuttingDown() const { return m_exitRequested; }

HRESULT LFrameworkApp::RunApplicationStartup()
{
    try {
        LNotification::EnablePooling(true);
        // Control classes are registered before the skin is set at the end of this sequence.
        // Without a factory or an installed hook the step is skipped and startup goes on.
        if (m_controlFactory && GetFrameworkClassHooks().registerClasses)
            GetFrameworkClassHooks().registerClasses(*m_controlFactory, FrameworkClassNames);
        if (m_hotKeys)
            m_hotKeys->GetHotKeyMap().AddFromStringTable(m_skinStrings, WideString(u"GHK"));
        if (m_clipboard)
            m_clipboard->Initialize();
        // Keeps the current skin index within the skins that exist. With three skins and a current
        // index of 5, lastSkin is 2 and skin 2 is set; with no factory or no skins lastSkin is -1,
        // so the index passed is never above -1.
        const int32_t lastSkin = m_controlFactory ? static_cast<int32_t>(m_controlFactory->GetSkinCount()) - 1 : -1;
        SetSkin(std::min(lastSkin, GetCurrentSkinIndex()));
        return S_OK;
    } catch (const std::exception&) {
        // Standard exceptions from any step become a failure code, and the steps already done are
        // not undone. Other exception types pass through to the caller.
        return E_FAIL;
    }
}

bool LFrameworkApp::RunApplication()
{
    // No first paint here: the main window painted its first frame where it was shown, once its
    // main control was on it, and the loop paints every window with anything left to paint. A
    // second whole paint of the first frame cost the start as much again as the first.
    PrepareMessageLoop();
    ProcessQueuedEvents(true);
    // Once the first frame is shown and the first queued work done, the documents the skin was
    // read from can go.
    if (m_controlFactory)
        m_controlFactory->ReleaseParsedDocuments();
    // Only the loop is guarded. An exception thrown while the queues are processed before or after
    // it goes to the caller of RunApplication.
    try {
        RunMessageLoop();
    } catch (...) {
        ShowLoopError();
    }
    // This last pass also processes what ShowLoopError posted, since the loop is no longer running
    // to do it. The result tells whether there was work in this pass, not how the loop ended.
    return ProcessQueuedEvents(true);
}

// The user sees one box; the program then leaves as if asked to.
void LFrameworkApp::ShowLoopError()
{
    WideString text, caption;
    GetStartupErrorTexts(m_applicationStrings, text, caption);
    ShowMessageBox(text, caption, Platform::MessageBoxType::kIconError);
    // The request is posted, not handled on the spot, so it waits for the queue pass that
    // RunApplication makes after this returns.
    RCPtr<LNotification> request;
    LNotification::Create(request, NID_APP_EXIT_REQ, ConstRCPtr<LRefCountedObject>());
    if (const RCPtr<LNotificationCenter> center = GetApplicationNotificationCenter())
        center->PostNotification(request);
}

void LFrameworkApp::PrepareMessageLoop() {}
int32_t LFrameworkApp::RunMessageLoop() { return 0; }

// Releases this object's references only; the window list is left as it is. From here on
// CreateRootWindowByName fails, because it needs the factory.
HRESULT LFrameworkApp::RunApplicationShutdown()
{
    m_controlFactory = nullptr;
    m_hotKeys = nullptr;
    m_clipboard = nullptr;
    return S_OK;
}

// Notifications are processed before the key queues of the windows, and here index 0 is included.
// The result is true if either had work.
bool LFrameworkApp::ProcessQueuedEvents(bool sendIdle)
{
    bool work = LNotificationCenterManager::GetInstance()->ProcessAllQueues(sendIdle);
    for (uint32_t index = m_rootWindows.GetCount(); index-- > 0;)
        if (const RCPtr<LRootWindow> window = *m_rootWindows.GetAt(index))
            work = RootWindowCalls::ProcessKeyQueue(*window.Get(), sendIdle) || work;
    return work;
}

// --- answers of a framework application without an application base -------------------------

WideString LFrameworkApp::GetCompanyName() { return WideString(); }
WideString LFrameworkApp::GetProductName() { return WideString(); }
WideString LFrameworkApp::GetProductVersion() { return WideString(); }
WideString LFrameworkApp::GetSettingsVersion() { return WideString(); }
WideString LFrameworkApp::GetApplicationName() { return WideString(); }
WideString LFrameworkApp::GetMainControlName() { return WideString(); }
void* LFrameworkApp::GetCursor(const WideString&) { return nullptr; }
RCPtr<LControl> LFrameworkApp::GetStatusBar() { return RCPtr<LControl>(); }
int32_t LFrameworkApp::GetLocaleId() { return 0; }
HRESULT LFrameworkApp::GetDefaultFont(WideString&, float&, int32_t&) const { return E_FAIL; }
HRESULT LFrameworkApp::GetVirtualScreenRect(int32_t&, int32_t&, int32_t&, int32_t&) { return E_FAIL; }
WideString LFrameworkApp::GetFolder(int32_t) { return WideString(); }
double LFrameworkApp::GetTime() { return 0.0; }
uint32_t LFrameworkApp::GetTimeMs() { return 0; }
HRESULT LFrameworkApp::GetLocalTime(LocalTimeRecord&) { return E_FAIL; }
HRESULT LFrameworkApp::GetKeyState(uint32_t, bool& down, bool& toggled)
{
    // Both outputs are written even though the call fails, so a caller that ignores the result
    // reads "not pressed".
    down = toggled = false;
    return E_FAIL;
}
int32_t LFrameworkApp::ShowMessageBox(const WideString&, const WideString&, uint32_t) { return 0; }
RCPtr<LIniFileManager> LFrameworkApp::GetSettings() { return GetSettingsManager(); }
RCPtr<LIniFileManager> LFrameworkApp::GetSettingsManager() { return RCPtr<LIniFileManager>(); }
IIniFileManager::Handle LFrameworkApp::GetSettingsFiles(int32_t) { return nullptr; }
HRESULT LFrameworkApp::CreateRootWindow(const ConstRCPtr<LControlDescriptor>&, uint32_t, RCPtr<LRootWindow>&) { return E_FAIL; }
int32_t LFrameworkApp::ShowCursor(bool) { return 0; }
HRESULT LFrameworkApp::SetCursorPos(int32_t, int32_t) { return E_FAIL; }
int32_t LFrameworkApp::GetRendererType() { return 1; }
bool LFrameworkApp::OnPowerBroadcast(uint32_t) { return true; }
HRESULT LFrameworkApp::CreateMainWindow(int32_t) { return E_FAIL; }

// --- root windows ----------------------------------------------------------------------------

int32_t LFrameworkApp::AddRootWindow(const RCPtr<LRootWindow>& window)
{
    // Windows are compared by identity, so adding one twice returns its existing index and leaves
    // the list unchanged.
    for (uint32_t index = 0; index < m_rootWindows.GetCount(); ++index)
        if (m_rootWindows.GetAt(index)->Get() == window.Get())
            return static_cast<int32_t>(index);
    return m_rootWindows.Add(window);
}

int32_t LFrameworkApp::RemoveRootWindow(const RCPtr<LRootWindow>& window)
{
    for (uint32_t index = 0; index < m_rootWindows.GetCount(); ++index) {
        if (m_rootWindows.GetAt(index)->Get() == window.Get()) {
            // Later windows move down by one. Removing index 0 therefore makes the next window the
            // first, which gives it the special treatment that place has in GetRenderer,
            // OnExitRequest and CanCloseAppEditor.
            m_rootWindows.Remove(index, 1);
            return static_cast<int32_t>(index);
        }
    }
    return -1;
}

RCPtr<LRenderer> LFrameworkApp::GetRenderer() const
{
    // Only the first window is asked; there is no search through the others. The result is empty
    // before a window has been added, and callers must allow for that.
    if (m_rootWindows.GetCount() == 0)
        return {};
    const RCPtr<LRootWindow> first = *m_rootWindows.GetAt(0);
    return first ? first->GetRenderer() : RCPtr<LRenderer>();
}

RCPtr<LRootWindow> LFrameworkApp::GetActiveRootWindow() const
{
    // Searches from the newest window, so if several report themselves active, the one added last
    // is returned.
    for (uint32_t index = m_rootWindows.GetCount(); index-- > 0;)
        if (const RCPtr<LRootWindow> window = *m_rootWindows.GetAt(index); window && window->IsActive())
            return window;
    return RCPtr<LRootWindow>();
}

HRESULT LFrameworkApp::CreateRootWindowByName(const WideString& name, const RCPtr<LAppSkin>& skin, uint32_t options,
                                              RCPtr<LRootWindow>& window)
{
    // Without a factory the call fails early and the caller's window reference is not touched.
    if (!m_controlFactory)
        return E_FAIL;
    const ConstRCPtr<LControlDescriptor> descriptor(m_controlFactory->GetControlDescriptor(name, skin));
    return CreateRootWindow(descriptor, options, window);
}

HRESULT LFrameworkApp::CreateRootWindowByName(const WideString& name, uint32_t options, RCPtr<LRootWindow>& window)
{
    // An empty skin reference is passed on to the factory's descriptor lookup.
    return CreateRootWindowByName(name, RCPtr<LAppSkin>(), options, window);
}

// --- mouse -----------------------------------------------------------------------------------

HRESULT LFrameworkApp::GetMousePosition(int32_t& x, int32_t& y)
{
    // The active window's own position comes first; the system cursor is read when no window is
    // active or that window gives no position.
    if (const RCPtr<LRootWindow> active = GetActiveRootWindow())
        if (RootWindowCalls::GetMouseScreenPosition(*active.Get(), x, y))
            return S_OK;
    return Platform::GetCursorPosition(x, y) ? S_OK : E_FAIL;
}

uint32_t LFrameworkApp::GetMouseButtons()
{
    if (const RCPtr<LRootWindow> active = GetActiveRootWindow())
        return RootWindowCalls::GetMouseButtons(*active.Get());
    // Reads one button through GetKeyState. Its result code is ignored, which works because the
    // flags start as false.
    const auto pressed = [this](uint32_t key) {
        bool down = false, toggled = false;
        GetKeyState(key, down, toggled);
        return down;
    };
    // Packs the buttons into bits: left 1, middle 2, right 4. Left and right held together give 5.
    return (pressed(VirtualKeys::kLeftButton) ? 1u : 0u) | (pressed(VirtualKeys::kMiddleButton) ? 2u : 0u)
        | (pressed(VirtualKeys::kRightButton) ? 4u : 0u);
}

// --- scale and moves -------------------------------------------------------------------------

float LFrameworkApp::GetUIScale() const { return m_uiScale; }

HRESULT LFrameworkApp::SetUIScale(float scale)
{
    m_uiScale = scale;
    return S_OK;
}

HRESULT LFrameworkApp::OnRootWindowMoved(const RCPtr<LRootWindow>&, const PixelRect&, const PixelRect&) { return S_OK; }

// --- status text and the application descriptor editor ---------------------------------------

HRESULT LFrameworkApp::SetStatusText(const WideString& text, bool now)
{
    // The status bar is asked for only once a root window exists. Without a bar the call reports
    // failure and the text is not kept for later.
    const RCPtr<LControl> bar = m_rootWindows.GetCount() > 0 ? GetStatusBar() : RCPtr<LControl>();
    return bar ? RootWindowCalls::SetStatusBarText(*bar.Get(), text, now) : E_FAIL;
}

HRESULT LFrameworkApp::RefreshStatusText(bool now)
{
    const RCPtr<LControl> bar = m_rootWindows.GetCount() > 0 ? GetStatusBar() : RCPtr<LControl>();
    return bar ? RootWindowCalls::ResetStatusBarText(*bar.Get(), now) : E_FAIL;
}

bool LFrameworkApp::CanCloseAppEditor()
{
    // Looks from the newest window down to index 1, and the first editor found decides the answer
    // through TryCloseAppEditor. With no editor open nothing stands in the way, so the result is
    // true.
    for (uint32_t index = m_rootWindows.GetCount(); index-- > 1;) {
        const RCPtr<LRootWindow> window = *m_rootWindows.GetAt(index);
        if (window && RootWindowCalls::IsAppEditor(*window.Get()))
            return RootWindowCalls::TryCloseAppEditor(*window.Get());
    }
    return true;
}

// --- centers ---------------------------------------------------------------------------------

RCPtr<LNotificationCenter> LFrameworkApp::GetNotificationCenter(const WideChar* name)
{
    return LNotificationCenterManager::GetInstance()->GetCenter(NotificationNameString(name));
}

RCPtr<LNotificationCenter> LFrameworkApp::GetApplicationNotificationCenter()
{
    // The namespace qualifier is required: without it the name would resolve to this member
    // function, which would call itself without end.
    return KX::GetApplicationNotificationCenter();
}

} // namespace KX
