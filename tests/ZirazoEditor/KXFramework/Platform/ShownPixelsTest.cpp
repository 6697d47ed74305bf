// Reading back a window's own pixels and the screen's from the X server (under Xvfb): a rectangle
// the server cannot give (past the window's edge, off the screen) gives no pixels and the process
// goes on; the part of a window on the screen reads as filled.
#include "KXFramework/Platform/Windows/Desktop.h"
#include "KXFramework/Platform/Drawing/ScreenReadBack.h"
#include "KXFramework/Platform/Windows/SurfaceWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

using namespace KX::Platform;

namespace {

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;
constexpr uint32_t kGreen = 0x00C040;

// One filled window. Each test has its own place on the screen; what another test's window
// covers is kept by the server, so reading back does not depend on it.
class ShownPixels : public ::testing::Test {
protected:
    bool Open(int32_t x, int32_t y)
    {
        m_window = CreateSurfaceWindow(x, y, kWidth, kHeight);
        if (m_window == nullptr)
            return false;
        SDL_Surface* surface = SDL_GetWindowSurface(static_cast<SDL_Window*>(m_window));
        if (surface == nullptr)
            return false;
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x00, 0xC0, 0x40));
        SDL_UpdateWindowSurface(static_cast<SDL_Window*>(m_window));
        return GetShownRect(m_window).width > 0;
    }
    void TearDown() override { DestroySurfaceWindow(m_window); }

    void* m_window = nullptr;
};

#define OPEN_OR_SKIP(x, y)   \
    if (!Open(x, y))         \
    GTEST_SKIP() << "no X display whose windows can be read back"

TEST_F(ShownPixels, ARectangleTheWindowDoesNotHoldGivesNoPixelsAndTheProcessGoesOn)
{
    OPEN_OR_SKIP(1180, 40);
    struct Case {
        int32_t x, y, width, height;
    };
    // Past each edge, larger than the window, and empty.
    const Case outside[] = {{32, 0, kWidth, kHeight}, {0, 10, kWidth, kHeight}, {-1, 0, 8, 8}, {0, -1, 8, 8},
                            {0, 0, kWidth + 1, kHeight}, {kWidth, 0, 1, 1}, {0, 0, 0, 4}, {0, 0, 4, -1}};
    for (const Case& c : outside)
        EXPECT_TRUE(ReadShownPixels(m_window, c.x, c.y, c.width, c.height).empty())
            << c.x << "," << c.y << " " << c.width << "x" << c.height;
    EXPECT_EQ(ReadShownPixels(m_window, kWidth - 4, kHeight - 4, 4, 4), std::vector<uint32_t>(16, kGreen))
        << "the read after the refused ones";
}

TEST_F(ShownPixels, OfAWindowPartlyOffTheScreenOnlyThePartOnTheScreenReads)
{
    OPEN_OR_SKIP(-30, 120);
    const ShownRect shown = GetShownRect(m_window);
    EXPECT_EQ(shown.x, 30);
    EXPECT_EQ(shown.y, 0);
    EXPECT_EQ(shown.width, kWidth - 30);
    EXPECT_EQ(shown.height, kHeight);
    EXPECT_EQ(shown.screenX, -30);
    EXPECT_EQ(shown.screenY, 120);
    EXPECT_TRUE(ReadShownPixels(m_window, 0, 0, kWidth, kHeight).empty());
    EXPECT_EQ(ReadShownPixels(m_window, shown.x, shown.y, shown.width, shown.height),
              std::vector<uint32_t>(size_t(shown.width * shown.height), kGreen));
}

TEST_F(ShownPixels, TheScreenReadsOnlyARectangleWhollyOnIt)
{
    OPEN_OR_SKIP(1180, 200);
    ScreenRect screen;
    ASSERT_TRUE(GetVirtualScreenRect(screen));
    EXPECT_TRUE(ReadScreenPixels(m_window, screen.x + screen.width - 4, 0, 8, 8).empty());
    EXPECT_TRUE(ReadScreenPixels(m_window, -4, 0, 8, 8).empty());
    EXPECT_TRUE(ReadScreenPixels(m_window, 0, screen.y + screen.height - 4, 8, 8).empty());
    EXPECT_EQ(ReadScreenPixels(m_window, 0, 0, 8, 8).size(), 64u);
}

TEST(ShownPixelsWithoutWindow, NothingReadsFromNoWindow)
{
    EXPECT_TRUE(ReadShownPixels(nullptr, 0, 0, 4, 4).empty());
    EXPECT_EQ(GetShownRect(nullptr).width, 0);
    EXPECT_TRUE(ReadScreenPixels(nullptr, 0, 0, 4, 4).empty());
}

} // namespace
