/*
 * Covers small helpers that share no state: colour text and packing, rectangle rounding, the
 * stopwatch, opening a file with the desktop's program, and the cast to text objects. Most checks
 * compare exact values, edge cases included. The opening test replaces a program on PATH and waits
 * for the file it leaves behind.
 */
#include "KXFramework/System/ShellOpen.h"

#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "KXFramework/System/Timing.h"
#include "KXFramework/Utilities/Storage/ColorF.h"
#include "KXFramework/Utilities/Storage/RectT.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

TEST(ColorF, HexTextOfTwoSixAndEightDigits)
{
    KX::ColorF color;
    color.SetARGB(0x11223344);
    // Two digits replace alpha alone, 0x11223344 to 0x80223344; six replace the colour and keep
    // that alpha; eight replace everything.
    color.SetFromHexText("0x80");
    EXPECT_EQ(color.ToARGB(), 0x80223344u);
    color.SetFromHexText("FF0000");
    EXPECT_EQ(color.ToARGB(), 0x80FF0000u);
    color.SetFromHexText("0X01020304");
    EXPECT_EQ(color.ToARGB(), 0x01020304u);
    // Five digits, a null pointer and text that is not hexadecimal must each leave the colour as
    // it was.
    color.SetFromHexText("12345");
    color.SetFromHexText(nullptr);
    color.SetFromHexText("zz");
    EXPECT_EQ(color.ToARGB(), 0x01020304u);
}

TEST(ColorF, PackingRoundsAndClampsButTextDoesNot)
{
    const KX::ColorF color{1.2f, -0.1f, 0.5f, 1.0f};
    // 1.2 is clamped to FF and -0.1 to 00, while 0.5 * 255 = 127.5 rounds up to 80.
    EXPECT_EQ(color.ToARGB(), 0xFFFF0080u);
    // The text cuts instead of rounding and keeps the overflow: alpha ff, red 306 as 132, green
    // -25 as ffffffe7, blue 127 as 7f.
    EXPECT_EQ(KX::ToUtf8(color.ToHexText()), "0xff132ffffffe77f");
}

TEST(RectT, RoundingClampsToTheIntegerRange)
{
    const KX::RectT<double> rect{2.5, -2.5, 3e9, -3e9};
    // Halves go away from zero, and 3e9 is held at the largest 32-bit integer.
    const auto rounded = rect.Round();
    EXPECT_EQ(rounded.x, 3);
    EXPECT_EQ(rounded.y, -3);
    EXPECT_EQ(rounded.width, 2147483647);
    EXPECT_EQ(rounded.height, -2147483647 - 1);
    // Float coordinates are held within 2^23 = 8388608 either way.
    const auto point = KX::ToFloatPoint({1e7, -1e7});
    EXPECT_EQ(point.x, 8388608.0f);
    EXPECT_EQ(point.y, -8388608.0f);
}

TEST(Stopwatch, RunsUntilStopped)
{
    KX::Stopwatch watch;
    watch.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const int64_t running = watch.GetElapsed();
    EXPECT_GE(running, 1000);
    watch.Stop();
    const int64_t stopped = watch.GetElapsed();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(watch.GetElapsed(), stopped);
    EXPECT_GE(stopped, running);
}

// A stand-in "xdg-open" on PATH records the arguments it was given.
TEST(ShellOpen, PassesThePathAsOneArgumentWithoutAShell)
{
    KXTest::TempFolder temp;
    // Writes under a temporary name and renames at the end, so the polling test never reads a
    // half-written file.
    temp.WriteFile("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$(dirname \"$0\")/../seen.tmp\"\n"
                                   "mv \"$(dirname \"$0\")/../seen.tmp\" \"$(dirname \"$0\")/../seen\"\n");
    std::filesystem::permissions(temp.Path() / "bin/xdg-open", std::filesystem::perms::owner_all);
    const std::string target = temp / "a file with 'quotes' and \"double\" $(touch x).txt";
    temp.WriteFile(std::filesystem::path(target).filename().string(), "doc");
    const std::string oldPath = std::getenv("PATH");
    setenv("PATH", ((temp / "bin") + ":" + oldPath).c_str(), 1);
    EXPECT_EQ(KX::ShellOpen(KX::FromUtf8(target)), KX::S_OK);
    EXPECT_EQ(KX::ShellOpen(KX::FromUtf8(temp / "missing.txt")), KX::E_FAIL);
    setenv("PATH", oldPath.c_str(), 1);
    // The result may come before the started program has finished, so wait up to 200 * 10 ms, two
    // seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists(temp.Path() / "seen"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The leading 1 is the argument count: spaces and quotes did not split the path.
    EXPECT_EQ(KXTest::TempFolder::ReadFile(temp.Path() / "seen"), "1\n" + target + "\n");
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "x"));
}

TEST(AsWrapperStringable, OnlyTextObjectsCast)
{
    KX::ConstRCPtr<KX::LRefCountedObject> text(new KX::WrappedString(KX::WideString(u"hello")));
    const auto cast = KX::AsWrapperStringable(text);
    ASSERT_TRUE(cast);
    EXPECT_TRUE(static_cast<const KX::WideString&>(*cast) == u"hello");
    KX::ConstRCPtr<KX::LRefCountedObject> other(new KX::LTaggableObject());
    EXPECT_FALSE(KX::AsWrapperStringable(other));
}
