#pragma once
// KX::LRenameSkinDlg ("Framework.Skinning.DialogRenameSkin"): the modal dialog that asks for a new
// name of one named part of a skin (a visual part, a non-client list, a look, a skin or a control
// class). It shows the current name and accepts a new one only when it is neither empty nor among
// the names in use its opener passes. For a skin it also offers three modes: rename all instances,
// branch to a new skin, branch and revert all others. It changes no descriptor; the opener reads
// the answer back after the modal run.
//
// Opener's order: create the window of "dialogRenameSkin"; PrepareComponentRename; for a skin
// ShowModeButtons(true); ShowModal; on 1 (OK) GetNewName or GetNewNameAndMode; release the window.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/Dialog.h"
#include "KXFramework/Controls/TextBox.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"

namespace KX {

// The index of the first string equal to text code unit for code unit (case matters); -1 when
// none is, also for an empty array.
int32_t FindExactString(const WideStringArray& strings, const WideString& text);

class LRenameSkinDlg : public LViewWithHandler<LRenameSkinDlg, LDialog> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.Skinning.DialogRenameSkin";
    static constexpr char16_t kDescriptorName[] = u"dialogRenameSkin";
    // The component kinds the openers pass.
    static constexpr char16_t kKindVisualPart[] = u"Visual Part";
    static constexpr char16_t kKindNonClientList[] = u"NonClientList";
    static constexpr char16_t kKindLook[] = u"Look";
    static constexpr char16_t kKindSkin[] = u"Skin";
    static constexpr char16_t kKindControlClass[] = u"Control Class";
    // The title while the mode buttons show.
    static constexpr char16_t kBranchTitle[] = u"Rename/Branch Skin";

    // GetNewNameAndMode's modes.
    enum Mode : int32_t { kRenameAllInstances = 0, kBranchToNewSkin = 1, kBranchAndRevertAllOthers = 2 };

    LRenameSkinDlg(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // Sets the title, then the control base's registration with its root window.
    HRESULT RegisterNotifications() override;
    // The dialog base's Initialize (a failure is returned at once), then binds the children: the
    // current-name box read only, "buttonRenameAllInstances" checked, OK disabled.
    HRESULT Initialize() override;

    // Hides the mode buttons, keeps the kind and a copy of the names, sets the title and shows the
    // current name: S_OK when that box's text changed, S_FALSE when it was equal, E_FAIL without the box.
    HRESULT PrepareComponentRename(const WideString& kind, const WideString& currentName,
                                   const WideStringArray& namesInUse);
    // Shows or hides the three mode buttons together, then sets the title.
    void ShowModeButtons(bool show);
    // name = the new-name box's text, always; S_OK when it is not in use, E_FAIL when it is.
    HRESULT GetNewName(WideString& name) const;
    // mode always written (1 when branch is checked, else 2 when branch-and-revert is, else 0); the
    // name only, with S_OK, when the text is not in use; otherwise E_FAIL.
    HRESULT GetNewNameAndMode(WideString& name, int32_t& mode) const;

    // NID_TEXTBOX_TEXT_CHANGE of the new-name box: OK enabled exactly for a non-empty name not in use.
    int OnNewNameChanged(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    // "Rename/Branch Skin" while the branch button is visible with a size, else "Rename " + kind.
    WideString GetTitle() const;
    const WideString& GetComponentKind() const noexcept { return m_componentKind; }
    const WideStringArray& GetNamesInUse() const noexcept { return m_namesInUse; }
    const RCPtr<LTextBox>& GetCurrentNameBox() const noexcept { return m_currentNameBox; }
    const RCPtr<LTextBox>& GetNewNameBox() const noexcept { return m_newNameBox; }
    const RCPtr<LButton>& GetRenameAllButton() const noexcept { return m_renameAllButton; }
    const RCPtr<LButton>& GetBranchButton() const noexcept { return m_branchButton; }
    const RCPtr<LButton>& GetBranchRevertButton() const noexcept { return m_branchRevertButton; }
    const RCPtr<LButton>& GetOkButton() const noexcept { return m_okButton; }

protected:
    ~LRenameSkinDlg() override;

private:
    // The title on the dialog and its OS window; nothing without a root window.
    void UpdateTitle();

    RCPtr<LTextBox> m_currentNameBox;
    RCPtr<LTextBox> m_newNameBox;
    RCPtr<LButton> m_renameAllButton;
    RCPtr<LButton> m_branchButton;
    RCPtr<LButton> m_branchRevertButton;
    RCPtr<LButton> m_okButton;
    WideString m_componentKind;
    WideStringArray m_namesInUse;
};

} // namespace KX
