#pragma once
// KX::LComboSlider ("Framework.ComboSlider"): a value control that shows its value as a whole
// number and drops down a panel "dropDownPanel" holding a slider "slider"; the combo slider and
// the slider keep one normalized value. Its owner hears every slider change and the end of
// every thumb drag, also when the drag left the value where it was.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/DropDownControl.h"

namespace KX {

class LPanel;
class LSlider;

class LComboSlider : public LViewWithHandler<LComboSlider, LDropDownControl> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.ComboSlider";
    static constexpr char kQualifiedClassName[] = "KX::LComboSlider";
    static constexpr char16_t kPanelName[] = u"dropDownPanel";
    static constexpr char16_t kSliderName[] = u"slider";

    LComboSlider(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // ------------------------------------------------------------ drop-down slots
    bool IsDroppedDown() const override;
    // E_FAIL without a panel. The panel never takes the focus.
    HRESULT ShowDropDown(bool open) override;
    RCPtr<LControl> GetDropDownControl() const override;
    int32_t GetDropDownHeight(float availableSpace) const override;

    // ------------------------------------------------------------ control slots
    // The slider first, then the control's own value.
    double SetNormalizedValue(double value) override;
    void OnValueChanged() override;
    void OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    // Closed: Down or Enter opens. Open: Escape closes.
    HRESULT OnKeyHook(const RCPtr<LKeyParam>& key) override;
    // Escape from the panel's slider closes the panel.
    HRESULT OnKeyDown(const RCPtr<LKeyParam>& key) override;
    HRESULT Initialize() override;
    void PostInitialize() override;

    const RCPtr<LPanel>& GetDropDownPanel() const noexcept { return m_dropDownPanel; }
    // Looked up in the panel each time.
    RCPtr<LSlider> GetSlider() const;

protected:
    ~LComboSlider() override;

private:
    int OnSliderValueChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    RCPtr<LPanel> m_dropDownPanel;
};

} // namespace KX
