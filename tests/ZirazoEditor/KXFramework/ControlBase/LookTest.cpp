/*
 * Checks how a look turns its descriptor into rectangles and then into drawing calls. The layout
 * tests set a scale and a size and read back the client, part and text rectangles. The drawing
 * tests run the draw methods against a recording renderer and compare the recorded colours,
 * origins and order. Two coordinate systems meet there: dirty rectangles are in window pixels,
 * while regions, clips and hit points count from the control's corner, which the fixture puts at
 * (10, 20). A look needs a size before it is laid out, so each drawing test sets one first.
 */
#include "KXFramework/ControlBase/Looks/Look.h"

#include "KXFramework/Utilities/Graphics/Bitmap.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "LookFixtures.h"
#include "tests/support/ScopedApplicationRenderer.h"

#include <gtest/gtest.h>

#include <string>

using namespace KX;
using namespace KX::LookTesting;

namespace {

// The parts get distinct colours because the tests tell recorded fills apart by colour.
constexpr uint32_t kLookClient = 0xFF204080u;
constexpr uint32_t kLookTop = 0xFFFF0000u;
constexpr uint32_t kLookBottom = 0xFF00FF00u;
constexpr uint32_t kLookOverlay = 0xFF0000FFu;
constexpr uint32_t kLookInk = 0xFF101010u;

// A recording renderer in a frame whose origin is the control's corner at (10, 20).
class LookDrawingTest : public ::testing::Test {
protected:
    // The frame has to be started before the clip is pushed, and the pushed clip moves the origin
    // to the control's corner. Window point (12, 22) is therefore point (2, 2) of the control.
    void SetUp() override
    {
        context = renderer->MakeContext();
        renderer->RenderStart(context);
        // Window bounds; the clip is taken as given, relative to the new origin.
        renderer->PushClipStencil({10, 20, 100, 40}, {0, 0, 100, 40}, ConstRCPtr<LStencil>(), false);
        // Covers the whole control, so nothing is skipped unless a test replaces this rectangle or
        // narrows the clip or region.
        dirty.AddRect(PixelRect{0, 0, 640, 480});
    }
    // Undoes SetUp in reverse: the clip is popped while the frame is still open. A draw that left
    // a saved state behind would make this pop take the wrong one.
    void TearDown() override
    {
        renderer->PopClip();
        renderer->RenderFinish(context);
    }
    // A 100 x 40 control: client inset by 2, a bar docked on the top and one on the bottom,
    // centred text.
    RCPtr<LLook> FramedLook()
    {
        // The edge masks are 1 + 2 + 4 for the top bar and 1 + 4 + 8 for the bottom one. The bars
        // fill rows 0 to 3 and 37 to 40 and the client rows 2 to 38, so each bar overlaps the
        // client by one row and the drawing order matters.
        const ConstRCPtr<LNonClientList> list = List({Docked(kLookTop, 1 | 2 | 4, 0, 0, 0, 0, 0, 3), Docked(kLookBottom, 1 | 4 | 8, 0, 0, 0, 0, 0, 3)});
        RCPtr<LLook> look = LLook::Create(Entry(ClientPart(kLookClient, 2, 2, -2, -2), list, CentredText(kLookInk)), false);
        look->SetFont(font);
        look->SetText(FromUtf8("Gain"));
        look->SetSize(100, 40);
        return look;
    }
    // Uses the order client, docked parts, text, which the expectations on recorded calls rely on.
    void DrawAll(LLook& look)
    {
        look.DrawClientPart(*renderer, dirty);
        look.DrawNonClientParts(*renderer, dirty);
        look.DrawLabelText(*renderer, dirty, {0, 0});
    }
    // Gives the colours in the order of drawing. Text is recorded under another operation and does
    // not appear here.
    std::vector<uint32_t> FillColors() const
    {
        std::vector<uint32_t> colors;
        for (const KXTest::RecordedCall& call : renderer->CallsOf("FillRect"))
            colors.push_back(call.color.ToARGB());
        return colors;
    }

    // Members are initialised in the order of declaration, so app has to come before renderer,
    // which is taken from it.
    KXTest::ScopedApplicationRenderer app;
    RCPtr<KXTest::RecordingRenderer> renderer = app.renderer;
    RCPtr<LRenderContextInfo> context;
    RectList dirty;
    ConstRCPtr<LFont> font = LFont::GetFont(FromUtf8("Look Test Sans"), 10.0f, 0);
};

} // namespace

// Offsets are scaled and truncated, then both edges are clamped to the control, and the size never
// goes below 0.
TEST(LookLayout, TheClientRectangleStaysInsideTheControl)
{
    struct Case {
        const char* what;
        int32_t left, top, right, bottom;
        float scale;
        int32_t width, height;
        RectT<int32_t> client;
    };
    // In the first case the left edge is 5 and the right edge 8 - 5 = 3, so the width becomes 0
    // and not -2. An offset of 3 at scale 1.5 is 4.5, truncated to 4, which leaves 20 - 4 = 16. In
    // the last case the left edge is 2 * 2 = 4 and the right edge 100 - 4 * 2 = 92, so the width
    // is 88; the height is (50 - 10) - 6 = 34.
    const Case cases[] = {
        {"offsets 5 and -5 on 8 wide", 5, 0, -5, 0, 1.0f, 8, 20, {5, 0, 0, 20}},
        {"offsetTop 50 on 40 high", 0, 50, 0, 0, 1.0f, 20, 40, {0, 40, 20, 0}},
        {"scale 1.5 truncates 4.5", 3, 0, 0, 0, 1.5f, 20, 20, {4, 0, 16, 20}},
        {"negative near offsets clamp at 0", -4, -4, 0, 0, 1.0f, 20, 20, {0, 0, 20, 20}},
        {"far offsets outside clamp at the control", 0, 0, 6, 6, 1.0f, 20, 20, {0, 0, 20, 20}},
        {"inset frame", 2, 3, -4, -5, 2.0f, 100, 50, {4, 6, 88, 34}},
    };
    for (const Case& c : cases) {
        const RCPtr<LLook> look = LLook::Create(Entry(ClientPart(kLookClient, c.left, c.top, c.right, c.bottom)), false);
        // The look still has size 0 here, so the layout happens in SetSize, with the new scale.
        look->SetScale(c.scale);
        look->SetSize(c.width, c.height);
        const RectT<int32_t> client = look->GetClientRect();
        EXPECT_EQ(client.x, c.client.x) << c.what;
        EXPECT_EQ(client.y, c.client.y) << c.what;
        EXPECT_EQ(client.width, c.client.width) << c.what;
        EXPECT_EQ(client.height, c.client.height) << c.what;
        EXPECT_EQ(look->GetLayoutClientRect().width, c.client.width) << c.what;
    }
}

TEST(LookLayout, NonClientRectanglesFollowTheirPlacementsInListOrder)
{
    // One part is docked on the right edge only with a fixed width, the other on no edge with a
    // fixed width and height.
    const ConstRCPtr<LDockedPart> right = Docked(kLookTop, 4, 0, 0, -3, 0, 7, 0);
    const ConstRCPtr<LDockedPart> centred = Docked(kLookBottom, 0, 0, 0, 0, 0, 11, 14);
    const RCPtr<LLook> look = LLook::Create(Entry(ClientPart(kLookClient), List({right, centred})), false);
    look->SetSize(100, 40);
    ASSERT_EQ(look->GetPartRects().GetCount(), 2u);
    const ConstRCPtr<LNonClientList> list = look->GetDescriptor()->GetEffectiveNonClientList();
    for (uint32_t i = 0; i < 2; ++i) {
        // The expected rectangle comes from the docked part itself. The test thus checks that the
        // look uses that calculation and keeps its rectangles in step with the list, index by
        // index.
        const DockedPartRect expected = list->GetPart(i)->GetPlacementRect(100, 40, 1.0f);
        const RectT<int32_t>& rect = *look->GetPartRects().GetAt(i);
        EXPECT_EQ(rect.x, expected.x);
        EXPECT_EQ(rect.width, expected.width);
        // The drawable parts follow the same index as the rectangles and the list, so one index
        // serves all three.
        EXPECT_EQ(look->GetParts().GetAt(i)->Get()->GetDescriptor(), list->GetPart(i)->GetPart());
    }
}

TEST(LookLayout, TheTextBoxRoundsItsSizeAndTruncatesItsOrigin)
{
    KXTest::ScopedApplicationRenderer app;
    // At scale 0.5 on 100 x 100: x from 0.5 to 100 (99.5 wide), y from -0.5 to 19.9 (20.4 high).
    const RCPtr<LLook> half = LLook::Create(
        Entry(ClientPart(kLookClient), {}, Text(Axis(0, 1, 1, 0, 0), Axis(0, -1, 0.199f, 0, 0), ColorPart(kLookInk))), false);
    half->SetScale(0.5f);
    half->SetSize(100, 100);
    // The size is rounded, 99.5 to 100 and 20.4 to 20. The origin is truncated towards zero, so
    // -0.5 gives 0 where rounding down would give -1.
    EXPECT_EQ(half->GetText()->GetBoxWidth(), 100.0f);
    EXPECT_EQ(half->GetText()->GetBoxHeight(), 20.0f);
    EXPECT_EQ(half->GetTextOrigin().x, 0);
    EXPECT_EQ(half->GetTextOrigin().y, 0);

    const RCPtr<LLook> offset = LLook::Create(
        Entry(ClientPart(kLookClient), {}, Text(Axis(0.039f, 0, 1, 0, 0), Axis(0, 0, 1, 0, 0), ColorPart(kLookInk))), false);
    offset->SetSize(100, 30);
    // The left edge is 0.039 * 100 = 3.9. Truncation gives 3, where rounding would give 4.
    EXPECT_EQ(offset->GetTextOrigin().x, 3);
    // The rectangle itself keeps its fractions, with a width of 100 - 3.9 = 96.1. Only the origin
    // and the box are whole pixels.
    const RectT<float> rect = offset->GetTextRect(100, 30);
    EXPECT_FLOAT_EQ(rect.x, 3.9f);
    EXPECT_FLOAT_EQ(rect.width, 96.1f);
}

TEST(LookLayout, ExtentsForATextExtentAddOneScaledPixel)
{
    const RCPtr<LLook> look = LLook::Create(
        Entry(ClientPart(kLookClient), {}, Text(Axis(0, 4, 0.5f, 0, 0), Axis(0, 2, 1, -2, 0), ColorPart(kLookInk))), false);
    // The text height plus the insets of 2 above and 2 below plus one pixel: 20 + 2 + 2 + 1 = 25.
    EXPECT_EQ(look->GetHeightForTextHeight(20), 25);
    EXPECT_EQ(look->GetWidthForTextWidth(20), 45);
    look->SetScale(2.0f);
    // The insets and the extra pixel scale, the given text height does not: 20 + 4 + 4 + 2 = 30.
    EXPECT_EQ(look->GetHeightForTextHeight(20), 30);
}

TEST(LookLayout, TheSameScaleAgainReturnsOneAndANewOneLaysOutAgain)
{
    const RCPtr<LLook> look = LLook::Create(Entry(ClientPart(kLookClient, 3)), false);
    look->SetSize(20, 20);
    // A return value of 1 means the scale was already set and nothing changed; 0 means it was
    // taken over.
    EXPECT_EQ(look->SetScale(1.0f), 1);
    EXPECT_EQ(look->GetClientRect().x, 3);
    EXPECT_EQ(look->SetScale(2.0f), 0);
    // The offset follows the scale, 3 * 2 = 6, without another call to SetSize. The size is in
    // final pixels and stays at 20.
    EXPECT_EQ(look->GetClientRect().x, 6);
    EXPECT_EQ(look->GetSize().x, 20);
}

TEST(LookLayout, ALookOfSizeZeroIsNotLaidOut)
{
    const RCPtr<LLook> look = LLook::Create(Entry(ClientPart(kLookClient, 3)), false);
    // The scale is accepted even without a size, but the client rectangle stays at zero.
    EXPECT_EQ(look->SetScale(2.0f), 0);
    EXPECT_EQ(look->GetSize().x, 0);
    EXPECT_EQ(look->GetClientRect().x, 0);
}

TEST(LookLayout, TheTextTakesItsDefaultColourFromItsPartAndKeepsIt)
{
    // The second argument of Create sets wrapping, as the check on GetWrap shows.
    const RCPtr<LLook> look = LLook::Create(Entry(ClientPart(kLookClient), {}, CentredText(kLookInk)), true);
    ASSERT_TRUE(look->GetText());
    EXPECT_EQ(look->GetText()->GetDefaultColor(), kLookInk);
    EXPECT_TRUE(look->GetText()->GetWrap());
    EXPECT_EQ(look->GetText()->GetXAlignment(), 0.5f);
    // A new descriptor brings a text part of another colour. The default colour stays what it was
    // at creation, while wrapping follows the argument given here.
    look->SetDescriptor(Entry(ClientPart(kLookClient), {}, CentredText(kLookTop)), false);
    EXPECT_EQ(look->GetText()->GetDefaultColor(), kLookInk);
    EXPECT_FALSE(look->GetText()->GetWrap());
}

TEST(LookLayout, ANoTextOverrideLeavesTheLookWithoutText)
{
    const RCPtr<LLookDescriptor> entry(new LLookDescriptor(
        LLookDescriptorBase::GetAnonymousLook(ClientPart(kLookClient), {}, CentredText(kLookInk))));
    // The content does have a text, so only the marker can take it away. A null in its place would
    // leave the content's text in effect.
    entry->SetOverrides({}, {}, NoLookTextDescriptor());
    const RCPtr<LLook> look = LLook::Create(ConstRCPtr<LLookDescriptor>(entry), false);
    EXPECT_FALSE(look->GetText());
    // Without a text the setters and the draw call still can be used. They return a non-zero
    // result and draw nothing.
    EXPECT_TRUE(look->SetText(FromUtf8("ignored")));
    EXPECT_TRUE(look->SetFont(ConstRCPtr<LFont>()));
    RectList dirty;
    const RCPtr<KXTest::RecordingRenderer> renderer = KXTest::RecordingRenderer::Make();
    EXPECT_EQ(look->DrawLabelText(*renderer, dirty, {0, 0}), 1);
}

TEST_F(LookDrawingTest, ClientPartThenNonClientPartsInListOrderThenText)
{
    const RCPtr<LLook> look = FramedLook();
    DrawAll(*look);
    // The expected bar colours are read from the list, not from the order in which FramedLook
    // passes them, so the look is held to the order the list really has.
    const ConstRCPtr<LNonClientList> list = look->GetDescriptor()->GetEffectiveNonClientList();
    const uint32_t first = list->GetPart(0)->GetPart()->GetColorizer()->GetColor().ToARGB();
    const uint32_t second = list->GetPart(1)->GetPart()->GetColorizer()->GetColor().ToARGB();
    EXPECT_EQ(FillColors(), (std::vector<uint32_t>{kLookClient, first, second}));
    // One fill for the client, one for each bar and one text call, with nothing drawn twice.
    ASSERT_EQ(renderer->calls.size(), 4u);
    EXPECT_EQ(renderer->calls[3].operation, "DrawText");
    EXPECT_EQ(renderer->calls[3].text, FromUtf8("Gain"));
    EXPECT_EQ(renderer->calls[3].color.ToARGB(), kLookInk);

    // Each part draws at its own rectangle's corner, inside its rectangle.
    const KXTest::RecordedCall& client = renderer->calls[0];
    // The client is inset by 2 on each side: its origin is 10 + 2 = 12 and 20 + 2 = 22 in the
    // window, its size 100 - 4 = 96 by 40 - 4 = 36.
    EXPECT_EQ(client.origin.x, 12.0);
    EXPECT_EQ(client.origin.y, 22.0);
    EXPECT_EQ(client.rect.width, 96.0);
    EXPECT_EQ(client.rect.height, 36.0);
    // Text of 4 characters (32 wide, 16 high) centred in the 100 x 40 box.
    EXPECT_EQ(renderer->calls[3].origin.x, 10.0);
    // Centring gives (100 - 32) / 2 = 34 and (40 - 16) / 2 = 12, relative to the control's corner.
    EXPECT_EQ(renderer->calls[3].point.x, 34.0);
    EXPECT_EQ(renderer->calls[3].point.y, 12.0);
}

TEST_F(LookDrawingTest, EachDirtyRectangleMeetingAPartDrawsItOnce)
{
    const RCPtr<LLook> look = FramedLook();
    // The rectangle from SetUp covers the whole control and would hide the effect of the smaller
    // ones.
    dirty.Clear();
    // These rectangles give edges in window pixels. Less the origin, the first covers columns 0 to
    // 30 and rows 0 to 10, the second columns 50 to 70 and rows 20 to 30, which lies between the
    // bars.
    dirty.AddRect(PixelRect{10, 20, 40, 30});   // the top bar and the client
    dirty.AddRect(PixelRect{60, 40, 80, 50});   // the client only
    look->DrawClientPart(*renderer, dirty);
    look->DrawNonClientParts(*renderer, dirty);
    const std::vector<uint32_t> colors = FillColors();
    EXPECT_EQ(std::count(colors.begin(), colors.end(), kLookClient), 2);
    EXPECT_EQ(std::count(colors.begin(), colors.end(), kLookTop), 1);
    EXPECT_EQ(std::count(colors.begin(), colors.end(), kLookBottom), 0);
    for (const KXTest::RecordedCall& call : renderer->CallsOf("FillRect"))
        if (call.color.ToARGB() == kLookClient) {
            // The wider dirty rectangle spans 40 - 10 = 30 pixels, so no fill may be clipped to
            // more. An unclipped client would be 96 wide.
            EXPECT_GE(call.clip.x, 0.0);
            EXPECT_LE(call.clip.width, 30.0);
        }
}

TEST_F(LookDrawingTest, OverlayOverOrInsteadOfTheClientPart)
{
    const RCPtr<LLook> look = FramedLook();
    // By default the overlay is drawn after the client part and so lies on top of it.
    look->SetOverlayPart(ColorPart(kLookOverlay)->GetVisualPart());
    look->DrawClientPart(*renderer, dirty);
    EXPECT_EQ(FillColors(), (std::vector<uint32_t>{kLookClient, kLookOverlay}));
    // The recorder keeps adding calls, so it is emptied to see the second draw alone.
    renderer->calls.clear();
    look->SetOverlayReplacesClient(true);
    look->DrawClientPart(*renderer, dirty);
    EXPECT_EQ(FillColors(), (std::vector<uint32_t>{kLookOverlay}));
}

TEST_F(LookDrawingTest, ARegionLimitsDrawingAndTheClipSkipsTheRest)
{
    const RCPtr<LLook> look = FramedLook();
    // Region edges count from the control's corner. Rows 0 to 10 meet the top bar and the client,
    // but not the bottom bar, which starts at row 37.
    look->GetRegion().AddRect(PixelRect{0, 0, 100, 10}); // the top of the control
    DrawAll(*look);
    EXPECT_EQ(FillColors(), (std::vector<uint32_t>{kLookClient, kLookTop}));
    // The text is drawn although its line starts at row 12, below the region: its box covers the
    // whole control and does meet the region.
    EXPECT_EQ(renderer->CallsOf("DrawText").size(), 1u);

    renderer->calls.clear();
    // Rectangles add up, so the old one has to go before the new one is set.
    look->GetRegion().Clear();
    look->GetRegion().AddRect(PixelRect{0, 50, 100, 60}); // below the control
    DrawAll(*look);
    EXPECT_TRUE(renderer->calls.empty());

    // An empty region sets no limit, so from here on only the clip does. It keeps rows 30 to 40,
    // which the client and the bottom bar reach and the top bar does not.
    look->GetRegion().Clear();
    renderer->SetClipRect({0, 30, 100, 10}); // only the bottom bar's rows remain
    DrawAll(*look);
    EXPECT_EQ(FillColors(), (std::vector<uint32_t>{kLookClient, kLookBottom}));
}

// Text can be drawn only in a solid colour; a gradient or a bitmap as its part raises an error
// that names the kind of fill.
TEST_F(LookDrawingTest, ATextPartMustBeASolidColour)
{
    struct Case {
        const char* what;
        ConstRCPtr<LVisualPartDescriptor> part;
        std::string message;
    };
    const Case cases[] = {
        {"gradient", ColorPart(kLookInk, LColorizer::kLinearGradient), "Domain Error : Gradient fill for text foreground part not yet implemented."},
        {"bitmap", LVisualPartDescriptor::GetAnonymousBitmapPart(LBitmap::CreateFilledBitmap({4, 4}, ColorF().SetARGB(kLookInk)),
                       ResizeType::Stretch, 1.0f, ImageReference()),
            "Domain Error : Bitmap fill for text foreground part not yet implemented."},
    };
    for (const Case& c : cases) {
        const RCPtr<LLook> look = LLook::Create(Entry(ClientPart(kLookClient), {}, Text(Axis(0, 0, 1, 0, 0), Axis(0, 0, 1, 0, 0), c.part)), false);
        look->SetText(FromUtf8("x"));
        look->SetSize(100, 40);
        // The depth is compared after the exception, because a failed draw still has to restore
        // each state it saved.
        const uint32_t depth = static_cast<uint32_t>(context->savedStates.size());
        try {
            look->DrawLabelText(*renderer, dirty, {0, 0});
            ADD_FAILURE() << c.what << ": no error";
        } catch (const std::exception& error) {
            const std::string text = error.what();
            // A search backwards from position 0 can match only at the start, so this tests the
            // beginning of the message and leaves the line number after it open.
            EXPECT_EQ(text.rfind(c.message + " : KX::LLook::DrawLabelText : ZirazoEditor/KXFramework/ControlBase/Look : Line ", 0), 0u)
                << text;
        }
        EXPECT_EQ(context->savedStates.size(), depth) << c.what;
    }
}

TEST_F(LookDrawingTest, TheTextOffsetScrollsTheLines)
{
    const RCPtr<LLook> look = FramedLook();
    look->DrawLabelText(*renderer, dirty, {4.4, -2.5});
    const std::vector<KXTest::RecordedCall> texts = renderer->CallsOf("DrawText");
    ASSERT_EQ(texts.size(), 1u);
    // The offset is subtracted and the result is a whole pixel: 34 - 4.4 = 29.6 is recorded as 30
    // and 12 + 2.5 = 14.5 as 15. A positive offset moves the text left or up.
    EXPECT_EQ(texts[0].point.x, 30.0);
    EXPECT_EQ(texts[0].point.y, 15.0);
}

TEST_F(LookDrawingTest, HitTestsTryNonClientPartsThenTheOverlayThenTheClient)
{
    const RCPtr<LLook> look = FramedLook();
    const ConstRCPtr<LNonClientList> list = look->GetDescriptor()->GetEffectiveNonClientList();
    // Points count from the control's corner, and SetSize has already laid the look out, so no
    // drawing is needed. Row 1 lies in the top bar and row 38 in the bottom bar.
    EXPECT_EQ(look->GetColorAtPoint({50, 1}), kLookTop);
    EXPECT_EQ(look->GetColorAtPoint({50, 38}), kLookBottom);
    EXPECT_EQ(look->GetColorAtPoint({50, 20}), kLookClient);
    // Column 1 is left of the client, which starts at 2, and row 20 is between the bars. A point
    // that meets no part gives white with zero alpha.
    EXPECT_EQ(look->GetColorAtPoint({1, 20}), 0x00FFFFFFu);
    look->SetOverlayPart(ColorPart(kLookOverlay)->GetVisualPart());
    EXPECT_EQ(look->GetColorAtPoint({50, 20}), kLookOverlay);
    // The overlay hides the client but not the docked parts, which are tried before it.
    EXPECT_EQ(look->GetColorAtPoint({50, 1}), kLookTop);
}
