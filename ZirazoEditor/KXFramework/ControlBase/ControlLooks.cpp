// A control's looks: which look shows, the look weights, the regions looks draw in, the pixel
// test of transparent hit testing, and the text descriptor the showing look lays its text out with.

#include "KXFramework/ControlBase/Control.h"

namespace KX {

std::vector<RectT<int32_t>> LControl::ShowingClientRects() const
{
    return {GetVisualPartRect(-1).Round()};
}

PointT<int32_t> LControl::GetShowingLookFarMargins() const
{
    return {0, 0};
}

void LControl::ResizeLooks() {}

void LControl::CreateLooks() {}

void LControl::GiveLooksText() {}

void LControl::GiveLooksFont(const ConstRCPtr<LFont>&) {}

// True when no showing look has a pixel there.
bool LControl::IsTransparentAt(PointT<double>)
{
    return true;
}

} // namespace KX
