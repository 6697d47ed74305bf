// The stored placement "WP": its 44 bytes, the records that are refused, and the area rule.
#include "KXFramework/ControlBase/Windowing/WindowPlacement.h"

#include <gtest/gtest.h>

using namespace KX;

namespace {

// A normal window at (100, 50) of 1280 x 800, as the main window writes it.
const std::vector<uint8_t> kNormalBytes = {
    0x2c, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,                  // length 44, flags 0, SW_SHOWNORMAL
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,        // minimised position (-1, -1)
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,        // maximised position (-1, -1)
    100, 0, 0, 0, 50, 0, 0, 0, 0x7c, 5, 0, 0, 0x52, 3, 0, 0, // normal (100, 50)-(1404, 850)
};

// Compares the four fields one by one. Used inside EXPECT_TRUE it reports only true or false, so
// the table tests append the case name to their messages.
bool Same(const RectT<int32_t>& a, const RectT<int32_t>& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

} // namespace

TEST(WindowPlacement, RecordIsFortyFourLittleEndianBytes)
{
    WindowPlacementRecord record;
    // SetNormalRect takes a position and a size, but the record stores edges: 100 + 1304 = 1404
    // (0x057C) and 50 + 800 = 850 (0x0352). The remaining expected bytes come from the defaults of
    // a new record.
    record.SetNormalRect({100, 50, 1304, 800});
    EXPECT_EQ(record.ToBytes(), kNormalBytes);
    const std::optional<WindowPlacementRecord> back = WindowPlacementRecord::FromBytes(kNormalBytes);
    ASSERT_TRUE(back);
    EXPECT_TRUE(Same(back->GetNormalRect(), {100, 50, 1304, 800}));
    EXPECT_EQ(back->showState, ShowState::kNormal);
}

TEST(WindowPlacement, RecordsThatAreNotAppliedTable)
{
    // Replaces a single byte. Offset 8 is the low byte of the show state, whose upper bytes stay
    // 0, so the value given is the whole state.
    auto with = [](size_t offset, uint8_t value) {
        std::vector<uint8_t> bytes = kNormalBytes;
        bytes[offset] = value;
        return bytes;
    };
    // Replaces a whole 32-bit field, counted from 0: field 7 is left, 8 top, 9 right and 10
    // bottom. The unsigned cast turns -5 into 0xFFFFFFFB, stored lowest byte first as fb ff ff ff.
    auto withField = [](size_t field, int32_t value) {
        std::vector<uint8_t> bytes = kNormalBytes;
        for (size_t i = 0; i < 4; ++i)
            bytes[field * 4 + i] = static_cast<uint8_t>(uint32_t(value) >> (8 * i));
        return bytes;
    };
    std::vector<uint8_t> longer = kNormalBytes;
    longer.push_back(0);
    std::vector<uint8_t> shorter(kNormalBytes.begin(), kNormalBytes.end() - 1);
    std::vector<uint8_t> empty = kNormalBytes;
    std::copy_n(kNormalBytes.begin() + 28, 8, empty.begin() + 36); // right, bottom = left, top
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool applied;
    };
    // With left at 100, a right edge of 101 is enough to be applied, while 10 is refused.
    const Case cases[] = {
        {"44 bytes", kNormalBytes, true},
        {"43 bytes", shorter, false},
        {"45 bytes", longer, false},
        {"no bytes", {}, false},
        {"empty normal rectangle", empty, false},
        {"inverted: right left of left", withField(9, 10), false},
        {"inverted: bottom above top", withField(10, -5), false},
        {"one pixel wide", withField(9, 101), true},
        {"show state minimised", with(8, 2), true},
        {"show state maximised", with(8, 3), true},
        {"show state hidden", with(8, 0), false},
        {"show state 12 is unknown", with(8, 12), false},
        {"show state 200 is unknown", with(8, 200), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacementRecord::FromBytes(c.bytes).has_value(), c.applied) << c.name;
}

TEST(WindowPlacement, FitPlacementInAreaTable)
{
    const RectT<int32_t> area{0, 0, 1600, 1000};
    struct Case {
        const char* name;
        RectT<int32_t> window, expected;
    };
    // The start is brought into the area first, and the size is cut only if it still cannot fit.
    // At x = 2000 a width of 1280 fits, giving 1600 - 1280 = 320; a width of 2400 at x = 200 keeps
    // its start and shrinks to 1600 - 200 = 1400.
    const Case cases[] = {
        {"inside stays", {100, 50, 1280, 800}, {100, 50, 1280, 800}},
        {"on a missing monitor to the right moves in at its size", {2000, 100, 1280, 800}, {320, 100, 1280, 800}},
        {"on a missing monitor to the left", {-3000, -900, 1280, 800}, {0, 0, 1280, 800}},
        {"larger than the area shrinks to its edges", {200, 100, 2400, 1500}, {200, 100, 1400, 900}},
        {"larger and starting outside", {-300, -200, 2400, 1500}, {0, 0, 1600, 1000}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Same(FitPlacementInArea(c.window, area, {}), c.expected)) << c.name;
}

TEST(WindowPlacement, SizeLimitsApplyBeforeTheWindowIsMovedIn)
{
    const RectT<int32_t> area{0, 0, 1600, 1000};
    // A window that may not be smaller than 1000 x 700 is made so, then moved inside.
    const auto limit = [](const RectT<int32_t>& rect) {
        return RectT<int32_t>{rect.x, rect.y, std::max(rect.width, 1000), std::max(rect.height, 700)};
    };
    // The limit makes the window 1000 x 700, so it moves to 1600 - 1000 = 600 and 1000 - 700 =
    // 300. Moved in first, the 400 x 300 window would already fit at (900, 500) and then grow past
    // both far edges.
    EXPECT_TRUE(Same(FitPlacementInArea({900, 500, 400, 300}, area, limit), {600, 300, 1000, 700}));
    // A minimum larger than the area: the window starts at the area's start.
    const auto huge = [](const RectT<int32_t>& rect) { return RectT<int32_t>{rect.x, rect.y, 2000, 1200}; };
    // The limit outranks the area, so the size stays 2000 x 1200 and only the start is held at 0
    // instead of 1600 - 2000 = -400.
    EXPECT_TRUE(Same(FitPlacementInArea({100, 100, 400, 300}, area, huge), {0, 0, 2000, 1200}));
}
