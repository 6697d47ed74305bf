/*
 * Checks the state a renderer keeps while drawing: the stack of contexts, the saved origins, clips
 * and stencils, and the helpers built on them. Most tests use a recording renderer, which notes a
 * drawing call together with the state in force, so results can be read without a picture.
 * RecordingFrame starts a frame on a fresh context, and the tests then read that context's state
 * directly. Two tables run the clip arithmetic and the splitting of text into ranges, and the last
 * test covers the renderer made for code 2.
 */
#include "KXFramework/Renderer/Renderer.h"

#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Renderer/D3D9Renderer.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"
#include "KXFramework/Utilities/Storage/Array.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "tests/support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using KX::PointT;
using KX::RectT;
using KXTest::RecordingRenderer;

namespace {

// Gives the text of a framework exception, or an empty string when the action throws nothing, so
// comparing with "" tells whether it threw. Exceptions of other types pass through and fail the
// test.
std::string RendererErrorText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const KX::ExceptionBase& error) {
        return error.What();
    }
    return "";
}

// Compares exactly, without a tolerance, because snapped and rounded coordinates must come out as
// whole numbers. The text in where names the table row or the situation in a failure.
void ExpectRendererRect(const RectT<double>& actual, const RectT<double>& expected, const std::string& where)
{
    EXPECT_EQ(actual.x, expected.x) << where;
    EXPECT_EQ(actual.y, expected.y) << where;
    EXPECT_EQ(actual.width, expected.width) << where;
    EXPECT_EQ(actual.height, expected.height) << where;
}

// A renderer in a frame on a fresh context.
struct RecordingFrame {
    // The order of the two members matters: the context is made by the renderer, so the renderer
    // must be built first. The frame is left open at the end, and a test that needs it finished
    // calls RenderFinish itself.
    KX::RCPtr<RecordingRenderer> renderer = RecordingRenderer::Make();
    KX::RCPtr<KX::LRenderContextInfo> context = renderer->MakeContext();
    RecordingFrame() { renderer->RenderStart(context); }
    const KX::RenderState& State() const { return context->state; }
};

// An empty pointer, for pushes that bring no stencil.
const KX::ConstRCPtr<KX::LStencil> kRendererNoStencil;

} // namespace

TEST(RenderState, FreshContextHasTheUnboundedDefaults)
{
    RecordingFrame frame;
    EXPECT_EQ(frame.State().origin.x, 0.0);
    EXPECT_EQ(frame.State().origin.y, 0.0);
    ExpectRendererRect(frame.State().clip, {-5000000136282112.0, -5000000136282112.0, 10000000272564224.0, 10000000272564224.0}, "default");
    // The single-precision numbers nearest to -5e15 and 1e16.
    EXPECT_EQ(frame.State().clip.x, static_cast<double>(-5e15f));
    EXPECT_EQ(frame.State().clip.width, static_cast<double>(1e16f));
    EXPECT_EQ(frame.State().opacity, 1.0f);
    EXPECT_FALSE(frame.State().stencilSet);
    EXPECT_FALSE(frame.State().stencil);
    EXPECT_TRUE(frame.context->savedStates.empty());
    EXPECT_TRUE(frame.context->updateRegion.IsEmpty());
}

// One row of the table: the steps run on a clip of 0, 0, 100, 100, and origin, clip and the number
// of states still saved are compared afterwards.
struct StateCase {
    const char* name;
    std::function<void(KX::LRenderer&)> steps;
    PointT<double> origin;
    RectT<double> clip;
    size_t saved;
};

class RenderStateAlgebra : public ::testing::TestWithParam<StateCase> {};

TEST_P(RenderStateAlgebra, LeavesTheExpectedOriginAndClip)
{
    const StateCase& c = GetParam();
    RecordingFrame frame;
    // A small known clip replaces the huge default, so that shifts and intersections show in the
    // numbers.
    frame.renderer->SetClipRect({0, 0, 100, 100});
    c.steps(*frame.renderer);
    EXPECT_EQ(frame.State().origin.x, c.origin.x) << c.name;
    EXPECT_EQ(frame.State().origin.y, c.origin.y) << c.name;
    ExpectRendererRect(frame.State().clip, c.clip, c.name);
    EXPECT_EQ(frame.context->savedStates.size(), c.saved) << c.name;
}

// The clip is stored relative to the origin. In the first row 2.5 rounds to 3, the clip's x goes
// from 0 to -3, and 3 - 3 is still window column 0. In the first relative row the bounds span x 10
// to 30 and the given clip ends at 15, both in the coordinates before the push, which leaves 10 to
// 15, or 0 to 5 seen from the new origin. In the absolute row a width of -10 from 30 becomes 10
// from 20.
INSTANTIATE_TEST_SUITE_P(Table, RenderStateAlgebra, ::testing::Values(
    StateCase{"PushOffset rounds halves away from zero and keeps the clip on the window",
        [](KX::LRenderer& r) { r.PushClip(); r.PushOffset({2.5, -2.5}); }, {3, -3}, {-3, 3, 100, 100}, 2},
    StateCase{"PopClip after PushOffset restores origin and clip exactly",
        [](KX::LRenderer& r) { r.PushClip(); r.PushOffset({2.5, -2.5}); r.PopClip(); }, {0, 0}, {0, 0, 100, 100}, 1},
    StateCase{"PushOffset with nothing saved does nothing",
        [](KX::LRenderer& r) { r.PushOffset({7, 7}); }, {0, 0}, {0, 0, 100, 100}, 0},
    StateCase{"relative PushClipStencil meets bounds, clip and the current clip",
        [](KX::LRenderer& r) { r.PushClipStencil({10, 10, 20, 20}, {0, 0, 15, 100}, kRendererNoStencil, true); },
        {10, 10}, {0, 0, 5, 20}, 1},
    StateCase{"relative bounds that miss the clip give an empty clip",
        [](KX::LRenderer& r) { r.PushClipStencil({200, 10, 20, 20}, {0, 0, 300, 300}, kRendererNoStencil, true); },
        {200, 10}, {0, 0, 0, 20}, 1},
    StateCase{"absolute PushClipStencil normalises and snaps the given clip",
        [](KX::LRenderer& r) { r.PushClipStencil({0, 0, 50, 50}, {30, 30, -10, 5}, kRendererNoStencil, false); },
        {0, 0}, {20, 30, 10, 5}, 1},
    StateCase{"absolute bounds are in window coordinates",
        [](KX::LRenderer& r) { r.PushClip(); r.PushOffset({4, 4}); r.PushClipStencil({10, 10, 5, 5}, {1.5, 2.9999999999999996, 3, 3}, kRendererNoStencil, false); },
        {10, 10}, {1, 3, 3, 3}, 3},
    StateCase{"nested relative pushes pop back one level at a time",
        [](KX::LRenderer& r) {
            // The bounds span 10 to 60 but the current clip ends at 100 and the given one at 50,
            // so 10 to 50 is left: 0, 0, 40, 40 from the new origin.
            r.PushClipStencil({10, 10, 50, 50}, {0, 0, 50, 50}, kRendererNoStencil, true);
            // The origin moves on to 15, 15 and the clip shrinks to 5 by 5, since bounds from 5 to
            // 15 meet a clip from 0 to 10. The pop must undo exactly this level and keep the
            // first.
            r.PushClipStencil({5, 5, 10, 10}, {0, 0, 10, 10}, kRendererNoStencil, true);
            r.PopClip();
        },
        {10, 10}, {0, 0, 40, 40}, 1},
    StateCase{"PopClip with nothing saved changes nothing",
        [](KX::LRenderer& r) { r.Translate({1.25, 2}); r.PopClip(); }, {1.25, 2}, {0, 0, 100, 100}, 0}));

TEST(RenderState, SnappingCountsValuesJustBelowAWholeNumberAsIt)
{
    // SnapPixel rounds down, so 2.5 gives 2 and -2.5 gives -3. The first value is the double just
    // below 3; plain rounding down would give 2 and lose a whole pixel to a calculation error.
    EXPECT_EQ(KX::SnapPixel(2.9999999999999996), 3.0);
    EXPECT_EQ(KX::SnapPixel(2.5), 2.0);
    EXPECT_EQ(KX::SnapPixel(-2.5), -3.0);
    EXPECT_EQ(KX::SnapPixel(-3.0), -3.0);
    // RoundPixel takes halves away from zero, so -0.5 becomes -1 and not 0. This is the rounding
    // that PushOffset shows in the table above.
    EXPECT_EQ(KX::RoundPixel(-0.5), -1.0);
    EXPECT_EQ(KX::RoundPixel(0.49), 0.0);
}

TEST(RenderState, ASecondStencilIsReplacedByAFreshOneOfTheSameSize)
{
    RecordingFrame frame;
    // The two stencils differ in size, so the size tells which of them the one in force was made
    // after.
    const KX::ConstRCPtr<KX::LStencil> first(new KX::LStencil(40, 30));
    const KX::ConstRCPtr<KX::LStencil> second(new KX::LStencil(20, 10));
    frame.renderer->PushClipStencil({0, 0, 40, 30}, {0, 0, 40, 30}, first, true);
    EXPECT_EQ(frame.State().stencil.Get(), first.Get());
    EXPECT_TRUE(frame.State().stencilSet);

    frame.renderer->PushClipStencil({0, 0, 20, 10}, {0, 0, 20, 10}, second, true);
    ASSERT_TRUE(frame.State().stencil);
    // With a stencil already set, the state holds a new object and not the one passed in, so code
    // must not compare pointers after a nested push. The pops below bring back the first object
    // itself, and then none.
    EXPECT_NE(frame.State().stencil.Get(), second.Get());
    EXPECT_EQ(frame.State().stencil->GetSize().width, 20);
    EXPECT_EQ(frame.State().stencil->GetBounds().bottom, 10);

    frame.renderer->PopClip();
    EXPECT_EQ(frame.State().stencil.Get(), first.Get());
    frame.renderer->PopClip();
    EXPECT_FALSE(frame.State().stencil);
    EXPECT_FALSE(frame.State().stencilSet);
}

TEST(RenderState, OperationsWithoutACurrentContextDoNothing)
{
    // No RenderStart is called here, so there is no context whose state could change. The calls
    // must survive that, including a pop without any push.
    auto renderer = RecordingRenderer::Make();
    renderer->PushClip();
    renderer->PushOffset({1, 1});
    renderer->PushClipStencil({1, 1, 2, 2}, {0, 0, 1, 1}, kRendererNoStencil, true);
    renderer->SetClipRect({1, 1, 1, 1});
    renderer->Translate({1, 1});
    renderer->PopClip();
    // The two setters that return a result report success: having no context is not treated as an
    // error.
    EXPECT_EQ(renderer->SetViewport({0, 0, 1, 1}), KX::S_OK);
    EXPECT_EQ(renderer->SetStencil(kRendererNoStencil), KX::S_OK);
    EXPECT_EQ(renderer->GetCurrentContext(), nullptr);
}

TEST(RenderState, DrawingIsRecordedWithTheStateInForce)
{
    RecordingFrame frame;
    // The given clip equals the bounds in the coordinates before the push, so seen from the new
    // origin it starts at 0, 0 and keeps the full 30 by 40.
    frame.renderer->PushClipStencil({10, 20, 30, 40}, {10, 20, 30, 40}, kRendererNoStencil, true);
    frame.renderer->FillRect({1, 2, 3, 4}, {1, 0, 0, 1}, false);
    frame.renderer->PopClip();
    frame.renderer->DrawLine({0, 0}, {5, 5}, {0, 0, 1, 1}, 2.0f);

    ASSERT_EQ(frame.renderer->calls.size(), 2u);
    const KXTest::RecordedCall& fill = frame.renderer->calls[0];
    EXPECT_EQ(fill.origin.x, 10.0);
    EXPECT_EQ(fill.origin.y, 20.0);
    ExpectRendererRect(fill.clip, {0, 0, 30, 40}, "inside the push");
    // The rectangle is recorded as the caller passed it; the origin is kept beside it and not
    // added in.
    ExpectRendererRect(fill.rect, {1, 2, 3, 4}, "the rectangle");
    // The line comes after the pop and is recorded with origin 0, while the fill before it still
    // shows 10, 20: a record keeps the state of its own moment.
    EXPECT_EQ(frame.renderer->calls[1].origin.x, 0.0);
}

TEST(Renderer, StartAndFinishGuardTheContextStack)
{
    RecordingFrame frame;
    // The messages are compared whole, with function, path and line number, so a change to any of
    // these parts in the renderer shows up here.
    const std::string path = " : ZirazoEditor/KXFramework/Renderer/Renderer : ";
    EXPECT_EQ(RendererErrorText([&] { frame.renderer->RenderStart(nullptr); }),
        "Runtime Error : Render context is NULL : KX::LRenderer::RenderStart" + path + "Line 232");
    EXPECT_EQ(RendererErrorText([&] { frame.renderer->RenderStart(frame.context); }),
        "Runtime Error : Render context reentered. : KX::LRenderer::RenderStart" + path + "Line 238");
    // This context has not been started, so finishing it cannot match the one in force. The depth
    // of 1 checked below shows that a refused start or finish leaves the stack as it was.
    const auto other = frame.renderer->MakeContext(10, 10, true);
    EXPECT_EQ(RendererErrorText([&] { frame.renderer->RenderFinish(other); }),
        "Runtime Error : RenderFinish context does not match RenderStart context : KX::LRenderer::RenderFinish" + path + "Line 251");
    EXPECT_EQ(frame.renderer->GetContextDepth(), 1u);
    EXPECT_EQ(frame.renderer->GetCurrentContext(), frame.context.Get());

    // A nested frame on another context, as an offscreen surface drawn inside a window frame.
    EXPECT_EQ(frame.renderer->RenderStart(other), KX::S_OK);
    // The window's context is now below the offscreen one and is still refused, so the whole stack
    // is searched for a reentry, not just its top.
    EXPECT_EQ(RendererErrorText([&] { frame.renderer->RenderStart(frame.context); }),
        "Runtime Error : Render context reentered. : KX::LRenderer::RenderStart" + path + "Line 238");
    // Frames must finish in the reverse order of their starts: the outer context is on the stack
    // but is not the innermost.
    EXPECT_EQ(RendererErrorText([&] { frame.renderer->RenderFinish(frame.context); }).find("Line 251") != std::string::npos, true);
    EXPECT_EQ(frame.renderer->RenderFinish(other), KX::S_OK);
    EXPECT_EQ(frame.renderer->RenderFinish(frame.context), KX::S_OK);
    EXPECT_EQ(frame.renderer->GetContextDepth(), 0u);
    // With an empty stack a further finish throws as well.
    EXPECT_NE(RendererErrorText([&] { frame.renderer->RenderFinish(frame.context); }), "");
}

TEST(Renderer, CreateMakesTheRendererOfItsCode)
{
    KX::RCPtr<KX::LRenderer> renderer;
    // An unknown code raises an error instead of returning a failure. For -1 it is enough that
    // something is thrown, whereas for 3 the whole text counts.
    EXPECT_EQ(RendererErrorText([&] { KX::LRenderer::Create(renderer, 3, {}, nullptr); }),
        "Domain Error : KX::LRenderer::Create : ZirazoEditor/KXFramework/Renderer/Renderer : Line 129");
    EXPECT_NE(RendererErrorText([&] { KX::LRenderer::Create(renderer, -1, {}, nullptr); }), "");
    ASSERT_EQ(KX::LRenderer::Create(renderer, 2, {}, nullptr), KX::S_OK);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->GetRendererType(), 2);
}

TEST(Renderer, AutoClipPushesForItsScopeAndRejectsUnknownFlavors)
{
    RecordingFrame frame;
    {
        // The inner block is what is being tested: the CAutoClip pops its state when it goes out
        // of scope. Flavor 1 uses the bounds and the clip, flavor 2 the offset alone.
        KX::PushClipParams params;
        params.flavor = 1;
        params.bounds = {5, 5, 10, 10};
        params.clip = {0, 0, 10, 10};
        params.relative = true;
        KX::CAutoClip clip(frame.renderer, params);
        EXPECT_EQ(frame.State().origin.x, 5.0);
        {
            KX::PushClipParams offset;
            offset.flavor = 2;
            offset.offset = {1.5, 0};
            KX::CAutoClip moved(frame.renderer, offset);
            // 1.5 rounds to 2, and 5 + 2 gives 7.
            EXPECT_EQ(frame.State().origin.x, 7.0);
        }
        EXPECT_EQ(frame.State().origin.x, 5.0);
    }
    EXPECT_EQ(frame.State().origin.x, 0.0);
    EXPECT_TRUE(frame.context->savedStates.empty());

    // The constructor throws, and C++ runs no destructor for an object that was not fully built.
    // So nothing may have been saved by then, since nothing would pop it.
    KX::PushClipParams unknown;
    unknown.flavor = 3;
    EXPECT_EQ(RendererErrorText([&] { KX::CAutoClip clip(frame.renderer, unknown); }),
        "Runtime Error : Unknown PushClip flavor : KX::CAutoClip::CAutoClip : ZirazoEditor/KXFramework/Renderer/Renderer : Line 405");
    EXPECT_TRUE(frame.context->savedStates.empty());
}

// The starts are character positions; measured lists the start and length of each range the
// renderer was asked to measure. The result is the number of ranges, or an error code.
struct RangeCase {
    const char* text;
    std::vector<uint32_t> starts;
    KX::HRESULT result;
    std::vector<std::pair<uint32_t, uint32_t>> measured;
};

class CharacterRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(CharacterRanges, SplitAtTheStarts)
{
    const RangeCase& c = GetParam();
    auto renderer = RecordingRenderer::Make();
    KX::Array<uint32_t> starts;
    for (uint32_t start : c.starts)
        starts.Add(start);
    KX::Array<RectT<float>> extents;
    // A leftover entry is put in first. The count check below fails unless the call empties the
    // array before it adds its own extents.
    extents.Add({1, 1, 1, 1});
    EXPECT_EQ(renderer->MeasureCharacterRanges(KX::FromUtf8(c.text), nullptr, starts, extents), c.result) << c.text;
    EXPECT_EQ(renderer->measured, c.measured) << c.text;
    ASSERT_EQ(extents.GetCount(), c.measured.size());
    for (uint32_t i = 0; i < extents.GetCount(); ++i)
        EXPECT_EQ(extents.GetAt(i)->width, float(c.measured[i].second * renderer->charWidth));
}

// A range runs to the next start, and the last one to the end of the text: starts 0 and 3 in six
// characters give lengths 3 and 3. A start past the end fails, but ranges measured before it stay,
// as {0, 2, 9} shows with its (0, 2). Falling starts fail too, an empty list is an invalid
// argument, and an empty text still counts as one range of length 0.
INSTANTIATE_TEST_SUITE_P(Table, CharacterRanges, ::testing::Values(
    RangeCase{"abcdef", {0, 3}, 2, {{0, 3}, {3, 3}}},
    RangeCase{"abc", {4}, KX::E_FAIL, {}},
    RangeCase{"abcdef", {}, KX::E_INVALIDARG, {}},
    RangeCase{"abcdef", {0, 2, 9}, KX::E_FAIL, {{0, 2}}},
    RangeCase{"abcdef", {3, 1}, KX::E_FAIL, {}},
    RangeCase{"", {0}, 1, {{0, 0}}}));

TEST(Renderer, FillAndFrameSkipsATransparentHalf)
{
    RecordingFrame frame;
    // The first call has a fill of alpha 0 and the second a frame of alpha 0, so exactly one of
    // each kind may be recorded. Drawing a transparent half would make one of the counts 2.
    frame.renderer->FillAndFrameRect({0, 0, 4, 4}, {1, 1, 1, 0}, {0, 0, 0, 1}, 1.0f);
    frame.renderer->FillAndFrameRect({0, 0, 4, 4}, {1, 1, 1, 1}, {0, 0, 0, 0}, 1.0f);
    const auto frames = frame.renderer->CallsOf("FrameRect");
    const auto fills = frame.renderer->CallsOf("FillRect");
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_TRUE(fills[0].flag);
}

TEST(Renderer, PolylineAndListHandlesAreFullAddresses)
{
    KX::PolylineT<float> polyline;
    KX::ColorRectListT<float> list;
    // The handle is the object's own address in full pointer width. It identifies this object only
    // while it lives, and a copy has another one.
    EXPECT_EQ(polyline.GetHandle(), reinterpret_cast<uintptr_t>(&polyline));
    EXPECT_EQ(list.GetHandle(), reinterpret_cast<uintptr_t>(&list));
    // A new polyline counts as changed, so whoever asks first sees it. TakeChanged clears the mark
    // as it reads it, hence the false right after.
    EXPECT_TRUE(polyline.TakeChanged());
    EXPECT_FALSE(polyline.TakeChanged());
    polyline.MarkChanged();
    EXPECT_TRUE(polyline.TakeChanged());
}

TEST(D3D9Renderer, MeasuresEmptyDrawsNothingAndKeepsNoContext)
{
    KX::RCPtr<KX::LRenderer> renderer;
    KX::LRenderer::Create(renderer, 2, {}, nullptr);
    KX::RCPtr<KX::LRenderContextInfo> context;
    ASSERT_EQ(renderer->InitRenderContextInfo({0, 0, 10, 20}, nullptr, true, context), KX::S_OK);
    EXPECT_EQ(context->viewport.height, 20);
    EXPECT_TRUE(context->offscreen);
    EXPECT_EQ(context->GetMaxBitmapSize().x, 0);
    EXPECT_EQ(renderer->RenderStart(context), KX::S_OK);
    // The start succeeds without making the context current. That is why the same context can be
    // started again below, where the recording renderer reports a reentry.
    EXPECT_EQ(renderer->GetCurrentContext(), nullptr);
    EXPECT_EQ(renderer->RenderStart(context), KX::S_OK);
    EXPECT_EQ(renderer->DrawOffscreenContext(context, {}, {}), KX::E_NOTIMPL);
    EXPECT_EQ(renderer->ScrollOffscreenContext(context, {}), KX::E_NOTIMPL);

    // Three different values go in, and their sum is still 24 afterwards: the call reports success
    // and leaves the outputs alone. Callers must therefore set them beforehand.
    int32_t height = 7, top = 8, bottom = 9;
    EXPECT_EQ(renderer->GetFontMetrics(nullptr, height, top, bottom), KX::S_OK);
    EXPECT_EQ(height + top + bottom, 24);
    KX::Array<uint32_t> starts;
    starts.Add(0);
    starts.Add(2);
    KX::Array<RectT<float>> extents;
    // The ranges are still counted, 0 to 2 and 2 to 4, but their extents have no width.
    EXPECT_EQ(renderer->MeasureCharacterRanges(KX::FromUtf8("abcd"), nullptr, starts, extents), 2);
    EXPECT_EQ(extents.GetAt(1)->width, 0.0f);
}
