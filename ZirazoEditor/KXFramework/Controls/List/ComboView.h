#pragma once
// KX::LComboView ("Framework.ComboView"): a value control that shows its value as a whole number
// and drops down a scroll view child "view" carrying a value of its own; the two keep one
// normalized value. The view opens below or above, kept inside the width of the root control.
//
// The look choice and the horizontal placement are shared with the combo slider.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/DropDownControl.h"
#include "KXFramework/Controls/ScrollView.h"
#include "KXFramework/Controls/Scrollbar.h"

namespace KX {

namespace ComboParts {

// Whether the drop-down part exists, is visible and has a size.
bool IsPartShown(const LControl* part);

// "%0.0f" of the control's value in its range.
LControl::Text ValueText(const LControl& control);
// The seven-state look of a drop-down value control, shown when the control has it.
void ShowConditionLook(LDropDownControl& control);
// Moves the part so that it ends inside the root control's width; with keepLeft it also starts
// inside it. The skin's offset is multiplied by the scale. 1 when the placement stays.
HRESULT KeepInsideRootWidth(LControl& owner, LControl& part, double scale, bool keepLeft);

} // namespace ComboParts

class LComboView : public LViewWithHandler<LComboView, LDropDownControl> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.ComboView";
    static constexpr char kQualifiedClassName[] = "KX::LComboView";
    static constexpr char16_t kViewName[] = u"view";
    static constexpr const char16_t* kLookNames[] = {u"COMBO_VIEW_CLOSED", u"COMBO_VIEW_CLOSED_FOCUSED",
        u"COMBO_VIEW_CLOSED_HOVER", u"COMBO_VIEW_CLOSED_HOVER_FOCUSED", u"COMBO_VIEW_OPEN_FOCUSED",
        u"COMBO_VIEW_OPEN_HOVER_FOCUSED", u"COMBO_VIEW_DISABLED"};

    LComboView(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // ------------------------------------------------------------ the combo view's own slots
    // Opening sends NID_DROPDOWN_OPENING, places the view and gives it the focus. E_FAIL
    // without a view.
    virtual HRESULT ShowViewDropDown(bool open);
    virtual const RCPtr<LScrollView>& GetView() const { return m_view; }
    virtual RCPtr<LScrollView>& GetView() { return m_view; }

    // ------------------------------------------------------------ drop-down slots
    bool IsDroppedDown() const override;
    HRESULT ShowDropDown(bool open) override;
    RCPtr<LControl> GetDropDownControl() const override;
    int32_t GetDropDownHeight(float availableSpace) const override;

    // ------------------------------------------------------------ control slots
    // The view first, then the control's own value.
    double SetNormalizedValue(double value) override;
    void OnValueChanged() override;
    void OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    Text GetLookName(uint32_t index) const override;
    HRESULT Initialize() override;

protected:
    ~LComboView() override;

private:
    int OnViewValueChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    RCPtr<LScrollView> m_view;
};

} // namespace KX
