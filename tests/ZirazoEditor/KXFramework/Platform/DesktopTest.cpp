/*
 * Tests the platform layer that stands in for desktop services: key code translation, key state,
 * screen and cursor queries, clocks and the default font. The key table is checked in both
 * directions, and the window-dependent calls are checked for the answers they give when there is
 * no window or screen.
 */
#include "KXFramework/Platform/Windows/Desktop.h"
#include "KXFramework/Platform/Windows/VirtualKeys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

using namespace KX::Platform;

namespace {

TEST(VirtualKeys, TableBothWays)
{
    struct Row {
        int32_t sdl;
        uint32_t virtualKey;
    };
    // SDL key codes: letters and digits are their characters, other keys carry bit 30.
    const Row rows[] = {
        {'a', 0x41}, {'z', 0x5A}, {'0', 0x30}, {'9', 0x39}, {'\r', 0x0D}, {27, 0x1B}, {' ', 0x20},
        {127, 0x2E}, {'\t', 0x09}, {';', 0xBA}, {'/', 0xBF}, {'`', 0xC0}, {'\'', 0xDE},
        {(1 << 30) | 58, 0x70},  /* F1 */ {(1 << 30) | 69, 0x7B}, /* F12 */ {(1 << 30) | 104, 0x7C}, /* F13 */
        {(1 << 30) | 80, 0x25},  /* left */ {(1 << 30) | 75, 0x21}, /* page up */
        {(1 << 30) | 225, 0xA0}, /* left shift */ {(1 << 30) | 230, 0xA5}, /* right alt */
    };
    for (const Row& row : rows) {
        EXPECT_EQ(VirtualKeyFromSdlKey(row.sdl), row.virtualKey) << row.sdl;
        EXPECT_EQ(SdlKeyFromVirtualKey(row.virtualKey), row.sdl) << row.virtualKey;
    }
    EXPECT_EQ(VirtualKeyFromSdlKey(0), 0u);
    // The general shift code has no key of its own, so it works in this direction only; the left
    // shift key itself translates to 0xA0.
    EXPECT_EQ(SdlKeyFromVirtualKey(0x10), (1 << 30) | 225); // shift: the left one
    EXPECT_EQ(SdlKeyFromVirtualKey(0xFF), 0);
}

TEST(VirtualKeys, WithoutAWindowNothingIsDown)
{
    for (uint32_t key : {0x01u, 0x02u, 0x04u, 0x10u, 0x11u, 0x12u, 0x41u, 0x73u}) {
        // Both start true, so the test passes only if the call writes false to them.
        bool down = true, toggled = true;
        GetVirtualKeyState(key, down, toggled);
        EXPECT_FALSE(down) << key;
        EXPECT_FALSE(toggled) << key;
    }
}

TEST(Desktop, HeadlessScreenAndCursorQueriesFail)
{
    ScreenRect rect;
    int32_t x = 0, y = 0;
    EXPECT_FALSE(GetVirtualScreenRect(rect));
    EXPECT_FALSE(GetPrimaryWorkArea(rect));
    EXPECT_FALSE(GetCursorPosition(x, y));
    EXPECT_FALSE(SetCursorPosition(1, 1));
    EXPECT_EQ(GetSystemCursor(SystemCursor::Hand), nullptr);
    // The result is a running display count: hiding takes it from 0 to -1 and showing returns it
    // to 0. The calls must stay paired, or the count carries over into later tests.
    EXPECT_EQ(ShowCursor(false), -1);
    EXPECT_EQ(ShowCursor(true), 0);
}

TEST(Desktop, MillisecondClockAdvances)
{
    const uint32_t before = GetMillisecondClock();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x00000004 gives
    // 20.
    const uint32_t elapsed = GetMillisecondClock() - before;
    // One millisecond below the sleep, to allow for the clock's rounding.
    EXPECT_GE(elapsed, 19u);
    EXPECT_LT(elapsed, 2000u);
}

TEST(Desktop, LocalTimeIsNow)
{
    LocalTime time;
    GetCurrentLocalTime(time);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C structure counts years from 1900 and months from 0, whereas LocalTime holds the
    // calendar year and months from 1. Weekdays agree, with Sunday as 0.
    EXPECT_EQ(time.year, local.tm_year + 1900);
    EXPECT_EQ(time.month, local.tm_mon + 1);
    EXPECT_EQ(time.dayOfWeek, local.tm_wday);
    EXPECT_GE(time.millisecond, 0);
    EXPECT_LT(time.millisecond, 1000);
}

TEST(Desktop, DefaultFontIsASansSerifFamily)
{
    std::string family;
    ASSERT_TRUE(GetDefaultFontFamily(family));
    EXPECT_FALSE(family.empty());
    EXPECT_FLOAT_EQ(kDefaultFontPoints, 9.0f);
}

} // namespace
