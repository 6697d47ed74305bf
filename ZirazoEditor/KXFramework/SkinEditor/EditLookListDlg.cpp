/*
 * Edits a look list through the rows of a table, which are the only working copy. SetLookList
 * turns a list into rows and GetLookList turns the rows back into a list. Inserting, removing and
 * copying all take the same path: read the rows into a fresh list, change that list, then rebuild
 * every row from it and set the selection again. The buttons and the context menu commands end in
 * these same methods. Initialize has to run first, since it binds the table that SetLookList
 * fills.
 */
#include "KXFramework/SkinEditor/EditLookListDlg.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Descriptors/DescriptorEdits.h"
#include "KXFramework/ControlBase/Looks/LookDescriptorBase.h"
#include "KXFramework/SkinEditor/ControlEditorChildren.h"
#include "KXFramework/Controls/List/ListBox.h"
#include "KXFramework/Controls/Menu/PopupMenu.h"

namespace KX {

using StringableList = LRCPtrArray<LTaggableObject>;

void CreateStringableList(RCPtr<StringableList>& list, const WideStringArray& strings)
{
    list = StringableList::Create();
    for (uint32_t index = 0; index < strings.GetCount(); ++index)
        list->Add(RCPtr<LTaggableObject>(dynamic_cast<LTaggableObject*>(CreateStringable(*strings.GetAt(index)).Get())));
}

LEditLookListDlg::~LEditLookListDlg() = default;

void LEditLookListDlg::ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                                           const RCPtr<LNotification>& notification)
{
    bool found = false;
    // The empty distributor matches the bindings that Initialize registers without a sender. A
    // handler that was found and returned nonzero ends the routing here; anything else goes on to
    // the base class with its real distributor. The handler pointer is tested because it is
    // created only during Initialize.
    if (IsInitialized() && m_handler && m_handler->Dispatch(RCPtr<LNotificationDistributor>(), notification, &found) != 0 && found)
        return;
    LClientWithHandler::ReceiveNotification(distributor, notification);
}

HRESULT LEditLookListDlg::Initialize()
{
    const HRESULT result = LDialog::Initialize();
    if (Failed(result))
        return result;
    // The handler must exist before the bindings below, which are registered on it.
    CreateHandler();
    // Find leaves a pointer empty where Bind would throw, so a skin without one of these children
    // still initializes, and later code tests each pointer before use.
    m_addButton = ControlEditorChildren::Find<LButton>(*this, u"buttonAddLook");
    m_removeButton = ControlEditorChildren::Find<LButton>(*this, u"buttonRemoveLook");
    m_lookTable = ControlEditorChildren::Find<LMultiColumnListBox>(*this, u"multiColumnListBoxLooksLookNames");
    if (m_addButton)
        Listen(RCPtr<LControl>(m_addButton.Get()), NID_LEFT_CLICK, &LEditLookListDlg::OnButtonClick);
    if (m_removeButton)
        Listen(RCPtr<LControl>(m_removeButton.Get()), NID_LEFT_CLICK, &LEditLookListDlg::OnButtonClick);
    if (m_lookTable)
        Listen(RCPtr<LControl>(m_lookTable.Get()), NID_ITEM_RIGHT_CLICK, &LEditLookListDlg::OnItemRightClick);
    // These commands come from the popup menu and not from a bound child, so they are registered
    // by name alone.
    for (const WideChar* name : {NID_INSERT_LOOK_REQ, NID_REMOVE_LOOK_REQ, NID_COPY_TO_LOOK_REQ, NID_COPY_FROM_LOOK_REQ})
        m_handler->RegisterDirectNotification(&LEditLookListDlg::OnMenuCommand, name);
    return result;
}

HRESULT LEditLookListDlg::SetLookList(const RCPtr<LookList>& lookList, const RCPtr<LControl>& control)
{
    if (control != m_labelControl)
        m_labelControl = control;
    if (!m_lookTable)
        return E_FAIL;
    m_lookTable->RemoveAllItems();
    WideStringArray names;
    LLookDescriptorBase::GetLookNames(names, false);
    // The placeholder takes index 0, which moves the first named look to index 1; the handling of
    // row 0 below depends on this.
    names.InsertAt(0, WideString(kNoLook));
    const int32_t count = lookList ? int32_t(lookList->GetCount()) : 0;
    m_lookTable->SetItemCount(count);
    for (int32_t index = count - 1; index >= 0; --index) {
        // Without a control the label is made from the index, so index 2 gives "Look Index 02:".
        const WideString label = m_labelControl ? WideString(m_labelControl->GetLookName(uint32_t(index)))
                                                : WideString::Format(kIndexLabel, uint32_t(index));
        const RCPtr<LLookDescriptor>& entry = *lookList->GetAt(uint32_t(index));
        WideString lookName(kNoLook);
        if (entry && entry->GetContent())
            lookName = entry->GetContent()->GetName();
        RCPtr<StringableList> choices;
        CreateStringableList(choices, names);
        // The first index must have a look, so its row does not offer the placeholder. With names
        // "< No Look Defined >", "A", "B", row 0 offers A and B, and an entry without a look shows
        // A. Reading the rows back then yields A even if the user changed nothing.
        if (index == 0) {
            choices->Remove(0, 1);
            if (lookName == WideString(kNoLook) && names.GetCount() > 1)
                lookName = *names.GetAt(1);
        }
        // The list's items are the choices offered, while its name carries the row's current look.
        choices->SetName(lookName);
        RCPtrArray<LRefCountedObject> cells;
        cells.Add(CreateStringable(label));
        cells.Add(RCPtr<LRefCountedObject>(choices.Get()));
        m_lookTable->SetRowTexts(index, cells);
    }
    if (count > 0)
        m_lookTable->SetSelectedIndex(0, -1, true);
    // The same limit as in RemoveLook: the last row cannot be removed.
    if (m_removeButton)
        m_removeButton->SetEnabled(count > 1);
    return S_OK;
}

HRESULT LEditLookListDlg::GetLookList(RCPtr<LookList>& lookList) const
{
    if (!lookList)
        lookList = LookList::Create();
    lookList->RemoveAll();
    const int32_t rows = m_lookTable ? m_lookTable->GetItemCount() : 0;
    for (int32_t row = 0; row < rows; ++row) {
        // An entry is rebuilt from the look name in column 1 alone; the descriptor the row was
        // first filled from is not consulted.
        const ConstRCPtr<LLookDescriptorBase> base = LLookDescriptorBase::GetNamedLook(m_lookTable->GetItemText(1, row), true);
        lookList->Add(MakeLookDescriptor(RCPtr<LLookDescriptorBase>(const_cast<LLookDescriptorBase*>(base.Get()))));
    }
    return S_OK;
}

HRESULT LEditLookListDlg::RebuildWith(const RCPtr<LookList>& list, int32_t select)
{
    const HRESULT result = SetLookList(list, m_labelControl);
    // SetLookList selects row 0, so the wanted row can be selected only after it.
    if (m_lookTable)
        m_lookTable->SetSelectedIndex(select, -1, true);
    return result;
}

HRESULT LEditLookListDlg::InsertLook()
{
    const int32_t selected = m_lookTable ? m_lookTable->GetSelectedIndex() : -1;
    if (selected < 0)
        return E_FAIL;
    RCPtr<LookList> list;
    GetLookList(list);
    if (uint32_t(selected) >= list->GetCount())
        return E_FAIL;
    // The entry is held by its own pointer, because GetAt points into the list that InsertAt is
    // about to shift. With looks A, B, C and row 1 selected the result is A, B, B, C, and the
    // selection stays on row 1.
    const RCPtr<LLookDescriptor> entry = *list->GetAt(uint32_t(selected));
    list->InsertAt(uint32_t(selected), entry);
    return RebuildWith(list, selected);
}

HRESULT LEditLookListDlg::RemoveLook()
{
    const int32_t selected = m_lookTable ? m_lookTable->GetSelectedIndex() : -1;
    if (selected < 0 || m_lookTable->GetItemCount() <= 1)
        return E_FAIL;
    RCPtr<LookList> list;
    GetLookList(list);
    if (uint32_t(selected) >= list->GetCount())
        return E_FAIL;
    // Labels belong to indexes and not to looks, so every later look moves up one state: removing
    // row 0 from A, B, C leaves B at index 0 and C at index 1.
    list->Remove(uint32_t(selected), 1);
    return RebuildWith(list, selected);
}

HRESULT LEditLookListDlg::CopyLook(int32_t source, int32_t target)
{
    const int32_t selected = m_lookTable ? m_lookTable->GetSelectedIndex() : -1;
    RCPtr<LookList> list;
    GetLookList(list);
    // Negative values are refused before the unsigned casts, which would turn -1 into a huge
    // index. For looks A, B, C, source 0 and target 2 give A, B, A.
    if (source < 0 || target < 0 || uint32_t(source) >= list->GetCount() || uint32_t(target) >= list->GetCount())
        return E_INVALIDARG;
    *list->GetAt(uint32_t(target)) = *list->GetAt(uint32_t(source));
    return RebuildWith(list, selected);
}

void LEditLookListDlg::BuildContextMenu(RCPtr<LMenuDescriptor>& menu) const
{
    menu = RCPtr<LMenuDescriptor>(new LMenuDescriptor());
    const int32_t selected = m_lookTable ? m_lookTable->GetSelectedIndex() : -1;
    if (selected < 0)
        return;
    const int32_t rows = m_lookTable->GetItemCount();
    menu->InsertItem(menu->GetItemCount(), WideString(u"Insert After"), WideString(NID_INSERT_LOOK_REQ), 1, 0);
    // As the remove button: the last row stays, so the control keeps a look for its first index.
    menu->InsertItem(menu->GetItemCount(), WideString(u"Remove Selected"), WideString(NID_REMOVE_LOOK_REQ), rows > 1 ? 1 : 0, 0);
    const RCPtr<LMenuItemDescriptor> copyTo(
        new LMenuItemDescriptor(WideString(u"Copy Look To (Replaces Look)"), WideString(), true, false, false));
    const RCPtr<LMenuItemDescriptor> copyFrom(
        new LMenuItemDescriptor(WideString(u"Copy Look From (Replaces Look)"), WideString(), true, false, false));
    // The selected row is listed too, only disabled, so that an item's position equals its row
    // number. OnMenuCommand uses the activated index directly as a row; leaving out selected row 1
    // would make the item for row 2 arrive as 1.
    for (int32_t row = 0; row < rows; ++row) {
        const WideString label = m_lookTable->GetItemText(0, row);
        copyTo->InsertItem(copyTo->GetItemCount(), label, WideString(NID_COPY_TO_LOOK_REQ), row != selected, 0);
        copyFrom->InsertItem(copyFrom->GetItemCount(), label, WideString(NID_COPY_FROM_LOOK_REQ), row != selected, 0);
    }
    if (copyTo->GetItemCount() > 0) {
        menu->InsertSeparator(menu->GetItemCount());
        menu->InsertMenuItem(menu->GetItemCount(), copyTo);
        menu->InsertMenuItem(menu->GetItemCount(), copyFrom);
    }
}

int LEditLookListDlg::OnButtonClick(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>&)
{
    // Both buttons share this handler, so the sender's address decides which action runs.
    if (m_addButton && distributor.Get() == static_cast<LNotificationDistributor*>(m_addButton.Get()))
        InsertLook();
    else if (m_removeButton && distributor.Get() == static_cast<LNotificationDistributor*>(m_removeButton.Get()))
        RemoveLook();
    return 1;
}

int LEditLookListDlg::OnItemRightClick(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // The menu is built anew for each click, because its labels and enabled items depend on the
    // current rows and selection.
    RCPtr<LMenuDescriptor> menu;
    BuildContextMenu(menu);
    ShowContextMenu(menu);
    return 1;
}

int LEditLookListDlg::OnMenuCommand(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    if (!notification)
        return 1;
    const WideString name(notification->GetName().GetConstBuffer());
    const auto* activation = dynamic_cast<const LMenuActivationParam*>(notification->GetPayload().Get());
    // Without an activation payload the index is -1, which CopyLook rejects; insert and remove
    // work on the selected row and do not need it.
    const int32_t chosen = activation ? activation->m_index : -1;
    const int32_t selected = m_lookTable ? m_lookTable->GetSelectedIndex() : -1;
    // The two copy commands differ only in direction. With row 1 selected and item 2 chosen, "copy
    // to" overwrites row 2 with the look of row 1, and "copy from" overwrites row 1 with the look
    // of row 2.
    if (name == WideString(NID_INSERT_LOOK_REQ))
        InsertLook();
    else if (name == WideString(NID_REMOVE_LOOK_REQ))
        RemoveLook();
    else if (name == WideString(NID_COPY_TO_LOOK_REQ))
        CopyLook(selected, chosen);
    else if (name == WideString(NID_COPY_FROM_LOOK_REQ))
        CopyLook(chosen, selected);
    return 1;
}

} // namespace KX
