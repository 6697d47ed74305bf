#pragma once
// KX::LPanel: the container the application builds its views from, a scroll view (its children
// "hBar", "vBar" and "corner" scroll a content larger than the panel). It adds keyboard handling
// between its children: a key the focused control leaves is offered to the other children of each
// enclosing panel in turn before it reaches the application's global hot keys. Tab is the control
// base's: it cycles among the focus control's siblings, and Ctrl+Tab moves to the next panel, so
// that a player walks one section at a time and climbs a level when the section is done.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/ScrollView.h"
#include "KXFramework/Controls/Scrollbar.h"

namespace KX {

inline constexpr WideChar kPanelClassName[] = u"Framework.Panel";
inline constexpr WideChar kScrollChannelClassName[] = u"Framework.ScrollChannel";
inline constexpr WideChar kComboSliderDropDownPanelClassName[] = u"Framework.ComboSlider.DropDownPanel";
inline constexpr WideChar kCenteredSliderBoundsClassName[] = u"Framework.CenteredSliderBounds";

class LPanel : public LViewWithHandler<LPanel, LScrollView> {
public:
    using Base = LScrollView;

    LPanel(LControl* parent, const Text& name);

    // A key the focused child left: offered to the other children, then passed up; at the top
    // it goes to the application's global hot keys.
    HRESULT OnKeyDown(const RCPtr<LKeyParam>& key) override;
    [[nodiscard]] HRESULT Initialize() override;

    bool HasPanelHandlers() const noexcept { return static_cast<bool>(m_handler); }

protected:
    ~LPanel() override;

private:
    // NID_SIBLING_KEY from the parent: the key goes on to this panel's own children.
    int OnParentSiblingKey(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    // Whether one of the children registered here for sibling keys took the key.
    bool OfferToChildren(const RCPtr<LKeyParam>& key);
    HRESULT RegisterParentSiblingKey();
};

} // namespace KX
