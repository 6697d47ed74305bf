/*
 * Turns an application skin's name record into the texts of two boxes and back. Initialize finds
 * the boxes, SetSkinNames fills them for an edit, and GetSkinName reads them once the dialog is
 * done. In between, the closing handler refuses an OK while the name is empty.
 */
#include "KXFramework/SkinEditor/AddEditAppSkinDlg.h"

#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/SkinEditor/ControlEditorChildren.h"

#include <stdexcept>

namespace KX {

// "a..b" gives "a", "" and "b"; "a." gives just "a"; an empty text gives none.
void SplitSkinSuffixes(const WideString& text, Array<WideString>& suffixes)
{
    suffixes = Array<WideString>();
    WideString piece;
    for (uint32_t index = 0; index < text.GetLength(); ++index) {
        const char16_t character = text.GetConstBuffer()[index];
        if (character == u'.') {
            suffixes.Add(piece);
            piece = WideString();
        } else {
            piece += character;
        }
    }
    if (!piece.IsEmpty())
        suffixes.Add(piece);
}

// Splitting the result restores the list unless its last suffix is empty: "a" and "" join to "a.",
// which splits to "a" alone.
WideString JoinSkinSuffixes(const Array<WideString>& suffixes)
{
    WideString text;
    for (uint32_t index = 0; index < suffixes.GetCount(); ++index) {
        if (index > 0)
            text += u'.';
        text += *suffixes.GetAt(index);
    }
    return text;
}

LAddEditAppSkinDlg::~LAddEditAppSkinDlg() = default;

HRESULT LAddEditAppSkinDlg::Initialize()
{
    if (const HRESULT base = LDialog::Initialize(); Failed(base))
        return base;
    CreateHandler();
    try {
        m_nameBox = ControlEditorChildren::Find<LTextBox>(*this, u"textBoxSkinName");
        m_suffixesBox = ControlEditorChildren::Find<LTextBox>(*this, u"textBoxSkinSuffixes");
        Listen(RCPtr<LControl>(this), NID_DIALOG_CLOSING, &LAddEditAppSkinDlg::OnDialogClosing);
    } catch (const std::runtime_error&) {
        return E_FAIL;
    }
    return S_OK;
}

HRESULT LAddEditAppSkinDlg::SetSkinNames(const Array<AppSkinName>& names, int32_t index)
{
    m_skinNames = names;
    // A negative index leaves title and boxes as they are. An index past the end fails only after
    // the edit title is set.
    if (index < 0)
        return E_FAIL;
    WideString title;
    if (const ConstRCPtr<LStringTable>& table = GetStringTable())
        table->GetString(WideString(kEditTitleId), title);
    SetText(title);
    if (uint32_t(index) >= m_skinNames.GetCount())
        return E_FAIL;
    const AppSkinName& edited = *m_skinNames.GetAt(uint32_t(index));
    if (m_nameBox)
        m_nameBox->SetText(edited.name);
    if (m_suffixesBox)
        m_suffixesBox->SetText(JoinSkinSuffixes(edited.suffixes));
    return S_OK;
}

HRESULT LAddEditAppSkinDlg::GetSkinName(AppSkinName& name) const
{
    if (!m_nameBox || !m_suffixesBox)
        return E_FAIL;
    // Filled locally first, so the caller's record is untouched on failure.
    AppSkinName entered;
    entered.name = m_nameBox->GetText();
    SplitSkinSuffixes(m_suffixesBox->GetText(), entered.suffixes);
    if (entered.name.IsEmpty())
        return E_FAIL;
    name = entered;
    return S_OK;
}

int LAddEditAppSkinDlg::OnDialogClosing(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const auto* args = notification ? dynamic_cast<const LCancelArgs*>(notification->GetPayload().Get()) : nullptr;
    // Only an OK is held back; closing with another result works with an empty name. A payload of
    // another type leaves args null and is ignored.
    if (args && GetResult() == DialogResults::kOk && m_nameBox && m_suffixesBox && m_nameBox->GetText().IsEmpty())
        args->cancel = 1;
    return 1;
}

} // namespace KX
