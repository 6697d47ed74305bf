#pragma once
// KX::LDropDownControl: the abstract base of controls that own a drop-down part, a child that
// stays hidden while the control is closed and shows directly below the control, or above it
// when the window has more room there. It opens on a left press, lets the press on an open
// control close it for good, closes when the focus leaves, and chooses the side (PlaceDropDown).

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ViewWithHandler.h"

namespace KX {

inline constexpr WideChar NID_DROPDOWN_OPENING[] = u"NID_DROPDOWN_OPENING";

class LDropDownControl : public LViewWithHandler<LDropDownControl, LControl> {
public:
    static constexpr char kQualifiedClassName[] = "KX::LDropDownControl";
    // The room kept free between the drop-down part and the window's edges.
    static constexpr double kWindowMargin = 5.0;

    LDropDownControl(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // ------------------------------------------------------------ the drop-down's own slots
    virtual bool IsDroppedDown() const = 0;
    virtual HRESULT ShowDropDown(bool open) = 0;
    virtual RCPtr<LControl> GetDropDownControl() const = 0;
    // The height the drop-down part wants when that much room is free.
    virtual int32_t GetDropDownHeight(float availableSpace) const = 0;

    // ------------------------------------------------------------ control slots
    HRESULT SetFocus(bool first) override;
    void OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    HRESULT Initialize() override;
    HRESULT OnKillFocus() override;

    // Places the drop-down part below or above the control; 1 when the part's skin anchors it
    // elsewhere, E_FAIL without a part.
    HRESULT PlaceDropDown();

    // The room above and below the control inside its window, each less the margin.
    struct Room {
        double above = 0.0;
        double below = 0.0;
    };
    Room MeasureRoom() const;
    // Which side a part opens on: true below. The anchor's side when it has the room, else the
    // other side when that has it, else the side with more room (below on a tie).
    static bool ChooseBelow(bool anchorBelow, double want, const Room& room);
    // Closes the open drop-down whose part holds the control (the focus of a window that changes
    // size: the part was placed and sized for room the window no longer has); false for none.
    static bool CloseDropDownHolding(LControl* control);

protected:
    ~LDropDownControl() override;

    bool IsClosedByFocus() const noexcept { return m_closedByFocus; }

private:
    int OnMouseDownNotification(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    bool m_closedByFocus = false;
    bool m_swallowPress = false;
};

} // namespace KX
