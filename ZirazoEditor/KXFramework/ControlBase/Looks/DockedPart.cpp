/*
 * Keeps one shared object per distinct docked part and works out where a part lands on a control.
 * Create looks the values up in a sorted table held by this process and inserts them only when no
 * equal entry exists. That lookup depends on operator<, IsAtMost and IsEqual agreeing on what
 * counts as the same value, so a change to one must be carried into the others. GetPlacementRect
 * treats the horizontal and vertical axes separately with the same rule, on lengths already
 * scaled.
 */
#include "KXFramework/ControlBase/Looks/DockedPart.h"

#include "KXFramework/Utilities/Storage/LiveRegistry.h"
#include "KXFramework/Utilities/Graphics/ValueTable.h"

#include <tuple>

namespace KX {
namespace {

ValueTable<LDockedPart>& DockedPartTable()
{
    static ValueTable<LDockedPart> table;
    return table;
}

// UpperBound gets this as its test: it holds for the entries up to and including the key's equals,
// so the position found is that of the first greater entry.
auto DockedAtMost = [](const LDockedPart& entry, const LDockedPart& key) { return entry.IsAtMost(key); };

// A length in unscaled pixels at the scale: the 32-bit float product, truncated toward zero.
int32_t Scaled(int32_t length, float scale) { return static_cast<int32_t>(static_cast<float>(length) * scale); }

// One axis of the placement rectangle: the start and end of the part on a control of the
// extent, from the edges' anchors, their scaled offsets and the part's own scaled length.
std::pair<int32_t, int32_t> PlaceOnAxis(bool startAnchored, int32_t startOffset, bool endAnchored, int32_t endOffset,
    int32_t extent, int32_t ownLength)
{
    // Example for an extent of 200 and an own length of 75: with only the end anchored at offset
    // -15, the end is 185 and the start 185 - 75 = 110. With only the start anchored at 10, the
    // part covers 10 to 85.
    const int32_t start = startAnchored ? startOffset : 0;
    const int32_t end = endAnchored ? extent + endOffset : extent;
    // With neither edge anchored the offsets are ignored and the part is centred: (200 - 75) / 2
    // gives 62, so it covers 62 to 137. A part longer than the control gets a negative start.
    if (!startAnchored && !endAnchored) {
        const int32_t centred = (extent - ownLength) / 2;
        return {centred, centred + ownLength};
    }
    const int32_t from = startAnchored ? start : end - ownLength;
    // With both edges anchored the own length plays no part: the part stretches between the two
    // offsets.
    return {from, endAnchored ? end : from + ownLength};
}

} // namespace

// No fixed size is set, so the part follows the control: offsets 4, 4, -4, -4 on a 100 × 50
// control at scale 1 give the rectangle 4, 4, 92, 42.
DockedPartPlacement DockedPartPlacement::AllEdges(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    DockedPartPlacement placement;
    placement.anchors = kAll;
    placement.offsetLeft = left;
    placement.offsetTop = top;
    placement.offsetRight = right;
    placement.offsetBottom = bottom;
    return placement;
}

// A width or height counts only when its flag is set, so two placements that differ just in an
// unused width are equal and share one docked part.
bool DockedPartPlacement::IsEqual(const DockedPartPlacement& other) const noexcept
{
    return anchors == other.anchors && offsetLeft == other.offsetLeft && offsetTop == other.offsetTop
        && offsetRight == other.offsetRight && offsetBottom == other.offsetBottom && hasWidth == other.hasWidth
        && (!hasWidth || width == other.width) && hasHeight == other.hasHeight
        && (!hasHeight || height == other.height);
}

// Skips unused widths and heights just as IsEqual does. If they took part here, equal placements
// could sort apart and Create would miss the existing entry.
bool DockedPartPlacement::operator<(const DockedPartPlacement& other) const noexcept
{
    const auto edges = [](const DockedPartPlacement& p) {
        return std::tie(p.anchors, p.offsetLeft, p.offsetTop, p.offsetRight, p.offsetBottom, p.hasWidth);
    };
    if (edges(*this) != edges(other))
        return edges(*this) < edges(other);
    // Both sides have the same hasWidth here, since it was among the compared edges.
    if (hasWidth && width != other.width)
        return width < other.width;
    if (hasHeight != other.hasHeight)
        return other.hasHeight;
    return hasHeight && height < other.height;
}

LDockedPart::LDockedPart(const ConstRCPtr<LVisualPartDescriptor>& part, const DockedPartPlacement& placement)
    : m_part(part), m_placement(placement)
{
}

ConstRCPtr<LDockedPart> LDockedPart::Create(const ConstRCPtr<LVisualPartDescriptor>& part,
    const DockedPartPlacement& placement)
{
    // The table compares whole entries, so the search needs a candidate object; it is dropped
    // again when an equal entry is found.
    RCPtr<LDockedPart> candidate(new LDockedPart(part, placement));
    ValueTable<LDockedPart>& table = DockedPartTable();
    const uint32_t position = table.UpperBound(*candidate, DockedAtMost);
    // Equal entries sort together, just before the upper bound.
    if (position > 0 && table.Entry(position - 1)->IsEqual(candidate.Get()))
        return table.Entry(position - 1);
    table.Insert(position, candidate);
    return candidate;
}

DockedPartRect LDockedPart::GetPlacementRect(int32_t width, int32_t height, float scale) const
{
    const DockedPartPlacement& p = m_placement;
    const BitmapSize own = m_part ? m_part->GetSize() : BitmapSize{};
    // Position and size are scaled and truncated one by one: at scale 1.5 a length of 5 becomes 7
    // and an offset of -3 becomes -4. Without a part or a fixed size the own length is 0.
    const int32_t ownWidth = Scaled(p.hasWidth ? p.width : own.width, scale);
    const int32_t ownHeight = Scaled(p.hasHeight ? p.height : own.height, scale);
    const auto [x, x2] = PlaceOnAxis(p.anchors & DockedPartPlacement::kLeft, Scaled(p.offsetLeft, scale),
        p.anchors & DockedPartPlacement::kRight, Scaled(p.offsetRight, scale), width, ownWidth);
    const auto [y, y2] = PlaceOnAxis(p.anchors & DockedPartPlacement::kTop, Scaled(p.offsetTop, scale),
        p.anchors & DockedPartPlacement::kBottom, Scaled(p.offsetBottom, scale), height, ownHeight);
    // Crossing edges give a negative size: offsets 8 and -8 on a control 10 wide run from 8 to 2,
    // a width of -6.
    return {x, y, x2 - x, y2 - y};
}

bool LDockedPart::IsEqual(const LDockedPart* other) const
{
    return other && m_part.Get() == other->m_part.Get() && m_placement.IsEqual(other->m_placement);
}

bool LDockedPart::operator<(const LDockedPart* other) const
{
    if (!other)
        return false;
    // Two part-less entries fall through to the placements; if just one has no part, that one
    // comes first.
    if (!m_part || !other->m_part) {
        if (m_part || other->m_part)
            return !m_part;
    } else if (m_part.Get() != other->m_part.Get()) {
        // One part is equal to itself and not less: only the placements decide.
        if (*m_part < other->m_part.Get())
            return true;
        if (!m_part->IsEqual(other->m_part.Get()))
            return false;
    }
    return m_placement < other->m_placement;
}

bool LDockedPart::IsAtMost(const LDockedPart& other) const
{
    return IsEqual(&other) || *this < &other;
}

// All four edges at 4, 4, -4, -4 with a fixed width of 20 give "15:4:4:-4:-4:W20".
WideString LDockedPart::GetPlacementText() const
{
    const DockedPartPlacement& p = m_placement;
    WideString text = WideString::Format(u"%d:%d:%d:%d:%d", p.anchors, p.offsetLeft, p.offsetTop, p.offsetRight,
        p.offsetBottom);
    if (p.hasWidth)
        text += WideString::Format(u":W%d", p.width);
    if (p.hasHeight)
        text += WideString::Format(u":H%d", p.height);
    return text;
}

// The colon is written even without a part, so the text of a part-less entry ends in ":".
WideString LDockedPart::ToString() const
{
    return GetPlacementText() + WideString(u":") + (m_part ? m_part->GetName() : WideString());
}

HRESULT LDockedPart::ReleaseInternalReferences()
{
    // Leaves the table before the release is reported, so that a later Create of the same values
    // makes a new entry instead of finding this one.
    DockedPartTable().Remove(this);
    return ReportInternalRelease(*this);
}

} // namespace KX
