#pragma once
// KX::LComboMenu: a button-like control that drops down its child "popupMenu". It opens, places
// and closes the popup and keeps its own look; the owner gives the popup its menu and receiver.
// Beside each other in one parent, combo menus behave as a menu bar: while one is open, moving
// the pointer onto another opens that one instead.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/DropDownControl.h"

namespace KX {

class LComboMenu : public LViewWithHandler<LComboMenu, LDropDownControl> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.ComboMenu";
    static constexpr char kQualifiedClassName[] = "KX::LComboMenu";
    // Looks.
    static constexpr int32_t kLookNormal = 0;
    static constexpr int32_t kLookHover = 1;
    static constexpr int32_t kLookOpen = 2;
    static constexpr int32_t kLookDisabled = 3;

    LComboMenu(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // ------------------------------------------------------------ drop-down slots
    bool IsDroppedDown() const override { return IsMenuOpen(); }
    HRESULT ShowDropDown(bool open) override { return ShowMenu(open); }
    RCPtr<LControl> GetDropDownControl() const override;
    int32_t GetDropDownHeight(float availableSpace) const override;

    // ------------------------------------------------------------ control slots
    void OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    HRESULT Initialize() override;
    void PostInitialize() override;
    // A focused, closed menu opens on Return, Space or Down, as a desktop menu button does; the
    // popup then holds the focus and takes the arrows, Return and Escape.
    HRESULT OnKeyHook(const RCPtr<LKeyParam>& key) override;

    // The popup exists, is visible and has a size.
    bool IsMenuOpen() const;
    // E_FAIL without a popup.
    HRESULT ShowMenu(bool open);
    double GetMenuOffsetX() const noexcept { return m_menuOffsetX; }

protected:
    ~LComboMenu() override;

private:
    int OnMenuVisibilityChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnMenuItemActivated(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    void ShowRestingLook();
    void TakeOverFromOpenSibling();
    void PlacePopupInsideRoot();
    void FitPopupIntoRoom();

    double m_menuOffsetX = 0.0;
    PointT<double> m_pressPoint{0.0, 0.0};
};

} // namespace KX
