// The control base's side of tool tips: a control whose tool tip is wanted makes one from the
// active skin's "toolTip" descriptor as its child "toolTip" and starts it; one that is left
// hides its child "toolTip".

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control.h"
#include "KXFramework/ControlBase/ControlFactory.h"
#include "KXFramework/ControlBase/LayoutDescriptor.h"
#include "KXFramework/Controls/ToolTip.h"

#include <cstdint>

namespace KX {

namespace {

constexpr char16_t kToolTipName[] = u"toolTip";
// In front of every sibling.
constexpr int32_t kToolTipLayoutOrder = 2147483647;

RCPtr<LToolTip> ToolTipChildOf(const LControl& control)
{
    return RCPtr<LToolTip>(dynamic_cast<LToolTip*>(control.GetChildControl(LControl::Text(kToolTipName)).Get()));
}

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

void LControl::ShowToolTip(bool show)
{
    if (!show) {
        if (const RCPtr<LToolTip> tip = ToolTipChildOf(*this))
            tip->Hide();
        return;
    }
    const Text text = GetToolTipText();
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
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
    const RCPtr<LToolTip> tip(dynamic_cast<LToolTip*>(control.Get()));
    if (!tip)
        return;
    tip->SetText(text);
    tip->Start();
}

} // namespace KX
