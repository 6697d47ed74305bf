// The combo menu: opening, placing and closing its popup, its looks and menu-bar tracking.

#include "KXFramework/Controls/Menu/ComboMenu.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/ControlBase/Windowing/KeyParam.h"
#include "KXFramework/Controls/List/ListBox.h"
#include "KXFramework/Controls/Menu/PopupMenu.h"

#include <algorithm>
#include <cmath>

namespace KX {

using namespace ControlConditions;

LComboMenu::~LComboMenu() = default;

// The base class is set up first, then the popup child reports here: its visibility changes
// restyle this control, and an activated item closes the popup. A failed base initialization
// leaves nothing registered.
HRESULT LComboMenu::Initialize()
{
    if (LDropDownControl::Initialize() < 0)
        return E_FAIL;
    CreateHandler();
    const RCPtr<LPopupMenu> popup = GetPopupMenu();
    const RCPtr<LNotificationDistributor> source(popup.Get());
    m_handler->RegisterNotification(&LComboMenu::OnMenuVisibilityChange, source, NID_VISIBLITY_CONDITION_CHANGE);
    m_handler->RegisterNotification(&LComboMenu::OnMenuItemActivated, source, NID_ITEM_ACTIVATED);
    // With automatic closing off, hiding the popup is done here, by ShowMenu(false) and
    // OnMenuItemActivated.
    if (popup)
        popup->SetAutoClose(false);
    return S_OK;
}

// Remembers the popup's horizontal offset before PlacePopupInsideRoot has moved it. Placement
// starts from this value at each opening, so a shift made for one opening does not add up with the
// next.
void LComboMenu::PostInitialize()
{
    LDropDownControl::PostInitialize();
    PositionPlacement position;
    SizePlacement size;
    if (const RCPtr<LPopupMenu> popup = GetPopupMenu(); popup && Succeeded(popup->GetPlacement(0, position, size)))
        m_menuOffsetX = position.absOffset;
}

RCPtr<LControl> LComboMenu::GetDropDownControl() const
{
    return RCPtr<LControl>(GetPopupMenu().Get());
}

int32_t LComboMenu::GetDropDownHeight(float availableSpace) const
{
    const RCPtr<LPopupMenu> popup = GetPopupMenu();
    return popup ? popup->GetHeightForRows(availableSpace) : 0;
}

bool LComboMenu::IsMenuOpen() const
{
    const RCPtr<LPopupMenu> popup = GetPopupMenu();
    return popup && popup->IsDisplayed(false) && popup->GetSize().x > 0 && popup->GetSize().y > 0;
}

void LComboMenu::ShowRestingLook()
{
    ShowLook(IsHovered() ? kLookHover : kLookNormal);
}

// A popup that would leave the root control on the right moves left until it ends at the edge;
// one that would start left of the root stays where it is.
void LComboMenu::PlacePopupInsideRoot()
{
    const RCPtr<LPopupMenu> popup = GetPopupMenu();
    const LControl* root = GetRootControl();
    if (!popup || !root)
        return;
    double x = m_menuOffsetX;
    // The popup's left edge in root coordinates. With a root 800 wide, this control at 700, offset
    // 0 and a popup 150 wide, the popup would end at 850; inside becomes 650 and x becomes 650 -
    // 700 = -50. A popup wider than the root gets inside = 0 and starts at the root's left edge.
    const double rootX = GetRootPosition().x - root->GetRootPosition().x + x;
    const double width = popup->GetSize().x;
    if (rootX + width > root->GetSize().x) {
        const double inside = std::max(0.0, root->GetSize().x - width);
        x += inside - rootX;
    }
    PositionPlacement position;
    SizePlacement size;
    // Comparing with the current placement also moves a popup back once an earlier shift is no
    // longer needed, and leaves the layout alone when nothing changed.
    if (Succeeded(popup->GetPlacement(0, position, size)) && position.absOffset != x) {
        position.absOffset = x;
        popup->SetPlacement(0, position, size);
    }
}

// A menu taller than the room on its side of the button keeps the whole rows that fit there and
// scrolls to the others: the window would cut its end off.
void LComboMenu::FitPopupIntoRoom()
{
    const RCPtr<LPopupMenu> popup = GetPopupMenu();
    PositionPlacement position;
    SizePlacement size;
    if (!popup || Failed(popup->GetPlacement(1, position, size)))
        return;
    const Room room = MeasureRoom();
    // The vertical anchor tells the side: 0 is read as hanging below the control, another value as
    // standing above it.
    const double available = position.anchor == 0.0f ? room.below : room.above;
    if (available <= 0.0 || popup->GetSize().y <= available)
        return;
    // The height the popup needs outside its visual part -1. For a popup 300 high whose part is
    // 290 high this is 10, so in a room of 205 the rows may use 195.
    const double frame = popup->GetSize().y - popup->GetVisualPartRect(-1).height;
    size = {kSizeSelf, Text(), 0.0f, double(popup->GetHeightForRows(std::max(0.0, available - frame)))};
    popup->SetPlacement(1, position, size);
}

// Closing hides the popup and restores the resting look. Opening places the popup before showing
// it, so that it first appears where it belongs, and then gives it the focus.
HRESULT LComboMenu::ShowMenu(bool open)
{
    const RCPtr<LPopupMenu> popup = GetPopupMenu();
    if (!popup)
        return E_FAIL;
    // Keeps this control alive while the popup calls below send notifications that may release it.
    const RCPtr<LControl> self(this);
    if (!open) {
        popup->SetVisible(false);
        ShowRestingLook();
        return S_OK;
    }
    // The popup is kept between openings: the row chosen last would stay selected, and pointing
    // at it again, no change of selection, would never open its submenu.
    popup->ClearSelection();
    // The order matters: FitPopupIntoRoom reads the popup's vertical placement and size, so it has
    // to follow PlaceDropDown.
    PlacePopupInsideRoot();
    PlaceDropDown();
    FitPopupIntoRoom();
    popup->SetVisible(true);
    popup->SetFocus(true);
    ShowLook(kLookOpen);
    // The mouse button is still down, so the popup takes over the running press: the user can drag
    // to an item and release there. The point was stored by OnConditionsChanged, relative to the
    // popup.
    if ((GetConditions() & kLeftPressed) != 0)
        popup->BeginCapture(1, int32_t(std::round(m_pressPoint.x)), int32_t(std::round(m_pressPoint.y)));
    return S_OK;
}

// S_FALSE leaves the key to others. An open menu is passed over because its popup has the focus
// and handles the keys.
HRESULT LComboMenu::OnKeyHook(const RCPtr<LKeyParam>& key)
{
    if (!key || IsMenuOpen())
        return S_FALSE;
    switch (key->m_key.PressCode()) {
    case KeyCode::KeyDownCode(VirtualKeys::kReturn):
    case KeyCode::KeyDownCode(VirtualKeys::kSpace):
    case KeyCode::KeyDownCode(VirtualKeys::kDown):
        ShowMenu(true);
        return S_OK;
    default:
        return S_FALSE;
    }
}

// Keeps the look right also when the popup is shown or hidden by something other than ShowMenu.
int LComboMenu::OnMenuVisibilityChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    if (IsMenuOpen())
        ShowLook(kLookOpen);
    else
        ShowRestingLook();
    return 0;
}

int LComboMenu::OnMenuItemActivated(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    if (const RCPtr<LPopupMenu> popup = GetPopupMenu())
        popup->SetVisible(false);
    ShowRestingLook();
    return 1;
}

// Menu-bar tracking: the sibling whose menu is open hands it over to this one.
void LComboMenu::TakeOverFromOpenSibling()
{
    LControl* parent = GetParent();
    if (!parent)
        return;
    RCPtr<LComboMenu> open;
    // Counts down and stops at the first open sibling; the reference keeps that sibling alive
    // while it is being closed.
    for (uint32_t index = parent->GetChildCount(); index-- > 0 && !open;) {
        auto* sibling = dynamic_cast<LComboMenu*>(parent->GetChildAt(index).Get());
        if (sibling && sibling->IsMenuOpen())
            open = RCPtr<LComboMenu>(sibling);
    }
    // This menu may itself be the open one, and then there is nothing to take over.
    if (!open || open.Get() == this)
        return;
    // The sibling closes first, so that the focus ends in the popup opened last.
    open->ShowMenu(false);
    ShowMenu(true);
}

void LComboMenu::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    if (conditions) {
        const RCPtr<LControl> self(this);
        const uint32_t previous = uint32_t(conditions->m_previousConditions);
        const uint32_t current = uint32_t(conditions->m_currentConditions);
        if (IsEnabled(true)) {
            if (IsMenuOpen())
                ShowLook(kLookOpen);
            else
                ShowLook((current & kHover) != 0 ? kLookHover : kLookNormal);
            // Reacts to the pointer entering, not to its staying: a later change of conditions
            // under a resting pointer takes over nothing.
            if ((current & kHover) != 0 && (previous & kHover) == 0)
                TakeOverFromOpenSibling();
        } else {
            ShowLook(kLookDisabled);
        }
        const RCPtr<LPopupMenu> popup = GetPopupMenu();
        // Stored at the moment the button goes down, in the popup's coordinates: a press at (20,
        // 10) with the popup at (0, 24) gives (20, -14), a point above the popup. It is set before
        // the base class call, so that a menu opened from there finds it ready.
        if ((current & kLeftPressed) != 0 && (previous & kLeftPressed) == 0 && popup)
            m_pressPoint = {conditions->m_pressPosition.x - popup->GetPosition().x,
                conditions->m_pressPosition.y - popup->GetPosition().y};
    }
    LDropDownControl::OnConditionsChanged(conditions);
}

} // namespace KX
