// The drop-down base: opening on a press, the press that closes for good, closing when the focus
// leaves, and the choice between below and above.

#include "KXFramework/Controls/DropDownControl.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"

#include <algorithm>

namespace KX {

using namespace ControlConditions;

LDropDownControl::~LDropDownControl() = default;

HRESULT LDropDownControl::Initialize()
{
    const HRESULT result = LControl::Initialize();
    // The handler must exist before the registration below goes through m_handler.
    CreateHandler();
    m_handler->RegisterNotification(&LDropDownControl::OnMouseDownNotification,
        RCPtr<LNotificationDistributor>(this), NID_MOUSE_DOWN);
    return result;
}

int LDropDownControl::OnMouseDownNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // Second step of the closing press: SetFocus has just closed the part, so the condition change
    // that follows must be told not to open it again.
    if (m_closedByFocus)
        m_swallowPress = true;
    return 0;
}

// A press reaches the control as: the focus, NID_MOUSE_DOWN, the press's condition change. A
// press on an open control closes it here, and the condition change then opens nothing.
HRESULT LDropDownControl::SetFocus(bool first)
{
    // Keeps the control alive through the focus change and ShowDropDown, since members are still
    // written afterwards.
    const RCPtr<LControl> self(this);
    const HRESULT result = LControl::SetFocus(first);
    if (IsDroppedDown()) {
        ShowDropDown(false);
        m_closedByFocus = true;
    } else {
        // A press on a closed control clears the mark, so its condition change opens the part.
        m_closedByFocus = false;
    }
    return result;
}

void LDropDownControl::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    LControl::OnConditionsChanged(conditions);
    if (!conditions)
        return;
    const uint32_t previous = uint32_t(conditions->m_previousConditions);
    const uint32_t current = uint32_t(conditions->m_currentConditions);
    // Only the change from released to pressed counts; condition changes while the button stays
    // down are ignored.
    if ((current & kLeftPressed) == 0 || (previous & kLeftPressed) != 0)
        return;
    if (m_swallowPress) {
        // The mark serves one press only, so the next one can open the part again.
        m_swallowPress = false;
        return;
    }
    ShowDropDown(true);
}

HRESULT LDropDownControl::OnKillFocus()
{
    const RCPtr<LControl> self(this);
    ShowDropDown(false);
    return LControl::OnKillFocus();
}

LDropDownControl::Room LDropDownControl::MeasureRoom() const
{
    // Example: a control at y 100 with height 20 in a window 600 high has 100 - 5 = 95 above and
    // 600 - 120 - 5 = 475 below. Close to an edge a value can be negative.
    const double top = GetRootPosition().y;
    const double bottom = top + GetSize().y;
    double windowHeight = 0.0;
    if (const RCPtr<LRootWindow> root = GetRootWindowRef())
        windowHeight = root->GetWindowRect().height;
    if (windowHeight <= 0.0)
        if (const LControl* rootControl = GetRootControl())
            windowHeight = rootControl->GetSize().y;
    return {top - kWindowMargin, windowHeight - bottom - kWindowMargin};
}

// Example: with the anchor below, 150 free below and 300 above, a part wanting 200 opens above. If
// it wants 400, neither side fits and the larger, above, is taken.
bool LDropDownControl::ChooseBelow(bool anchorBelow, double want, const Room& room)
{
    const double own = anchorBelow ? room.below : room.above;
    const double other = anchorBelow ? room.above : room.below;
    if (own >= want)
        return anchorBelow;
    if (other >= want)
        return !anchorBelow;
    return room.below >= room.above;
}

bool LDropDownControl::CloseDropDownHolding(LControl* control)
{
    // Climbs from the control until it meets an open drop-down's own part. A control that sits
    // beside the part does not match, and only the innermost open drop-down is closed.
    for (LControl* inside = control; inside != nullptr; inside = inside->GetParent()) {
        auto* dropDown = dynamic_cast<LDropDownControl*>(inside->GetParent());
        if (dropDown && dropDown->IsDroppedDown() && dropDown->GetDropDownControl().Get() == inside) {
            const RCPtr<LControl> keep(dropDown);
            dropDown->ShowDropDown(false);
            return true;
        }
    }
    return false;
}

HRESULT LDropDownControl::PlaceDropDown()
{
    const Room room = MeasureRoom();
    const RCPtr<LControl> part = GetDropDownControl();
    if (!part)
        return E_FAIL;
    const ConstRCPtr<LControlDescriptor>& descriptor = part->GetDescriptor();
    // The descriptor's layout is preferred, as the placement set at the end changes the part's
    // own. With neither layout the anchor is 0, which prefers below.
    const LLayoutDescriptor* skinLayout = descriptor && descriptor->GetLayout() ? descriptor->GetLayout().Get() : part->GetLayout().Get();
    const float anchor = skinLayout ? skinLayout->yPosition.anchor : 0.0f;
    if (anchor != 0.0f && anchor != 1.0f)
        return S_FALSE;
    const double want = GetDropDownHeight(float(std::max(room.above, room.below)));
    const bool below = ChooseBelow(anchor == 0.0f, want, room);
    PositionPlacement position;
    SizePlacement size;
    const HRESULT read = part->GetPlacement(1, position, size);
    if (Failed(read))
        return read;
    if (part->GetLayout())
        part->GetLayout()->yDocked = false;
    // Below, the part's top edge (anchor 0) meets the parent's bottom (1); above, its bottom edge
    // (1) meets the parent's top (0). The size read before is handed back unchanged.
    position = {below ? 0.0f : 1.0f, kPositionParent, Text(), below ? 1.0f : 0.0f, 0.0};
    return part->SetPlacement(1, position, size);
}

} // namespace KX
