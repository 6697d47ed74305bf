#pragma once
// KX::LCheckedComboBox ("Framework.CheckedComboBox", "Framework.ComboBoxWithIcons"): a combo box
// whose drop-down list is a checked list box and which carries a button "checkBox" beside its
// text. As a filter it shows its signalled looks (7 to 13) while anything is checked, passes every
// check change on, and a three-state box shows none, some or all checked; with icons in the list
// the box turns passive and shows the selected item's icon and check state.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/List/ComboBox.h"

namespace KX {

class LBitmap;
class LButton;
class LCheckedListBox;

class LCheckedComboBox : public LViewWithHandler<LCheckedComboBox, LComboBox> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.CheckedComboBox";
    static constexpr const char16_t* kSkinClassNames[] = {u"Framework.CheckedComboBox", u"Framework.ComboBoxWithIcons"};
    static constexpr char kQualifiedClassName[] = "KX::LCheckedComboBox";
    static constexpr char16_t kCheckBoxName[] = u"checkBox";
    // Added to a look while at least one item is checked.
    static constexpr int32_t kSignalledLooks = 7;
    static constexpr const char16_t* kLookNames[] = {u"CHECKED_COMBO_CLOSED", u"CHECKED_COMBO_CLOSED_FOCUSED",
        u"CHECKED_COMBO_CLOSED_HOVER", u"CHECKED_COMBO_CLOSED_HOVER_FOCUSED", u"CHECKED_COMBO_OPEN_FOCUSED",
        u"CHECKED_COMBO_OPEN_HOVER_FOCUSED", u"CHECKED_COMBO_DISABLED", u"CHECKED_COMBO_SIGNALED_CLOSED",
        u"CHECKED_COMBO_SIGNALED_CLOSED_FOCUSED", u"CHECKED_COMBO_SIGNALED_CLOSED_HOVER",
        u"CHECKED_COMBO_SIGNALED_CLOSED_HOVER_FOCUSED", u"CHECKED_COMBO_SIGNALED_OPEN_FOCUSED",
        u"CHECKED_COMBO_SIGNALED_OPEN_HOVER_FOCUSED", u"CHECKED_COMBO_SIGNALED_DISABLED"};

    LCheckedComboBox(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // ------------------------------------------------------------ the checked combo's own slot
    // A program's check: no notification; the looks and the three-state box follow the count.
    virtual void SetItemChecked(int32_t index, bool checked);

    // ------------------------------------------------------------ combo box and control slots
    Text GetLookName(uint32_t index) const override;
    // E_FAIL when "listBox" is no checked list box.
    HRESULT Initialize() override;
    void PostInitialize() override;
    HRESULT SetItemCount(int32_t count) override;
    // The box shows the item's check state and icon.
    int32_t SetSelectedIndex(int32_t index) override;
    HRESULT UpdateComboLook() override;

    // ------------------------------------------------------------ the parts
    RCPtr<LButton> GetCheckBox() const;
    // Whether the box is a multi-state button.
    bool IsCheckBoxMultiState() const;
    HRESULT GetCheckBoxSize(int32_t& width, int32_t& height) const;
    const RCPtr<LCheckedListBox>& GetCheckedListBox() const noexcept { return m_checkedListBox; }
    bool IsCheckBoxPassive() const noexcept { return m_checkBoxPassive; }
    // The box beside the text only shows its state and icon; a click does not toggle it.
    void SetCheckBoxPassive(bool passive);
    // The icon shown in the check box of the drop-down list's item; E_FAIL out of range.
    HRESULT SetItemIcon(int32_t index, const ConstRCPtr<LBitmap>& icon);

protected:
    ~LCheckedComboBox() override;

private:
    int OnItemCheckChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    // A three-state box shows none (0), some (0.5) or all (1) of the items checked.
    void ShowCheckedShare(int32_t checked, int32_t count);
    void ShowIconOnCheckBox(const ConstRCPtr<LBitmap>& icon);

    RCPtr<LCheckedListBox> m_checkedListBox;
    bool m_checkBoxPassive = false;
};

} // namespace KX
