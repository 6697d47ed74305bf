#pragma once
// KX::LAddEditControlDlg ("Framework.Skinning.DialogAddEditChildControl"): the modal dialog that
// asks for a child control's class, name and skin. The class list offers the class names of the
// descriptors in memory (a typed class joins it), the skin list the skins registered for the
// chosen class. A name holds only a-z, A-Z and 0-9 and must differ, ignoring case, from every
// name in use; OK is available only for such a name. The dialog changes no descriptor.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/Controls/Dialog.h"
#include "KXFramework/Controls/List/ListBox.h"
#include "KXFramework/Controls/TextBox.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"

namespace KX {

class LAddEditControlDlg : public LViewWithHandler<LAddEditControlDlg, LDialog> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.Skinning.DialogAddEditChildControl";
    static constexpr char16_t kDescriptorName[] = u"dialogAddEditChildControl";
    static constexpr char16_t kEditTitleId[] = u"LABEL_EDIT_CHILD_DIALOG";

    // The 62 characters a control name may hold: a-z, A-Z, 0-9.
    static WideString NameCharacters();

    LAddEditControlDlg(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    HRESULT Initialize() override;
    // Refills the skin list with the skins registered for the class and selects the first.
    virtual HRESULT UpdateSkinList(const WideString& className);

    // Shows the edit title, selects (or appends) the class and shows the name. E_FAIL when either
    // text is empty (after the title was set).
    HRESULT SetControl(const WideString& className, const WideString& controlName);
    // S_OK when found; 1 for an empty name; E_FAIL when not found, the first skin then selected.
    HRESULT SelectSkin(const WideString& skinName);
    HRESULT SetExistingNames(const StringArrayT<char16_t, char>& names);
    // S_OK with both texts; E_FAIL without class box or for an empty text, the outs unchanged.
    HRESULT GetControl(WideString& className, WideString& controlName) const;
    // 0 with the selected skin's name; 1 with an empty name when none is selected.
    HRESULT GetSkin(WideString& skinName) const;

    int OnClassSelectionChanged(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnControlNameChanged(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnDialogClosing(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    // Runs the dialog for a children list: for an edit it is preset with the class, name and skin
    // given; every list gives the names in use. True when the user confirmed and class and name
    // were read back (the skin name then empty when none was chosen).
    static bool Run(WideString& className, WideString& controlName, WideString& skinName,
                    const StringArrayT<char16_t, char>& namesInUse, bool edit);

    const RCPtr<LComboBox>& GetClassBox() const noexcept { return m_classBox; }
    const RCPtr<LTextBox>& GetNameBox() const noexcept { return m_nameBox; }
    const RCPtr<LListBox>& GetSkinList() const noexcept { return m_skinList; }
    const StringArrayT<char16_t, char>& GetExistingNames() const noexcept { return m_namesInUse; }
    RCPtr<LButton> GetOkButton() const;

protected:
    ~LAddEditControlDlg() override;

private:
    WideString ClassText() const;

    RCPtr<LComboBox> m_classBox;
    RCPtr<LTextBox> m_nameBox;
    RCPtr<LListBox> m_skinList;
    StringArrayT<char16_t, char> m_namesInUse;
};

} // namespace KX
