/*
 * Checks how a control's layout turns into a rectangle: placements made of an anchor, a reference,
 * a fraction and an offset, then the limits, scale, scrolling and pixel snapping that change the
 * result. The layout tests edit a descriptor in place, call UpdateLayout on the control that holds
 * it and read GetRect; others call static functions of LControl directly. Two fixtures first build
 * a small tree, so that a placement has a sibling's or a child's rectangle to measure. The last
 * tests cover root coordinates, display state and the start of a grow animation.
 */
#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace KX::ControlTesting {
namespace {

// One row of the placement table. It checks the x axis alone, and the text in what is printed with
// a failed expectation to tell which row it was.
struct LayoutCase {
    const char* what;
    std::function<void(LLayoutDescriptor&)> arrange;
    double x;
    double width;
};

// A parent 400 by 300 with a sibling "sib" at x 40, width 60, scrolled by 30 horizontally.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = MakeControl(nullptr, "parent");
        parent->SetRect({0, 0, 400, 300});
        // The sibling's rectangle comes from its layout: a later child's change lays it out again.
        RCPtr<LLayoutDescriptor> layout;
        // The helper fills in layout, and the control keeps using that same descriptor, so the
        // values set below take effect at the next UpdateLayout.
        sibling = MakeLaidOutControl(parent.Get(), "sib", layout);
        layout->xPosition = {0.0f, kPositionClient, {}, 0.0f, 40.0};
        layout->xSize = {kSizeSelf, {}, 0.0f, 60.0};
        layout->ySize = {kSizeSelf, {}, 0.0f, 20.0};
        sibling->UpdateLayout();
        parent->SetScrollOffset({30, 0});
    }
    // Lays out a fresh child under the given arrangement and returns its rectangle. Fields that
    // arrange leaves alone keep what MakeLaidOutControl gave them.
    RectT<double> LayOut(const std::function<void(LLayoutDescriptor&)>& arrange)
    {
        RCPtr<LLayoutDescriptor> layout;
        const RCPtr<LControl> child = MakeLaidOutControl(parent.Get(), "child", layout);
        arrange(*layout);
        EXPECT_EQ(child->UpdateLayout(), S_OK);
        const RectT<double> rect = child->GetRect();
        // Detached so that the next row starts again with the sibling as the parent's only child.
        // The rectangle was copied out before this step, so detaching can't alter the result.
        child->AttachToParent(RCPtr<LControl>());
        return rect;
    }

    RCPtr<LControl> parent;
    RCPtr<LControl> sibling;
};

// Gives the child a width that depends on no other control; the y axis is left as it was.
void Self(LLayoutDescriptor& l, double width)
{
    l.xSize = {kSizeSelf, {}, 0.0f, width};
}

TEST_F(LayoutTest, PositionsAndSizesFromPlacements)
{
    // A position lists anchor, reference, name, fraction and offset; a size lists kind, name,
    // fraction and offset. The anchor is the share of the control's own width that lies before its
    // position: in the first row x is 0.5 * 400 - 0.5 * 100 = 150.
    const LayoutCase cases[] = {
        {"centred in the client", [](LLayoutDescriptor& l) { l.xPosition = {0.5f, kPositionClient, {}, 0.5f, 0.0}; Self(l, 100); }, 150, 100},
        {"to the parent's far edge", [](LLayoutDescriptor& l) {
             // A size relative to the parent places the far edge and is not itself a width: the
             // edge falls at 400 - 10 = 390, and 390 - 10 leaves a width of 380.
             l.xPosition = {0.0f, kPositionParent, {}, 0.0f, 10.0};
             l.xSize = {kSizeParent, {}, 1.0f, -10.0};
         }, 10, 380},
        {"far edge, anchored in the middle", [](LLayoutDescriptor& l) {
             // From the anchor point at 10 to the far edge at 390 is only half of the control, so
             // the width is 380 / 0.5 = 760 and x is 10 - 380 = -370.
             l.xPosition = {0.5f, kPositionParent, {}, 0.0f, 10.0};
             l.xSize = {kSizeParent, {}, 1.0f, -10.0};
         }, -370, 760},
        {"an edge before the position", [](LLayoutDescriptor& l) {
             // The edge at 5 less the position at 50 would give -45. The width stops at 0 and the
             // position stays where it was asked for.
             l.xPosition = {0.0f, kPositionClient, {}, 0.0f, 50.0};
             l.xSize = {kSizeClient, {}, 0.0f, 5.0};
         }, 50, 0},
        {"a missing sibling", [](LLayoutDescriptor& l) {
             // A name that matches no sibling measures as 0 and leaves just the offsets: x is 7,
             // the edge is 20, the width 13. UpdateLayout still answers S_OK.
             l.xPosition = {0.0f, kPositionSibling, FromUtf8("ghost"), 0.5f, 7.0};
             l.xSize = {kSizeNamed, FromUtf8("ghost"), 1.0f, 20.0};
         }, 7, 13},
        {"after a sibling", [](LLayoutDescriptor& l) { l.xPosition = {0.0f, kPositionSibling, FromUtf8("sib"), 1.0f, 5.0}; Self(l, 10); }, 105, 10},
        {"half a sibling's width", [](LLayoutDescriptor& l) { l.xPosition = {}; l.xSize = {kSizeNamedWidth, FromUtf8("sib"), 0.5f, 10.0}; }, 0, 40},
        {"docked", [](LLayoutDescriptor& l) { l.xPosition = {0.0f, kPositionClient, {}, 0.0f, 12.0}; Self(l, 10); l.xDocked = true; }, 42, 10},
        {"negative self size", [](LLayoutDescriptor& l) { l.xPosition = {}; Self(l, -5); }, 0, 0},
        {"maximum 50 with anchor 1", [](LLayoutDescriptor& l) {
             // Without the limit the control would span 20 to 100. Anchor 1 pins the far edge at
             // 100, so cutting the width to 50 moves x to 50.
             l.xPosition = {1.0f, kPositionClient, {}, 0.0f, 100.0};
             Self(l, 80);
             l.xMaxSize = {kLimitSelf, {}, 0.0f, 50.0};
         }, 50, 50},
        {"maximum 0 limits nothing", [](LLayoutDescriptor& l) { l.xPosition = {}; Self(l, 80); l.xMaxSize = {}; }, 0, 80},
        {"minimum 30 centred", [](LLayoutDescriptor& l) {
             // The centre stays at 100 while the width grows from 10 to 30, so x becomes 100 - 15
             // = 85.
             l.xPosition = {0.5f, kPositionClient, {}, 0.0f, 100.0};
             Self(l, 10);
             l.xMinSize = {kLimitSelf, {}, 0.0f, 30.0};
         }, 85, 30},
    };
    // The one-line rows work out as follows: after the sibling is 40 + 60 + 5 = 105, half its
    // width is 0.5 * 60 + 10 = 40, and docked is 12 plus the scroll of 30, which is 42.
    for (const LayoutCase& c : cases) {
        const RectT<double> rect = LayOut(c.arrange);
        EXPECT_EQ(rect.x, c.x) << c.what;
        EXPECT_EQ(rect.width, c.width) << c.what;
    }
}

TEST_F(LayoutTest, ANamedSiblingDockedMeasuresWithoutTheScroll)
{
    // The docked sibling stands at 10 + 30 = 40. A placement that refers to it takes the scroll
    // off again, so the undocked child lands at 10 and not at 40.
    sibling->GetLayout()->xDocked = true;
    sibling->GetLayout()->xPosition.absOffset = 10.0;
    sibling->UpdateLayout();
    ASSERT_EQ(sibling->GetPosition().x, 40) << "a docked axis adds the scroll";
    const RectT<double> rect = LayOut([](LLayoutDescriptor& l) { l.xPosition = {0.0f, kPositionSibling, FromUtf8("sib"), 0.0f, 0.0}; Self(l, 10); });
    EXPECT_EQ(rect.x, 10);
}

TEST(ControlLayout, SnapsToWholePixels)
{
    // The edges are rounded down, not the size: in the second row the negative sizes are first
    // turned round to y 2.5 up to 5, which gives 2 and 5 and so a height of 3, although 2.5 alone
    // would give 2. The third row shows that a value a hair below 1 counts as 1, and the last that
    // negative edges go down, -1.5 to -2.
    const struct {
        RectT<double> in;
        RectT<double> out;
    } cases[] = {
        {{0.4, 0.6, 10.2, 10.3}, {0, 0, 10, 10}},
        {{10.5, 5.0, -4.0, -2.5}, {6, 2, 4, 3}},
        {{0.9999999999999999, 2.0, 3.0, 1.0}, {1, 2, 3, 1}},
        {{-1.5, -0.5, 1.0, 1.0}, {-2, -1, 1, 1}},
    };
    for (const auto& c : cases) {
        const RectT<double> snapped = LControl::SnapToPixels(c.in);
        EXPECT_EQ(snapped.x, c.out.x);
        EXPECT_EQ(snapped.y, c.out.y);
        EXPECT_EQ(snapped.width, c.out.width);
        EXPECT_EQ(snapped.height, c.out.height);
    }
}

TEST(ControlLayout, PointsRoundHalfAwayFromZeroAndClamp)
{
    const PointT<int32_t> a = PointT<double>{2.5, -2.5}.Round();
    EXPECT_EQ(a.x, 3);
    EXPECT_EQ(a.y, -3);
    // Values beyond the int32_t range must be clamped before the conversion, since C++ leaves an
    // out-of-range cast from double undefined.
    const PointT<int32_t> b = PointT<double>{1e20, -1e20}.Round();
    EXPECT_EQ(b.x, INT32_MAX);
    EXPECT_EQ(b.y, INT32_MIN);
}

TEST(ControlLayout, TopLevelFramesComeFromTheScreenAndTheReferencePoint)
{
    // With no parent, the parent reference means the screen rectangle, the client reference means
    // the given client size, and the sibling name "mouse" means the reference point. The screen
    // starts at negative coordinates here to show that its origin is added in.
    const RCPtr<LLayoutDescriptor> layout = MakeLayout();
    layout->xPosition = {0.5f, kPositionParent, {}, 0.5f, 0.0};
    layout->xSize = {kSizeSelf, {}, 0.0f, 200.0};
    layout->yPosition = {0.0f, kPositionSibling, FromUtf8("mouse"), 0.0f, 4.0};
    layout->ySize = {kSizeClient, {}, 1.0f, 0.0};
    RectT<double> rect;
    ASSERT_EQ(LControl::CalculateControlRect(layout.Get(), nullptr, {-100, -50, 1920, 1080}, {640, 480}, {300, 120}, 1.0, rect), S_OK);
    EXPECT_EQ(rect.x, -100 + 960 - 100);
    EXPECT_EQ(rect.width, 200);
    EXPECT_EQ(rect.y, 124);
    // The client size places the bottom edge at 480, so the height is what remains below y.
    EXPECT_EQ(rect.height, 480 - 124);
    EXPECT_EQ(LControl::CalculateControlRect(nullptr, nullptr, {}, {}, {}, 1.0, rect), E_INVALIDARG);
}

// A panel 20 wide whose children reach x 60.
class ChildrenLimitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        top = MakeControl(nullptr, "top");
        top->SetRect({0, 0, 500, 500});
        panel = MakeLaidOutControl(top.Get(), "panel", panelLayout);
        // Child a reaches 10 + 50 = 60 and b reaches 30, so the extent of all children differs
        // from that of b alone.
        for (const auto& [name, x, width] : {std::tuple{"a", 10.0, 50.0}, std::tuple{"b", 0.0, 30.0}}) {
            RCPtr<LLayoutDescriptor> layout;
            kept.push_back(MakeLaidOutControl(panel.Get(), name, layout));
            layout->xPosition = {0.0f, kPositionClient, {}, 0.0f, x};
            layout->xSize = {kSizeSelf, {}, 0.0f, width};
            kept.back()->UpdateLayout();
        }
    }
    // Only edits the descriptor. The panel's rectangle changes when the caller runs UpdateLayout
    // afterwards.
    void Arrange(float anchor, double x, double width)
    {
        panelLayout->xPosition = {anchor, kPositionClient, {}, 0.0f, x};
        panelLayout->xSize = {kSizeSelf, {}, 0.0f, width};
    }

    RCPtr<LControl> top;
    RCPtr<LLayoutDescriptor> panelLayout;
    RCPtr<LControl> panel;
    std::vector<RCPtr<LControl>> kept;
};

TEST_F(ChildrenLimitTest, AMinimumOverTheChildrenGrowsThePanel)
{
    Arrange(0.0f, 0.0, 20.0);
    // As a limit's name, "Children" stands for the furthest reach of all the children, where any
    // other name picks a single child.
    panelLayout->xMinSize = {kLimitNamed, FromUtf8("Children"), 1.0f, 0.0};
    ASSERT_EQ(panel->UpdateLayout(), S_OK);
    EXPECT_EQ(panel->GetRect().width, 60);

    // Anchor 0.5 puts the panel's centre at 100; a width of 60 then starts at 100 - 30 = 70.
    Arrange(0.5f, 100.0, 20.0);
    panel->UpdateLayout();
    EXPECT_EQ(panel->GetRect().x, 70) << "grows around its anchor point";
    EXPECT_EQ(panel->GetRect().width, 60);

    panelLayout->xMinSize = {kLimitNamed, FromUtf8("b"), 1.0f, 0.0};
    Arrange(0.0f, 0.0, 20.0);
    panel->UpdateLayout();
    EXPECT_EQ(panel->GetRect().width, 30) << "a named child alone";
}

TEST_F(ChildrenLimitTest, AMaximumOverTheChildrenCutsThePanelBack)
{
    Arrange(0.0f, 0.0, 200.0);
    panelLayout->xMaxSize = {kLimitNamed, FromUtf8("Children"), 1.0f, 0.0};
    ASSERT_EQ(panel->UpdateLayout(), S_OK);
    EXPECT_EQ(panel->GetRect().width, 60);
    // Asked after the layout, when the current size is already the one cut back from 200 to 60.
    EXPECT_EQ(panel->GetMaximumSize(0), 60) << "a to-control maximum answers the current size";
}

TEST_F(ChildrenLimitTest, AMinimumTheAnchorCannotReachFails)
{
    Arrange(1.0f, 100.0, 20.0);
    panelLayout->xMinSize = {kLimitNamed, FromUtf8("Children"), 2.0f, 0.0};
    // These are the values the arrangement itself gives, 100 - 20 = 80 with a width of 20. They
    // are passed by hand so that the failure and the untouched width can be seen apart from
    // UpdateLayout.
    PointT<double> position{80, 0};
    PointT<double> size{20, 40};
    EXPECT_EQ(panel->ApplyMinimumSize(position, size), E_FAIL);
    EXPECT_EQ(size.x, 20);
}

TEST(ControlScale, FromTheRootWindowOnlyWhenAttached)
{
    const RCPtr<LControl> top = MakeControl(nullptr, "top");
    const RCPtr<LControl> child = MakeControl(top.Get(), "child");
    EXPECT_EQ(child->GetScaleFactor(), 1.0);
    // The window belongs to top, and the child finds it through its parent. The factor is the
    // window's DPI over 96 times its zoom: 120 / 96 * 1.5 = 1.875.
    LControl::SetRootWindow(top, RCPtr<LRootWindow>(new TestRootWindow(120, 120, 1.5)));
    EXPECT_DOUBLE_EQ(child->GetScaleFactor(), 1.875);
    EXPECT_EQ(child->SetScaleFactor(0.0), E_INVALIDARG);
    EXPECT_EQ(child->SetScaleFactor(-1.0), E_INVALIDARG);
    EXPECT_EQ(child->SetScaleFactor(2.0), S_OK);
    // The control's own factor multiplies the window's: 2 * 1.875.
    EXPECT_DOUBLE_EQ(child->GetScaleFactor(), 3.75);
}

TEST(ControlScale, AbsoluteOffsetsFollowTheScaleAndPlacementsReadBackScaled)
{
    const RCPtr<LControl> top = MakeControl(nullptr, "top");
    top->SetRect({0, 0, 800, 600});
    LControl::SetRootWindow(top, RCPtr<LRootWindow>(new TestRootWindow(192, 192, 1.0)));
    RCPtr<LLayoutDescriptor> layout;
    const RCPtr<LControl> child = MakeLaidOutControl(top.Get(), "child", layout);
    // The descriptor holds unscaled offsets. At 192 DPI the scale is 2, so 10 and 50 come out as
    // 20 and 100.
    layout->xPosition = {0.0f, kPositionClient, {}, 0.0f, 10.0};
    layout->xSize = {kSizeSelf, {}, 0.0f, 50.0};
    child->UpdateLayout();
    EXPECT_EQ(child->GetRect().x, 20);
    EXPECT_EQ(child->GetRect().width, 100);
    PositionPlacement position;
    SizePlacement size;
    ASSERT_EQ(child->GetPlacement(0, position, size), S_OK);
    EXPECT_EQ(size.absOffset, 100);
    EXPECT_EQ(child->GetPlacement(2, position, size), E_INVALIDARG);
    // Placements are read and written in scaled units, so 60 is stored as 60 / 2 = 30. The
    // rectangle follows without a call to UpdateLayout here.
    size.absOffset = 60;
    EXPECT_EQ(child->SetPlacement(0, position, size), S_OK);
    EXPECT_EQ(layout->xSize.absOffset, 30);
    EXPECT_EQ(child->GetRect().width, 60);
    // The window's queued layout holds the child, the child its parent and the parent the window:
    // closing the window lets go.
    top->GetRootWindow()->ReleaseInternalReferences();
}

TEST(ControlGeometry, RootPositionsContainsPointAndDisplay)
{
    const RCPtr<LControl> top = MakeControl(nullptr, "top");
    top->SetRect({5, 5, 300, 300});
    const RCPtr<LControl> middle = MakeControl(top.Get(), "middle");
    middle->SetRect({20, 30, 100, 100});
    middle->SetScrollOffset({4, 0});
    const RCPtr<LControl> leaf = MakeControl(middle.Get(), "leaf");
    leaf->SetRect({1, 2, 10, 10});
    // Each step up adds the control's position and takes off the scroll of the parent it sits in.
    // Only x is scrolled, so y is a plain sum.
    EXPECT_EQ(leaf->GetRootPosition().x, 1 + 20 - 4 + 5);
    EXPECT_EQ(leaf->GetRootPosition().y, 2 + 30 + 5);
    EXPECT_EQ(leaf->GetRootOffset().x, -22);
    // Turns a point of the leaf into the middle's coordinates, without the scroll of 4 being added
    // back: the leaf is at 22 and the middle at 25 in the root, which gives -3.
    EXPECT_EQ(middle->GetPositionRelativeTo(*leaf, {0, 0}).x, 22 - 25);
    // The point is in the parent's coordinates. The near edge at 1 counts as inside, the far edge
    // at 1 + 10 = 11 as outside.
    EXPECT_TRUE(leaf->ContainsPoint({1, 2}));
    EXPECT_FALSE(leaf->ContainsPoint({11, 2}));
    EXPECT_TRUE(leaf->IsDisplayed(true));
    // The leaf keeps its own size. An ancestor of width 0 hides it only when the flag asks for
    // sizes to be looked at.
    middle->SetRect({20, 30, 0, 100});
    EXPECT_TRUE(leaf->IsDisplayed(false));
    EXPECT_FALSE(leaf->IsDisplayed(true));
}

TEST(ControlGeometry, GrowAnimationNeedsASelfSizeAndAMaximum)
{
    const RCPtr<LControl> top = MakeControl(nullptr, "top");
    top->SetRect({0, 0, 300, 300});
    RCPtr<LLayoutDescriptor> layout;
    const RCPtr<LControl> drawer = MakeLaidOutControl(top.Get(), "drawer", layout);
    layout->ySize = {kSizeSelf, {}, 0.0f, 30.0};
    drawer->UpdateLayout();
    EXPECT_EQ(drawer->BeginGrowAnimation(1), E_FAIL) << "no maximum";
    layout->yMaxSize = {kLimitSelf, {}, 0.0f, 120.0};
    // The axis is 0 for x and 1 for y, so 2 is refused even now that a maximum is set.
    EXPECT_EQ(drawer->BeginGrowAnimation(2), E_FAIL);
    EXPECT_EQ(drawer->BeginGrowAnimation(1), S_OK);
    // Starting again while the animation runs is not an error, but it adds no second idle request,
    // as the count below shows.
    EXPECT_EQ(drawer->BeginGrowAnimation(1), S_FALSE);
    EXPECT_TRUE(drawer->IsGrowing(1));
    EXPECT_EQ(drawer->GetIdleRequestCount(), 1);
}

} // namespace
} // namespace KX::ControlTesting
