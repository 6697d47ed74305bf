#include "KXFramework/SkinEditor/ComboItems.h"

#include "KXFramework/Controls/List/ListBox.h"

namespace KX::ComboItems {

bool HoldsTexts(const RCPtr<LListBox>& list, const std::vector<WideString>& texts)
{
    if (!list || list->GetItemCount() != int32_t(texts.size()))
        return false;
    for (int32_t index = 0; index < list->GetItemCount(); ++index) {
        const LRefCountedObject* text = list->GetItem(index).text.Get();
        if (text == nullptr || TextOfStringable(text) != texts[size_t(index)])
            return false;
    }
    return true;
}

void SetItems(LComboBox& combo, const std::vector<WideString>& texts)
{
    const RCPtr<LListBox> list = combo.GetListBox();
    if (!HoldsTexts(list, texts)) {
        combo.SetItems(texts);
        return;
    }
    // New items come as an unnamed list, whose name selects the first empty item, if any.
    combo.SetSelectedIndex(list->SelectMatchingItem(WideString(), -1, true));
}

} // namespace KX::ComboItems
