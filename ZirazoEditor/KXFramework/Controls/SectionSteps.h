#pragma once
// Steps the look editor's panels share: a section opened or closed with its animation, and a
// whole-number box read as the number it shows.

#include "KXFramework/ControlBase/Control.h"
#include "KXFramework/Controls/NumericUpDown.h"

namespace KX::SectionSteps {

constexpr int32_t kHorizontal = 0;
constexpr int32_t kVertical = 1;

// Grows the control open or shrinks it closed along the axis; nothing without a control.
inline void Expand(const RCPtr<LControl>& control, bool expand, int32_t axis = kVertical)
{
    if (!control)
        return;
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
