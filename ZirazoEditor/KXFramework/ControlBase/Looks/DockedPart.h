#pragma once
// KX::LDockedPart: a visual part anchored to edges of the control it is drawn on, with four
// offsets and an optional fixed width and height. Docked parts are interned values: equal ones
// are one shared object, so two docked parts are equal exactly when they are the same object.

#include "KXFramework/ControlBase/Looks/VisualPartDescriptor.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>

namespace KX {

// Where a docked part goes. An anchored edge keeps its offset from the same edge of the control
// (right and bottom offsets are 0 or negative to stay inside); a width or height without its
// flag is ignored everywhere.
struct DockedPartPlacement {
    enum Anchor : int32_t { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8, kAll = 15 };

    int32_t anchors = 0;
    int32_t offsetLeft = 0;
    int32_t offsetTop = 0;
    int32_t offsetRight = 0;
    int32_t offsetBottom = 0;
    bool hasWidth = false;
    int32_t width = 0;
    bool hasHeight = false;
    int32_t height = 0;

    // The placement of a look's client part: all four edges at these offsets.
    static DockedPartPlacement AllEdges(int32_t left, int32_t top, int32_t right, int32_t bottom);

    bool IsEqual(const DockedPartPlacement& other) const noexcept;
    // Lexicographic over the fields; false before true; widths and heights only when both have one.
    bool operator<(const DockedPartPlacement& other) const noexcept;
};

// A placement rectangle: left, top, width and height in pixels (width or height may come out 0
// or negative, then the part is not drawn).
struct DockedPartRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const DockedPartRect&) const = default;
};

class LDockedPart : public virtual LRefCountedObject {
public:
    // The interned docked part of these values; never null.
    static ConstRCPtr<LDockedPart> Create(const ConstRCPtr<LVisualPartDescriptor>& part,
        const DockedPartPlacement& placement);

    const ConstRCPtr<LVisualPartDescriptor>& GetPart() const noexcept { return m_part; }
    const DockedPartPlacement& GetPlacement() const noexcept { return m_placement; }

    // The rectangle of the part on a control of width × height at the scale.
    DockedPartRect GetPlacementRect(int32_t width, int32_t height, float scale) const;

    // The same part descriptor object and equal placements.
    bool IsEqual(const LDockedPart* other) const;
    // Part descriptors first (part-less first), then placements.
    bool operator<(const LDockedPart* other) const;
    // Equal or less: the table's order.
    bool IsAtMost(const LDockedPart& other) const;

    // "%d:%d:%d:%d:%d" of anchors and the four offsets, then ":W%d" and ":H%d" when given.
    StringT<char16_t, char> GetPlacementText() const;
    // The placement text, ":" and the part descriptor's name.
    StringT<char16_t, char> ToString() const override;
    HRESULT ReleaseInternalReferences() override;

protected:
    // A part-less docked part with the default placement, not interned (for holders that need one).
    LDockedPart() = default;
    LDockedPart(const ConstRCPtr<LVisualPartDescriptor>& part, const DockedPartPlacement& placement);
    ~LDockedPart() override = default;

private:
    ConstRCPtr<LVisualPartDescriptor> m_part;
    DockedPartPlacement m_placement;
};

} // namespace KX
