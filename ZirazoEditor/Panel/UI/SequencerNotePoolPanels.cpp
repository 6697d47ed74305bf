/*
 * Shows the note pool's entries and edits them through the engine, which holds the actual state;
 * the list panel keeps no copy of notes or flags. A click on an entry's remove button becomes a
 * notification carrying the entry's index, and the list panel answers by shifting the later
 * entries down through parameter reads and writes, then laying all entries out again. Reads and
 * writes need an engine and an entry that already has its parameter ids, so SetFirstParamID must
 * have run on an entry before it takes part.
 */
#include "Panel/UI/SequencerNotePoolPanels.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ObjectBase/Holder.h"
#include "KXFramework/Controls/List/ListBox.h"
#include "Panel/Engine/ParamValueConversion.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/UI/SequencerStepEditPanel.h"

#include <algorithm>

namespace KX {

namespace {

constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/SequencerNotePoolPanels";
constexpr const char* kEntryInitializeName = "KX::LSequencerNotePoolNotePanel::Initialize";

// The remove button (line 39) is bound after it.
constexpr SectionRow kEntryRows[] = {
    {INotePool::eNote, SectionControl::ComboBox, 38},
};

} // namespace

// ---------------------------------------------------------------- one entry

const SectionTable& LSequencerNotePoolNotePanel::ControlTable()
{
    static constexpr SectionTable kTable = MakeSectionTable(kEntryRows, kEntryInitializeName, kSourcePath);
    return kTable;
}

HRESULT LSequencerNotePoolNotePanel::Initialize()
{
    BeginInitialize();
    AttachRows(ControlTable());
    m_remove = RequireChild<LButton>(*this, u"removeButton", {kEntryInitializeName, kSourcePath, 39});
    // Selections go through the panel's own handler instead of straight to the section's dispatch,
    // so that they can be held back until the entry is placed.
    ListenToAttachments(&LSequencerNotePoolNotePanel::OnNoteSelectionChangedNotification);
    Listen(m_remove, NID_LEFT_CLICK, &LSequencerNotePoolNotePanel::OnRemoveClickedNotification);
    // The combo box exists only once AttachRows has run. The position of a name in this list
    // serves as the note number, which LayOutEntry relies on when it looks up a label.
    FillNoteNames(*GetNoteComboBox());
    return S_OK;
}

void LSequencerNotePoolNotePanel::SetFirstParamID(LParameterizedModule* parent, uint32_t firstParamId,
                                                  uint32_t instanceIndex)
{
    INotePool::SetFirstParamID(parent, firstParamId, instanceIndex);
    m_placed = true;
}

int32_t LSequencerNotePoolNotePanel::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    // The flag says empty, not used, so the test is inverted: 0 shows the entry and any other
    // value hides it.
    if (OffsetOf(key) == eEmpty)
        SetVisible(ParamValueToControlValue(key, value) == 0.0);
    else
        ShowAttached(key, value);
    return 1;
}

int LSequencerNotePoolNotePanel::OnNoteSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    // Before placement there is no valid parameter id to write the choice to, so the change is
    // swallowed and reported as handled.
    return m_placed ? OnAttachedControlNotification(distributor, notification) : 1;
}

int LSequencerNotePoolNotePanel::OnRemoveClickedNotification(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>&)
{
    // The entry only asks for its removal, since removing it changes its neighbours too. The index
    // travels in the payload, so the list need not work out which entry sent it.
    const RCPtr<LHolder<unsigned int>> holder(new LHolder<unsigned int>());
    **holder = GetInstanceIndex();
    RCPtr<LNotification> notification;
    LNotification::Create(notification, NID_REMOVE_NOTE_POOL_NOTE_REQ, ConstRCPtr<LRefCountedObject>(holder));
    if (notification)
        SendNotification(notification);
    return 1;
}

// ---------------------------------------------------------------- the list

LSequencerNotePoolPanel::~LSequencerNotePoolPanel() = default;

HRESULT LSequencerNotePoolPanel::Initialize()
{
    if (const HRESULT base = LPanel::Initialize(); Failed(base))
        return base;
    CreateHandler();
    const ChildBindingSite site{"KX::LSequencerNotePoolPanel::Initialize", kSourcePath, 43};
    for (uint32_t n = 1; n <= kEntryCount; ++n) {
        // Child names count from 1 while entries count from 0: note1 is entry 0 and note16 is
        // entry 15.
        const WideString name = WideString::Format(u"note%d", static_cast<int32_t>(n));
        const RCPtr<LSequencerNotePoolNotePanel> entry =
            RequireChild<LSequencerNotePoolNotePanel>(*this, name.GetConstBuffer(), site);
        m_entries.Add(entry);
        Listen(entry, NID_REMOVE_NOTE_POOL_NOTE_REQ, &LSequencerNotePoolPanel::OnRemoveNoteRequestNotification);
    }
    return S_OK;
}

RCPtr<LSequencerNotePoolNotePanel> LSequencerNotePoolPanel::GetEntry(uint32_t index) const
{
    return index < m_entries.GetCount() ? *m_entries.GetAt(index) : RCPtr<LSequencerNotePoolNotePanel>();
}

std::optional<VariantFast> LSequencerNotePoolPanel::ReadEntryParam(uint32_t index, uint32_t offset) const
{
    const RCPtr<LSequencerNotePoolNotePanel> entry = GetEntry(index);
    LRootModuleEngine* engine = FindEngine(*this);
    if (!entry || !entry->IsPlaced() || !engine)
        return std::nullopt;
    VariantFast value;
    // A successful call that leaves the variant empty counts as a failed read, so callers never
    // take a missing value for 0.
    if (engine->GetParamValue(LParameterizedModule::MakeKey(entry->GetFirstParamID() + offset), value) < 0
        || value.IsEmpty())
        return std::nullopt;
    return value;
}

// An index out of range gives a null entry and so E_FAIL, the same result as for an unplaced entry
// or no engine.
HRESULT LSequencerNotePoolPanel::WriteEntryParam(uint32_t index, uint32_t offset, const VariantFast& value) const
{
    const RCPtr<LSequencerNotePoolNotePanel> entry = GetEntry(index);
    LRootModuleEngine* engine = FindEngine(*this);
    if (!entry || !entry->IsPlaced() || !engine)
        return E_FAIL;
    return engine->SetParamValue(LParameterizedModule::MakeKey(entry->GetFirstParamID() + offset), value);
}

HRESULT LSequencerNotePoolPanel::SetEntryInUse(uint32_t index)
{
    if (index >= kEntryCount)
        return E_INVALIDARG;
    return WriteEntryParam(index, INotePool::eEmpty, VariantFast(int16_t(0)));
}

void LSequencerNotePoolPanel::LayOutEntry(LSequencerNotePoolNotePanel& entry, uint32_t index, bool deleteMode)
{
    const std::optional<VariantFast> empty = ReadEntryParam(index, INotePool::eEmpty);
    // An unreadable flag leaves the entry looking as it did, rather than guessing whether it is in
    // use.
    if (!empty)
        return;
    if (empty->GetUInt16() != 0) {
        entry.SetVisible(false);
        return;
    }
    const RCPtr<LComboBox>& list = entry.GetNoteComboBox();
    const RCPtr<LButton>& remove = entry.GetRemoveButton();
    if (list)
        list->SetVisible(!deleteMode);
    if (const std::optional<VariantFast> note = ReadEntryParam(index, INotePool::eNote); note && remove) {
        // The note number is used as the item index, so note 60 takes the text of item 60. A
        // number outside the list, or no list at all, gives an empty label instead of an invalid
        // lookup.
        const RCPtr<LListBox> items = list ? list->GetListBox() : RCPtr<LListBox>();
        const int32_t item = note->GetInt32();
        remove->SetText(items && item >= 0 && item < items->GetItemCount() ? items->GetItemText(item) : WideString());
    }
    if (remove)
        remove->SetVisible(deleteMode);
    // The entry appears last, after its list, label and button have been set for the mode.
    entry.SetVisible(true);
}

// Every call reads flags and notes again, so calling it with the mode already in force refreshes
// the display. RemoveEntry depends on that.
void LSequencerNotePoolPanel::SetDeleteMode(bool on)
{
    for (uint32_t index = 0; index < m_entries.GetCount(); ++index)
        if (const RCPtr<LSequencerNotePoolNotePanel> entry = GetEntry(index))
            LayOutEntry(*entry, index, on);
}

void LSequencerNotePoolPanel::ChangeEntryParam(uint32_t index, uint32_t offset, int16_t value) const
{
    // Only what changes is written, each write being a message to the instrument.
    const std::optional<VariantFast> current = ReadEntryParam(index, offset);
    // When the current value cannot be read, the write is still attempted, because equality cannot
    // be shown.
    if (!current || current->GetInt16() != value)
        WriteEntryParam(index, offset, VariantFast(value));
}

void LSequencerNotePoolPanel::CopyEntryParam(uint32_t from, uint32_t to, uint32_t offset) const
{
    // If the source cannot be read, the target keeps its value.
    if (const std::optional<VariantFast> source = ReadEntryParam(from, offset))
        ChangeEntryParam(to, offset, source->GetInt16());
}

// Removing entry 3 of 16 copies entries 4 to 15 onto 3 to 14 and marks entry 15 empty. Removing
// entry 15 skips the loop and just sets its flag.
void LSequencerNotePoolPanel::RemoveEntry(uint32_t removed)
{
    const uint32_t count = std::min<uint32_t>(m_entries.GetCount(), kEntryCount);
    if (removed >= count)
        return;
    // Every later entry, its empty flag with its note, moves down one place, so gaps keep their
    // places among the notes; the last entry becomes empty.
    for (uint32_t j = removed; j + 1 < count; ++j) {
        CopyEntryParam(j + 1, j, INotePool::eEmpty);
        CopyEntryParam(j + 1, j, INotePool::eNote);
    }
    // Only the flag is set; the last entry's old note number stays stored but hidden.
    ChangeEntryParam(count - 1, INotePool::eEmpty, 1);
    // Remove buttons are shown in delete mode, so the mode is kept on, and the labels and
    // visibility are rebuilt from the shifted values.
    SetDeleteMode(true);
}

int LSequencerNotePoolPanel::OnRemoveNoteRequestNotification(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>& notification)
{
    const auto* holder = notification ? dynamic_cast<const LHolder<unsigned int>*>(notification->GetPayload().Get()) : nullptr;
    // A payload of another type or an empty holder is ignored; the index itself is checked in
    // RemoveEntry.
    if (holder && holder->Get())
        RemoveEntry(**holder);
    return 1;
}

} // namespace KX
