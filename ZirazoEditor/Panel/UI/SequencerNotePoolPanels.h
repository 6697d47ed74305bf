#pragma once
// The sequencer's note pool, up to sixteen notes:
//   - KX::LSequencerNotePoolNotePanel ("ZirazoEditor.SequenceEditorPanel.NotePoolNotePanel"),
//     one entry and the view of one NotePool module: a note list, and a remove button that
//     delete mode shows in the list's place. An empty entry is hidden.
//   - KX::LSequencerNotePoolPanel ("PrestEditor.SequenceEditorPanel.NotePoolPanel", the
//     descriptor's spelling), the list of the entries note1 to note16: it marks an entry in use
//     for recording, lays the entries out for delete mode and removes an entry when asked.
// The list reads and writes the entries' parameters through the engine itself; an entry's own
// note choice goes through the root of its window.

#include "DeviceControl/GeneratedCode/Engine/Src/NotePool.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "Panel/UI/EditorSectionPanel.h"

#include <optional>

inline constexpr KX::WideChar NID_REMOVE_NOTE_POOL_NOTE_REQ[] = u"NID_REMOVE_NOTE_POOL_NOTE_REQ";

namespace KX {

class LSequencerNotePoolNotePanel : public LEditorSectionPanel<LSequencerNotePoolNotePanel, INotePool> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.SequenceEditorPanel.NotePoolNotePanel";

    LSequencerNotePoolNotePanel(LControl* parent, const Text& name) : LEditorSectionPanel(parent, name) {}

    HRESULT Initialize() override;
    // Takes the entry's place in the view tree; until then the entry answers no id.
    void SetFirstParamID(LParameterizedModule* parent, uint32_t firstParamId, uint32_t instanceIndex) override;
    // Offset 0 shows the entry for 0 and hides it otherwise; offset 1 selects the note. Always 1.
    int32_t SetParamValueLocal(const Key& key, const Value& value, bool fromDevice) override;

    bool IsPlaced() const noexcept { return m_placed; }
    RCPtr<LComboBox> GetNoteComboBox() const { return Attached<LComboBox>(eNote); }
    const RCPtr<LButton>& GetRemoveButton() const noexcept { return m_remove; }

    // The note list; the remove button is the entry's.
    static const SectionTable& ControlTable();

    // The note list's dispatch, once the entry has its place.
    int OnNoteSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                           const RCPtr<LNotification>& notification);
    int OnRemoveClickedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                    const RCPtr<LNotification>& notification);

protected:
    ~LSequencerNotePoolNotePanel() override = default;

private:
    RCPtr<LButton> m_remove;
    bool m_placed = false;
};

class LSequencerNotePoolPanel : public LViewWithHandler<LSequencerNotePoolPanel, LPanel> {
public:
    static constexpr char16_t kSkinClassName[] = u"PrestEditor.SequenceEditorPanel.NotePoolPanel";
    static constexpr uint32_t kEntryCount = LNotePool::kInstanceCount;

    LSequencerNotePoolPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    HRESULT Initialize() override;
    // Writes 0 (holds a note) to the entry's empty flag through the engine and returns the
    // engine's result; E_INVALIDARG above 15, E_FAIL for an entry that has no place yet.
    HRESULT SetEntryInUse(uint32_t index);
    // Delete mode shows each used entry's remove button, labelled with its note's name, in the
    // place of its note list; normal mode the lists. Empty entries are hidden in both.
    void SetDeleteMode(bool on);
    // What a click on entry index's remove button does: the entries after it, empty flags with
    // their notes, move down by one place and the last entry becomes empty.
    void RemoveEntry(uint32_t index);

    uint32_t GetEntryCount() const noexcept { return m_entries.GetCount(); }
    RCPtr<LSequencerNotePoolNotePanel> GetEntry(uint32_t index) const;

    int OnRemoveNoteRequestNotification(const RCPtr<LNotificationDistributor>& distributor,
                                        const RCPtr<LNotification>& notification);

protected:
    ~LSequencerNotePoolPanel() override;

private:
    // The entry's parameter at the offset read from the engine; none when the read fails or the
    // entry has no place yet.
    std::optional<VariantFast> ReadEntryParam(uint32_t index, uint32_t offset) const;
    HRESULT WriteEntryParam(uint32_t index, uint32_t offset, const VariantFast& value) const;
    void ChangeEntryParam(uint32_t index, uint32_t offset, int16_t value) const;
    void CopyEntryParam(uint32_t from, uint32_t to, uint32_t offset) const;
    void LayOutEntry(LSequencerNotePoolNotePanel& entry, uint32_t index, bool deleteMode);

    RCPtrArray<LSequencerNotePoolNotePanel, 1, 0> m_entries;
};

} // namespace KX
