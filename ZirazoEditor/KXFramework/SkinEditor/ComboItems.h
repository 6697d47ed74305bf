#pragma once
// Filling a combo box that the editors fill again on every load: a list that already holds the
// same texts keeps its items, so that no text is measured or laid out again.

#include "KXFramework/Controls/List/ComboBox.h"

#include <vector>

namespace KX::ComboItems {

// True when the list holds exactly these texts, in this order, each item a text of its own.
bool HoldsTexts(const RCPtr<LListBox>& list, const std::vector<WideString>& texts);

// The combo's items become the texts, as LComboBox::SetItems makes them. A list that holds them
// already keeps its items and only takes the selection that new items would give it.
void SetItems(LComboBox& combo, const std::vector<WideString>& texts);

} // namespace KX::ComboItems
