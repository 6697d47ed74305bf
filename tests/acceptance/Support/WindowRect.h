#pragma once
// A rectangle in the editor window's coordinates (the window is 1280 x 800).

namespace KXAcceptance {

struct WindowRect
{
    int x = 0, y = 0, width = 0, height = 0;

    int CentreX() const noexcept { return x + width / 2; }
    int CentreY() const noexcept { return y + height / 2; }
    int Right() const noexcept { return x + width; }
    int Bottom() const noexcept { return y + height; }
};

} // namespace KXAcceptance
