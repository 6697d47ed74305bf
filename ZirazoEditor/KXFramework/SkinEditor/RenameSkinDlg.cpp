/*
 * Keeps a rename dialog's answer unique among the names in use. PrepareComponentRename stores
 * those names, OnNewNameChanged tests each edit against them to enable OK, and the two getters
 * test the final text again. Initialize has to run before PrepareComponentRename, because it binds
 * the child controls; a child that was not found stays null and is skipped. The title depends on
 * the stored kind and on whether the branch button shows, so both methods that change these end
 * with UpdateTitle.
 */
#include "KXFramework/SkinEditor/RenameSkinDlg.h"

#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/SkinEditor/ControlEditorChildren.h"

namespace KX {

int32_t FindExactString(const WideStringArray& strings, const WideString& text)
{
    // With duplicates the lowest index wins: in {"A", "B", "B"}, "B" gives 1, while "b" gives -1.
    for (uint32_t index = 0; index < strings.GetCount(); ++index) {
        if (*strings.GetAt(index) == text)
            return static_cast<int32_t>(index);
    }
    return -1;
}

LRenameSkinDlg::~LRenameSkinDlg() = default;

HRESULT LRenameSkinDlg::RegisterNotifications()
{
    // UpdateTitle does nothing without a root window, so a title that could not be applied earlier
    // is set here.
    UpdateTitle();
    return LDialog::RegisterNotifications();
}

HRESULT LRenameSkinDlg::Initialize()
{
    const HRESULT result = LDialog::Initialize();
    if (Failed(result))
        return result;
    CreateHandler();
    m_currentNameBox = ControlEditorChildren::Find<LTextBox>(*this, u"textBoxCurrentSkinName");
    if (m_currentNameBox)
        m_currentNameBox->SetReadOnly(true);
    m_newNameBox = ControlEditorChildren::Find<LTextBox>(*this, u"textBoxNewSkinName");
    if (m_newNameBox)
        Listen(RCPtr<LControl>(m_newNameBox.Get()), NID_TEXTBOX_TEXT_CHANGE, &LRenameSkinDlg::OnNewNameChanged);
    m_renameAllButton = ControlEditorChildren::Find<LButton>(*this, u"buttonRenameAllInstances");
    m_branchButton = ControlEditorChildren::Find<LButton>(*this, u"buttonBranchToNewSkin");
    m_branchRevertButton = ControlEditorChildren::Find<LButton>(*this, u"buttonBranchAndRevertAllOthers");
    if (m_renameAllButton)
        m_renameAllButton->SetChecked(true);
    m_okButton = ControlEditorChildren::Find<LButton>(*this, u"buttonOK");
    if (m_okButton)
        m_okButton->SetEnabled(false);
    return S_OK;
}

HRESULT LRenameSkinDlg::PrepareComponentRename(const WideString& kind, const WideString& currentName,
                                               const WideStringArray& namesInUse)
{
    for (const RCPtr<LButton>* button : {&m_renameAllButton, &m_branchButton, &m_branchRevertButton}) {
        if (*button)
            (*button)->SetVisible(false);
    }
    m_componentKind = kind;
    // GetNamesInUse hands out a reference to this same array, so a caller may pass it back; the
    // copy onto itself is then skipped.
    if (&namesInUse != &m_namesInUse)
        m_namesInUse = namesInUse;
    UpdateTitle();
    if (!m_currentNameBox)
        return E_FAIL;
    return m_currentNameBox->SetText(Text(currentName)) ? S_OK : S_FALSE;
}

void LRenameSkinDlg::ShowModeButtons(bool show)
{
    for (const RCPtr<LButton>* button : {&m_renameAllButton, &m_branchButton, &m_branchRevertButton}) {
        if (*button)
            (*button)->SetVisible(show);
    }
    UpdateTitle();
}

HRESULT LRenameSkinDlg::GetNewName(WideString& name) const
{
    // Empty text also yields S_OK unless the list holds an empty string; the test for emptiness is
    // in OnNewNameChanged.
    name = m_newNameBox ? WideString(m_newNameBox->GetText()) : WideString();
    return FindExactString(m_namesInUse, name) < 0 ? S_OK : E_FAIL;
}

HRESULT LRenameSkinDlg::GetNewNameAndMode(WideString& name, int32_t& mode) const
{
    // A value of 0.5 or more counts as checked. Branch is tested first, so it wins if both are
    // checked; with neither button bound the mode is 0.
    if (m_branchButton && m_branchButton->GetNormalizedValue() >= 0.5)
        mode = kBranchToNewSkin;
    else if (m_branchRevertButton && m_branchRevertButton->GetNormalizedValue() >= 0.5)
        mode = kBranchAndRevertAllOthers;
    else
        mode = kRenameAllInstances;
    const WideString text = m_newNameBox ? WideString(m_newNameBox->GetText()) : WideString();
    if (FindExactString(m_namesInUse, text) >= 0)
        return E_FAIL;
    name = text;
    return S_OK;
}

int LRenameSkinDlg::OnNewNameChanged(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    if (!m_newNameBox || !m_okButton)
        return 1;
    const WideString text(m_newNameBox->GetText());
    // With "Button" in use, "" and "Button" disable OK, while "button" enables it.
    m_okButton->SetEnabled(!text.IsEmpty() && FindExactString(m_namesInUse, text) < 0);
    return 1;
}

WideString LRenameSkinDlg::GetTitle() const
{
    // A displayed button that is still 0 wide or 0 high counts as hidden, which gives the "Rename
    // " title.
    if (m_branchButton && m_branchButton->IsDisplayed(false)) {
        const PointT<double> size = m_branchButton->GetSize();
        if (size.x > 0 && size.y > 0)
            return WideString(kBranchTitle);
    }
    return WideString(u"Rename ") + m_componentKind;
}

void LRenameSkinDlg::UpdateTitle()
{
    const RCPtr<LRootWindow> window = GetRootWindowRef();
    if (!window)
        return;
    const WideString title = GetTitle();
    // While the window is being attached its root control may not be set yet: the dialog is it.
    SetText(Text(title));
    // When the dialog is itself the root, its text was already set above.
    if (const RCPtr<LControl>& root = window->GetRootControl(); root && root.Get() != this)
        root->SetText(Text(title));
    window->SetTitle(Text(title));
}

} // namespace KX
