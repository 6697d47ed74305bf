#pragma once
// The splash window in place of a layered Windows popup: a borderless, override-redirect X11
// window on a display connection of its own (SDL's video belongs to the UI thread), showing the
// picture opaque over black with a progress bar drawn by cairo. Every call comes from the one
// thread that opened it.

#include "KXFramework/Platform/Windows/Desktop.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KX::Platform {

struct SplashBar {
    int32_t x = 0, y = 0, width = 0, height = 0;  // in window pixels
    int32_t minimum = 0, maximum = 100;
};

class SplashWindow {
public:
    // A connection to the display of $DISPLAY; null (and the reason) when there is none.
    static std::unique_ptr<SplashWindow> Open(std::string* error = nullptr);
    ~SplashWindow();
    SplashWindow(const SplashWindow&) = delete;
    SplashWindow& operator=(const SplashWindow&) = delete;

    // The primary screen's work area: the window manager's _NET_WORKAREA when it gives one, else
    // the whole first screen.
    ScreenRect GetPrimaryWorkArea() const;

    // Shows the picture (straight ARGB, rows top to bottom) at x, y without taking the focus.
    bool Show(const std::vector<uint32_t>& argb, int32_t width, int32_t height, int32_t x, int32_t y,
              std::string* error = nullptr);
    // The bar appears at its first position.
    void SetBar(const SplashBar& bar, int32_t position);
    // Handles what the display sent (exposures) and sends what is drawn.
    void Pump();

    // The window's pixels as it shows them (straight ARGB); false before Show.
    bool ReadPixels(std::vector<uint32_t>& argb, int32_t& width, int32_t& height);

private:
    struct State;
    explicit SplashWindow(std::unique_ptr<State> state);
    void Paint();

    std::unique_ptr<State> m_state;
};

} // namespace KX::Platform
