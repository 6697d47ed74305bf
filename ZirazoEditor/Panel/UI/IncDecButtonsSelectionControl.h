#pragma once
// KX::LIncDecButtonsSelectionControl: a choice among a few options shown as a row of radio LED
// buttons with a pair of step buttons beside them ("incDecButtons" holding "incButton" and
// "decButton"). Clicking an option selects it; the step buttons select the next or the previous
// option and stop at the ends. Every option turning on is reported as NID_SELECTION_CHANGE
// without payload; the owner reads GetSelectedIndex. While the pointer is over any part of it,
// the status bar shows the control's own help text. One class serves four skin class names.

#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Utilities/Storage/RCPtrArray.h"
#include "Panel/UI/ViewWithHandler.h"

namespace KX {

class LIncDecButtonsSelectionControl : public LViewWithHandler<LIncDecButtonsSelectionControl, LPanel> {
public:
    static constexpr const char16_t* kSkinClassNames[] = {u"ZirazoEditor.EditorPanel.Arp.Direction",
        u"ZirazoEditor.EditorPanel.ZirazoSettings.3PosSelector", u"ZirazoEditor.EditorPanel.Arp.StepPageSelector",
        u"ZirazoEditor.EditorPanel.IncDecControl.UpDown"};

    LIncDecButtonsSelectionControl(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // The first option that is on; -1 when none is or there are no options.
    int32_t GetSelectedIndex() const;
    // Switches the option on (its radio behaviour switches the others off); an index past the
    // options changes nothing.
    void SetSelectedIndex(uint32_t index);
    // Every option off, sending nothing: the control shows no choice.
    void ClearSelection();
    uint32_t GetOptionCount() const noexcept { return m_selectionButtons.GetCount(); }
    const RCPtr<LControl>& GetOptionAt(uint32_t index) const { return *m_selectionButtons.GetAt(index); }
    const RCPtr<LButton>& GetIncrementButton() const noexcept { return m_incButton; }
    const RCPtr<LButton>& GetDecrementButton() const noexcept { return m_decButton; }

    // The editor help text, then the panel's handling.
    void OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    // Binds the step buttons (a missing one throws "Child Control Not Found"), makes the button
    // children the options and selects the first.
    HRESULT Initialize() override;
    HRESULT ReleaseInternalReferences() override;
    // The arrows step the choice as the step buttons do.
    HRESULT OnKeyHook(const RCPtr<LKeyParam>& key) override;

    int OnIncDecButtonClickNotification(const RCPtr<LNotificationDistributor>& distributor,
                                        const RCPtr<LNotification>& notification);
    int OnButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                         const RCPtr<LNotification>& notification);
    int OnChildConditionsChangeNotification(const RCPtr<LNotificationDistributor>& distributor,
                                            const RCPtr<LNotification>& notification);

protected:
    ~LIncDecButtonsSelectionControl() override = default;

private:
    void JoinOptions();
    void Select(uint32_t index);
    // The option step places on from the selected one, stopping at the ends unless wrapping.
    void Step(int32_t step);

    RCPtr<LPanel> m_incDecButtons;
    RCPtr<LButton> m_incButton;
    RCPtr<LButton> m_decButton;
    RCPtrArray<LControl> m_selectionButtons;
    // Stepping past an end stays there; nothing in the editor asks for wrapping.
    bool m_wrap = false;
};

} // namespace KX
