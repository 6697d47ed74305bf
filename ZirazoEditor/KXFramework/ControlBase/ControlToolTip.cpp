// The control's side of tool tips: its text and whether its own text is cut off. Showing and
// hiding the tool tip itself (the child "toolTip" made from the skin) lives with the tool tip.

#include "KXFramework/ControlBase/Control.h"
#include "KXFramework/ControlBase/FontText.h"
#include "KXFramework/ControlBase/Look.h"

#include <algorithm>

namespace KX {

namespace {
// Wider controls are measured as this wide, as the look's own layout does.
constexpr double kLargestMeasuredWidth = 8388608.0;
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

} // namespace KX
