/*
 * Lets the user edit one create-parameter entry as text, with a separate value control for each of
 * the four types. The type code ties the parts together: it is the row in the type list, the
 * position in the array of value controls and the case taken when a value is written or read.
 * Initialize binds the children and selects the first type; SetEntry parses the text into the
 * matching control, and GetEntry turns that control's content back into text. Run puts these steps
 * in order around the modal loop, while the handlers swap the visible control, upper-case the
 * identifier and hold the dialog open without one.
 */
#include "KXFramework/SkinEditor/AddEditCreateParamEntryDlg.h"

#include "KXFramework/ControlBase/Descriptors/CreateParamTable.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/SkinEditor/ControlEditorChildren.h"
#include "KXFramework/Controls/List/ListBox.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace KX {

namespace {

// The limits of a 32-bit integer, -2147483648 to 2147483647, which a double holds exactly. Both
// number fields use them as their range, and GetEntry clamps to them before its cast to int32_t.
constexpr double kNumberMinimum = double(std::numeric_limits<int32_t>::min());
constexpr double kNumberMaximum = double(std::numeric_limits<int32_t>::max());
constexpr int32_t kRealDecimalPlaces = 4;

} // namespace

LAddEditCreateParamEntryDlg::~LAddEditCreateParamEntryDlg() = default;

// Looks the children up by name and accepts that one may be absent, which is why the boxes are
// tested before use here and in the other methods. The lists and ranges are filled before the
// handlers are bound, and the first type is selected last, when the handler that shows its value
// control can run.
HRESULT LAddEditCreateParamEntryDlg::Initialize()
{
    if (const HRESULT base = LDialog::Initialize(); Failed(base))
        return base;
    CreateHandler();
    m_idBox = ControlEditorChildren::Find<LComboBox>(*this, u"comboTextBoxParamID");
    if (m_idBox) {
        if (const RCPtr<LListBox> list = m_idBox->GetListBox()) {
            m_idBox->m_addsTypedText = true;
            std::vector<WideString> ids;
            const Array<WideString>& known = KnownCreateParamIds();
            for (uint32_t index = 0; index < known.GetCount(); ++index)
                ids.push_back(*known.GetAt(index));
            m_idBox->SetItems(ids);
        }
    }
    m_typeBox = ControlEditorChildren::Find<LComboBox>(*this, u"comboBoxCreateParamType");
    m_textValueBox = ControlEditorChildren::Find<LTextBox>(*this, u"textBoxParamValue");
    m_boolValueBox = ControlEditorChildren::Find<LComboBox>(*this, u"comboBoxParamValue");
    m_intValueBox = ControlEditorChildren::Find<LNumericUpDown>(*this, u"numericUpDownParamValueInt");
    m_realValueBox = ControlEditorChildren::Find<LNumericUpDown>(*this, u"numericUpDownParamValueReal");

    if (m_typeBox) {
        // The four rows must exist before their texts are set, because the loop below skips a code
        // at or beyond the row count. Row and type code are the same number, so GetEntry can
        // return the selected index as the type.
        m_typeBox->SetItemCount(4);
        const RCPtr<LListBox> list = m_typeBox->GetListBox();
        for (int32_t code = LCreateParamTable::kBoolean; code <= LCreateParamTable::kString; ++code) {
            WideString name;
            if (LCreateParamTable::TypeName(code, name) < 0 || !list || code >= list->GetItemCount())
                continue;
            list->SetItemText(code, CreateStringable(name));
            // Only the list row was renamed above; when that row is the selected one, the box's
            // own text is set too so that both show the name.
            if (code == m_typeBox->GetSelectedIndex())
                m_typeBox->SetText(Text(name));
        }
    }
    if (m_realValueBox) {
        m_realValueBox->SetRange(kNumberMinimum, kNumberMaximum, 0);
        m_realValueBox->SetDecimalPlaces(kRealDecimalPlaces);
        m_realValueBox->SetValue(0.0);
    }
    if (m_intValueBox) {
        m_intValueBox->SetRange(kNumberMinimum, kNumberMaximum, 0);
        m_intValueBox->SetValue(0.0);
    }

    if (m_typeBox)
        Listen(RCPtr<LControl>(m_typeBox.Get()), NID_SELECTION_CHANGE, &LAddEditCreateParamEntryDlg::OnParamTypeChanged);
    if (m_idBox)
        Listen(RCPtr<LControl>(m_idBox.Get()), NID_TEXTBOX_VALIDATING, &LAddEditCreateParamEntryDlg::OnIdValidating);
    Listen(RCPtr<LControl>(this), NID_DIALOG_CLOSING, &LAddEditCreateParamEntryDlg::OnDialogClosing);

    // The handler is called directly so that the value controls match the type even if the
    // selection raised no notification. Running it twice does no harm, since it only sets
    // visibility from the selected index, and it ignores its notification, so an empty one will
    // do.
    if (m_typeBox && m_typeBox->SetSelectedIndex(LCreateParamTable::kBoolean) == LCreateParamTable::kBoolean)
        OnParamTypeChanged(RCPtr<LNotificationDistributor>(m_typeBox.Get()), RCPtr<LNotification>());
    return S_OK;
}

// The value goes into its control first, then the type and the identifier are selected. An unknown
// type code leaves through the default case, so by then only the title has changed.
HRESULT LAddEditCreateParamEntryDlg::SetEntry(const WideString& identifier, const WideString& value, uint32_t typeCode)
{
    WideString title;
    if (const ConstRCPtr<LStringTable>& table = GetStringTable())
        table->GetString(WideString(kEditTitleId), title);
    SetText(Text(title));
    if (identifier.IsEmpty())
        return E_FAIL;
    switch (typeCode) {
    case LCreateParamTable::kBoolean:
        // The comparison ignores case: "true" and "True" both select item 1. Other text, such as
        // "1" or an empty value, selects item 0, which GetEntry writes as "False".
        if (m_boolValueBox)
            m_boolValueBox->SetSelectedIndex(value.ToUpper() == WideString(u"TRUE") ? 1 : 0);
        break;
    case LCreateParamTable::kInteger:
        if (m_intValueBox)
            m_intValueBox->SetValue(double(value.ToInt()));
        break;
    case LCreateParamTable::kReal:
        if (m_realValueBox)
            m_realValueBox->SetValue(value.ToDouble());
        break;
    case LCreateParamTable::kString:
        if (m_textValueBox)
            m_textValueBox->SetText(Text(value));
        break;
    default:
        return E_FAIL;
    }
    if (m_typeBox) {
        m_typeBox->SetSelectedIndex(int32_t(typeCode));
        m_typeBox->SetEnabled(false);
    }
    if (m_idBox) {
        const RCPtr<LListBox> list = m_idBox->GetListBox();
        // A negative result means that the identifier is not listed. It is then inserted at the
        // current item count, which is the end of the list, and the position returned by the
        // insertion is selected.
        const int32_t found = list ? list->SelectMatchingItem(identifier, -1, true) : -1;
        if (found >= 0) {
            m_idBox->SetSelectedIndex(found);
        } else if (list) {
            const int32_t added = m_idBox->InsertItem(list->GetItemCount(), CreateStringable(identifier));
            m_idBox->SetSelectedIndex(added);
        }
    }
    return S_OK;
}

// The identifier stays in a local until the type is known, and the default case returns before an
// out is written. That is how a failed call leaves the caller's three values as they were.
HRESULT LAddEditCreateParamEntryDlg::GetEntry(WideString& identifier, WideString& value, uint32_t& typeCode) const
{
    if (!m_idBox)
        return E_FAIL;
    const WideString id(m_idBox->GetText());
    if (id.IsEmpty() || !m_typeBox)
        return E_FAIL;
    switch (m_typeBox->GetSelectedIndex()) {
    case LCreateParamTable::kBoolean:
        // Mirrors SetEntry: index 0 reads as "False" and another index as "True". Without the box
        // the value is "False".
        value = WideString(m_boolValueBox && m_boolValueBox->GetSelectedIndex() != 0 ? u"True" : u"False");
        break;
    case LCreateParamTable::kInteger: {
        // The field holds a whole number read back from its text; rounding keeps a value such as
        // 2147483647 from losing one to the position's floating-point error.
        const double number = m_intValueBox ? std::round(m_intValueBox->GetCurrentValue()) : 0.0;
        // Clamping comes before the cast because converting a double outside the int32_t range is
        // undefined; 3000000000 would become 2147483647.
        value = WideString::Format(u"%d", int32_t(std::clamp(number, kNumberMinimum, kNumberMaximum)));
        break;
    }
    case LCreateParamTable::kReal:
        // "%f" writes six decimals, so 1.5 is returned as "1.500000" although the field itself is
        // set to four places.
        value = WideString::Format(u"%f", m_realValueBox ? m_realValueBox->GetCurrentValue() : 0.0);
        break;
    case LCreateParamTable::kString:
        value = m_textValueBox ? WideString(m_textValueBox->GetText()) : WideString();
        break;
    default:
        return E_FAIL;
    }
    identifier = id;
    typeCode = uint32_t(m_typeBox->GetSelectedIndex());
    return S_OK;
}

int LAddEditCreateParamEntryDlg::OnParamTypeChanged(const RCPtr<LNotificationDistributor>& distributor,
                                                    const RCPtr<LNotification>&)
{
    if (!m_typeBox || distributor.Get() != static_cast<LNotificationDistributor*>(m_typeBox.Get()))
        return 1;
    const int32_t selected = m_typeBox->GetSelectedIndex();
    if (selected < LCreateParamTable::kBoolean || selected > LCreateParamTable::kString)
        return 1;
    // The order must follow the type codes, as the loop compares the array position with the
    // selected code. With code 2, the real number, m_realValueBox is shown and the other three are
    // hidden.
    const RCPtr<LControl> controls[] = {RCPtr<LControl>(m_boolValueBox.Get()), RCPtr<LControl>(m_intValueBox.Get()),
        RCPtr<LControl>(m_realValueBox.Get()), RCPtr<LControl>(m_textValueBox.Get())};
    for (int32_t code = 0; code < 4; ++code)
        if (controls[code])
            controls[code]->SetVisible(code == selected);
    return 1;
}

int LAddEditCreateParamEntryDlg::OnIdValidating(const RCPtr<LNotificationDistributor>& distributor,
                                                const RCPtr<LNotification>& notification)
{
    if (!m_idBox || distributor.Get() != static_cast<LNotificationDistributor*>(m_idBox.Get()) || !notification)
        return 1;
    const auto* params = dynamic_cast<const LTextValidationParams*>(notification->GetPayload().Get());
    if (!params)
        return 1;
    // The payload is reached through a const pointer, yet it also carries the answer: the
    // upper-case text and the accepted flag are written into it. A typed "myId" becomes "MYID".
    auto& editable = const_cast<LTextValidationParams&>(*params);
    editable.m_text = editable.m_text.ToUpper();
    editable.m_accepted = true;
    return 1;
}

int LAddEditCreateParamEntryDlg::OnDialogClosing(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const auto* args = notification ? dynamic_cast<const LCancelArgs*>(notification->GetPayload().Get()) : nullptr;
    // Closing is held back only for OK with an empty identifier, the case in which GetEntry would
    // fail. Any other result closes the dialog whatever the box holds.
    if (args && GetResult() == DialogResults::kOk && m_idBox && WideString(m_idBox->GetText()).IsEmpty())
        args->cancel = 1;
    return 1;
}

bool LAddEditCreateParamEntryDlg::Run(WideString& identifier, WideString& value, int32_t& typeCode, bool edit)
{
    const RCPtr<LDialog> made = ControlEditorChildren::CreateEditorDialog(kDescriptorName);
    const RCPtr<LAddEditCreateParamEntryDlg> dialog(dynamic_cast<LAddEditCreateParamEntryDlg*>(made.Get()));
    if (!dialog)
        return false;
    // The sign test also protects the cast: -1 would turn into 4294967295, a code that SetEntry
    // refuses.
    if (edit && typeCode >= 0)
        dialog->SetEntry(identifier, value, uint32_t(typeCode));
    if (dialog->ShowModal() != DialogResults::kOk)
        return false;
    uint32_t code = 0;
    if (Failed(dialog->GetEntry(identifier, value, code)))
        return false;
    // The caller's code is replaced only after GetEntry succeeded; the local also bridges the
    // signed and unsigned types.
    typeCode = int32_t(code);
    return true;
}

} // namespace KX
