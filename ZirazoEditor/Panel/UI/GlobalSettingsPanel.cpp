/*
 * Connects the controls on four tab pages with the global parameters, the computer's MIDI ports
 * and the manuals, using one table of rows to find and store them. An edit goes from the sending
 * control to its offset and then out as a request; an incoming value goes from its id to the
 * offset and then to the control. Both directions share GetParamControl, so its ranges must agree
 * with the table. Port choices take a separate path that saves the name and then asks the engine
 * to connect. Initialize must create the handler and bind the controls before it registers for
 * notifications, and ReleaseInternalReferences ends the port list registration before it drops the
 * controls.
 */
#include "Panel/UI/GlobalSettingsPanel.h"
#include "Panel/UI/AppString.h"

#include "Application/Application.h"
#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/Application/WaitCursor.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Controls/List/ListBox.h"
#include "KXFramework/System/LIniFileManager.h"
#include "KXFramework/System/ShellOpen.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Panel/Engine/DeviceCommunicationInterfaceMidi.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "Panel/Engine/ApplicationServices.h"
#include "Panel/Engine/ParamValueConversion.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/UI/EditorSectionPanel.h"
#include "Panel/UI/ShownChoice.h"

namespace KX {

namespace {

constexpr const char* kInitializeName = "KX::LGlobalSettingsPanel::Initialize";
constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/GlobalSettingsPanel";
constexpr int32_t kTabControlLine = 39;

// Indexed by Page, so the order must follow that enumeration: kMidiPage is 2 and picks "midi".
constexpr const char16_t* kPageNames[] = {u"global", u"sequencer", u"midi", u"manual"};
using Row = LGlobalSettingsPanel::ControlRow;
using enum LGlobalSettingsPanel::Page;
using enum LGlobalSettingsPanel::Kind;

// In binding order, which is also the order of the error lines. A parameter's child is the
// control the parameter table names for it; the port lists and the manual buttons are named here.
constexpr Row kControlRows[] = {
    {kGlobalPage, nullptr, 49, kButton, 1},
    {kGlobalPage, nullptr, 50, kButton, 2},
    {kGlobalPage, nullptr, 51, kButton, 3},
    {kGlobalPage, nullptr, 52, kButton, 4},
    {kGlobalPage, nullptr, 53, kButton, 8},
    {kGlobalPage, nullptr, 54, kButton, 9},
    {kGlobalPage, nullptr, 55, kComboBox, 19},
    {kGlobalPage, nullptr, 56, kComboBox, 20},
    {kGlobalPage, nullptr, 57, kComboBox, 27},
    {kGlobalPage, nullptr, 58, kComboBox, 28},
    {kGlobalPage, nullptr, 59, kUpDown, 29},
    {kGlobalPage, nullptr, 60, kUpDown, 30},
    {kSequencerPage, nullptr, 62, kButton, 10},
    {kSequencerPage, nullptr, 63, kButton, 11},
    {kSequencerPage, nullptr, 64, kButton, 12},
    {kSequencerPage, nullptr, 65, kComboBox, 26},
    {kMidiPage, nullptr, 67, kButton, 5},
    {kMidiPage, nullptr, 68, kButton, 6},
    {kMidiPage, nullptr, 69, kButton, 7},
    {kMidiPage, nullptr, 70, kButton, 13},
    {kMidiPage, nullptr, 71, kButton, 14},
    {kMidiPage, nullptr, 72, kButton, 0},
    {kMidiPage, nullptr, 73, kSelector, 18},
    {kMidiPage, nullptr, 74, kSelector, 17},
    {kMidiPage, nullptr, 75, kComboBox, 21},
    {kMidiPage, nullptr, 76, kComboBox, 22},
    {kMidiPage, nullptr, 77, kComboBox, 23},
    {kMidiPage, nullptr, 78, kComboBox, 24},
    {kMidiPage, nullptr, 79, kComboBox, 25},
    {kMidiPage, u"midiInputPortComboBox", 80, kInputPort, 0},
    {kMidiPage, u"midiOutputPortComboBox", 81, kOutputPort, 0},
    {kManualPage, u"openManualButtonEN", 83, kManual, 0},
    {kManualPage, u"openManualButtonJP", 84, kManual, 1},
    {kManualPage, u"openSoftwareManualButtonEN", 85, kManual, 2},
};

// The parameters that need the instrument: the midi page's settings beside the port choice.
constexpr uint32_t kDeviceOnlyOffsets[] = {5, 6, 7, 13, 14, 0, 18, 17, 21, 22, 23, 24, 25};
// The tabs below this index, 0 and 1, are the ones EnableDeviceSettings switches on and off.
constexpr uint32_t kMidiTab = 2;

// These two index m_manualButtons and must match the last column of the kManual rows. Index 0 is
// the English hardware manual.
constexpr uint32_t kSoftwareManualButton = 2;
constexpr uint32_t kJapaneseManualButton = 1;
// This and the next constant are labels handed to GetAppString, not the text the user reads.
constexpr char16_t kOpenGuideFailedText[] = u"LABEL_OPEN_USERGUIDE_FILE_FAILED_MSGBOX_TEXT";
constexpr char16_t kOpenGuideFailedCaption[] = u"LABEL_OPEN_USERGUIDE_FILE_FAILED_MSGBOX_CAPTION";
// The order follows the up-downs: index 0 belongs to offset 29 and index 1 to offset 30, so one
// index serves both arrays.
constexpr const char16_t* kSensitivitySliderNames[] = {u"aftertouchSlider", u"velocitySensitivitySlider"};

ChildBindingSite SiteOfRow(const Row& row)
{
    return {kInitializeName, kSourcePath, row.line};
}

} // namespace

std::span<const LGlobalSettingsPanel::ControlRow> LGlobalSettingsPanel::ControlRows()
{
    return kControlRows;
}

bool LGlobalSettingsPanel::IsParamRow(const ControlRow& row)
{
    // In these four kinds the last column is a parameter offset. In the others it is zero or a
    // button index, and looking it up as a parameter would find the wrong control name.
    return row.kind == kButton || row.kind == kComboBox || row.kind == kUpDown || row.kind == kSelector;
}

WideString LGlobalSettingsPanel::RowChildName(const ControlRow& row)
{
    if (!IsParamRow(row))
        return WideString(row.name);
    // The table is searched by full id: with the module starting at 771, the row of offset 19 asks
    // for 790.
    const ParamInfo* info = FindParamInfo(LGlobals::kFirstParamID + row.offset);
    return info ? FromUtf8(info->control) : WideString();
}

LGlobalSettingsPanel::LGlobalSettingsPanel(LControl* parent, const Text& name)
    : LClientWithHandler(parent, name), IGlobals()
{
}

LGlobalSettingsPanel::~LGlobalSettingsPanel() = default;

HRESULT LGlobalSettingsPanel::Initialize()
{
    // Only a plain pointer is kept and the panel never frees it, so the services must outlive the
    // panel.
    m_services = &TakeServices(*this, kInitializeName);
    // A failure here leaves the panel without bound controls or registrations.
    if (const HRESULT base = LControl::Initialize(); Failed(base))
        return base;
    CreateHandler();
    // A missing control throws in here, which is why the code below can use the up-downs and
    // manual buttons without testing them.
    BindControls();
    for (const RCPtr<LNumericUpDown>& upDown : m_upDowns) {
        // Three decimals fit the step of 0.001, so a single step is visible in the number. The
        // range from 0 to 1 is the one that SetParamValueLocal's normalized values fall into.
        upDown->SetDecimalPlaces(3);
        upDown->SetRange(0.0, 1.0, 0);
        upDown->increment = 0.001;
    }
    // The two buttons that open web addresses get the hand; the software manual's button, index 2,
    // is left as it is.
    void* hand = GetNamedCursor(WideString(u"UI_CURSOR_HAND"));
    m_manualButtons[0]->SetCursor(hand);
    m_manualButtons[kJapaneseManualButton]->SetCursor(hand);
    ListenToControls();
    // Comes after the binding because the handler for new port lists fills the combo boxes stored
    // there.
    ListenToPortLists(true);
    return S_OK;
}

void LGlobalSettingsPanel::BindControls()
{
    m_tabControl = RequireChild<LTabControl>(*this, u"tabControl", {kInitializeName, kSourcePath, kTabControlLine});
    RCPtr<LControl> pages[std::size(kPageNames)];
    // The pages are fetched once, so that the rows below can pick theirs by index.
    for (size_t page = 0; page < std::size(kPageNames); ++page)
        pages[page] = m_tabControl->GetPage(Text(kPageNames[page]));
    for (const Row& row : kControlRows) {
        const RCPtr<LControl>& page = pages[row.page];
        // This string has to live until the switch is done, because child points into its buffer.
        const WideString name = RowChildName(row);
        const char16_t* child = name.GetConstBuffer();
        // The arrays start at the first offset of their kind, so that offset is subtracted: combo
        // box 26 lands at 26 - 19 = 7 and selector 18 at 18 - 17 = 1. Buttons start at 0 and
        // manual rows already hold an index, so both are used directly. A new row must stay within
        // the size of its array.
        switch (row.kind) {
        case kButton: m_buttons[row.offset] = RequireChild<LButton>(page, child, SiteOfRow(row)); break;
        case kComboBox: m_comboBoxes[row.offset - kFirstComboBoxOffset] = RequireChild<LComboBox>(page, child, SiteOfRow(row)); break;
        case kUpDown: m_upDowns[row.offset - kAftertouchOffset] = RequireChild<LNumericUpDown>(page, child, SiteOfRow(row)); break;
        case kSelector: m_channelSelectors[row.offset - kOutputChannelOffset] = RequireChild<LEditorRadioSelector>(page, child, SiteOfRow(row)); break;
        case kInputPort: m_inputPortComboBox = RequireChild<LComboBox>(page, child, SiteOfRow(row)); break;
        case kOutputPort: m_outputPortComboBox = RequireChild<LComboBox>(page, child, SiteOfRow(row)); break;
        case kManual: m_manualButtons[row.offset] = RequireChild<LButton>(page, child, SiteOfRow(row)); break;
        }
    }
    // The sliders are optional, so an entry may stay empty and the methods here test it before
    // use.
    for (size_t index = 0; index < m_sliders.size(); ++index)
        if (const RCPtr<LControl>& page = pages[kGlobalPage])
            m_sliders[index] = FindChild<LSlider>(*page, kSensitivitySliderNames[index]);
}

void LGlobalSettingsPanel::ListenToControls()
{
    using Handler = LNotificationHandler<LGlobalSettingsPanel>::Handler;
    // One helper serves all control types through their common base. The cast removes const
    // because the registration takes a pointer to a distributor that may be changed.
    const auto listen = [this](const LControl* control, const WideChar* name, Handler handler) {
        m_handler->RegisterNotification(handler, RCPtr<LNotificationDistributor>(const_cast<LControl*>(control)), name, 0);
    };
    for (const RCPtr<LButton>& manual : m_manualButtons)
        listen(manual.Get(), NID_LEFT_CLICK, &LGlobalSettingsPanel::OnManualButtonClickNotification);
    for (const RCPtr<LButton>& button : m_buttons)
        listen(button.Get(), NID_VALUE_CHANGE, &LGlobalSettingsPanel::OnButtonValueChangedNotification);
    for (const RCPtr<LEditorRadioSelector>& selector : m_channelSelectors)
        listen(selector.Get(), NID_SELECTION_CHANGE, &LGlobalSettingsPanel::OnSelectorSelectionChangedNotification);
    for (const RCPtr<LComboBox>& comboBox : m_comboBoxes)
        listen(comboBox.Get(), NID_SELECTION_CHANGE, &LGlobalSettingsPanel::OnComboBoxSelectionChangedNotification);
    listen(m_inputPortComboBox.Get(), NID_SELECTION_CHANGE, &LGlobalSettingsPanel::OnInputPortSelectionChangedNotification);
    listen(m_outputPortComboBox.Get(), NID_SELECTION_CHANGE, &LGlobalSettingsPanel::OnOutputPortSelectionChangedNotification);
    for (const RCPtr<LNumericUpDown>& upDown : m_upDowns)
        listen(upDown.Get(), NID_VALUE_CHANGE, &LGlobalSettingsPanel::OnUpDownValueChangedNotification);
    // The sliders share the up-downs' handler, since both report a plain value and OffsetOfSender
    // gives a slider the offset of its up-down.
    for (const RCPtr<LSlider>& slider : m_sliders)
        if (slider)
            listen(slider.Get(), NID_VALUE_CHANGE, &LGlobalSettingsPanel::OnUpDownValueChangedNotification);
}

void LGlobalSettingsPanel::ListenToPortLists(bool listen)
{
    // The sender is the application's notification center and not a child, so dropping the
    // controls does not end this registration. It has to be undone by a call with false. The test
    // of the handler lets that call pass when none was created.
    const RCPtr<LNotificationCenter> center = LFrameworkApp::GetApplicationNotificationCenter();
    if (!center || !m_handler)
        return;
    for (const WideChar* name : {VX21_MIDI_INPUT_PORTS_CHANGED_NOTIFICATION, VX21_MIDI_OUTPUT_PORTS_CHANGED_NOTIFICATION}) {
        if (listen)
            m_handler->RegisterNotification(&LGlobalSettingsPanel::OnMidiPortsChangedNotification,
                RCPtr<LNotificationDistributor>(center.Get()), name, 0);
        else
            UnregisterNotification(RCPtr<LNotificationDistributor>(center.Get()), name);
    }
}

// ---------------------------------------------------------------- the parameters

RCPtr<LControl> LGlobalSettingsPanel::GetParamControl(uint32_t offset) const
{
    // The offsets fall into ranges, each with its own array: 0 to 14 buttons, 17 and 18 selectors,
    // 19 to 28 combo boxes, 29 and 30 up-downs. Offset 28, for example, gives combo box 9. The
    // sliders are not found here, so callers that need them look in m_sliders themselves.
    if (offset < kButtonCount)
        return RCPtr<LControl>(m_buttons[offset].Get());
    if (offset == kOutputChannelOffset || offset == kInputChannelOffset)
        return RCPtr<LControl>(m_channelSelectors[offset - kOutputChannelOffset].Get());
    if (offset >= kFirstComboBoxOffset && offset < kAftertouchOffset)
        return RCPtr<LControl>(m_comboBoxes[offset - kFirstComboBoxOffset].Get());
    if (offset == kAftertouchOffset || offset == kVelocityOffset)
        return RCPtr<LControl>(m_upDowns[offset - kAftertouchOffset].Get());
    return {};
}

uint32_t LGlobalSettingsPanel::OffsetOfSender(const LNotificationDistributor* sender) const
{
    // Asks GetParamControl for one offset after the other, so a control added there is recognized
    // as a sender too. Both pointers are compared as distributors, because a control and its
    // distributor base need not share an address.
    for (uint32_t offset = 0; offset < kOwnParamCount; ++offset) {
        const RCPtr<LControl> control = GetParamControl(offset);
        if (control && static_cast<const LNotificationDistributor*>(control.Get()) == sender)
            return offset;
    }
    // A slider answers with its up-down's offset, 29 or 30, so moving either control requests the
    // same parameter.
    for (uint32_t index = 0; index < m_sliders.size(); ++index)
        if (m_sliders[index] && static_cast<const LNotificationDistributor*>(m_sliders[index].Get()) == sender)
            return kAftertouchOffset + index;
    return kOwnParamCount;
}

void LGlobalSettingsPanel::RequestParamValue(uint32_t offset, double controlValue)
{
    // This also stops the kOwnParamCount that OffsetOfSender returns for an unknown sender, so the
    // handlers need no test of their own. A valid offset is turned into an id: 29 becomes 771 + 29
    // = 800.
    if (offset < kOwnParamCount)
        RequestSectionParamValue(*this, GetFirstParamID() + offset, controlValue);
}

int LGlobalSettingsPanel::OnButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    // A notification without a readable value requests nothing, yet it is answered with 1 like the
    // others.
    if (ReadNotifiedValue(notification, value))
        RequestParamValue(OffsetOfSender(distributor.Get()), value);
    return 1;
}

int LGlobalSettingsPanel::OnUpDownValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    // Works unchanged for up-downs and sliders, because the value comes from the notification and
    // the offset from the sender.
    return OnButtonValueChangedNotification(distributor, notification);
}

int LGlobalSettingsPanel::OnComboBoxSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>&)
{
    // The index is read from the control and is itself the value requested: the third entry sends
    // 2. A negative index means that nothing is selected and must not go out as a value.
    const auto* comboBox = dynamic_cast<const LComboBox*>(distributor.Get());
    if (comboBox && comboBox->GetSelectedIndex() >= 0)
        RequestParamValue(OffsetOfSender(distributor.Get()), comboBox->GetSelectedIndex());
    return 1;
}

int LGlobalSettingsPanel::OnSelectorSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>&)
{
    // Same rule as for the combo boxes: the position is the value, and a selector without a
    // selection sends nothing.
    const auto* selector = dynamic_cast<const LEditorRadioSelector*>(distributor.Get());
    if (selector && selector->GetSelectedIndex() >= 0)
        RequestParamValue(OffsetOfSender(distributor.Get()), selector->GetSelectedIndex());
    return 1;
}

int32_t LGlobalSettingsPanel::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    // The subtraction is stored unsigned, so an id below the module wraps to a very large offset:
    // 770 - 771 gives 4294967295. GetParamControl returns an empty pointer for that as it does for
    // ids past the end, and one test covers both sides.
    const uint32_t offset = GetKeyParamID(key) - GetFirstParamID();
    const RCPtr<LControl> control = GetParamControl(offset);
    if (!control)
        return 0;
    const double controlValue = ParamValueToControlValue(key, value);
    // Selectors and combo boxes need a whole number for their choice, so the control value is cut
    // to an integer. Buttons and up-downs take it as it is. The arrays can be used untested here,
    // because the control found above came from the same entry.
    if (offset == kOutputChannelOffset || offset == kInputChannelOffset)
        ShowChoice(*m_channelSelectors[offset - kOutputChannelOffset], int64_t(controlValue));
    else if (offset >= kFirstComboBoxOffset && offset < kAftertouchOffset)
        ShowChoice(*m_comboBoxes[offset - kFirstComboBoxOffset], int64_t(controlValue));
    else
        control->SetNormalizedValue(controlValue);
    // The slider has to follow its up-down, or the two would show different values for one
    // parameter.
    if ((offset == kAftertouchOffset || offset == kVelocityOffset) && m_sliders[offset - kAftertouchOffset])
        m_sliders[offset - kAftertouchOffset]->SetNormalizedValue(controlValue);
    return 0;
}

void LGlobalSettingsPanel::EnableDeviceSettings(bool enabled)
{
    // The tab control is empty before Initialize and after ReleaseInternalReferences; a call at
    // such a time changes nothing.
    if (!m_tabControl)
        return;
    for (uint32_t tab = 0; tab < kMidiTab; ++tab)
        if (const RCPtr<LControl> button = m_tabControl->GetTabButtonAt(tab))
            button->SetEnabled(enabled);
    // The midi page is handled control by control, because the port lists on it must stay usable
    // without an instrument: choosing a port there is the way to get connected.
    for (const uint32_t offset : kDeviceOnlyOffsets)
        if (const RCPtr<LControl> control = GetParamControl(offset))
            control->SetEnabled(enabled);
    // Enabling leaves the user on the page being shown; just disabling moves to another one.
    if (enabled)
        return;
    // The tab's button and the shown page are set by separate calls. If the button is of another
    // type its check mark is skipped, but the page is still selected.
    if (auto* midiTab = dynamic_cast<LButton*>(m_tabControl->GetTabButtonAt(kMidiTab).Get()))
        midiTab->SetChecked(true);
    m_tabControl->SelectTabAt(int32_t(kMidiTab));
}

// ---------------------------------------------------------------- the MIDI ports

int LGlobalSettingsPanel::OnMidiPortsChangedNotification(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>& notification)
{
    if (!notification)
        return 1;
    // One handler serves both lists, and the name of the notification decides which combo box is
    // filled. With any other name the pointer stays null and the method leaves below.
    const NotificationId name = notification->GetIdentifier();
    LComboBox* comboBox = nullptr;
    if (name == InternNotificationName(VX21_MIDI_INPUT_PORTS_CHANGED_NOTIFICATION))
        comboBox = m_inputPortComboBox.Get();
    else if (name == InternNotificationName(VX21_MIDI_OUTPUT_PORTS_CHANGED_NOTIFICATION))
        comboBox = m_outputPortComboBox.Get();
    const auto* ports =
        dynamic_cast<const VX21Payload<MidiPortsListChangedNotificationData>*>(notification->GetPayload().Get());
    if (!comboBox || !ports)
        return 1;
    const RCPtr<LListBox> list = comboBox->GetListBox();
    // The old selection is removed before the items, so it never points into an emptied list. The
    // -1 does no harm to the saved port, because TakePortChoice returns on a negative index.
    if (list && list->GetItemCount() > 0) {
        comboBox->SetSelectedIndex(-1);
        comboBox->SetItemCount(0);
    }
    std::vector<WideString> names;
    for (uint32_t index = 0; index < ports->portNames.GetCount(); ++index)
        names.push_back(*ports->portNames.GetAt(index));
    comboBox->SetItems(names);
    // The flag must enclose just the reselection. If it stayed set, a user who picks the port
    // already in use would get no new connection, since TakePortChoice would take the choice for a
    // refresh.
    m_showingPortList = true;
    comboBox->SetSelectedIndex(list ? list->SelectMatchingItem(ports->nameInUse, -1, true) : -1);
    m_showingPortList = false;
    return 1;
}

int LGlobalSettingsPanel::OnInputPortSelectionChangedNotification(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>&)
{
    // The second argument gives the direction, true for input. It selects the settings key to
    // write as well as the port to compare with.
    if (m_inputPortComboBox)
        TakePortChoice(*m_inputPortComboBox, true);
    return 1;
}

int LGlobalSettingsPanel::OnOutputPortSelectionChangedNotification(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>&)
{
    if (m_outputPortComboBox)
        TakePortChoice(*m_outputPortComboBox, false);
    return 1;
}

namespace {

// True when the instrument is connected through a MIDI link whose port of that direction is the
// named one.
bool IsConnectedThrough(LRootModuleEngine* engine, bool input, const WideString& portName)
{
    if (!engine || engine->GetConnectionState() != LRootModuleEngine::Connected)
        return false;
    RCPtr<LDeviceCommunicationBase> link;
    engine->GetDeviceCommunication(link);
    // An empty link or one that is not MIDI makes the cast null. The result is then false, and the
    // caller goes on to request a connection.
    const auto* midi = dynamic_cast<const LDeviceCommunicationInterfaceMidi*>(link.Get());
    return midi && midi->GetPortNameInUse(input) == portName;
}

} // namespace

// The settings first: the MIDI link opens the ports named there when the engine reconnects. A
// port the user chooses is written and connected to, the one in use too (the saved setting may
// name another, failed port). A new port list that only shows the port in use again leaves the
// connection as it is, so that start-up connects once.
void LGlobalSettingsPanel::TakePortChoice(const LComboBox& comboBox, bool input)
{
    const int32_t selected = comboBox.GetSelectedIndex();
    const RCPtr<LListBox> list = comboBox.GetListBox();
    // A list that is being cleared reports no selection; leaving here keeps the saved name from
    // being overwritten.
    if (selected < 0 || !list)
        return;
    const WideString portName = list->GetItemText(selected);
    if (portName.IsEmpty())
        return;
    const IIniFileManager::Handle userSettings = m_services->GetSettingsFiles(IApplicationServices::kUserSettings);
    const RCPtr<LIniFileManager> settings = m_services->GetSettingsManager();
    // Without a settings file the choice is not kept, but the connection is still requested below.
    if (userSettings && settings)
        settings->SetString(userSettings, WideString(input ? kInputPortNameKey : kOutputPortNameKey), portName);
    LRootModuleEngine* engine = FindEngine(*this);
    // Tested after the name has been saved, so a refresh stores it too. Both conditions are
    // needed: a refresh that shows a port the engine is not connected through still leads to a
    // connection.
    if (m_showingPortList && IsConnectedThrough(engine, input, portName))
        return;
    if (engine) {
        VariantBase device;
        // The cast fixes the type stored in the variant as unsigned 32 bits; a bare 0 would be
        // passed as a signed int.
        device.Set(static_cast<uint32_t>(0));
        // Never here: the identity check waits up to two seconds for an instrument that may be
        // silent, and the window must go on drawing and answering meanwhile.
        engine->RequestConnection(device);
    }
}

// ---------------------------------------------------------------- the manuals

WideString LGlobalSettingsPanel::GetSoftwareManualPath() const
{
    return m_services->GetFolder(LApplication::kUserGuideFolder) + u"/" + LApplication::kUserGuideFile;
}

int LGlobalSettingsPanel::OnManualButtonClickNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    // Anything but a left click is answered with 0 and opens nothing.
    if (!notification || notification->GetIdentifier() != InternNotificationName(NID_LEFT_CLICK))
        return 0;
    const LNotificationDistributor* sender = distributor.Get();
    if (sender == static_cast<LNotificationDistributor*>(m_manualButtons[kSoftwareManualButton].Get())) {
        OpenSoftwareManual();
        return 1;
    }
    // The software manual has been dealt with above, so of the three registered buttons two
    // remain: the Japanese one gives true and the English one false.
    OpenHardwareManual(sender == static_cast<LNotificationDistributor*>(m_manualButtons[kJapaneseManualButton].Get()));
    return 0;
}

// A web address that the desktop's opener cannot open (none installed, or one that ends with an
// error) is told in a box that names the manual.
void LGlobalSettingsPanel::OpenHardwareManual(bool japanese)
{
    WideString address(japanese ? kJapaneseManualAddress : kEnglishManualAddress);
    const IIniFileManager::Handle appSettings = m_services->GetSettingsFiles(IApplicationServices::kApplicationSettings);
    // The built-in address is the starting value and also the default passed to GetString. A
    // negative result or an empty entry leaves it in place, so there is always an address to open.
    if (appSettings && m_services->GetSettingsManager()) {
        WideString configured;
        if (m_services->GetSettingsManager()->GetString(appSettings,
                WideString(japanese ? kJapaneseManualAddressKey : kEnglishManualAddressKey), address, configured) >= 0 &&
            !configured.IsEmpty())
            address = configured;
    }
    if (!Failed(ShellOpen(address)))
        return;
    // The box ends with the address that was tried, configured or built in, so the user can still
    // open it by other means.
    m_services->ShowMessageBox(WideString(japanese ? u"The Japanese hardware manual" : u"The English hardware manual") +
                                   WideString(u" failed to open: no program here opens web addresses (xdg-open is missing "
                                              u"or ended with an error).\n\n") + address,
                               WideString(u"Open Manual Failed"), Platform::MessageBoxType::kOk);
}

void LGlobalSettingsPanel::OpenSoftwareManual()
{
    const WideString path = GetSoftwareManualPath();
    // The method ends here once the file was handed over; an empty path or a failed opening falls
    // through to the message.
    if (!path.IsEmpty() && !Failed(ShellOpen(path)))
        return;
    m_services->ShowMessageBox(GetAppString(WideString(kOpenGuideFailedText)),
                               GetAppString(WideString(kOpenGuideFailedCaption)), Platform::MessageBoxType::kOk);
}

// ---------------------------------------------------------------- dispatch

HRESULT LGlobalSettingsPanel::ReleaseInternalReferences()
{
    // Goes first, while the handler and the combo boxes are still there, so that no new port list
    // is taken up during the release.
    ListenToPortLists(false);
    // Once these arrays are empty GetParamControl finds nothing, so a value that still arrives in
    // SetParamValueLocal is ignored.
    m_buttons = {};
    m_comboBoxes = {};
    m_upDowns = {};
    m_sliders = {};
    m_channelSelectors = {};
    m_manualButtons = {};
    m_inputPortComboBox = RCPtr<LComboBox>();
    m_outputPortComboBox = RCPtr<LComboBox>();
    m_tabControl = RCPtr<LTabControl>();
    // The base class releases last, after the panel has let go of its own references to the
    // children.
    return LControl::ReleaseInternalReferences();
}

} // namespace KX
