// The control's side of menus: the command question, the link menus ask it through, the menus of
// its string table and the hot keys of its context menu's commands.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ControlApplication.h"
#include "KXFramework/ControlBase/Descriptors/MenuDescriptor.h"
#include "KXFramework/ControlBase/Control/MenuItemUpdater.h"

#include <map>

namespace KX {

namespace {

// Turns string table entries into menus and ties a context menu's commands to hot keys.
// SetContextMenu swaps the stored menu and has BindMenuCommandHotKeys walk it, registering
// ForwardMenuCommand for each named command that ManagerBinding finds in a hot key map. When such
// a notification arrives, the manager is looked up again and the command goes on to its receiver.
// Binding therefore depends on the hot key maps as they stand when the menu is set.
constexpr char16_t kContextMenuPrefix[] = u"CONTEXT_MENU";

// Whether the window's keys, else the application's, bind the command; the manager that does.
LGlobalHotKeyManager* ManagerBinding(const LControl& control, const WideString& name)
{
    const RCPtr<LRootWindow> window = control.GetRootWindowRef();
    // The result is a raw pointer that holds no reference; BindMenuCommandHotKeys uses it only as
    // a yes or no.
    if (window && window->GetGlobalHotKeyManager() && window->GetGlobalHotKeyManager()->GetHotKeyMap().HasNotification(name))
        return window->GetGlobalHotKeyManager().Get();
    IControlApplication* app = GetControlApplication();
    if (app && app->GetGlobalHotKeyManager() && app->GetGlobalHotKeyManager()->GetHotKeyMap().HasNotification(name))
        return app->GetGlobalHotKeyManager().Get();
    return nullptr;
}

} // namespace

// The base gives the same answer for every command and leaves the item info untouched.
HRESULT LControl::IsCommandEnabled(const RCPtr<LMenuDescriptor>&, int32_t, const Text&, MenuItemInfo&)
{
    return 1;
}

const RCPtr<LMenuItemUpdater>& LControl::GetMenuItemUpdater()
{
    if (!m_menuItemUpdater)
        m_menuItemUpdater = RCPtr<LMenuItemUpdater>(new LMenuItemUpdater(this));
    return m_menuItemUpdater;
}

// The cut updater stays in the member, so a later GetMenuItemUpdater returns that same object, not
// a new one.
void LControl::CutMenuItemUpdater()
{
    if (m_menuItemUpdater)
        m_menuItemUpdater->Cut();
}

// Appends to the given array and returns 1 whether or not a menu was added, so callers must look
// at the array.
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
        // The first dot splits the key: "CONTEXT_MENU.Open" has it at 12, the prefix's length, and
        // adds "Open" to the single menu; "CONTEXT_MENU_2.Open" has it at 14 and goes to group
        // "CONTEXT_MENU_2". Keys without a dot are skipped.
        const int32_t dot = entry.m_first.Find(u'.', 0);
        if (dot < 0)
            continue;
        const MenuStringPair pair{entry.m_first.Mid(dot + 1), entry.m_second};
        if (uint32_t(dot) == prefix.GetLength())
            single.Add(pair);
        else
            groups[entry.m_first.Mid(0, uint32_t(dot))].Add(pair);
    }
    // Entries directly under the prefix win: one menu is built and all the groups are dropped.
    if (single.GetCount() > 0) {
        menus.Add(BuildMenuFromStrings(single));
        return 1;
    }
    // The map yields groups in key order, not table order.
    for (const auto& [group, pairs] : groups)
        menus.Add(BuildMenuFromStrings(pairs));
    return 1;
}

bool LControl::GetContextMenus(RCPtrArray<LMenuDescriptor>& menus) const
{
    CreateMenusFromStringTable(menus);
    return true;
}

const RCPtr<LMenuDescriptor>& LControl::GetContextMenu() const
{
    return m_contextMenu;
}

HRESULT LControl::SetContextMenu(const RCPtr<LMenuDescriptor>& menu)
{
    // The old menu must be unbound while it is still stored, since its items supply the names to
    // unregister.
    if (m_contextMenu)
        BindMenuCommandHotKeys(m_contextMenu, false);
    m_contextMenu = menu;
    if (m_contextMenu)
        BindMenuCommandHotKeys(m_contextMenu, true);
    return S_OK;
}

HRESULT LControl::BindMenuCommandHotKeys(const RCPtr<LMenuDescriptor>& menu, bool bind)
{
    if (!menu)
        return E_INVALIDARG;
    for (uint32_t index = 0; index < menu->GetItemCount(); ++index) {
        const RCPtr<LMenuItemDescriptor> item = menu->GetItem(index);
        // An item with children is walked as a menu itself; its own name is never bound.
        if (item->HasItems()) {
            BindMenuCommandHotKeys(RCPtr<LMenuDescriptor>(item.Get()), bind);
            continue;
        }
        const WideString& name = item->GetNotificationName();
        if (name.IsEmpty() || !m_handlers || !ManagerBinding(*this, name))
            continue;
        if (bind)
            m_handlers->RegisterDirectNotification(&LControl::ForwardMenuCommand, name.GetConstBuffer());
        else
            m_handlers->UnregisterNotification(nullptr, name.GetConstBuffer());
    }
    return S_OK;
}

int LControl::ForwardMenuCommand(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    if (!notification)
        return 1;
    const WideString name(notification->GetName().GetConstBuffer());
    const RCPtr<LRootWindow> window = GetRootWindowRef();
    LGlobalHotKeyManager* manager = nullptr;
    // The window's manager is taken only if it binds the name; the application's is the fallback
    // without that check.
    if (window && window->GetGlobalHotKeyManager() && window->GetGlobalHotKeyManager()->GetHotKeyMap().HasNotification(name))
        manager = window->GetGlobalHotKeyManager().Get();
    else if (IControlApplication* app = GetControlApplication())
        manager = app->GetGlobalHotKeyManager().Get();
    if (manager && manager->GetReceiver())
        SendDirectNotification(manager->GetReceiver(), name.GetConstBuffer(), notification->GetPayload());
    return 1;
}

} // namespace KX
