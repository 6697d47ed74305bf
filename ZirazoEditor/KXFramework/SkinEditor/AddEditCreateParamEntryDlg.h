#pragma once
// KX::LAddEditCreateParamEntryDlg ("Framework.Skinning.DialogAddEditCreateParam"): the modal dialog
// that asks for one entry of a create-parameter table: its identifier, type and value. The value
// travels as text both ways; inside the dialog it is edited with the control of its type (a
// two-item choice, an integer or a real number field, a text box). Identifiers turn to upper case;
// the identifier list offers every id a create-parameter table has held. The dialog changes no
// descriptor.
//
// Opener's order: create the window of "dialogAddEditCreateParam"; SetEntry for an edit;
// ShowModal; on 1 (OK) GetEntry; release the window.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/Controls/Dialog.h"
#include "KXFramework/Controls/NumericUpDown.h"
#include "KXFramework/Controls/TextBox.h"

namespace KX {

class LAddEditCreateParamEntryDlg : public LViewWithHandler<LAddEditCreateParamEntryDlg, LDialog> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.Skinning.DialogAddEditCreateParam";
    static constexpr char16_t kDescriptorName[] = u"dialogAddEditCreateParam";
    static constexpr char16_t kEditTitleId[] = u"LABEL_EDIT_CREATE_PARAM";

    LAddEditCreateParamEntryDlg(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // Binds the children, fills the identifier and type lists, sets the number ranges and selects
    // the Boolean type.
    HRESULT Initialize() override;

    // Prepares the dialog for an existing entry: the edit title, the value in the control of its
    // type, the type fixed (its box disabled), the identifier selected (appended when unlisted).
    // E_FAIL for an empty identifier or a type code above 3 (the title is set even then).
    HRESULT SetEntry(const WideString& identifier, const WideString& value, uint32_t typeCode);
    // S_OK with the three values; E_FAIL without identifier box, for an empty identifier or with no
    // type selected, the outs then unchanged.
    HRESULT GetEntry(WideString& identifier, WideString& value, uint32_t& typeCode) const;

    int OnParamTypeChanged(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnIdValidating(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnDialogClosing(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    // Runs the dialog for the create-parameter panel. For an edit, typeCode -1 (a type name that
    // did not parse) skips the preset. True when the user confirmed and the entry was read back
    // into the three in-out values.
    static bool Run(WideString& identifier, WideString& value, int32_t& typeCode, bool edit);

    const RCPtr<LComboBox>& GetIdBox() const noexcept { return m_idBox; }
    const RCPtr<LTextBox>& GetTextValueBox() const noexcept { return m_textValueBox; }
    const RCPtr<LComboBox>& GetBoolValueBox() const noexcept { return m_boolValueBox; }
    const RCPtr<LNumericUpDown>& GetIntValueBox() const noexcept { return m_intValueBox; }
    const RCPtr<LNumericUpDown>& GetRealValueBox() const noexcept { return m_realValueBox; }
    const RCPtr<LComboBox>& GetTypeBox() const noexcept { return m_typeBox; }

protected:
    ~LAddEditCreateParamEntryDlg() override;

private:
    RCPtr<LComboBox> m_idBox;
    RCPtr<LTextBox> m_textValueBox;
    RCPtr<LComboBox> m_boolValueBox;
    RCPtr<LNumericUpDown> m_intValueBox;
    RCPtr<LNumericUpDown> m_realValueBox;
    RCPtr<LComboBox> m_typeBox;
};

} // namespace KX
