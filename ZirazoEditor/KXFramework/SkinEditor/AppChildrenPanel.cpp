/*
 * Lists the child controls of an application skin by class and name and lets the user add, edit,
 * remove or go to one. SetAppSkin stores the skin and fills the rows from its control array; the
 * buttons and the context menu then act on the selected row. A change is made directly in the
 * skin's array, announced with NID_VALUE_CHANGE and followed by another SetAppSkin call that
 * rebuilds the rows. Menu commands take their own route: ReceiveNotification recognises them by
 * name, and the command handler passes the selected child's name to a replaceable hook.
 */
#include "KXFramework/SkinEditor/AppChildrenPanel.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/SkinEditor/AddEditControlDlg.h"
#include "KXFramework/SkinEditor/AppEditDlg.h"
#include "KXFramework/SkinEditor/ControlEditorChildren.h"
#include "KXFramework/Controls/List/ListBox.h"
#include "KXFramework/ControlBase/Descriptors/MenuDescriptor.h"
#include "KXFramework/Controls/Menu/PopupMenu.h"
#include "KXFramework/ObjectBase/Exception.h"

#include <stdexcept>

namespace KX {

namespace {

// The application descriptor editor that holds the panel opens the child's control editor.
void OpenInAppEditor(LControl& root, const WideString& childName, bool createWindow)
{
    if (auto* editor = dynamic_cast<LAppEditDlg*>(&root))
        editor->OpenChildControlEditor(childName, createWindow);
}

// Returns a reference to a single static hook, set up on first use. SetGoToChildHook changes that
// same object, so a new hook applies to every panel at once.
LAppChildrenPanel::GoToChildHook& GoToChild()
{
    static LAppChildrenPanel::GoToChildHook hook = &OpenInAppEditor;
    return hook;
}

// Puts the name in place of the first "%s"; a pattern without one comes back unchanged. For
// "Remove %s?" the marker is at 7, so the result is the first 7 characters, the name and the text
// from 9 on. The name is joined as plain text, so a percent sign in it has no effect.
WideString WithName(const char16_t* pattern, const WideString& name)
{
    WideString text(pattern);
    const int32_t at = text.Find(WideString(u"%s"));
    return at < 0 ? text : text.Mid(0, uint32_t(at)) + name + text.Mid(at + 2);
}

} // namespace

LAppChildrenPanel::GoToChildHook LAppChildrenPanel::SetGoToChildHook(GoToChildHook hook)
{
    // An empty hook puts the editor's own call back.
    if (!hook)
        hook = &OpenInAppEditor;
    // After the swap the parameter holds the former hook, which is returned so that the caller can
    // put it back later.
    std::swap(GoToChild(), hook);
    return hook;
}

LAppChildrenPanel::~LAppChildrenPanel() = default;

// A lookup with a null distributor finds the handlers bound by name alone, and Dispatch gets an
// empty distributor to match them. Button and list notifications, bound to their controls through
// Listen, go on to the base class, as does whatever arrives before the handler exists.
void LAppChildrenPanel::ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                                            const RCPtr<LNotification>& notification)
{
    // The menu's command comes from the menu; the panel bound it without a distributor.
    if (IsInitialized() && m_handler && notification &&
        m_handler->FindHandler(nullptr, notification->GetName().GetConstBuffer()) != nullptr) {
        m_handler->Dispatch(RCPtr<LNotificationDistributor>(), notification);
        return;
    }
    LClientWithHandler::ReceiveNotification(distributor, notification);
}

HRESULT LAppChildrenPanel::Initialize()
{
    const HRESULT result = LPanel::Initialize();
    if (Failed(result))
        return result;
    // The handler must exist before SetUpContextMenu, which registers the menu commands on
    // m_handler without testing it.
    CreateHandler();
    try {
        m_list = ControlEditorChildren::Find<LMultiColumnListBox>(*this, u"multiColumnListBox");
        if (m_list) {
            m_list->SetColumnHeaderText(0, Text(u"Control Class"));
            m_list->SetColumnHeaderText(1, Text(u"Control Name"));
        }
        m_add = ControlEditorChildren::Find<LButton>(*this, u"buttonAddChild");
        m_edit = ControlEditorChildren::Find<LButton>(*this, u"buttonEditChild");
        m_remove = ControlEditorChildren::Find<LButton>(*this, u"buttonRemoveChild");
        for (const RCPtr<LButton>* button : {&m_add, &m_edit, &m_remove})
            Listen(RCPtr<LControl>(button->Get()), NID_LEFT_CLICK, &LAppChildrenPanel::OnButtonClick);
        Listen(RCPtr<LControl>(m_list.Get()), NID_SELECTION_CHANGE, &LAppChildrenPanel::OnSelectionChange);
        Listen(RCPtr<LControl>(m_list.Get()), NID_ITEM_RIGHT_CLICK, &LAppChildrenPanel::OnItemRightClick);
        SetUpContextMenu();
    } catch (const std::runtime_error&) {
        return E_FAIL;
    }
    return S_OK;
}

// Only a single CONTEXT_MENU becomes the panel's menu; each command item (or each sub-item of an
// item that has them) is bound to OnContextMenuCommand.
void LAppChildrenPanel::SetUpContextMenu()
{
    RCPtrArray<LMenuDescriptor> menus;
    GetContextMenus(menus);
    // With no menu or with several, the panel stays without a context menu of its own choosing,
    // and no command is bound.
    if (menus.GetCount() != 1)
        return;
    const RCPtr<LMenuDescriptor> menu = *menus.GetAt(0);
    SetContextMenu(menu);
    for (uint32_t index = 0; index < menu->GetItemCount(); ++index) {
        const RCPtr<LMenuItemDescriptor> item = menu->GetItem(index);
        if (!item)
            continue;
        // An item with sub-items is not bound itself; only its direct sub-items are, one level
        // deep. Registration is by notification name without a distributor, the form that
        // ReceiveNotification looks for.
        if (!item->HasItems()) {
            if (Failed(m_handler->RegisterDirectNotification(&LAppChildrenPanel::OnContextMenuCommand,
                                                             item->GetNotificationName().GetConstBuffer())))
                ThrowFailedResult(kItemBindingError);
            continue;
        }
        for (uint32_t sub = 0; sub < item->GetItemCount(); ++sub) {
            const RCPtr<LMenuItemDescriptor> subItem = item->GetItem(sub);
            if (subItem && Failed(m_handler->RegisterDirectNotification(&LAppChildrenPanel::OnContextMenuCommand,
                                                                        subItem->GetNotificationName().GetConstBuffer())))
                ThrowFailedResult(kSubItemBindingError);
        }
    }
}

// An empty skin is refused and the current one kept. Without a list the skin is still stored, but
// there are no rows to fill. It is also the refresh step after a change, called with the skin
// already held.
HRESULT LAppChildrenPanel::SetAppSkin(const RCPtr<LAppSkin>& skin)
{
    if (!skin)
        return E_INVALIDARG;
    m_appSkin = skin;
    if (!m_list)
        return S_OK;
    m_list->RemoveAllItems();
    const RCPtrArray<LControlDescriptor>& children = m_appSkin->GetControls();
    for (uint32_t index = 0; index < children.GetCount(); ++index) {
        const RCPtr<LControlDescriptor>& child = *children.GetAt(index);
        RCPtrArray<LRefCountedObject> cells;
        // An empty array entry still gets a row, with two empty texts, so the list shows one row
        // for each entry.
        cells.Add(CreateStringable(child ? child->GetClassName() : WideString()));
        cells.Add(CreateStringable(child ? child->GetControlName() : WideString()));
        m_list->InsertRow(m_list->GetItemCount(), cells);
    }
    // The first row is selected only if nothing is selected after the refill. The button state is
    // then set explicitly, which also covers an empty skin, where no row can be selected.
    if (children.GetCount() > 0 && m_list->GetSelectedIndex() < 0)
        m_list->SetSelectedIndex(0, -1, true);
    EnableRowButtons();
    return S_OK;
}

// Edit and remove need a selected row; the add button is left alone because adding works on an
// empty list too.
void LAppChildrenPanel::EnableRowButtons()
{
    const bool selected = m_list && m_list->GetSelectedIndex() >= 0;
    for (const RCPtr<LButton>* button : {&m_edit, &m_remove})
        if (*button)
            (*button)->SetEnabled(selected);
}

// Column 0 holds the class and column 1 the control name. Without a list or a selected row the
// result is an empty text.
WideString LAppChildrenPanel::SelectedText(int32_t column) const
{
    const int32_t row = m_list ? m_list->GetSelectedIndex() : -1;
    return row >= 0 ? m_list->GetItemText(column, row) : WideString();
}

int LAppChildrenPanel::OnSelectionChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    EnableRowButtons();
    return 0;
}

int LAppChildrenPanel::OnItemRightClick(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const auto* cell = notification ? dynamic_cast<const LColumnRowParam*>(notification->GetPayload().Get()) : nullptr;
    // m_second is the row. Selecting it before the menu opens matters because the menu commands
    // act on the selected row, not on the clicked cell. A row outside the list leaves the
    // selection as it is.
    if (cell && m_list && cell->m_second >= 0 && cell->m_second < m_list->GetItemCount())
        m_list->SetSelectedIndex(cell->m_second, -1, true);
    if (GetContextMenu())
        ShowContextMenu(GetContextMenu());
    return 1;
}

int LAppChildrenPanel::OnContextMenuCommand(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const auto* activation = notification ? dynamic_cast<const LMenuActivationParam*>(notification->GetPayload().Get())
                                          : nullptr;
    if (!activation || !activation->m_menu || activation->m_index < 0)
        return 1;
    const RCPtr<LMenuItemDescriptor> item = activation->m_menu->GetItem(uint32_t(activation->m_index));
    const WideString name = item ? item->GetNotificationName() : WideString();
    // Commands are told apart by notification name, not by position in the menu. Both pass the
    // selected control name to the hook and differ only in the last argument: it is true for
    // kGoToControlNotification, which OpenInAppEditor receives as createWindow.
    const bool toChild = name == WideString(kGoToChildNotification);
    const bool toControl = name == WideString(kGoToControlNotification);
    LControl* root = GetRootControl();
    if ((toChild || toControl) && root && GoToChild())
        GoToChild()(*root, SelectedText(1), toControl);
    return 1;
}

int LAppChildrenPanel::OnButtonClick(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>&)
{
    const auto is = [&](const RCPtr<LButton>& button) {
        return button && distributor.Get() == static_cast<LNotificationDistributor*>(button.Get());
    };
    // RemoveChild and AddOrEditChild use m_appSkin and m_list without testing them, so this check
    // has to come before either call.
    if (!m_appSkin || !m_list)
        return 1;
    if (is(m_remove))
        RemoveChild();
    else if (is(m_add) || is(m_edit))
        AddOrEditChild(is(m_edit));
    return 1;
}

void LAppChildrenPanel::RemoveChild()
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    if (m_list->GetSelectedIndex() < 0 || app == nullptr)
        return;
    // The name is read once, before the question is shown, so the child that is removed is the one
    // named in the question. It is then looked up in the skin by name, and if it is not found
    // nothing changes and no notice is sent.
    const WideString name = SelectedText(1);
    if (app->ShowMessageBox(WithName(kRemoveQuestion, name), WideString(kRemoveCaption), Platform::MessageBoxType::kYesNo) != DialogResults::kYes)
        return;
    const int32_t index = m_appSkin->FindSubControlIndex(name);
    if (index < 0)
        return;
    // Receives the descriptor taken out of the array and keeps a reference to it until the method
    // returns, past the change notice.
    RCPtr<LControlDescriptor> removed;
    m_appSkin->GetControls().RemoveItem(uint32_t(index), removed);
    SendControlNotification(NID_VALUE_CHANGE, ConstRCPtr<LRefCountedObject>());
    // A temporary pointer is passed so that the parameter of SetAppSkin does not refer to the very
    // member it assigns.
    SetAppSkin(RCPtr<LAppSkin>(m_appSkin));
}

void LAppChildrenPanel::AddOrEditChild(bool edit)
{
    if (edit && m_list->GetSelectedIndex() < 0)
        return;
    RCPtrArray<LControlDescriptor>& children = m_appSkin->GetControls();
    StringArrayT<char16_t, char> namesInUse;
    for (uint32_t index = 0; index < children.GetCount(); ++index)
        namesInUse.Add(*children.GetAt(index) ? (*children.GetAt(index))->GetControlName() : WideString());
    WideString className, name, skinName, editedName;
    if (edit) {
        const int32_t row = m_list->GetSelectedIndex();
        className = m_list->GetItemText(0, row);
        // Run overwrites name with the user's input, so the old name is kept in editedName to find
        // the child afterwards. For an add it stays empty, which selects the branch below.
        editedName = name = m_list->GetItemText(1, row);
        // Searches from the end, so among entries with the same class and name the last one
        // supplies the skin name. The test before the decrement suits the unsigned index: three
        // children are visited as 2, 1, 0, and an empty array is not entered.
        for (uint32_t index = children.GetCount(); index-- > 0;) {
            const RCPtr<LControlDescriptor>& child = *children.GetAt(index);
            if (child && child->GetControlName() == editedName && child->GetClassName() == className) {
                if (child->GetSkinDescriptor())
                    skinName = child->GetSkinDescriptor()->GetSkinName();
                break;
            }
        }
    }
    if (!LAddEditControlDlg::Run(className, name, skinName, namesInUse, edit))
        return;
    if (editedName.IsEmpty()) {
        RCPtr<LControlDescriptor> child(new LControlDescriptor(className, name, *m_appSkin));
        // MakeChildSkin may give no skin. A new child then goes without a skin descriptor, while
        // an edited one, further below, keeps the descriptor it had.
        const RCPtr<LSkinDescriptor> skin = ControlEditorChildren::MakeChildSkin(className, name, skinName);
        child->SetLayout(RCPtr<LLayoutDescriptor>(new LLayoutDescriptor()));
        if (skin)
            child->SetSkinDescriptor(skin);
        children.Add(child);
    } else {
        const int32_t index = m_appSkin->FindSubControlIndex(editedName);
        if (index >= 0) {
            // The child leaves the list and comes back last; the one change notice below follows
            // once it is back, so no listener sees the skin without it.
            RCPtr<LControlDescriptor> child;
            children.RemoveItem(uint32_t(index), child);
            // The existing descriptor is changed rather than replaced, so what is not set here,
            // such as its layout, stays with the child.
            child->SetClassName(className);
            child->SetControlName(name);
            const RCPtr<LSkinDescriptor> skin = ControlEditorChildren::MakeChildSkin(className, name, skinName);
            if (skin)
                child->SetSkinDescriptor(skin);
            children.Add(child);
        }
    }
    SendControlNotification(NID_VALUE_CHANGE, ConstRCPtr<LRefCountedObject>());
    SetAppSkin(RCPtr<LAppSkin>(m_appSkin));
}

} // namespace KX
