#include "Panel/UI/ShownChoice.h"

#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/Controls/List/ListBox.h"
#include "KXFramework/Controls/RadioPanel.h"
#include "Panel/UI/IncDecButtonsSelectionControl.h"

namespace KX {

namespace {

bool Offers(int64_t index, int64_t count) { return index >= 0 && index < count; }

} // namespace

// The combo box keeps its text for an index it has no item for; the empty text matches no item,
// so the list's selection goes too.
void ShowChoice(LComboBox& list, int64_t index)
{
    const RCPtr<LListBox> items = list.GetListBox();
    if (items && Offers(index, items->GetItemCount())) {
        list.SetSelectedIndex(int32_t(index));
        return;
    }
    list.SetSelectedIndex(-1);
    list.SetText(LControl::Text());
}

void ShowChoice(LIncDecButtonsSelectionControl& selector, int64_t index)
{
    if (Offers(index, selector.GetOptionCount()))
        selector.SetSelectedIndex(uint32_t(index));
    else
        selector.ClearSelection();
}

void ShowChoice(LRadioButtonPanel& selector, int64_t index)
{
    if (Offers(index, selector.GetButtonCount()))
        selector.SetSelectedIndex(int32_t(index));
    else
        selector.ClearSelection();
}

} // namespace KX
