// The value controls and the choosing buttons drawn with the shipped art, as a player sees them:
//   build/screenshots/std-2/knobs.png    each knob strip and the wheel at 0, 0.25, 0.5 and 1;
//   build/screenshots/std-2/sliders.png  horizontal, vertical and centered sliders at their
//                                         positions, the thumb in its seven looks;
//   build/screenshots/std-2/tabs.png     a tab control with the third tab selected and a row of
//                                         multi-state buttons in their states.
// Each control is the real one; only its looks are cut from the art's frames.

#include "SliderTestSupport.h"

#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/CenteredSlider.h"
#include "KXFramework/Controls/Knob.h"
#include "KXFramework/Controls/MultiStateButton.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Controls/TabControl.h"
#include "KXFramework/Utilities/Graphics/Bitmap.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/Renderer/ApplicationRenderer.h"
#include "tests/support/Screenshot.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace KX::Testing {
namespace {

// Opaque in its top byte, as are the part colours here that must show; the bounds panels of the
// centered slider pass 0x00000000 instead and draw nothing.
constexpr uint32_t kPanelColour = 0xFF1B1D21u;

// The frames of an art strip as the manifest lays them out: a grid, row by row.
struct FrameStrip {
    // Null when the art could not be loaded. The tests assert it before the first call of Frame,
    // which goes through it unchecked.
    ConstRCPtr<LBitmap> image;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    int32_t columns = 1;

    // Frame numbers run along a row first, then down: the remainder by columns picks the column,
    // the quotient the row. With 16 columns of 166 by 166, frame 17 is column 1, row 1 and is cut
    // at (166, 166). The index is not checked against the image, so the caller must stay within
    // the strip.
    ConstRCPtr<LBitmap> Frame(int32_t index) const
    {
        return image->GetSubBitmap((index % columns) * frameWidth, (index / columns) * frameHeight, frameWidth, frameHeight);
    }
};

// The frame size and the column count come from the caller, not from the image, so they must be
// kept in step with the art file.
FrameStrip LoadFrameStrip(const char* file, int32_t frameWidth, int32_t frameHeight, int32_t columns)
{
    return {LBitmap::Load(FromUtf8(std::string("::") + file)), frameWidth, frameHeight, columns};
}

// A look that draws one bitmap over the whole control.
class BitmapLook : public LLook {
public:
    explicit BitmapLook(ConstRCPtr<LBitmap> bitmap) : m_bitmap(std::move(bitmap)) {}
    int32_t DrawClientPart(LRenderer& renderer, const RectList&) override
    {
        const PointT<int32_t> size = GetSize();
        renderer.DrawBitmap(m_bitmap, {0, 0, size.x, size.y}, ResizeType::Stretch);
        return 1;
    }
    int32_t DrawNonClientParts(LRenderer&, const RectList&) override { return 1; }
    int32_t DrawLabelText(LRenderer&, const RectList&, PointT<double>) override { return 1; }

private:
    ConstRCPtr<LBitmap> m_bitmap;
};

// Gives the control's looks (they take their size from its rectangle) their size.
void ResizeControl(LControl& control, const RectT<double>& rect)
{
    // One unit too wide first, so that the second call is a real change of size even when the
    // control already has this rectangle from its descriptor.
    control.SetRect({rect.x, rect.y, rect.width + 1, rect.height});
    control.SetRect(rect);
}

// Paints the whole tree under root into one picture of the given size. It draws whatever looks and
// positions the controls have at that moment, so values, looks and layout must be set before the
// call.
void PaintValues(LControl& root, int32_t width, int32_t height, const std::string& name)
{
    // The folder must exist before the picture is written; the call does no harm when an earlier
    // test has already made it.
    std::filesystem::create_directories(std::filesystem::path(KXTest::BuildPaths::screenshotFolder) / "std-2");
    RenderScreenshot("std-2/" + name, width, height, [&](LGDIRenderer& renderer) {
        RectList dirty;
        // The dirty area is the full sheet, so no control inside it is left out as unchanged.
        dirty.AddRect(PixelRect{0, 0, width, height});
        RCPtrArray<LControl> unclipped;
        root.Paint(renderer, dirty, &unclipped, false);
    });
}

// textArgb: the colour of the control's text, centred; 0 for none.
RCPtr<LookList> SolidLooks(uint32_t argb, uint32_t count, uint32_t textArgb = 0)
{
    // Zero doubles as the mark for no text, which leaves the look a null text descriptor.
    const ConstRCPtr<LLookTextDescriptor> text = textArgb != 0 ? LookTesting::CentredText(textArgb) : ConstRCPtr<LLookTextDescriptor>();
    // Gives count looks of one flat colour, each in a descriptor of its own, so that a later
    // SetLookBitmap for one index has its own entry to work on.
    RCPtr<LookList> looks = LookList::Create();
    for (uint32_t index = 0; index < count; ++index)
        looks->Add(RCPtr<LLookDescriptor>(new LLookDescriptor(
            LLookDescriptorBase::GetAnonymousLook(LookTesting::ClientPart(argb), {}, text))));
    return looks;
}

// A tab button labelled by its own string table.
RCPtr<LControlDescriptor> LabelledTab(const WideString& name, const char16_t* label, double x)
{
    RCPtr<LControlDescriptor> descriptor = Sized(Descriptor(kButtonClassName, name.GetConstBuffer(), u"Test.Owner", u"Plain"), x, 0, 96, 26);
    // Fourteen looks, the same number of frames that the tab test later lays over them with
    // UseFrames. The text colour is given here because the art holds the button without its
    // caption.
    descriptor->GetSkinDescriptor()->SetLookList(SolidLooks(0xFF000000u, 14, 0xFFDCE0E6u));
    StringTableEntries entries;
    entries[WideString(u"LABEL")].strings[9] = WideString(label);
    descriptor->SetStringTable(LStringTable::Create(entries));
    return descriptor;
}

// The rectangle is relative to the parent the part ends up in. The number of looks must cover
// those the test later fills or shows: 7 for a slider thumb, 21 for a multi-state button with
// three states of seven looks.
RCPtr<LControlDescriptor> ValuePart(const char16_t* className, const char16_t* name, RectT<double> rect, uint32_t argb, uint32_t looks)
{
    RCPtr<LControlDescriptor> descriptor = Sized(Descriptor(className, name, u"Test.Owner", u"Plain"), rect.x, rect.y, rect.width, rect.height);
    descriptor->GetSkinDescriptor()->SetLookList(SolidLooks(argb, looks));
    return descriptor;
}

// Changes the descriptor it was handed and returns the same one, so calls can be nested to build a
// tree from the inside out. The children keep their order, and the list is set as a whole, not
// added to.
RCPtr<LControlDescriptor> WithSubControls(RCPtr<LControlDescriptor> descriptor, std::vector<RCPtr<LControlDescriptor>> children)
{
    RCPtrArray<LControlDescriptor> list;
    for (const RCPtr<LControlDescriptor>& child : children)
        list.Add(child);
    descriptor->GetSkinDescriptor()->SetSubControls(list);
    return descriptor;
}

// Every look of the control from the strip's frames, first to last.
void UseFrames(LControl& control, const FrameStrip& strip, int32_t count, int32_t first = 0)
{
    for (int32_t look = 0; look < count; ++look)
        control.SetLookBitmap(strip.Frame(first + look), uint32_t(look), false);
}

// Shared ground of the three tests: it registers the real control classes and builds the sheet
// that each test fills, paints and then drops.
class ValueControlsScreenshot : public SliderTest {
protected:
    void SetUp() override
    {
        // The base goes first, since the registrations below already work through app, which this
        // class does not set up itself.
        SliderTest::SetUp();
        // The factory makes a control from the class name in its descriptor, so each name has to
        // be registered before a test calls CreateControl. Test.Plain and Framework.Slider are
        // used by the tests but not registered here.
        const RCPtr<LControlFactory> factory = app->GetControlFactory();
        factory->RegisterControlClass(WideString(kButtonClassName), &CreateControlInstance<LButton>);
        factory->RegisterControlClass(WideString(kPanelClassName), &CreateControlInstance<LPanel>);
        // The bounds of the centered slider need no class of their own; a plain panel stands under
        // that name.
        factory->RegisterControlClass(WideString(kCenteredSliderBoundsClassName), &CreateControlInstance<LPanel>);
        factory->RegisterControlClass(WideString(kCenteredSliderClassName), &CreateControlInstance<LCenteredSlider>);
        factory->RegisterControlClass(WideString(kTabControlClassName), &CreateControlInstance<LTabControl>);
        factory->RegisterControlClass(WideString(kMultiStateButtonClassName), &CreateControlInstance<LMultiStateButton>);
        factory->RegisterControlClass(WideString(u"Framework.Knob"), &CreateControlInstance<LKnob>);
    }
    // Makes the parentless panel that serves as the background. The caller must hold the returned
    // reference until the painting is done.
    RCPtr<LControl> Root(double width, double height)
    {
        const RCPtr<LControl> root = app->GetControlFactory()->CreateControl(
            ValuePart(kPanelClassName, u"sheet", {0, 0, width, height}, kPanelColour, 1), {});
        root->SetRect({0, 0, width, height});
        root->ShowLook(0);
        return root;
    }
};

// Builds sixteen knobs, one row per art file and one column per value, checks the look each one
// shows and then paints them together.
TEST_F(ValueControlsScreenshot, Knobs)
{
    struct Row {
        const char* file;
        int32_t width, height;
    };
    // The sizes are those of one frame, not of the file. The widest is 166, which sets the column
    // width for all rows.
    const Row rows[] = {{"knobEditLarge.png", 166, 166}, {"knobEditMedium.png", 104, 104}, {"knobEditSmall.png", 68, 68},
        {"modWheel.png", 60, 370}};
    const double positions[] = {0.0, 0.25, 0.5, 1.0};
    constexpr int32_t kGap = 16;
    // Four columns of 166 with a gap before, between and after: 16 + 4 * 182 = 744.
    const int32_t width = kGap + 4 * (166 + kGap);
    // One term per row in the order of the table, 16 + 182 + 120 + 84 + 386 = 788. A new or
    // resized row needs its term changed here too, or the last row is cut off.
    const int32_t height = kGap + (166 + kGap) + (104 + kGap) + (68 + kGap) + (370 + kGap);
    const RCPtr<LControl> root = Root(width, height);
    std::vector<RCPtr<LKnob>> knobs;
    int32_t y = kGap;
    for (const Row& row : rows) {
        // Sixteen frames to a row, so the 128 frames used below take eight rows of the art.
        const FrameStrip strip = LoadFrameStrip(row.file, row.width, row.height, 16);
        ASSERT_TRUE(strip.image) << row.file;
        for (int32_t column = 0; column < 4; ++column) {
            // Narrower frames are centred in their column. The medium knob in the second column
            // gets 16 + 182 + (166 - 104) / 2 = 229 as its x.
            const RectT<double> rect{double(kGap + column * (166 + kGap) + (166 - row.width) / 2), double(y), double(row.width), double(row.height)};
            RCPtr<LControlDescriptor> descriptor = Sized(Descriptor(u"Framework.Knob",
                (WideString(u"knob") + WideString::FromInt(int32_t(knobs.size()))).GetConstBuffer(), u"Test.Owner", u"Plain"),
                rect.x, rect.y, rect.width, rect.height);
            // 512 positions over the 128 frames, as the descriptor's look lists give them.
            RCPtr<LookList> looks = LookList::Create();
            // The position goes into the colour, so no two of the 512 looks are alike. Even the
            // last, 511, reaches just 0x1FF and leaves the opaque top byte alone.
            for (int32_t position = 0; position < 512; ++position)
                looks->Add(RCPtr<LLookDescriptor>(new LLookDescriptor(
                    LLookDescriptorBase::GetAnonymousLook(LookTesting::ClientPart(0xFF000000u + uint32_t(position)), {}, {}))));
            descriptor->GetSkinDescriptor()->SetLookList(looks);
            // The cast gives null if the factory made some other class, and the assertion after it
            // then ends the test before the knob is used.
            RCPtr<LKnob> knob(dynamic_cast<LKnob*>(app->GetControlFactory()->CreateControl(descriptor, root).Get()));
            ASSERT_TRUE(knob);
            // The knob already has this rectangle from its descriptor, so a plain SetRect would
            // change nothing.
            ResizeControl(*knob, rect);
            // Four positions in a row share a frame: 0 to 3 take frame 0, 4 takes frame 1 and 511
            // takes frame 127. Multiplying before dividing matters, since position / 512 alone is
            // 0 in whole numbers.
            for (int32_t position = 0; position < 512; ++position)
                knob->SetLookBitmap(strip.Frame(position * 128 / 512), uint32_t(position), false);
            // Set after the looks have their frames; the knob then has to pick the look by itself,
            // which the next line compares with FrameForPosition for the same 512 looks.
            knob->SetNormalizedValue(positions[column]);
            EXPECT_EQ(knob->GetActiveLookIndex(), int32_t(LKnob::FrameForPosition(512, positions[column])));
            knobs.push_back(knob);
        }
        // The rows start at 16, 198, 318 and 402, and the last step ends at 788, the height worked
        // out above.
        y += std::max(row.height, 0) + kGap;
    }
    PaintValues(*root, width, height, "knobs");
}

// Builds five horizontal sliders, a vertical one, a centered one and a sample of the thumb's
// looks, paints them, and then checks that the two fills of the centered slider meet under the
// thumb.
TEST_F(ValueControlsScreenshot, Sliders)
{
    // Seven columns for seven looks, so the frames lie in a single row and the frame number is the
    // look number.
    const FrameStrip thumbArt = LoadFrameStrip("sliderThumb.png", 14, 28, 7);
    ASSERT_TRUE(thumbArt.image);
    constexpr int32_t width = 560, height = 300;
    const RCPtr<LControl> root = Root(width, height);
    // A slider: its track a sunken line between the markers, the thumb from the art.
    const auto make = [&](const char16_t* className, const char16_t* name, RectT<double> rect, RectT<double> start, RectT<double> end,
                          std::vector<RCPtr<LControlDescriptor>> extra) {
        // Two markers with the same x can differ in height alone, so the thumb travels up and
        // down.
        const bool vertical = start.x == end.x;
        // The track runs from the centre of one marker to the centre of the other, 4 thick. For
        // markers at x 0 and 286, y 4, sized 14 by 28, it is {7, 16, 286, 4}; for the vertical
        // pair at y 0 and 212, x 11, it is {16, 14, 4, 212}.
        const RectT<double> track = vertical ? RectT<double>{start.x + start.width / 2 - 2, start.y + start.height / 2, 4, end.y - start.y}
                                             : RectT<double>{start.x + start.width / 2, start.y + start.height / 2 - 2, end.x - start.x, 4};
        std::vector<RCPtr<LControlDescriptor>> children = {ValuePart(u"Test.Plain", u"track", track, 0xFF131417u, 1)};
        for (const RCPtr<LControlDescriptor>& child : extra)
            children.push_back(child);
        // The markers are buttons with seven looks, matching the seven frames that the thumb is
        // given below.
        children.push_back(ValuePart(kButtonClassName, u"thumbStart", start, 0xFF888888u, 7));
        children.push_back(ValuePart(kButtonClassName, u"thumbEnd", end, 0xFF888888u, 7));
        const RCPtr<LControlDescriptor> descriptor =
            WithSubControls(ValuePart(className, name, rect, kPanelColour, 3), children);
        RCPtr<LSlider> slider(dynamic_cast<LSlider*>(app->GetControlFactory()->CreateControl(descriptor, root).Get()));
        // An ASSERT cannot stand here, because it returns without a value and this lambda returns
        // a slider. The failure is noted and the condition below keeps a null thumb from being
        // touched.
        EXPECT_TRUE(slider && slider->GetThumb());
        if (slider && slider->GetThumb()) {
            UseFrames(*slider->GetThumb(), thumbArt, 7);
            slider->GetThumb()->ShowLook(0);
        }
        return slider;
    };
    // Five horizontal sliders at 0, 0.25, 0.5, 0.75 and 1, each thumb in another look.
    std::vector<RCPtr<LSlider>> sliders;
    // Rows are 44 apart and 36 high, which leaves 8 between them: y is 20, 64, 108, 152 and 196.
    for (int32_t row = 0; row < 5; ++row) {
        const RCPtr<LSlider> slider = make(u"Framework.Slider", (WideString(u"h") + WideString::FromInt(row)).GetConstBuffer(),
            {20, 20 + row * 44.0, 300, 36}, {0, 4, 14, 28}, {286, 4, 14, 28}, {});
        slider->SetNormalizedValue(row / 4.0);
        // Comes after the value, so the look chosen here is the last one set before painting. Rows
        // 0 and 4 keep look 0.
        slider->GetThumb()->ShowLook(row == 1 ? LButton::kHover : row == 2 ? LButton::kPressed : row == 3 ? LButton::kFocused : 0);
        sliders.push_back(slider);
    }
    // The thumb's seven looks in a row.
    // A vertical slider at 0.3 and a centered one whose fills run from the thumb's centre.
    const RCPtr<LSlider> vertical = make(u"Framework.Slider", u"v", {360, 20, 36, 240}, {11, 0, 14, 28}, {11, 212, 14, 28}, {});
    vertical->GetThumb()->SetLookBitmap(LoadFrameStrip("sliderThumb.png", 14, 28, 7).Frame(0), 0, false);
    vertical->SetNormalizedValue(0.3);
    // A bounds panel is see-through and carries the coloured fill as its child. Its y of 16 and
    // height of 4 are those of the track that make works out for the same markers.
    const auto bounds = [](const char16_t* name, uint32_t argb, float anchor) {
        RCPtr<LControlDescriptor> descriptor = ValuePart(kCenteredSliderBoundsClassName, name, {0, 16, 300, 4}, 0x00000000u, 1);
        // The anchor says which edge is held at the thumb: 1 for the low range, whose right edge
        // lies there, and 0 for the high range, whose left edge does, as the checks at the end
        // show.
        descriptor->GetLayout()->xPosition.anchor = anchor;
        return WithSubControls(descriptor, {ValuePart(u"Test.Plain", u"fill", {0, 0, 300, 4}, argb, 1)});
    };
    const RCPtr<LSlider> centered = make(kCenteredSliderClassName, u"c", {20, 250, 300, 36}, {0, 4, 14, 28}, {286, 4, 14, 28},
        {bounds(u"lowRangeBounds", 0xFFB273E6u, 1.0f), bounds(u"highRangeBounds", 0xFF3C414Au, 0.0f)});
    centered->SetNormalizedValue(0.65);
    // Four samples to a row: look 5 stands at x 430 + 1 * 30 = 460 and y 40 + 1 * 50 = 90. The
    // division by 4 is in whole numbers on purpose.
    for (int32_t look = 0; look < 7; ++look) {
        RCPtr<LControlDescriptor> descriptor = ValuePart(u"Test.Plain", (WideString(u"look") + WideString::FromInt(look)).GetConstBuffer(),
            {430.0 + (look % 4) * 30, 40.0 + (look / 4) * 50, 14, 28}, 0xFF000000u, 1);
        const RCPtr<LControl> sample = app->GetControlFactory()->CreateControl(descriptor, root);
        sample->SetLookBitmap(thumbArt.Frame(look), 0, false);
        sample->ShowLook(0);
    }
    for (const RCPtr<LControl>& child : {RCPtr<LControl>(vertical.Get()), RCPtr<LControl>(centered.Get())})
        child->UpdateLayout();
    // Painted before the checks, so the picture is there to look at even when one of them fails.
    PaintValues(*root, width, height, "sliders");
    auto* bounded = dynamic_cast<LCenteredSlider*>(centered.Get());
    ASSERT_TRUE(bounded);
    // The low fill ends at the thumb's centre, the high one begins there.
    const RCPtr<LControl>& low = bounded->GetLowRangeBounds();
    // Seven is half of the thumb's width of 14. A thumb of another width needs both sevens
    // changed.
    EXPECT_EQ(low->GetPosition().x + low->GetSize().x, bounded->GetThumb()->GetPosition().x + 7);
    EXPECT_EQ(bounded->GetHighRangeBounds()->GetPosition().x, bounded->GetThumb()->GetPosition().x + 7);
}

// Builds a whole tab control from descriptors, selects a tab by a click and sets the buttons of
// the page that comes up, so the picture shows states reached through the controls themselves.
TEST_F(ValueControlsScreenshot, TabsAndMultiStateButtons)
{
    // Seven looks to a row in both files: the tab's 14 looks take two rows, the state button's 21
    // take three, one per state.
    const FrameStrip tabArt = LoadFrameStrip("tabButton.png", 96, 26, 7);
    const FrameStrip stateArt = LoadFrameStrip("stateButton.png", 64, 28, 7);
    ASSERT_TRUE(tabArt.image && stateArt.image);
    constexpr int32_t width = 560, height = 260;
    // Texts measure with the renderer that draws them.
    RCPtr<LGDIRenderer> measuring(new LGDIRenderer());
    // The lambda keeps its own reference, so the renderer lives as long as it is the source. It is
    // set before the first control is created, so that texts are measured with it from the start.
    SetApplicationRendererSource([measuring] { return RCPtr<LRenderer>(measuring); });
    const RCPtr<LControl> root = Root(width, height);
    std::vector<RCPtr<LControlDescriptor>> tabs;
    std::vector<RCPtr<LControlDescriptor>> pages;
    const char16_t* const labels[] = {u"Global", u"Sequencer", u"MIDI", u"Manual", u"About"};
    const uint32_t pageColours[] = {0xFF25282Eu, 0xFF2A2D33u, 0xFF25282Eu, 0xFF2A2D33u, 0xFF25282Eu};
    for (int32_t index = 0; index < 5; ++index) {
        // The tab button and the page of one index carry the same name, t0 to t4.
        const WideString name = WideString(u"t") + WideString::FromInt(index);
        // Tabs are 96 wide and 100 apart; the last ends at 496, inside the holder's 520.
        tabs.push_back(WithTextParams(LabelledTab(name, labels[index], index * 100.0), {{u"AUTO_VALUE_SET", u"True"}, {u"IS_RADIO", u"True"}}));
        std::vector<RCPtr<LControlDescriptor>> states;
        // The names mode0 to mode2 repeat on all five pages, so a button has to be looked up from
        // its own page and not from the root.
        for (int32_t button = 0; button < 3; ++button)
            states.push_back(WithTextParams(ValuePart(kMultiStateButtonClassName,
                (WideString(u"mode") + WideString::FromInt(button)).GetConstBuffer(), {24 + button * 84.0, 24, 64, 28}, 0xFF000000u, 21),
                {{u"NUMBER_OF_STATES", u"3"}, {u"AUTO_VALUE_SET", u"True"}}));
        pages.push_back(
            WithSubControls(ValuePart(kPanelClassName, name.GetConstBuffer(), {0, 0, 520, 180}, pageColours[index], 1), states));
    }
    // The holders split the control's height of 220 without overlap: 26 for the buttons and 194
    // below for the pages, which are 180 high.
    const RCPtr<LControlDescriptor> descriptor = WithSubControls(
        ValuePart(kTabControlClassName, u"settings", {20, 20, 520, 220}, kPanelColour, 1),
        {WithSubControls(ValuePart(kPanelClassName, u"buttonHolder", {0, 0, 520, 26}, kPanelColour, 1), tabs),
            WithSubControls(ValuePart(kPanelClassName, u"pageHolder", {0, 26, 520, 194}, 0xFF25282Eu, 1), pages)});
    RCPtr<LTabControl> control(dynamic_cast<LTabControl*>(app->GetControlFactory()->CreateControl(descriptor, root).Get()));
    ASSERT_TRUE(control);
    for (uint32_t index = 0; index < control->GetTabCount(); ++index) {
        auto* button = dynamic_cast<LButton*>(control->GetTabButtonAt(index).Get());
        UseFrames(*button, tabArt, 14);
        // Lets the button choose its look again now that the frames are in place.
        button->UpdateButtonLook();
    }
    // The third tab clicked; the fourth under the pointer.
    auto* third = dynamic_cast<LButton*>(control->GetTabButtonAt(2).Get());
    // A click at a point inside the button, not a call that sets the index, so the check after it
    // covers the road from the button to the tab control's selection.
    third->OnLeftClick(LMouseButtonParam::Create(MouseButtons::kLeft, {4, 4}, 0, 0, 0, 0));
    EXPECT_EQ(control->GetSelectedIndex(), 2);
    // Sets the look alone; the selection stays on the third tab.
    control->GetTabButtonAt(3)->ShowLook(LButton::kHover);
    // The selected page's multi-state buttons in the states 0, 1 and 2.
    const RCPtr<LControl> page = control->GetSelectedPage();
    ASSERT_TRUE(page);
    for (uint32_t index = 0; index < 3; ++index) {
        auto* button = dynamic_cast<LMultiStateButton*>(page->GetChildControl(WideString(u"mode") + WideString::FromInt(int32_t(index))).Get());
        ASSERT_TRUE(button);
        UseFrames(*button, stateArt, 21);
        button->SetValue(double(index));
        // State n owns looks 7n to 7n + 6, so the index divided by 7 gives the state and drops
        // which of its seven looks is shown. Look 7 and look 13 both give state 1.
        button->UpdateButtonLook();
        // The first of them holds the focus the selected page took.
        EXPECT_EQ(button->GetActiveLookIndex() / 7, int32_t(index));
    }
    PaintValues(*root, width, height, "tabs");
    // Takes the measuring renderer out again, so that it does not serve the tests that run after
    // this one.
    SetApplicationRendererSource(nullptr);
}

} // namespace
} // namespace KX::Testing
