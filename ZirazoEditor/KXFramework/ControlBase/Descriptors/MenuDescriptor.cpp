/*
 * Builds, copies and takes apart menu trees, item by item or from string pairs. Insertions go
 * through Adopt, which puts the item in the list and then links it back to its menu; SetParent
 * keeps the internal reference counts in step with that link. For string menus,
 * BuildMenuFromStrings sorts the pairs into the top level and named groups, and
 * AddMenuItemsFromStrings hands them to FillLevel, which recurses through AddSubmenuItem one
 * submenu at a time. RemoveAllItems cuts the links in both directions, so that menu and items no
 * longer hold each other.
 */
#include "KXFramework/ControlBase/Descriptors/MenuDescriptor.h"

#include "KXFramework/Utilities/Storage/StringArrayT.h"

#include <set>

namespace KX {

LMenuDescriptor::~LMenuDescriptor()
{
    // The member pointer would drop its own reference by itself, but not the internal count that
    // SetParent added to the parent.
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
    // The parent link is set only after the insertion succeeded, so an item refused for its index
    // keeps the parent it had.
    const HRESULT result = m_items.InsertAt(index, item);
    if (result >= 0)
        item->SetParent(RCPtr<LMenuDescriptor>(this));
    return result;
}

HRESULT LMenuDescriptor::GetItemInfo(uint32_t index, MenuItemInfo& info) const
{
    info = MenuItemInfo();
    if (index >= m_items.GetCount())
        return E_INVALIDARG;
    // Entries are never null: InsertMenuItem refuses an empty item and the other insertions create
    // theirs.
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
    // The menu also lets go of the menu above it, so code that refills a submenu in place has to
    // restore this link, as FillLevel does.
    SetParent(RCPtr<LMenuDescriptor>());
    return S_OK;
}

void LMenuDescriptor::SetParent(const RCPtr<LMenuDescriptor>& parent)
{
    if (parent.Get() == m_parent.Get())
        return;
    if (parent)
        parent->IncrementInternalReferences();
    // Once m_parent is overwritten, this local pointer keeps the former parent alive until its
    // internal count has been lowered.
    RCPtr<LMenuDescriptor> old = m_parent;
    m_parent = parent;
    if (old)
        old->DecrementInternalReferences();
}

RCPtr<LMenuDescriptor> LMenuDescriptor::Clone() const
{
    RCPtr<LMenuDescriptor> copy(new LMenuDescriptor());
    // CloneItem recurses through the whole subtree; Adopt then makes the copy, not this menu, the
    // parent of each new item.
    for (uint32_t index = 0; index < m_items.GetCount(); ++index)
        copy->Adopt(copy->GetItemCount(), (*m_items.GetAt(index))->CloneItem());
    copy->SetTag(GetTag());
    return copy;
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

RCPtr<LMenuDescriptor> LMenuItemDescriptor::Clone() const
{
    // The temporary from CloneItem lives to the end of the expression, so the returned pointer
    // takes its reference before the temporary gives up its own.
    return RCPtr<LMenuDescriptor>(CloneItem().Get());
}

RCPtr<LMenuItemDescriptor> LMenuItemDescriptor::CloneItem() const
{
    // The constructor values are placeholders; the fields are all copied after the child items.
    RCPtr<LMenuItemDescriptor> copy(new LMenuItemDescriptor({}, {}, false, false, false));
    for (uint32_t index = 0; index < GetItemCount(); ++index)
        copy->InsertMenuItem(copy->GetItemCount(), GetItem(index)->CloneItem());
    copy->SetTag(GetTag());
    copy->m_label = m_label;
    copy->m_notificationName = m_notificationName;
    copy->m_enabled = m_enabled;
    copy->m_checked = m_checked;
    copy->m_separator = m_separator;
    copy->m_helpText = m_helpText;
    copy->m_hotKeyText = m_hotKeyText;
    return copy;
}

// ---------------------------------------------------------------- menus from strings

namespace {

constexpr char16_t kSeparatorName[] = u"-";

// Only the ASCII digits count, and an empty field gives false.
bool StartsWithDigit(const WideString& field)
{
    const char16_t first = field.IsEmpty() ? u'\0' : field.GetConstBuffer()[0];
    return first >= u'0' && first <= u'9';
}

// The submenus open on the way from the top down to the level being filled.
using SubmenuPath = std::set<WideString>;

void FillLevel(const MenuStringPairs& pairs, const MenuStringGroups& groups, LMenuDescriptor& menu, SubmenuPath& path);

void AddSubmenuItem(const WideString& name, const WideString& label, const WideString& help,
    const MenuStringGroups& groups, LMenuDescriptor& menu, SubmenuPath& path)
{
    WideString group(name);
    // Turns the item name "FILE." into the group key "FILE".
    while (group.EndsWith(WideString(u".")))
        group = group.Mid(0, group.GetLength() - 1);
    const auto found = groups.find(group);
    if (found == groups.end())
        return;
    // Reached only when the group exists: a reference to an unknown submenu adds no item at all.
    RCPtr<LMenuItemDescriptor> item(new LMenuItemDescriptor(label, {}, true, false, false));
    menu.InsertMenuItem(menu.GetItemCount(), item);
    if (!help.IsEmpty())
        item->SetHelpText(help);
    // A submenu already open above this level would repeat without end: the item stays empty.
    if (!path.insert(group).second)
        return;
    FillLevel(found->second, groups, *item, path);
    // Only submenus open above the current level block a repeat, so two items side by side may
    // both open the same group.
    path.erase(group);
}

void FillLevel(const MenuStringPairs& pairs, const MenuStringGroups& groups, LMenuDescriptor& menu, SubmenuPath& path)
{
    // An item being filled keeps the link to the menu that holds it.
    const RCPtr<LMenuDescriptor> parent = menu.GetParent();
    // The parent was copied by value above because GetParent returns a reference to the very
    // member that this call clears.
    menu.RemoveAllItems();
    menu.SetParent(parent);
    for (uint32_t index = 0; index < pairs.GetCount(); ++index) {
        const MenuStringPair& pair = *pairs.GetAt(index);
        // Only the first bar divides the text: "Open|Opens a file" has the bar at 4 and gives the
        // label "Open" and the help "Opens a file".
        const int32_t bar = pair.m_second.Find(u'|', 0);
        const WideString label = bar < 0 ? pair.m_second : pair.m_second.Mid(0, uint32_t(bar));
        const WideString help = bar < 0 ? WideString() : pair.m_second.Mid(bar + 1);
        const WideString& name = pair.m_first;
        if (!name.IsEmpty() && name.EndsWith(WideString(u".")))
            AddSubmenuItem(name, label, help, groups, menu, path);
        else if (name == kSeparatorName)
            menu.InsertSeparator(menu.GetItemCount());
        else {
            RCPtr<LMenuItemDescriptor> item(new LMenuItemDescriptor(label, name, true, false, false));
            item->SetHelpText(help);
            menu.InsertMenuItem(menu.GetItemCount(), item);
        }
    }
}

} // namespace

// An existing menu is refilled, not extended: FillLevel removes its items first and keeps its
// parent.
HRESULT AddMenuItemsFromStrings(const MenuStringPairs& pairs, const MenuStringGroups& groups,
    RCPtr<LMenuDescriptor>& menu)
{
    if (!menu)
        menu = RCPtr<LMenuDescriptor>(new LMenuDescriptor());
    SubmenuPath path;
    FillLevel(pairs, groups, *menu, path);
    return S_OK;
}

RCPtr<LMenuDescriptor> BuildMenuFromStrings(const MenuStringPairs& pairs)
{
    MenuStringPairs top;
    MenuStringGroups groups;
    for (uint32_t index = 0; index < pairs.GetCount(); ++index) {
        const MenuStringPair& pair = *pairs.GetAt(index);
        const StringArrayT<char16_t, char> fields(pair.m_first, WideString(u"."), false);
        if (fields.GetCount() < 2 || fields.GetAt(0)->IsEmpty())
            continue;
        // The first field decides the level: "0.OPEN" belongs to the top menu, "FILE.1.SAVE" to
        // the group FILE at position 1. A submenu name therefore cannot begin with a digit.
        const bool topLevel = StartsWithDigit(*fields.GetAt(0));
        MenuStringPairs& group = topLevel ? top : groups[*fields.GetAt(0)];
        const int32_t position = (topLevel ? fields.GetAt(0) : fields.GetAt(1))->ToInt();
        WideString name = topLevel ? *fields.GetAt(1) : fields.GetCount() > 2 ? *fields.GetAt(2) : WideString();
        // Restores the dot that splitting took off, since FillLevel recognises a submenu item by
        // it: "0.FILE." yields the name "FILE.".
        if (pair.m_first.EndsWith(WideString(u".")))
            name += u'.';
        // Only the next free position is accepted. With 0 and 1 stored, a second 1 or an early 3
        // is dropped, and later pairs too until a 2 arrives. The group itself exists by now even
        // if its pair is dropped, so an item naming it still appears, without entries.
        if (position == int32_t(group.GetCount()))
            group.Add(MenuStringPair{name, pair.m_second});
    }
    // No top-menu key at all: no menu, rather than an empty one.
    if (top.GetCount() == 0)
        return RCPtr<LMenuDescriptor>();
    RCPtr<LMenuDescriptor> menu;
    AddMenuItemsFromStrings(top, groups, menu);
    return menu;
}

} // namespace KX
