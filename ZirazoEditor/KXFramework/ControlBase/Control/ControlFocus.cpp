// The keyboard focus: one control of a window has it and every ancestor of it contains it.
// Controls move it themselves; hiding, disabling or making a control not focusable moves it away
// (out of the window's controls when none else can take it),
// and a container holding the focus hands it to a child that becomes able to take it.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"

namespace KX {

namespace {

// The steps of a focus move report success as 0 or 1; a failure below them stays a failure.
HRESULT SucceededAsOne(HRESULT result)
{
    return result >= 0 ? S_FALSE : E_FAIL;
}

// A control hidden or disabled lets go of the focus it or a child holds: the parent's tree takes
// it on when any control there can; otherwise the window is left without a focus control, so
// that the focus is not kept out of sight (an open drop-down closes as it loses it).
void MoveFocusOutOf(LControl& control)
{
    LControl* parent = control.GetParent();
    if (!control.HasOrContainsFocus() || !parent)
        return;
    parent->SetFocus(true);
    LControl* top = control.GetRootControl();
    // Still held, and the window's tree not already letting it go (as a drop-down does that
    // hides its list while losing the focus).
    if (control.HasOrContainsFocus() && top && top->HasOrContainsFocus())
        RCPtr<LControl>(top)->OnKillFocus();
}

// A focus move asks the focus control once whether it may let go (a text box confirms its text
// then); the containers the move passes down through on the way to the new control do not ask
// again, or the text would be confirmed once a level.
class FocusMoveAsked {
public:
    FocusMoveAsked() { ++s_depth; }
    ~FocusMoveAsked() { --s_depth; }
    FocusMoveAsked(const FocusMoveAsked&) = delete;
    FocusMoveAsked& operator=(const FocusMoveAsked&) = delete;
    static bool Outermost() noexcept { return s_depth == 0; }

private:
    static inline int s_depth = 0;   // the UI thread's alone
};

} // namespace

HRESULT LControl::SetFocus(bool first)
{
    const RCPtr<LControl> self(this);
    const RCPtr<LRootWindow> root = GetRootWindowRef();
    if (!m_hasFocus && root && FocusMoveAsked::Outermost()) {
        const RCPtr<LControl> current = root->GetFocusControl();
        if (current && !current->CanLoseFocus())
            return E_FAIL;
    }
    const FocusMoveAsked asked;
    if (m_hasFocus && CanTakeFocus())
        return S_OK;
    if (PassesFocusToChildren()) {
        if (m_containsFocus) {
            const RCPtr<LControl> focused = GetFocusedChild();
            if (!focused)
                return E_FAIL;
            if (focused->CanTakeOrPassFocus())
                return focused->SetFocus(first);
        }
        const RCPtr<LControl> target = first ? GetFirstTabStop() : GetLastTabStop();
        return target ? target->SetFocus(first) : E_FAIL;
    }
    if (CanTakeFocus()) {
        m_hasFocus = true;
        HRESULT result = S_OK;
        if (m_containsFocus) {
            m_containsFocus = false;
            result = KillFocusOfFocusedChild();
        } else if (m_parent) {
            result = m_parent->SetContainsFocus(self);
        }
        if (root)
            root->SetFocusReference(self);
        UpdateConditions();
        if (ShowsFocusFrame())
            InvalidateWholeArea();
        return result;
    }
    return FocusFromRootControl();
}

// Neither able to hold the focus nor to pass it on: the tree's focus goes back to its top, which
// hands it to its first focusable control.
HRESULT LControl::FocusFromRootControl()
{
    LControl* top = GetRootControl();
    if (m_hasFocus || top == this)
        return E_FAIL;
    if (!top->HasOrContainsFocus())
        return S_FALSE;
    return RCPtr<LControl>(top)->SetFocus(true);
}

HRESULT LControl::KillFocusOfFocusedChild()
{
    const RCPtr<LControl> focused = GetFocusedChild();
    return focused ? focused->OnKillFocus() : E_FAIL;
}

HRESULT LControl::SetContainsFocus(const RCPtr<LControl>& child)
{
    const RCPtr<LControl> self(this);
    if (m_containsFocus) {
        for (uint32_t index = m_children.GetCount(); index-- > 0;) {
            const RCPtr<LControl> other = m_children.GetAt(index);
            if (other != child && other->HasOrContainsFocus())
                return SucceededAsOne(other->OnKillFocus());
        }
        return S_OK;
    }
    m_containsFocus = true;
    if (m_hasFocus) {
        m_hasFocus = false;
        UpdateConditions();
        return S_FALSE;
    }
    if (!m_parent) {
        UpdateConditions();
        return S_FALSE;
    }
    const HRESULT result = m_parent->SetContainsFocus(self);
    UpdateConditions();
    return SucceededAsOne(result);
}

HRESULT LControl::OnKillFocus()
{
    const RCPtr<LControl> self(this);
    if (m_hasFocus) {
        m_hasFocus = false;
        UpdateConditions();
        if (ShowsFocusFrame())
            InvalidateWholeArea();
        if (const RCPtr<LRootWindow> root = GetRootWindowRef())
            root->ClearFocusReference();
        return S_FALSE;
    }
    m_containsFocus = false;
    const HRESULT result = KillFocusOfFocusedChild();
    UpdateConditions();
    return SucceededAsOne(result);
}

bool LControl::CanLoseFocus()
{
    return true;
}

HRESULT LControl::TakeFocusOnClick(const RCPtr<LControl>&)
{
    const bool focusableHere = !m_notFocusable && (!m_parent || m_focusScope || !m_parent->IsNotFocusable(true));
    if (focusableHere)
        return SetFocus(true);
    return m_parent ? m_parent->TakeFocusOnClick(RCPtr<LControl>(this)) : S_FALSE;
}

// ---------------------------------------------------------------- what moves the focus by itself

// A parent holding the focus itself gives it to a child that just became able to take it.
void LControl::TakeFocusFromParent()
{
    if (CanTakeOrPassFocus() && m_parent && m_parent->m_hasFocus)
        SetFocus(true);
}

void LControl::SetNotFocusable(bool notFocusable)
{
    const int32_t tabStop = TabStop();
    const bool signMatches = !m_layout || (notFocusable ? tabStop < 0 : tabStop >= 0);
    if (notFocusable == m_notFocusable && signMatches)
        return;
    const RCPtr<LControl> self(this);
    m_notFocusable = notFocusable;
    if (!signMatches)
        m_layout->tabStop = tabStop == 0 ? -1 : -tabStop;
    if (m_parent)
        m_parent->m_children.MarkChanged();
    if (CanTakeOrPassFocus() && m_parent && m_parent->m_hasFocus) {
        SetFocus(true);
        return;
    }
    if (notFocusable && m_hasFocus && m_parent)
        m_parent->SetFocus(true);
}

bool LControl::SetVisible(bool visible)
{
    if (!m_layout || m_layout->visible == visible)
        return IsDisplayed(true);
    const RCPtr<LControl> self(this);
    if (visible) {
        m_layout->visible = true;
        TakeFocusFromParent();
        InvalidateWholeArea();
    } else {
        // While still visible, so that the area it covered is painted again.
        InvalidateWholeArea();
        m_layout->visible = false;
        MoveFocusOutOf(*this);
    }
    UpdateConditions();
    return IsDisplayed(true);
}

void LControl::SetEnabled(bool enabled)
{
    if (!m_layout || m_layout->enabled == enabled)
        return;
    const RCPtr<LControl> self(this);
    m_layout->enabled = enabled;
    if (!enabled)
        MoveFocusOutOf(*this);
    TakeFocusFromParent();
    UpdateConditions();
    InvalidateWholeArea();
}

} // namespace KX
