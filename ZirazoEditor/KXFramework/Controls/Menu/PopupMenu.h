#pragma once
// KX::LPopupMenu: shows a menu descriptor as rows and lets the user choose one. It is a checked
// list box in menu mode: moving over a row selects it, releasing the left button activates it.
// Rows show the item's label, its check mark, its hot-key text and, for a submenu item, the
// submenu looks; a submenu opens as a second popup, a child of the first, beside its item.
// Choosing an item delivers the notification named by the item to the menu's receiver (usually
// the posting receiver of a root window's queue), with a KX::LMenuActivationParam.
//
// A popup works on its own deep copy of the menu it is given; a submenu popup shows the very
// item of its parent's copy whose items it lists.

#include "KXFramework/ControlBase/Control/ChildPopups.h"
#include "KXFramework/ControlBase/Control/EventParams.h"
#include "KXFramework/ControlBase/Control/MenuItemUpdater.h"
#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/List/CheckedListBox.h"
#include "KXFramework/Controls/List/CheckedListBoxItem.h"
#include "KXFramework/ControlBase/Descriptors/MenuDescriptor.h"

namespace KX {

class LNotificationQueue;

// The payload of a chosen item's notification: the menu shown where the choice was made and
// the item's position in it (-1 for none).
class LMenuActivationParam : public virtual LRefCountedObject {
    KX_POOLED_RECORD(LMenuActivationParam, 4)

public:
    static RCPtr<LMenuActivationParam> Create(const RCPtr<LMenuDescriptor>& menu, int32_t index);

    RCPtr<LMenuDescriptor> m_menu;
    int32_t m_index = -1;

protected:
    LMenuActivationParam(const RCPtr<LMenuDescriptor>& menu, int32_t index) : m_menu(menu), m_index(index) {}
    ~LMenuActivationParam() override = default;
};

// A row of a popup menu; its class marks the row as a menu row.
class LMenuListBoxItem : public LCheckedListBoxItem {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.MenuItem";
    static constexpr char kQualifiedClassName[] = "KX::LMenuListBoxItem";

    LMenuListBoxItem(LControl* parent, const Text& name) : LCheckedListBoxItem(parent, name) {}

    // A disabled item keeps its row disabled whatever the row's own rules enable.
    void SetItemEnabled(bool enabled);
    bool IsItemEnabled() const noexcept { return m_itemEnabled; }
    void SetEnabled(bool enabled) override;

protected:
    ~LMenuListBoxItem() override = default;

private:
    bool m_itemEnabled = true;
};

class LPopupMenu : public LViewWithHandler<LPopupMenu, LCheckedListBox>, public IContextMenuPopup {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.PopupMenu";
    static constexpr char kQualifiedClassName[] = "KX::LPopupMenu";
    // How long the pointer rests before a submenu opens or an open one closes.
    static constexpr uint32_t kHoverDelayMs = 250;
    // The check box's looks: off, on, and on in a hovered row.
    static constexpr int32_t kCheckOffLook = 0;
    static constexpr int32_t kCheckOnLook = 7;
    static constexpr int32_t kCheckOnHoverLook = 8;

    LPopupMenu(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // ------------------------------------------------------------ the popup's own slot
    // The width the row of an item needs: its text and hot-key text measured, plus the margin.
    virtual int32_t MeasureMenuItemWidth(int32_t index) const;

    // ------------------------------------------------------------ control and list slots
    HRESULT SetFocus(bool first) override;
    void OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    HRESULT ApplyDescriptor(const ConstRCPtr<LControlDescriptor>& descriptor) override;
    // A press on the popup never moves the keyboard focus.
    HRESULT TakeFocusOnClick(const RCPtr<LControl>& clicked) override;
    void OnMouseMoveHook(const RCPtr<LPointWithModifiersParam>& move) override;
    HRESULT SetScaleXY(double x, double y) override;
    HRESULT OnKeyHook(const RCPtr<LKeyParam>& key) override;
    void OnIdle() override;
    HRESULT Initialize() override;
    void PostInitialize() override;
    void OnSelectionChanged() override;
    bool OnItemActivated() override;
    HRESULT CreateItemControls() override;
    HRESULT GetItemControl(int32_t item, int32_t& row) override;
    int32_t GetTotalItemsHeight() const override;
    bool IsItemSelectable(int32_t index) const override;
    // E_NOTIMPL: the rows of a menu are never reordered.
    HRESULT SwapItems(int32_t a, int32_t b) override;
    int32_t MeasureItemWidth(int32_t index) const override;

    // ------------------------------------------------------------ menu, receiver, states
    // E_INVALIDARG for none; shows a private deep copy with its hot-key texts filled.
    HRESULT SetMenuDescriptor(const RCPtr<LMenuDescriptor>& menu) override;
    // The menu shown (the popup's own copy); empty when none.
    const RCPtr<LMenuDescriptor>& GetMenuDescriptor() const noexcept { return m_menu; }
    // E_INVALIDARG for none; E_FAIL when a receiver is set already (the first one stays).
    HRESULT SetMenuReceiver(const RCPtr<LNotificationQueue>& queue);
    // Any receiver, such as a control's event target; the same refusals.
    HRESULT SetMenuReceiverDirect(const RCPtr<LNotificationReceiver>& receiver) override;
    // The receiver when set; else the nearest ancestor that is not a popup menu.
    RCPtr<LNotificationReceiver> GetMenuReceiver() const;
    HRESULT SetMenuItemUpdater(const RCPtr<LMenuItemUpdater>& updater);
    const RCPtr<LMenuItemUpdater>& GetMenuItemUpdaterLink() const noexcept { return m_itemUpdater; }
    // Asks the updater's control for the state of every plain item. 0.
    HRESULT UpdateItemStates();
    // E_INVALIDARG past the items; 1 when nothing changes.
    HRESULT SetItemInfo(int32_t index, const MenuItemInfo& info);
    // Fills the empty hot-key texts of the menu's items from the hot-key tables; E_FAIL without
    // a menu, without a receiver, or with an explicit receiver and no root window.
    HRESULT FillHotKeyTexts(const RCPtr<LMenuDescriptor>& menu);
    HRESULT RebuildItems();
    // Builds the menu from the popup's own string table; 1 without one, E_INVALIDARG when the
    // table yields no menu.
    HRESULT LoadMenuFromStringTable();

    // ------------------------------------------------------------ submenus and closing
    // E_INVALIDARG for an index that is not an item with items; E_FAIL when the submenu control
    // is not a popup menu.
    HRESULT OpenSubMenu(int32_t index);
    HRESULT CloseSubMenu();
    // Closes the whole chain: the request climbs to the top popup, which leaves its parent.
    HRESULT CloseMenu();
    // Escape in the popup of a combo menu, which does not close itself: the menu button closes it.
    void CloseOwningComboMenu();
    // Shows the popup at the mouse, inside the window, with the focus.
    HRESULT ShowAtMousePosition() override;
    void AnnounceOpenedTo(LControl& owner) override;
    bool IsSubMenu() const;
    // Whether the popup is one of the open submenus below this one or one of its popup ancestors.
    bool IsInMenuChain(const LPopupMenu* popup) const;
    const RCPtr<LPopupMenu>& GetOpenSubMenu() const noexcept { return m_openSubMenu; }
    const RCPtr<LMenuDescriptor>& GetOpenSubMenuItem() const noexcept { return m_openSubMenuItem; }
    bool IsHoverTimerRunning() const noexcept { return m_hoverTimerRunning; }
    void SetAutoClose(bool autoClose) noexcept { m_autoClose = autoClose; }
    bool IsAutoClose() const noexcept { return m_autoClose; }
    bool IsClosing() const noexcept { return m_closing; }
    bool IsRescalePending() const noexcept { return m_rescalePending; }
    int32_t GetSeparatorHeight() const noexcept { return m_separatorHeight; }
    int32_t GetSeparatorCount() const noexcept { return m_separatorCount; }
    // Lets the separator height and count be given without rows (measures of the list).
    void SetSeparatorMetrics(int32_t height, int32_t count) noexcept;

protected:
    ~LPopupMenu() override;

private:
    int OnItemHoverChanged(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    // A submenu popup shows the parent's item at the index.
    HRESULT ShowParentItem(int32_t index);
    void ReselectSubMenuItem();
    void StartHoverTimer();
    void StopHoverTimer();
    bool IsMouseOverRow(int32_t item) const;
    HRESULT ActivateMenuItem(const RCPtr<LMenuItemDescriptor>& item);
    void OpenSubMenuFromKeys(int32_t index);
    void PlaceSubMenu(LPopupMenu& submenu, int32_t index);
    void HandCaptureOver(PointT<int32_t> point);
    void UpdateSizeLimits();
    LPopupMenu* ParentPopup() const;
    LPopupMenu* TopPopup();
    RCPtr<LMenuItemDescriptor> MenuItem(int32_t index) const;
    uint32_t Now() const;

    RCPtr<LMenuDescriptor> m_menu;
    RCPtr<LPopupMenu> m_openSubMenu;
    RCPtr<LMenuDescriptor> m_openSubMenuItem;
    RCPtr<LNotificationReceiver> m_receiver;
    RCPtr<LMenuItemUpdater> m_itemUpdater;
    bool m_hoverTimerRunning = false;
    uint32_t m_hoverStart = 0;
    bool m_suppressFocusClose = false;
    bool m_autoClose = true;
    bool m_closing = false;
    bool m_rescalePending = false;
    int32_t m_separatorHeight = 0;
    int32_t m_separatorCount = 0;
};

} // namespace KX
