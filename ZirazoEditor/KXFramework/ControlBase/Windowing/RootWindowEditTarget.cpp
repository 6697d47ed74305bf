#include "KXFramework/ControlBase/Windowing/RootWindowEditTarget.h"

#include "KXFramework/ControlBase/Control/ControlApplication.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"

#include <memory>

namespace KX {

namespace {

// Hands the clipboard's questions to one control, held until the finder points it elsewhere.
class ControlEditTarget : public IEditTarget {
public:
    bool CanPerformEdit(int command) override { return m_control && m_control->CanPerformEdit(command); }
    int PerformEdit(int command) override { return m_control ? m_control->PerformEdit(command) : 1; }

    RCPtr<LControl> m_control;
};

// The focus control itself answers: the controls that take edit commands (text boxes, the FIFO
// text panel) hold no child that can take the focus (their scroll bars cannot), so the focus never
// rests below an edit target, and a control that takes no edit commands refuses them itself.
RCPtr<LControl> FocusControlOfActiveWindow()
{
    const IControlApplication* app = GetControlApplication();
    const RCPtr<LRootWindow> window = app ? app->GetActiveRootWindow() : RCPtr<LRootWindow>();
    return window ? window->GetFocusControl() : RCPtr<LControl>();
}

} // namespace

EditTargetFinder MakeFocusControlEditTargetFinder()
{
    const auto target = std::make_shared<ControlEditTarget>();
    return [target]() -> IEditTarget* {
        target->m_control = FocusControlOfActiveWindow();
        return target->m_control ? target.get() : nullptr;
    };
}

} // namespace KX
