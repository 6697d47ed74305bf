#pragma once
// KX::LRadioButtonPanel ("Framework.RadioButtonPanel"): a panel whose button children form one
// radio group. After creation the first button in tab order is on; a click on another switches the
// group over, and the panel reports the index of the button that is on with one
// NID_SELECTION_CHANGE per change.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/Panel.h"

namespace KX {

inline constexpr WideChar kRadioButtonPanelClassName[] = u"Framework.RadioButtonPanel";

class LRadioButtonPanel : public LViewWithHandler<LRadioButtonPanel, LPanel> {
public:
    // "NID_SELECTION_CHANGE", the list box's notification of the same name. Payload
    // LHolder<unsigned int>: the index of the first button that is on, 0xFFFFFFFF for none.
    static constexpr const WideChar* kSelectionChange = u"NID_SELECTION_CHANGE";

    LRadioButtonPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // The index of the first button that is on; -1 when none is or the group is empty.
    int32_t GetSelectedIndex() const;
    // Switches the button at the index on; E_FAIL for an index past the group (negative too).
    HRESULT SetSelectedIndex(int32_t index);
    // Every button off, reporting nothing: the group shows no choice.
    void ClearSelection();

    uint32_t GetButtonCount() const noexcept { return m_buttons.GetCount(); }
    const RCPtr<LButton>& GetButtonAt(uint32_t index) const { return *m_buttons.GetAt(index); }

    HRESULT Initialize() override;
    // The arrows move the choice as in any radio group: Right and Down to the next enabled
    // button, Left and Up to the one before, stopping at the ends; with no button on, either
    // arrow switches the first on.
    HRESULT OnKeyHook(const RCPtr<LKeyParam>& key) override;
    // Lets go of the group, so that the tree can go.
    HRESULT ReleaseInternalReferences() override;

protected:
    ~LRadioButtonPanel() override;

    // For a subclass that gathers its group itself: the button joins as it is, with no handler.
    void AppendToGroup(const RCPtr<LButton>& button) { m_buttons.Add(button); }
    // Sends kSelectionChange with the selected index when the notifying button turned on.
    void ReportButtonTurnedOn(const LNotificationDistributor* distributor);

private:
    // Always 1: a group button's change ends here, the panel reports it as its own selection.
    int OnButtonValueChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    void JoinGroup(const RCPtr<LButton>& button);
    // The enabled button after (or before) the index, -1 when there is none.
    int32_t NextEnabledButton(int32_t from, int32_t step) const;

    RCPtrArray<LButton> m_buttons;
    bool m_suppressSelectionChange = false;
};

} // namespace KX
