/*
 * Compares, copies and reads the layout values of a control. IsEqual relies on the three placement
 * comparisons, which are written out by hand, while Clone uses the defaulted copy constructor. A
 * new field is therefore copied without further work but has to be added to the comparison by
 * hand.
 */
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"

namespace KX {

bool PositionPlacement::operator==(const PositionPlacement& other) const
{
    return reference == other.reference && referenceName == other.referenceName && relOffset == other.relOffset
        && absOffset == other.absOffset && anchor == other.anchor;
}

bool SizePlacement::operator==(const SizePlacement& other) const
{
    return reference == other.reference && referenceName == other.referenceName && relOffset == other.relOffset
        && absOffset == other.absOffset;
}

bool LimitPlacement::operator==(const LimitPlacement& other) const
{
    return reference == other.reference && referenceName == other.referenceName && relOffset == other.relOffset
        && absOffset == other.absOffset;
}

LLayoutDescriptor::LLayoutDescriptor()
{
    // Sizes refer to the control itself with relative offset 0 by default, so a new layout is 16
    // wide and 40 high at scale 1.
    xSize.absOffset = 16.0;
    ySize.absOffset = 40.0;
}

RCPtr<LLayoutDescriptor> LLayoutDescriptor::Clone() const
{
    return RCPtr<LLayoutDescriptor>(new LLayoutDescriptor(*this));
}

bool LLayoutDescriptor::IsEqual(const LLayoutDescriptor& other) const
{
    // A NaN offset makes a layout unequal even to its own clone, since NaN equals nothing.
    return layoutOrder == other.layoutOrder && tabStop == other.tabStop && zOrder == other.zOrder
        && clip == other.clip && visible == other.visible && enabled == other.enabled && scales == other.scales && xDocked == other.xDocked
        && yDocked == other.yDocked && xPosition == other.xPosition && yPosition == other.yPosition
        && xSize == other.xSize && ySize == other.ySize && xMinSize == other.xMinSize
        && yMinSize == other.yMinSize && xMaxSize == other.xMaxSize && yMaxSize == other.yMaxSize;
}


HRESULT LLayoutDescriptor::GetSizeLimits(int32_t axis, LimitPlacement& minimum, LimitPlacement& maximum) const
{
    if (axis != 0 && axis != 1)
        return E_INVALIDARG;
    minimum = axis == 0 ? xMinSize : yMinSize;
    maximum = axis == 0 ? xMaxSize : yMaxSize;
    return S_OK;
}

} // namespace KX
