#pragma once
// KX::LEditorRadioSelector ("ZirazoEditor.MultiButtonSelector"): a row of mutually exclusive
// buttons, kept in the child panel "buttonsPanel", that reports the index of the one switched on
// as NID_SELECTION_CHANGE with a LHolder<unsigned int>. It starts with the first button on and
// does not report that. The global settings panel's MIDI channels are two of these.

#include "KXFramework/Controls/RadioPanel.h"
#include "Panel/UI/ViewWithHandler.h"

namespace KX {

class LEditorRadioSelector : public LViewWithHandler<LEditorRadioSelector, LRadioButtonPanel> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.MultiButtonSelector";

    LEditorRadioSelector(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // Makes the buttons of "buttonsPanel", in tab order, the group and switches the first on;
    // without "buttonsPanel" it throws "Child Control Not Found".
    HRESULT Initialize() override;
    HRESULT ReleaseInternalReferences() override;

    const RCPtr<LControl>& GetButtonsPanel() const noexcept { return m_buttonsPanel; }

    int OnButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                         const RCPtr<LNotification>& notification);

protected:
    ~LEditorRadioSelector() override = default;

private:
    bool m_selecting = false;
    RCPtr<LControl> m_buttonsPanel;
};

} // namespace KX
