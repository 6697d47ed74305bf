#pragma once
// KX::LDeviceView ("ZirazoEditor.DeviceView", child "viewDevice" of the main control): the view
// between the menu bar and the status bar, and at once the view of the device module. It hands
// the preset's ids to the editor page, the sequence's to the sequencer page inside it and the
// global settings' to the settings panel, and holds the top panel: the preset name (the library
// button's text), the preset menu, the previous/next preset buttons, the settings and help
// buttons and the editor/sequencer mode buttons. It
//   - keeps the current preset name on screen and the preset menu built for it;
//   - switches between the editor, the sequencer and the librarian;
//   - blocks editing while the instrument is away;
//   - writes a patch or the global settings the instrument sent into the engine, value by value;
//   - asks the instrument to load a preset from a slot, and sends the current preset to a slot,
//     the slot it loaded last for "Save To Current Zirazo Slot";
//   - turns the on-screen keyboard's presses into notes for the instrument;
//   - says whether the application may exit (not while a pack is being sent or built).

#include "DeviceControl/GeneratedCode/Engine/Src/Device.h"
#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/TextBox.h"
#include "KXFramework/Notification/NotificationHandler.h"
#include "Panel/UI/DeviceViewZirazoFiles.h"
#include "Panel/UI/DeviceViewZoom.h"
#include "Panel/UI/EditorPanel.h"
#include "Panel/UI/AwaitedZirazo.h"
#include "Panel/UI/InstrumentSlotTracker.h"
#include "Panel/UI/ViewWithHandler.h"

struct VX21DumpRefusedNotificationData;
enum class VX21DumpKind : uint8_t;

namespace KX {

class IApplicationServices;
class LPopupMenu;
class LGlobalSettingsPanel;
class LLibrarianPanel;
class LZirazoManager;

// Carries nothing; kept for those that ask the device view for it.
class LStatusView : public LRefCountedObject {
protected:
    ~LStatusView() override = default;
};

class LDeviceView : public LViewWithHandler<LDeviceView, LControl>, public IDevice {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.DeviceView";
    static constexpr char kQualifiedClassName[] = "KX::LDeviceView";
    static constexpr char16_t kDefaultZirazoName[] = u"Zirazo Name";
    static constexpr char16_t kZirazoNameCueText[] = u"(Zirazo Name)";
    // Queued on the application center when an awaited preset's wait is over.
    static constexpr char16_t kAwaitedZirazoCheckNotification[] = u"NID_AWAITED_ZIRAZO_CHECK";
    static constexpr int32_t kZirazoNameMaxLength = 12;
    static constexpr double kStatusBarHeight = 24.0;
    // The views of SelectView.
    static constexpr int32_t kEditorView = 0;
    static constexpr int32_t kSequencerView = 1;
    static constexpr int32_t kLibrarianView = 2;
    // The keyboard-octave parameter and the lowest note of its octave 0.
    static constexpr uint32_t kKeyboardOctaveParamID = ModuleIDs::kKeyboardOctave.first;
    static constexpr int32_t kLowestKeyNote = 29;
    static constexpr uint8_t kKeyVelocity = 127;
    static constexpr uint8_t kHighestNote = 127;
    static constexpr uint32_t kUseZirazoVolumeParamID = ModuleIDs::kGlobals.first + IGlobals::eUseZirazoVolume;
    static constexpr int32_t kZirazoVolumeParamID = ModuleIDs::kOutput.first;

    LDeviceView(LControl* parent, const Text& name);

    // ------------------------------------------------------------ control slots
    // Registers the menu commands with the root window, hides the help button, collapses the
    // status bar and takes the engine's connection state.
    HRESULT RegisterNotifications() override;
    // 0 for every command.
    bool IsCommandEnabled(const Text& command) override;
    // A pending rescale first (under the wait cursor); a preset file a request left waiting, once
    // it has waited long enough, at a later call.
    void OnIdle() override;
    // Binds the children (a missing required one throws "Child Control Not Found" with its line),
    // subscribes the instrument's patches, settings and connection state and builds the menu.
    HRESULT Initialize() override;
    HRESULT ReleaseInternalReferences() override;
    // While the settings panel shows over the pages, Tab passes over the pages it covers: a
    // control under the panel would hold the focus where the player cannot see it.
    RCPtr<LControl> GetNextTabStop(const RCPtr<LControl>& child, bool backwards) const override;

    // ------------------------------------------------------------ the device view's own
    const RCPtr<LStatusView>& GetStatusView() const noexcept { return m_statusView; }
    // Blocks editing while not connected and enables the settings that need the instrument.
    virtual void SetDeviceConnected(bool connected);
    // 0 checks the editor button, 1 the sequencer button, 2 shows the librarian as the library
    // button does; E_INVALIDARG for any other view, and nothing changes.
    HRESULT SelectView(int32_t view);
    // The status bar of the main control at height 0 or 24.
    void SetStatusBarCollapsed(bool collapsed);
    // False while the send-pack or the build-pack panel is displayed, while the focused box
    // refuses its typed text, and when the player keeps unsaved pack edits (Cancel).
    bool CanExit();
    // The preset menu for the current preset name (with "Save Zirazo" when the library holds it),
    // given to the top panel's combo menu. 0.
    HRESULT BuildZirazoMenu();
    // The current preset name: the library button's text.
    WideString GetCurrentZirazoName() const;
    // The preset of a file (ids 0 to 770; the preset's volume left as it is while "Use Zirazo
    // Volume" is off) into the engine, and the knobs' reset values from it; the load's result, a
    // failure shown as its message; E_FAIL without a preset manager. On success the panels show
    // the engine's values.
    HRESULT LoadZirazoFile(const WideString& path);
    // True, after a message under that caption, when the instrument is not connected: an action
    // that needs it is refused so, rather than sent to a link that is down and never answered.
    bool RefuseWhileDisconnected(const char16_t* caption);

    // ------------------------------------------------------------ the device module (IDevice)
    // The preset name (the device module's first id) goes to the top panel; every id gives 0.
    int32_t SetParamValue(const Key& key, const Value& value, bool fromDevice) override;
    RCPtr<IZirazo> GetZirazo() override;
    RCPtr<ISequence> GetSequence() override;
    RCPtr<IGlobals> GetGlobals() override;

    // ------------------------------------------------------------ what the tests and panels reach
    const RCPtr<LEditorPanel>& GetEditorPanel() const noexcept { return m_editorPanel; }
    const RCPtr<LControl>& GetSequencePanel() const noexcept { return m_sequencePanel; }
    const RCPtr<LLibrarianPanel>& GetLibrarianPanel() const noexcept { return m_librarianPanel; }
    const RCPtr<LGlobalSettingsPanel>& GetGlobalSettingsPanel() const noexcept { return m_globalSettingsPanel; }
    const RCPtr<LButton>& GetEditorButton() const noexcept { return m_editorButton; }
    const RCPtr<LButton>& GetSequencerButton() const noexcept { return m_sequencerButton; }
    const RCPtr<LButton>& GetShowLibraryButton() const noexcept { return m_showLibraryButton; }
    const RCPtr<LButton>& GetSettingsButton() const noexcept { return m_settingsButton; }
    const RCPtr<LButton>& GetShowHelpButton() const noexcept { return m_showHelpButton; }
    // The slot "Save To Current Zirazo Slot" stores into; none while it is not known.
    const std::optional<LInstrumentSlotTracker::Slot>& GetCurrentInstrumentSlot() const noexcept
    {
        return m_instrumentSlot.Current();
    }
    const RCPtr<LTextBox>& GetZirazoNameTextBox() const noexcept { return m_zirazoNameTextBox; }

    // ------------------------------------------------------------ handlers (each returns 1)
    int OnPatchReceived(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnGlobalSettingsReceived(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    // A current patch or global settings dump that could not be read: asked for once more, and the
    // player told in one message box.
    int OnDumpRefused(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    // The message of a refused dump, saying what failed and whether it has been asked for again.
    static WideString DescribeRefusedDump(const VX21DumpRefusedNotificationData& refused, bool askingAgain);
    // A preset asked for that has not come once the wait is over: the player told in a message box.
    int OnAwaitedZirazoCheck(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnDeviceConnectionStateChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    // The instrument's firmware refused (or no longer): the page's notice says which.
    int OnFirmwareRefused(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnZirazoNameTextChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnSettingsButtonValueChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnHelpButtonValueChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnNextZirazoClick(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnPreviousZirazoClick(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnViewButtonNotification(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnVirtualKeyboardPress(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnExitRequest(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnLoadInitZirazoRequest(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnSendZirazoToDeviceRequest(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnLoadZirazoFromDeviceRequest(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    // ============================================================ preset files, the library, the view scale
    // (DeviceViewLibrary.cpp; the file commands and the zoom are owners of their own)
    static constexpr char16_t kZirazoFileExtensionName[] = u"varnbrevandel";
    // The editor page is drawn for this width and scaled to the view's.
    static constexpr float kDesignWidth = 1920.0f;
    // The settings panel is laid out for the view of a 1280 x 800 window (below its menu bar) and
    // scaled to fit the view it is shown in.
    static constexpr float kSettingsDesignWidth = 1280.0f;
    static constexpr float kSettingsDesignHeight = 776.0f;
    // The preset's parameters that a file load reads: 0 to 770.
    static constexpr int32_t kZirazoLoadParamCount = kPresetParamIDCount;

    WideString GetZirazoFileExtension() const { return WideString(kZirazoFileExtensionName); }
    const RCPtr<LZirazoManager>& GetZirazoManager() const noexcept { return m_zirazoManager; }
    // The application's services the main control hands down, taken first in Initialize.
    IApplicationServices& GetServices() const noexcept { return *m_services; }
    const RCPtr<LDeviceViewZirazoFiles>& GetZirazoFiles() const noexcept { return m_zirazoFiles; }
    const RCPtr<LDeviceViewZoom>& GetZoom() const noexcept { return m_zoom; }
    // Records the view scale of the new width for the next idle call.
    HRESULT SyncWindowRect(int32_t width, int32_t height) override;
    // A new size of the view rescales the settings panel to it.
    HRESULT UpdateLayout() override;
    // One idle request while a load or a rescale is pending, none otherwise.
    void UpdateIdleRequest();
    // An error message box of the application's texts.
    void ShowAppMessage(const char16_t* textId, const char16_t* captionId);

    int OnSaveCurrentZirazoToLibraryRequest(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnSaveCurrentZirazoToNewLibraryEntryRequest(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnZirazoLibraryEntryModified(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

private:
    // The steps of Initialize, in its order (the order of its error lines): what the instrument
    // sends, the top panel's name box and buttons, the pages, the buttons that switch them.
    void ListenToReceivedData(const RCPtr<LNotificationDistributor>& application);
    void BindTopPanel(const RCPtr<LControl>& topPanel);
    void BindPages(const RCPtr<LControl>& topPanel);
    void BindViewButtons(const RCPtr<LControl>& topPanel);
    // The library's subscription, the file owner's on the application's center and the first
    // view scale (end of Initialize).
    void InitializeZirazoFilesAndScale();
    // The library, file and zoom commands on the root window (RegisterNotifications).
    void RegisterZirazoFileCommands(const RCPtr<LRootWindow>& window);

    RCPtr<LDeviceViewZirazoFiles> m_zirazoFiles;
    RCPtr<LDeviceViewZoom> m_zoom;
    // The current patch (0) or the global settings (1) were asked for again after a refused dump
    // and have not arrived whole since.
    bool m_askedAgainAfterRefusal[2] = {false, false};
    // The current patch or the global settings asked for once more, at once.
    void AskAgain(VX21DumpKind kind);
    // The preset asked of the instrument and not yet received.
    LAwaitedZirazo m_awaitedZirazo;
    bool m_idleRequested = false;
    // A library document damaged at this start is told at the first idle step.
    bool m_libraryDamageToTell = false;
    // ============================================================ end of preset files and scale


protected:
    ~LDeviceView() override;

private:
    void ShowLibrarian();
    bool IsChildDisplayed(const char16_t* name) const;
    // "Save To Current Zirazo Slot" before any slot was loaded: says so, sends nothing.
    void ShowCurrentSlotUnknown();
    // The preset menu's tree without and with "Save Zirazo", made once: every received preset
    // names one, and the popup takes a copy of it.
    const RCPtr<LMenuDescriptor>& ZirazoMenuTree(bool withSaveItem);
    void ReleaseZirazoMenuTrees();

    IApplicationServices* m_services = nullptr;
    RCPtr<LMenuDescriptor> m_zirazoMenuTrees[2];
    // Which tree the preset popup was last given, and which popup: identities only, never followed.
    const LPopupMenu* m_zirazoMenuPopup = nullptr;
    const LMenuDescriptor* m_zirazoMenuGiven = nullptr;
    RCPtr<LStatusView> m_statusView;
    RCPtr<LZirazoManager> m_zirazoManager;
    RCPtr<LTextBox> m_zirazoNameTextBox;
    RCPtr<LGlobalSettingsPanel> m_globalSettingsPanel;
    RCPtr<LEditorPanel> m_editorPanel;
    RCPtr<LControl> m_sequencePanel;
    // The panel's sequence face, found once: the engine asks for it for every sequence value a
    // received preset brings. Held while m_sequencePanel holds the panel.
    ISequence* m_sequenceFace = nullptr;
    RCPtr<LLibrarianPanel> m_librarianPanel;
    RCPtr<LButton> m_settingsButton;
    RCPtr<LButton> m_editorButton;
    RCPtr<LButton> m_sequencerButton;
    RCPtr<LButton> m_showLibraryButton;
    RCPtr<LButton> m_showHelpButton;
    LInstrumentSlotTracker m_instrumentSlot;
};

} // namespace KX
