#pragma once
// KX::LComboBox ("Framework.ComboBox", "Framework.ComboTextBox"): the choice control. It shows
// the text of the selected item and drops down its list box child "listBox" in menu mode; a
// skin may give it a text box child "textBox" to type a choice into. The items belong to the
// list box; the combo box keeps only the selected index next to the list's selection.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/DropDownControl.h"
#include "KXFramework/Controls/List/ListBox.h"
#include "KXFramework/Utilities/Storage/LRCPtrArray.h"

#include <vector>

namespace KX {

class LTextBox;

class LComboBox : public LViewWithHandler<LComboBox, LDropDownControl> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.ComboBox";
    static constexpr const char16_t* kSkinClassNames[] = {u"Framework.ComboBox", u"Framework.ComboTextBox"};
    static constexpr char kQualifiedClassName[] = "KX::LComboBox";

    enum Look : int32_t {
        kClosed = 0,
        kClosedFocused = 1,
        kClosedHover = 2,
        kClosedHoverFocused = 3,
        kOpenFocused = 4,
        kOpenHoverFocused = 5,
        kDisabled = 6,
        kLookCount = 7,
    };
    static int32_t ChooseLook(bool enabled, bool open, bool focus, bool hover);

    LComboBox(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // ------------------------------------------------------------ the combo box's own slots
    virtual HRESULT SetItemCount(int32_t count);
    virtual HRESULT SetItems(const std::vector<WideString>& texts);
    virtual HRESULT SetItemTexts(const RCPtr<LRCPtrArray<LRefCountedObject>>& items);
    // The selected index afterwards.
    virtual int32_t SetSelectedIndex(int32_t index);
    virtual HRESULT UpdateComboLook();

    // ------------------------------------------------------------ drop-down and control slots
    bool IsDroppedDown() const override;
    HRESULT ShowDropDown(bool open) override;
    RCPtr<LControl> GetDropDownControl() const override;
    int32_t GetDropDownHeight(float availableSpace) const override;
    // True when the shown text changed.
    bool SetText(const Text& text) override;
    // The chosen item's whole text when the closed box cuts it off, else the tool-tip text.
    Text GetToolTipText() const override;
    void OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    Text GetLookName(uint32_t index) const override;
    // Never: a choice takes the pointer anywhere within its rectangle, however little of it its
    // look draws (a transparent skin over a panel's artwork draws only the text).
    bool IsTransparentAt(PointT<double> point) override;
    HRESULT OnKeyHook(const RCPtr<LKeyParam>& key) override;
    HRESULT OnKeyDown(const RCPtr<LKeyParam>& key) override;
    [[nodiscard]] HRESULT Initialize() override;
    HRESULT ApplyCreateParams() override;
    void PostInitialize() override;

    // ------------------------------------------------------------ items and selection
    HRESULT OpenDropDownList(bool open);
    RCPtr<LListBox> GetListBox() const;
    RCPtr<LTextBox> GetTextBox() const;
    bool HasTextBox() const;
    const LListBox::Item& GetItem(int32_t index) const;
    int32_t InsertItem(int32_t index, const RCPtr<LRefCountedObject>& item);
    int32_t AddString(const WideString& text);
    HRESULT SetItemString(int32_t index, const WideString& text);
    HRESULT SetTextBoxReadOnly(bool readOnly);
    int32_t GetSelectedIndex() const noexcept { return m_selectedIndex; }
    int32_t GetInitialSelectedIndex() const noexcept { return m_initialSelectedIndex; }
    PointT<double> GetPressPoint() const noexcept { return m_pressPoint; }

    // A text set or typed that matches no item is appended and selected. Owners set it.
    bool m_addsTypedText = false;

protected:
    ~LComboBox() override;

private:
    int OnListVisibilityChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnListItemActivated(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnTextBoxValidating(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnTextBoxValidated(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnTextBoxTextChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnTextBoxFocusChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    void SizeOpeningList(LListBox& list);
    void SelectShownTextInList(LListBox& list);
    // Selects a typed or set text, appending it when the combo box adds typed texts.
    void SelectText(const WideString& text);
    void FitListLimits(LListBox& list);
    void RegisterTextBoxNotifications();

    RCPtr<LListBox> m_listBox;
    int32_t m_selectedIndex = -1;
    int32_t m_initialSelectedIndex = 0;
    PointT<double> m_pressPoint;
};

} // namespace KX
