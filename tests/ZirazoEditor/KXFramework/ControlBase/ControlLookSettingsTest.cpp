// What a live control changes in its looks beyond weights and regions: the client part or a
// bitmap drawn in it, and what that and a text change invalidate; the look font merged over the
// control's.

#include "ControlTestSupport.h"
#include "LookFixtures.h"

#include "KXFramework/ControlBase/Text/FontDescriptor.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace KX::ControlTesting {
namespace {

using LookTesting::ClientPart;
using LookTesting::ColorPart;
using LookTesting::Entry;

// A root window without an OS window whose dirty region the tests take.
class LookSettingsWindow : public LRootWindow {
public:
    // Takes the region away from the window, so each call returns just what was invalidated since
    // the previous one. Tests that expect a clean start depend on this.
    std::vector<PixelRect> Dirty()
    {
        RectList region;
        TakeDirtyRegion(region);
        std::vector<PixelRect> rects;
        for (const RectList::Node* node = region.GetFirst(); node; node = node->next)
            rects.push_back(node->rect);
        return rects;
    }
};

// A control placed at a fixed rectangle of its parent's client area, so laying out keeps it
// there, with a solid look per colour (the looks take its size with the rectangle).
RCPtr<LControl> PlacedWithLooks(LControl* parent, const char* name, RectT<double> rect,
    std::initializer_list<uint32_t> lookColours = {})
{
    RCPtr<LLayoutDescriptor> layout;
    RCPtr<LControl> control = MakeLaidOutControl(parent, name, layout);
    // The looks go in before SetRect below, because they get their size when the rectangle is set.
    for (const uint32_t argb : lookColours)
        control->AddLook(LLook::Create(Entry(ClientPart(argb)), false));
    layout->xPosition = {0.0f, kPositionClient, {}, 0.0f, rect.x};
    layout->yPosition = {0.0f, kPositionClient, {}, 0.0f, rect.y};
    layout->xSize = {kSizeSelf, {}, 0.0f, rect.width};
    layout->ySize = {kSizeSelf, {}, 0.0f, rect.height};
    control->SetRect(rect);
    return control;
}

// A panel in a window holding a knob with two solid looks, the first showing; nothing is dirty.
class LookSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        top = PlacedWithLooks(nullptr, "top", {0, 0, 400, 300});
        // The window is attached before the knob is made, so the knob finds it through top.
        LControl::SetRootWindow(top, window);
        knob = PlacedWithLooks(top.Get(), "knob", {20, 30, 40, 40}, {0xFF3060C0, 0xFFC06030});
        knob->ShowLook(0);
        // Layouts still in the queue could invalidate areas later, so they run first, and the
        // region gathered during the set-up is then thrown away.
        window->RunPendingLayouts();
        window->Dirty();
    }
    // A queued layout holds its control, and through the parents the window. Running the queue and
    // then detaching the window breaks that ring.
    void TearDown() override
    {
        window->RunPendingLayouts();
        LControl::SetRootWindow(top, {});
    }
    // Left, top, right and bottom of the knob, one pixel wider on each side: 20 - 1, 30 - 1, 20 +
    // 40 + 1 and 30 + 40 + 1.
    const std::vector<PixelRect> wholeKnob{{19, 29, 61, 71}};

    RCPtr<LookSettingsWindow> window{new LookSettingsWindow()};
    RCPtr<LControl> top;
    RCPtr<LControl> knob;
};

TEST_F(LookSettingsTest, AnUnchangedTextInvalidatesNothing)
{
    EXPECT_TRUE(knob->ApplyText(WideString(u"Cutoff"), false));
    EXPECT_EQ(window->Dirty(), wholeKnob);
    // The other value of the flag makes no difference: an equal text is reported as no change.
    EXPECT_FALSE(knob->ApplyText(WideString(u"Cutoff"), true));
    EXPECT_TRUE(window->Dirty().empty());
}

TEST_F(LookSettingsTest, AVisualPartReplacesTheShowingLooksClientPartAndRedrawsIt)
{
    const ConstRCPtr<LVisualPart> green = ColorPart(0xFF20A040)->GetVisualPart();
    // The knob has looks 0 and 1, so index 2 is the first one past the end. Neither refused call
    // may leave anything dirty.
    EXPECT_EQ(knob->SetLookVisualPart(green, 2), E_FAIL) << "no such look";
    EXPECT_EQ(knob->SetLookVisualPart({}, 0), E_INVALIDARG);
    EXPECT_TRUE(window->Dirty().empty());

    EXPECT_EQ(knob->SetLookVisualPart(green, 0), S_OK);
    EXPECT_EQ(knob->GetLook(0)->GetClientVisualPart(), green);
    EXPECT_EQ(knob->GetLook(0)->GetColorAtPoint({5, 5}), 0xFF20A040u);
    EXPECT_EQ(window->Dirty(), wholeKnob);

    EXPECT_EQ(knob->SetLookVisualPart(green, 0), S_FALSE) << "the part it draws already";
    // Look 1 takes the part, hence S_OK, but its weight is 0 and it isn't on screen. The dirty
    // check below covers this call and the unchanged one before it.
    EXPECT_EQ(knob->SetLookVisualPart(green, 1), S_OK);
    EXPECT_TRUE(window->Dirty().empty()) << "neither unchanged nor hidden looks redraw";
}

TEST_F(LookSettingsTest, ABitmapIsDrawnInTheClientPartTiledOrStretched)
{
    const ConstRCPtr<LBitmap> bitmap = LBitmap::CreateFilledBitmap({8, 8}, ColorF().SetARGB(0xFF20A040));
    EXPECT_EQ(knob->SetLookBitmap(bitmap, 5, false), E_FAIL);
    EXPECT_EQ(knob->SetLookBitmap({}, 0, false), E_INVALIDARG);

    EXPECT_EQ(knob->SetLookBitmap(bitmap, 0, true), S_OK);
    const LVisualPartDescriptor* part = knob->GetLook(0)->GetClientVisualPart()->GetDescriptor().Get();
    EXPECT_EQ(part->GetBitmap(), bitmap);
    EXPECT_EQ(part->GetResizeType(), ResizeType::Tile);
    EXPECT_EQ(part->GetAlphaModulation(), 1.0f);
    // The point 30, 30 lies beyond the 8 by 8 bitmap, so its colour shows that the bitmap is
    // repeated across the client part.
    EXPECT_EQ(knob->GetLook(0)->GetColorAtPoint({30, 30}), 0xFF20A040u);
    EXPECT_EQ(window->Dirty(), wholeKnob);

    EXPECT_EQ(knob->SetLookBitmap(bitmap, 0, true), S_FALSE) << "the same bitmap and flag: the same part";
    // A change of the flag alone is enough to replace the part.
    EXPECT_EQ(knob->SetLookBitmap(bitmap, 0, false), S_OK);
    EXPECT_EQ(knob->GetLook(0)->GetClientVisualPart()->GetDescriptor()->GetResizeType(), ResizeType::Stretch);
}

TEST_F(LookSettingsTest, EveryPresentLookTakesTheBitmap)
{
    // An empty slot becomes look 2. Setting the bitmap on all looks has to pass over it and still
    // succeed.
    knob->AddLook(RCPtr<LLook>());
    const ConstRCPtr<LBitmap> bitmap = LBitmap::CreateFilledBitmap({4, 4}, ColorF().SetARGB(0xFF808080));
    EXPECT_EQ(knob->SetAllLooksBitmap({}, false), E_INVALIDARG);
    EXPECT_EQ(knob->SetAllLooksBitmap(bitmap, false), S_OK);
    // Both looks share a single part instead of getting one each, and the call invalidates the
    // knob's rectangle once.
    EXPECT_EQ(knob->GetLook(0)->GetClientVisualPart(), knob->GetLook(1)->GetClientVisualPart());
    EXPECT_EQ(knob->GetLook(1)->GetClientVisualPart()->GetDescriptor()->GetBitmap(), bitmap);
    EXPECT_EQ(window->Dirty(), wholeKnob);
    // S_FALSE here means that no look had anything to change.
    EXPECT_EQ(knob->SetAllLooksBitmap(bitmap, false), S_FALSE);
}

TEST_F(LookSettingsTest, TheEntryGivesItsPartBackOnTheNextDescriptor)
{
    const ConstRCPtr<LVisualPart> entryPart = knob->GetLook(0)->GetClientVisualPart();
    // The bitmap's part replaces the one the look shows but doesn't alter the descriptor's own.
    // Setting that same descriptor again below therefore brings the first part back.
    knob->SetLookBitmap(LBitmap::CreateFilledBitmap({4, 4}, ColorF().SetARGB(0xFF000000)), 0, false);
    ASSERT_NE(knob->GetLook(0)->GetClientVisualPart(), entryPart);
    knob->GetLook(0)->SetDescriptor(knob->GetLook(0)->GetDescriptor(), false);
    EXPECT_EQ(knob->GetLook(0)->GetClientVisualPart(), entryPart);
}

TEST(LookFont, ARelativeLookSizeScalesTheControlsFont)
{
    const RCPtr<LControl> label = MakeControl(nullptr, "label");
    // Any success code will do, since codes of 0 and above are not failures.
    ASSERT_GE(label->SetFontSpec(WideString(u"DejaVu Sans"), 12.0, 0, false), 0);
    ASSERT_EQ(label->GetFont()->GetSize(), 12.0f);
    RCPtr<LFontDescriptor> lookFont = LFontDescriptor::Create();
    // With sizeIsRelative set, this is a factor on the control's font size and not a size in its
    // own right: 1.5 * 12 = 18. The family is left empty, so the control's family shows through.
    lookFont->size = 1.5f;
    lookFont->sizeIsRelative = true;
    const ConstRCPtr<LLookTextDescriptor> text(new LLookTextDescriptor(
        LookTesting::CentredText(0xFF000000)->GetPlacement(), ColorPart(0xFF000000), ConstRCPtr<LFontDescriptor>(lookFont)));
    label->AddLook(LLook::Create(Entry(ClientPart(0xFFFFFFFF), {}, text), false));
    // A newly added look has weight 0, so there is nothing to merge until ShowLook.
    EXPECT_FALSE(label->GetEffectiveTextDescriptor()) << "no look of weight above 0";
    label->ShowLook(0);
    const ConstRCPtr<LLookTextDescriptor> merged = label->GetEffectiveTextDescriptor();
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->GetFont()->size, 18.0f) << "1.5 over 12";
    EXPECT_EQ(ToUtf8(merged->GetFont()->family), "DejaVu Sans") << "the control's family under the look's empty one";
}

} // namespace
} // namespace KX::ControlTesting
