// The control editor's look editing: the two look editors, choosing a look's base by name,
// renaming a named look, the header and enabled state that follow the look tabs, and copying a
// text descriptor into every look of the list.

#include "KXFramework/SkinEditor/ControlEditDlg.h"

#include "KXFramework/Application/WaitCursor.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/DescriptorEdits.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/SkinEditor/ControlEditorChildren.h"
#include "KXFramework/SkinEditor/LookEditPanel.h"
#include "KXFramework/Controls/Menu/PopupMenu.h"
#include "KXFramework/SkinEditor/RenameSkinDlg.h"
#include "KXFramework/Controls/TabControl.h"

#include <vector>

namespace KX {

namespace {

// Overrides are set on the look made here, not on the base. The const is dropped because
// MakeLookDescriptor takes a non-const base; callers test the result for null.
RCPtr<LLookDescriptor> LookOn(const ConstRCPtr<LLookDescriptorBase>& base)
{
    return MakeLookDescriptor(RCPtr<LLookDescriptorBase>(const_cast<LLookDescriptorBase*>(base.Get())));
}

// Refills the items only. The caller has to choose the selection again, as OnRenameLook does.
void SetLookNames(LComboBox& combo)
{
    WideStringArray names;
    LLookDescriptorBase::GetLookNames(names, false);
    std::vector<WideString> texts;
    for (uint32_t index = 0; index < names.GetCount(); ++index)
        texts.push_back(*names.GetAt(index));
    combo.SetItems(texts);
}

} // namespace

// The page is bound as a plain control, so its class is tested at each use; a missing page or one
// of another class gives null.
LLookEditPanel* LControlEditDlg::GetOriginalLookPanel() const
{
    return dynamic_cast<LLookEditPanel*>(m_originalLook.Get());
}

// Besides giving access to the panel, the pointer lets OnCopyTextDescriptor tell which of the two
// editors sent a request.
LLookEditPanel* LControlEditDlg::GetOverrideLookPanel() const
{
    return dynamic_cast<LLookEditPanel*>(m_overrideLook.Get());
}

// Builds a look on the base named in the box, gives it to both editors and requests an update.
// Returns 1 only when an unknown name made the box go back to its first entry.
int LControlEditDlg::ChooseLookBase()
{
    if (!m_comboBoxLookName)
        return 0;
    const ConstRCPtr<LLookDescriptorBase> base = LLookDescriptorBase::GetNamedLook(m_comboBoxLookName->GetText(), true);
    const RCPtr<LLookDescriptor> look = base ? LookOn(base) : RCPtr<LLookDescriptor>();
    // At index 0 a missing look is accepted and passed on as null. Without the index test,
    // selecting entry 0 could lead back here again and again.
    if (!look && m_comboBoxLookName->GetSelectedIndex() != 0) {
        // An unknown name: the first name comes back here.
        m_comboBoxLookName->SetSelectedIndex(0);
        return 1;
    }
    // A local, so that it lasts until both editors have been loaded.
    WaitCursor wait{WideString(kLoadingLookMessage)};
    const ConstRCPtr<LFontDescriptor> font(GetEffectiveFont().Get());
    // Both editors receive the same look object; the flag tells them apart, false for the original
    // and true for the overrides.
    if (LLookEditPanel* original = GetOriginalLookPanel())
        original->SetLook(ConstRCPtr<LLookDescriptor>(look.Get()), false, font);
    if (LLookEditPanel* overrides = GetOverrideLookPanel())
        overrides->SetLook(ConstRCPtr<LLookDescriptor>(look.Get()), true, font);
    RequestUpdate(false);
    return 0;
}

int LControlEditDlg::OnRenameLook(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    if (!m_editedDescriptor || !m_comboBoxLookName)
        return 0;
    const auto* activation =
        notification ? dynamic_cast<const LMenuActivationParam*>(notification->GetPayload().Get()) : nullptr;
    RCPtr<LMenuItemDescriptor> item;
    // The sign is tested before the conversion, so an index of -1 is refused instead of becoming a
    // large unsigned number.
    if (activation != nullptr && activation->m_menu && activation->m_index >= 0 &&
        uint32_t(activation->m_index) < activation->m_menu->GetItemCount())
        item = activation->m_menu->GetItem(uint32_t(activation->m_index));
    // Only the item that SetUpLookNameMenu put in the menu carries this name; any other choice
    // ends here.
    if (!item || item->GetNotificationName() != WideString(NID_RENAME_COMPONENT))
        return 0;
    // Holds the editor while the modal dialog runs, during which other references to it may go.
    const RCPtr<LControlEditDlg> self(this);
    const RCPtr<LDialog> window = ControlEditorChildren::CreateEditorDialog(LRenameSkinDlg::kDescriptorName);
    const RCPtr<LRenameSkinDlg> dialog(dynamic_cast<LRenameSkinDlg*>(window.Get()));
    if (!dialog)
        return 0;
    const WideString oldName = m_comboBoxLookName->GetText();
    WideStringArray names;
    LLookDescriptorBase::GetLookNames(names, true);
    dialog->PrepareComponentRename(WideString(LRenameSkinDlg::kKindLook), oldName, names);
    if (dialog->ShowModal() != DialogResults::kOk)
        return 0;
    WideString newName;
    dialog->GetNewName(newName);
    // The same rule for new names as in RenameClass.
    if (newName.IsEmpty() || newName.GetConstBuffer()[0] == u'*')
        return 0;
    LLookDescriptorBase::Rename(oldName, newName);

    // Refilling and selecting are the editor's own changes, so they run with the flag set. Its
    // earlier value is put back, not false, in case a caller had already set it.
    const bool wasUpdating = m_updating;
    m_updating = true;
    SetLookNames(*m_comboBoxLookName);
    // The first matching item ends the search. Without a list box or a match, -1 is passed on as
    // the selection.
    int32_t found = -1;
    if (const RCPtr<LListBox> list = m_comboBoxLookName->GetListBox())
        for (int32_t index = 0; index < list->GetItemCount() && found < 0; ++index)
            if (list->GetItemText(index) == newName)
                found = index;
    m_comboBoxLookName->SetSelectedIndex(found);
    m_updating = wasUpdating;
    return 0;
}

int LControlEditDlg::OnLooksTabSelected(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // With no look tabs the first tab is assumed, which leaves the name box and the list button
    // enabled.
    const int32_t tab = m_lookTabControl ? m_lookTabControl->GetSelectedIndex() : 0;
    const RCPtr<LControl> header =
        m_panelAddRemoveSelectLook ? m_panelAddRemoveSelectLook->GetChildControl(Text(u"labelEditLookListHeader"))
                                   : RCPtr<LControl>();
    // The base look is chosen on tab 0 only; on another tab both controls are disabled and the
    // header takes its LABEL_OVERRIDES text.
    const bool original = tab == 0;
    if (m_comboBoxLookName)
        m_comboBoxLookName->SetEnabled(original);
    if (m_buttonEditLookList)
        m_buttonEditLookList->SetEnabled(original);
    if (header)
        header->SetText(header->GetStringProperty(Text(original ? u"LABEL" : u"LABEL_OVERRIDES")));
    return 0;
}

int LControlEditDlg::OnCopyTextDescriptor(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>&)
{
    // Both look pages register this handler, so the sender decides what is copied; one that is not
    // a look editor is ignored.
    auto* sender = dynamic_cast<LLookEditPanel*>(distributor.Get());
    const RCPtr<LSkinDescriptor> skin = m_editedDescriptor ? m_editedDescriptor->GetSkinDescriptor() : RCPtr<LSkinDescriptor>();
    if (sender == nullptr || !skin || !skin->GetLookList())
        return 0;
    const bool fromOverrides = sender == GetOverrideLookPanel();
    // The text descriptor to copy: the one the override editor shows, or that of the original
    // editor's look (its own override, else its base's).
    ConstRCPtr<LLookTextDescriptor> text;
    if (fromOverrides) {
        text = sender->GetText();
    } else {
        RCPtr<LLookDescriptor> look;
        if (Failed(sender->GetLookDescriptor(look)) || !look)
            return 0;
        text = look->GetTextOverride();
        if (!text && look->GetContent())
            text = look->GetContent()->GetText();
    }
    // This object counts as no text, so the looks are given null in its place.
    if (text == NoLookTextDescriptor())
        text = nullptr;

    LookList& looks = *skin->GetLookList();
    for (uint32_t index = 0; index < looks.GetCount(); ++index) {
        const RCPtr<LLookDescriptor> look = *looks.GetAt(index);
        if (!look)
            continue;
        const ConstRCPtr<LDockedPart> clientPart = look->GetClientPartOverride();
        const ConstRCPtr<LNonClientList> nonClientList = look->GetNonClientListOverride();
        // Only the text override changes in this case. The other two are passed back as they were,
        // because SetOverrides takes all three.
        if (fromOverrides) {
            look->SetOverrides(clientPart, nonClientList, text);
            continue;
        }
        ConstRCPtr<LDockedPart> baseClient;
        ConstRCPtr<LNonClientList> baseList;
        ConstRCPtr<LLookTextDescriptor> baseText;
        look->GetBaseParts(baseClient, baseList, baseText);
        // The look's own list wins over its base's, and the empty list is then passed as null.
        ConstRCPtr<LNonClientList> effectiveList = nonClientList ? nonClientList : baseList;
        if (effectiveList == EmptyNonClientList())
            effectiveList = nullptr;
        // From the original editor the text goes into the base. A look with its own client part
        // but no list override gets a base made of that part, its old base's list and the copied
        // text.
        const ConstRCPtr<LLookDescriptorBase> base =
            LLookDescriptorBase::GetAnonymousLook(clientPart ? clientPart : baseClient, effectiveList, text);
        const RCPtr<LLookDescriptor> replaced = base ? LookOn(base) : RCPtr<LLookDescriptor>();
        // A look that cannot be rebuilt stays in the list as it was, and the loop goes on.
        if (!replaced)
            continue;
        // The old look's overrides move to its replacement, its own text override included.
        replaced->SetOverrides(clientPart, nonClientList, look->GetTextOverride());
        *looks.GetAt(index) = replaced;
    }
    return 0;
}

} // namespace KX
