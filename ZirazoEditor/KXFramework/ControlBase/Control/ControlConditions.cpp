// The condition bits of a control and what follows when they change: the cursor, the class's
// hook, the notifications every look and many panels follow, the start and end of an interactive
// drag, the hover hand-over and the children's own conditions.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"

#include <iterator>

namespace KX {

using namespace ControlConditions;

namespace {

struct ConditionGroup {
    uint32_t bits;
    const WideChar* name;
};

// In the order clients rely on; hover alone (0x4) has no notification of its own.
constexpr ConditionGroup kConditionGroups[] = {
    {kHasFocus, NID_HAS_FOCUS_CONDITION_CHANGE},
    {kContainsFocus, NID_CONTAINS_FOCUS_CONDITION_CHANGE},
    {kHoverOrHot, NID_HOVER_CONDITION_CHANGE},
    {kCapture, NID_CAPTURE_CONDITION_CHANGE},
    {kLeftPressed | kLeftDrag, NID_LEFT_DRAG_CONDITION_CHANGE},
    {kMiddlePressed | kMiddleDrag, NID_MIDDLE_DRAG_CONDITION_CHANGE},
    {kRightPressed | kRightDrag, NID_RIGHT_DRAG_CONDITION_CHANGE},
    {kEnabled, NID_ENABLED_CONDITION_CHANGE},
    {kDisplayed, NID_VISIBLITY_CONDITION_CHANGE},
};

bool BecameSet(uint32_t previous, uint32_t current, uint32_t bit)
{
    return (previous & bit) == 0 && (current & bit) != 0;
}

bool BecameClear(uint32_t previous, uint32_t current, uint32_t bit)
{
    return BecameSet(current, previous, bit);
}

} // namespace

void LControl::UpdateConditions()
{
    const uint32_t current = GetConditions();
    const uint32_t previous = uint32_t(m_conditionsParam->m_currentConditions);
    if (current == previous)
        return;
    // Handlers may drop the last outside reference to the control.
    const RCPtr<LControl> self(this);
    const RCPtr<LConditionsParam> record = m_conditionsParam;
    record->m_previousConditions = int32_t(previous);
    record->m_currentConditions = int32_t(current);
    record->m_pressPosition = m_drag.pressPosition;

    SwapCursor(previous, current);
    if (m_drag.mode != 0 && BecameClear(previous, current, kLeftDrag))
        EndDrag();
    OnConditionsChanged(record);
    SendControlNotification(NID_CONDITION_CHANGE, ConstRCPtr<LRefCountedObject>(record));
    SendConditionGroupNotifications(previous ^ current);
    if (m_drag.mode != 0 && BecameSet(previous, current, kLeftDrag))
        BeginDragOperation();
    RecheckHoverAfter(previous, current);
    if (((previous ^ current) & (kEnabled | kDisplayed)) != 0)
        for (uint32_t index = m_children.GetCount(); index-- > 0;)
            RCPtr<LControl>(m_children.GetAt(index))->UpdateConditions();
}

void LControl::SendConditionGroupNotifications(uint32_t changed)
{
    for (const ConditionGroup& group : kConditionGroups)
        if ((changed & group.bits) != 0)
            SendControlNotification(group.name, ConstRCPtr<LRefCountedObject>(m_conditionsParam));
}

// The control's own cursor shows while the mouse is over it; a capture keeps it until the mouse
// is both released and elsewhere.
void LControl::SwapCursor(uint32_t previous, uint32_t current)
{
    if (!m_cursor)
        return;
    const RCPtr<LRootWindow> root = GetRootWindowRef();
    if (!root)
        return;
    const bool captured = (current & kCapture) != 0;
    const bool hovered = (current & kHover) != 0;
    if (BecameSet(previous, current, kHover) && !captured)
        m_savedCursor = root->SetCursor(m_cursor);
    else if ((BecameClear(previous, current, kHover) && !captured)
        || (BecameClear(previous, current, kCapture) && !hovered))
        root->SetCursor(m_savedCursor);
}

// A control that vanishes under the mouse, or lets the capture go while the mouse is elsewhere,
// hands the hover to whatever is under the mouse now.
void LControl::RecheckHoverAfter(uint32_t previous, uint32_t current)
{
    const bool vanished = m_hover && ((previous ^ current) & kDisplayed) != 0 && (current & kDisplayed) == 0
        && !m_capture;
    const bool capturedElsewhere = BecameClear(previous, current, kCapture) && !m_hover;
    if (!vanished && !capturedElsewhere)
        return;
    const RCPtr<LRootWindow> root = GetRootWindowRef();
    if (!root)
        return;
    PointT<int32_t> local;
    root->ControlAtPoint(root->GetMousePosition(), local, true);
}

void LControl::SetHot(bool hot)
{
    if (m_hot == hot)
        return;
    m_hot = hot;
    UpdateConditions();
}

void LControl::SetCursor(void* cursor)
{
    if (m_cursor == cursor)
        return;
    const bool hadCursor = m_cursor != nullptr;
    m_cursor = cursor;
    if (!m_hover)
        return;
    const RCPtr<LRootWindow> root = GetRootWindowRef();
    if (!root)
        return;
    void* const shown = root->SetCursor(cursor);
    if (!hadCursor)
        m_savedCursor = shown;
}

void LControl::ApplyCursor()
{
    // The root window shows its arrow for a null cursor.
    if (const RCPtr<LRootWindow> root = GetRootWindowRef())
        root->SetCursor(m_cursor);
}

void LControl::OnConditionsChanged(const RCPtr<LConditionsParam>&) {}

} // namespace KX
