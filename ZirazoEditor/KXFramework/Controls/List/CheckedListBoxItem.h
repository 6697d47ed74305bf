#pragma once
// KX::LCheckedListBoxItem ("Framework.CheckedListBoxItem", "Framework.ListBoxItemWithIcons"): a list
// row with a check box child "checkBox". It is the row of the checked list box, the tree view and
// the popup menu. The row shows its hover look while the mouse is over its check box.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/List/ListBoxItem.h"

namespace KX {

class LCheckedListBoxItem : public LViewWithHandler<LCheckedListBoxItem, LListBoxItem> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.CheckedListBoxItem";
    static constexpr const char16_t* kSkinClassNames[] = {u"Framework.CheckedListBoxItem", u"Framework.ListBoxItemWithIcons"};
    static constexpr char kQualifiedClassName[] = "KX::LCheckedListBoxItem";

    LCheckedListBoxItem(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // Shows the look on the item and, once the item is created and the check box follows looks,
    // on the check box; true when no step failed.
    virtual bool ShowLookWithCheckBox(int32_t look, bool flag);

    HRESULT Initialize() override;
    HRESULT SetItem(const LListBox::Item& record, bool updateNow) override;

    // 1 before the item is created.
    HRESULT ShowCheckBoxLook(int32_t look, bool flag);
    const RCPtr<LControl>& GetCheckBox() const noexcept { return m_checkBox; }
    void SetCheckBoxFollowsLooks(bool follows) noexcept { m_checkBoxFollowsLooks = follows; }
    bool IsCheckBoxFollowingLooks() const noexcept { return m_checkBoxFollowsLooks; }
    bool SetsCheckBoxText() const noexcept { return m_setCheckBoxText; }

protected:
    ~LCheckedListBoxItem() override;

private:
    int OnCheckBoxHoverChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    void HideCheckBoxForEmptyRecord();

    RCPtr<LControl> m_checkBox;
    bool m_checkBoxFollowsLooks = false;
    bool m_setCheckBoxText = false;
};

} // namespace KX
