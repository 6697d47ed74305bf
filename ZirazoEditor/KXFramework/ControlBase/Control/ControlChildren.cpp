// Lookups over the child list, the descendants, and the focus candidates of tab navigation.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"

namespace KX {

// ---------------------------------------------------------------- layout flags read by the tree

bool LControl::ClipsToParent() const
{
    // A control without a layout counts as clipped.
    return !m_layout || m_layout->clip;
}

bool LControl::IsDocked(int32_t axis) const
{
    return m_layout && (axis == 0 ? m_layout->xDocked : m_layout->yDocked);
}

int32_t LControl::TabStop() const
{
    return m_layout ? m_layout->tabStop : 0;
}

// Adds the count to this control and each ancestor, so a negative count must run while the same
// parent chain is in place to take back an earlier one.
void LControl::IncrementUnclippedCount(int32_t count)
{
    if (count == 0)
        return;
    for (LControl* control = this; control; control = control->m_parent.Get())
        control->m_unclippedDescendants += count;
}

// ---------------------------------------------------------------- lookups

const RCPtr<LControl>& LControl::GetChildControl(const Text& name) const
{
    // The result is a reference, so a miss needs an empty handle that outlives the call.
    static const RCPtr<LControl> noControl;
    // Runs from the end, so among children of equal name the one with the highest index wins.
    for (uint32_t index = m_children.GetCount(); index-- > 0;)
        if (m_children.GetAt(index)->m_name == name)
            return m_children.GetAt(index);
    return noControl;
}

uint32_t LControl::GetAllDescendants(RCPtrArray<LControl>& descendants) const
{
    descendants.RemoveAll();
    // Each child is followed by its own descendants: a stack of pending children, last pushed first.
    RCPtrArray<LControl> pending;
    // Pushed in reverse so that child 0 is taken first. With children A (holding A1, A2) and B the
    // list becomes A, A1, A2, B.
    for (uint32_t index = m_children.GetCount(); index-- > 0;)
        pending.Add(m_children.GetAt(index));
    while (pending.GetCount() != 0) {
        RCPtr<LControl> next;
        pending.TakeLast(next);
        descendants.Add(next);
        for (uint32_t index = next->m_children.GetCount(); index-- > 0;)
            pending.Add(next->m_children.GetAt(index));
    }
    return descendants.GetCount();
}

// Yields the direct child on the path to the focus, not the deeper control that holds it.
RCPtr<LControl> LControl::GetFocusedChild() const
{
    for (uint32_t index = m_children.GetCount(); index-- > 0;)
        if (m_children.GetAt(index)->HasOrContainsFocus())
            return m_children.GetAt(index);
    return RCPtr<LControl>();
}

// ---------------------------------------------------------------- focus candidates

bool LControl::IsEnabled(bool recursive) const
{
    for (const LControl* control = this; control; control = control->m_parent.Get()) {
        // A missing layout counts as enabled.
        if (control->m_layout && !control->m_layout->enabled)
            return false;
        if (!recursive)
            break;
    }
    return true;
}

// The walk stops after the first control without a parent or with the focus-scope flag.
bool LControl::IsNotFocusable(bool recursive) const
{
    if (!recursive)
        return m_notFocusable;
    for (const LControl* control = this; control; control = control->m_parent.Get()) {
        // Tested before the scope flag, so a focus scope still obeys its own setting and ignores
        // only those above it.
        if (control->m_notFocusable)
            return true;
        if (control->m_focusScope)
            break;
    }
    return false;
}

bool LControl::CanTakeFocus() const
{
    if (!IsDisplayed(true) || !IsEnabled(false) || (m_parent && !m_parent->IsEnabled(true)))
        return false;
    // A control whose descendants can take the focus yields to them, so a container qualifies only
    // when none of them can.
    if (PassesFocusToChildren() || m_notFocusable)
        return false;
    // A root or focus scope skips the ancestors' not-focusable flags.
    if (!m_parent || m_focusScope)
        return true;
    return !m_parent->IsNotFocusable(true);
}

bool LControl::PassesFocusToChildren() const
{
    // The control's own not-focusable flag closes the whole subtree here, even to a child that is
    // a focus scope.
    if (!IsDisplayed(true) || !IsEnabled(true) || m_notFocusable)
        return false;
    for (uint32_t index = m_children.GetCount(); index-- > 0;) {
        const LControl& child = *m_children.GetAt(index);
        if (child.CanTakeFocus() || child.PassesFocusToChildren())
            return true;
    }
    return false;
}

bool LControl::CanTakeOrPassFocus() const
{
    return CanTakeFocus() || PassesFocusToChildren();
}

// ---------------------------------------------------------------- tab stops

// Displayed with its ancestors and enabled, in a parent enabled with its ancestors.
bool LControl::IsUsableTabStop() const
{
    return IsDisplayed(true) && IsEnabled(false) && (!m_parent || m_parent->IsEnabled(true));
}

RCPtr<LControl> LControl::GetNextTabStop(const RCPtr<LControl>& child, bool backwards) const
{
    // Being a child of this control also means the list is not empty, which the modulo below
    // relies on.
    if (!child || child->m_parent.Get() != this)
        return RCPtr<LControl>();
    const int32_t start = m_children.IndexOf(child.Get(), kTabOrder);
    const uint32_t count = m_children.GetCount();
    // Adding the count first keeps the unsigned position from dropping below zero: with 4
    // children, backwards from 0 gives (0 + 4 - 1) % 4 = 3.
    auto step = [&](uint32_t position) { return backwards ? (position + count - 1) % count : (position + 1) % count; };
    uint32_t position = step(static_cast<uint32_t>(start));
    // Stepping back onto itself means an only child, which is then its own next stop.
    if (position == static_cast<uint32_t>(start))
        return child->IsUsableTabStop() ? child : RCPtr<LControl>();
    // The starting child is left out, so the result is empty when no sibling is usable.
    for (; position != static_cast<uint32_t>(start); position = step(position))
        if (m_children.GetAt(position, kTabOrder)->IsUsableTabStop())
            return m_children.GetAt(position, kTabOrder);
    return RCPtr<LControl>();
}

// Bounded by the child count: when the first child is no usable stop the walk never returns to it.
RCPtr<LControl> LControl::WalkTabStops(uint32_t start, bool backwards) const
{
    // The start must be a valid tab-order position; both callers rule out an empty list first.
    const RCPtr<LControl>& first = m_children.GetAt(start, kTabOrder);
    if (first->CanTakeOrPassFocus())
        return first;
    RCPtr<LControl> next = first;
    for (uint32_t steps = 0; steps < m_children.GetCount(); ++steps) {
        next = GetNextTabStop(next, backwards);
        if (!next || next == first)
            break;
        // A usable stop may still refuse the focus, for instance when flagged not focusable, so
        // the walk goes on. With child 0 hidden and 1 and 2 refusing, it visits 1, 2, 1 and gives
        // up after three steps.
        if (next->CanTakeOrPassFocus())
            return next;
    }
    return RCPtr<LControl>();
}

RCPtr<LControl> LControl::GetFirstTabStop() const
{
    return m_children.GetCount() == 0 ? RCPtr<LControl>() : WalkTabStops(0, false);
}

RCPtr<LControl> LControl::GetLastTabStop() const
{
    // The empty test also keeps count - 1 from wrapping; with 3 children the order tried is 2, 1,
    // 0.
    return m_children.GetCount() == 0 ? RCPtr<LControl>() : WalkTabStops(m_children.GetCount() - 1, true);
}

} // namespace KX
