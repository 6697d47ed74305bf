// The browser's keys on its rows, besides the list's own arrows and Enter: a desktop player stars
// the chosen row with Space and removes the chosen presets with Delete.

#include "Panel/UI/Librarian/ZirazoBrowserPanel.h"

#include "KXFramework/ControlBase/Control/SiblingKeyParam.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/System/ClipBoard.h"

namespace KX {

int LZirazoBrowserPanel::OnListKey(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    auto* offered = notification ? dynamic_cast<const LSiblingKeyParam*>(notification->GetPayload().Get()) : nullptr;
    if (!offered || !m_list)
        return 1;
    const uint32_t press = offered->m_code & ~(KeyCode::kCharacterMask | KeyCode::kExtraBit);
    bool taken = false;
    if (press == KeyCode::KeyDownCode(VirtualKeys::kSpace)) {
        taken = SwitchCurrentStar();
    } else if (press == KeyCode::KeyDownCode(VirtualKeys::kDelete) && m_personality == kLoadOnDoubleClick
               && !m_list->GetSelectedIndexes().empty()) {
        const RCPtr<LControl> self(this);
        SendControlNotification(NID_EDIT_DELETE_REQ, ConstRCPtr<LRefCountedObject>());
        taken = true;
    }
    // The other clients of the list's keys (its scroll bar) leave a taken key alone.
    if (taken)
        const_cast<LSiblingKeyParam*>(offered)->m_pending = 0;
    return 1;
}

bool LZirazoBrowserPanel::SwitchCurrentStar()
{
    const RCPtr<LCheckedListBox> stars = FirstColumn();
    const int32_t row = stars ? stars->GetCurrentItem() : -1;
    if (row < 0 || row >= stars->GetItemCount())
        return false;
    const bool favourite = !stars->IsItemChecked(row);
    stars->SetItemChecked(row, favourite);
    StoreFavourite(row, favourite);
    return true;
}

} // namespace KX
