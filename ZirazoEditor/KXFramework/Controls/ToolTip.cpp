/*
 * Times a tool tip from its start to its removal and places it below the mouse. Start either shows
 * the tip at once or leaves it waiting; OnIdle then moves it on by comparing the clock with
 * m_startTime, and Hide ends the idle passes and has the parent remove the control. The tips share
 * s_lastHiddenTime, which Hide writes and the next tip's Start reads.
 */
#include "KXFramework/Controls/ToolTip.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"

#include <cmath>

namespace KX {

namespace {

uint32_t NowMs()
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    return app ? app->GetTimeMs() : 0;
}

int32_t WholeUnits(double value)
{
    return static_cast<int32_t>(std::lround(value));
}

} // namespace

HRESULT LToolTip::ApplyCreateParams()
{
    SetNotFocusable(true);
    return S_OK;
}

void LToolTip::PostInitialize()
{
    SetVisible(false);
}

// A long text is laid out within the window rather than running off its edge.
void LToolTip::LimitWidthToWindow()
{
    const RCPtr<LRootWindow> window = GetRootWindowRef();
    if (!window)
        return;
    LimitPlacement minimum;
    LimitPlacement maximum;
    // The minimum is read and written back unchanged; only the maximum of axis 0 is replaced. A
    // window 800 wide gives a maximum of 792.
    GetSizeLimits(0, minimum, maximum);
    maximum.reference = kLimitSelf;
    maximum.referenceName = Text();
    maximum.relOffset = 0.0f;
    maximum.absOffset = window->GetWindowRect().width - kWindowWidthMargin;
    SetSizeLimits(0, minimum, maximum);
}

HRESULT LToolTip::Start()
{
    LimitWidthToWindow();
    const uint32_t now = NowMs();
    m_startTime = now;
    if (now - s_lastHiddenTime < kHandOverMs)
        Appear(now);
    else
        m_state = kWaiting;
    StartIdleNotifications();
    return S_OK;
}

void LToolTip::Appear(uint32_t now)
{
    m_state = kShowing;
    // Restarted here so that kShowTimeMs counts from the moment the tip appears, not from Start.
    m_startTime = now;
    PlaceAtMouse();
    SetVisible(true);
}

// Differences of the wrapping millisecond clock are taken unsigned.
void LToolTip::OnIdle()
{
    const uint32_t now = NowMs();
    // The unsigned difference survives a wrap: a start at 0xFFFFFFF0 and a now of 0x10 give 32 ms.
    if (m_state == kWaiting && now - m_startTime > kShowDelayMs)
        Appear(now);
    else if (m_state == kShowing && now - m_startTime > kShowTimeMs)
        Hide();
}

HRESULT LToolTip::Hide()
{
    // Keeps the tip alive to the end of this method, since the parent may drop its reference
    // below.
    const RCPtr<LToolTip> self(this);
    if (m_state != kHidden) {
        m_state = kHidden;
        StopIdleNotifications();
    }
    // A tip that never got past waiting leaves the shared time alone, so the next one waits its
    // full delay.
    if (IsDisplayed(false))
        s_lastHiddenTime = NowMs();
    // The tool tip may be hiding itself from its own idle step: its control closes it later.
    if (LControl* parent = GetParent())
        parent->RemoveChildControl(RCPtr<LControl>(this));
    return S_OK;
}

void LToolTip::PlaceAtMouse()
{
    const RCPtr<LRootWindow> window = GetRootWindowRef();
    LControl* parent = GetParent();
    if (!window || !parent)
        return;
    const PointT<int32_t> mouse = window->GetMousePosition();
    const PointT<double> parentRoot = parent->GetRootPosition();
    const PointT<int32_t> origin{WholeUnits(parentRoot.x - parent->GetScrollOffset().x),
                                 WholeUnits(parentRoot.y - parent->GetScrollOffset().y)};
    const RectT<int32_t> client = window->GetWindowRect();
    const int32_t windowSize[2] = {client.width, client.height};
    const int32_t size[2] = {WholeUnits(GetSize().x), WholeUnits(GetSize().y)};
    const int32_t wanted[2] = {mouse.x, mouse.y + kMouseDistance};
    const int32_t originOn[2] = {origin.x, origin.y};
    for (int32_t axis = 0; axis < 2; ++axis) {
        int32_t p = wanted[axis];
        // Far edge first, then zero: a tip larger than the window ends at 0 and keeps its
        // beginning in view. With a window 800 wide, a tip of 120 and the mouse at 750, p becomes
        // 680.
        if (size[axis] + p > windowSize[axis])
            p = windowSize[axis] - size[axis];
        if (p < 0)
            p = 0;
        PositionPlacement position;
        SizePlacement sizePlacement;
        GetPlacement(axis, position, sizePlacement);
        position.reference = kPositionParent;
        position.referenceName = Text();
        position.anchor = 0.0f;
        position.relOffset = 0.0f;
        // The position is relative to the parent, so its origin comes off: 680 in the window is
        // 380 for a parent at 300.
        position.absOffset = p - originOn[axis];
        SetPlacement(axis, position, sizePlacement);
    }
}

} // namespace KX
