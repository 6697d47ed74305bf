// The child list of a control: the children in insertion order, and two index arrays that give
// paint order and tab order, sorted again only when an ordered walk follows a change.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ObjectBase/Exception.h"

#include <algorithm>
#include <climits>

namespace KX {

namespace {

const LLayoutDescriptor* LayoutOf(const LControl& control)
{
    return control.GetLayout().Get();
}

// The order a child is inserted by: its descriptor's layout order; a control built in code
// without a descriptor layout goes by its own layout, and without either counts as the largest.
int32_t InsertionLayoutOrder(const LControl& control)
{
    const LControlDescriptor* descriptor = control.GetDescriptor().Get();
    const LLayoutDescriptor* layout = descriptor && descriptor->GetLayout() ? descriptor->GetLayout().Get() : LayoutOf(control);
    return layout ? layout->layoutOrder : INT32_MAX;
}

int32_t DockedAxes(const LLayoutDescriptor* layout)
{
    return layout ? int32_t(layout->xDocked) + int32_t(layout->yDocked) : 0;
}

// Clipped children first, then fewer docked axes, then z order; ties by insertion position.
bool PaintsBefore(const LControl& a, const LControl& b)
{
    const LLayoutDescriptor* la = LayoutOf(a);
    const LLayoutDescriptor* lb = LayoutOf(b);
    // A missing layout counts as clipped, undocked and of z order 0, so children without one still
    // have a defined place.
    const bool clipA = !la || la->clip;
    const bool clipB = !lb || lb->clip;
    if (clipA != clipB)
        return clipA;
    if (DockedAxes(la) != DockedAxes(lb))
        return DockedAxes(la) < DockedAxes(lb);
    return (la ? la->zOrder : 0) < (lb ? lb->zOrder : 0);
}

bool TabsBefore(const LControl& a, const LControl& b)
{
    // Equal tab stops leave both answers false, and the stable sort then keeps insertion order:
    // stops 2, 0, 2 at positions 0, 1, 2 give the tab order 1, 0, 2.
    const LLayoutDescriptor* la = LayoutOf(a);
    const LLayoutDescriptor* lb = LayoutOf(b);
    return (la ? la->tabStop : 0) < (lb ? lb->tabStop : 0);
}

[[noreturn]] void ThrowBadIndex()
{
    ThrowRuntimeError("Runtime Error"
        KX_ERROR_TAIL("KX::LControl::ChildControlList::GetAt", "ZirazoEditor/KXFramework/ControlBase/ChildControlList"));
}

} // namespace

LControl::ChildControlList::~ChildControlList() = default;

const RCPtr<LControl>& LControl::ChildControlList::ChildAtPosition(uint32_t position) const
{
    return *m_children.GetAt(position);
}

// Add passes no exception, while RenameChild passes the child being renamed so that it does not
// clash with itself.
bool LControl::ChildControlList::NameIsTaken(const Text& name, const LControl* except) const
{
    for (uint32_t position = GetCount(); position-- > 0;) {
        const LControl* child = ChildAtPosition(position).Get();
        if (child != except && child->m_name == name)
            return true;
    }
    return false;
}

// After the last sibling whose order is not larger: the smallest position of a larger order.
uint32_t LControl::ChildControlList::InsertionPositionFor(int32_t layoutOrder) const
{
    // Walking from the end, each larger order overwrites the result, so the smallest such position
    // remains. With orders 1, 3, 5 and a new 3, only position 2 is larger, and the new child lands
    // there, behind its equal.
    uint32_t insertAt = GetCount();
    for (uint32_t position = GetCount(); position-- > 0;)
        if (InsertionLayoutOrder(*ChildAtPosition(position)) > layoutOrder)
            insertAt = position;
    return insertAt;
}

HRESULT LControl::ChildControlList::Add(const RCPtr<LControl>& child)
{
    if (!child)
        return E_INVALIDARG;
    if (NameIsTaken(child->m_name, nullptr))
        return E_FAIL;
    const uint32_t insertAt = InsertionPositionFor(InsertionLayoutOrder(*child));
    // The owner gains the child's unclipped descendants, plus one when the child itself is not
    // clipped: two such descendants and an unclipped child add 3. RemoveAt subtracts the same
    // expression, so the two must be changed together.
    m_owner->IncrementUnclippedCount(child->m_unclippedDescendants + (child->ClipsToParent() ? 0 : 1));
    child->m_parent = m_owner;
    // The child's counted link to its owner is recorded as an internal reference, so that it does
    // not pass for an outside holder. RemoveAt takes this off again before it clears the link.
    m_owner->IncrementInternalReferences();
    m_children.InsertAt(insertAt, child);
    MarkChanged();
    return S_OK;
}

HRESULT LControl::ChildControlList::RemoveAt(uint32_t position)
{
    // This is a counted copy, not a reference into the array: the array drops its own pointer
    // below, and the child must still exist for OnChildRemoved.
    const RCPtr<LControl> child = ChildAtPosition(position);
    m_owner->IncrementUnclippedCount(-(child->m_unclippedDescendants + (child->ClipsToParent() ? 0 : 1)));
    m_owner->DecrementInternalReferences();
    child->m_parent = nullptr;
    m_children.Remove(position, 1);
    MarkChanged();
    // The owner is told last, when the child has no parent and the list is already shorter, so the
    // position only says where the child used to be.
    m_owner->OnChildRemoved(child, position);
    return S_OK;
}

HRESULT LControl::ChildControlList::Remove(const RCPtr<LControl>& child)
{
    const int32_t position = IndexOf(child.Get());
    if (position < 0)
        return E_INVALIDARG;
    return RemoveAt(static_cast<uint32_t>(position));
}

HRESULT LControl::ChildControlList::RemoveAll()
{
    // The owner may still be reached through the children while they go; keep it until the end.
    while (GetCount() != 0)
        RemoveAt(GetCount() - 1);
    return S_OK;
}

// The result is a position in the order asked for. Callers that go on to index the children array,
// such as Remove and RenameChild, need the default insertion order.
int32_t LControl::ChildControlList::IndexOf(const LControl* child, int32_t order) const
{
    for (uint32_t index = GetCount(); index-- > 0;)
        if (GetAt(index, order).Get() == child)
            return static_cast<int32_t>(index);
    return -1;
}

void LControl::ChildControlList::SortIndexesWhenStale() const
{
    // The change count starts at 1 and the sorted mark at 0, so the first ordered walk sorts. A
    // new z order or tab stop goes unnoticed here until MarkChanged is called.
    if (m_sortedAt == m_changeCount)
        return;
    const uint32_t count = GetCount();
    if (m_paintIndex.SetCount(count) != static_cast<HRESULT>(count) || m_tabIndex.SetCount(count) != static_cast<HRESULT>(count))
        ThrowOutOfRange("Out of Range"
            KX_ERROR_TAIL("KX::LControl::ChildControlList::SortIndexes", "ZirazoEditor/KXFramework/ControlBase/ChildControlList"));
    // Both arrays start as 0, 1, 2 and so on; together with the stable sorts this makes the
    // insertion position break ties.
    for (uint32_t position = 0; position < count; ++position)
        *m_paintIndex.At(position) = *m_tabIndex.At(position) = position;
    auto child = [this](uint32_t position) -> const LControl& { return *ChildAtPosition(position); };
    uint32_t* paint = m_paintIndex.GetData();
    uint32_t* tab = m_tabIndex.GetData();
    std::stable_sort(paint, paint + count, [&](uint32_t a, uint32_t b) { return PaintsBefore(child(a), child(b)); });
    std::stable_sort(tab, tab + count, [&](uint32_t a, uint32_t b) { return TabsBefore(child(a), child(b)); });
    // Set only after both sorts, so an exception on the way leaves the arrays marked stale and the
    // next walk sorts again.
    m_sortedAt = m_changeCount;
}

const RCPtr<LControl>& LControl::ChildControlList::GetAt(uint32_t index, int32_t order) const
{
    if (index >= GetCount() || order < kInsertionOrder || order > kTabOrder)
        ThrowBadIndex();
    if (order == kInsertionOrder)
        return ChildAtPosition(index);
    SortIndexesWhenStale();
    // The index arrays hold insertion positions, not children: a first paint entry of 2 means the
    // child at insertion position 2 is painted first.
    return ChildAtPosition(*(order == kPaintOrder ? m_paintIndex : m_tabIndex).At(index));
}

const RCPtr<LControl>& LControl::ChildControlList::GetAt(uint32_t index, int32_t order)
{
    // The cast selects the const overload; without it this call would recurse endlessly.
    return static_cast<const ChildControlList&>(*this).GetAt(index, order);
}

void LControl::ChildControlList::Sort()
{
    RCPtr<LControl>* first = m_children.GetData();
    if (!first)
        return;
    std::stable_sort(first, first + GetCount(), [](const RCPtr<LControl>& a, const RCPtr<LControl>& b) {
        return InsertionLayoutOrder(*a) < InsertionLayoutOrder(*b);
    });
    // The index arrays point into the array just reordered, so their old entries may now name
    // other children.
    MarkChanged();
}

// Siblings after the renamed child may measure themselves from it by name.
HRESULT LControl::ChildControlList::RenameChild(const RCPtr<LControl>& child, const Text& name)
{
    if (child && child->m_name == name)
        return S_FALSE;
    const int32_t position = child ? IndexOf(child.Get()) : -1;
    if (position < 0)
        return E_INVALIDARG;
    if (NameIsTaken(name, child.Get()))
        return E_FAIL;
    // Copied before the name is overwritten, because the loop below looks for references to the
    // old one.
    const Text oldName = child->m_name;
    child->m_name = name;
    for (uint32_t later = static_cast<uint32_t>(position) + 1; later < GetCount(); ++later) {
        LLayoutDescriptor* layout = ChildAtPosition(later)->GetLayout().Get();
        if (!layout)
            continue;
        for (Text* reference : {&layout->xPosition.referenceName, &layout->xSize.referenceName,
                                &layout->yPosition.referenceName, &layout->ySize.referenceName})
            if (*reference == oldName)
                *reference = name;
    }
    return S_OK;
}


HRESULT LControl::SetName(const Text& name)
{
    // Only the parent's list can see the siblings, so it has to refuse a name already in use;
    // without a parent no name can clash.
    if (LControl* parent = GetParent())
        return parent->GetChildren().RenameChild(RCPtr<LControl>(this), name);
    m_name = name;
    return S_OK;
}

} // namespace KX
