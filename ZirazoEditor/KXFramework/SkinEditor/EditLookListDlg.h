#pragma once
// KX::LEditLookListDlg ("Framework.Skinning.DialogEditLookList"): the modal dialog that edits a
// control descriptor's look list as a table, one row per look index: the state's label and the
// look for that index, chosen in place among the named looks. Rows can be duplicated, removed and
// copied onto one another. The dialog works on its rows and hands back a new list; it changes no
// descriptor.
//
// Opener's order: create the window of "dialogEditLookList"; set its title from its "LABEL"
// format; SetLookList with the descriptor's list and the live control; ShowModal; on 1 (OK)
// GetLookList with an empty pointer; release the window.

#include "KXFramework/ControlBase/Looks/LookDescriptor.h"
#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/Dialog.h"
#include "KXFramework/ControlBase/Descriptors/MenuDescriptor.h"
#include "KXFramework/Controls/List/MultiColumnListBox.h"
#include "KXFramework/Utilities/Storage/LRCPtrArray.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"

namespace KX {

inline constexpr WideChar NID_INSERT_LOOK_REQ[] = u"NID_INSERT_LOOK_REQ";
inline constexpr WideChar NID_REMOVE_LOOK_REQ[] = u"NID_REMOVE_LOOK_REQ";
inline constexpr WideChar NID_COPY_TO_LOOK_REQ[] = u"NID_COPY_TO_LOOK_REQ";
inline constexpr WideChar NID_COPY_FROM_LOOK_REQ[] = u"NID_COPY_FROM_LOOK_REQ";

// A new list holding one string item per string, in order; its own text (what a list box shows
// for it) is empty.
void CreateStringableList(RCPtr<LRCPtrArray<LTaggableObject>>& list, const WideStringArray& strings);

class LEditLookListDlg : public LViewWithHandler<LEditLookListDlg, LDialog> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.Skinning.DialogEditLookList";
    static constexpr char16_t kDescriptorName[] = u"dialogEditLookList";
    static constexpr char16_t kNoLook[] = u"< No Look Defined >";
    static constexpr char16_t kIndexLabel[] = u"Look Index %02u:";

    LEditLookListDlg(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // The context menu's commands reach the dialog from the popup, not from a child: their
    // bindings have no distributor and are tried first.
    void ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                             const RCPtr<LNotification>& notification) override;
    HRESULT Initialize() override;

    // Keeps the control (it names the rows; may be empty) and rebuilds the rows from the list.
    HRESULT SetLookList(const RCPtr<LookList>& lookList, const RCPtr<LControl>& control);
    // The rows as a look list: into a new list when the pointer is empty, else into the given one
    // emptied first. A row whose name names no look gives an empty entry.
    HRESULT GetLookList(RCPtr<LookList>& lookList) const;
    // Duplicate or remove the selected row's entry; E_FAIL with no row selected.
    HRESULT InsertLook();
    // While one row is left it stays: the control needs a look for its first index (E_FAIL).
    HRESULT RemoveLook();
    // The target row's entry becomes the source row's; the selection stays.
    HRESULT CopyLook(int32_t source, int32_t target);
    // Insert, remove and the two copy sub-menus for the selected row; empty with none selected.
    void BuildContextMenu(RCPtr<LMenuDescriptor>& menu) const;

    int OnButtonClick(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnItemRightClick(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnMenuCommand(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    const RCPtr<LButton>& GetAddButton() const noexcept { return m_addButton; }
    const RCPtr<LButton>& GetRemoveButton() const noexcept { return m_removeButton; }
    const RCPtr<LMultiColumnListBox>& GetLookTable() const noexcept { return m_lookTable; }
    const RCPtr<LControl>& GetLabelControl() const noexcept { return m_labelControl; }

protected:
    ~LEditLookListDlg() override;

private:
    HRESULT RebuildWith(const RCPtr<LookList>& list, int32_t select);

    RCPtr<LButton> m_addButton;
    RCPtr<LButton> m_removeButton;
    RCPtr<LMultiColumnListBox> m_lookTable;
    RCPtr<LControl> m_labelControl;
};

} // namespace KX
