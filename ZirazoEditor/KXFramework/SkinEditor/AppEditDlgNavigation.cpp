// The application descriptor editor's way into the control editor: the go-to-child menu, its
// command states and the opening of a top-level child's editor, live or by descriptor.

#include "KXFramework/SkinEditor/AppEditDlg.h"

#include "KXFramework/Application/ApplicationWindows.h"
#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ControlBase/Windowing/WindowOSServices.h"
#include "KXFramework/SkinEditor/ControlEditDlg.h"
#include "KXFramework/Controls/Menu/PopupMenu.h"

namespace KX {

// Works on a clone of the main menu's submenu 1, so the shared menu keeps its own items; item 1 of
// the clone becomes the holder of the child entries. m_childNames is rebuilt from the skin on
// every call, even when there is no menu to fill, because OnGotoChild and IsCommandEnabled read it
// later.
RCPtr<LMenuDescriptor> LAppEditDlg::BuildGoToChildMenu(const LAppSkin& skin)
{
    RCPtr<LMenuDescriptor> copy;
    RCPtr<LMenuItemDescriptor> holder;
    if (m_mainMenu)
        if (const RCPtr<LMenuDescriptor> entry = m_mainMenu->GetSubMenu(1)) {
            copy = entry->Clone();
            holder = copy->GetItem(1);
        }
    if (holder) {
        holder->RemoveAllItems();
        // Emptying a menu also unhooks it from its own parent; the item stays where it was.
        holder->SetParent(copy);
        // OnGotoChild recognises an entry by its notification name and then takes its position as
        // a child index. The holder sits at position 1 of the clone, so with a name of that kind
        // it would pass for the second child.
        holder->SetNotificationName(WideString());
    }
    m_childNames.RemoveAll();
    const RCPtrArray<LControlDescriptor>& children = skin.GetControls();
    for (uint32_t index = 0; index < children.GetCount(); ++index) {
        const RCPtr<LControlDescriptor>& child = *children.GetAt(index);
        // One name per child, so that an item's index is its child's index.
        const WideString name = child ? WideString(child->GetControlName()) : WideString();
        m_childNames.Add(name);
        if (holder)
            holder->InsertItem(holder->GetItemCount(), name, WideString(NID_MENU_GOTO_CHILD_APP), 1, 0);
    }
    // A clone without an item 1 is dropped here: the caller gets either a menu with its child
    // entries or null.
    return holder ? copy : RCPtr<LMenuDescriptor>();
}

// Tries three ways in order: the live root control of a running window, a window newly created
// from the descriptor if createWindow asks for it, and last the bare descriptor. Returns null when
// there is no selected skin, the name is not among its children or the child's descriptor is null.
RCPtr<LControlEditDlg> LAppEditDlg::OpenChildControlEditor(const WideString& childName, bool createWindow)
{
    const RCPtr<LAppEditDlg> self(this);
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    // Open windows are searched only if the selected skin is the running one, since another skin's
    // child could carry the same name. The first root control with a matching name wins; without a
    // match the descriptor route below takes over.
    if (m_selectedSkinIsRunning && app != nullptr)
        for (uint32_t index = 0; index < app->GetRootWindowCount(); ++index) {
            const RCPtr<LRootWindow>& window = app->GetRootWindowAt(index);
            const RCPtr<LControl> root = window ? window->GetRootControl() : RCPtr<LControl>();
            if (root && WideString(root->GetName()) == childName)
                return LControlEditDlg::ShowDialog(root);
        }
    const RCPtr<LAppSkin> skin = SelectedSkin();
    if (!skin)
        return RCPtr<LControlEditDlg>();
    LControlEditDlg::Strings path;
    path.Add(skin->GetFullName());
    const int32_t found = skin->FindSubControlIndex(childName);
    // The sign is tested before the cast: -1 as uint32_t would be 4294967295.
    if (found < 0 || uint32_t(found) >= skin->GetControls().GetCount())
        return RCPtr<LControlEditDlg>();
    const RCPtr<LControlDescriptor> descriptor = *skin->GetControls().GetAt(uint32_t(found));
    if (!descriptor)
        return RCPtr<LControlEditDlg>();
    if (createWindow && app != nullptr) {
        RCPtr<LRootWindow> window;
        const uint32_t options =
            RootWindowOptions::kTopLevel | RootWindowOptions::kSystemMenu | RootWindowOptions::kMinimizeBox;
        app->CreateRootWindow(ConstRCPtr<LControlDescriptor>(descriptor), options, window);
        // A window that was not made, or has no root control, is no failure here: control falls
        // through to editing the descriptor.
        if (window && window->GetRootControl()) {
            if (IWindowOSServices* services = window->GetOSServices()) {
                services->Show(1);
                services->BringToTop();
            }
            return LControlEditDlg::ShowDialog(window->GetRootControl());
        }
    }
    return LControlEditDlg::ShowDialog(descriptor, path);
}

// Menu entries pass createWindow as false, so choosing one never creates a window for the child
// itself. The result is 0 whether or not an editor was opened.
int LAppEditDlg::OnGotoChild(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const auto* activation =
        notification ? dynamic_cast<const LMenuActivationParam*>(notification->GetPayload().Get()) : nullptr;
    if (activation == nullptr || !activation->m_menu || activation->m_index < 0)
        return 0;
    const RCPtr<LMenuItemDescriptor> item = activation->m_menu->GetItem(uint32_t(activation->m_index));
    // Position in the menu and position in m_childNames are the same number only for entries made
    // by BuildGoToChildMenu, hence the name test before the index is used.
    if (!item || item->GetNotificationName() != WideString(NID_MENU_GOTO_CHILD_APP) ||
        uint32_t(activation->m_index) >= m_childNames.GetCount())
        return 0;
    OpenChildControlEditor(*m_childNames.GetAt(uint32_t(activation->m_index)), false);
    return 0;
}

// Sets info.enabled for two command names and leaves it as it came for others. The child command
// depends on m_childNames, so it reflects the last BuildGoToChildMenu call.
HRESULT LAppEditDlg::IsCommandEnabled(const RCPtr<LMenuDescriptor>&, int32_t, const Text& name, MenuItemInfo& info)
{
    if (name == Text(NID_MENU_GOTO_STRING_TABLE_EDITOR))
        info.enabled = true;
    else if (name == Text(NID_MENU_GOTO_CHILD_APP))
        info.enabled = m_childNames.GetCount() > 0;
    return S_OK;
}

} // namespace KX
