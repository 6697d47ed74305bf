// The style words of the application's windows and how a new window is kept on the screen.
#include "KXFramework/ControlBase/Windowing/WindowStyle.h"
#include "KXFramework/Platform/Windows/NativeWindow.h"

#include <gtest/gtest.h>

using namespace KX;

namespace {

// Sets only the four absolute offsets; the reference kinds stay as a new descriptor has them. A
// maximum of 0 stands for no limit in the tables below.
RCPtr<LLayoutDescriptor> Layout(double minX, double minY, double maxX, double maxY)
{
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
    layout->xMinSize.absOffset = minX;
    layout->yMinSize.absOffset = minY;
    layout->xMaxSize.absOffset = maxX;
    layout->yMaxSize.absOffset = maxY;
    return layout;
}

} // namespace

TEST(WindowStyle, MainWindowStyleFollowsTheLayoutsLimits)
{
    struct Case {
        const char* name;
        RCPtr<LLayoutDescriptor> layout;
        uint32_t style;
    };
    // The words differ by single bits: 0x00CE0000 lacks the maximise box bit 0x00010000 of
    // 0x00CF0000, and the fixed window also lacks the sizing bit 0x00040000. One limited axis
    // already takes the maximise box away.
    const Case cases[] = {
        {"minimum = maximum: a fixed window", Layout(1000, 700, 1000, 700), 0x00CA0000},
        {"a minimum alone: sizable with maximise box", Layout(800, 600, 0, 0), 0x00CF0000},
        {"a maximum: sizable without maximise box", Layout(800, 600, 1600, 1000), 0x00CE0000},
        {"no limits at all: sizable", Layout(0, 0, 0, 0), 0x00CF0000},
        {"one maximum axis is enough", Layout(800, 600, 0, 900), 0x00CE0000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainWindowStyle(ConstRCPtr<LLayoutDescriptor>(c.layout)).style, c.style) << c.name;

    RCPtr<LLayoutDescriptor> named = Layout(800, 600, 0, 0);
    // The offset is still 0 here, so the reference kind alone must count as a maximum.
    named->xMaxSize.reference = kLimitNamed;
    EXPECT_EQ(MainWindowStyle(ConstRCPtr<LLayoutDescriptor>(named)).style, 0x00CE0000u) << "a maximum taken from a control";
    EXPECT_EQ(MainWindowStyle(ConstRCPtr<LLayoutDescriptor>(named)).extendedStyle, 0u);
}

TEST(WindowStyle, RootWindowStyleTable)
{
    struct Case {
        bool topLevel, sysMenu, minBox, maxBox, resizable;
        uint32_t style, extended;
    };
    // The minimise box adds 0x000A0000 and not just its own 0x00020000: a box brings the system
    // menu bit 0x00080000 with it even where sysMenu is false. The last row has the style of the
    // second; a window that is not top level differs only in the extended word.
    const Case cases[] = {
        {true, false, false, false, false, 0x80C00000, 0},
        {true, true, false, false, false, 0x80C80000, 0},
        {true, false, true, false, false, 0x80CA0000, 0},
        {true, false, false, true, true, 0x80CD0000, 0},
        {true, true, true, true, true, 0x80CF0000, 0},
        {false, true, false, false, false, 0x80C80000, 1},
    };
    for (const Case& c : cases) {
        const WindowStyle style = RootWindowStyle(c.topLevel, c.sysMenu, c.minBox, c.maxBox, c.resizable);
        // The message prints the expected word in hexadecimal, which also identifies the failing
        // row.
        EXPECT_EQ(style.style, c.style) << std::hex << c.style;
        EXPECT_EQ(style.extendedStyle, c.extended);
    }
}

TEST(WindowStyle, TheWindowLayerMapsTheStyleWord)
{
    using Platform::NativeWindowKindOf;
    EXPECT_FALSE(NativeWindowKindOf(0x00CA0000, 0, false).resizable);
    EXPECT_FALSE(NativeWindowKindOf(0x00CA0000, 0, false).borderless);
    EXPECT_TRUE(NativeWindowKindOf(0x00CF0000, 0, false).resizable);
    EXPECT_TRUE(NativeWindowKindOf(0x80000000, 0, false).borderless);
    // The third argument tells whether there is a parent. The window is modal only when the
    // extended word is 1 and a parent exists; the next two lines take away one condition each.
    EXPECT_TRUE(NativeWindowKindOf(0x80C80000, 1, true).modalForParent);
    EXPECT_FALSE(NativeWindowKindOf(0x80C80000, 1, false).modalForParent) << "no parent, nobody's dialog";
    EXPECT_FALSE(NativeWindowKindOf(0x80C80000, 0, true).modalForParent);
}

TEST(WindowStyle, KeepRectOnScreenMovesWithoutResizing)
{
    const RectT<int32_t> area{0, 0, 1600, 1000};
    struct Case {
        RectT<int32_t> rect, expected;
    };
    // A rectangle past the far edge is moved back by its own size, 1600 - 400 = 1200. The last row
    // is wider than the area: its right edge is aligned, 1600 - 2000 = -400, and x stays negative,
    // whereas FitPlacementInArea would start it at 0 and cut its width.
    const Case cases[] = {
        {{100, 100, 400, 300}, {100, 100, 400, 300}},
        {{-50, -20, 400, 300}, {0, 0, 400, 300}},
        {{1500, 900, 400, 300}, {1200, 700, 400, 300}},
        {{-100, 0, 2000, 300}, {-400, 0, 2000, 300}},
    };
    for (const Case& c : cases) {
        const RectT<int32_t> placed = KeepRectOnScreen(c.rect, area);
        EXPECT_EQ(placed.x, c.expected.x);
        EXPECT_EQ(placed.y, c.expected.y);
        EXPECT_EQ(placed.width, c.expected.width);
        EXPECT_EQ(placed.height, c.expected.height);
    }
}
