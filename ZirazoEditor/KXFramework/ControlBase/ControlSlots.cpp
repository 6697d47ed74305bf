// The base bodies of the control's overridable operations: most do nothing and let the control
// classes answer; painting, input, focus, drags and invalidation fill theirs in as they come.

#include "KXFramework/ControlBase/Control.h"
#include "KXFramework/ControlBase/ControlNotifications.h"
#include "KXFramework/ControlBase/EventParams.h"
#include "KXFramework/ControlBase/LayoutDescriptor.h"
#include "KXFramework/ControlBase/RootWindow.h"
#include "KXFramework/ControlBase/StringTable.h"
#include "KXFramework/ObjectBase/Exception.h"

namespace KX {

// ---------------------------------------------------------------- looks and render caches

void LControl::UpdateRenderCache() {}

// Both points are ignored and success is reported, so a control that keeps no render cache needs
// no override.
HRESULT LControl::ScrollRenderCache(PointT<double>, PointT<double>)
{
    return S_OK;
}

void LControl::UpdateRenderCacheDirty(LControl*) {}

// ---------------------------------------------------------------- clip, scroll, visibility

bool LControl::SetClip(bool clip)
{
    // Without a layout there is nowhere to keep the flag. An unchanged flag must also stop here,
    // or a repeated call would shift the parent's unclipped count a second time.
    if (!m_layout || m_layout->clip == clip)
        return ClipsToParent();
    const RectT<double> whole{0.0, 0.0, m_size.x, m_size.y};
    // Both branches invalidate while the flag is off: before it is turned on, and after it is
    // turned off. Swapping the two lines in either branch would invalidate under the clipped state
    // instead.
    if (clip) {
        Invalidate(whole, false);
        m_layout->clip = true;
    } else {
        m_layout->clip = false;
        Invalidate(whole, false);
    }
    // The parent's count follows each real change: turning clipping on takes one away, turning it
    // off adds one.
    if (m_parent) {
        m_parent->m_children.MarkChanged();
        m_parent->IncrementUnclippedCount(clip ? -1 : 1);
    }
    return m_layout->clip;
}

HRESULT LControl::SetScrollOffset(PointT<double> offset)
{
    // S_FALSE means nothing moved: no child is called and no notification goes out. The comparison
    // is exact, so even a tiny difference counts as a scroll.
    if (offset.x == m_scrollOffset.x && offset.y == m_scrollOffset.y)
        return S_FALSE;
    // Saved before the member is overwritten, because the children are told both positions.
    // Scrolling from y 0 to y 20 hands each child the old 0 and the new 20.
    const PointT<double> old = m_scrollOffset;
    Invalidate({0.0, 0.0, m_size.x, m_size.y}, ClipsToParent());
    m_scrollOffset = offset;
    // Children hear of the scroll before the notification is sent, so its listeners run when the
    // new offset is stored and each child has been called.
    for (uint32_t index = 0; index < m_children.GetCount(); ++index)
        m_children.GetAt(index)->OnParentScrolled(old, offset);
    // The parameter is empty, so a listener that needs the offset has to read it from the control.
    SendControlNotification(NID_SCROLL_OFFSET_CHANGE, ConstRCPtr<LRefCountedObject>());
    return S_OK;
}

bool LControl::SetVisible(bool visible)
{
    // Only a real change is stored and invalidated, so setting the same state again costs no
    // repaint.
    if (m_layout && m_layout->visible != visible) {
        m_layout->visible = visible;
        Invalidate({0.0, 0.0, m_size.x, m_size.y}, ClipsToParent());
    }
    // The answer comes from IsDisplayed, not from the flag just stored; do not read it as an echo
    // of the argument.
    return IsDisplayed(true);
}

// Stores the flag and nothing more: unlike SetVisible it does not invalidate, and without a layout
// the call has no effect.
void LControl::SetEnabled(bool enabled)
{
    if (m_layout)
        m_layout->enabled = enabled;
}

HRESULT LControl::AdjustWindowRect(RectT<int32_t>&)
{
    return S_OK;
}

// ---------------------------------------------------------------- string tables and edits

const ConstRCPtr<LStringTable>& LControl::GetStringTable() const
{
    return m_stringTable;
}

// While this answers false, GetEffectiveStringTable passes over m_stringTable even when it is set.
// A class with a table of its own has to override this to have it used.
bool LControl::HasOwnStringTable() const
{
    return false;
}

// Climbs the parents until a control says it has its own table. If none does, the control without
// a parent returns an empty pointer, so callers must be ready for null.
ConstRCPtr<LStringTable> LControl::GetEffectiveStringTable() const
{
    if (HasOwnStringTable())
        return GetStringTable();
    return m_parent ? m_parent->GetEffectiveStringTable() : ConstRCPtr<LStringTable>();
}

// Refuses every edit, which fits PerformEdit below: a class that answers true here has to override
// that one as well.
bool LControl::CanPerformEdit(int32_t)
{
    return false;
}

// Needs no return statement because it throws. It takes a call without a prior CanPerformEdit, or
// an override of only that method, to get here.
int32_t LControl::PerformEdit(int32_t)
{
    ThrowLogicErrorText("Logic Error : LControl::PerformEdit must be overridden");
}

bool LControl::IsCommandEnabled(const Text&)
{
    return true;
}

// ---------------------------------------------------------------- drags and drops

HRESULT LControl::BeginDrag(int32_t mode, int32_t handles)
{
    // Only records what is being dragged and how; moving or resizing anything is left to the
    // overrides of the operations below.
    m_drag.mode = mode;
    m_drag.handles = handles;
    return S_OK;
}

// S_FALSE passes a SUCCEEDED test, so a caller that must tell "done" from "nothing done" has to
// compare with S_OK. The same holds for the other S_FALSE answers in these bodies.
HRESULT LControl::BeginDragOperation()
{
    return S_FALSE;
}

HRESULT LControl::ApplyDragDelta()
{
    return S_FALSE;
}

HRESULT LControl::DragMove(PointT<double>)
{
    return S_FALSE;
}

void LControl::OnDragMoved(PointT<double>) {}

HRESULT LControl::EndDrag()
{
    return S_FALSE;
}

// Drops are refused by default. A drop target overrides this together with OnDrop, whose base body
// does nothing with the control it is given.
bool LControl::CanAcceptDrop(const RCPtr<LControl>&)
{
    return false;
}

int32_t LControl::QueryDrop(const RCPtr<LControl>&)
{
    return 0;
}

RectT<double> LControl::GetClientInsets() const
{
    return {};
}

void LControl::GetDragBounds(RectT<double>&) {}

void LControl::OnDragEnter(const RCPtr<LControl>&) {}

void LControl::OnDragOver(const RCPtr<LControl>&) {}

void LControl::OnDragLeave(const RCPtr<LControl>&) {}

HRESULT LControl::OnDrop(const RCPtr<LControl>&)
{
    return S_FALSE;
}

// ---------------------------------------------------------------- focus, closing, children

HRESULT LControl::SetFocus(bool)
{
    return S_FALSE;
}

void LControl::OnConditionsChanged(const RCPtr<LConditionsParam>&) {}

// Hides the control first, then gives back its outstanding idle requests.
HRESULT LControl::Close()
{
    SetVisible(false);
    // The loop relies on each StopIdleNotifications call lowering m_idleRequests: three open
    // requests take three calls. An override that left the count alone would never let this end.
    while (m_idleRequests > 0)
        StopIdleNotifications();
    return S_OK;
}

HRESULT LControl::NotifyClosing()
{
    HRESULT result = S_OK;
    // Runs from the last child to the first, so a child that removes itself does not shift the
    // ones still to be visited. The test comes before the decrement, so the body sees count - 1
    // down to 0, and an empty list is skipped.
    for (uint32_t index = m_children.GetCount(); index-- > 0;)
        result = m_children.GetAt(index)->NotifyClosing();
    return result;
}

void LControl::OnChildRemoved(const RCPtr<LControl>&, uint32_t) {}

void LControl::OnContextMenuOpened() {}

void LControl::OnFontChanged() {}

HRESULT LControl::TakeFocusOnClick(const RCPtr<LControl>&)
{
    return S_FALSE;
}

// ---------------------------------------------------------------- painting and invalidation

HRESULT LControl::DrawContent(LRenderer&)
{
    return S_OK;
}

HRESULT LControl::DrawOverlay(LRenderer&)
{
    return S_OK;
}

// ---------------------------------------------------------------- mouse hooks and clicks

void LControl::OnLeftButtonDown(const RCPtr<LMouseButtonParam>&) {}
void LControl::OnLeftButtonUp(const RCPtr<LMouseButtonParam>&) {}
void LControl::OnMiddleButtonDown(const RCPtr<LMouseButtonParam>&) {}
void LControl::OnMiddleButtonUp(const RCPtr<LMouseButtonParam>&) {}
void LControl::OnRightButtonDown(const RCPtr<LMouseButtonParam>&) {}
void LControl::OnRightButtonUp(const RCPtr<LMouseButtonParam>&) {}
void LControl::OnMouseMoveHook(const RCPtr<LPointWithModifiersParam>&) {}

HRESULT LControl::OnMouseWheelHook(const RCPtr<LMouseWheelParam>&)
{
    return S_FALSE;
}

HRESULT LControl::OnMouseHWheelHook(const RCPtr<LMouseWheelParam>&)
{
    return S_FALSE;
}

HRESULT LControl::OnClick(const RCPtr<LMouseButtonParam>& release)
{
    // A null release is switched on as 0 instead of being dereferenced. A button that matches no
    // case is reported as E_INVALIDARG and sends no notification.
    switch (release ? release->m_button : 0) {
    case MouseButtons::kLeft:
        return OnLeftClick(release);
    case MouseButtons::kMiddle:
        return OnMiddleClick(release);
    case MouseButtons::kRight:
        return OnRightClick(release);
    default:
        return E_INVALIDARG;
    }
}

// The notification carries the release itself, so listeners can read its details. An override that
// does not call this body, here or in the two siblings below, also silences the notification.
HRESULT LControl::OnLeftClick(const RCPtr<LMouseButtonParam>& release)
{
    SendControlNotification(NID_LEFT_CLICK, ConstRCPtr<LRefCountedObject>(release));
    return S_OK;
}

HRESULT LControl::OnMiddleClick(const RCPtr<LMouseButtonParam>& release)
{
    SendControlNotification(NID_MIDDLE_CLICK, ConstRCPtr<LRefCountedObject>(release));
    return S_OK;
}

HRESULT LControl::OnRightClick(const RCPtr<LMouseButtonParam>& release)
{
    SendControlNotification(NID_RIGHT_CLICK, ConstRCPtr<LRefCountedObject>(release));
    return S_OK;
}

// OnClick does not route through these hooks; it calls OnLeftClick and its siblings directly, so
// overriding a hook leaves the click notifications as they are.
void LControl::OnLeftClickHook(const RCPtr<LMouseButtonParam>&) {}
void LControl::OnMiddleClickHook(const RCPtr<LMouseButtonParam>&) {}
void LControl::OnRightClickHook(const RCPtr<LMouseButtonParam>&) {}

// ---------------------------------------------------------------- keys

// Keyboard routing answers sibling keys; the base leaves them to the next receiver.
int LControl::OnSiblingKeyNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    return 0;
}

HRESULT LControl::OnKeyHook(const RCPtr<LKeyParam>&)
{
    return S_FALSE;
}

bool LControl::OnSiblingKey(const RCPtr<LKeyParam>&)
{
    return true;
}

HRESULT LControl::OnKeyDown(const RCPtr<LKeyParam>&)
{
    return S_FALSE;
}

HRESULT LControl::OnTabKey(const RCPtr<LKeyParam>&)
{
    return S_FALSE;
}

// The index array stays exactly as the caller filled it, so the base imposes no order of its own.
void LControl::OrderSiblingKeyClients(const RCPtr<LKeyParam>&,
    const RCPtr<LNotificationDistributor::LNotificationClientPool>&, Array<int32_t>&) {}

void LControl::OnIdle() {}

// ---------------------------------------------------------------- tool tips

LControl::Text LControl::GetToolTipText() const
{
    return m_toolTipText;
}

void LControl::ShowToolTip(bool) {}

// ---------------------------------------------------------------- the input interface

HRESULT LControl::OnMouseEnter(const RCPtr<LPointWithModifiersParam>&)
{
    return S_FALSE;
}

HRESULT LControl::OnMouseMove(const RCPtr<LPointWithModifiersParam>&)
{
    return S_FALSE;
}

HRESULT LControl::OnMouseDown(const RCPtr<LMouseButtonParam>&)
{
    return S_FALSE;
}

HRESULT LControl::OnMouseUp(const RCPtr<LMouseButtonParam>&)
{
    return S_FALSE;
}

HRESULT LControl::OnMouseLeave()
{
    return S_FALSE;
}

HRESULT LControl::BeginCapture(int32_t, int32_t, int32_t)
{
    return S_FALSE;
}

HRESULT LControl::OnCaptureLost()
{
    return S_FALSE;
}

HRESULT LControl::OnKey(const RCPtr<LKeyParam>&)
{
    return S_FALSE;
}

HRESULT LControl::OnMouseWheel(const RCPtr<LMouseWheelParam>&)
{
    return S_FALSE;
}

HRESULT LControl::OnMouseHWheel(const RCPtr<LMouseWheelParam>&)
{
    return S_FALSE;
}

// Focus may leave by default; a control that has to hold on to it answers false here.
bool LControl::CanLoseFocus()
{
    return true;
}

HRESULT LControl::OnKillFocus()
{
    return S_FALSE;
}

// Files are refused by default; a control that takes them overrides this and DropFiles together.
bool LControl::QueryDropFiles(const WideStringArray&)
{
    return false;
}

HRESULT LControl::DropFiles(const WideStringArray&)
{
    return S_FALSE;
}

} // namespace KX
