/*
 * Runs the editor page that holds the section panels. Initialize binds the filter, the sequencer
 * and the pitch wheel and registers the handlers; the other sections are looked up by child name
 * whenever they are asked for. Moves of the pitch wheel and the hold button are posted as
 * application notifications, and notifications coming the other way move those controls. The page
 * also hands a patch's reset values to the sections, switches between editor and sequencer view,
 * words the overlay label, and takes a dropped file, which it either loads into the engine itself
 * or passes on by path.
 */
#include "Panel/UI/EditorPanel.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ChildBinding.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ControlBase/Windowing/RootWindowGeometry.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/ControlBase/Windowing/WindowOSServices.h"
#include "KXFramework/Notification/AutoNotificationDisabler.h"
#include "KXFramework/Notification/NotificationPayload.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/System/DebugLog.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "Panel/Engine/Librarian/SysexDumpFile.h"
#include "Panel/Engine/PatchRecordLoading.h"
#include "Panel/UI/DeviceView.h"
#include "Panel/UI/EditorArpPanel.h"
#include "Panel/UI/EditorEnvelopesPanel.h"
#include "Panel/UI/EditorFilterPanel.h"
#include "Panel/UI/EditorKBOctavePanel.h"
#include "Panel/UI/EditorLFOPanels.h"
#include "Panel/UI/EditorMixerSettings.h"
#include "Panel/UI/EditorModWheelPanel.h"
#include "Panel/UI/EditorModulationSourcePanel.h"
#include "Panel/UI/EditorOSCPanels.h"
#include "Panel/UI/EditorOutputPanel.h"
#include "Panel/UI/EditorZirazoSettings.h"
#include "Panel/UI/Librarian/LibrarianMessages.h"
#include "Panel/UI/Librarian/LibrarianNotifications.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace KX {

namespace {

// LoadDroppedDump copies sizeof(record) bytes out of buffers allocated with these constants. If a
// structure grew past its constant, the copy would read beyond the buffer, so a mismatch must stop
// the build.
static_assert(sizeof(PatchMainRecord) == kPatchRecord1Size, "record A is the main patch record");
static_assert(sizeof(PatchSequenceRecord) == kPatchRecord2Size, "record B is the sequence record");

// Gives the required children one shared function and source name, so each binding in Initialize
// adds only its own number.
ChildBindingSite Site(int32_t line)
{
    return {"KX::LEditorPanel::Initialize", "ZirazoEditor/Panel/UI/EditorPanel", line};
}

template <class Payload>
void PostToApplication(const WideChar* name, const Payload& data)
{
    // The data travels inside a reference-counted VX21Payload of its own type. A receiver has to
    // ask for exactly that VX21Payload type, as the handlers below do, or it finds no payload.
    const RCPtr<VX21Payload<Payload>> payload(new VX21Payload<Payload>(data));
    RCPtr<LNotification> notification;
    LNotification::Create(notification, name, ConstRCPtr<LRefCountedObject>(payload));
    // Without an application centre, or when no notification was created, the request is dropped
    // silently.
    if (const RCPtr<LNotificationCenter> center = LFrameworkApp::GetApplicationNotificationCenter(); center && notification)
        center->PostNotification(notification);
}

bool IsNamed(const RCPtr<LNotification>& notification, const WideChar* name)
{
    // The name is interned first, so the test compares identifiers and not text; an empty
    // notification matches no name.
    return notification && notification->GetIdentifier() == InternNotificationName(name);
}

// Every section panel below the control, at any depth, takes the record's reset values; a panel
// whose knobs have no value field in the main record (the sequencer's) keeps its own. A control
// without children is no section (a section holds its controls), so the page's many knobs,
// buttons and labels cost no cast on the way of every received preset.
void GiveResetValuesBelow(const LControl& control, const PatchMainRecord& patch)
{
    for (uint32_t i = 0; i < control.GetChildCount(); ++i) {
        const RCPtr<LControl>& child = control.GetChildAt(i);
        if (!child || child->GetChildCount() == 0)
            continue;
        // The walk goes on below a section that took the values, so sections nested inside another
        // section or a plain container, such as osc1 inside "oscilators", are reached as well.
        if (auto* section = dynamic_cast<ISectionResetValues*>(child.Get()))
            section->SetKnobResetValues(patch);
        GiveResetValuesBelow(*child, patch);
    }
}

template <class Section, class Module>
RCPtr<Section> SectionOf(const RCPtr<Module>& module)
{
    // Casts across from a module interface to the concrete panel. The result is empty when the
    // module is missing or is implemented by another class, so callers must test it.
    return RCPtr<Section>(dynamic_cast<Section*>(module.Get()));
}

} // namespace

LEditorPanel::~LEditorPanel() = default;

HRESULT LEditorPanel::Initialize()
{
    if (const HRESULT base = LScrollView::Initialize(); Failed(base))
        return base;
    // The handler must exist before RegisterHandlers, which registers the application
    // notifications through m_handler.
    CreateHandler();
    m_services = &TakeServices(*this, "KX::LEditorPanel::Initialize");
    m_filter = RequireChild<LEditorFilterPanel>(*this, u"filter", Site(39));
    SetAutoClientExtent(2, 0, 0);
    m_sequencer = RequireChild<LControl>(*this, u"sequencerEditorPanel", Site(41));
    m_pitchWheel = RequireChild<LEditorKnob>(*this, u"pitchWheelKnob", Site(42));
    RegisterHandlers();
    // A knob's reset value starts at 0.0, the low end. Setting it to 0.5 makes the wheel spring
    // back to the middle of its 0 to 1 range, and the next line puts it there from the start.
    m_pitchWheel->SetResetValue(0.5);
    m_pitchWheel->SetNormalizedValue(0.5);
    return S_OK;
}

void LEditorPanel::RegisterHandlers()
{
    const RCPtr<LNotificationDistributor> center(LFrameworkApp::GetApplicationNotificationCenter().Get());
    Listen(m_pitchWheel, NID_VALUE_CHANGE, &LEditorPanel::OnPitchWheelValueChangedNotification);
    // Only the two registrations on the application centre depend on it; the listeners on the
    // page's own controls are set with or without one.
    if (center) {
        m_handler->RegisterNotification(&LEditorPanel::OnPitchWheelMovedNotification, center,
                                        VX21_PITCH_WHEEL_MOVED_NOTIFICATION, 0);
        m_handler->RegisterNotification(&LEditorPanel::OnHoldButtonStateChangedNotification, center,
                                        VX21_HOLD_BUTTON_STATE_CHANGED_NOTIFICATION, 0);
    }
    // The release of the mouse shares its handler with the wheel movements reported through the
    // centre; the handler tells the two apart by the notification's name.
    Listen(m_pitchWheel, NID_MOUSE_UP, &LEditorPanel::OnPitchWheelMovedNotification);
    // The hold button belongs to the octave section but is served here, so it is fetched through
    // that panel. Without the section, nothing listens to the button.
    if (const RCPtr<LEditorKBOctavePanel> octave = FindKBOctavePanel())
        Listen(RCPtr<LControl>(octave->GetHoldButton().Get()), NID_VALUE_CHANGE,
               &LEditorPanel::OnHoldButtonValueChangedNotification);
}

// ------------------------------------------------------------ the sections

RCPtr<IFilterParameters> LEditorPanel::GetFilterParameters() { return RCPtr<IFilterParameters>(m_filter.Get()); }
RCPtr<ILFO1> LEditorPanel::GetLFO1() { return FindChild<ILFO1>(*this, u"lfo1"); }
RCPtr<ILFO2> LEditorPanel::GetLFO2() { return FindChild<ILFO2>(*this, u"lfo2"); }
RCPtr<IEnvelopes> LEditorPanel::GetEnvelopes() { return FindChild<IEnvelopes>(*this, u"envelopes"); }

// The oscillators sit one level deeper than the other sections, so the container is found first.
// Its name is spelled "oscilators" and must stay equal to the child's name, or both oscillator
// getters return empty.
RCPtr<IOSC1> LEditorPanel::GetOSC1()
{
    const RCPtr<LControl> oscillators = GetChildControl(Text(u"oscilators"));
    return oscillators ? FindChild<IOSC1>(*oscillators, u"osc1") : RCPtr<IOSC1>();
}

RCPtr<IOSC2> LEditorPanel::GetOSC2()
{
    const RCPtr<LControl> oscillators = GetChildControl(Text(u"oscilators"));
    return oscillators ? FindChild<IOSC2>(*oscillators, u"osc2") : RCPtr<IOSC2>();
}

RCPtr<IMixer> LEditorPanel::GetMixer() { return FindChild<IMixer>(*this, u"mixerSettings"); }
RCPtr<IOutput> LEditorPanel::GetOutput() { return FindChild<IOutput>(*this, u"output"); }
RCPtr<IZirazoSettings> LEditorPanel::GetZirazoSettings() { return FindChild<IZirazoSettings>(*this, u"zirazoSettings"); }

RCPtr<IModulatation> LEditorPanel::GetModulatation(uint32_t index)
{
    const RCPtr<LControl> modulations = GetChildControl(Text(u"modulations"));
    // Refuses an index past the last slot before a child name is built from it.
    if (!modulations || index >= kModulationSourceCount)
        return {};
    // The index counts from 0 but the child names count from 1: index 0 looks for "modSource1" and
    // index 4 for "modSource5".
    return RCPtr<IModulatation>(dynamic_cast<IModulatation*>(
        modulations->GetChildControl(Text(u"modSource") + Text::FromInt(static_cast<int32_t>(index + 1))).Get()));
}

RCPtr<IArp> LEditorPanel::GetArp() { return FindChild<IArp>(*this, u"arp"); }
RCPtr<IKeyboardOctave> LEditorPanel::GetKeyboardOctave() { return FindChild<IKeyboardOctave>(*this, u"kbOctave"); }
RCPtr<IModWheel> LEditorPanel::GetModWheel() { return FindChild<IModWheel>(*this, u"modWheel"); }

RCPtr<LEditorKBOctavePanel> LEditorPanel::FindKBOctavePanel()
{
    return SectionOf<LEditorKBOctavePanel>(GetKeyboardOctave());
}

// ------------------------------------------------------------ the pitch wheel and hold

int LEditorPanel::OnPitchWheelValueChangedNotification(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>&)
{
    // The position is posted unscaled, so 0.5 stands for the wheel at rest.
    if (m_pitchWheel)
        PostToApplication(NID_TRIGGER_PITCH_BEND_ON_DEVICE_REQ,
                          TriggerPitchBendOnDeviceNotificationData{m_pitchWheel->GetNormalizedValue()});
    return 1;
}

int LEditorPanel::OnPitchWheelMovedNotification(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>& notification)
{
    if (!m_pitchWheel)
        return 1;
    // On release the wheel goes back to its reset value with its notifications still on. The value
    // change this causes runs through OnPitchWheelValueChangedNotification, so the bend is also
    // taken back on the device.
    if (IsNamed(notification, NID_MOUSE_UP)) {
        m_pitchWheel->ApplyResetValue();
        return 1;
    }
    const auto* moved = NotificationPayload<VX21Payload<VX21DevicePitchWheelMovedNotificationData>>(notification);
    if (!moved)
        return 1;
    // Holds back the wheel's value notification until the function returns. Without it, a movement
    // that came from the device would be posted straight back as a new pitch bend request.
    CAutoNotificationDisabler<LEditorPanel> quiet(m_handler, RCPtr<LNotificationDistributor>(m_pitchWheel.Get()),
                                                  NID_VALUE_CHANGE);
    m_pitchWheel->SetNormalizedValue(moved->position);
    return 1;
}

int LEditorPanel::OnHoldButtonValueChangedNotification(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>&)
{
    const RCPtr<LEditorKBOctavePanel> octave = FindKBOctavePanel();
    // The button's position is turned into a held flag, with 0.5 and above counting as held: 1.0
    // posts true and 0.0 posts false.
    if (octave && octave->GetHoldButton())
        PostToApplication(NID_TRIGGER_HOLD_BUTTON_ON_DEVICE_REQ,
                          TriggerHoldOnDeviceNotificationData{octave->GetHoldButton()->GetNormalizedValue() >= 0.5});
    return 1;
}

int LEditorPanel::OnHoldButtonStateChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    // A notification that this panel itself distributes is ignored, so only states from elsewhere
    // set the button.
    if (distributor.Get() == static_cast<LNotificationDistributor*>(this))
        return 1;
    const RCPtr<LEditorKBOctavePanel> octave = FindKBOctavePanel();
    const auto* state = NotificationPayload<VX21Payload<HoldStateOnDeviceChangedNotificationData>>(notification);
    // The button, its section and a payload of the expected type are all needed; if one is absent
    // the button keeps its state.
    if (octave && octave->GetHoldButton() && state)
        octave->GetHoldButton()->SetChecked(state->held);
    return 1;
}

// ------------------------------------------------------------ reset values from a patch

HRESULT LEditorPanel::UpdateFromPatchRecord(const PatchMainRecord& patch)
{
    // The walk starts at the page's children, so one call covers the whole page. It succeeds even
    // when no section took the values.
    GiveResetValuesBelow(*this, patch);
    return S_OK;
}

// ------------------------------------------------------------ views and the overlay

HRESULT LEditorPanel::SetViewMode(int32_t mode)
{
    // The mode is checked before anything is shown or hidden, so a refused value leaves the
    // current view whole.
    if (mode != kEditorView && mode != kSequencerView)
        return E_INVALIDARG;
    const bool sequencer = mode == kSequencerView;
    const RCPtr<IModulatation> firstSource = GetModulatation(0);
    auto* settings = dynamic_cast<LControl*>(GetZirazoSettings().Get());
    // The container of the modulation slots is reached as the parent of the first slot. If that
    // slot is missing, the container's visibility stays as it is.
    LControl* modulations = firstSource ? dynamic_cast<LControl*>(firstSource.Get())->GetParent() : nullptr;
    const RCPtr<LEditorArpPanel> arp = SectionOf<LEditorArpPanel>(GetArp());
    const RCPtr<LControl> productImage = GetChildControl(Text(u"productImage"));
    // Every part below is optional and switched on its own. The sequencer panel appears exactly
    // when the settings and the modulations disappear, while the arpeggiator stays and is only
    // told the mode.
    if (m_sequencer)
        m_sequencer->SetVisible(sequencer);
    if (settings)
        settings->SetVisible(!sequencer);
    if (modulations)
        modulations->SetVisible(!sequencer);
    if (arp)
        arp->SetSequencerMode(static_cast<uint32_t>(mode));
    // The mode number doubles as the number of the picture's look, so changing the view constants
    // would also change which look is drawn.
    if (productImage)
        productImage->ShowLook(mode);
    return S_OK;
}

HRESULT LEditorPanel::ShowBlockEditorLabel(bool show)
{
    const RCPtr<LControl> label = GetChildControl(Text(u"blockEditorLabel"));
    // A page without the label counts as success, since there is nothing to show or hide.
    if (!label)
        return S_OK;
    label->SetVisible(show);
    // Hiding the overlay asks for an immediate redraw of the whole window, so that what it covered
    // is painted again; showing it needs no such step here.
    if (!show)
        RepaintWholeWindow();
    return S_OK;
}

void LEditorPanel::SetBlockEditorFirmware(const WideString& refusedVersion, bool silent)
{
    const RCPtr<LControl> label = GetChildControl(Text(u"blockEditorLabel"));
    // The conditional yields a temporary pointer, which the const reference keeps alive to the end
    // of the function.
    const ConstRCPtr<LStringTable>& table = label ? label->GetStringTable() : ConstRCPtr<LStringTable>();
    // A refused version outranks silence: with version "1.0" and silent true the text is
    // FIRMWARE_TOO_OLD. NOT_ANSWERING needs an empty version, and LABEL is left when neither
    // applies.
    const char16_t* id = !refusedVersion.IsEmpty() ? u"FIRMWARE_TOO_OLD" : silent ? u"NOT_ANSWERING" : u"LABEL";
    WideString text;
    // Without a label, a string table or an entry for the id, the label keeps its earlier text.
    if (!table || !table->GetString(WideString(id), text))
        return;
    // The placeholder is filled in only when there is a version to name; the other two texts are
    // used as they are stored.
    if (!refusedVersion.IsEmpty())
        text.Replace(WideString(u"%s"), refusedVersion);
    label->SetText(text);
}

void LEditorPanel::RepaintWholeWindow()
{
    const RCPtr<LRootWindow>& window = GetRootWindow();
    IRootWindowGeometry* geometry = window ? window->GetOSGeometry() : nullptr;
    RectT<int32_t> client{};
    // Without a window, its geometry or a readable client area there is no extent to repaint, so
    // nothing is invalidated.
    if (!geometry || Failed(geometry->GetClientRect(client)))
        return;
    // Converting a double outside the int32_t range is undefined in C++, so the extent is rounded
    // and limited before the cast.
    const auto clamp = [](double extent) {
        return static_cast<int32_t>(std::clamp(std::round(extent), double(INT32_MIN), double(INT32_MAX)));
    };
    // Only the size of the client area is used; the rectangle starts at 0, 0. Marking comes before
    // RedrawNow, so that the immediate redraw finds the whole area marked.
    window->Invalidate(RectT<int32_t>{0, 0, clamp(client.width), clamp(client.height)});
    if (IWindowOSServices* services = window->GetOSServices())
        services->RedrawNow();
}

// ------------------------------------------------------------ file drops

// The preset files' extension as a file name's ending reads it (no dot), the device view's own.
WideString LEditorPanel::GetZirazoFileExtension() { return WideString(LDeviceView::kZirazoFileExtensionName); }

bool LEditorPanel::QueryDropFiles(const WideStringArray& files)
{
    const RectT<double> rect = GetRect();
    // A hidden panel, one not laid out yet or one without area takes no drop.
    if (!GetLayout() || !GetLayout()->visible || rect.width <= 0 || rect.height <= 0)
        return false;
    if (files.GetCount() != 1)
        return false;
    const WideString& path = *files.GetAt(0);
    // Only the file name is judged here. Whether a dump can really be read shows in DropFiles,
    // after the user has agreed.
    return HasFileExtension(path, GetZirazoFileExtension()) || HasFileExtension(path, WideString(kSysexFileExtension));
}

HRESULT LEditorPanel::DropFiles(const WideStringArray& files)
{
    // The count is tested again because GetAt(0) below needs a file. The result is 1 on every
    // path, so it does not tell the caller whether anything was loaded.
    if (files.GetCount() != 1)
        return 1;
    IApplicationServices& services = HandedServices(m_services, *this, "KX::LEditorPanel::DropFiles");
    // The question comes before the file is opened, and any answer but yes leaves the current
    // preset alone.
    if (services.ShowMessageBox(WideString(kOpenFileQuestion), WideString(kOpenFileCaption), Platform::MessageBoxType::kYesNo)
        != Platform::MessageBoxResult::kYes)
        return 1;
    const WideString path = *files.GetAt(0);
    // The two file types take different routes: a dump is read here and a failure is shown with
    // its path, while a preset file is only handed on.
    if (HasFileExtension(path, WideString(kSysexFileExtension))) {
        if (!LoadDroppedDump(path))
            services.ShowMessageBox(WideString::Format(kInvalidDumpFormat, path.GetConstBuffer()),
                                    WideString(kOpenFileCaption), Platform::MessageBoxType::kIconError);
    } else if (HasFileExtension(path, GetZirazoFileExtension()))
        PostLoadZirazoFile(path);
    return 1;
}

bool LEditorPanel::LoadDroppedDump(const WideString& path)
{
    std::vector<uint8_t> recordA(kPatchRecord1Size), recordB(kPatchRecord2Size);
    HRESULT read = E_FAIL;
    // Reading may fail by exception or by result code. Both end in a log line and false, so for a
    // standard exception DropFiles still gets to show its message.
    try {
        read = ReadSysexDumpFile(path, recordA.data(), recordB.data());
    } catch (const std::exception& error) {
        DebugLog::Instance().Narrow() << "Dropped dump not read: " << error.what() << std::endl;
        return false;
    }
    if (Failed(read)) {
        DebugLog::Instance().Narrow() << "Dropped dump not loaded: " << path.ToNarrow().GetConstBuffer() << std::endl;
        return false;
    }
    PatchMainRecord patch;
    PatchSequenceRecord sequence;
    // The bytes are copied into real record objects instead of being viewed through a cast
    // pointer, which avoids alignment and aliasing trouble.
    std::memcpy(&patch, recordA.data(), sizeof patch);
    std::memcpy(&sequence, recordB.data(), sizeof sequence);
    if (LRootModuleEngine* engine = FindEngine(*this)) {
        // A file may hold any words that decode: held to the parameters' ranges, as in the library.
        EngineValueTarget direct(*engine);
        // The clamping target wraps the direct one, so it must be declared after it and is
        // destroyed before it.
        RangeClampedTarget clamped(direct);
        LoadPatchIntoEngine(*engine, patch, sequence, &clamped);
    }
    return true;
}

// Takes only the path and returns nothing, so DropFiles shows no error box of its own on this
// route.
void LEditorPanel::PostLoadZirazoFile(const WideString& path)
{
    PostLoadZirazoFileInLiveEditor(path);
}

} // namespace KX
