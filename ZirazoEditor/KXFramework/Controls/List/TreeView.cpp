// The tree view: parent indexes beside the checked list's records, depths and descendants,
// subtree removal, expanding by the check boxes, and the rows' indents.

#include "KXFramework/Controls/List/TreeView.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/Controls/Button.h"

#include <algorithm>
#include <numeric>

namespace KX {

// Keeps a tree as a flat list in which each subtree directly follows its node, with m_parents
// holding one parent index per record (-1 at the top level). Depths, descendant counts and
// ancestry are worked out from these indexes on demand, so every change to the records has to keep
// m_parents in step. A node's check state is its expanded state: an item is hidden while an
// ancestor is unchecked. Check box presses arrive through the handler, update checks, visibility
// and rows, and are then reported to the tree's users. Filling a row also indents it by depth,
// with m_refreshing set so that value changes during the fill are ignored.
LTreeView::~LTreeView() = default;

HRESULT LTreeView::Initialize()
{
    const HRESULT result = LCheckedListBox::Initialize();
    // ListenToCheckBox registers nothing while m_handler is null, so the handler must exist before
    // the rows are gone through.
    CreateHandler();
    // Rows made while the lists below initialised report to the checked list: they move to the tree.
    for (uint32_t row = GetRowCount(); row-- > 0;)
        if (LButton* box = CheckBoxOf(GetRowControl(int32_t(row)).Get()))
            ListenToCheckBox(*box);
    return result;
}

void LTreeView::OnIdle()
{
    StopIdleNotifications();
}

// ---------------------------------------------------------------- node records

LTreeView::TreeNode LTreeView::GetTreeNode(int32_t index)
{
    // The index must name an existing record, since m_parents is read without a range check.
    return {GetCheckedItem(index), m_parents[size_t(index)]};
}

HRESULT LTreeView::InsertItemRecord(int32_t index)
{
    const HRESULT inserted = LCheckedListBox::InsertItemRecord(index);
    // A new node starts at the top level. The parent entry is added only after the record, so a
    // failed insertion leaves both lists at the same length.
    if (Succeeded(inserted))
        m_parents.insert(m_parents.begin() + index, -1);
    return inserted;
}

HRESULT LTreeView::SwapItems(int32_t a, int32_t b)
{
    const HRESULT swapped = LCheckedListBox::SwapItems(a, b);
    if (Succeeded(swapped))
        std::swap(m_parents[size_t(a)], m_parents[size_t(b)]);
    return swapped;
}

// Children of the erased node go with it; later parents move down by one.
HRESULT LTreeView::EraseItemRecord(int32_t index)
{
    if (index < 0 || index >= GetItemCount())
        return E_INVALIDARG;
    const HRESULT erased = LCheckedListBox::EraseItemRecord(index);
    if (Failed(erased))
        return erased;
    m_parents.erase(m_parents.begin() + index);
    // Running from the end means a child's own children already hold corrected parent indexes when
    // the recursion erases it. With parents {-1, 0, 1, -1}, erasing 0 leaves {0, 1, -1}; the 1
    // becomes 0, then the entry at 0 is erased as a child, which takes its own child too, and {-1}
    // remains.
    for (int32_t at = GetItemCount(); at-- > index;) {
        if (at >= GetItemCount())
            continue;
        if (m_parents[size_t(at)] == index)
            EraseItemRecord(at);
        else if (m_parents[size_t(at)] > index)
            --m_parents[size_t(at)];
    }
    return S_OK;
}

// Every selected node of the subtree is deselected before the records go, so the list's selected
// count keeps matching its records.
int32_t LTreeView::RemoveItem(int32_t index)
{
    if (index < 0 || index >= GetItemCount())
        return E_INVALIDARG;
    const RCPtr<LControl> self(this);
    // The descendants are counted while the parent indexes are still intact. The node itself is
    // not deselected by this loop.
    for (int32_t at = index + GetDescendantCount(index); at > index; --at)
        if (IsItemSelected(at))
            DeselectItem(at);
    return LCheckedListBox::RemoveItem(index);
}

// Refused because depths and descendant counts rely on each subtree following its node, an order
// that a plain sort would not keep.
HRESULT LTreeView::SortItems(int32_t, int32_t)
{
    return E_NOTIMPL;
}

// ---------------------------------------------------------------- the tree's shape

template <class Visit>
void LTreeView::WalkAncestors(int32_t index, Visit visit) const
{
    const int32_t count = GetItemCount();
    int32_t parent = m_parents[size_t(index)];
    // Visits the parent first and the top-level ancestor last, until the visitor returns false.
    // The step limit ends the walk even if the parent indexes form a loop. The starting index is
    // not checked here, so callers must pass a valid one.
    for (int32_t steps = 0; parent >= 0 && parent < count && steps < count; ++steps) {
        if (!visit(parent))
            return;
        parent = m_parents[size_t(parent)];
    }
}

int32_t LTreeView::GetParentIndex(int32_t index) const
{
    return index >= 0 && index < GetItemCount() ? m_parents[size_t(index)] : -1;
}

uint32_t LTreeView::GetItemDepth(int32_t index) const
{
    if (index < 0 || index >= GetItemCount())
        return 0;
    uint32_t depth = 0;
    // The visitor always returns true, so the walk reaches the top level; a top-level node has
    // depth 0.
    WalkAncestors(index, [&depth](int32_t) { return ++depth, true; });
    return depth;
}

int32_t LTreeView::GetDescendantCount(int32_t index) const
{
    if (index < 0 || index >= GetItemCount())
        return 0;
    const uint32_t depth = GetItemDepth(index);
    int32_t count = 0;
    // The subtree ends at the first later item that is no deeper than the node. With parents {-1,
    // 0, 1, 0} the depths are 0, 1, 2, 1, so item 0 has three descendants and item 1 has one.
    for (int32_t at = index + 1; at < GetItemCount() && GetItemDepth(at) > depth; ++at)
        ++count;
    return count;
}

// A node does not count as its own ancestor, and an index out of range gives false.
bool LTreeView::IsAncestor(int32_t ancestor, int32_t index) const
{
    if (ancestor < 0 || ancestor >= GetItemCount() || index < 0 || index >= GetItemCount())
        return false;
    bool found = false;
    WalkAncestors(index, [&](int32_t parent) { return !(found = parent == ancestor); });
    return found;
}

void LTreeView::UpdateDescendantVisibility(int32_t index)
{
    for (int32_t at = index + 1; at < GetItemCount() && IsAncestor(index, at); ++at) {
        bool hidden = false;
        // Ancestors above the given node count as well, and the walk stops at the first unchecked
        // one. Expanding a node therefore leaves the items below a collapsed child hidden.
        WalkAncestors(at, [&](int32_t parent) { return !(hidden = !IsItemChecked(parent)); });
        SetItemHidden(at, hidden);
    }
}

// ---------------------------------------------------------------- rows

void LTreeView::ListenToCheckBox(LButton& box)
{
    const RCPtr<LNotificationDistributor> source(&box);
    // Both notifications are dropped from the checked list, the client and the handler before one
    // is registered again. This lets the method run repeatedly on the same box, also after a mode
    // change, without a press being handled twice.
    for (const WideChar* name : {NID_VALUE_CHANGE, NID_LEFT_CLICK}) {
        LCheckedListBox::UnregisterNotification(source, name);
        LNotificationClient::RemoveRegistration(source, name);
        if (m_handler)
            m_handler->UnregisterNotification(&box, name);
    }
    if (!m_handler)
        return;
    if (IsAutoToggle())
        m_handler->RegisterNotification(&LTreeView::OnCheckBoxValueChanged, source, NID_VALUE_CHANGE, 0);
    else
        m_handler->RegisterNotification(&LTreeView::OnCheckBoxClicked, source, NID_LEFT_CLICK, 0);
}

HRESULT LTreeView::CreateItemControls()
{
    // Calls the list box's version directly, so the check box is set up here and not by the
    // checked list.
    const HRESULT result = LListBox::CreateItemControls();
    const RCPtr<LListBoxItem> newest = GetRowControl(int32_t(GetRowCount()) - 1);
    LButton* box = CheckBoxOf(newest.Get());
    if (Failed(result) || !box)
        return result;
    box->m_passive = AreCheckBoxesPassive();
    box->SetAutoValueSet(IsAutoToggle());
    if (auto* row = dynamic_cast<LCheckedListBoxItem*>(newest.Get()))
        row->SetCheckBoxFollowsLooks(false);
    ListenToCheckBox(*box);
    int32_t row = -1;
    // Called for its effect: it fills the new row and has ShapeRow indent it. The returned row is
    // not used.
    GetItemControl(GetItemIndexOfControl(newest.Get()), row);
    return result;
}

void LTreeView::SetCheckBoxesAutoToggle(bool on)
{
    if (on == IsAutoToggle())
        return;
    // The mode has to change first, because ListenToCheckBox picks the notification by
    // IsAutoToggle.
    LCheckedListBox::SetCheckBoxesAutoToggle(on);
    for (uint32_t row = GetRowCount(); row-- > 0;)
        if (LButton* box = CheckBoxOf(GetRowControl(int32_t(row)).Get()))
            ListenToCheckBox(*box);
}

HRESULT LTreeView::GetItemControl(int32_t item, int32_t& row)
{
    // HandleCheckBoxPress ignores notifications while this is set, so a box value changed by
    // filling the row is not taken for a press.
    m_refreshing = true;
    const HRESULT result = LCheckedListBox::GetItemControl(item, row);
    if (result >= 0 && row != -1)
        ShapeRow(item, row);
    m_refreshing = false;
    return result;
}

void LTreeView::ShapeRow(int32_t item, int32_t row)
{
    const RCPtr<LListBoxItem> control = GetRowControl(row);
    LButton* box = CheckBoxOf(control.Get());
    if (!control || !box)
        return;
    const bool node = item >= 0 && item < GetItemCount();
    // A node without descendants has nothing to expand, so its box is disabled, as is the box of a
    // row without a valid item.
    box->SetEnabled(node && GetDescendantCount(item) != 0);
    PositionPlacement position;
    SizePlacement size;
    if (Failed(control->GetPlacement(0, position, size)))
        return;
    // One box width per level: at depth 2 with a box 16 wide, the whole row control is offset by
    // 32. A row without a valid item gets 0.
    const double indent = (node ? double(GetItemDepth(item)) : 0.0) * box->GetSize().x;
    if (position.absOffset == indent)
        return;
    position.absOffset = indent;
    control->SetPlacement(0, position, size);
}

// ---------------------------------------------------------------- presses of the expanders

int LTreeView::OnCheckBoxValueChanged(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>&)
{
    return HandleCheckBoxPress(distributor, NID_ITEM_CHECK_CHANGE);
}

int LTreeView::OnCheckBoxClicked(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>&)
{
    return HandleCheckBoxPress(distributor, NID_ITEM_CHECKBOX_CLICKED);
}

// Shared by both modes, which differ only in the notification sent on. The box's parent is the row
// control, and that leads to the item.
int LTreeView::HandleCheckBoxPress(const RCPtr<LNotificationDistributor>& distributor, const WideChar* notificationName)
{
    auto* box = dynamic_cast<LControl*>(distributor.Get());
    if (m_refreshing || !box)
        return 1;
    const int32_t index = GetItemIndexOfControl(box->GetParent());
    if (index < 0 || index >= GetItemCount())
        return 1;
    // Keeps the tree alive while the selection and the notification below run other code.
    const RCPtr<LControl> self(this);
    const double value = box->GetNormalizedValue();
    const RCPtr<LIndexedDataWithValueParam> payload(new LIndexedDataWithValueParam(RCPtr<LRefCountedObject>(), index, value));
    SetItemChecked(index, value >= 0.5);
    UpdateDescendantVisibility(index);
    RefreshItemControls(index);
    UpdateClientExtent();
    SetSelectedIndex(index, index, !IsMultiSelect());
    // Sent last, so that listeners find the checks, visibility, rows and selection already
    // updated.
    SendControlNotification(notificationName, ConstRCPtr<LRefCountedObject>(payload.Get()));
    return 1;
}

// ---------------------------------------------------------------- moving and expanding

void LTreeView::ExpandItem(int32_t index)
{
    if (index < 0 || index >= GetItemCount())
        return;
    LButton* box = CheckBoxOf(GetRowControl(GetItemControlIndex(index)).Get());
    // With a row and auto toggle, the box's value change leads to HandleCheckBoxPress, which also
    // selects the item and notifies. Otherwise the steps below do the expanding without that
    // selection and notification.
    if (box && IsAutoToggle()) {
        box->SetNormalizedValue(1.0);
        return;
    }
    SetItemChecked(index, true);
    UpdateDescendantVisibility(index);
    RefreshItemControls(index);
    UpdateClientExtent();
}

// The node's subtree leaves its place and comes back as the last children of the new parent
// (or at the end for the top level); every parent index is mapped to the new places.
int32_t LTreeView::MoveItem(int32_t index, int32_t newParent)
{
    const int32_t count = GetItemCount();
    newParent = std::max(newParent, -1);
    // Item 0, invalid indexes, an unchanged parent and a move below the node itself or its own
    // descendant leave the tree as it is and return the index given.
    if (index <= 0 || index >= count || newParent == index || newParent >= count || newParent == GetParentIndex(index)
        || IsAncestor(index, newParent))
        return index;
    const int32_t span = 1 + GetDescendantCount(index);
    std::vector<int32_t> order;
    order.reserve(size_t(count));
    for (int32_t at = 0; at < count; ++at)
        if (at < index || at >= index + span)
            order.push_back(at);
    auto place = order.end();
    if (newParent >= 0) {
        place = std::find(order.begin(), order.end(), newParent) + 1;
        // Skips the new parent's present subtree so the node becomes its last child. The order
        // holds former indexes and m_parents is still unchanged, so IsAncestor gives valid answers
        // here.
        while (place != order.end() && IsAncestor(newParent, *place))
            ++place;
    }
    const auto inserted = order.insert(place, span, 0);
    std::iota(inserted, inserted + span, index);
    // The inverse of the order, from former to new index. With parents {-1, 0, 0, -1}, moving 1
    // below 3 gives the order {0, 2, 3, 1}; former 3 is now at 2 and former 1 at 3, so the parents
    // become {-1, 0, -1, 2} and 3 is returned.
    std::vector<int32_t> newIndexOf(static_cast<size_t>(count));
    for (int32_t at = 0; at < count; ++at)
        newIndexOf[size_t(order[size_t(at)])] = at;
    // All records are copied before any is written back, since writing in place would overwrite
    // some that are still to be read.
    std::vector<CheckedItem> records;
    std::vector<int32_t> parents;
    for (const int32_t former : order) {
        records.push_back(GetCheckedItem(former));
        // Only the moved node gets the new parent; its descendants keep theirs, mapped to the new
        // places.
        const int32_t parent = former == index ? newParent : m_parents[size_t(former)];
        parents.push_back(parent >= 0 ? newIndexOf[size_t(parent)] : -1);
    }
    for (int32_t at = 0; at < count; ++at)
        GetCheckedItem(at) = records[size_t(at)];
    m_parents = parents;
    const int32_t moved = newIndexOf[size_t(index)];
    if (newParent >= 0) {
        const int32_t parent = newIndexOf[size_t(newParent)];
        if (GetDescendantCount(parent) > 0)
            ExpandItem(parent);
        UpdateDescendantVisibility(parent);
    }
    // Places before the lower of the old and new index hold the same items as before.
    RefreshItemControls(std::min(index, moved));
    return moved;
}

} // namespace KX
