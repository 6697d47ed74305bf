// The control editor's live update: every edit reads all property controls back into the edited
// descriptor, applies it to the live control, carries it into the registered descriptors of the
// same control and skin, refreshes the child list, the go-to-child menu and the caption, and tells
// the other open editors, which load again once the application's queue is drained.

#include "KXFramework/SkinEditor/ControlEditDlg.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/Application/WaitCursor.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/SkinEditor/ControlEditStringPropertyPanel.h"
#include "KXFramework/SkinEditor/FontSelectionPanel.h"
#include "KXFramework/SkinEditor/LookEditPanel.h"
#include "KXFramework/SkinEditor/SizeOrPositionPanel.h"
#include "KXFramework/Notification/NotificationCenter.h"

namespace KX {

namespace {

// Compares the text of the names, not their addresses. A null notification has no name and matches
// nothing.
bool IsNamed(const RCPtr<LNotification>& notification, const WideChar* name)
{
    return notification && WideString(notification->GetName().GetConstBuffer()) == WideString(name);
}

// A button the dialog does not have leaves the setting at the value passed in, so a missing
// control never resets a flag.
bool IsChecked(const RCPtr<LButton>& button, bool otherwise)
{
    return button ? button->IsChecked() : otherwise;
}

} // namespace

// Changes made while the code itself fills the controls are dropped. The look base box has its own
// handler; any other change starts an update, with a reload when it comes from the children panel.
int LControlEditDlg::OnPropertyValueChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>&)
{
    if (m_updating)
        return 0;
    if (m_comboBoxLookName && distributor.Get() == static_cast<LNotificationDistributor*>(m_comboBoxLookName.Get()))
        return ChooseLookBase();
    const bool children =
        m_panelViewChildren && distributor.Get() == static_cast<LNotificationDistributor*>(m_panelViewChildren.Get());
    RequestUpdate(children);
    return 0;
}

// Calls OnEditRequest directly instead of posting, so the update has run by the time this returns.
// The payload is this dialog, by which OnEditRequest knows the request as its own.
int LControlEditDlg::RequestUpdate(bool reload)
{
    RCPtr<LNotification> request;
    LNotification::Create(request,
        reload ? NID_CONTROL_EDIT_DLG_UPDATE_RESKIN_AND_RELOAD_REQ : NID_CONTROL_EDIT_DLG_UPDATE_AND_RESKIN_REQ,
        ConstRCPtr<LRefCountedObject>(static_cast<LRefCountedObject*>(this)));
    return OnEditRequest(RCPtr<LNotificationDistributor>(), request);
}

// The payload tells the sender. The dialog's own requests run an update, another editor's finished
// update makes this one load its descriptor again, and another editor's requests are ignored.
int LControlEditDlg::OnEditRequest(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    if (!notification)
        return 0;
    const RCPtr<LControlEditDlg> self(this);
    const bool fromHere = notification->GetPayload().Get() == static_cast<const LRefCountedObject*>(this);
    if (!fromHere) {
        // Loads without calling RunUpdate, so one editor's update does not set off a full update
        // in each of the others.
        if (IsNamed(notification, NID_CONTROL_EDIT_DLG_DESCRIPTOR_UPDATED) && m_editedDescriptor)
            SetDescriptor(m_editedDescriptor);
        return 0;
    }
    // The dialog's own announcement from PostUpdate stops here; running an update for it would
    // post the next one, without end.
    if (IsNamed(notification, NID_CONTROL_EDIT_DLG_DESCRIPTOR_UPDATED) || !m_editedDescriptor)
        return 0;
    RunUpdate(IsNamed(notification, NID_CONTROL_EDIT_DLG_UPDATE_RESKIN_AND_RELOAD_REQ));
    return 0;
}

// The order matters. The pages go into the descriptor first, because ApplyToControl hands that
// descriptor to the live control and to the registered ones. The child names, menu and caption
// follow from the result, and the other editors are told last, when there is a finished state to
// load.
void LControlEditDlg::RunUpdate(bool reload)
{
    ApplyLayoutPage();
    ApplyFontPage();
    const RCPtr<LSkinDescriptor> skin = m_editedDescriptor->GetSkinDescriptor();
    ApplyEditedLook(skin);
    ApplyTables();
    // Lives to the end of the method, so it also covers the reload.
    WaitCursor wait{WideString(kLoadingSkinMessage)};
    const uint32_t updated = ApplyToControl();
    RenameChildren(skin);
    RebuildChildrenMenu();
    UpdateCaption(updated);
    if (reload)
        SetDescriptor(m_editedDescriptor);
    PostUpdate();
}

// Every placement and flag, into a copy of the layout.
void LControlEditDlg::ApplyLayoutPage()
{
    // Working on a clone leaves the previous layout object unchanged for anyone else who holds it.
    // A control missing from the dialog leaves its field at the cloned value, and a descriptor
    // without a layout starts from a default one.
    const RCPtr<LLayoutDescriptor> layout = m_editedDescriptor->GetLayout() ? m_editedDescriptor->GetLayout()->Clone()
                                                                            : RCPtr<LLayoutDescriptor>(new LLayoutDescriptor());
    if (m_xPosition)
        m_xPosition->GetPositionPlacement(layout->xPosition, layout->xDocked);
    if (m_xSizeToControl)
        m_xSizeToControl->GetSizePlacement(layout->xSize);
    if (m_xMinSizeToControl)
        m_xMinSizeToControl->GetSizeLimitPlacement(layout->xMinSize);
    if (m_xMaxSizeToControl)
        m_xMaxSizeToControl->GetSizeLimitPlacement(layout->xMaxSize);
    if (m_yPosition)
        m_yPosition->GetPositionPlacement(layout->yPosition, layout->yDocked);
    if (m_ySizeToControl)
        m_ySizeToControl->GetSizePlacement(layout->ySize);
    if (m_yMinSizeToControl)
        m_yMinSizeToControl->GetSizeLimitPlacement(layout->yMinSize);
    if (m_yMaxSizeToControl)
        m_yMaxSizeToControl->GetSizeLimitPlacement(layout->yMaxSize);
    layout->visible = IsChecked(m_buttonIsVisible, layout->visible);
    layout->enabled = IsChecked(m_buttonIsEnabled, layout->enabled);
    layout->scales = IsChecked(m_buttonIsScaled, layout->scales);
    layout->clip = IsChecked(m_buttonClipToParent, layout->clip);
    m_editedDescriptor->SetLayout(layout);
}

void LControlEditDlg::ApplyFontPage()
{
    if (!m_fontPanel)
        return;
    RCPtr<LFontDescriptor> font;
    // Starts from the present setting. When the panel reports failure, both font and inheritance
    // stay as they are.
    bool inherits = m_editedDescriptor->InheritsFromParent();
    if (Succeeded(m_fontPanel->GetFontSelection(font, inherits)))
        m_editedDescriptor->SetFont(font, inherits);
}

// The look being edited: its base from the original editor, its overrides from the other.
void LControlEditDlg::ApplyEditedLook(const RCPtr<LSkinDescriptor>& skin)
{
    // With no look selected there is no entry to write to. ChooseSkin depends on this when it
    // deselects before exchanging the skin.
    const int32_t selected = m_comboBoxSelectedLook ? m_comboBoxSelectedLook->GetSelectedIndex() : -1;
    LLookEditPanel* original = GetOriginalLookPanel();
    if (selected < 0 || original == nullptr || !skin || !skin->GetLookList())
        return;
    RCPtr<LLookDescriptor> look;
    // A panel without a client part gives no look: the list keeps its entry.
    if (!Succeeded(original->GetLookDescriptor(look)) || !look)
        return;
    // Added before the look is stored, so the list receives base and overrides together.
    if (LLookEditPanel* overrides = GetOverrideLookPanel())
        overrides->ApplyOverrides(look);
    LookList& looks = *skin->GetLookList();
    // The index comes from the box and is checked against the list itself, which may be shorter.
    // The entry is replaced in place, so the skin keeps the same list object.
    if (uint32_t(selected) < looks.GetCount() && *looks.GetAt(uint32_t(selected)) != look)
        *looks.GetAt(uint32_t(selected)) = look;
    const bool wasUpdating = m_updating;
    m_updating = true;
    ShowLookBaseName(look->GetContent() ? look->GetContent()->GetName() : WideString());
    m_updating = wasUpdating;
}

// An empty working table stands for none.
void LControlEditDlg::ApplyTables()
{
    // A missing working table clears the descriptor's table just as an empty one does; the same
    // holds for the create parameters below.
    m_editedDescriptor->SetStringTable(m_editedStringTable && !m_editedStringTable->GetEntries().empty()
                                           ? m_editedStringTable
                                           : RCPtr<LStringTable>());
    m_editedDescriptor->SetCreateParams(m_editedCreateParams && !m_editedCreateParams->GetEntries().empty()
                                            ? ConstRCPtr<LCreateParamTable>(m_editedCreateParams.Get())
                                            : ConstRCPtr<LCreateParamTable>());
}

// Returns the result of CommitDescriptor, which RunUpdate passes to the caption. When the live
// control rejects the descriptor, nothing is carried to the registered ones and the result is 0.
uint32_t LControlEditDlg::ApplyToControl()
{
    if (!m_editedControl)
        return CommitDescriptor();
    const RCPtr<LRootWindow> window = m_editedControl->GetRootWindowRef();
    // Once the control is dropped, later updates take the branch above and commit directly.
    if (!window) {
        // The control left its window: the dialog goes on with the descriptor alone.
        m_editedControl = nullptr;
        SetInformationLabel(m_editedDescriptor->GetControlName(), m_editedDescriptor->GetClassName());
        return CommitDescriptor();
    }
    uint32_t updated = 0;
    const bool attached = window->GetOSServices() != nullptr;
    // Focus is taken away only from an active window that has OS services, and the same flag
    // decides on giving it back, so an inactive window does not gain focus through an edit.
    const bool focusCleared = attached && window->IsActive();
    if (focusCleared)
        window->OnKillFocus();
    if (Succeeded(m_editedControl->ApplyDescriptor(ConstRCPtr<LControlDescriptor>(m_editedDescriptor.Get()))))
        updated = CommitDescriptor();
    // Re-read from the OS window when it has one.
    const RectT<int32_t> client = window->GetWindowRect();
    // The rectangle is relative to the window itself, so its position on screen is left out: a
    // window of 800 by 600 at (100, 50) invalidates {0, 0, 800, 600}.
    window->Invalidate({0, 0, client.width, client.height});
    if (focusCleared)
        window->RestoreFocus();
    return updated;
}

// The child list's names, as the edited skin now has them.
void LControlEditDlg::RenameChildren(const RCPtr<LSkinDescriptor>& skin)
{
    // Emptied before the test, so a descriptor without a skin ends with no child names rather than
    // the old ones.
    m_childNames.RemoveAll();
    if (!skin)
        return;
    for (uint32_t index = 0; index < skin->GetSubControls()->GetCount(); ++index) {
        const RCPtr<LControlDescriptor>& child = *skin->GetSubControls()->GetAt(index);
        // A null child still adds an empty name, so name i belongs to sub-control i.
        m_childNames.Add(child ? child->GetControlName() : WideString());
    }
}

// Tells the other open editors, which load again once the application's queue is drained.
void LControlEditDlg::PostUpdate()
{
    RCPtr<LNotification> updatedNotification;
    LNotification::Create(updatedNotification, NID_CONTROL_EDIT_DLG_DESCRIPTOR_UPDATED,
        ConstRCPtr<LRefCountedObject>(static_cast<LRefCountedObject*>(this)));
    // Without a notification center the update stays within this dialog.
    if (const RCPtr<LNotificationCenter> center = LFrameworkApp::GetApplicationNotificationCenter(); center && updatedNotification)
        center->PostNotification(updatedNotification);
}

// Carries the skin to the registered descriptors first, then the descriptor itself, whose result
// is returned. The edited descriptor is excluded because it is the source, and the saved one
// because it must keep the state it was taken in.
uint32_t LControlEditDlg::CommitDescriptor()
{
    if (!m_editedDescriptor)
        return 0;
    DescriptorList excluded;
    excluded.Add(m_editedDescriptor);
    if (m_savedDescriptor)
        excluded.Add(m_savedDescriptor);
    if (const RCPtr<LSkinDescriptor>& skin = m_editedDescriptor->GetSkinDescriptor())
        LControlDescriptor::PropagateSkin(skin->GetSkinIdentifier().Get(), *skin, excluded);
    return LControlDescriptor::PropagateDescriptor(m_editedDescriptor->GetIdentifier().Get(), *m_editedDescriptor,
        excluded);
}

} // namespace KX
