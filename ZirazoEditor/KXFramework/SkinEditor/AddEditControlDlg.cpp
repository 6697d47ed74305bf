/*
 * Asks for the class, name and skin of a control. Run is the whole path: it creates the dialog,
 * fills it for an edit, shows it modally and reads the entries back. While it is open, a class
 * change refills the skin list and a name change switches the OK button on or off. The closing
 * handler then checks the entries once more, and the getters report failure or a missing choice
 * through their result codes.
 */
#include "KXFramework/SkinEditor/AddEditControlDlg.h"

#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/SkinEditor/ControlEditorChildren.h"
#include "KXFramework/SkinEditor/SkinFileLookup.h"

#include <stdexcept>
#include <vector>

namespace KX {

// 62 characters: 26 small letters, the same 26 as capitals, and 10 digits. Spaces and punctuation
// are not among them.
WideString LAddEditControlDlg::NameCharacters()
{
    const WideString lower(u"abcdefghijklmnopqrstuvwxyz");
    return lower + lower.ToUpper() + WideString(u"1234567890");
}

LAddEditControlDlg::~LAddEditControlDlg() = default;

RCPtr<LButton> LAddEditControlDlg::GetOkButton() const
{
    return ControlEditorChildren::Find<LButton>(*this, u"buttonOK");
}

WideString LAddEditControlDlg::ClassText() const
{
    return m_classBox ? WideString(m_classBox->GetText()) : WideString();
}

HRESULT LAddEditControlDlg::Initialize()
{
    if (const HRESULT base = LDialog::Initialize(); Failed(base))
        return base;
    CreateHandler();
    try {
        m_classBox = ControlEditorChildren::Find<LComboBox>(*this, u"comboTextBoxControlClassName");
        m_nameBox = ControlEditorChildren::Find<LTextBox>(*this, u"textBoxControlName");
        m_skinList = ControlEditorChildren::Find<LListBox>(*this, u"listBoxSkinName");
        const RCPtr<LListBox> classes = m_classBox ? m_classBox->GetListBox() : RCPtr<LListBox>();
        // A class name typed by hand joins the list.
        if (classes)
            m_classBox->m_addsTypedText = true;
        if (m_nameBox)
            m_nameBox->SetCharacterFilter(NameCharacters(), true);
        StringArrayT<char16_t, char> classNames;
        LControlDescriptor::GetAllClassNames(classNames);
        // The count is read anew on each pass, so each class goes to the end of the list. A
        // non-null list also proves that the class box exists.
        for (uint32_t index = 0; classes && index < classNames.GetCount(); ++index)
            m_classBox->InsertItem(classes->GetItemCount(), CreateStringable(*classNames.GetAt(index)));
        Listen(RCPtr<LControl>(this), NID_DIALOG_CLOSING, &LAddEditControlDlg::OnDialogClosing);
        Listen(RCPtr<LControl>(m_classBox.Get()), NID_SELECTION_CHANGE, &LAddEditControlDlg::OnClassSelectionChanged);
        Listen(RCPtr<LControl>(m_nameBox.Get()), NID_TEXTBOX_TEXT_CHANGE, &LAddEditControlDlg::OnControlNameChanged);
        if (m_classBox)
            m_classBox->SetSelectedIndex(0);
        // Called directly so that the skins are listed even if selecting the first class sent no
        // notification.
        UpdateSkinList(ClassText());
        // The name box has not been filled yet; OnControlNameChanged enables the button once a
        // usable name is entered.
        if (const RCPtr<LButton> ok = GetOkButton())
            ok->SetEnabled(false);
    } catch (const std::runtime_error&) {
        // A std::runtime_error from the lookups or the registrations above becomes a plain failure
        // code.
        return E_FAIL;
    }
    return S_OK;
}

// Replaces the whole list, so an earlier skin selection is lost and the first skin is chosen. With
// no skins for the class nothing is selected, and GetSkin then returns 1.
HRESULT LAddEditControlDlg::UpdateSkinList(const WideString& className)
{
    if (!m_skinList)
        return E_FAIL;
    m_skinList->RemoveAllItems();
    StringArrayT<char16_t, char> names;
    SkinUtils::GetSkinNamesForClass(className, names);
    std::vector<WideString> texts;
    for (uint32_t index = 0; index < names.GetCount(); ++index)
        texts.push_back(*names.GetAt(index));
    const HRESULT result = m_skinList->SetItems(texts);
    if (m_skinList->GetItemCount() > 0)
        m_skinList->SetSelectedIndex(0, -1, true);
    return result;
}

HRESULT LAddEditControlDlg::SetControl(const WideString& className, const WideString& controlName)
{
    WideString title;
    if (const ConstRCPtr<LStringTable>& table = GetStringTable())
        table->GetString(WideString(kEditTitleId), title);
    SetText(title);
    // The edit title is already set when this fails, while the boxes keep their contents.
    if (className.IsEmpty() || controlName.IsEmpty())
        return E_FAIL;
    if (m_classBox) {
        const RCPtr<LListBox> classes = m_classBox->GetListBox();
        const int32_t found = classes ? classes->FindItem(className, true) : -1;
        if (found >= 0) {
            m_classBox->SetSelectedIndex(found);
        } else {
            // A class missing from the list is added and then searched for again to learn its
            // position. Without a list the index is -1.
            m_classBox->AddString(className);
            m_classBox->SetSelectedIndex(classes ? classes->FindItem(className, true) : -1);
        }
    }
    if (m_nameBox)
        m_nameBox->SetText(controlName);
    return S_OK;
}

// Three outcomes: 1 for an empty name, with the selection left alone; S_OK for a match; E_FAIL
// otherwise, though the first skin is then selected if there is one.
HRESULT LAddEditControlDlg::SelectSkin(const WideString& skinName)
{
    if (skinName.IsEmpty())
        return 1;
    if (!m_skinList)
        return E_FAIL;
    if (m_skinList->SelectMatchingItem(skinName, -1, true) >= 0)
        return S_OK;
    if (m_skinList->GetItemCount() > 0)
        m_skinList->SetSelectedIndex(0, -1, true);
    return E_FAIL;
}

HRESULT LAddEditControlDlg::SetExistingNames(const StringArrayT<char16_t, char>& names)
{
    if (&names != &m_namesInUse)
        m_namesInUse = names;
    return S_OK;
}

HRESULT LAddEditControlDlg::GetControl(WideString& className, WideString& controlName) const
{
    if (!m_classBox)
        return E_FAIL;
    const WideString classText = ClassText();
    const WideString nameText = m_nameBox ? WideString(m_nameBox->GetText()) : WideString();
    if (classText.IsEmpty() || nameText.IsEmpty())
        return E_FAIL;
    // Written only after both texts have passed, so a failure leaves the caller's values as they
    // were.
    className = classText;
    controlName = nameText;
    return S_OK;
}

HRESULT LAddEditControlDlg::GetSkin(WideString& skinName) const
{
    int32_t selected = -1;
    // Stops at the first selected item. With no list or no selection, skinName is emptied and the
    // result is 1, which is not a failure code.
    for (int32_t index = 0; m_skinList && selected < 0 && index < m_skinList->GetItemCount(); ++index)
        if (m_skinList->IsItemSelected(index))
            selected = index;
    skinName = selected >= 0 ? m_skinList->GetItemText(selected) : WideString();
    return skinName.IsEmpty() ? 1 : S_OK;
}

int LAddEditControlDlg::OnClassSelectionChanged(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    UpdateSkinList(ClassText());
    return 1;
}

int LAddEditControlDlg::OnControlNameChanged(const RCPtr<LNotificationDistributor>& distributor,
                                             const RCPtr<LNotification>&)
{
    // Reacts to the name box alone. The cast is needed because a base class pointer can differ in
    // address from the pointer to the full object.
    if (!m_nameBox || distributor.Get() != static_cast<LNotificationDistributor*>(m_nameBox.Get()))
        return 1;
    const WideString name = m_nameBox->GetText();
    const RCPtr<LButton> ok = GetOkButton();
    // OK needs a name that is neither empty nor found among the names in use.
    if (ok)
        ok->SetEnabled(!name.IsEmpty() && m_namesInUse.Find(name, false) < 0);
    return 1;
}

int LAddEditControlDlg::OnDialogClosing(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const auto* args = notification ? dynamic_cast<const LCancelArgs*>(notification->GetPayload().Get()) : nullptr;
    if (!args || GetResult() != DialogResults::kOk || !m_nameBox || !m_classBox)
        return 1;
    const WideString name = m_nameBox->GetText();
    const WideString className = ClassText();
    WideString skin;
    const bool noSkin = GetSkin(skin) != S_OK;
    const bool listHasSkins = m_skinList && m_skinList->GetItemCount() > 0;
    // A missing skin blocks the OK only when there was one to choose: three skins with none
    // selected cancel the closing, while a class with an empty skin list passes.
    if ((noSkin && listHasSkins) || className.IsEmpty() || name.IsEmpty())
        args->cancel = 1;
    return 1;
}

bool LAddEditControlDlg::Run(WideString& className, WideString& controlName, WideString& skinName,
                             const StringArrayT<char16_t, char>& namesInUse, bool edit)
{
    // The descriptor decides which class is created, so the cast yields null, and Run false, if it
    // is not this dialog.
    const RCPtr<LDialog> made = ControlEditorChildren::CreateEditorDialog(kDescriptorName);
    const RCPtr<LAddEditControlDlg> dialog(dynamic_cast<LAddEditControlDlg*>(made.Get()));
    if (!dialog)
        return false;
    if (edit) {
        // The class comes before the skin, because a class change refills the skin list and would
        // undo the selection.
        dialog->SetControl(className, controlName);
        dialog->SelectSkin(skinName);
    }
    // Stored after SetControl, so filling in the edited control's own name is not checked against
    // a list that may contain it.
    dialog->SetExistingNames(namesInUse);
    if (dialog->ShowModal() != DialogResults::kOk)
        return false;
    if (Failed(dialog->GetControl(className, controlName)))
        return false;
    // The result is ignored because having no skin is allowed; skinName is then empty.
    dialog->GetSkin(skinName);
    return true;
}

} // namespace KX
