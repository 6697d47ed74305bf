#pragma once
// Small makers of the interned visual objects for the tests of docked parts, non-client lists
// and look descriptors. The tables are process-wide, so each test names its objects apart.

#include "KXFramework/ControlBase/Looks/DockedPart.h"
#include "KXFramework/ControlBase/Looks/LookDescriptorBase.h"
#include "KXFramework/ControlBase/Looks/NonClientList.h"
#include "KXFramework/ControlBase/Looks/VisualPartDescriptor.h"

#include <optional>

namespace KXTest {

inline KX::ConstRCPtr<KX::LColorizer> Solid(uint32_t argb, const char16_t* name = nullptr)
{
    KX::ColorF color;
    color.SetARGB(argb);
    return name ? KX::LColorizer::GetColorizer(name, color, KX::LColorizer::kSolid)
                : KX::LColorizer::GetAnonymousColorizer(color, KX::LColorizer::kSolid);
}

// A named solid part of the size (stretched, opaque black unless told); the part of that name
// when one exists already, whatever its values.
inline KX::ConstRCPtr<KX::LVisualPartDescriptor> ColorPart(const char16_t* name, int32_t width, int32_t height,
    uint32_t argb = 0xFF000000)
{
    if (auto existing = KX::LVisualPartDescriptor::FindPart(name, false))
        return existing;
    return KX::LVisualPartDescriptor::CreateColorPart(name, Solid(argb), {width, height}, KX::ResizeType::Stretch,
        1.0f, {});
}

// A placement the way the readers make it: an offset given anchors its edge, a width or height
// given counts when it is 1 or more.
struct Offsets {
    std::optional<int32_t> left{};
    std::optional<int32_t> top{};
    std::optional<int32_t> right{};
    std::optional<int32_t> bottom{};
    std::optional<int32_t> width{};
    std::optional<int32_t> height{};
};

inline KX::DockedPartPlacement Placement(const Offsets& offsets)
{
    KX::DockedPartPlacement placement;
    const auto anchor = [&](const std::optional<int32_t>& offset, int32_t bit, int32_t& field) {
        if (offset) {
            placement.anchors |= bit;
            field = *offset;
        }
    };
    anchor(offsets.left, KX::DockedPartPlacement::kLeft, placement.offsetLeft);
    anchor(offsets.top, KX::DockedPartPlacement::kTop, placement.offsetTop);
    anchor(offsets.right, KX::DockedPartPlacement::kRight, placement.offsetRight);
    anchor(offsets.bottom, KX::DockedPartPlacement::kBottom, placement.offsetBottom);
    placement.hasWidth = offsets.width && *offsets.width >= 1;
    placement.width = offsets.width.value_or(0);
    placement.hasHeight = offsets.height && *offsets.height >= 1;
    placement.height = offsets.height.value_or(0);
    return placement;
}

inline KX::ConstRCPtr<KX::LDockedPart> Docked(const KX::ConstRCPtr<KX::LVisualPartDescriptor>& part,
    const Offsets& offsets)
{
    return KX::LDockedPart::Create(part, Placement(offsets));
}

// A look's client part: all four edges at these offsets.
inline KX::ConstRCPtr<KX::LDockedPart> Client(const KX::ConstRCPtr<KX::LVisualPartDescriptor>& part,
    int32_t left = 0, int32_t top = 0, int32_t right = 0, int32_t bottom = 0)
{
    return KX::LDockedPart::Create(part, KX::DockedPartPlacement::AllEdges(left, top, right, bottom));
}

inline bool Listed(uint32_t (*names)(KX::StringArrayT<char16_t, char>&, bool), const KX::WideString& name)
{
    KX::StringArrayT<char16_t, char> all;
    names(all, true);
    return all.Find(name, true) >= 0;
}

} // namespace KXTest
