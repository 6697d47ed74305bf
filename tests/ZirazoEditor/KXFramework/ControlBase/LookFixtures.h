#pragma once
// Builders for the tests of looks: solid colour parts, docked parts, lists, text placements and look-list
// entries, all interned as the readers make them.

#include "KXFramework/ControlBase/Looks/DockedPart.h"
#include "KXFramework/ControlBase/Looks/Look.h"
#include "KXFramework/ControlBase/Looks/LookDescriptor.h"
#include "KXFramework/ControlBase/Looks/LookDescriptorBase.h"
#include "KXFramework/ControlBase/Looks/LookTextDescriptor.h"
#include "KXFramework/ControlBase/Looks/NonClientList.h"
#include "KXFramework/ControlBase/Looks/VisualPartDescriptor.h"
#include "KXFramework/Utilities/Graphics/Colorizer.h"
#include "KXFramework/Utilities/Storage/ColorF.h"

#include <initializer_list>

namespace KX::LookTesting {

// A solid colour part of 4 x 4 pixels, stretched.
inline ConstRCPtr<LVisualPartDescriptor> ColorPart(uint32_t argb, int32_t type = LColorizer::kSolid)
{
    const ColorF color = ColorF().SetARGB(argb);
    const ColorF end = ColorF().SetARGB(argb ^ 0x00FFFFFFu);
    return LVisualPartDescriptor::GetAnonymousColorPart(LColorizer::GetAnonymousColorizer(color, type, end), {4, 4},
        ResizeType::Stretch, 1.0f, ImageReference());
}

inline ConstRCPtr<LDockedPart> ClientPart(uint32_t argb, int32_t left = 0, int32_t top = 0, int32_t right = 0,
    int32_t bottom = 0)
{
    return LDockedPart::Create(ColorPart(argb), DockedPartPlacement::AllEdges(left, top, right, bottom));
}

// A part docked on the given edges at the offsets, with a fixed width or height when not 0.
inline ConstRCPtr<LDockedPart> Docked(uint32_t argb, int32_t anchors, int32_t left, int32_t top, int32_t right,
    int32_t bottom, int32_t width = 0, int32_t height = 0)
{
    DockedPartPlacement placement = DockedPartPlacement::AllEdges(left, top, right, bottom);
    placement.anchors = anchors;
    placement.hasWidth = width > 0;
    placement.width = width;
    placement.hasHeight = height > 0;
    placement.height = height;
    return LDockedPart::Create(ColorPart(argb), placement);
}

inline ConstRCPtr<LNonClientList> List(std::initializer_list<ConstRCPtr<LDockedPart>> parts)
{
    return LNonClientList::GetAnonymousList(DockedPartList(parts));
}

inline TextPlacementAxis Axis(float rel0, int32_t abs0, float rel1, int32_t abs1, float alignment)
{
    return {rel0, abs0, rel1, abs1, alignment};
}

inline ConstRCPtr<LLookTextDescriptor> Text(const TextPlacementAxis& x, const TextPlacementAxis& y,
    const ConstRCPtr<LVisualPartDescriptor>& part)
{
    TextPlacement placement;
    placement.x = x;
    placement.y = y;
    return ConstRCPtr<LLookTextDescriptor>(new LLookTextDescriptor(placement, part, ConstRCPtr<LFontDescriptor>()));
}

// The whole control, text centred.
inline ConstRCPtr<LLookTextDescriptor> CentredText(uint32_t argb)
{
    return Text(Axis(0, 0, 1, 0, 0.5f), Axis(0, 0, 1, 0, 0.5f), ColorPart(argb));
}

inline ConstRCPtr<LLookDescriptor> Entry(const ConstRCPtr<LDockedPart>& client,
    const ConstRCPtr<LNonClientList>& list = {}, const ConstRCPtr<LLookTextDescriptor>& text = {})
{
    return ConstRCPtr<LLookDescriptor>(new LLookDescriptor(LLookDescriptorBase::GetAnonymousLook(client, list, text)));
}

} // namespace KX::LookTesting
