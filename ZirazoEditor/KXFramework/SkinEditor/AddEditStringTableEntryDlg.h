#pragma once
// KX::LAddEditStringTableEntryDlg ("Framework.Skinning.DialogAddEditStringTableEntry"): the modal
// dialog that asks for one string-table entry: its identifier, its text in the table's language
// and its help text. The identifier turns upper case once typed and is offered from every id the
// string tables know; "\n" and "\t" typed in the value become a line feed and a tab. The help is
// kept as typed, line breaks included. The dialog changes no table; its opener reads it back.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/Controls/Dialog.h"
#include "KXFramework/Controls/TextBox.h"

namespace KX {

class LAddEditStringTableEntryDlg : public LViewWithHandler<LAddEditStringTableEntryDlg, LDialog> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.Skinning.DialogAddEditStringTableEntry";
    static constexpr char16_t kDescriptorName[] = u"dialogAddEditStringTableEntry";
    static constexpr char16_t kEditTitleId[] = u"LABEL_EDIT_STRING_TABLE_ENTRY";

    LAddEditStringTableEntryDlg(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    HRESULT Initialize() override;

    // Prepares the dialog for an existing entry: the edit title, the identifier selected (added
    // to the list when missing) and both texts as given. E_FAIL for an empty identifier, after
    // the title was set and with the boxes left as they were.
    HRESULT SetEntry(const WideString& identifier, const WideString& value, const WideString& help);
    // S_OK with the identifier, the value with "\n" and "\t" turned into a line feed and a tab,
    // and the help as typed; E_FAIL for an empty identifier or a missing identifier box.
    HRESULT GetEntry(WideString& identifier, WideString& value, WideString& help) const;

    int OnIdValidating(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnDialogClosing(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    const RCPtr<LComboBox>& GetIdBox() const noexcept { return m_idBox; }
    const RCPtr<LTextBox>& GetValueBox() const noexcept { return m_valueBox; }
    const RCPtr<LTextBox>& GetHelpBox() const noexcept { return m_helpBox; }

    // Runs the dialog for the string-table panel: with a non-empty id the entry is edited. True
    // when the user confirmed and the entry was read back into the three texts.
    static bool Run(WideString& identifier, WideString& value, WideString& help);

protected:
    ~LAddEditStringTableEntryDlg() override;

private:
    RCPtr<LComboBox> m_idBox;
    RCPtr<LTextBox> m_valueBox;
    RCPtr<LTextBox> m_helpBox;
};

// The value's escapes: "\n" becomes a line feed, then "\t" a tab; any other backslash stays.
WideString ExpandValueEscapes(const WideString& value);

} // namespace KX
