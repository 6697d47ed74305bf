#pragma once
// The preset menu of the top panel in a player's hands: opened by its button and walked row by
// row, each submenu reached by moving the pointer out of its row to the right, as a hand does.

#include <initializer_list>

namespace KXAcceptance {

// The root rows (no "Save Zirazo" row while the preset is not a library entry).
constexpr int kPresetMenuSendRow = 1, kPresetMenuReceiveRow = 2, kPresetMenuSaveAsNewRow = 3;

// Opens the menu and walks it, a row of each level in turn (0 the first); the last row is clicked.
// Receive Zirazo From › Bank 2 › Zirazo 1 is {kPresetMenuReceiveRow, 1, 0}.
void ChoosePresetMenuRows(std::initializer_list<int> rows);

} // namespace KXAcceptance
