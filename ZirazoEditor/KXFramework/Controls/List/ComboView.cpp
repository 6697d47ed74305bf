// The combo view, and the look and placement it shares with the combo slider.

#include "KXFramework/Controls/List/ComboView.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/Controls/ScrollView.h"

#include <algorithm>

namespace KX {

namespace ComboParts {

// Looks at the part's own layout flag and size, so a part whose width or height is zero counts as
// not shown even while its flag says visible.
bool IsPartShown(const LControl* part)
{
    return part && part->GetLayout() && part->GetLayout()->visible && part->GetSize().x > 0.0 && part->GetSize().y > 0.0;
}

LControl::Text ValueText(const LControl& control)
{
    // The format rounds, so a value of 41.6 reads "42"; the text is for display and loses the
    // fraction.
    return LControl::Text::Format(u"%0.0f", control.NormalizedToValue(control.GetNormalizedValue()));
}

void ShowConditionLook(LDropDownControl& control)
{
    const int32_t look = LComboBox::ChooseLook(control.IsEnabled(true), control.IsDroppedDown(),
        control.HasOrContainsFocus(), control.IsHovered());
    // The unsigned cast makes a negative look a huge number, so one comparison rejects both ends
    // of the range.
    if (uint32_t(look) < control.GetLookCount())
        control.ShowLook(look);
}

// Works out the part's left edge in the root's coordinates and shifts it only when it sticks out.
// With a root 800 wide and a part 200 wide starting at 700, the right edge would be 900, so the
// part moves to root position 600, turned back into the owner's coordinates.
HRESULT KeepInsideRootWidth(LControl& owner, LControl& part, double scale, bool keepLeft)
{
    const LControl* root = owner.GetRootControl();
    const ConstRCPtr<LControlDescriptor>& descriptor = part.GetDescriptor();
    PositionPlacement position;
    SizePlacement size;
    if (!root || Failed(part.GetPlacement(0, position, size)))
        return S_FALSE;
    // Starting from the skin's offset, not the current one, keeps the correction of an earlier
    // opening from carrying over into this one.
    const LLayoutDescriptor* skin = descriptor && descriptor->GetLayout() ? descriptor->GetLayout().Get() : nullptr;
    double x = (skin ? skin->xPosition.absOffset : position.absOffset) * scale;
    const double width = part.GetSize().x;
    const double rootWidth = root->GetSize().x;
    const double ax = root->GetPositionRelativeTo(owner, {x, 0.0}).x;
    if (ax + width > rootWidth)
        x = owner.GetPositionRelativeTo(*root, {std::max(0.0, rootWidth - width), 0.0}).x;
    else if (keepLeft && ax < 0.0)
        x -= ax;
    if (position.absOffset == x)
        return S_FALSE;
    position.absOffset = x;
    return part.SetPlacement(0, position, size);
}

} // namespace ComboParts

LComboView::~LComboView() = default;

HRESULT LComboView::Initialize()
{
    if (LDropDownControl::Initialize() < 0)
        return E_FAIL;
    // A child of that name that is no scroll view gives null here. Initialization still succeeds
    // then, which is why the other methods test m_view before using it.
    m_view = RCPtr<LScrollView>(dynamic_cast<LScrollView*>(GetChildControl(Text(kViewName)).Get()));
    if (!m_view)
        return S_OK;
    ShowViewDropDown(false);
    CreateHandler();
    m_handler->RegisterNotification(&LComboView::OnViewValueChange, RCPtr<LNotificationDistributor>(m_view.Get()),
        NID_VALUE_CHANGE);
    return S_OK;
}

int LComboView::OnViewValueChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // Calls the base directly, because this class's override would first set the value on the view
    // that has just reported it.
    if (m_view)
        LControl::SetNormalizedValue(m_view->GetNormalizedValue());
    return 1;
}

// ---------------------------------------------------------------- the value

double LComboView::SetNormalizedValue(double value)
{
    if (m_view)
        m_view->SetNormalizedValue(value);
    return LControl::SetNormalizedValue(value);
}

void LComboView::OnValueChanged()
{
    if (m_view)
        m_view->SetNormalizedValue(GetNormalizedValue());
    SetText(ComboParts::ValueText(*this));
}

// ---------------------------------------------------------------- the drop-down view

bool LComboView::IsDroppedDown() const
{
    // No open flag is kept: the view's own state decides, so hiding the view by another path also
    // counts as closing.
    return ComboParts::IsPartShown(m_view.Get());
}

HRESULT LComboView::ShowDropDown(bool open)
{
    return ShowViewDropDown(open);
}

HRESULT LComboView::ShowViewDropDown(bool open)
{
    if (!m_view)
        return E_FAIL;
    // The notification and the focus change can run other code; this reference keeps the control
    // alive until the method ends.
    const RCPtr<LControl> self(this);
    if (!open) {
        m_view->SetVisible(false);
        return S_OK;
    }
    // Sent before the view is measured and placed, so a size that a listener sets now is the one
    // used below.
    SendControlNotification(NID_DROPDOWN_OPENING, ConstRCPtr<LRefCountedObject>());
    ComboParts::KeepInsideRootWidth(*this, *m_view, GetScaleFactor(), true);
    PlaceDropDown();
    m_view->SetVisible(true);
    m_view->SetFocus(true);
    return S_OK;
}

RCPtr<LControl> LComboView::GetDropDownControl() const
{
    return RCPtr<LControl>(m_view.Get());
}

int32_t LComboView::GetDropDownHeight(float availableSpace) const
{
    // A view 300 high with 180 available gives 180.
    return m_view ? int32_t(std::min(double(availableSpace), m_view->GetSize().y)) : 0;
}

// ---------------------------------------------------------------- looks

void LComboView::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    const RCPtr<LControl> self(this);
    LDropDownControl::OnConditionsChanged(conditions);
    ComboParts::ShowConditionLook(*this);
}

LControl::Text LComboView::GetLookName(uint32_t index) const
{
    if (index < std::size(kLookNames))
        return Text(kLookNames[index]);
    return LControl::GetLookName(index);
}

} // namespace KX
