#pragma once
// KX::LNonClientListEditPanel ("Framework.NonClientListPanel"): the look editor's panel for the
// non-client list of a look, the docked parts drawn around the client part. It picks a named list
// or none, shows one docked part at a time (its docking sides, offsets, optional width and height,
// and its visual part in an embedded part editor), adds and removes docked parts and renames a
// named list from the name box's context menu.
//
// Lists and docked parts are shared values: every edit builds the parts anew and asks the
// registry for the list of those parts, an anonymous one ("*" name) unless a named list has them.
// In plain mode the panel edits an original look's list; in override mode the switch
// buttonOverrideNonClientList says whether the look puts a list of its own in place of its base
// look's. The owner loads the list with SetNonClientList, hears NID_VALUE_CHANGE (no payload)
// once per user change and reads the list back with GetNonClientList.

#include "KXFramework/ControlBase/Looks/NonClientList.h"
#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/NumericUpDown.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/SkinEditor/PartEditPanel.h"

namespace KX {

class LNonClientListEditPanel : public LViewWithHandler<LNonClientListEditPanel, LPanel> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.NonClientListPanel";
    static constexpr char kQualifiedClassName[] = "KX::LNonClientListEditPanel";
    static constexpr char16_t kNoListItem[] = u"<No NonClientList defined>";
    static constexpr char16_t kDockedPartItem[] = u"Docked Part %d";
    static constexpr char16_t kRenameItemLabel[] = u"Rename NonClientList...";
    static constexpr char16_t kRenameNotification[] = u"NID_RENAME_COMPONENT";
    // The count label's string: a format of one integer, the number of docked parts.
    static constexpr char16_t kCountLabelId[] = u"LABEL";
    // Raised by Initialize when the rename item's notification name cannot be bound.
    static constexpr char kRenameBindingError[] = "Failed Result : KXRESULT = 80004005 : "
                                                  "KX::LNonClientListEditPanel::Initialize : "
                                                  "ZirazoEditor/KXFramework/Controls/NonClientListEditPanel : Line 109";
    static constexpr double kOffsetLimit = 9999.0;

    LNonClientListEditPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    void ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                             const RCPtr<LNotification>& notification) override;
    // S_OK; the base's failure code; E_FAIL when binding raised a runtime error.
    HRESULT Initialize() override;
    // Takes the panel off the name box's event target, then detaches as every control does.
    HRESULT ReleaseInternalReferences() override;

    // Shows the list (none, EmptyNonClientList, or a list) in plain or override mode; overrideOn
    // is the switch's state in override mode for a list with docked parts. Sends nothing. 0.
    int SetNonClientList(const ConstRCPtr<LNonClientList>& list, bool overrideMode, bool overrideOn);
    // The current list; none in override mode while the switch is off. 0.
    int GetNonClientList(ConstRCPtr<LNonClientList>& list) const;
    // A second reference to the last docked part at the end, or the selected docked part taken
    // out; the new list is shown (not announced). Nothing happens without a list, without a docked
    // part, or (remove) without a selection. The result of SetNonClientList, or 1 for nothing.
    virtual int AddDockedPart();
    virtual int RemoveDockedPart();

    int OnOverrideOrExpandChange(const RCPtr<LNotificationDistributor>& distributor,
                                 const RCPtr<LNotification>& notification);
    int OnNonClientListSelectionChange(const RCPtr<LNotificationDistributor>& distributor,
                                       const RCPtr<LNotification>& notification);
    int OnDockedPartSelectionChange(const RCPtr<LNotificationDistributor>& distributor,
                                    const RCPtr<LNotification>& notification);
    int OnDockingValueChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnDockedPartButtonClick(const RCPtr<LNotificationDistributor>& distributor,
                                const RCPtr<LNotification>& notification);
    int OnRenameNonClientList(const RCPtr<LNotificationDistributor>& distributor,
                              const RCPtr<LNotification>& notification);

    const ConstRCPtr<LNonClientList>& GetCurrentList() const noexcept { return m_list; }
    bool IsOverrideMode() const noexcept { return m_overrideMode; }
    const RCPtr<LButton>& GetOverrideButton() const noexcept { return m_override; }
    const RCPtr<LComboBox>& GetNameBox() const noexcept { return m_nameBox; }
    const RCPtr<LButton>& GetExpandButton() const noexcept { return m_expand; }
    const RCPtr<LButton>& GetAddButton() const noexcept { return m_add; }
    const RCPtr<LButton>& GetRemoveButton() const noexcept { return m_remove; }
    const RCPtr<LComboBox>& GetDockedPartBox() const noexcept { return m_dockedPartBox; }
    const RCPtr<LLabel>& GetCountLabel() const noexcept { return m_countLabel; }
    const RCPtr<LPartEditPanel>& GetPartPanel() const noexcept { return m_partPanel; }
    const RCPtr<LControl>& GetDockingPanel() const noexcept { return m_docking; }
    // Sides in the order left, top, right, bottom, then width and height.
    enum Edge : int32_t { kLeft = 0, kTop, kRight, kBottom, kWidth, kHeight, kEdgeCount };
    const RCPtr<LButton>& GetEdgeButton(Edge edge) const noexcept { return m_edgeButtons[edge]; }
    const RCPtr<LNumericUpDown>& GetEdgeUpDown(Edge edge) const noexcept { return m_edgeUpDowns[edge]; }

protected:
    ~LNonClientListEditPanel() override;

private:
    void BindChildren();
    void ListenToChildren();
    void SetUpContextMenu();
    void FillNameBox();
    void ShowDockedPartCount(int32_t count);
    void ShowNoDockedParts();
    void ShowDockedParts();
    void ShowDockedPart(const LDockedPart& docked);
    int32_t SelectedDockedPart() const;
    int ShowEditedParts(const DockedPartList& parts);
    void SelectName(const WideString& name);
    bool IsOverrideOn() const { return m_override && m_override->IsChecked(); }
    bool IsSender(const RCPtr<LNotificationDistributor>& distributor, const LControl* control) const;

    RCPtr<LControl> m_header;
    RCPtr<LControl> m_nameAndButton;
    RCPtr<LControl> m_editArea;
    RCPtr<LControl> m_selectionRow;
    RCPtr<LButton> m_override;
    RCPtr<LComboBox> m_nameBox;
    RCPtr<LButton> m_expand;
    RCPtr<LButton> m_add;
    RCPtr<LComboBox> m_dockedPartBox;
    RCPtr<LLabel> m_countLabel;
    RCPtr<LButton> m_remove;
    RCPtr<LControl> m_docking;
    RCPtr<LPartEditPanel> m_partPanel;
    RCPtr<LButton> m_edgeButtons[kEdgeCount];
    RCPtr<LNumericUpDown> m_edgeUpDowns[kEdgeCount];
    ConstRCPtr<LNonClientList> m_list;
    bool m_overrideMode = false;
    bool m_updating = false;
    bool m_partShown = false;
    bool m_eventTargetHeld = false;
};

} // namespace KX
