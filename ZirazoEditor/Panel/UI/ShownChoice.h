#pragma once
// A stepped value from the instrument on a control that offers a few choices (a drop-down list, a
// row of LEDs): the choice of that index, or, for a value the control offers no choice for, no
// choice at all. A list then shows no text and a row no LED, so the player never reads a
// value the instrument does not hold, neither the last one shown nor a neighbour's. Nothing is
// sent back either way.

#include <cstdint>

namespace KX {

class LComboBox;
class LIncDecButtonsSelectionControl;
class LRadioButtonPanel;

void ShowChoice(LComboBox& list, int64_t index);
void ShowChoice(LIncDecButtonsSelectionControl& selector, int64_t index);
void ShowChoice(LRadioButtonPanel& selector, int64_t index);

} // namespace KX
