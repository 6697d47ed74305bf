// Menus as a control finds them: its popup child and the menus of its string table.

#include "KXFramework/ControlBase/Control.h"
#include "KXFramework/Controls/Menu/MenuDescriptor.h"
#include "KXFramework/Controls/Menu/PopupMenu.h"

#include <map>

namespace KX {

namespace {

constexpr char16_t kPopupMenuName[] = u"popupMenu";
constexpr char16_t kContextMenuPrefix[] = u"CONTEXT_MENU";

} // namespace

RCPtr<LPopupMenu> LControl::GetPopupMenu() const
{
    // The cast gives an empty reference both when there is no such child and when the child is not
    // a popup menu.
    return RCPtr<LPopupMenu>(dynamic_cast<LPopupMenu*>(GetChildControl(Text(kPopupMenuName)).Get()));
}

// The key's part before the first dot names the menu, the rest names the item. "CONTEXT_MENU.1"
// has its dot at 12, the prefix length, and joins the single menu as "1"; "CONTEXT_MENU_A.1" joins
// the group "CONTEXT_MENU_A". Keys without a dot are skipped. The result is 1 in any case, so
// callers must look at the array.
HRESULT LControl::CreateMenusFromStringTable(RCPtrArray<LMenuDescriptor>& menus) const
{
    const ConstRCPtr<LStringTable>& table = GetStringTable();
    if (!table)
        return 1;
    const WideString prefix(kContextMenuPrefix);
    StringPairArray entries;
    table->GetStringsWithPrefix(prefix, entries);
    MenuStringPairs single;
    std::map<WideString, MenuStringPairs> groups;
    for (uint32_t index = 0; index < entries.GetCount(); ++index) {
        const auto& entry = *entries.GetAt(index);
        const int32_t dot = entry.m_first.Find(u'.', 0);
        if (dot < 0)
            continue;
        const MenuStringPair pair{entry.m_first.Mid(dot + 1), entry.m_second};
        if (uint32_t(dot) == prefix.GetLength())
            single.Add(pair);
        else
            groups[entry.m_first.Mid(0, uint32_t(dot))].Add(pair);
    }
    // Entries under the bare prefix win: the groups are then ignored.
    if (single.GetCount() > 0) {
        menus.Add(BuildMenuFromStrings(single));
        return 1;
    }
    // Menus come out in the map's key order, which LMainMenu::Initialize relies on to pair them
    // with labels.
    for (const auto& [group, pairs] : groups)
        menus.Add(BuildMenuFromStrings(pairs));
    return 1;
}

} // namespace KX
