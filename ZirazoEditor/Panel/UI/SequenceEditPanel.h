#pragma once
// KX::LSequenceEditPanel ("ZirazoEditor.SequenceEditorPanel"): the sequencer page of the preset
// editor and the view of the Sequence module. It shows the number of steps and the two
// probabilities itself, shows sixteen of the 64 steps at a time through its step editors (four
// radio pages; a page rebinds the editors, then the engine announces their values), and hosts the
// note pool with its record and delete buttons. While record is on, notes played on the
// instrument or on the on-screen keyboard go into the pool at the record cursor.

#include "DeviceControl/GeneratedCode/Engine/Src/Sequence.h"
#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/NumericUpDown.h"
#include "Panel/Engine/PatchRecords.h"
#include "Panel/UI/EditorKnob.h"
#include "Panel/UI/EditorSectionPanel.h"
#include "Panel/UI/SequencerNotePoolPanels.h"
#include "Panel/UI/SequencerStepEditPanel.h"

namespace KX {

class LSequenceEditPanel : public LEditorSectionPanel<LSequenceEditPanel, ISequence> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.SequenceEditorPanel";
    static constexpr uint32_t kStepCount = ModuleIDs::kStep.instances;
    static constexpr uint32_t kStepsPerPage = 16;
    static constexpr uint32_t kPageCount = 4;
    static constexpr uint32_t kNotePoolCount = ModuleIDs::kNotePool.instances;
    static constexpr uint32_t kFirstStepOffset = LStep::kFirstParamID - LSequence::kFirstParamID;
    static constexpr uint32_t kKeyboardOctaveParamID = ModuleIDs::kKeyboardOctave.first;

    LSequenceEditPanel(LControl* parent, const Text& name) : LEditorSectionPanel(parent, name) {}

    HRESULT Initialize() override;
    // Checks the first page button, so the editors show steps 1 to 16 once the panel is attached.
    HRESULT RegisterNotifications() override;
    // Takes the place in the view tree, then binds the editors to the page checked so far (the
    // first page when none is).
    void SetFirstParamID(LParameterizedModule* parent, uint32_t firstParamId, uint32_t instanceIndex) override;
    // Shows the number of steps or a probability; always 1.
    int32_t SetParamValueLocal(const Key& key, const Value& value, bool fromDevice) override;
    // What a step module hands up: the editor bound to that step shows it; other steps are
    // dropped until their page is shown. Always 1.
    int32_t SetParamValue(const Key& key, const Value& value, bool fromDevice) override;
    RCPtr<IStep> GetStep(uint32_t index) override;
    RCPtr<INotePool> GetNotePool(uint32_t index) override;

    // Reset values from a received patch: each knob's, the step editors' included, from the value
    // field of its parameter. Always 0.
    HRESULT UpdateFromPatchRecord(const PatchSequenceRecord& record);
    // Marks the entry at the record cursor in use, writes the note there and moves the cursor on
    // (after 15 back to 0). E_INVALIDARG above 127; E_FAIL without a root or when the engine
    // refuses (instrument not connected), the cursor then stays.
    HRESULT RecordNotePoolNote(uint8_t note);

    uint32_t GetRecordCursor() const noexcept { return m_recordCursor; }
    // The checked page button's page, or -1.
    int32_t GetShownPage() const;
    uint32_t GetStepEditorCount() const noexcept { return m_stepEditors.GetCount(); }
    RCPtr<LSequencerStepEditPanel> GetStepEditor(uint32_t index) const;
    uint32_t GetPageButtonCount() const noexcept { return m_pageButtons.GetCount(); }
    RCPtr<LButton> GetPageButton(uint32_t index) const;
    RCPtr<LNumericUpDown> GetNumStepsNumUpDown() const { return Attached<LNumericUpDown>(eNumSteps); }
    RCPtr<LEditorKnob> GetGateProbabilityKnob() const { return Attached<LEditorKnob>(eGateProbability); }
    RCPtr<LEditorKnob> GetNoteProbKnob() const { return Attached<LEditorKnob>(eNoteProbability); }

    // The step count and the two probability knobs; the pages are the panel's.
    static const SectionTable& ControlTable();
    const RCPtr<LSequencerNotePoolPanel>& GetNotePoolPanel() const noexcept { return m_notePool; }
    const RCPtr<LButton>& GetNotePoolDelButton() const noexcept { return m_deleteButton; }
    const RCPtr<LButton>& GetNotePoolRecButton() const noexcept { return m_recordButton; }

    int OnPageButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                             const RCPtr<LNotification>& notification);
    int OnRecordButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                               const RCPtr<LNotification>& notification);
    int OnDeleteButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                               const RCPtr<LNotification>& notification);
    int OnSeqPageChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                     const RCPtr<LNotification>& notification);
    int OnInstrumentKeyNotification(const RCPtr<LNotificationDistributor>& distributor,
                                    const RCPtr<LNotification>& notification);
    int OnVirtualKeyNotification(const RCPtr<LNotificationDistributor>& distributor,
                                 const RCPtr<LNotification>& notification);

protected:
    ~LSequenceEditPanel() override;

private:
    // Binds the step editors to page k's steps and asks the engine to announce their values.
    void BindPage(uint32_t page);
    // Record on and the panel itself shown (its own flag and size, not its ancestors').
    bool IsRecording() const;
    void CollectChildren();

    RCPtr<LPanel> m_stepsButtons;
    RCPtr<LPanel> m_stepsPanel;
    RCPtr<LSequencerNotePoolPanel> m_notePool;
    RCPtr<LButton> m_deleteButton;
    RCPtr<LButton> m_recordButton;
    RCPtrArray<LButton, 1, 0> m_pageButtons;
    RCPtrArray<LSequencerStepEditPanel, 1, 0> m_stepEditors;
    RCPtrArray<LSequencerNotePoolNotePanel, 1, 0> m_notePanels;
    RCPtrArray<LStep, 1, 0> m_steps;
    uint32_t m_recordCursor = 0;
    bool m_placed = false;
};

} // namespace KX
