#pragma once
// Steps the look editor's panels share: a section opened or closed, and a whole-number box read as
// the number it shows.
//
// A section is one of two kinds, as its layout says:
//   - a section of fixed contents (a size of its own with an absolute maximum) grows to that
//     maximum or shrinks to its minimum with the control's animation while it can be seen; where
//     nobody sees it (it or an owner hidden or of no size, or no window to run the steps) it takes
//     its final size at once, as there is nothing to animate from;
//   - a section whose maximum is its children's extent follows its contents: open, it takes its
//     declared size as the limit and fits its children; closed, it shrinks to its minimum at once
//     while its contents close at their own pace.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/Controls/NumericUpDown.h"

namespace KX::SectionSteps {

constexpr int32_t kHorizontal = 0;
constexpr int32_t kVertical = 1;

inline SizePlacement& SizeOn(LLayoutDescriptor& layout, int32_t axis)
{
    return axis == kHorizontal ? layout.xSize : layout.ySize;
}

inline const LimitPlacement& MaximumOn(const LLayoutDescriptor& layout, int32_t axis)
{
    return axis == kHorizontal ? layout.xMaxSize : layout.yMaxSize;
}

inline const LimitPlacement& MinimumOn(const LLayoutDescriptor& layout, int32_t axis)
{
    return axis == kHorizontal ? layout.xMinSize : layout.yMinSize;
}

// The section's maximum is the far edge of its children: its size follows its contents.
inline bool FollowsContents(const LControl& control, int32_t axis)
{
    const RCPtr<LLayoutDescriptor>& layout = control.GetLayout();
    return layout && SizeOn(*layout, axis).reference == kSizeSelf && MaximumOn(*layout, axis).reference == kLimitNamed;
}

// Whether an animation of the control would be seen: it is shown, its owners are displayed, and a
// window runs the idle steps that move it.
inline bool IsSeen(const LControl& control)
{
    const RCPtr<LLayoutDescriptor>& layout = control.GetLayout();
    if (layout && !layout->visible)
        return false;
    if (control.GetParent() != nullptr && !control.GetParent()->IsDisplayed(true))
        return false;
    return static_cast<bool>(control.GetRootWindowRef());
}

// The size the declared layout gives the axis (the open size of a section that follows its
// contents); the current placement when the control has no declared layout.
inline double DeclaredSize(const LControl& control, int32_t axis)
{
    const ConstRCPtr<LControlDescriptor>& descriptor = control.GetDescriptor();
    if (descriptor && descriptor->GetLayout())
        return SizeOn(*descriptor->GetLayout(), axis).absOffset;
    return SizeOn(*control.GetLayout(), axis).absOffset;
}

// The section at its final size at once: open at its maximum (for one that follows its contents,
// its declared size fitted to them), closed at its minimum. An animation running on the axis is
// taken over in the same direction, so that its next step finds nothing left to do and ends.
// Nothing for a size the animations could not move either.
inline void Settle(const RCPtr<LControl>& control, bool open, int32_t axis = kVertical)
{
    const RCPtr<LLayoutDescriptor> layout = control ? control->GetLayout() : RCPtr<LLayoutDescriptor>();
    if (!layout || axis < kHorizontal || axis > kVertical)
        return;
    SizePlacement& size = SizeOn(*layout, axis);
    const LimitPlacement& maximum = MaximumOn(*layout, axis);
    if (size.reference != kSizeSelf)
        return;
    double target = 0.0;
    if (FollowsContents(*control, axis)) {
        target = open ? DeclaredSize(*control, axis) : 0.0;
    } else if (open) {
        if (maximum.absOffset == 0.0)
            return;
        target = maximum.absOffset;
    } else if (MinimumOn(*layout, axis).reference != kLimitSelf) {
        return;
    }
    if (control->IsGrowing(axis) || control->IsShrinking(axis)) {
        if (open)
            control->BeginGrowAnimation(axis);
        else
            control->BeginShrinkAnimation(axis);
    }
    size.absOffset = target;
    control->UpdateLayout();
}

// Opens or closes the section along the axis (see above); nothing without a control.
inline void Expand(const RCPtr<LControl>& control, bool expand, int32_t axis = kVertical)
{
    if (!control)
        return;
    if (FollowsContents(*control, axis) || !IsSeen(*control)) {
        Settle(control, expand, axis);
        return;
    }
    if (expand)
        control->BeginGrowAnimation(axis);
    else
        control->BeginShrinkAnimation(axis);
}

// The box's value rounded as it shows it (halves away from zero); 0 without a box.
inline int32_t WholeValueOf(const RCPtr<LNumericUpDown>& upDown)
{
    return upDown ? upDown->GetWholeValue() : 0;
}

} // namespace KX::SectionSteps
