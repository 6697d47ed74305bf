/*
 * Joins the editor's pages, its preset menu and the connected instrument in one view. Initialize
 * binds the skin's children and the application-wide notifications; RegisterNotifications adds the
 * commands that come from the root window. Patches and settings from the instrument are loaded
 * into the engine, and a patch is also shown on the panels straight from its record. Requests to
 * the instrument are posted on the application's notification center with a payload. Delayed work
 * runs from OnIdle, which is asked for while UpdateIdleRequest finds a reason for it.
 * ReleaseInternalReferences lets the pages go, after which their pointers are null.
 */
#include "Panel/UI/DeviceView.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/Controls/DropDownControl.h"
#include "KXFramework/Controls/Menu/ComboMenu.h"
#include "KXFramework/Controls/Menu/PopupMenu.h"
#include "KXFramework/Notification/AutoNotificationDisabler.h"
#include "KXFramework/Notification/NotificationPayload.h"
#include "KXFramework/ObjectBase/Holder.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "Panel/Engine/EngineApplication.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/PatchRecordLoading.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/UI/DriverCommon/ZirazoManager.h"
#include "Panel/UI/DeviceViewZirazoFiles.h"
#include "Panel/UI/DeviceViewZoom.h"
#include "Panel/UI/EditorPanel.h"
#include "Panel/UI/EditorSectionPanel.h"
#include "Panel/UI/GlobalSettingsPanel.h"
#include "Panel/UI/Librarian/LibrarianNotifications.h"
#include "Panel/UI/Librarian/LibrarianPanel.h"
#include "Panel/UI/Librarian/LibraryDamageReport.h"
#include "Panel/UI/SequenceEditPanel.h"
#include "Panel/UI/VirtualKeyboardPanel.h"
#include "Panel/UI/ZirazoMenu.h"

#include <utility>

namespace KX {

namespace {

constexpr const char* kInitializeName = "KX::LDeviceView::Initialize";
constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/DeviceView";

// These names are matched against the skin's controls at run time, so renaming a control there
// needs the same change here; the compiler cannot notice a mismatch.
constexpr char16_t kTopPanelName[] = u"topPanel";
constexpr char16_t kComboMenuName[] = u"comboMenu";
constexpr char16_t kViewModePanelName[] = u"editorViewModePanel";
constexpr char16_t kStatusBarName[] = u"statusBar";
constexpr char16_t kSendPackPanelName[] = u"sendZirazoPackPanel";
constexpr char16_t kBuildPackPanelName[] = u"createLibraryPackFromDevicePanel";
constexpr char16_t kCurrentSlotCaption[] = u"Save To Current Zirazo Slot";
constexpr char16_t kCurrentSlotUnknownText[] =
    u"The instrument's current Zirazo slot is not known. Load a Zirazo from the instrument with Receive Zirazo From "
    u"first, or choose its slot under Send Zirazo To.";

constexpr char16_t kReceiveCaption[] = u"Receive Zirazo";
constexpr char16_t kSendCaption[] = u"Send Zirazo";
constexpr char16_t kNotConnectedText[] =
    u"The Brevandel is not connected, so nothing was done. Connect it (and choose its ports in the settings if need "
    u"be), then try again.";

// A null parent gives a null child, so lookups can be nested without a test between them, as
// BuildZirazoMenu does for the combo menu inside the top panel.
RCPtr<LControl> ChildOf(const RCPtr<LControl>& parent, const char16_t* name)
{
    return parent ? parent->GetChildControl(LControl::Text(name)) : RCPtr<LControl>();
}

ChildBindingSite DeviceViewSite(int32_t line)
{
    return {kInitializeName, kSourcePath, line};
}

// Queues the notification instead of delivering it at once, so a receiver runs after the caller
// has gone on. Without an application center, or when no notification could be created, the
// request is dropped without a report.
void PostOnApplicationCenter(const WideChar* name, const ConstRCPtr<LRefCountedObject>& payload)
{
    RCPtr<LNotification> notification;
    LNotification::Create(notification, name, payload);
    if (const RCPtr<LNotificationCenter> center = LFrameworkApp::GetApplicationNotificationCenter(); center && notification)
        center->PostNotification(notification);
}

} // namespace

LDeviceView::LDeviceView(LControl* parent, const Text& name) : LClientWithHandler(parent, name), IDevice() {}

// The file and zoom helpers hold the view by reference: they go before the children they could
// still reach, not after them as the declaration order would have it.
LDeviceView::~LDeviceView()
{
    m_zoom = RCPtr<LDeviceViewZoom>();
    m_zirazoFiles = RCPtr<LDeviceViewZirazoFiles>();
    // A menu tree's items and their parent hold one another: the tree is let go of explicitly.
    ReleaseZirazoMenuTrees();
}

HRESULT LDeviceView::ReleaseInternalReferences()
{
    // The face is a raw pointer into the sequence panel, so it must be cleared together with the
    // reference that keeps the panel alive.
    m_sequencePanel = RCPtr<LControl>();
    m_sequenceFace = nullptr;
    m_editorPanel = RCPtr<LEditorPanel>();
    m_librarianPanel = RCPtr<LLibrarianPanel>();
    m_globalSettingsPanel = RCPtr<LGlobalSettingsPanel>();
    // The owners' registrations go with the view's own: none may reach a view on its way out.
    if (m_zirazoFiles)
        m_zirazoFiles->UnregisterAll();
    if (m_zoom)
        m_zoom->UnregisterAll();
    ReleaseZirazoMenuTrees();
    return LControl::ReleaseInternalReferences();
}

bool LDeviceView::IsCommandEnabled(const Text&) { return false; }

// ---------------------------------------------------------------- Initialize

HRESULT LDeviceView::Initialize()
{
    m_services = &TakeServices(*this, kInitializeName);
    const HRESULT result = LControl::Initialize();
    if (result < 0)
        return result;
    // The registrations below go through m_handler, so the handler has to exist before the first
    // of them.
    CreateHandler();
    const RCPtr<LNotificationCenter> center = LFrameworkApp::GetApplicationNotificationCenter();
    const RCPtr<LNotificationDistributor> application(center.Get());
    if (center)
        ListenToReceivedData(application);
    m_zirazoFiles = RCPtr<LDeviceViewZirazoFiles>(new LDeviceViewZirazoFiles(*this));
    m_zoom = RCPtr<LDeviceViewZoom>(new LDeviceViewZoom(*this));
    const RCPtr<LControl> topPanel = ChildOf(RCPtr<LControl>(this), kTopPanelName);
    // The order of the three calls matters: BindPages finds the library button that
    // BindViewButtons registers on, and BindViewButtons would otherwise work with a null button.
    BindTopPanel(topPanel);
    BindPages(topPanel);
    BindViewButtons(topPanel);
    if (center) {
        m_handler->RegisterNotification(&LDeviceView::OnVirtualKeyboardPress, application,
            NID_VIRTUAL_MIDI_KEYBOARD_PRESS_NOTIFICATION, 0);
        m_zirazoFiles->ListenToApplication(application);
    }

    m_statusView = RCPtr<LStatusView>(new LStatusView());
    LRootModuleEngine* engine = FindEngine(*this);
    // A view without an engine still gets its manager, created with null librarian parameters.
    LZirazoManager::Create(m_zirazoManager, engine != nullptr ? engine->GetLibrarianParams() : nullptr);
    // The menu depends on the current preset name, which is read from the library button, so this
    // has to follow the binding of the pages.
    BuildZirazoMenu();
    InitializeZirazoFilesAndScale();
    return result;
}

void LDeviceView::ListenToReceivedData(const RCPtr<LNotificationDistributor>& application)
{
    m_handler->RegisterNotification(&LDeviceView::OnPatchReceived, application, VX21_PATCH_RECIEVED_NOTIFICATION, 0);
    m_handler->RegisterNotification(&LDeviceView::OnGlobalSettingsReceived, application, VX21_GLOBAL_SETTINGS_RECIEVED_NOTIFICATION, 0);
    m_handler->RegisterNotification(&LDeviceView::OnDumpRefused, application, VX21_DUMP_REFUSED_NOTIFICATION, 0);
    m_handler->RegisterNotification(&LDeviceView::OnAwaitedZirazoCheck, application, kAwaitedZirazoCheckNotification, 0);
    m_handler->RegisterNotification(&LDeviceView::OnDeviceConnectionStateChange, application, NID_DEVICE_CONNECTION_STATE_CHANGE, 0);
    m_handler->RegisterNotification(&LDeviceView::OnFirmwareRefused, application, VX21_FIRMWARE_REFUSED_NOTIFICATION, 0);
}

void LDeviceView::BindTopPanel(const RCPtr<LControl>& topPanel)
{
    m_zirazoNameTextBox = RequireChild<LTextBox>(topPanel, u"zirazoNameTextBox", DeviceViewSite(127));
    m_handler->RegisterNotification(&LDeviceView::OnZirazoNameTextChange,
        RCPtr<LNotificationDistributor>(m_zirazoNameTextBox.Get()), NID_TEXTBOX_TEXT_CHANGE, 0);
    m_zirazoNameTextBox->SetMaxLength(kZirazoNameMaxLength);
    m_zirazoNameTextBox->SetCueText(Text(kZirazoNameCueText));

    m_globalSettingsPanel = RequireChild<LGlobalSettingsPanel>(RCPtr<LControl>(this), u"globalSettingsPanel", DeviceViewSite(133));
    m_settingsButton = RequireChild<LButton>(topPanel, u"settingsButton", DeviceViewSite(134));
    m_showHelpButton = RequireChild<LButton>(topPanel, u"showHelpButton", DeviceViewSite(136));
    m_handler->RegisterNotification(&LDeviceView::OnSettingsButtonValueChange,
        RCPtr<LNotificationDistributor>(m_settingsButton.Get()), NID_VALUE_CHANGE, 0);
    m_handler->RegisterNotification(&LDeviceView::OnHelpButtonValueChange,
        RCPtr<LNotificationDistributor>(m_showHelpButton.Get()), NID_VALUE_CHANGE, 0);
}

void LDeviceView::BindPages(const RCPtr<LControl>& topPanel)
{
    const RCPtr<LControl> self(this);
    m_editorPanel = RequireChild<LEditorPanel>(self, u"editorPanel", DeviceViewSite(140));
    // The sequence panel belongs to the editor panel and not to the view, so the editor panel must
    // be bound first.
    m_sequencePanel = m_editorPanel->GetSequenceEditPanel();
    // The face is borrowed: m_sequencePanel holds the reference that keeps it valid. A panel that
    // does not implement ISequence is treated like a missing child, so a wrong skin fails here and
    // not at the first use of the sequence.
    m_sequenceFace = dynamic_cast<ISequence*>(m_sequencePanel.Get());
    if (!m_sequenceFace)
        ThrowChildControlNotFound({kInitializeName, kSourcePath, 141});
    m_librarianPanel = RequireChild<LLibrarianPanel>(self, u"libarian", DeviceViewSite(143));
    m_showLibraryButton = RequireChild<LButton>(topPanel, u"showLibraryButton", DeviceViewSite(145));
}

void LDeviceView::BindViewButtons(const RCPtr<LControl>& topPanel)
{
    // Unlike the children bound with RequireChild, these two buttons are optional: if one is
    // missing or is not a button, the loop passes over it and the view still starts.
    for (const auto& [name, member] : {std::pair{u"nextZirazoButton", &LDeviceView::OnNextZirazoClick},
                                       std::pair{u"previousZirazoButton", &LDeviceView::OnPreviousZirazoClick}})
        if (const RCPtr<LButton> button{dynamic_cast<LButton*>(ChildOf(topPanel, name).Get())})
            m_handler->RegisterNotification(member, RCPtr<LNotificationDistributor>(button.Get()), NID_LEFT_CLICK, 0);

    const RCPtr<LControl> modePanel = ChildOf(topPanel, kViewModePanelName);
    m_editorButton = RequireChild<LButton>(modePanel, u"editorButton", DeviceViewSite(156));
    m_sequencerButton = RequireChild<LButton>(modePanel, u"sequencerButton", DeviceViewSite(157));
    // The two mode buttons report value changes and the library button reports clicks, yet all
    // three share one handler, which tells them apart by the distributor it is given.
    for (const RCPtr<LButton>& button : {m_editorButton, m_sequencerButton})
        m_handler->RegisterNotification(&LDeviceView::OnViewButtonNotification,
            RCPtr<LNotificationDistributor>(button.Get()), NID_VALUE_CHANGE, 0);
    m_handler->RegisterNotification(&LDeviceView::OnViewButtonNotification,
        RCPtr<LNotificationDistributor>(m_showLibraryButton.Get()), NID_LEFT_CLICK, 0);
}

HRESULT LDeviceView::RegisterNotifications()
{
    if (m_handler) {
        // These commands are distributed by the root window, so they can be bound only when the
        // view has one. Without a window the rest of the method still runs.
        if (const RCPtr<LRootWindow> window = GetRootWindowRef()) {
            const RCPtr<LNotificationDistributor> distributor(window.Get());
            using Member = int (LDeviceView::*)(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);
            const std::pair<const char16_t*, Member> commands[] = {
                {NID_MENU_FILE_EXIT_REQ, &LDeviceView::OnExitRequest},
                {SEND_ZIRAZO_TO_DEVICE_REQ, &LDeviceView::OnSendZirazoToDeviceRequest},
                {LOAD_ZIRAZO_FROM_DEVICE_REQ, &LDeviceView::OnLoadZirazoFromDeviceRequest},
                {NID_LOAD_INIT_ZIRAZO, &LDeviceView::OnLoadInitZirazoRequest},
            };
            for (const auto& [name, member] : commands)
                m_handler->RegisterNotification(member, distributor, name, 0);
            RegisterZirazoFileCommands(window);
        }
    }
    if (m_showHelpButton) {
        m_showHelpButton->SetChecked(false);
        m_showHelpButton->SetVisible(false);
    }
    // This stays after the help button was unchecked: a change of that button runs
    // OnHelpButtonValueChange, which sets the bar from the button's state and could undo the
    // collapse.
    SetStatusBarCollapsed(true);
    // The damage is only noted here and told later from OnIdle. The flag is set before
    // UpdateIdleRequest, which reads it to decide whether idle calls are needed.
    m_libraryDamageToTell = IsALibraryDamaged();
    UpdateIdleRequest();
    LRootModuleEngine* engine = FindEngine(*this);
    // OnDeviceConnectionStateChange hears of changes only, so the state that already holds is read
    // once here. A view without an engine counts as disconnected.
    SetDeviceConnected(engine != nullptr && engine->GetConnectionState() == LRootModuleEngine::Connected);
    return LControl::RegisterNotifications();
}

void LDeviceView::InitializeZirazoFilesAndScale()
{
    constexpr uint32_t latestOnly = LNotificationDistributor::kLatestPostedOnly;
    if (const RCPtr<LNotificationCenter> library = GetNamedNotificationCenter(kZirazoLibraryCenterName))
        m_handler->RegisterNotification(&LDeviceView::OnZirazoLibraryEntryModified, RCPtr<LNotificationDistributor>(library.Get()),
                                        NID_ZIRAZO_LIBRARY_ENTRY_MODIFIED, latestOnly);
    m_zoom->ApplyScaleOfVisualPart();
}

void LDeviceView::RegisterZirazoFileCommands(const RCPtr<LRootWindow>& window)
{
    using Member = int (LDeviceView::*)(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);
    // The commands are matched by their text, so the spelling here must be the same as where they
    // are raised.
    const std::pair<const char16_t*, Member> libraryCommands[] = {
        {u"NID_SAVE_CURRENT_ZIRAZO_TO_NEW_LIBRAY_ENTRY_REQ", &LDeviceView::OnSaveCurrentZirazoToNewLibraryEntryRequest},
        {u"NID_SAVE_CURRENT_ZIRAZO_TO_LIBRARY_REQ", &LDeviceView::OnSaveCurrentZirazoToLibraryRequest},
    };
    const RCPtr<LNotificationDistributor> distributor(window.Get());
    m_zirazoFiles->ListenToWindow(distributor);
    for (const auto& [name, member] : libraryCommands)
        m_handler->RegisterNotification(member, distributor, name, 0);
    m_zoom->ListenToWindow(window);
}

// ---------------------------------------------------------------- idle work

HRESULT LDeviceView::SyncWindowRect(int32_t width, int32_t height)
{
    // The new width is only recorded here. If that leaves a rescale pending, UpdateIdleRequest
    // asks for idle calls and OnIdle applies it, so a window being dragged does not rescale at
    // every step. Before Initialize there is no zoom helper and this part is skipped.
    if (IsInitialized() && m_zoom) {
        m_zoom->RecordWidth(width);
        UpdateIdleRequest();
    }
    // A list left open was placed and sized for the window as it was; it closes, as a click
    // elsewhere would close it, and opens again fitted to the new window.
    if (const RCPtr<LRootWindow> window = GetRootWindowRef())
        LDropDownControl::CloseDropDownHolding(window->GetFocusControl().Get());
    return LControl::SyncWindowRect(width, height);
}

HRESULT LDeviceView::UpdateLayout()
{
    // The size is taken before the base class lays the view out, because that call can change it.
    // The settings panel is then scaled again only if the width or the height really differs,
    // which spares the work in layouts that leave the size alone.
    const PointT<double> before = GetSize();
    const HRESULT result = LControl::UpdateLayout();
    if (m_zoom && (GetSize().x != before.x || GetSize().y != before.y))
        m_zoom->ScaleSettingsPanel();
    return result;
}

void LDeviceView::UpdateIdleRequest()
{
    // Four things need idle calls: untold library damage, a pending rescale, a pending file load
    // and an unanswered request to the instrument. Code that changes one of them must call this
    // method afterwards, or the idle calls would not start, or would go on for nothing.
    const bool wanted = m_libraryDamageToTell || (m_zoom && m_zoom->IsRescalePending())
                        || (m_zirazoFiles && m_zirazoFiles->IsLoadPending()) || m_awaitedZirazo.IsWaiting();
    if (wanted == m_idleRequested)
        return;
    if (wanted)
        m_idleRequested = Succeeded(StartIdleNotifications());
    else {
        StopIdleNotifications();
        m_idleRequested = false;
    }
}

// Does at most one of its larger jobs in a call, in a fixed order: rescale, then the damage
// report, then the pending file load. The check for an unanswered request comes before them and
// does not end the call, so a long series of rescales cannot hold it back.
void LDeviceView::OnIdle()
{
    // Checked through the queue, behind any patch that arrived first.
    if (m_awaitedZirazo.TakeCheckDue(LAwaitedZirazo::Clock::now()))
        PostOnApplicationCenter(kAwaitedZirazoCheckNotification, ConstRCPtr<LRefCountedObject>());
    if (m_zoom && m_zoom->IsRescalePending()) {
        m_zoom->ApplyPendingRescale();
        // The finished rescale may have been the last reason for idle calls, so the request is
        // worked out again before leaving.
        UpdateIdleRequest();
        // A pending load waits for the next idle call.
        return;
    }
    // Told once the window is up and drawn, before anything else asks.
    if (std::exchange(m_libraryDamageToTell, false)) {
        // The flag is already false at this point and the idle request is brought up to date
        // before the report starts. An idle call that arrives while the report is still open
        // therefore does not start a second one.
        UpdateIdleRequest();
        TellDamagedLibraries(GetServices());
        return;
    }
    if (m_zirazoFiles)
        m_zirazoFiles->LoadPendingFileWhenDue();
}

// ---------------------------------------------------------------- views and state

void LDeviceView::SetDeviceConnected(bool connected)
{
    // The two settings move in opposite directions: the label that blocks the editor shows while
    // there is no connection, and the device settings are enabled while there is one.
    if (LEditorPanel* editor = m_editorPanel.Get())
        editor->ShowBlockEditorLabel(!connected);
    if (m_globalSettingsPanel)
        m_globalSettingsPanel->EnableDeviceSettings(connected);
}

int LDeviceView::OnDeviceConnectionStateChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    using StatePayload = LHolder<LRootModuleEngine::DeviceConnectionState>;
    // A notification without a payload, or with one of another type, leaves the view as it was.
    // Every state other than Connected is handled as a lost connection.
    if (const auto* state = notification ? dynamic_cast<const StatePayload*>(notification->GetPayload().Get()) : nullptr) {
        // Away from the editor the instrument may have moved to another slot.
        if (**state != LRootModuleEngine::Connected) {
            m_instrumentSlot.Forget();
            // With the wait forgotten, a disconnected instrument is not reported later as one that
            // failed to answer. UpdateIdleRequest follows because the wait may have been the only
            // reason for idle calls.
            m_awaitedZirazo.Forget();
            UpdateIdleRequest();
        }
        SetDeviceConnected(**state == LRootModuleEngine::Connected);
    }
    return 1;
}

int LDeviceView::OnFirmwareRefused(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    using Payload = VX21Payload<VX21FirmwareRefusedNotificationData>;
    const auto* refused = notification ? dynamic_cast<const Payload*>(notification->GetPayload().Get()) : nullptr;
    if (refused == nullptr || !m_editorPanel)
        return 1;
    const auto& version = refused->version;
    m_editorPanel->SetBlockEditorFirmware(refused->IsRefused()
        ? WideString::Format(u"%d.%d.%d.%d", int(version[0]), int(version[1]), int(version[2]), int(version[3]))
        : WideString(), refused->silent);
    return 1;
}

HRESULT LDeviceView::SelectView(int32_t view)
{
    switch (view) {
    case kEditorView:
        // Checking the button is the whole switch: its value change reaches
        // OnViewButtonNotification, which sets the mode and shows the page. The librarian has no
        // such path, because its button is heard for clicks only, so that case calls ShowLibrarian
        // directly.
        m_editorButton->SetChecked(true);
        return S_OK;
    case kSequencerView:
        m_sequencerButton->SetChecked(true);
        return S_OK;
    case kLibrarianView:
        ShowLibrarian();
        return S_OK;
    default:
        return E_INVALIDARG;
    }
}

void LDeviceView::ShowLibrarian()
{
    {
        // The sequencer button's value change is suspended until the end of this block, so
        // unchecking it is not handled as a choice of view. The editor button still notifies, but
        // OnViewButtonNotification ignores a mode button whose value is below 0.5.
        CAutoNotificationDisabler<LDeviceView> suspended(m_handler,
            RCPtr<LNotificationDistributor>(m_sequencerButton.Get()), NID_VALUE_CHANGE);
        m_editorButton->SetChecked(false);
        m_sequencerButton->SetChecked(false);
    }
    m_editorPanel->SetVisible(false);
    if (m_librarianPanel)
        m_librarianPanel->SetVisible(true);
}

int LDeviceView::OnViewButtonNotification(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>&)
{
    LButton* sender = dynamic_cast<LButton*>(distributor.Get());
    if (sender == nullptr)
        return 1;
    // Only the button that was switched on counts. When the user goes from one mode to the other,
    // the button that goes off notifies too, with a value below 0.5, and must not bring the editor
    // page forward.
    if ((sender == m_editorButton.Get() || sender == m_sequencerButton.Get()) && sender->GetNormalizedValue() >= 0.5) {
        // The sequencer button alone decides the mode: checked means the sequencer, anything else
        // the editor.
        if (LEditorPanel* editor = m_editorPanel.Get())
            editor->SetViewMode(m_sequencerButton->IsChecked() ? kSequencerView : kEditorView);
        m_editorPanel->SetVisible(true);
        if (m_librarianPanel)
            m_librarianPanel->SetVisible(false);
    } else if (sender == m_showLibraryButton.Get()) {
        ShowLibrarian();
    }
    return 1;
}

int LDeviceView::OnSettingsButtonValueChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    m_globalSettingsPanel->SetVisible(m_settingsButton->IsChecked());
    return 1;
}

// While the settings panel is displayed, the editor and librarian pages are left out of the tab
// order, so the focus does not move into a page that lies under the panel. Without the panel, the
// base class's answer stands.
RCPtr<LControl> LDeviceView::GetNextTabStop(const RCPtr<LControl>& child, bool backwards) const
{
    RCPtr<LControl> next = LControl::GetNextTabStop(child, backwards);
    if (!m_globalSettingsPanel || !m_globalSettingsPanel->IsDisplayed(true))
        return next;
    const auto covered = [this](const RCPtr<LControl>& page) {
        return page && (page.Get() == m_editorPanel.Get() || page.Get() == m_librarianPanel.Get());
    };
    // Two pages can be covered, so two skips are enough: if the next stop is the editor and the
    // one after it the librarian, the second skip leads past both. The comparison with child ends
    // the search once it has come full circle.
    for (int skipped = 0; covered(next) && next != child && skipped < 2; ++skipped)
        next = LControl::GetNextTabStop(next, backwards);
    return next;
}

int LDeviceView::OnHelpButtonValueChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    SetStatusBarCollapsed(m_showHelpButton->IsChecked());
    return 1;
}

int LDeviceView::OnZirazoNameTextChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&) { return 1; }

// The librarian moves its selection and posts the load of the preset it selected, which the live
// load of this view then takes; once the view has let its children go the buttons do nothing.
int LDeviceView::OnNextZirazoClick(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    if (m_librarianPanel)
        m_librarianPanel->SelectNextZirazo(true);
    return 1;
}

int LDeviceView::OnPreviousZirazoClick(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    if (m_librarianPanel)
        m_librarianPanel->SelectPreviousZirazo(true);
    return 1;
}

int LDeviceView::OnLoadInitZirazoRequest(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // The initial preset is simply the first one in the librarian; selecting it goes the same way
    // as the next and previous buttons.
    if (m_librarianPanel)
        m_librarianPanel->SelectFirstZirazo(true);
    return 1;
}

void LDeviceView::SetStatusBarCollapsed(bool collapsed)
{
    // The status bar is not a child of this view but of its parent, so the lookup starts there. A
    // view without a parent, or a parent without the bar, has nothing to collapse.
    LControl* parent = LControl::GetParent();
    const RCPtr<LControl> bar = parent != nullptr ? parent->GetChildControl(Text(kStatusBarName)) : RCPtr<LControl>();
    if (!bar)
        return;
    PositionPlacement position;
    SizePlacement size;
    // The placement is read first so that only the absolute part of the size changes and the
    // position goes back as it was. If it cannot be read, nothing is written, since that would
    // replace it with default values.
    if (Failed(bar->GetPlacement(1, position, size)))
        return;
    size.absOffset = collapsed ? 0.0 : kStatusBarHeight;
    bar->SetPlacement(1, position, size);
}

bool LDeviceView::IsChildDisplayed(const char16_t* name) const
{
    const RCPtr<LControl>& child = GetChildControl(Text(name));
    if (!child || !child->GetLayout() || !child->GetLayout()->visible)
        return false;
    // The visible flag alone is not enough: a panel of 300 by 0 is marked visible but shows
    // nothing, and counts as not displayed. Only the child's own flag is looked at, not those of
    // its parents.
    return child->GetSize().x > 0 && child->GetSize().y > 0;
}

bool LDeviceView::CanExit()
{
    // While either of the two pack panels is on display the answer is no, and the focused control
    // and the librarian are not asked at all.
    if (IsChildDisplayed(kSendPackPanelName) || IsChildDisplayed(kBuildPackPanelName))
        return false;
    // Text still being typed is kept as leaving its box would keep it (a preset's notes are
    // stored then); a text the box refuses keeps the window open with it.
    const RCPtr<LRootWindow> root = GetRootWindowRef();
    const RCPtr<LControl> focused = root ? root->GetFocusControl() : RCPtr<LControl>();
    if (focused && !focused->CanLoseFocus())
        return false;
    auto* librarian = dynamic_cast<LLibrarianPanel*>(m_librarianPanel.Get());
    // The librarian is asked last, once the focused text has been accepted. If the view has
    // already let it go, nothing is left to object.
    return librarian == nullptr || librarian->MayClose();
}

// ---------------------------------------------------------------- the preset name and the menu

WideString LDeviceView::GetCurrentZirazoName() const
{
    // The library button's caption is where the view keeps the current name; SetParamValue writes
    // it there and BuildZirazoMenu reads it back through this method.
    return m_showLibraryButton ? WideString(m_showLibraryButton->GetText()) : WideString();
}

int32_t LDeviceView::SetParamValue(const Key& key, const Value& value, bool)
{
    // The view takes one parameter itself, the first of its module, which carries the preset's
    // name. Other ids are ignored with the same result of 0, so a caller cannot tell the two cases
    // apart.
    if (key.m_id != GetFirstParamID())
        return 0;
    const char* narrow = value.GetStringA();
    // A value without a text gives a null pointer, which must not reach std::string; it becomes an
    // empty name and then the default one.
    WideString name = FromUtf8(narrow != nullptr ? std::string(narrow) : std::string());
    if (name.IsEmpty())
        name = WideString(kDefaultZirazoName);
    if (m_showLibraryButton)
        m_showLibraryButton->SetText(Text(name));
    if (m_zirazoNameTextBox)
        m_zirazoNameTextBox->SetText(Text(name));
    // The menu is built after the button has its new text, because it looks the preset up by that
    // text; built earlier, it would fit the preset shown before.
    BuildZirazoMenu();
    return 0;
}

HRESULT LDeviceView::BuildZirazoMenu()
{
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    const int32_t position = library ? library->FindEntryByName(GetCurrentZirazoName()) : -1;
    // The save item is offered only for a library entry at position 1 or later. A name that is not
    // found gives -1 and the first entry gives 0, and both get the tree without the item, as does
    // a view without a library.
    const RCPtr<LMenuDescriptor>& menu = ZirazoMenuTree(position >= 1);
    const RCPtr<LComboMenu> combo(dynamic_cast<LComboMenu*>(ChildOf(ChildOf(RCPtr<LControl>(this), kTopPanelName), kComboMenuName).Get()));
    const RCPtr<LPopupMenu> popup = combo ? combo->GetPopupMenu() : RCPtr<LPopupMenu>();
    // Every received preset names itself: a closed popup that holds this tree's items already
    // keeps them (the trees never change), instead of cloning and laying them out again.
    const bool given = popup && popup.Get() == m_zirazoMenuPopup && menu.Get() == m_zirazoMenuGiven && !combo->IsDroppedDown();
    if (popup) {
        if (!given) {
            popup->SetMenuDescriptor(menu);
            // These two raw pointers only record which popup was given which tree. They are
            // compared with the current ones on the next build and hold no reference, so they must
            // not be used to reach the objects.
            m_zirazoMenuPopup = popup.Get();
            m_zirazoMenuGiven = menu.Get();
        }
        // Every build offers the receiver: a popup that has one refuses the second harmlessly,
        // and the popup of a device view made anew takes its window's queue.
        if (const RCPtr<LRootWindow> window = GetRootWindowRef())
            popup->SetMenuReceiver(RCPtr<LNotificationQueue>(window.Get()));
    }
    return S_OK;
}

// Holds two trees, index 0 without the save item and index 1 with it. Each is built at its first
// use and kept, which is what lets BuildZirazoMenu recognise a tree it has already given by its
// address. The returned reference points into the member array, which ReleaseZirazoMenuTrees
// empties.
const RCPtr<LMenuDescriptor>& LDeviceView::ZirazoMenuTree(bool withSaveItem)
{
    RCPtr<LMenuDescriptor>& tree = m_zirazoMenuTrees[withSaveItem ? 1 : 0];
    if (!tree)
        tree = BuildZirazoMenuTree(withSaveItem);
    return tree;
}

// The items hold their menus: the trees go only once their links are cut.
void LDeviceView::ReleaseZirazoMenuTrees()
{
    // The record of what was given goes before the trees do: a tree built later could get the
    // address of a released one and be mistaken for it.
    m_zirazoMenuPopup = nullptr;
    m_zirazoMenuGiven = nullptr;
    for (RCPtr<LMenuDescriptor>& tree : m_zirazoMenuTrees) {
        if (tree)
            tree->ReleaseInternalReferences();
        // An emptied entry makes a second call harmless, which is needed because both
        // ReleaseInternalReferences and the destructor come here. A later ZirazoMenuTree call
        // would build the tree again.
        tree = RCPtr<LMenuDescriptor>();
    }
}

// ---------------------------------------------------------------- the module face

RCPtr<IZirazo> LDeviceView::GetZirazo() { return RCPtr<IZirazo>(dynamic_cast<IZirazo*>(m_editorPanel.Get())); }
// The face was checked when the pages were bound, so it is null only before that or after the view
// has released its pages.
RCPtr<ISequence> LDeviceView::GetSequence() { return RCPtr<ISequence>(m_sequenceFace); }
RCPtr<IGlobals> LDeviceView::GetGlobals() { return RCPtr<IGlobals>(static_cast<IGlobals*>(m_globalSettingsPanel.Get())); }

// ---------------------------------------------------------------- the instrument's patches and settings

int LDeviceView::OnPatchReceived(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const auto* patch = NotificationPayload<VX21Payload<VX21PatchRecievedNotificationData>>(notification);
    if (patch == nullptr)
        return 1;
    // Entry 0 belongs to patches and entry 1 to the global settings. An accepted patch clears its
    // own mark, so a later refused dump can be asked for again.
    m_askedAgainAfterRefusal[0] = false;
    m_instrumentSlot.OnPatchReceived();
    // Any accepted patch ends the wait, whichever slot was asked for. This is settled before the
    // patch is loaded, so the wait is over even when there is no engine to take the sound.
    m_awaitedZirazo.Answered();
    UpdateIdleRequest();
    if (LRootModuleEngine* engine = FindEngine(*this))
        LoadReceivedPatchIntoEngine(*engine, patch->main, patch->sequence);
    // The panels are filled from the received record itself and not by way of the engine, so they
    // show the patch in a view without an engine as well.
    if (LEditorPanel* editor = m_editorPanel.Get())
        editor->UpdateFromPatchRecord(patch->main);
    if (auto* sequencer = dynamic_cast<LSequenceEditPanel*>(m_sequencePanel.Get()))
        sequencer->UpdateFromPatchRecord(patch->sequence);
    return 1;
}

int LDeviceView::OnGlobalSettingsReceived(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    if (const auto* settings = NotificationPayload<VX21Payload<VX21GlobalParameteresRecievedNotificationData>>(notification)) {
        m_askedAgainAfterRefusal[1] = false;
        if (LRootModuleEngine* engine = FindEngine(*this))
            LoadReceivedGlobalSettingsIntoEngine(*engine, settings->globals);
    }
    return 1;
}

// ---------------------------------------------------------------- commands

int LDeviceView::OnExitRequest(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // The window's request is passed on to the application as a posted one, so the exit is dealt
    // with after this handler has returned.
    PostOnApplicationCenter(NID_APP_EXIT_REQ, ConstRCPtr<LRefCountedObject>());
    return 1;
}

int LDeviceView::OnLoadZirazoFromDeviceRequest(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const LMenuActivationParam* activation = NotificationPayload<LMenuActivationParam>(notification);
    if (activation == nullptr)
        return 1;
    const ZirazoMenuTarget target = FindReceiveTarget(*activation);
    // The target is tested first, so a menu item that is no receive target passes without a
    // message box even while the instrument is disconnected.
    if (!target.found || RefuseWhileDisconnected(kReceiveCaption))
        return 1;
    const RCPtr<VX21Payload<VX21LoadPatchOnDeviceRequestNotificationData>> request(
        new VX21Payload<VX21LoadPatchOnDeviceRequestNotificationData>());
    request->bank = target.bank;
    request->preset = target.slot;
    // Only a bank and slot inside the menu's ranges name a real slot. Another target is still
    // posted, but no slot is noted and no answer is waited for.
    if (target.bank < kZirazoMenuBankCount && target.slot < kZirazoMenuSlotCount) {
        // The slot and the wait are noted before the request is posted, so an answer cannot arrive
        // ahead of them. The new wait replaces an older one, and UpdateIdleRequest makes sure that
        // idle calls watch its deadline.
        m_instrumentSlot.OnLoadRequested({target.bank, target.slot});
        m_awaitedZirazo.Asked({LInstrumentSlotTracker::Slot{target.bank, target.slot}}, LAwaitedZirazo::Clock::now());
        UpdateIdleRequest();
    }
    PostOnApplicationCenter(VX21_LOAD_ZIRAZO_ON_DEVICE_REQUEST, ConstRCPtr<LRefCountedObject>(request));
    return 1;
}

int LDeviceView::OnSendZirazoToDeviceRequest(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const LMenuActivationParam* activation = NotificationPayload<LMenuActivationParam>(notification);
    if (activation == nullptr)
        return 1;
    ZirazoMenuTarget target = FindSendTarget(*activation);
    if (!target.found || RefuseWhileDisconnected(kSendCaption))
        return 1;
    // "Save To Current Zirazo Slot": a store into the slot the instrument plays from. A patch
    // dump would only reach the edit buffer and leave the slot as it was.
    if (target.bank >= kZirazoMenuBankCount) {
        const std::optional<LInstrumentSlotTracker::Slot>& current = m_instrumentSlot.Current();
        // The slot is unknown until the tracker has one, and again after a lost connection, when
        // it is forgotten. Storing to a guessed slot would overwrite a preset on the instrument,
        // so the command ends with a message.
        if (!current) {
            ShowCurrentSlotUnknown();
            return 1;
        }
        // From here on both kinds of target look alike: with the instrument on bank 2, slot 17,
        // the request carries exactly these two numbers, as if that slot had been chosen in the
        // menu.
        target.bank = current->bank;
        target.slot = current->slot;
    }
    const RCPtr<VX21Payload<VX21ImportPatchRequestNotificationData>> request(
        new VX21Payload<VX21ImportPatchRequestNotificationData>());
    request->bank = target.bank;
    request->preset = target.slot;
    // The sound is copied out of the engine now, so the request holds the values as they stand at
    // the command; an edit made before the queue gets to it is not included.
    if (LRootModuleEngine* engine = FindEngine(*this))
        BuildPatchRecordFromEngine(*engine, request->main, request->sequence);
    PostOnApplicationCenter(VX21_IMPORT_PATCH_MESSAGE_NOTIFICATION, ConstRCPtr<LRefCountedObject>(request));
    return 1;
}

// Returns true when the command must stop, and by then the player has already been told, so
// callers just return. The caption names the command that was refused.
bool LDeviceView::RefuseWhileDisconnected(const char16_t* caption)
{
    // A view without an engine has no link to judge by: what it sends reaches no instrument anyway.
    LRootModuleEngine* engine = FindEngine(*this);
    if (engine == nullptr || engine->GetConnectionState() == LRootModuleEngine::Connected)
        return false;
    GetServices().ShowMessageBox(WideString(kNotConnectedText), WideString(caption), Platform::MessageBoxType::kIconInformation);
    return true;
}

void LDeviceView::ShowCurrentSlotUnknown()
{
    GetServices().ShowMessageBox(WideString(kCurrentSlotUnknownText), WideString(kCurrentSlotCaption), Platform::MessageBoxType::kIconInformation);
}

// ---------------------------------------------------------------- the on-screen keyboard

int LDeviceView::OnVirtualKeyboardPress(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const auto* press = notification ? dynamic_cast<const VirtualMidiKeyPressPayload*>(notification->GetPayload().Get()) : nullptr;
    if (press == nullptr)
        return 1;
    // The octave stays 0 when there is no engine or the parameter cannot be read, so the keyboard
    // still plays its lowest range. Of a value that is read, the low byte counts, which keeps the
    // sum below far from overflowing.
    uint32_t octave = 0;
    if (LRootModuleEngine* engine = FindEngine(*this)) {
        VariantFast value;
        if (Succeeded(engine->GetParamValue(LRootModuleEngine::ParamKey{kKeyboardOctaveParamID, VariantFast()}, value)))
            octave = value.GetUInt32() & 0xFFu;
    }
    // The instrument takes notes 0 to 127: a key past that (an octave above 4) sends nothing.
    const uint32_t note = octave * 12u + uint32_t(kLowestKeyNote) + press->keyIndex;
    // The range is tested while the number is still 32 bits wide. After the cast to a byte, 300
    // would have become 44 and sounded as a wrong note.
    if (note > kHighestNote)
        return 1;
    const RCPtr<VX21Payload<TriggerNoteOnDeviceNotificationData>> request(new VX21Payload<TriggerNoteOnDeviceNotificationData>());
    request->note = static_cast<uint8_t>(note);
    request->velocity = kKeyVelocity;
    // Press and release take the same path and differ in this flag alone; the velocity is the same
    // constant for both.
    request->on = press->pressed != 0;
    PostOnApplicationCenter(NID_TRIGGER_NOTE_ON_DEVICE_REQ, ConstRCPtr<LRefCountedObject>(request));
    return 1;
}

} // namespace KX
