#pragma once
// KX::LAddEditAppSkinDlg ("Framework.Skinning.DialogAddEditSkin"): the modal dialog that asks for
// the name and the suffixes of an application skin. The suffixes are typed as one text, separated
// by "."; the dialog changes no descriptor, its opener reads the entered name record back.

#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/Dialog.h"
#include "KXFramework/Controls/TextBox.h"

namespace KX {

// Splits at every ".": each dot ends a suffix, even an empty one; a trailing empty piece is dropped.
void SplitSkinSuffixes(const WideString& text, Array<WideString>& suffixes);
// The suffixes joined with "." between them; empty for none.
WideString JoinSkinSuffixes(const Array<WideString>& suffixes);

class LAddEditAppSkinDlg : public LViewWithHandler<LAddEditAppSkinDlg, LDialog> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.Skinning.DialogAddEditSkin";
    static constexpr char16_t kDescriptorName[] = u"dialogAddEditSkin";
    static constexpr char16_t kEditTitleId[] = u"LABEL_EDIT_SKIN_DIALOG";

    LAddEditAppSkinDlg(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    HRESULT Initialize() override;

    // Keeps the names; with an index of one of them, shows the edit title and fills both boxes
    // from it (S_OK). E_FAIL for a negative index (a new skin) or one past the end.
    HRESULT SetSkinNames(const Array<AppSkinName>& names, int32_t index);
    // S_OK with the entered name and suffixes; E_FAIL for an empty name or a missing box.
    HRESULT GetSkinName(AppSkinName& name) const;

    int OnDialogClosing(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    const RCPtr<LTextBox>& GetNameBox() const noexcept { return m_nameBox; }
    const RCPtr<LTextBox>& GetSuffixesBox() const noexcept { return m_suffixesBox; }
    const Array<AppSkinName>& GetSkinNames() const noexcept { return m_skinNames; }

protected:
    ~LAddEditAppSkinDlg() override;

private:
    RCPtr<LTextBox> m_nameBox;
    RCPtr<LTextBox> m_suffixesBox;
    Array<AppSkinName> m_skinNames;
};

} // namespace KX
