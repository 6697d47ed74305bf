// The control editor's skin and look-list page: filling it from the edited descriptor, choosing
// the skin of the class, renaming or branching it, editing the look list in its dialog and
// choosing the look that the two look editors show.

#include "KXFramework/SkinEditor/ControlEditDlg.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/Application/WaitCursor.h"
#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Descriptors/DescriptorTextFormat.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/SkinEditor/ComboItems.h"
#include "KXFramework/SkinEditor/ControlEditorChildren.h"
#include "KXFramework/SkinEditor/EditLookListDlg.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/SkinEditor/LookEditPanel.h"
#include "KXFramework/SkinEditor/RenameSkinDlg.h"
#include "KXFramework/SkinEditor/SkinFileLookup.h"

#include <algorithm>
#include <vector>

namespace KX {

namespace {

// A null child matches nothing, so a control the dialog does not have cannot claim a notification,
// even one whose distributor is null too.
bool IsFrom(const RCPtr<LNotificationDistributor>& distributor, const LControl* child)
{
    return child != nullptr && distributor.Get() == static_cast<const LNotificationDistributor*>(child);
}

// Keeps order and duplicates, so index i means the same string on both sides.
std::vector<WideString> ToVector(const WideStringArray& strings)
{
    std::vector<WideString> texts;
    texts.reserve(strings.GetCount());
    for (uint32_t index = 0; index < strings.GetCount(); ++index)
        texts.push_back(*strings.GetAt(index));
    return texts;
}

// Each look i of the skin takes the overrides of look i of the list, none past its end.
void TakeLookOverrides(LSkinDescriptor& skin, const LookList* looks)
{
    // A skin without a look list is left as it is, and null entries are skipped but still count,
    // so the indexes of both lists stay in step. A null looks clears the overrides of the whole
    // skin. With two looks given and three in the skin, looks 0 and 1 take theirs and look 2 is
    // cleared.
    const RCPtr<LookList>& own = skin.GetLookList();
    for (uint32_t index = 0; own && index < own->GetCount(); ++index) {
        const RCPtr<LLookDescriptor>& entry = *own->GetAt(index);
        if (!entry)
            continue;
        const LLookDescriptor* from = looks && index < looks->GetCount() ? looks->GetAt(index)->Get() : nullptr;
        if (from != nullptr)
            entry->SetOverrides(from->GetClientPartOverride(), from->GetNonClientListOverride(), from->GetTextOverride());
        else
            entry->SetOverrides(nullptr, nullptr, nullptr);
    }
}

// The suffixes of the application skin at the application's current skin index.
Array<WideString> ActiveSuffixes()
{
    // No application, no descriptor, an index out of range and a null skin entry all give an empty
    // array, which UpdateSkinAndLookControls shows as a disabled box.
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    const LApplicationDescriptor* descriptor = CurrentApplicationDescriptor();
    if (app == nullptr || descriptor == nullptr)
        return {};
    const int32_t index = app->GetCurrentSkinIndex();
    const RCPtrArray<LAppSkin>& skins = descriptor->GetAppSkins();
    // The range tests must come first, because the last one already dereferences the entry at that
    // index.
    if (index < 0 || uint32_t(index) >= skins.GetCount() || !*skins.GetAt(uint32_t(index)))
        return {};
    return (*skins.GetAt(uint32_t(index)))->GetName().suffixes;
}

} // namespace

// The live control names its own looks; without one the item shows its formatted index.
// ApplyToControl can clear m_editedControl, so the same look may change from a name to an index
// while the dialog is open.
WideString LControlEditDlg::GetLookItemText(uint32_t index) const
{
    if (m_editedControl)
        return m_editedControl->GetLookName(index);
    return WideString::Format(kLookIndexFormat, index);
}

// Replaces the items alone. The callers write the box's text afterwards and hold m_updating
// meanwhile, so the refill is not taken for a choice of skin.
void LControlEditDlg::FillSkinNames()
{
    if (!m_comboTextBoxSkin || !m_editedDescriptor)
        return;
    Strings names;
    SkinUtils::GetSkinNamesForClass(m_editedDescriptor->GetClassName(), names);
    ComboItems::SetItems(*m_comboTextBoxSkin, ToVector(names));
}

// One item per look. The count and the texts go in at once, measured once rather than once per
// item, and not at all when the list holds them already; the selected item's text is set again
// as setting its item's text would.
void LControlEditDlg::SetLookItems(uint32_t count)
{
    if (!m_comboBoxSelectedLook)
        return;
    std::vector<WideString> texts;
    texts.reserve(count);
    for (uint32_t index = 0; index < count; ++index)
        texts.push_back(GetLookItemText(index));
    const RCPtr<LListBox> list = m_comboBoxSelectedLook->GetListBox();
    if (!ComboItems::HoldsTexts(list, texts)) {
        m_comboBoxSelectedLook->SetItemCount(int32_t(count));
        if (list) {
            // Bounded by both counts, so neither texts is read past its end nor an item written
            // that the list did not make.
            const int32_t made = std::min(list->GetItemCount(), int32_t(count));
            RCPtrArray<LRefCountedObject> items;
            for (int32_t index = 0; index < made; ++index)
                items.Add(CreateStringable(texts[size_t(index)]));
            list->SetItemTexts(&items);
        }
    }
    // Read after the count may have changed. With no selection (-1), or one past the new end, the
    // text of the box stays as it is.
    const int32_t selected = m_comboBoxSelectedLook->GetSelectedIndex();
    if (list && selected >= 0 && selected < std::min(list->GetItemCount(), int32_t(count)))
        m_comboBoxSelectedLook->SetText(Text(texts[size_t(selected)]));
}

HRESULT LControlEditDlg::UpdateSkinAndLookControls()
{
    if (!m_editedDescriptor)
        return S_OK;
    // Keeps the dialog alive until the return, should a handler started by one of the setters
    // below release the last other reference.
    const RCPtr<LControlEditDlg> self(this);
    // While the flag is set, OnPropertyValueChange ignores changes and OnCommandEvent does not
    // call ChooseSkin, so filling the controls does not count as editing. The old value is put
    // back rather than false, so a nested call does not end the outer one's protection.
    const bool wasUpdating = m_updating;
    m_updating = true;
    const RCPtr<LSkinDescriptor> skin = m_editedDescriptor->GetSkinDescriptor();

    FillSkinNames();
    if (m_comboTextBoxSkin)
        m_comboTextBoxSkin->SetText(Text(skin ? skin->GetSkinName() : WideString()));
    if (m_buttonIsExternalFile)
        m_buttonIsExternalFile->SetChecked(skin && skin->IsStoredSeparately());

    if (m_comboBoxShowActiveSuffixes) {
        const Array<WideString> suffixes = ActiveSuffixes();
        if (suffixes.GetCount() > 0) {
            m_comboBoxShowActiveSuffixes->SetEnabled(true);
            m_comboBoxShowActiveSuffixes->SetText(m_comboBoxShowActiveSuffixes->GetStringProperty(Text(u"LABEL")));
            // Emptied first, since AddString appends and a second pass would list the suffixes
            // twice.
            m_comboBoxShowActiveSuffixes->SetItemCount(0);
            for (uint32_t index = 0; index < suffixes.GetCount(); ++index)
                m_comboBoxShowActiveSuffixes->AddString(*suffixes.GetAt(index));
        } else {
            m_comboBoxShowActiveSuffixes->SetText(Text(kNoActiveSuffixes));
            m_comboBoxShowActiveSuffixes->SetEnabled(false);
        }
    }

    // No skin and a skin without a look list both count as zero looks.
    const uint32_t count = skin && skin->GetLookList() ? skin->GetLookList()->GetCount() : 0;
    if (m_labelNumLooks)
        m_labelNumLooks->SetText(Text(FormatDescriptorText(
            m_labelNumLooks->GetStringProperty(Text(u"LABEL")), WideString(u"%u"), count)));
    SetLookItems(count);

    if (m_comboBoxLookName) {
        Strings names;
        LLookDescriptorBase::GetLookNames(names, false);
        ComboItems::SetItems(*m_comboBoxLookName, ToVector(names));
    }

    if (m_comboBoxSelectedLook) {
        // The selection survives a refill while it is in range; otherwise it returns to the first
        // look. With index 3 and two looks left, look 0 is chosen.
        int32_t selected = m_comboBoxSelectedLook->GetSelectedIndex();
        if (selected < 0 || uint32_t(selected) >= count)
            selected = 0;
        // Going through -1 makes the next call a change of index even when the same look stays
        // selected. The box's command event leads to LoadSelectedLook, which ignores -1 and fills
        // both look editors for a real index.
        m_comboBoxSelectedLook->SetSelectedIndex(-1);
        m_comboBoxSelectedLook->SetSelectedIndex(selected);
    }
    m_updating = wasUpdating;
    return S_OK;
}

// The handlers called from here use m_editedDescriptor without testing it and rely on this check.
// The result is 1 for any command once a descriptor is being edited, also for a distributor that
// matches none of the controls.
int LControlEditDlg::OnCommandEvent(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>&)
{
    if (!m_editedDescriptor)
        return 0;
    // Some handlers run a modal dialog; the reference keeps this object alive until they have
    // returned.
    const RCPtr<LControlEditDlg> self(this);
    if (IsFrom(distributor, m_comboTextBoxSkin.Get())) {
        if (!m_updating)
            ChooseSkin();
    } else if (IsFrom(distributor, m_buttonIsExternalFile.Get())) {
        // The flag is only shown; a click changes nothing in the descriptor.
    } else if (IsFrom(distributor, m_buttonEditLookList.Get())) {
        RunLookListDialog();
    } else if (IsFrom(distributor, m_comboBoxSelectedLook.Get())) {
        // Not held back by m_updating, unlike the skin box: UpdateSkinAndLookControls selects a
        // look while the flag is set and needs the look editors filled then too.
        LoadSelectedLook();
    } else if (IsFrom(distributor, m_buttonRenameSkin.Get())) {
        RunSkinRenameDialog();
    } else if (IsFrom(distributor, m_renameClassButton.Get())) {
        RunClassRenameDialog();
    }
    return 1;
}

// Takes the text of the skin box as a skin name of the edited class. A known name replaces the
// descriptor's skin, an unknown one only duplicates the current skin under that name, and the name
// already in use ends here without an update.
void LControlEditDlg::ChooseSkin()
{
    if (!m_comboTextBoxSkin)
        return;
    const WideString text = m_comboTextBoxSkin->GetText();
    const RCPtr<LSkinDescriptor> current = m_editedDescriptor->GetSkinDescriptor();
    if (current && text == current->GetSkinName())
        return;
    if (const RCPtr<LSkinDescriptor> found = SkinUtils::CloneSkinDescriptor(m_editedDescriptor->GetClassName(), text)) {
        // At -1, ApplyEditedLook finds no look to write back, so the old skin's look cannot land
        // in the new one. UpdateSkinAndLookControls then starts the new skin at look 0.
        if (m_comboBoxSelectedLook)
            m_comboBoxSelectedLook->SetSelectedIndex(-1);
        // Overrides belong to the edited control rather than to the chosen skin, so they move over
        // by look index before the skin is stored. Without a current skin they are all cleared.
        TakeLookOverrides(*found, current ? current->GetLookList().Get() : nullptr);
        m_editedDescriptor->SetSkinDescriptor(found);
        UpdateSkinAndLookControls();
    } else if (current) {
        // A skin of that name for the class, made and let go at once; the control keeps its own.
        current->Duplicate(text, false);
    }
    // Reached for known and unknown names alike. The reload makes RunUpdate pass the descriptor
    // through SetDescriptor again.
    RequestUpdate(true);
}

// Mode 0 renames the skin by its identifier; the other modes duplicate it under the new name. Mode
// 2 also puts the edited control back on a copy of the skin in the saved snapshot, if there is
// one. Cancelling, or a dialog that gives no name, changes nothing.
void LControlEditDlg::RunSkinRenameDialog()
{
    const RCPtr<LDialog> window = ControlEditorChildren::CreateEditorDialog(LRenameSkinDlg::kDescriptorName);
    // The cast gives null when the dialog could not be made or is of another class, and the method
    // then ends before anything is shown.
    const RCPtr<LRenameSkinDlg> dialog(dynamic_cast<LRenameSkinDlg*>(window.Get()));
    const RCPtr<LSkinDescriptor> skin = m_editedDescriptor->GetSkinDescriptor();
    if (!dialog || !skin)
        return;
    Strings names;
    SkinUtils::GetSkinNamesForClass(m_editedDescriptor->GetClassName(), names);
    dialog->PrepareComponentRename(WideString(LRenameSkinDlg::kKindSkin), skin->GetSkinName(), names);
    dialog->ShowModeButtons(true);
    if (dialog->ShowModal() != DialogResults::kOk)
        return;
    WideString newName;
    int32_t mode = 0;
    if (Failed(dialog->GetNewNameAndMode(newName, mode)))
        return;
    DescriptorList excluded;
    excluded.Add(m_editedDescriptor);
    if (m_savedDescriptor)
        excluded.Add(m_savedDescriptor);
    // Declared out here so that the duplicate is still referenced when FillSkinNames runs below.
    RCPtr<LSkinDescriptor> branch;
    if (mode == 0) {
        LControlDescriptor::RenameSkin(skin->GetSkinIdentifier().Get(), newName, excluded);
    } else {
        branch = skin->Duplicate(newName, false);
        if (mode == 2 && m_savedDescriptor && m_savedDescriptor->GetSkinDescriptor()) {
            // A copy: later edits must not reach the snapshot.
            m_editedDescriptor->SetSkinDescriptor(m_savedDescriptor->GetSkinDescriptor()->Duplicate(WideString(), false));
            UpdateSkinAndLookControls();
            RequestUpdate(true);
        }
        if (m_comboBoxSelectedLook)
            m_comboBoxSelectedLook->SetSelectedIndex(-1);
    }
    // Without the flag, the new name written into the box would come back through OnCommandEvent
    // as a choice of skin.
    const bool wasUpdating = m_updating;
    m_updating = true;
    FillSkinNames();
    if (m_comboTextBoxSkin)
        m_comboTextBoxSkin->SetText(Text(newName));
    m_updating = wasUpdating;
}

void LControlEditDlg::RunLookListDialog()
{
    const RCPtr<LDialog> window = ControlEditorChildren::CreateEditorDialog(LEditLookListDlg::kDescriptorName);
    const RCPtr<LEditLookListDlg> dialog(dynamic_cast<LEditLookListDlg*>(window.Get()));
    const RCPtr<LSkinDescriptor> skin = m_editedDescriptor->GetSkinDescriptor();
    if (!dialog || !skin)
        return;
    const WideString skinName = skin->GetSkinName();
    const WideString controlName = m_editedDescriptor->GetControlName();
    dialog->SetText(Text(FormatDescriptorText(dialog->GetStringProperty(Text(u"LABEL")), WideString(u"%s%s"),
        skinName.GetConstBuffer(), controlName.GetConstBuffer())));
    {
        // The scope ends the wait cursor before ShowModal, so it covers the loading of the looks
        // and not the user's work in the dialog.
        WaitCursor wait{WideString(kLoadingLookListMessage)};
        dialog->SetLookList(skin->GetLookList(), m_editedControl);
    }
    if (dialog->ShowModal() != DialogResults::kOk)
        return;
    RCPtr<LookList> looks;
    // Getting the same list object back counts as no change, so neither the skin nor the selection
    // is touched.
    if (Failed(dialog->GetLookList(looks)) || !looks || looks == skin->GetLookList())
        return;
    // A control needs a look for its first index: an emptied list is not stored.
    if (looks->GetCount() == 0)
        return;
    skin->SetLookList(looks);
    // Read before the box is deselected, as the next step would lose it.
    int32_t selected = m_comboBoxSelectedLook ? m_comboBoxSelectedLook->GetSelectedIndex() : -1;
    if (m_comboBoxSelectedLook)
        m_comboBoxSelectedLook->SetSelectedIndex(-1);
    const uint32_t count = looks->GetCount();
    // Clamped to the last look when the list has shrunk: index 4 with three looks left becomes 2.
    // The count is at least 1 here, so clamping cannot give -1, while a missing selection stays
    // -1.
    if (selected >= int32_t(count))
        selected = int32_t(count) - 1;
    if (m_comboBoxSelectedLook) {
        std::vector<WideString> texts;
        for (uint32_t index = 0; index < count; ++index)
            texts.push_back(GetLookItemText(index));
        m_comboBoxSelectedLook->SetItems(texts);
        m_comboBoxSelectedLook->SetSelectedIndex(selected);
    }
    // The selection is restored before this, because RunUpdate writes the look editors' content
    // into the entry at the selected index.
    RequestUpdate(false);
}

// Hands the selected look to both look editors: the original one shows the look itself, the other
// its overrides. An index of -1 is ignored, which lets other methods deselect first without
// emptying the editors.
void LControlEditDlg::LoadSelectedLook()
{
    if (!m_comboBoxSelectedLook)
        return;
    const int32_t selected = m_comboBoxSelectedLook->GetSelectedIndex();
    const RCPtr<LSkinDescriptor> skin = m_editedDescriptor->GetSkinDescriptor();
    if (selected < 0 || !skin || !skin->GetLookList())
        return;
    const LookList& looks = *skin->GetLookList();
    const RCPtr<LLookDescriptor> look = uint32_t(selected) < looks.GetCount() ? *looks.GetAt(uint32_t(selected))
                                                                              : RCPtr<LLookDescriptor>();
    // An index past the end or a null entry moves the selection back by one instead of loading.
    // From 0 it becomes -1, which the test above ignores, so the stepping back ends there.
    if (!look) {
        m_comboBoxSelectedLook->SetSelectedIndex(selected - 1);
        return;
    }
    const RCPtr<LFontDescriptor> font = GetEffectiveFont();
    if (LLookEditPanel* original = GetOriginalLookPanel())
        original->SetLook(ConstRCPtr<LLookDescriptor>(look.Get()), false, ConstRCPtr<LFontDescriptor>(font.Get()));
    if (LLookEditPanel* overrides = GetOverrideLookPanel())
        overrides->SetLook(ConstRCPtr<LLookDescriptor>(look.Get()), true, ConstRCPtr<LFontDescriptor>(font.Get()));
    // Keeps the base name shown here from reaching ChooseLookBase as if the user had picked it.
    const bool wasUpdating = m_updating;
    m_updating = true;
    ShowLookBaseName(look->GetContent() ? look->GetContent()->GetName() : WideString());
    m_updating = wasUpdating;
}

// A name in the list is selected there; any other is shown as plain text with nothing selected.
// LoadSelectedLook and ApplyEditedLook call this with m_updating set, and a new caller needs the
// same to avoid starting an edit.
void LControlEditDlg::ShowLookBaseName(const WideString& name)
{
    if (!m_comboBoxLookName)
        return;
    const RCPtr<LListBox> list = m_comboBoxLookName->GetListBox();
    const int32_t found = list ? list->FindItem(name, true) : -1;
    if (found >= 0) {
        m_comboBoxLookName->SetSelectedIndex(found);
        return;
    }
    m_comboBoxLookName->SetText(Text(name));
    m_comboBoxLookName->SetSelectedIndex(-1);
}

} // namespace KX
