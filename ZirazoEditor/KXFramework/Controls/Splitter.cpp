/*
 * Turns the movement of a bar into new sizes for the siblings around it, during a drag and after a
 * re-layout. Placements supply the links: the sibling that the bar's position names is the
 * partner, and later siblings that name the bar are followers. When a drag starts, both kinds
 * narrow a range of coordinates and the bar is placed against the client area. Each movement then
 * rewrites the partner's size offset, and the end of the drag restores the saved placement. These
 * steps share the partner and the saved offsets, so their order matters. A re-layout reuses the
 * same range rules to correct the partner's size.
 */
#include "KXFramework/Controls/Splitter.h"

#include "KXFramework/Application/WaitCursor.h"
#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Regions/ExtentLimits.h"

#include <algorithm>
#include <cmath>

namespace KX {

using namespace ControlConditions;

namespace {

double On(PointT<double> point, int32_t axis)
{
    return axis == 0 ? point.x : point.y;
}

// Returns a reference so that GetDragBounds can write the drag axis alone; the other axis keeps
// what the caller passed in.
double& OriginOf(RectT<double>& rect, int32_t axis)
{
    return axis == 0 ? rect.x : rect.y;
}

double& ExtentOf(RectT<double>& rect, int32_t axis)
{
    return axis == 0 ? rect.width : rect.height;
}

// The size the control takes by itself: its minimum, or measured when the minimum refers to a
// control.
double NaturalSize(LControl& control, int32_t axis)
{
    LimitPlacement minimum, maximum;
    // A minimum that refers to anything but the control itself has no usable fixed number here, so
    // it falls through to the measured one.
    if (control.GetSizeLimits(axis, minimum, maximum) == S_OK && minimum.reference == kLimitSelf)
        return minimum.absOffset;
    return control.GetMinimumSize(axis);
}

// The absolute part of the size placement, which OnDragMoved and SyncWindowRect rewrite, not the
// laid-out size. A control without a placement on this axis counts as 0.
double SizeOffsetOf(const LControl& control, int32_t axis)
{
    PositionPlacement position;
    SizePlacement size;
    return control.GetPlacement(axis, position, size) == S_OK ? size.absOffset : 0.0;
}

bool HasFlag(uint32_t conditions, uint32_t bit)
{
    return (conditions & bit) != 0;
}

} // namespace

LSplitterBase::LSplitterBase(LControl* parent, const Text& name, uint32_t orientation)
    : LControl(parent, name), m_orientation(orientation)
{
}

LSplitterBase::~LSplitterBase() = default;

HRESULT LSplitterBase::Initialize()
{
    const HRESULT result = LControl::Initialize();
    // The cursor follows the drag axis, not the bar's shape: a vertical bar moves along x and so
    // gets the west-east arrows.
    SetCursor(GetNamedCursor(WideString(m_orientation == kVertical ? u"UI_CURSOR_SIZE_WE" : u"UI_CURSOR_SIZE_NS")));
    return result;
}

double LSplitterBase::Coordinate() const
{
    return On(GetPosition(), DragAxis());
}

// ---------------------------------------------------------------- looks and the drag's start and end

int32_t LSplitterBase::ChooseLook(uint32_t conditions)
{
    if (!HasFlag(conditions, kEnabled))
        return 6;
    // Focus shifts the look by three, so a focused bar dragged with the pointer over it gives 2 +
    // 3 = 5.
    const int32_t focused = HasFlag(conditions, kHasFocus) ? 3 : 0;
    const bool over = HasFlag(conditions, kHover);
    // While dragged with the pointer off the bar, the hover look stands in for the pressed one.
    // Capture without a drag shows no hover at all.
    if (HasFlag(conditions, kCapture) && HasFlag(conditions, kLeftDrag))
        return (over ? 2 : 1) + focused;
    if (over && !HasFlag(conditions, kCapture))
        return 1 + focused;
    return focused;
}

void LSplitterBase::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    if (!conditions)
        return;
    const uint32_t previous = uint32_t(conditions->m_previousConditions);
    const uint32_t current = uint32_t(conditions->m_currentConditions);
    // Only the change of the drag bit counts, so repeated condition updates during a drag do not
    // start it again.
    if (!HasFlag(previous, kLeftDrag) && HasFlag(current, kLeftDrag))
        BeginDrag(kDragWithinBounds, m_orientation == kVertical ? 1 : 2);
    // EndDrag restores the placement through m_partner, so it has to run before the reference is
    // dropped here.
    if (HasFlag(previous, kLeftDrag) && !HasFlag(current, kLeftDrag))
        m_partner = nullptr;
    const int32_t look = ChooseLook(current);
    // A look beyond the available count is skipped and the current one stays.
    if (uint32_t(look) < GetLookCount())
        ShowLook(look);
}

HRESULT LSplitterBase::BeginDragOperation()
{
    const double coordinate = Coordinate();
    // The range starts at its widest and each sibling can only narrow it, so the order of siblings
    // does not affect the result.
    Limits limits{0.0, kLargestExtent};
    LimitByPartner(coordinate, limits);
    LimitByFollowers(coordinate, limits);
    const RCPtr<LMouseButtonParam>& press = GetLastLeftPress();
    // The limits are stored for the pointer, not for the bar's edge. With limits 50 to 300 and a
    // press 3 units into the bar, the pointer may run from 53 to 303. Without a recorded press the
    // offset is 0.
    m_grabOffset = press ? (DragAxis() == 0 ? press->m_x : press->m_y) : 0.0;
    m_dragMin = limits.low + m_grabOffset;
    m_dragMax = limits.high + m_grabOffset;
    return LControl::BeginDragOperation();
}

// While dragged, the splitter moves freely in the client area; the partner takes over its size.
void LSplitterBase::LimitByPartner(double coordinate, Limits& limits)
{
    // From here until EndDrag the bar is placed against the client area, so FindPartner finds
    // nothing and m_partner is the only link to the partner.
    m_partner = FindPartner();
    if (!m_partner)
        return;
    const int32_t axis = DragAxis();
    PositionPlacement position;
    SizePlacement size;
    GetPlacement(axis, position, size);
    // EndDrag needs both offsets to put the bar back against the partner exactly as it was placed
    // before.
    m_savedPositionOffset = position.absOffset;
    m_savedPositionRelative = position.relOffset;
    position.reference = kPositionClient;
    position.relOffset = 0.0f;
    // The coordinate becomes a plain client offset, so the bar starts from where it stands and
    // resizing the partner does not shift it a second time.
    position.absOffset = coordinate;
    SetPlacement(axis, position, size);
    m_partnerSizeOffset = SizeOffsetOf(*m_partner, axis);
    ConstrainByPartner(coordinate, m_partnerSizeOffset, *m_partner, limits);
}

// The partner may shrink to its natural size and grow to its maximum.
void LSplitterBase::ConstrainByPartner(double coordinate, double sizeOffset, LControl& partner, Limits& limits) const
{
    const int32_t axis = DragAxis();
    const double natural = NaturalSize(partner, axis);
    const double maximum = partner.GetMaximumSize(axis);
    // With the bar at 200, a partner size of 200, a natural size of 50 and a maximum of 300, the
    // limits become 200 - 150 = 50 and 200 + 100 = 300. A maximum of 0 or less sets no upper
    // limit.
    limits.low = std::max(limits.low, coordinate - (sizeOffset - natural));
    if (maximum > 0.0)
        limits.high = std::min(limits.high, coordinate + (maximum - sizeOffset));
}

// A follower at relative offset 0 shrinks as the splitter moves back, any other as it moves on;
// either way it stays between its natural and its maximum size.
void LSplitterBase::ConstrainByFollower(double coordinate, double extent, LControl& follower, double relative,
    Limits& limits) const
{
    const int32_t axis = DragAxis();
    const double natural = NaturalSize(follower, axis);
    const double maximum = follower.GetMaximumSize(axis);
    // With the bar at 200, an extent of 120 and a natural size of 40, relative offset 0 gives a
    // low limit of 120, and any other offset gives a high limit of 280.
    if (relative == 0.0)
        limits.low = std::max(limits.low, coordinate - (extent - natural));
    else
        limits.high = std::min(limits.high, coordinate + (extent - natural));
    if (maximum <= 0.0)
        return;
    // Growth runs opposite to shrinking, so the maximum size bounds the other end of the range.
    if (relative != 0.0)
        limits.low = std::max(limits.low, coordinate - (maximum - extent));
    else
        limits.high = std::min(limits.high, coordinate + (maximum - extent));
}

void LSplitterBase::LimitByFollowers(double coordinate, Limits& limits) const
{
    const int32_t axis = DragAxis();
    std::vector<Follower> followers;
    FindFollowers(followers);
    for (const Follower& follower : followers) {
        LControl& control = *follower.control;
        ConstrainByFollower(coordinate, On(control.GetSize(), axis), control, follower.relative, limits);
    }
}

RCPtr<LControl> LSplitterBase::FindPartner() const
{
    PositionPlacement position;
    SizePlacement size;
    // A position placed against anything but a sibling means no partner: the bar can still be
    // dragged, but no sibling's size offset is rewritten.
    if (!GetParent() || GetPlacement(DragAxis(), position, size) != S_OK || position.reference != kPositionSibling)
        return {};
    return GetParent()->GetChildControl(position.referenceName);
}

void LSplitterBase::FindFollowers(std::vector<Follower>& followers) const
{
    const LControl* parent = GetParent();
    if (!parent || !GetLayout())
        return;
    const int32_t axis = DragAxis();
    const int32_t order = GetLayout()->layoutOrder;
    for (uint32_t index = 0; index < parent->GetChildCount(); ++index) {
        const RCPtr<LControl>& sibling = parent->GetChildAt(index);
        // Only siblings with a strictly higher layout order count; this also leaves out those that
        // share the bar's order.
        if (sibling.Get() == this || !sibling->GetLayout() || sibling->GetLayout()->layoutOrder <= order)
            continue;
        PositionPlacement position;
        SizePlacement size;
        if (sibling->GetPlacement(axis, position, size) != S_OK)
            continue;
        // A size that names the bar takes precedence over a position that does, so a sibling is
        // listed at most once. One that is positioned against the bar with a kSizeSelf size sets
        // no limit.
        if (size.reference == kSizeNamed && size.referenceName == GetName())
            followers.push_back({sibling, size.relOffset});
        else if (position.reference == kPositionSibling && position.referenceName == GetName() && size.reference != kSizeSelf)
            followers.push_back({sibling, position.relOffset});
    }
}

void LSplitterBase::GetDragBounds(RectT<double>& bounds)
{
    const int32_t axis = DragAxis();
    // The grab offset is taken out again, and the bar's thickness is added because the bounds
    // enclose its whole rectangle. For pointer limits 53 to 303, offset 3 and thickness 5, the
    // bounds start at 50 and extend 255, so the bar's coordinate ends at 300.
    OriginOf(bounds, axis) = m_dragMin - m_grabOffset;
    ExtentOf(bounds, axis) = m_dragMax - m_dragMin + On(GetSize(), axis);
}

void LSplitterBase::OnDragMoved(PointT<double>)
{
    if (!m_partner)
        return;
    const int32_t axis = DragAxis();
    PositionPlacement position;
    SizePlacement size;
    if (m_partner->GetPlacement(axis, position, size) != S_OK)
        return;
    // Computed from the size at the start of the drag, not from the last one, so rounding or
    // skipped moves do not add up: a start of 200 and an offset of -30 give 170.
    size.absOffset = On(GetDragOffset(), axis) + m_partnerSizeOffset;
    m_partner->SetPlacement(axis, position, size);
}

// The partner has grown or shrunk by the movement, so the splitter placed against it again stays
// where the drag left it.
HRESULT LSplitterBase::EndDrag()
{
    // The saved offsets belong to a bounded drag that had a partner; otherwise the placement was
    // never switched and must stay untouched.
    if (m_partner && GetDragMode() == kDragWithinBounds) {
        const int32_t axis = DragAxis();
        PositionPlacement position;
        SizePlacement size;
        if (GetPlacement(axis, position, size) == S_OK) {
            position.reference = kPositionSibling;
            position.referenceName = m_partner->GetName();
            position.relOffset = m_savedPositionRelative;
            position.absOffset = m_savedPositionOffset;
            SetPlacement(axis, position, size);
        }
    }
    return LControl::EndDrag();
}

// ---------------------------------------------------------------- re-layout

HRESULT LSplitterBase::SyncWindowRect(int32_t width, int32_t height)
{
    const HRESULT result = LControl::SyncWindowRect(width, height);
    const RCPtr<LControl> partner = FindPartner();
    const double coordinate = Coordinate();
    Limits limits{0.0, kLargestExtent};
    const int32_t axis = DragAxis();
    // During a drag the position refers to the client area, so no partner is found and the
    // correction below is skipped.
    if (partner)
        ConstrainByPartner(coordinate, SizeOffsetOf(*partner, axis), *partner, limits);
    KeepFollowersWhole(coordinate, limits);
    // Siblings that cannot all be satisfied may cross the limits; swapping them keeps a valid
    // range, so low 150 and high 100 let the bar stay at 120.
    if (limits.low > limits.high)
        std::swap(limits.low, limits.high);
    const double target = coordinate < limits.low ? limits.low : (coordinate > limits.high ? limits.high : coordinate);
    if (target == coordinate || !partner)
        return result;
    PositionPlacement position;
    SizePlacement size;
    if (partner->GetPlacement(axis, position, size) == S_OK) {
        // The bar is moved through the partner's size: at 300 with a high limit of 260, the
        // partner loses 40 and the bar follows at the next layout.
        size.absOffset += target - coordinate;
        partner->SetPlacement(axis, position, size);
    }
    return result;
}

// Only a follower that its own size limits hold back constrains the splitter here.
void LSplitterBase::KeepFollowersWhole(double coordinate, Limits& limits) const
{
    const int32_t axis = DragAxis();
    std::vector<Follower> followers;
    FindFollowers(followers);
    for (const Follower& follower : followers) {
        LControl& control = *follower.control;
        RectT<double> laidOut;
        if (LControl::CalculateControlRect(control.GetLayout().Get(), GetParent(), {}, {}, {}, control.GetScaleFactor(),
                laidOut) != S_OK)
            continue;
        PointT<double> position{laidOut.x, laidOut.y};
        PointT<double> size{laidOut.width, laidOut.height};
        // The limits are applied to copies, so laidOut keeps the unlimited extent for the
        // comparison.
        control.ApplyMinimumSize(position, size);
        control.ApplyMaximumSize(position, size);
        const double extent = ExtentOf(laidOut, axis);
        if (std::fabs(On(size, axis) - extent) <= kExtentTolerance)
            continue;
        // Passing the unlimited extent makes the shortage push the bar: 20 laid out against a
        // natural 40 gives a low limit 20 past the coordinate for relative offset 0, or a high
        // limit 20 before it otherwise.
        ConstrainByFollower(coordinate, extent, control, follower.relative, limits);
    }
}

} // namespace KX
