#pragma once
// KX::LCheckedListBox: a list box whose every item carries a check state and an optional icon.
// Each row (a KX::LCheckedListBoxItem) has a button child "checkBox" that the list keeps in step
// with the item shown in the row; presses of the box become check changes, reported with
// NID_ITEM_CHECK_CHANGE (auto-toggle) or NID_ITEM_CHECKBOX_CLICKED (click mode).
//
// The list keeps its own, larger records; the list box reaches them only through the record
// operations, so check states and icons travel with their items through insertions, removals,
// swaps and sorts, and the checked count follows every one of them.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/List/ListBox.h"
#include "KXFramework/Utilities/Graphics/Bitmap.h"
#include "KXFramework/Utilities/Storage/ConstRCPtrArray.h"

#include <vector>

namespace KX {

class LButton;
class LCheckedListBoxItem;

inline constexpr WideChar NID_ITEM_CHECK_CHANGE[] = u"NID_ITEM_CHECK_CHANGE";
inline constexpr WideChar NID_ITEM_CHECKBOX_CLICKED[] = u"NID_ITEM_CHECKBOX_CLICKED";

// An item index with an optional data object.
class LIndexedDataParam : public virtual LRefCountedObject {
public:
    LIndexedDataParam(const RCPtr<LRefCountedObject>& data, int32_t index) : m_data(data), m_index(index) {}

    // "LIndexedDataParam: Index = %d, Data = " and the data object's own text.
    StringT<char16_t, char> ToString() const override;

    RCPtr<LRefCountedObject> m_data;
    int32_t m_index = -1;

protected:
    ~LIndexedDataParam() override = default;
};

// The payload of the check-box notifications: the index, no data and the box's value.
class LIndexedDataWithValueParam : public LIndexedDataParam {
public:
    LIndexedDataWithValueParam(const RCPtr<LRefCountedObject>& data, int32_t index, double value)
        : LIndexedDataParam(data, index), m_value(value) {}

    // The indexed text, then " Value = " and the value.
    StringT<char16_t, char> ToString() const override;

    double m_value = 0.0;

protected:
    ~LIndexedDataWithValueParam() override = default;
};

class LCheckedListBox : public LViewWithHandler<LCheckedListBox, LListBox> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.CheckedListBox";
    static constexpr const char16_t* kSkinClassNames[] = {u"Framework.CheckedListBox", u"Framework.ListBoxWithIcons",
        u"Framework.CheckedListboxNoScroll"};
    static constexpr char kQualifiedClassName[] = "KX::LCheckedListBox";
    // The look whose visual parts become the item icons.
    static constexpr int32_t kIconLook = 3;

    // The list box's record plus the check state and the item's own icon. Copying shares the
    // text and the icon.
    struct CheckedItem : LListBox::Item {
        bool checked = false;
        ConstRCPtr<LBitmap> icon;
    };

    LCheckedListBox(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // ------------------------------------------------------------ the checked list's own slots
    // Switches between check change mode (on) and click mode (off).
    virtual void SetCheckBoxesAutoToggle(bool on);
    virtual void UpdateCheckedCount();
    // Unchecked access: 0 <= index < item count.
    virtual CheckedItem& GetCheckedItem(int32_t index);

    // ------------------------------------------------------------ list box and control slots
    HRESULT Initialize() override;
    int32_t GetItemCount() const override;
    int32_t SetItemCount(int32_t count) override;
    Item& GetItemRecord(int32_t index) override;
    const Item& GetItemRecord(int32_t index) const override;
    HRESULT InsertItemRecord(int32_t index) override;
    HRESULT EraseItemRecord(int32_t index) override;
    HRESULT SwapItems(int32_t a, int32_t b) override;
    HRESULT CreateItemControls() override;
    HRESULT GetItemControl(int32_t item, int32_t& row) override;

    // ------------------------------------------------------------ check states and icons
    // False out of range.
    bool IsItemChecked(int32_t index) const;
    // Nothing out of range or when unchanged; otherwise the count follows and the row refreshes.
    void SetItemChecked(int32_t index, bool checked);
    int32_t GetCheckedCount() const noexcept { return m_checkedCount; }
    // The skin's icons, cycling by index, when there are any; else the item's own.
    ConstRCPtr<LBitmap> GetItemIcon(int32_t index) const;
    // E_FAIL out of range. The icon stays with the record; a row shows it once it exists.
    HRESULT SetItemIcon(int32_t index, const ConstRCPtr<LBitmap>& icon);
    void SetCheckBoxesPassive(bool passive);
    bool AreCheckBoxesPassive() const noexcept { return m_passive; }
    bool IsAutoToggle() const noexcept { return m_autoToggle; }
    // 16 x 16 and E_FAIL without rows; else the first row's check box, rounded.
    HRESULT GetCheckBoxSize(int32_t& width, int32_t& height) const;
    uint32_t GetIconCount() const noexcept { return m_icons.GetCount(); }

protected:
    ~LCheckedListBox() override;

    // The "checkBox" of a row as a button; null when the row has none.
    static LButton* CheckBoxOf(const LControl* row);

private:
    int OnCheckBoxValueChanged(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnCheckBoxClicked(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int HandleCheckBoxPress(const RCPtr<LNotificationDistributor>& distributor, const WideChar* notificationName);
    void ListenToCheckBox(LButton& box, bool autoToggle);
    // Sets the box's value without the change coming back as the user's.
    void SetCheckBoxValueQuietly(LButton& box, double value);
    static void SetCheckBoxIcon(LButton& box, const ConstRCPtr<LBitmap>& icon);
    void LoadIconsFromSkin();

    std::vector<CheckedItem> m_checkedItems;
    bool m_passive = false;
    bool m_autoToggle = true;
    int32_t m_checkedCount = 0;
    ConstRCPtrArray<LBitmap> m_icons;
};

} // namespace KX
