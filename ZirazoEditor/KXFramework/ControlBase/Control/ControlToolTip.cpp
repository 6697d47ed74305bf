// The control's side of tool tips: its text, whether its own text is cut off, and showing and
// hiding its tool tip: a control whose tool tip is wanted makes one from the active skin's
// "toolTip" descriptor as its child "toolTip" and starts it; one that is left hides its child
// "toolTip". The tool tip's class stands with the controls; the control base drives it through
// its tool-tip interface.

#include "KXFramework/ControlBase/Control/ChildPopups.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ControlApplication.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Looks/FontText.h"
#include "KXFramework/ControlBase/Looks/Look.h"

#include <algorithm>
#include <cstdint>

namespace KX {

namespace {

// Wider controls are measured as this wide, as the look's own layout does.
constexpr double kLargestMeasuredWidth = 8388608.0;
constexpr char16_t kToolTipName[] = u"toolTip";
// In front of every sibling.
constexpr int32_t kToolTipLayoutOrder = 2147483647;

// The skin's descriptor with its layout moved to the front of the siblings.
ConstRCPtr<LControlDescriptor> ToolTipDescriptor(LControlFactory& factory)
{
    const RCPtr<LControlDescriptor>& found = factory.FindControlDescriptor(LControl::Text(kToolTipName), RCPtr<LAppSkin>());
    if (!found)
        return ConstRCPtr<LControlDescriptor>();
    RCPtr<LLayoutDescriptor> layout = found->GetLayout() ? found->GetLayout()->Clone() : RCPtr<LLayoutDescriptor>(new LLayoutDescriptor());
    layout->layoutOrder = kToolTipLayoutOrder;
    return factory.DuplicateControlDescriptor(ConstRCPtr<LControlDescriptor>(found), layout, LControl::Text(kToolTipName));
}

} // namespace

LControl::Text LControl::GetToolTipText() const
{
    return m_toolTipText;
}

bool LControl::IsTextClipped() const
{
    const RCPtr<LLook>& look = GetLook(-1);
    if (!look)
        return false;
    const RCPtr<LFontText>& layout = look->GetText();
    if (!layout)
        return !m_text.IsEmpty();
    const double width = std::clamp(m_size.x, -kLargestMeasuredWidth, kLargestMeasuredWidth);
    const float available = look->GetTextRect(static_cast<float>(width), 0.0f).width;
    const float firstLine = layout->GetLineCount() > 0 ? layout->GetLine(0).width : 0.0f;
    return firstLine > available;
}

void LControl::SetUsesParentToolTip(bool use) noexcept
{
    m_useParentToolTip = use;
}

void LControl::ShowToolTip(bool show)
{
    if (!show) {
        // Held while it hides: hiding removes it from this control.
        const RCPtr<LControl> child = GetChildControl(Text(kToolTipName));
        if (IToolTipPopup* tip = dynamic_cast<IToolTipPopup*>(child.Get()))
            tip->Hide();
        return;
    }
    const Text text = GetToolTipText();
    IControlApplication* app = GetControlApplication();
    if (text.GetLength() == 0 || !app || !app->GetControlFactory())
        return;
    // A tool tip hidden a moment ago may still wait for its removal; one control, one tool tip.
    if (GetChildControl(Text(kToolTipName)))
        FlushDeferredRemovals();
    if (GetChildControl(Text(kToolTipName)))
        return;
    const ConstRCPtr<LControlDescriptor> descriptor = ToolTipDescriptor(*app->GetControlFactory());
    if (!descriptor)
        return;
    const RCPtr<LControl> control = app->GetControlFactory()->CreateControl(descriptor, RCPtr<LControl>(this));
    IToolTipPopup* tip = dynamic_cast<IToolTipPopup*>(control.Get());
    if (!tip)
        return;
    control->SetText(text);
    tip->Start();
}

} // namespace KX
