/*
 * Checks how a layout descriptor becomes a top-level window's rectangle in screen pixels, and
 * whether that layout can be resized. The calculation is given no application: it finds the one a
 * test has constructed, takes the active root window or else the first as reference, and asks it
 * for client area and scale. Virtual screen and mouse come from the application, so the fakes here
 * supply all inputs. An application must therefore exist, with its windows added, before a
 * rectangle is calculated. Rounding and the search for a child's string table are tested on their
 * own.
 */
#include "KXFramework/ControlBase/Windowing/TopLevelWindowPlacement.h"

#include "KXFramework/ControlBase/Windowing/RootWindowGeometry.h"
#include "tests/ZirazoEditor/KXFramework/ControlBase/DescriptorTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

using namespace KX;
using KX::Testing::TestApp;

namespace {

// A virtual screen of 1920 x 1080 and a mouse the test places.
class PlacementApp : public TestApp {
public:
    // In screen pixels, set by a test before the calculation reads it.
    PointT<int32_t> mouse{0, 0};
    HRESULT GetVirtualScreenRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) override
    {
        x = -1280; // the virtual screen's own left and top are not used
        y = -200;
        width = 1920;
        height = 1080;
        return S_OK;
    }
    HRESULT GetMousePosition(int32_t& x, int32_t& y) override
    {
        x = mouse.x;
        y = mouse.y;
        return S_OK;
    }
};

// A root window with an OS window whose client area lies at a screen position.
class GeometryWindow : public LRootWindow, public IRootWindowGeometry {
public:
    // The client rectangle is x, y, width and height, with x and y being its place on the screen.
    // The scale is a member of the base class, so it is set in the body and not in the initializer
    // list.
    GeometryWindow(RectT<int32_t> client, double scale, bool active) : m_client(client), m_active(active)
    {
        m_windowScale = scale;
    }
    HRESULT GetClientRect(RectT<int32_t>& client) override
    {
        // Counts the reads, so a test can check that the client area is fetched once for a
        // calculation.
        ++refreshes;
        client = m_client;
        return S_OK;
    }
    PointT<int32_t> ClientToScreen(PointT<int32_t> point) const override
    {
        // Client coordinates start at the client area's own corner, so the corner's screen
        // position is added: with a client at 100,50 the point 0,0 becomes 100,50.
        return {point.x + m_client.x, point.y + m_client.y};
    }
    bool IsActive() const override { return m_active; }
    int refreshes{0};

private:
    RectT<int32_t> m_client;
    bool m_active;
};

// Does not implement the geometry interface, and so stands for a root window that has no OS
// window.
class PlainWindow : public LRootWindow {};

// Sizes are given before scaling. The positions keep the descriptor's defaults until a test
// changes them.
RCPtr<LLayoutDescriptor> SizedLayout(double width, double height)
{
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
    layout->xSize.absOffset = width;
    layout->ySize.absOffset = height;
    return layout;
}

// Centred in the reference window's client area.
RCPtr<LLayoutDescriptor> CentredLayout(double width, double height)
{
    RCPtr<LLayoutDescriptor> layout = SizedLayout(width, height);
    // The offset picks the middle of the client area and the anchor the middle of the new window,
    // and the two are laid on each other. Both are needed: without the anchor the window's corner
    // would sit in the middle.
    for (PositionPlacement* position : {&layout->xPosition, &layout->yPosition}) {
        position->reference = kPositionClient;
        position->relOffset = 0.5f;
        position->anchor = 0.5f;
    }
    return layout;
}

// By default a fixed limit with no relative part. A reference name is set just for named limits.
LimitPlacement Limit(double absOffset, int8_t reference = kLimitSelf, float relOffset = 0.0f)
{
    LimitPlacement limit;
    limit.reference = reference;
    limit.absOffset = absOffset;
    limit.relOffset = relOffset;
    if (reference == kLimitNamed)
        limit.referenceName = WideString(u"Children");
    return limit;
}

} // namespace

TEST(TopLevelWindowPlacement, CentresInTheReferenceClientAreaInScreenPixels)
{
    const RCPtr<PlacementApp> app(new PlacementApp());
    const RCPtr<GeometryWindow> window(new GeometryWindow({100, 50, 800, 600}, 1.0, true));
    app->AddRootWindow(window);

    RectT<int32_t> rect;
    ASSERT_EQ(CalculateTopLevelWindowRect(CentredLayout(400, 300), rect), S_OK);
    // x is 100 + 800 / 2 - 400 / 2 = 300, and y is 50 + 600 / 2 - 300 / 2 = 200.
    EXPECT_EQ(rect.x, 300);
    EXPECT_EQ(rect.y, 200);
    EXPECT_EQ(rect.width, 400);
    EXPECT_EQ(rect.height, 300);
    EXPECT_EQ(window->refreshes, 1);
}

TEST(TopLevelWindowPlacement, TheParentIsTheVirtualScreenSeenFromTheClientArea)
{
    const RCPtr<PlacementApp> app(new PlacementApp());
    app->AddRootWindow(RCPtr<LRootWindow>(new GeometryWindow({100, 50, 800, 600}, 1.0, true)));

    RCPtr<LLayoutDescriptor> layout = SizedLayout(200, 100);
    layout->xPosition.reference = kPositionParent;
    // Offset and anchor of 1 lay the window's right edge on the screen's right edge.
    layout->xPosition.relOffset = 1.0f;
    layout->xPosition.anchor = 1.0f;
    layout->yPosition.reference = kPositionParent;
    RectT<int32_t> rect;
    ASSERT_EQ(CalculateTopLevelWindowRect(layout, rect), S_OK);
    // The screen is taken to start at 0 and not at its reported left of -1280, and the client
    // area's place at 100,50 does not shift the result. On y the default offset gives the top
    // edge, 0.
    EXPECT_EQ(rect.x, 1920 - 200);
    EXPECT_EQ(rect.y, 0);
}

TEST(TopLevelWindowPlacement, ANamedPositionFollowsTheMouseAndSizesScale)
{
    const RCPtr<PlacementApp> app(new PlacementApp());
    app->mouse = {500, 400};
    app->AddRootWindow(RCPtr<LRootWindow>(new GeometryWindow({100, 50, 800, 600}, 1.5, true)));

    RCPtr<LLayoutDescriptor> layout = SizedLayout(200, 100);
    layout->xPosition.reference = kPositionSibling;
    // For this reference kind the name decides: "Mouse" stands for the pointer and not for a
    // control.
    layout->xPosition.referenceName = WideString(u"Mouse");
    layout->yPosition.reference = kPositionSibling;
    layout->yPosition.referenceName = WideString(u"Mouse");
    RectT<int32_t> rect;
    ASSERT_EQ(CalculateTopLevelWindowRect(layout, rect), S_OK);
    // The mouse position is already in screen pixels and is not scaled, nor moved by the client's
    // corner. The sizes are: 200 * 1.5 = 300 and 100 * 1.5 = 150.
    EXPECT_EQ(rect.x, 500);
    EXPECT_EQ(rect.y, 400);
    EXPECT_EQ(rect.width, 300);
    EXPECT_EQ(rect.height, 150);
}

TEST(TopLevelWindowPlacement, TheActiveWindowElseTheFirstIsTheReference)
{
    const RCPtr<PlacementApp> app(new PlacementApp());
    app->AddRootWindow(RCPtr<LRootWindow>(new GeometryWindow({0, 0, 400, 400}, 1.0, false)));
    app->AddRootWindow(RCPtr<LRootWindow>(new GeometryWindow({1000, 0, 800, 800}, 1.0, false)));
    RectT<int32_t> rect;
    ASSERT_EQ(CalculateTopLevelWindowRect(CentredLayout(100, 100), rect), S_OK);
    // With no active window the first one counts: 0 + 400 / 2 - 100 / 2 = 150. The second would
    // give 1350.
    EXPECT_EQ(rect.x, 150);

    app->AddRootWindow(RCPtr<LRootWindow>(new GeometryWindow({2000, 0, 200, 200}, 1.0, true)));
    ASSERT_EQ(CalculateTopLevelWindowRect(CentredLayout(100, 100), rect), S_OK);
    // The active window wins although it was added last: 2000 + 200 / 2 - 100 / 2 = 2050.
    EXPECT_EQ(rect.x, 2050);
}

TEST(TopLevelWindowPlacement, FailsWithoutARootWindowAndLeavesTheRectangle)
{
    const RCPtr<PlacementApp> app(new PlacementApp());
    // Filled with values that no calculation here would give, so a write before the failure would
    // show.
    RectT<int32_t> rect{7, 8, 9, 10};
    EXPECT_EQ(CalculateTopLevelWindowRect(CentredLayout(100, 100), rect), E_FAIL);
    EXPECT_EQ(rect.x, 7);
    EXPECT_EQ(rect.height, 10);
}

TEST(TopLevelWindowPlacement, AWindowWithoutOSWindowSitsAtTheScreenOrigin)
{
    const RCPtr<PlacementApp> app(new PlacementApp());
    app->AddRootWindow(RCPtr<LRootWindow>(new PlainWindow()));
    RectT<int32_t> rect;
    // Without geometry there is no client area to start from, so the origin is 0,0 and the size
    // stays unscaled.
    ASSERT_EQ(CalculateTopLevelWindowRect(SizedLayout(640, 480), rect), S_OK);
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.y, 0);
    EXPECT_EQ(rect.width, 640);
    EXPECT_EQ(rect.height, 480);
}

TEST(TopLevelWindowPlacement, CoordinatesRoundHalfAwayFromZeroAndSaturate)
{
    // Halves move away from zero on both sides, so -2.5 becomes -3 and not -2. Values beyond the
    // int32_t range stop at its ends, because C++ does not define converting such a double
    // directly. The last value lies past INT_MAX by less than a half and still gives INT_MAX.
    const std::pair<double, int32_t> cases[] = {
        {-0.5, -1}, {2.5, 3}, {-2.5, -3}, {0.49, 0}, {1e12, INT_MAX}, {-1e12, INT_MIN}, {2147483647.4, INT_MAX},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(RoundWindowCoordinate(value), expected) << value;
}

TEST(TopLevelWindowPlacement, ResizableUnlessFixedWithAMinimumOrSizedByOthers)
{
    struct Case {
        const char* name;
        LimitPlacement xMin, yMin, xMax, yMax;
        bool resizable;
    };
    // A layout is fixed when minimum and maximum agree on both axes and the minimum is not zero:
    // 640 x 480 for both cannot be resized, but a maximum of 800 on x alone is enough to allow it.
    // Limits that are all named count as fixed even with different numbers, 640 and 800. A minimum
    // of zero leaves the window resizable, also when the maximum is zero too.
    const Case cases[] = {
        {"fixed 640 x 480", Limit(640), Limit(480), Limit(640), Limit(480), false},
        {"a maximum of 800 on x", Limit(640), Limit(480), Limit(800), Limit(480), true},
        {"relative offsets differ", Limit(640), Limit(480), Limit(640, kLimitSelf, 0.5f), Limit(480), true},
        {"all from Children", Limit(640, kLimitNamed), Limit(480, kLimitNamed), Limit(800, kLimitNamed),
            Limit(0, kLimitNamed), false},
        {"no minimum, maximum the same", Limit(0), Limit(0), Limit(0), Limit(0), true},
        {"no minimum, a fixed maximum", Limit(0), Limit(0), Limit(800), Limit(600), true},
        {"minimum named, maximum self", Limit(640, kLimitNamed), Limit(480), Limit(640), Limit(480), true},
    };
    for (const Case& c : cases) {
        RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
        layout->xMinSize = c.xMin;
        layout->yMinSize = c.yMin;
        layout->xMaxSize = c.xMax;
        layout->yMaxSize = c.yMax;
        EXPECT_EQ(IsLayoutResizable(layout), c.resizable) << c.name;
    }
}

// A child gets its table through a descriptor, and the lookup then finds the child by name under
// its parent.
TEST(TopLevelWindowPlacement, ChildStringTableOrTheEmptyTable)
{
    const RCPtr<TestApp> app(new TestApp());
    const RCPtr<LControl> parent(new KX::Testing::TestControl(nullptr, WideString(u"main")));
    const RCPtr<LControl> child(new KX::Testing::TestControl(parent.Get(), WideString(u"panel")));
    const RCPtr<LControlDescriptor> childDescriptor = KX::Testing::Descriptor(u"Panel", u"panel", u"Window", u"Plain");
    childDescriptor->SetStringTable(KX::Testing::Table(u"TITLE", u"Panel"));
    child->InitStringTable(childDescriptor);

    const ConstRCPtr<LStringTable> table = GetChildStringTable(*parent, WideString(u"panel"));
    ASSERT_TRUE(table);
    WideString text;
    EXPECT_TRUE(table->GetString(WideString(u"TITLE"), text));
    EXPECT_EQ(text, WideString(u"Panel"));

    const ConstRCPtr<LStringTable> none = GetChildStringTable(*parent, WideString(u"missing"));
    // An unknown child gives an empty table and not null, so a caller can look up texts without a
    // check and keeps its own text for ids not found.
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->GetEntries().empty());
}
