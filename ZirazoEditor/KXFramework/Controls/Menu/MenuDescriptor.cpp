/*
 * Keeps the ordered items of a menu and the links from those items back to the menu that holds
 * them. Insertions go through Adopt, which stores the item first and sets its parent only when the
 * list took it. RemoveAllItems takes these links apart and also detaches the menu from its own
 * parent. SetParent moves an internal reference count along with the link, so a link must change
 * through it alone.
 */
#include "KXFramework/Controls/Menu/MenuDescriptor.h"

namespace KX {

LMenuDescriptor::~LMenuDescriptor()
{
    SetParent(RCPtr<LMenuDescriptor>());
}

HRESULT LMenuDescriptor::InsertItem(uint32_t index, const WideString& label, const WideString& notificationName,
    int32_t enabled, int32_t checked)
{
    return Adopt(index, RCPtr<LMenuItemDescriptor>(
        new LMenuItemDescriptor(label, notificationName, enabled != 0, checked != 0, false)));
}

HRESULT LMenuDescriptor::InsertSeparator(uint32_t index)
{
    // Both texts stay empty; the last argument is what marks the item as a separator.
    return Adopt(index, RCPtr<LMenuItemDescriptor>(new LMenuItemDescriptor({}, {}, true, false, true)));
}

HRESULT LMenuDescriptor::InsertMenuItem(uint32_t index, const RCPtr<LMenuItemDescriptor>& item)
{
    if (!item)
        return E_INVALIDARG;
    return Adopt(index, item);
}

HRESULT LMenuDescriptor::Adopt(uint32_t index, const RCPtr<LMenuItemDescriptor>& item)
{
    const HRESULT result = m_items.InsertAt(index, item);
    if (result >= 0)
        item->SetParent(RCPtr<LMenuDescriptor>(this));
    return result;
}

HRESULT LMenuDescriptor::GetItemInfo(uint32_t index, MenuItemInfo& info) const
{
    // Reset first, so an index past the end gives E_INVALIDARG and a default info rather than the
    // caller's stale values.
    info = MenuItemInfo();
    if (index >= m_items.GetCount())
        return E_INVALIDARG;
    const LMenuItemDescriptor& item = **m_items.GetAt(index);
    info.enabled = item.IsEnabled();
    info.checked = item.IsChecked();
    info.label = item.GetLabel();
    return S_OK;
}

RCPtr<LMenuItemDescriptor> LMenuDescriptor::GetItem(uint32_t index) const
{
    return index < m_items.GetCount() ? *m_items.GetAt(index) : RCPtr<LMenuItemDescriptor>();
}

HRESULT LMenuDescriptor::RemoveAllItems()
{
    // Taken out first: clearing a parent link may release the last reference to this menu's items.
    RCPtrArray<LMenuItemDescriptor> items(m_items);
    m_items.RemoveAll();
    for (uint32_t index = 0; index < items.GetCount(); ++index)
        (*items.GetAt(index))->SetParent(RCPtr<LMenuDescriptor>());
    SetParent(RCPtr<LMenuDescriptor>());
    return S_OK;
}

void LMenuDescriptor::SetParent(const RCPtr<LMenuDescriptor>& parent)
{
    if (parent.Get() == m_parent.Get())
        return;
    // The new parent is counted before the old one is let go, and the local reference keeps the
    // old parent alive until its count has been lowered.
    if (parent)
        parent->IncrementInternalReferences();
    RCPtr<LMenuDescriptor> old = m_parent;
    m_parent = parent;
    if (old)
        old->DecrementInternalReferences();
}

HRESULT LMenuDescriptor::ReleaseInternalReferences()
{
    RemoveAllItems();
    return S_OK;
}

LMenuItemDescriptor::LMenuItemDescriptor(const WideString& label, const WideString& notificationName, bool enabled,
    bool checked, bool separator)
    : m_label(label), m_notificationName(notificationName), m_enabled(enabled), m_checked(checked),
      m_separator(separator)
{
}

WideString LMenuItemDescriptor::ToString() const
{
    return m_label;
}

} // namespace KX
