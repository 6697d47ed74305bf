// The splash: the bar's arithmetic and geometry, the program's three splash operations, and the
// splash thread with a test picture on the display. The shipped program carries no picture.

#include "Application/MFCFrameworkApp.h"
#include "Application/SplashThread.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Platform/Drawing/PixelImage.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "ShellTestSupport.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempFolder.h"
#include "tests/support/JudgedPicture.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <thread>

using namespace KX;

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

TEST(SplashProgress, RunsTable)
{
    struct Case {
        int32_t start, end, seconds;
        int32_t step, ticks, last;
    };
    // Four ticks fall in a second, and the step is the distance divided by the ticks, rounded
    // down. 20 to 80 in two seconds is 60 / 8 = 7, so that run ends at 20 + 8 * 7 = 76, short of
    // its end. The last row goes 90, 100, 10, 20, 30: 100 itself is still allowed, only a step
    // beyond it wraps.
    const Case cases[] = {
        {0, 100, 8, 3, 32, 96},   // the program's run: 96 after eight seconds
        {0, 100, 1, 25, 4, 100},
        {20, 80, 2, 7, 8, 76},
        {0, 10, 8, 0, 32, 0},     // a step below one stays put
        {90, 130, 1, 10, 4, 30},  // past the maximum it starts over from the minimum
    };
    for (const Case& c : cases) {
        SplashProgress progress;
        ASSERT_TRUE(progress.Run(c.start, c.end, c.seconds));
        EXPECT_EQ(progress.GetPosition(), std::min(c.start, 100));
        EXPECT_EQ(progress.GetStep(), c.step) << c.start << ".." << c.end;
        EXPECT_EQ(progress.GetTicksLeft(), c.ticks);
        // Counting starts at 1 because the tick that returns false has still moved the bar: with a
        // step of 25, the fourth tick reaches 100 and reports the end.
        int32_t ticks = 1;
        while (progress.Tick())
            ++ticks;
        EXPECT_EQ(ticks, c.ticks) << c.start << ".." << c.end;
        EXPECT_EQ(progress.GetPosition(), c.last) << c.start << ".." << c.end;
        EXPECT_FALSE(progress.Tick()) << "the timer has stopped, the count stays at 0";
        EXPECT_EQ(progress.GetTicksLeft(), 0);
    }
    // A run of no time ends at once at its end, without a division by zero.
    SplashProgress instant;
    EXPECT_FALSE(instant.Run(10, 70, 0));
    EXPECT_EQ(instant.GetPosition(), 70);
    // A position set directly is held at 100, unlike a tick, which wraps past it.
    instant.SetPosition(140);
    EXPECT_EQ(instant.GetPosition(), 100);
}

TEST(SplashProgress, PlacementAndBar)
{
    const Platform::EdgeRect centred = CentreSplash({0, 0, 1600, 1000}, 600, 400);
    EXPECT_EQ(centred.left, 500);
    EXPECT_EQ(centred.top, 300);
    EXPECT_EQ(centred.right, 1100);
    EXPECT_EQ(centred.bottom, 700);
    // The area is given as x, y, width and height, so its right edge is 10 + 991 = 1001 and its
    // bottom 20 + 757 = 777. The odd 911 left over halves to 455.
    const Platform::EdgeRect odd = CentreSplash({10, 20, 991, 757}, 100, 51); // integer halving
    EXPECT_EQ(odd.left, (10 + 1001 - 100) / 2);
    EXPECT_EQ(odd.top, (20 + 777 - 51) / 2);
    // The side inset is width / 25, here 24, taken off both sides: 600 - 2 * 24 = 552. A width of
    // 49 rounds down to an inset of 1.
    const Platform::SplashBar bar = SplashBarFor(600, 400);
    EXPECT_EQ(bar.x, 24);
    EXPECT_EQ(bar.y, 380);
    EXPECT_EQ(bar.width, 552);
    EXPECT_EQ(bar.height, 16);
    EXPECT_EQ(SplashBarFor(49, 30).x, 1);
}

// A picture with a frame, a lighter middle and a half-transparent corner.
std::string WriteTestPicture(const KXTest::TempFolder& folder, int32_t width, int32_t height)
{
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    // Later conditions overwrite earlier ones, so the corner block covers the frame where they
    // meet, and point (8, 8) keeps its half-transparent white.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint32_t argb = 0xFF1E2A44u;
            if (x > width / 4 && x < 3 * width / 4 && y > height / 4 && y < height / 2)
                argb = 0xFFE0A030u;
            if (x < 4 || y < 4 || x >= width - 4 || y >= height - 4)
                argb = 0xFF6C7A96u;
            if (x < 16 && y < 16)
                argb = 0x80FFFFFFu;
            pixels[size_t(y) * size_t(width) + size_t(x)] = argb;
        }
    const auto image = Platform::PixelImage::WrapPixels(width, height, width * 4, reinterpret_cast<uint8_t*>(pixels.data()));
    const std::string path = (folder.Path() / "Splash.png").string();
    // EXPECT rather than ASSERT, since ASSERT needs a function that returns void. After a failed
    // write the path is returned all the same.
    EXPECT_TRUE(image && image->WritePng(path));
    return path;
}

// The program with a picture of the test's, or with none.
class SplashProgram : public MFCFrameworkApp<ShellTest::ConfiguredApplication> {
public:
    std::string picture;
    WideString GetSplashImage() override
    {
        return picture.empty() ? MFCFrameworkApp::GetSplashImage() : FromUtf8(picture);
    }
};

// An empty DISPLAY counts as none, as well as an unset one. Nothing here tries to connect to it.
bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != 0;
}

TEST(Splash, TheShippedProgramHasNoPictureAndNoDelay)
{
    SplashProgram program;
    EXPECT_TRUE(program.GetSplashImage().IsEmpty());
    const auto start = Clock::now();
    program.ShowSplash();
    EXPECT_EQ(program.GetSplash(), nullptr);
    program.CloseSplash();
    EXPECT_LT(SecondsSince(start), 0.5);
}

TEST(Splash, AThreadThatMakesNoWindowCostsNoWait)
{
    KXTest::TempFolder folder;
    // Without a display, and with a picture that has no image, the thread ends at once.
    {
        KXTest::ScopedEnvironment environment;
        environment.Unset("DISPLAY");
        SplashProgram program;
        program.picture = WriteTestPicture(folder, 120, 80);
        const auto start = Clock::now();
        program.ShowSplash();
        // The thread object exists here although it made no window, so a caller has to ask
        // HasWindow and not just test the pointer.
        ASSERT_NE(program.GetSplash(), nullptr);
        EXPECT_FALSE(program.GetSplash()->HasWindow());
        program.CloseSplash();
        EXPECT_LT(SecondsSince(start), 1.0);
    }
    SplashThread bare;
    const auto start = Clock::now();
    bare.SetImage(ConstRCPtr<LBitmap>());
    bare.Start();
    // IsStarted is true even though no window came of the start; it says nothing about a visible
    // splash.
    EXPECT_TRUE(bare.IsStarted());
    EXPECT_FALSE(bare.HasWindow());
    bare.SetProgress(50); // posted to an ended thread: dropped
    EXPECT_LT(SecondsSince(start), 1.0);
}

TEST(Splash, PictureShowsCentredWithItsBarAndClosesOnce)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "needs a display (scripts/with-display.sh)";
    KXTest::TempFolder folder;
    SplashProgram program;
    program.CloseSplash(); // nothing yet
    program.picture = WriteTestPicture(folder, 480, 300);
    const auto start = Clock::now();
    program.ShowSplash();
    EXPECT_LT(SecondsSince(start), 2.0);
    SplashThread* splash = program.GetSplash();
    ASSERT_NE(splash, nullptr);
    // Asked without polling: ShowSplash has to wait until the splash thread has its window before
    // it returns.
    ASSERT_TRUE(splash->HasWindow());
    program.ShowSplash();
    EXPECT_EQ(program.GetSplash(), splash) << "one splash at a time";

    const Platform::EdgeRect rect = splash->GetWindowRect();
    EXPECT_EQ(rect.right - rect.left, 480);
    EXPECT_EQ(rect.bottom - rect.top, 300);
    // Only the sign is checked, because the exact place depends on the display's size;
    // PlacementAndBar covers the arithmetic.
    EXPECT_GE(rect.left, 0);
    EXPECT_GE(rect.top, 0);

    // The program's run started at 0 with a step of 3; a short run of the test's own reaches 100.
    splash->PostProgress(0, 100, 1);
    // The bar moves on the splash thread, so the test polls, for up to 60 * 50 ms = 3 s against a
    // run of one second.
    for (int i = 0; i < 60 && splash->GetShownPosition() < 100; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(splash->GetShownPosition(), 100);
    splash->SetProgress(40);
    for (int i = 0; i < 40 && splash->GetShownPosition() != 40; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(splash->GetShownPosition(), 40);

    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    ASSERT_TRUE(splash->CaptureWindow(pixels, width, height));
    ASSERT_EQ(width, 480);
    ASSERT_EQ(height, 300);
    auto at = [&](int32_t x, int32_t y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; };
    EXPECT_EQ(at(240, 100), 0xFFE0A030u) << "the picture, opaque";
    // White at alpha 0x80 over black gives 0x80 in each colour, and the captured pixel is opaque.
    EXPECT_EQ(at(8, 8), 0xFF808080u) << "half-transparent white over black";
    const Platform::SplashBar bar = SplashBarFor(480, 300);
    // The bar starts at 480 / 25 = 19 and is 442 wide, so 40 of 100 ends near 196. The samples at
    // 29 and 451 lie well to either side.
    const uint32_t filled = at(bar.x + 10, bar.y + bar.height / 2);
    const uint32_t empty = at(bar.x + bar.width - 10, bar.y + bar.height / 2);
    EXPECT_NE(filled, empty) << "40 of 100 filled";
    // Both points, at 17 and 6, lie left of the bar and right of the four-pixel frame, so equal
    // colours show that the bar does not reach them.
    EXPECT_EQ(at(bar.x - 2, bar.y + 8), at(2 + 4, bar.y + 8)) << "inset by width / 25";
    const auto image = Platform::PixelImage::WrapPixels(width, height, width * 4, reinterpret_cast<uint8_t*>(pixels.data()));
    ASSERT_TRUE(image);
    std::filesystem::create_directories(std::filesystem::path(KXTest::BuildPaths::screenshotFolder) / "shell-3");
    KX::Testing::WriteJudgedPng(*image, KX::Testing::ScreenshotPath("shell-3/splash"));

    const auto closing = Clock::now();
    program.CloseSplash();
    // The program lets go of its splash here, so the raw pointer taken earlier is not used from
    // now on.
    EXPECT_EQ(program.GetSplash(), nullptr);
    program.CloseSplash(); // twice closes once
    EXPECT_LT(SecondsSince(closing), 1.5);
}

} // namespace
