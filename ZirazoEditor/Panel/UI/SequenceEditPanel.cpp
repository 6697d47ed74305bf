/*
 * Turns sequencer page changes, parameter values and played keys into bindings and writes between
 * the panel's child controls and the engine. A checked page button leads to BindPage, which gives
 * the step editors new parameter ids and has the engine publish those parameters; SetParamValue
 * then routes arriving values by id to the editor that holds them. Keys from the instrument and
 * from the on-screen keyboard both end in RecordNotePoolNote, which shares one record cursor.
 * Initialize has to fill the child lists first, and binding has no effect until SetFirstParamID
 * has placed the panel.
 */
#include "Panel/UI/SequenceEditPanel.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ObjectBase/Holder.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "Panel/Engine/ParamValueConversion.h"
#include "Panel/Engine/ParamValuesExOps.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/UI/EditorArpPanel.h"
#include "Panel/UI/VirtualKeyboardPanel.h"

namespace KX {

namespace {

constexpr const char* kInitializeName = "KX::LSequenceEditPanel::Initialize";
constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/SequenceEditPanel";

ChildBindingSite Site(int32_t line)
{
    return {kInitializeName, kSourcePath, line};
}

// Bound before the pages (from line 44). The step count goes out in the up-down's own units.
constexpr SectionRow kSequenceRows[] = {
    {ISequence::eNumSteps, SectionControl::UpDown, 41},
    {ISequence::eGateProbability, SectionControl::Knob, 42},
    {ISequence::eNoteProbability, SectionControl::Knob, 43},
};

// An index past the end gives a null pointer instead of a read outside the list, so callers test
// the result and need no range check of their own.
template <class T>
RCPtr<T> ItemAt(const RCPtrArray<T, 1, 0>& list, uint32_t index)
{
    return index < list.GetCount() ? *list.GetAt(index) : RCPtr<T>();
}

// Children of another type fail the cast and are skipped. A list index is therefore the position
// among the children of type T, not among all children of the parent.
template <class T>
void CollectChildrenOf(const LControl& parent, RCPtrArray<T, 1, 0>& list)
{
    for (uint32_t index = 0; index < parent.GetChildCount(); ++index)
        if (const RCPtr<T> child(dynamic_cast<T*>(parent.GetChildAt(index).Get())); child)
            list.Add(child);
}

} // namespace

LSequenceEditPanel::~LSequenceEditPanel() = default;

HRESULT LSequenceEditPanel::Initialize()
{
    BeginInitialize();
    AttachRows(ControlTable());
    m_stepsButtons = RequireChild<LPanel>(*this, u"stepsButtons", Site(44));
    m_stepsPanel = RequireChild<LPanel>(*this, u"stepsPanel", Site(45));
    m_notePool = RequireChild<LSequencerNotePoolPanel>(*this, u"notePoolPanel", Site(46));
    m_deleteButton = RequireChild<LButton>(*this, u"notePoolDelButton", Site(49));
    m_recordButton = RequireChild<LButton>(*this, u"notePoolRecButton", Site(50));

    Listen(m_recordButton, NID_VALUE_CHANGE, &LSequenceEditPanel::OnRecordButtonValueChangedNotification);
    Listen(m_deleteButton, NID_VALUE_CHANGE, &LSequenceEditPanel::OnDeleteButtonValueChangedNotification);
    ListenToAttachments();
    // These three notifications come from the application's center rather than from a child
    // control, so the page change and the keys reach the panel whoever posts them there.
    if (const RCPtr<LNotificationCenter> center = LFrameworkApp::GetApplicationNotificationCenter()) {
        const RCPtr<LNotificationDistributor> source(center.Get());
        m_handler->RegisterNotification(&LSequenceEditPanel::OnSeqPageChangedNotification, source, NID_SEQ_PAGE_CHANGED, 0);
        m_handler->RegisterNotification(&LSequenceEditPanel::OnVirtualKeyNotification, source,
                                        NID_VIRTUAL_MIDI_KEYBOARD_PRESS_NOTIFICATION, 0);
        m_handler->RegisterNotification(&LSequenceEditPanel::OnInstrumentKeyNotification, source,
                                        VX21_KEY_PRESS_NOTIFICATION, 0);
    }
    // Dereferences the step and note pool panels, so it has to come after the RequireChild calls
    // above.
    CollectChildren();
    GetNumStepsNumUpDown()->SetRange(1.0, static_cast<double>(kStepCount), 0);
    return S_OK;
}

// Child order carries meaning here: a button's position is its page number, an editor's position
// is its offset within the page, and a note panel's position is its pool entry. The LStep modules
// are created for every step of the sequence, independent of how many editors exist to show them.
void LSequenceEditPanel::CollectChildren()
{
    CollectChildrenOf(*m_stepsButtons, m_pageButtons);
    for (uint32_t index = 0; index < m_pageButtons.GetCount(); ++index)
        Listen(*m_pageButtons.GetAt(index), NID_VALUE_CHANGE, &LSequenceEditPanel::OnPageButtonValueChangedNotification);
    CollectChildrenOf(*m_stepsPanel, m_stepEditors);
    CollectChildrenOf(*m_notePool, m_notePanels);
    for (uint32_t i = 0; i < kStepCount; ++i)
        m_steps.Add(LStep::Create());
}

// Checking the button raises its value change and so reaches BindPage. If the panel has no ids
// yet, that call does nothing and SetFirstParamID binds the checked page later.
HRESULT LSequenceEditPanel::RegisterNotifications()
{
    if (const RCPtr<LButton> first = GetPageButton(0))
        first->SetChecked(true);
    return LEditorSectionPanel::RegisterNotifications();
}

void LSequenceEditPanel::SetFirstParamID(LParameterizedModule* parent, uint32_t firstParamId, uint32_t instanceIndex)
{
    // The ids must be stored and m_placed set before BindPage runs, since it computes from
    // GetFirstParamID and returns at once while m_placed is false.
    ISequence::SetFirstParamID(parent, firstParamId, instanceIndex);
    m_placed = true;
    // A page checked before the panel had its ids bound nothing; it is bound now. A panel inside
    // another control's window gets no RegisterNotifications of its own, so with no page checked
    // yet the first one is checked here, which binds it.
    if (const int32_t page = GetShownPage(); page >= 0)
        BindPage(static_cast<uint32_t>(page));
    else if (const RCPtr<LButton> first = GetPageButton(0))
        first->SetChecked(true);
}

// Hands out the step's module, not its editor, so steps of pages that are not shown are available
// as well.
RCPtr<IStep> LSequenceEditPanel::GetStep(uint32_t index)
{
    return index < kStepCount ? RCPtr<IStep>(ItemAt(m_steps, index).Get()) : RCPtr<IStep>();
}

// Unlike the steps, the note panels are themselves the modules, so the pool entry returned is also
// the control that displays it.
RCPtr<INotePool> LSequenceEditPanel::GetNotePool(uint32_t index)
{
    return index < kNotePoolCount ? RCPtr<INotePool>(ItemAt(m_notePanels, index).Get()) : RCPtr<INotePool>();
}

RCPtr<LSequencerStepEditPanel> LSequenceEditPanel::GetStepEditor(uint32_t index) const
{
    return ItemAt(m_stepEditors, index);
}

RCPtr<LButton> LSequenceEditPanel::GetPageButton(uint32_t index) const
{
    return ItemAt(m_pageButtons, index);
}

int32_t LSequenceEditPanel::GetShownPage() const
{
    for (uint32_t k = 0; k < m_pageButtons.GetCount() && k < kPageCount; ++k)
        if ((*m_pageButtons.GetAt(k))->IsChecked())
            return static_cast<int32_t>(k);
    return -1;
}

// ---------------------------------------------------------------- pages

void LSequenceEditPanel::BindPage(uint32_t page)
{
    // Without a place GetFirstParamID is not yet meaningful, and the editors would be bound to
    // wrong ids.
    if (!m_placed)
        return;
    LRootModuleEngine* engine = FindEngine(*this);
    for (uint32_t e = 0; e < m_stepEditors.GetCount(); ++e) {
        // Editor 3 on page 2 shows step 16 * 2 + 3 = 35, counted from 0.
        const uint32_t step = kStepsPerPage * page + e;
        if (step >= kStepCount)
            break;
        // The steps' parameters lie in consecutive blocks of LStep::kParamCount ids, beginning
        // kFirstStepOffset after the sequence's first id.
        const uint32_t firstId = GetFirstParamID() + kFirstStepOffset + LStep::kParamCount * step;
        (*m_stepEditors.GetAt(e))->SetFirstParamID(this, firstId, step);
        // Asked for after the rebinding, because SetParamValue finds the editor by its new ids.
        // Without it the editor would have no prompt to replace the previous page's values. The
        // range covers the same kOwnParamCount ids that SetParamValue accepts.
        if (engine)
            engine->PublishParamStates(MakeParamDescriptors({static_cast<int32_t>(firstId), static_cast<int32_t>(LSequencerStepEditPanel::kOwnParamCount)}));
    }
}

int LSequenceEditPanel::OnPageButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    // A button being unchecked reports a value below 0.5 and is ignored, so a page switch binds
    // once, for the button that became checked.
    if (!ReadNotifiedValue(notification, value) || value < 0.5)
        return 1;
    // The sender is recognised by address. The cast to the distributor base makes both sides
    // pointers to the same kind of subobject.
    for (uint32_t k = 0; k < m_pageButtons.GetCount() && k < kPageCount; ++k)
        if (distributor.Get() == static_cast<LNotificationDistributor*>(m_pageButtons.GetAt(k)->Get())) {
            BindPage(k);
            break;
        }
    return 1;
}

int LSequenceEditPanel::OnSeqPageChangedNotification(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>& notification)
{
    const auto* holder = notification ? dynamic_cast<const LHolder<unsigned int>*>(notification->GetPayload().Get()) : nullptr;
    if (!holder || !holder->Get())
        return 1;
    // The payload is a page index from 0; one without a button is ignored. Checking the button
    // leaves the binding to its own value change handler, so both ways of changing page share one
    // path.
    if (const RCPtr<LButton> button = **holder < m_pageButtons.GetCount() ? GetPageButton(**holder) : RCPtr<LButton>())
        button->SetChecked(true);
    return 1;
}

// ---------------------------------------------------------------- sequence parameters

const SectionTable& LSequenceEditPanel::ControlTable()
{
    static constexpr SectionTable kTable = MakeSectionTable(kSequenceRows, kInitializeName, kSourcePath);
    return kTable;
}

int32_t LSequenceEditPanel::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    ShowAttached(key, value);
    return 1;
}

int32_t LSequenceEditPanel::SetParamValue(const Key& key, const Value& value, bool fromDevice)
{
    const uint32_t paramId = GetKeyParamID(key);
    for (uint32_t e = 0; e < m_stepEditors.GetCount(); ++e) {
        const RCPtr<LSequencerStepEditPanel>& editor = *m_stepEditors.GetAt(e);
        // The subtraction is unsigned, so one comparison tests both ends of the range: with a
        // first id of 100, id 99 gives 4294967295 and fails like an id beyond the end. IsBound
        // comes first because an unbound editor has no valid first id.
        if (editor->IsBound() && paramId - editor->GetFirstParamID() < LSequencerStepEditPanel::kOwnParamCount) {
            editor->SetParamValueLocal(key, value, fromDevice);
            break;
        }
    }
    return 1;
}

HRESULT LSequenceEditPanel::UpdateFromPatchRecord(const PatchSequenceRecord& record)
{
    SetKnobResetValues(record);
    for (uint32_t e = 0; e < m_stepEditors.GetCount() && e < kStepsPerPage; ++e)
        (*m_stepEditors.GetAt(e))->SetKnobResetValues(record);
    return S_OK;
}

// ---------------------------------------------------------------- recording

bool LSequenceEditPanel::IsRecording() const
{
    return m_recordButton && m_recordButton->IsChecked() && IsDisplayed(false);
}

HRESULT LSequenceEditPanel::RecordNotePoolNote(uint8_t note)
{
    if (note > 127)
        return E_INVALIDARG;
    IRootModule* root = FindRootModule(*this);
    // Limiting the size to the panels found keeps the cursor valid for GetAt below. An empty pool
    // also fails here, so the modulo at the end cannot divide by zero.
    const uint32_t poolSize = std::min(kNotePoolCount, m_notePanels.GetCount());
    if (!root || !m_notePool || m_recordCursor >= poolSize)
        return E_FAIL;
    // The entry is claimed before its note is written. If the engine refuses, no note is sent and
    // the next key tries the same entry again.
    if (m_notePool->SetEntryInUse(m_recordCursor) < 0)
        return E_FAIL;
    const Key noteKey = MakeKey((*m_notePanels.GetAt(m_recordCursor))->GetFirstParamID() + INotePool::eNote);
    root->RequestParamValueChange(noteKey, ControlValueToParamValue(noteKey, note), 0);
    m_recordCursor = (m_recordCursor + 1) % poolSize;
    return S_OK;
}

int LSequenceEditPanel::OnInstrumentKeyNotification(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>& notification)
{
    const auto* key = notification
        ? dynamic_cast<const VX21Payload<VX21MidiKeyPressNotificationData>*>(notification->GetPayload().Get()) : nullptr;
    // Key releases arrive with the same payload type and are dropped, so one stroke fills one
    // entry.
    if (key && key->IsKeyDown() && IsRecording())
        RecordNotePoolNote(key->note);
    return 1;
}

int LSequenceEditPanel::OnVirtualKeyNotification(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>& notification)
{
    if (!IsRecording())
        return 1;
    const auto* press = notification ? dynamic_cast<const VirtualMidiKeyPressPayload*>(notification->GetPayload().Get()) : nullptr;
    if (!press || press->pressed == 0)
        return 1;
    VariantFast octave;
    if (LRootModuleEngine* engine = FindEngine(*this))
        engine->GetParamValue(MakeKey(kKeyboardOctaveParamID), octave);
    // Key index 7 at octave 2 gives 7 + 29 + 24 = 60. A result from 128 to 255 is turned down by
    // RecordNotePoolNote, which leaves the cursor where it is.
    const auto note = static_cast<uint8_t>(press->keyIndex + 29u + 12u * octave.GetUInt8());
    RecordNotePoolNote(note);
    return 1;
}

int LSequenceEditPanel::OnRecordButtonValueChangedNotification(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>&)
{
    // Runs when record is switched on and when it is switched off, without reading the value, so
    // each recording starts again at entry 0 and overwrites from there.
    m_recordCursor = 0;
    return 1;
}

int LSequenceEditPanel::OnDeleteButtonValueChangedNotification(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (!ReadNotifiedValue(notification, value))
        return 1;
    const bool on = value >= 0.5;
    if (m_notePool)
        m_notePool->SetDeleteMode(on);
    // Entering delete mode ends recording, so played keys do not refill the pool while entries are
    // being removed. Leaving delete mode does not switch record back on.
    if (on && m_recordButton)
        m_recordButton->SetChecked(false);
    return 1;
}

} // namespace KX
