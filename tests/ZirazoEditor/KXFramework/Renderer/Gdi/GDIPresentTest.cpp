// Frames of a window context presented into a real window (under Xvfb), read back from the X server.
#include "KXFramework/Platform/Windows/SurfaceWindow.h"
#include "KXFramework/Renderer/Gdi/GDIRenderer.h"
#include "tests/support/WindowScreenshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

using namespace KX;

namespace {

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;

ColorF Argb(uint32_t argb) { return ColorF().SetARGB(argb); }

// Colours as the window shows them (0x00RRGGBB).
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF;

// One window and its window context. Each test has its own corner of the screen, so that tests
// run side by side on one display do not cover each other's windows.
class PresentedWindow : public ::testing::Test {
protected:
    // False (the test skipped) without a display whose windows can be read back.
    bool Open(int32_t x, int32_t y)
    {
        m_window = Platform::CreateSurfaceWindow(x, y, kWidth, kHeight);
        if (m_window == nullptr || Platform::ReadShownPixels(m_window, 0, 0, 1, 1).empty()) {
            return false;
        }
        m_renderer->InitRenderContextInfo({0, 0, kWidth, kHeight}, m_window, false, m_context);
        return true;
    }
    void TearDown() override
    {
        m_context = nullptr;
        Platform::DestroySurfaceWindow(m_window);
    }

    // One frame over the dirty rectangles: the painting covers the whole surface, the frame
    // presents only what was dirty.
    void Frame(std::initializer_list<PixelRect> dirty, uint32_t argb, const std::function<void(LGDIRenderer&)>& more = {})
    {
        auto& gdi = *static_cast<LGDIRenderContextInfo*>(m_context.Get());
        gdi.updateRegion.Clear();
        for (const PixelRect& rect : dirty)
            gdi.updateRegion.AddRect(rect);
        m_renderer->RenderStart(m_context);
        m_renderer->FillRect({0, 0, kWidth, kHeight}, Argb(argb), false);
        if (more)
            more(*m_renderer);
        m_renderer->RenderFinish(m_context);
    }

    // The window as shown, also written as a screenshot.
    std::vector<uint32_t> Shown(const std::string& screenshot) const
    {
        std::vector<uint32_t> pixels = Platform::ReadShownPixels(m_window, 0, 0, kWidth, kHeight);
        Testing::WriteScreenshot(pixels, kWidth, kHeight, screenshot.c_str(), "");
        return pixels;
    }

    static bool Inside(int32_t x, int32_t y, std::initializer_list<PixelRect> rects)
    {
        for (const PixelRect& r : rects) {
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                return true;
        }
        return false;
    }

    void* m_window = nullptr;
    RCPtr<LGDIRenderer> m_renderer{new LGDIRenderer()};
    RCPtr<LRenderContextInfo> m_context;
};

} // namespace

TEST_F(PresentedWindow, PartialFrameChangesOnlyTheDirtyRectangles)
{
    if (!Open(1500, 900))
        GTEST_SKIP() << "no X display";
    Frame({{0, 0, kWidth, kHeight}}, 0xFF000000 | kRed);
    // One flat colour by design, so read back without a screenshot (a flat picture shows nothing).
    const std::vector<uint32_t> full = Platform::ReadShownPixels(m_window, 0, 0, kWidth, kHeight);
    ASSERT_EQ(full, std::vector<uint32_t>(size_t(kWidth * kHeight), kRed));

    const std::initializer_list<PixelRect> dirty = {{4, 4, 20, 12}, {30, 20, 64, 48}, {0, 40, 3, 41}};
    Frame(dirty, 0xFF000000 | kBlue);
    const std::vector<uint32_t> partial = Shown("present-partial-frame");
    ASSERT_EQ(partial.size(), size_t(kWidth * kHeight));
    int32_t wrong = 0;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const uint32_t expected = Inside(x, y, dirty) ? kBlue : kRed;
            if (partial[size_t(y * kWidth + x)] != expected && wrong++ < 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << partial[size_t(y * kWidth + x)];
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Tests side by side on one display open windows that may lie over this one: what a window
// presented is still what it shows when read back under another window.
TEST_F(PresentedWindow, ACoveringWindowLeavesWhatWasPresented)
{
    if (!Open(1500, 660))
        GTEST_SKIP() << "no X display";
    Frame({{0, 0, kWidth, kHeight}}, 0xFF000000 | kRed);
    void* cover = Platform::CreateSurfaceWindow(1490, 650, kWidth + 20, kHeight + 20);
    ASSERT_NE(cover, nullptr);
    const std::vector<uint32_t> shown = Platform::ReadShownPixels(m_window, 0, 0, kWidth, kHeight);
    Platform::DestroySurfaceWindow(cover);
    EXPECT_EQ(shown, std::vector<uint32_t>(size_t(kWidth * kHeight), kRed));
}

TEST_F(PresentedWindow, TransparentPixelsPresentAsWhite)
{
    if (!Open(1500, 780))
        GTEST_SKIP() << "no X display";
    // A half-covered pixel lies over the same white; an opaque one stands as it is.
    Frame({{0, 0, kWidth, kHeight}}, 0x00000000, [](LGDIRenderer& renderer) {
        renderer.FillRect({10, 10, 1, 1}, Argb(0x80FF0000), false);
        renderer.FillRect({11, 10, 1, 1}, Argb(0xFF000000 | kBlue), false);
    });
    const std::vector<uint32_t> shown = Shown("present-transparent");
    ASSERT_EQ(shown.size(), size_t(kWidth * kHeight));
    EXPECT_EQ(shown[0], kWhite);
    EXPECT_EQ(shown[size_t(kHeight * kWidth - 1)], kWhite);
    EXPECT_EQ(shown[size_t(10 * kWidth + 11)], kBlue);
    const uint32_t half = shown[size_t(10 * kWidth + 10)];
    EXPECT_EQ(half >> 16, 0xFFu);
    EXPECT_NEAR(static_cast<int>((half >> 8) & 0xFF), 0x7F, 2);
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 0x7F, 2);
    size_t white = 0;
    for (uint32_t pixel : shown)
        white += pixel == kWhite;
    EXPECT_EQ(white, shown.size() - 2);
}
