/*
 * Edits one string-table entry in a modal dialog with an identifier box, a value box and a help
 * box. Run presets the boxes through SetEntry when it is given an identifier, shows the dialog and
 * reads the boxes back through GetEntry. Escapes are expanded only on the way out and only in the
 * value, so SetEntry shows its texts unchanged. Two handlers guard the identifier: one turns it to
 * upper case during validation, the other keeps OK from closing the dialog while it is empty.
 */
#include "KXFramework/SkinEditor/AddEditStringTableEntryDlg.h"

#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/SkinEditor/ControlEditorChildren.h"
#include "KXFramework/Controls/List/ListBox.h"

#include <stdexcept>
#include <vector>

namespace KX {

// Works on a copy in two passes. A doubled backslash is no escape of its own: in a backslash, a
// backslash and an n, the first stays and the other two characters become a line feed.
WideString ExpandValueEscapes(const WideString& value)
{
    WideString expanded(value);
    expanded.Replace(WideString(u"\\n"), WideString(u"\n"));
    expanded.Replace(WideString(u"\\t"), WideString(u"\t"));
    return expanded;
}

LAddEditStringTableEntryDlg::~LAddEditStringTableEntryDlg() = default;

HRESULT LAddEditStringTableEntryDlg::Initialize()
{
    if (const HRESULT base = LDialog::Initialize(); Failed(base))
        return base;
    CreateHandler();
    // A std::runtime_error raised while the children or handlers are bound is turned into E_FAIL,
    // so the caller sees a failed result rather than an exception.
    try {
        m_idBox = ControlEditorChildren::Find<LComboBox>(*this, u"comboTextBoxStringTableEntryID");
        if (m_idBox && m_idBox->GetListBox()) {
            // An identifier typed by hand joins the list and is selected.
            m_idBox->m_addsTypedText = true;
            const Array<WideString>& known = KnownStringIds();
            std::vector<WideString> ids;
            ids.reserve(known.GetCount());
            for (uint32_t index = 0; index < known.GetCount(); ++index)
                ids.push_back(*known.GetAt(index));
            m_idBox->SetItems(ids);
        }
        m_valueBox = ControlEditorChildren::Find<LTextBox>(*this, u"textBoxStringTableEntryValue");
        m_helpBox = ControlEditorChildren::Find<LTextBox>(*this, u"textBoxStringTableEntryHelp");
        // Help text may span several lines, and GetEntry returns it without expanding escapes, so
        // line breaks have to be typed as such.
        if (m_helpBox)
            m_helpBox->SetMultiLine(true);
        Listen(RCPtr<LControl>(m_idBox.Get()), NID_TEXTBOX_VALIDATING, &LAddEditStringTableEntryDlg::OnIdValidating);
        Listen(RCPtr<LControl>(this), NID_DIALOG_CLOSING, &LAddEditStringTableEntryDlg::OnDialogClosing);
    } catch (const std::runtime_error&) {
        return E_FAIL;
    }
    return S_OK;
}

HRESULT LAddEditStringTableEntryDlg::SetEntry(const WideString& identifier, const WideString& value,
                                              const WideString& help)
{
    WideString title;
    if (const ConstRCPtr<LStringTable>& table = GetStringTable())
        table->GetString(WideString(kEditTitleId), title);
    SetText(title);
    if (identifier.IsEmpty())
        return E_FAIL;
    if (m_idBox) {
        const RCPtr<LListBox> list = m_idBox->GetListBox();
        // A negative index means no match; the identifier is then appended and the new position
        // selected. Without a list the index stays negative and only the text is set below.
        int32_t found = list ? list->SelectMatchingItem(identifier, -1, true) : -1;
        if (found < 0 && list) {
            found = m_idBox->InsertItem(list->GetItemCount(), CreateStringable(identifier));
        }
        if (found >= 0)
            m_idBox->SetSelectedIndex(found);
        // Selecting a row need not leave exactly the given identifier in the box, for instance
        // when there was no list to select from. The text is then set directly, since GetEntry
        // reads the text and not the index.
        if (WideString(m_idBox->GetText()) != identifier)
            m_idBox->SetText(identifier);
    }
    if (m_valueBox)
        m_valueBox->SetText(value);
    if (m_helpBox)
        m_helpBox->SetText(help);
    return S_OK;
}

// Both failure checks come before the first assignment, so a failed call leaves the three outs
// unchanged. A missing value or help box gives an empty text instead of a failure.
HRESULT LAddEditStringTableEntryDlg::GetEntry(WideString& identifier, WideString& value, WideString& help) const
{
    if (!m_idBox)
        return E_FAIL;
    const WideString id = m_idBox->GetText();
    if (id.IsEmpty())
        return E_FAIL;
    identifier = id;
    value = ExpandValueEscapes(m_valueBox ? WideString(m_valueBox->GetText()) : WideString());
    help = m_helpBox ? WideString(m_helpBox->GetText()) : WideString();
    return S_OK;
}

int LAddEditStringTableEntryDlg::OnIdValidating(const RCPtr<LNotificationDistributor>& distributor,
                                                const RCPtr<LNotification>& notification)
{
    if (!m_idBox || distributor.Get() != static_cast<LNotificationDistributor*>(m_idBox.Get()) || !notification)
        return 1;
    auto* params = dynamic_cast<const LTextValidationParams*>(notification->GetPayload().Get());
    if (params == nullptr)
        return 1;
    auto& editable = const_cast<LTextValidationParams&>(*params);
    // The handler answers through the notification's payload: it replaces the text with its
    // upper-case form and marks it accepted.
    editable.m_text = editable.m_text.ToUpper();
    editable.m_accepted = true;
    return 1;
}

int LAddEditStringTableEntryDlg::OnDialogClosing(const RCPtr<LNotificationDistributor>&,
                                                 const RCPtr<LNotification>& notification)
{
    const auto* args = notification ? dynamic_cast<const LCancelArgs*>(notification->GetPayload().Get()) : nullptr;
    // Only an OK without an identifier is stopped, so the user can still leave the dialog by
    // cancelling with the box empty.
    if (args && GetResult() == DialogResults::kOk && m_idBox && WideString(m_idBox->GetText()).IsEmpty())
        args->cancel = 1;
    return 1;
}

bool LAddEditStringTableEntryDlg::Run(WideString& identifier, WideString& value, WideString& help)
{
    const RCPtr<LDialog> made = ControlEditorChildren::CreateEditorDialog(kDescriptorName);
    const RCPtr<LAddEditStringTableEntryDlg> dialog(dynamic_cast<LAddEditStringTableEntryDlg*>(made.Get()));
    if (!dialog)
        return false;
    // The identifier itself tells an edit from a new entry; when it is empty the boxes keep their
    // initial state. If the user cancels, the three texts stay as the caller passed them.
    if (!identifier.IsEmpty())
        dialog->SetEntry(identifier, value, help);
    if (dialog->ShowModal() != DialogResults::kOk)
        return false;
    return Succeeded(dialog->GetEntry(identifier, value, help));
}

} // namespace KX
