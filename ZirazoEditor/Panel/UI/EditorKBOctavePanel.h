#pragma once
// KX::LEditorKBOctavePanel ("ZirazoEditor.EditorPanel.KBOctave"): the keyboard-octave section, the
// view of the KeyboardOctave module (ids 156 to 158). Two three-state octave buttons step the
// octave (0 to 4, read from the engine) down and up and show how far it is shifted; the glide
// knob is continuous; the hold button is driven by the editor panel.

#include "DeviceControl/GeneratedCode/Engine/Src/KeyboardOctave.h"
#include "KXFramework/Controls/EditorButton.h"
#include "KXFramework/Controls/MultiStateButton.h"
#include "Panel/UI/EditorKnob.h"
#include "Panel/UI/EditorSectionPanel.h"

#include <array>
#include <utility>

namespace KX {

class LEditorKBOctavePanel : public LEditorSectionPanel<LEditorKBOctavePanel, IKeyboardOctave> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.EditorPanel.KBOctave";
    static constexpr uint32_t kHighestOctave = 4;

    // The states of (octaveDown, octaveUp) that show an octave, indexed by the octave 0 to 4.
    static const std::array<std::pair<uint32_t, uint32_t>, kHighestOctave + 1>& OctaveDisplayTable();

    LEditorKBOctavePanel(LControl* parent, const Text& name)
        : LEditorSectionPanel(parent, name)
    {
    }

    // Binds "octaveDown", "octaveUp", "glideKnob", "holdButton"; listens to the octave buttons'
    // clicks and the knob's value.
    HRESULT Initialize() override;
    // Offset 0 shows the octave on both buttons (an octave past 4 changes nothing), offset 1 moves
    // the glide knob; other ids are left alone. Always 0.
    int32_t SetParamValueLocal(const Key& key, const Value& value, bool fromDevice) override;

    RCPtr<LEditorButton> GetHoldButton() const { return m_hold; }
    const RCPtr<LMultiStateButton>& GetOctaveDownButton() const noexcept { return m_octaveDown; }
    const RCPtr<LMultiStateButton>& GetOctaveUpButton() const noexcept { return m_octaveUp; }
    RCPtr<LEditorKnob> GetGlideKnob() const { return Attached<LEditorKnob>(eGlide); }

    // The children bound to a parameter of their own; the octave buttons are the panel's.
    static const SectionTable& ControlTable();

    // The clicks answer 0, so that the button's own handling goes on.
    int OnOctaveDownClickNotification(const RCPtr<LNotificationDistributor>& distributor,
                                      const RCPtr<LNotification>& notification);
    int OnOctaveUpClickNotification(const RCPtr<LNotificationDistributor>& distributor,
                                    const RCPtr<LNotification>& notification);

protected:
    ~LEditorKBOctavePanel() override = default;

private:
    // The octave the engine holds now (0 when it has none), and the step to octave + delta.
    uint16_t CurrentOctave() const;
    void RequestOctave(uint32_t octave);
    // Both octave buttons show how far the octave of the control value is shifted; an octave
    // past the highest changes nothing.
    void ShowOctave(double controlValue);

    RCPtr<LMultiStateButton> m_octaveDown;
    RCPtr<LMultiStateButton> m_octaveUp;
    RCPtr<LEditorButton> m_hold;
};

} // namespace KX
