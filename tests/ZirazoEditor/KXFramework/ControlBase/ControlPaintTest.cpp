// Painting traces through the recording renderer, hit tests over floating and transparent
// controls, and the screenshot of a small panel.

#include "ControlTestSupport.h"

#include "tests/support/RecordingRenderer.h"
#include "tests/support/Screenshot.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace KX::ControlTesting {
namespace {

// One list shared by all looks and controls of a test, in the order they draw. It lives as long as
// the program, so PaintTest empties it before each test.
std::vector<std::string>& Trace()
{
    static std::vector<std::string> trace;
    return trace;
}

// The opacity of the current render state, which is how a look sees the weight it is drawn with.
float Alpha(LRenderer& renderer)
{
    return renderer.GetCurrentContext()->state.opacity;
}

// A look that writes each layer it draws, with the alpha in force, into the trace; it fills its
// area with its colour so that screenshots show it.
class TraceLook : public LLook {
public:
    TraceLook(const char* name, uint32_t argb) : m_name(name), m_argb(argb) {}
    int32_t DrawClientPart(LRenderer& renderer, const RectList&) override
    {
        // to_string writes six decimals, so the first four characters turn 0.500000 into "0.50".
        Trace().push_back("client " + m_name + " " + std::to_string(Alpha(renderer)).substr(0, 4));
        ColorF color = ColorF().SetARGB(m_argb);
        // The opacity goes into the fill colour as well, so a look of weight 0.5 fills at half
        // strength and a cross-fade can be seen in the screenshot.
        color.a *= Alpha(renderer);
        const PointT<int32_t> size = GetSize();
        renderer.FillRect({0, 0, size.x, size.y}, color, true);
        return 1;
    }
    int32_t DrawNonClientParts(LRenderer& renderer, const RectList&) override
    {
        Trace().push_back("frame " + m_name + " " + std::to_string(Alpha(renderer)).substr(0, 4));
        const PointT<int32_t> size = GetSize();
        renderer.FrameRect({0, 0, size.x, size.y}, ColorF().SetARGB(0xFF202020), 1.0f);
        return 1;
    }
    // Reports success and writes no trace, so the expected lists hold client and frame entries
    // only.
    int32_t DrawLabelText(LRenderer&, const RectList&, PointT<double>) override { return 1; }

private:
    std::string m_name;
    uint32_t m_argb;
};

// A control whose painting and hit testing a test can steer: it counts its content draws, and two
// flags decide whether points pass through it and whether it takes drops.
class PaintedControl : public TestControl {
public:
    // The layout repeats the given rectangle as fixed offsets and sizes, so a later layout pass
    // arrives at the same place. The base class gets no parent; attaching waits until the layout
    // is set, and the rectangle is applied last.
    PaintedControl(const char* name, RectT<double> rect, LControl* parent) : TestControl(nullptr, name)
    {
        RCPtr<LLayoutDescriptor> layout = MakeLayout();
        layout->xPosition = {0.0f, kPositionClient, {}, 0.0f, rect.x};
        layout->yPosition = {0.0f, kPositionClient, {}, 0.0f, rect.y};
        layout->xSize = {kSizeSelf, {}, 0.0f, rect.width};
        layout->ySize = {kSizeSelf, {}, 0.0f, rect.height};
        SetLayout(layout);
        if (parent)
            AttachToParent(RCPtr<LControl>(parent));
        SetRect(rect);
    }
    void AddTraceLook(const char* name, uint32_t argb, float weight)
    {
        AddLook(RCPtr<LLook>(new TraceLook(name, argb)));
        // The new look is the last one. Its weight is set without touching the others, so several
        // looks can show at once.
        SetLookOpacity(GetLookCount() - 1, weight, false);
        // The look was added after the control got its rectangle, so it has no size until the
        // rectangle changes again.
        ResizeForTest();
    }
    HRESULT DrawContent(LRenderer&) override
    {
        ++contents;
        return S_OK;
    }
    // Opaque over its whole area unless a test makes it transparent.
    bool IsTransparentAt(PointT<double>) override { return transparent; }
    bool CanAcceptDrop(const RCPtr<LControl>&) override { return acceptsDrops; }
    // Looks take the control's size when its rectangle changes.
    void ResizeForTest()
    {
        // Setting an equal rectangle would be no change, so the width goes up by one and back, for
        // example 40, 41, 40. The looks end up with the right size.
        const RectT<double> rect = GetRect();
        SetPositionAndSize({rect.x, rect.y}, {rect.width + 1, rect.height});
        SetPositionAndSize({rect.x, rect.y}, {rect.width, rect.height});
    }
    // Counts calls of DrawContent, one for each dirty rectangle that meets the control.
    int contents = 0;
    bool transparent = false;
    bool acceptsDrops = false;
};

// Returns the owning reference. Without a parent the control is the root of its own tree.
RCPtr<PaintedControl> Painted(const char* name, RectT<double> rect, LControl* parent = nullptr)
{
    return RCPtr<PaintedControl>(new PaintedControl(name, rect, parent));
}

class PaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Entries from an earlier test would otherwise stand before the expected ones.
        Trace().clear();
        renderer->RenderStart(context);
    }
    void TearDown() override { renderer->RenderFinish(context); }
    // A dirty region large enough to cover the controls that the tests paint with it.
    static void Whole(RectList& dirty) { dirty.AddRect(PixelRect{0, 0, 640, 480}); }

    RCPtr<KXTest::RecordingRenderer> renderer = KXTest::RecordingRenderer::Make();
    // Made by the renderer, so it has to stay declared after it: members are initialised in order
    // of declaration.
    RCPtr<LRenderContextInfo> context = renderer->MakeContext();
};

TEST_F(PaintTest, TwoHalfLooksDrawTheirFirstLayersBeforeTheirSecond)
{
    const RCPtr<PaintedControl> control = Painted("fader", {10, 10, 100, 40});
    control->AddTraceLook("off", 0xFF3060C0, 0.5f);
    control->AddTraceLook("on", 0xFFC06030, 0.5f);
    RectList dirty;
    Whole(dirty);
    RCPtrArray<LControl> unclipped;
    // Both client layers come before both frames. Drawing each look completely in turn would put
    // the second look's client over the first look's frame.
    EXPECT_EQ(control->Paint(*renderer, dirty, &unclipped, false), S_OK);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"client off 0.50", "client on 0.50", "frame off 0.50", "frame on 0.50"}));
    EXPECT_EQ(control->GetActiveLookIndex(), 0) << "the lower index shows";
}

TEST_F(PaintTest, AKnobOfManyFrameLooksDrawsOnlyTheFramesThatShow)
{
    const RCPtr<PaintedControl> knob = Painted("knob", {10, 10, 40, 40});
    std::vector<std::string> names;
    for (int frame = 0; frame < 40; ++frame)
        names.push_back("f" + std::to_string(frame));
    // Two frames share the weight, 0.75 and 0.25, and the other 38 have 0 and must leave no trace.
    // The expected order follows the index, not the weight.
    for (int frame = 0; frame < 40; ++frame)
        knob->AddTraceLook(names[size_t(frame)].c_str(), 0xFF3060C0, frame == 29 ? 0.75f : frame == 37 ? 0.25f : 0.0f);
    RectList dirty;
    Whole(dirty);
    RCPtrArray<LControl> unclipped;
    EXPECT_EQ(knob->Paint(*renderer, dirty, &unclipped, false), S_OK);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"client f29 0.75", "client f37 0.25", "frame f29 0.75", "frame f37 0.25"}));
}

TEST_F(PaintTest, MoreShowingLooksThanAreRememberedStillDrawAllFirstLayersFirst)
{
    const RCPtr<PaintedControl> control = Painted("crowd", {10, 10, 40, 40});
    const char* names[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"};
    // Eleven looks, of which c has weight 0, so ten show. The gap near the front checks that a
    // look without weight is skipped while later ones are still drawn.
    for (const char* name : names)
        control->AddTraceLook(name, 0xFF3060C0, name[0] == 'c' ? 0.0f : 0.5f);
    RectList dirty;
    Whole(dirty);
    RCPtrArray<LControl> unclipped;
    EXPECT_EQ(control->Paint(*renderer, dirty, &unclipped, false), S_OK);
    std::vector<std::string> expected;
    // The outer loop runs over the layers, so all the client entries come before the first frame
    // entry.
    for (const char* layer : {"client ", "frame "})
        for (const char* name : names)
            if (name[0] != 'c')
                expected.push_back(std::string(layer) + name + " 0.50");
    EXPECT_EQ(Trace(), expected);
}

TEST_F(PaintTest, HiddenOrEmptyControlsPaintAndGatherNothing)
{
    const RCPtr<PaintedControl> hidden = Painted("hidden", {0, 0, 50, 50});
    hidden->AddTraceLook("look", 0xFF000000, 1.0f);
    const RCPtr<PaintedControl> popup = Painted("popup", {0, 60, 20, 20}, hidden.Get());
    // An unclipped child is normally handed on for the second pass. Below a hidden parent it must
    // not be, or it would appear without its parent.
    popup->SetClip(false);
    hidden->SetVisible(false);
    RectList dirty;
    Whole(dirty);
    RCPtrArray<LControl> unclipped;
    EXPECT_EQ(hidden->Paint(*renderer, dirty, &unclipped, false), S_OK);
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(unclipped.GetCount(), 0u);
}

TEST_F(PaintTest, AControlOutsideTheDirtyRegionHandsOnItsUnclippedChild)
{
    const RCPtr<PaintedControl> panel = Painted("panel", {0, 0, 300, 200});
    const RCPtr<PaintedControl> combo = Painted("combo", {10, 10, 80, 20}, panel.Get());
    const RCPtr<PaintedControl> list = Painted("list", {0, 20, 80, 100}, combo.Get());
    list->SetClip(false);
    // The list is a grandchild of the panel, so the count reaches through all levels and not just
    // the direct children.
    ASSERT_EQ(panel->GetUnclippedDescendantCount(), 1);
    RectList dirty;
    // The region touches the panel but neither the combo, which ends at x 90 and y 30, nor the
    // list. The list is gathered all the same, while the combo draws no content.
    dirty.AddRect(PixelRect{200, 150, 250, 190});
    RCPtrArray<LControl> unclipped;
    EXPECT_EQ(panel->Paint(*renderer, dirty, &unclipped, false), S_OK);
    ASSERT_EQ(unclipped.GetCount(), 1u);
    EXPECT_EQ(unclipped.GetAt(0)->Get(), list.Get());
    EXPECT_EQ(combo->contents, 0);
    // The last argument tells which pass is running: false for clipped controls, true for the
    // gathered unclipped ones. A control of the other kind is refused.
    EXPECT_EQ(list->Paint(*renderer, dirty, &unclipped, false), E_INVALIDARG) << "the wrong pass";
    EXPECT_EQ(panel->Paint(*renderer, dirty, &unclipped, true), E_INVALIDARG);
}

TEST_F(PaintTest, ContentIsDrawnOncePerDirtyRectangle)
{
    const RCPtr<PaintedControl> control = Painted("text", {0, 0, 200, 100});
    RectList dirty;
    dirty.AddRect(PixelRect{0, 0, 20, 20});
    dirty.AddRect(PixelRect{100, 50, 120, 70});
    // Starts at 400, 400, beyond the control's 200 by 100, so only the first two rectangles count.
    dirty.AddRect(PixelRect{400, 400, 420, 420});
    RCPtrArray<LControl> unclipped;
    control->Paint(*renderer, dirty, &unclipped, false);
    EXPECT_EQ(control->contents, 2) << "the rectangle outside the control draws nothing";
}

// A control that writes the origin and clip it draws its content under into the trace.
class StateTracingControl : public PaintedControl {
public:
    using PaintedControl::PaintedControl;
    HRESULT DrawContent(LRenderer& renderer) override
    {
        const RenderState& state = renderer.GetCurrentContext()->state;
        // The values are cast to int to keep the text free of decimals. The origin is in root
        // coordinates, the clip in the control's own.
        Trace().push_back(GetName().ToNarrow().GetConstBuffer() + (" at " + std::to_string(int(state.origin.x))) + ","
            + std::to_string(int(state.origin.y)) + " clip " + std::to_string(int(state.clip.x)) + ","
            + std::to_string(int(state.clip.y)) + " " + std::to_string(int(state.clip.width)) + "x"
            + std::to_string(int(state.clip.height)));
        // Keeps the count of content draws going, which the test on siblings reads.
        return PaintedControl::DrawContent(renderer);
    }
};

TEST_F(PaintTest, SiblingsDrawAtTheirCornersUnderTheParentsClipAndLeaveTheStateAsFound)
{
    const RCPtr<StateTracingControl> panel(new StateTracingControl("panel", {5, 5, 100, 50}, nullptr));
    const RCPtr<StateTracingControl> inside(new StateTracingControl("inside", {10, 10, 20, 20}, panel.Get()));
    // Only 100 - 90 = 10 of its 20 pixels lie inside the panel, so its clip is 10 wide. Its origin
    // is still its full corner, 5 + 90 = 95.
    const RCPtr<StateTracingControl> cut(new StateTracingControl("cut", {90, 10, 20, 20}, panel.Get()));
    // Starts at y 60 in a panel 50 high, so nothing of it shows and it isn't drawn at all.
    const RCPtr<StateTracingControl> outside(new StateTracingControl("outside", {40, 60, 10, 10}, panel.Get()));
    // Comes after the cut and the skipped sibling. Its origin of 5,5 and whole clip show that
    // neither of them left its state behind.
    const RCPtr<StateTracingControl> last(new StateTracingControl("last", {0, 0, 8, 8}, panel.Get()));
    RectList dirty;
    Whole(dirty);
    // A copy, to compare with the state after painting. Each state saved on the way must have been
    // restored by then.
    const RenderState before = context->state;
    RCPtrArray<LControl> unclipped;
    EXPECT_EQ(panel->Paint(*renderer, dirty, &unclipped, false), S_OK);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"panel at 5,5 clip 0,0 100x50", "inside at 15,15 clip 0,0 20x20",
                           "cut at 95,15 clip 0,0 10x20", "last at 5,5 clip 0,0 8x8"}));
    EXPECT_EQ(outside->contents, 0);
    EXPECT_TRUE(context->savedStates.empty());
    EXPECT_EQ(context->state.origin.x, before.origin.x);
    EXPECT_EQ(context->state.origin.y, before.origin.y);
    EXPECT_EQ(context->state.clip.width, before.clip.width);
    EXPECT_EQ(context->state.opacity, before.opacity);
}

TEST_F(PaintTest, AnUnknownClipFlavourThrows)
{
    PushClipParams broken;
    // A value that CAutoClip doesn't know. It throws from its constructor, so no clip object comes
    // into being.
    broken.flavor = 3;
    EXPECT_THROW(CAutoClip(RCPtr<LRenderer>(renderer.Get()), broken), std::exception);
}

TEST(HitTest, FloatingControlsByZOrderTiesToTheTopmost)
{
    const RCPtr<PaintedControl> panel = Painted("panel", {0, 0, 300, 200});
    const RCPtr<PaintedControl> below = Painted("below", {10, 10, 100, 100}, panel.Get());
    const RCPtr<PaintedControl> high = Painted("high", {20, 20, 50, 50}, panel.Get());
    const RCPtr<PaintedControl> low = Painted("low", {20, 20, 50, 50}, panel.Get());
    const RCPtr<PaintedControl> tie = Painted("tie", {30, 30, 50, 50}, panel.Get());
    // Turning clipping off makes a control float, and only then is its z order weighed against the
    // others. The control below stays clipped and takes part at its ordinary place.
    for (auto [control, z] : {std::pair{high, 5}, std::pair{low, 2}, std::pair{tie, 5}}) {
        control->GetLayout()->zOrder = z;
        control->SetClip(false);
    }
    PointT<int32_t> local;
    // Passed in as the level to beat and changed by a hit, so it goes back to the lowest value
    // before each search. Left at 5, it would shut out controls of a lower level.
    int32_t level = INT32_MIN;
    // The point lies in below, high and low. The control low was added later and paints over high,
    // but its z order of 2 loses to 5.
    EXPECT_EQ(panel->HitTest({25, 25}, true, local, level), high) << "the higher z order wins over paint order";
    // The hit point in the found control's own coordinates: 25 - 20.
    EXPECT_EQ(local.x, 5);
    level = INT32_MIN;
    // Now high and tie are both hit at level 5, and tie wins because it was added later.
    EXPECT_EQ(panel->HitTest({35, 35}, true, local, level), tie) << "equal levels: the topmost in paint order";
    level = INT32_MIN;
    EXPECT_EQ(panel->HitTest({15, 15}, true, local, level), below);
    below->transparent = true;
    level = INT32_MIN;
    EXPECT_EQ(panel->HitTest({15, 15}, true, local, level), panel) << "a transparent control is passed over";
}

TEST(HitTest, ADraggedControlIsNeverItsOwnDropTarget)
{
    const RCPtr<LRootWindow> window(new TestRootWindow(96, 96, 1.0));
    const RCPtr<PaintedControl> panel = Painted("panel", {0, 0, 300, 200});
    LControl::SetRootWindow(panel, window);
    // Both links are needed: the control knows its window, and the window starts its search at the
    // root control.
    window->SetRootControl(panel);
    const RCPtr<PaintedControl> bin = Painted("bin", {0, 0, 100, 100}, panel.Get());
    const RCPtr<PaintedControl> item = Painted("item", {10, 10, 40, 40}, panel.Get());
    item->SetClip(false);
    // The item takes drops too, so only leaving it out of the search can make the bin the answer.
    item->acceptsDrops = true;
    bin->acceptsDrops = true;
    PointT<int32_t> local;
    EXPECT_EQ(window->ControlAtPoint({20, 20}, local, false), item);
    // The item covers the bin at this point, as the check above shows. It is ignored for the
    // length of the search, which lets the hit fall through to the bin.
    EXPECT_EQ(item->FindDropTarget(item, {20, 20}), bin);
    EXPECT_FALSE(item->IsIgnoredByHitTest()) << "the flags are cleared again";
    // Window and panel refer to each other, so both links are cut to let them go.
    window->SetRootControl({});
    LControl::SetRootWindow(panel, {});
}

TEST(ControlLooks, WeightsNamesAndTheShowingLook)
{
    const RCPtr<PaintedControl> control = Painted("button", {0, 0, 40, 20});
    // Index -1 asks for the showing look. A control without looks has none to give.
    EXPECT_FALSE(control->GetLook(-1));
    control->AddTraceLook("off", 0xFF000000, 0.0f);
    control->AddTraceLook("on", 0xFF000000, 0.0f);
    EXPECT_EQ(control->GetActiveLookIndex(), -1);
    EXPECT_EQ(control->GetLook(-1).Get(), control->GetLook(0).Get()) << "no weight: the first present look";
    // Out-of-range weights still answer S_OK; only a wrong index, as two lines below, is an error.
    EXPECT_EQ(control->SetLookOpacity(1, 1.5f, false), S_OK);
    EXPECT_EQ(control->GetLookWeight(1), 0.0f) << "a weight outside [0, 1] is ignored";
    EXPECT_EQ(control->SetLookOpacity(2, 0.5f, false), E_INVALIDARG);
    control->SetLookOpacity(0, 0.3f, false);
    // Gives look 1 the weight and sets the others to 0, which takes the 0.3 away from look 0.
    EXPECT_EQ(control->ShowLook(1), S_OK);
    EXPECT_EQ(control->GetLookWeight(0), 0.0f);
    EXPECT_EQ(control->GetActiveLookIndex(), 1);
    EXPECT_EQ(ToUtf8(control->GetLookName(1)), "Look Index 01:");
    EXPECT_EQ(ToUtf8(control->GetLookName(3)), "Undefined Look Index 03:");
    // No look has index 7, so the answer is white with an alpha of 0.
    EXPECT_EQ(control->GetLookPixel({1, 1}, 7), 0x00FFFFFFu);
}

TEST(ControlScreenshot, APanelWithAnUnclippedChildAndACrossFade)
{
    const RCPtr<PaintedControl> panel = Painted("panel", {0, 0, 320, 200});
    panel->AddTraceLook("panel", 0xFFE8E4DC, 1.0f);
    const RCPtr<PaintedControl> fader = Painted("fader", {20, 20, 160, 60}, panel.Get());
    fader->AddTraceLook("blue", 0xFF2050D0, 0.5f);
    fader->AddTraceLook("orange", 0xFFE08020, 0.5f);
    const RCPtr<PaintedControl> sibling = Painted("sibling", {60, 110, 200, 70}, panel.Get());
    sibling->AddTraceLook("grey", 0xFF808080, 1.0f);
    // In root coordinates the popup spans 140,60 to 290,160. That is beyond the fader, which ends
    // at 180,80, and over part of the sibling, so the picture shows both that it isn't cut and
    // that it is drawn on top.
    const RCPtr<PaintedControl> popup = Painted("popup", {120, 40, 150, 100}, fader.Get());
    popup->AddTraceLook("popup", 0xFF30A050, 1.0f);
    popup->SetClip(false);
    // Creates the subfolder for the picture first; an existing folder is no error.
    std::filesystem::create_directories(std::filesystem::path(KXTest::BuildPaths::screenshotFolder) / "ctl-2");
    KX::Testing::RenderScreenshot("ctl-2/paint", 320, 200, [&](LGDIRenderer& renderer) {
        RectList dirty;
        dirty.AddRect(PixelRect{0, 0, 320, 200});
        RCPtrArray<LControl> unclipped;
        panel->Paint(renderer, dirty, &unclipped, false);
        // Reads the count again on each turn, because Paint gets the same list and can append
        // unclipped controls found inside the one being painted.
        for (uint32_t index = 0; index < unclipped.GetCount(); ++index) {
            LControl& control = **unclipped.GetAt(index);
            // The popup's rectangle is relative to its parent, so the origin must first move to
            // the fader's corner in the root, 20,20. The popup is then drawn at 20 + 120 and 20 +
            // 40.
            const PointT<double> at = control.GetParent()->GetRootPosition();
            PushClipParams parent;
            parent.flavor = 1;
            parent.relative = true;
            // Bounds and clip take the size of the whole picture instead of the fader's 160 by 60,
            // which would cut the popup off.
            parent.bounds = parent.clip = {at.x, at.y, 320.0, 200.0};
            // Stays in force until the end of the loop body, so it has to be a named object that
            // outlives the call to Paint.
            CAutoClip moved(RCPtr<LRenderer>(&renderer), parent);
            control.Paint(renderer, dirty, &unclipped, true);
        }
        EXPECT_EQ(unclipped.GetCount(), 1u);
    });
}

} // namespace
} // namespace KX::ControlTesting
