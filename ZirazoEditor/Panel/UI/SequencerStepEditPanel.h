#pragma once
// KX::LSequencerStepEditPanel ("ZirazoEditor.SequenceEditorPanel.StepPanel"): the editor of one
// sequencer step and its nine parameters (rest, tie, gate and note probability on, modulation
// mute, note, velocity, modulation destination and amount). It is the view of whichever step the
// sequence editor last bound it to, labelled "Step n"; until it is bound it sends nothing.
//
// GetNoteName names a MIDI note ("C#3") for the note lists of the steps and of the note pool.

#include "DeviceControl/GeneratedCode/Engine/Src/Step.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/Controls/NumericUpDown.h"
#include "Panel/UI/EditorKnob.h"
#include "Panel/UI/EditorSectionPanel.h"

namespace KX {

// The note's name with the octave shifted by octaveOffset ("%d"): 60 with -2 is "C3". E_INVALIDARG
// for a note above 127, the text left as it was.
HRESULT GetNoteName(WideString& text, uint8_t note, int8_t octaveOffset);

// The 128 note names with octave offset -2, in note order, so that an item index is its note.
void FillNoteNames(LComboBox& list);

class LSequencerStepEditPanel : public LEditorSectionPanel<LSequencerStepEditPanel, IStep> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.SequenceEditorPanel.StepPanel";
    static constexpr int32_t kInitialNoteIndex = 4; // E-2, shown until a value arrives

    LSequencerStepEditPanel(LControl* parent, const Text& name) : LEditorSectionPanel(parent, name) {}

    // Binds the nine children and listens to them; the note list takes the 128 note names.
    HRESULT Initialize() override;
    // Labels the rest button "Step <index + 1>", then takes the step's place; from now on the
    // editor's edits are sent.
    void SetFirstParamID(LParameterizedModule* parent, uint32_t firstParamId, uint32_t instanceIndex) override;
    // Shows one of the step's parameters; always 1.
    int32_t SetParamValueLocal(const Key& key, const Value& value, bool fromDevice) override;

    bool IsBound() const noexcept { return m_bound; }
    RCPtr<LButton> GetRestButton() const { return Attached<LButton>(ePlay); }
    RCPtr<LButton> GetTieButton() const { return Attached<LButton>(eTie); }
    RCPtr<LButton> GetModMuteButton() const { return Attached<LButton>(eModMute); }
    RCPtr<LButton> GetGateProbButton() const { return Attached<LButton>(eGateProbability); }
    RCPtr<LButton> GetNoteProbButton() const { return Attached<LButton>(eNoteProbability); }
    RCPtr<LComboBox> GetNoteComboBox() const { return Attached<LComboBox>(eNote); }
    RCPtr<LNumericUpDown> GetVelocityNumUpDown() const { return Attached<LNumericUpDown>(eVelocity); }
    RCPtr<LComboBox> GetModDestinationComboBox() const { return Attached<LComboBox>(eModDestination); }
    RCPtr<LEditorKnob> GetModAmountKnob() const { return Attached<LEditorKnob>(eModAmount); }

    // The nine children, each bound to its parameter.
    static const SectionTable& ControlTable();

    // The attached controls' dispatch, once the editor is bound to a step.
    int OnAttachedStepNotification(const RCPtr<LNotificationDistributor>& distributor,
                                   const RCPtr<LNotification>& notification);

protected:
    ~LSequencerStepEditPanel() override = default;

private:
    // The root of the window when the editor is bound to a step; null otherwise.
    IRootModule* FindBoundRoot() const;

    bool m_bound = false;
};

} // namespace KX
