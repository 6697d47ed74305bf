#pragma once
// SDL's key codes to the Windows virtual-key codes the framework's keyboard code speaks, and the
// state of a virtual key in place of GetKeyState. Letters and digits follow the keyboard layout,
// as virtual keys do; keys without a virtual key give 0.

#include <cstdint>

namespace KX::Platform {

// The virtual key of an SDL key code (SDL_Keycode); 0 when there is none.
uint32_t VirtualKeyFromSdlKey(int32_t sdlKey);
// The SDL key code of a virtual key; 0 (SDLK_UNKNOWN) when there is none. Of the side-neutral
// modifier keys (shift, control, alt) it gives the left one.
int32_t SdlKeyFromVirtualKey(uint32_t virtualKey);

// Down and toggled as GetKeyState reports them: the mouse buttons (1, 2, 4, 5, 6), the
// modifiers on either side (0x10 to 0x12) and every key of the table. Toggled is known for the
// caps, num and scroll locks only. Without SDL's keyboard (no window yet) nothing is down.
void GetVirtualKeyState(uint32_t virtualKey, bool& down, bool& toggled);

} // namespace KX::Platform
