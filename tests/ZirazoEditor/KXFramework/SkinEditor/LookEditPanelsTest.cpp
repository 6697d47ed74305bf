// The look editor's colour selector, colorizer and part panels as the editors' skin dresses
// them, under the test's own host.

#include "ControlEditorPanelsTestSupport.h"
#include "tests/ZirazoEditor/KXFramework/Controls/TextBoxTestSupport.h"

#include "KXFramework/Controls/List/CheckedListBox.h"
#include "KXFramework/SkinEditor/ColorizerColorSelectorPanel.h"
#include "KXFramework/SkinEditor/ColorizerEditPanel.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/List/ListBoxItem.h"
#include "KXFramework/SkinEditor/PartEditPanel.h"
#include "KXFramework/ControlBase/SkinStorage/SkinUtils.h"
#include "KXFramework/ObjectBase/TaggableConstWrapper.h"
#include "KXFramework/Platform/Drawing/PixelImage.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace KX::Testing {
namespace {

// Formats ToARGB as eight upper-case digits, alpha first and padded with zeros, so opaque blue
// reads FF0000FF and a colour can be compared directly with the hex box's text. The eight digits
// and the terminator take 9 of the 16 characters.
std::string Hex(const ColorF& color)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(color.ToARGB()));
    return text;
}

// Walks the named colours and compares whole names, giving the list position that the combo box
// uses as its item index. An unknown name gives -1, which is also the combo box's "nothing
// selected", so a caller that subscripts the list with the result must pass a name that is in it.
int32_t NamedIndex(const char16_t* name)
{
    const auto& colors = LColorizerColorSelectorPanel::NamedColors();
    for (size_t i = 0; i < colors.size(); ++i)
        if (WideString(colors[i].name) == WideString(name))
            return int32_t(i);
    return -1;
}

class LookEditPanelsTest : public ControlEditorPanelsFixture {
protected:
    void SetUp() override
    {
        ControlEditorPanelsFixture::SetUp();
        shotFolder = "appedit-2";
    }
    RCPtr<LColorizerColorSelectorPanel> MakeSelector()
    {
        return Make<LColorizerColorSelectorPanel>(u"colorSelectorPanel");
    }
    static std::string Text(const LTextBox& box) { return Narrow(WideString(box.GetText())); }
    // As Paint, with the floating controls (an open drop-down list) painted over the tree.
    void PaintWithFloating(const std::string& name, int32_t width, int32_t height)
    {
        // The "x" is a dummy file name: its parent path is the screenshot folder itself, which is
        // created here if it does not exist yet.
        std::filesystem::create_directories(std::filesystem::path(ScreenshotPath(shotFolder + "/x")).parent_path());
        RenderScreenshot(shotFolder + "/" + name, width, height, [&](LGDIRenderer& renderer) {
            // The background is opaque and covers the whole picture, so areas that no control
            // paints still have a defined colour.
            renderer.FillRect({0, 0, width, height}, ColorF().SetARGB(0xFF15171Au), true);
            RectList dirty;
            dirty.AddRect(PixelRect{0, 0, width, height});
            RCPtrArray<LControl> floating;
            // The tree is painted first and the floating controls are gathered in the array.
            // Painting them in the loop below, after the tree, puts an open list on top of the
            // controls it covers.
            host->Paint(renderer, dirty, &floating, false);
            for (uint32_t index = 0; index < floating.GetCount(); ++index) {
                LControl& control = **floating.GetAt(index);
                // The position is worked out from the parent, so a control without one cannot be
                // placed and is left out.
                if (!control.GetParent())
                    continue;
                // The origin is the parent's place in the root, rounded to whole pixels, while the
                // control's own position stays relative to that parent. The two go to the clip
                // separately and must not be added together first.
                const PointT<int32_t> origin = control.GetParent()->GetRootPosition().Round();
                const PointT<double> at = control.GetPositionInParent();
                const PointT<double> size = control.GetSize();
                renderer.PushClipStencil({double(origin.x), double(origin.y), double(width), double(height)},
                                         {at.x, at.y, size.x, size.y}, ConstRCPtr<LStencil>(), false);
                control.Paint(renderer, dirty, nullptr, true);
                // Pairs with the PushClipStencil of this round; without it the next floating
                // control would be painted under this one's clip.
                renderer.PopClip();
            }
        });
    }
};

TEST_F(LookEditPanelsTest, NamedColoursAreTheListInOrder)
{
    const auto& colors = LColorizerColorSelectorPanel::NamedColors();
    // A fatal check, because the fixed positions 133 and 140 below can be read only if the list
    // has all 141 entries.
    ASSERT_EQ(colors.size(), 141u);
    EXPECT_EQ(Narrow(WideString(colors[0].name)), "AliceBlue");
    EXPECT_EQ(Narrow(WideString(colors[133].name)), "Transparent");
    // Transparent is white with alpha 0, not black. The selector's table below relies on this when
    // it picks Transparent with different alphas.
    EXPECT_EQ(colors[133].argb, 0x00FFFFFFu);
    EXPECT_EQ(colors[NamedIndex(u"DarkSeaGreen")].argb, 0xFF8FBC8Bu);
    // Two names share one value, so a search by value may answer with either of them. Tests that
    // look up this colour have to accept both.
    EXPECT_EQ(colors[NamedIndex(u"Aqua")].argb, colors[NamedIndex(u"Cyan")].argb);
    EXPECT_EQ(Narrow(WideString(colors[140].name)), "YellowGreen");
    // Starts at 1 because each name is compared with the one before it. The comparison is strict,
    // so it rules out a repeated name as well as a wrong order.
    for (size_t i = 1; i < colors.size(); ++i)
        EXPECT_LT(WideString(colors[i - 1].name), WideString(colors[i].name)) << i;
}

TEST_F(LookEditPanelsTest, ColourSelectorStartsOpaqueBlackWithTheSharedSwatches)
{
    const RCPtr<LColorizerColorSelectorPanel> panel = MakeSelector();
    ASSERT_TRUE(panel);
    EXPECT_EQ(Text(*panel->GetTextBox()), "FF000000");
    EXPECT_EQ(panel->GetUpDownA()->GetCurrentValue(), 255.0);
    EXPECT_EQ(panel->GetUpDownR()->GetCurrentValue(), 0.0);
    // The starting colour FF000000 equals the named colour Black, so the combo box has a selection
    // from the start instead of -1.
    EXPECT_EQ(panel->GetComboBox()->GetSelectedIndex(), NamedIndex(u"Black"));
    const auto& list = LColorizerColorSelectorPanel::GetSharedColorList();
    ASSERT_EQ(list->GetCount(), 141u);
    EXPECT_EQ(Narrow((*list->GetAt(0))->ToString()), "AliceBlue");
    EXPECT_EQ(panel->GetComboBox()->GetCheckedListBox()->GetItemCount(), 141);
    EXPECT_TRUE(panel->GetComboBox()->GetCheckedListBox()->GetItemIcon(7));
}

// Drives the three ways into the colour (the alpha box, a picked name and typed hex) and checks
// after each that the hex text, the colour read back, the selected name and the number of
// notifications agree.
TEST_F(LookEditPanelsTest, ColourSelectorTable)
{
    const RCPtr<LColorizerColorSelectorPanel> panel = MakeSelector();
    ASSERT_TRUE(panel);
    const RCPtr<NotificationLog> log = Listen(RCPtr<LControl>(panel.Get()));
    // The cases run in order on one panel, so a case with alpha -1 starts from the colour the case
    // before it left. A picked name keeps the alpha already set: Red with A 128 gives 80FF0000,
    // which no name matches, hence -1. Typed text sets the alpha too: six digits give alpha 00,
    // two digits are taken as the alpha over black, and a length such as three gives 00000000.
    struct Case {
        const char* what;
        int32_t alpha;            // set on A first (-1: leave)
        const char16_t* pick;     // a named colour picked in the list
        const char16_t* typed;    // a text validated in the hex box
        const char* text;
        int32_t selected;         // -2: the pick's own index; -3: whatever the registry gives
    } cases[] = {
        {"red with A 128", 128, u"Red", nullptr, "80FF0000", -1},
        {"transparent with A 255", 255, u"Transparent", nullptr, "FFFFFFFF", -3},
        {"transparent with A 0", 0, u"Transparent", nullptr, "00FFFFFF", -2},
        {"six digits", -1, nullptr, u"00FF00", "0000FF00", -1},
        {"eight digits", -1, nullptr, u"FF0000FF", "FF0000FF", NamedIndex(u"Blue")},
        {"two digits", -1, nullptr, u"80", "80000000", -1},
        {"other length", -1, nullptr, u"123", "00000000", -1},
    };
    for (const Case& test : cases) {
        if (test.alpha >= 0)
            panel->GetUpDownA()->SetValue(test.alpha);
        // Cleared after the alpha is set, so that the count at the end covers just the pick or the
        // typed text.
        log->entries.clear();
        if (test.pick) {
            // Dropping the selection first makes the pick a real change even when that colour is
            // already selected. As one entry is expected for both calls, this also checks that
            // going to -1 sends nothing.
            panel->GetComboBox()->SetSelectedIndex(-1);
            panel->GetComboBox()->SetSelectedIndex(NamedIndex(test.pick));
        } else {
            panel->GetTextBox()->SetText(WideString(test.typed));
            // SetText puts the characters in the box and Validate commits them to the colour. The
            // single expected entry covers both calls.
            panel->GetTextBox()->Validate();
        }
        EXPECT_EQ(Text(*panel->GetTextBox()), test.text) << test.what;
        ColorF color;
        panel->GetColor(color);
        EXPECT_EQ(Hex(color), test.text) << test.what;
        // Transparent with A 255 becomes FFFFFFFF, opaque white, and the table leaves open which
        // entry that selects, so -3 skips the check. With A 0 the colour is exactly 00FFFFFF, and
        // -2 asks for Transparent itself.
        if (test.selected != -3) {
            EXPECT_EQ(panel->GetComboBox()->GetSelectedIndex(),
                      test.selected == -2 ? NamedIndex(test.pick) : test.selected) << test.what;
        }
        EXPECT_EQ(log->entries.size(), 1u) << test.what;
    }
}

TEST_F(LookEditPanelsTest, ColourSelectorSetColorSendsNothingAndTypingIsFiltered)
{
    const RCPtr<LColorizerColorSelectorPanel> panel = MakeSelector();
    ASSERT_TRUE(panel);
    const RCPtr<NotificationLog> log = Listen(RCPtr<LControl>(panel.Get()));
    ColorF color;
    color.SetARGB(0xFF00FFFF);
    panel->SetColor(color);
    // Loading a colour from code is not an edit, so an owner can call SetColor without being
    // notified of its own call.
    EXPECT_TRUE(log->entries.empty());
    EXPECT_EQ(Text(*panel->GetTextBox()), "FF00FFFF");
    const int32_t selected = panel->GetComboBox()->GetSelectedIndex();
    EXPECT_TRUE(selected == NamedIndex(u"Aqua") || selected == NamedIndex(u"Cyan")) << selected;

    const RCPtr<LTextBox>& box = panel->GetTextBox();
    box->SetText(WideString());
    // The characters go through the key hook one at a time, which is where they are filtered;
    // SetText would bypass it. The lower-case f and a are dropped, and 0, 1, B, 2, C, 3, D and 4
    // fill the eight places, so the final E is refused as a ninth.
    for (const char16_t character : std::u16string(u"0f1aB2C3D4E"))
        box->OnKeyHook(KeyEvent(KeyCode::FromCharacter(character, 0)));
    EXPECT_EQ(Text(*box), "01B2C3D4");
}

TEST_F(LookEditPanelsTest, DestroyingOneOfTwoSelectorsEmptiesTheSharedList)
{
    RCPtr<LColorizerColorSelectorPanel> first = MakeSelector();
    RCPtr<LColorizerColorSelectorPanel> second = MakeSelector();
    ASSERT_TRUE(first && second);
    // Held by reference, so the later counts read the shared list as it is at that moment, after
    // it has been emptied and filled again.
    const auto& list = LColorizerColorSelectorPanel::GetSharedColorList();
    EXPECT_EQ(list->GetCount(), 141u);
    first->Close();
    // Releases the test's own reference after Close, so that the first panel is really destroyed;
    // the shared list is emptied as a result even though the second panel is still alive.
    first = RCPtr<LColorizerColorSelectorPanel>();
    EXPECT_EQ(list->GetCount(), 0u);
    // The second panel's combo box holds its own items, so its list still shows 141 rows.
    EXPECT_EQ(second->GetComboBox()->GetCheckedListBox()->GetItemCount(), 141);
    ColorF red;
    red.SetARGB(0xFFFF0000);
    second->SetColor(red);
    // Red is a named colour, but with the shared list empty the search by value finds nothing and
    // the selection falls to -1.
    EXPECT_EQ(second->GetComboBox()->GetSelectedIndex(), -1);
    // Making another selector fills the shared list again. The panel is kept in a variable so that
    // it is still alive when the count is read.
    const RCPtr<LColorizerColorSelectorPanel> third = MakeSelector();
    EXPECT_EQ(list->GetCount(), 141u);
}

// ---------------------------------------------------------------- colorizer

// A section on its way closed or open: a host without a window shows its final size at once.
bool Closing(const RCPtr<LControl>& section)
{
    return section->IsShrinking(1) || section->GetSize().y == 0.0;
}

// This is not the strict opposite of Closing: a section that is shrinking but still has some
// height satisfies both. A test therefore asks for the direction it expects and does not negate
// the other one.
bool Opening(const RCPtr<LControl>& section)
{
    return section->IsGrowing(1) || section->GetSize().y > 0.0;
}


TEST_F(LookEditPanelsTest, ColorizerNoneCollapsesAndLeavesTheAlphaAlone)
{
    const RCPtr<LColorizerEditPanel> panel = Make<LColorizerEditPanel>(u"colorizerEditPanel");
    ASSERT_TRUE(panel);
    const RCPtr<NotificationLog> log = Listen(RCPtr<LControl>(panel.Get()));
    panel->SetColorizer(ConstRCPtr<LColorizer>(), 0.5f);
    EXPECT_TRUE(log->entries.empty());
    EXPECT_FALSE(panel->GetEnableButton()->IsChecked());
    EXPECT_TRUE(Closing(RCPtr<LControl>(panel->GetColorSelector().Get())));
    EXPECT_TRUE(Closing(RCPtr<LControl>(panel->GetFillTypePanel().Get())));
    EXPECT_TRUE(Closing(RCPtr<LControl>(panel->GetGradientPanel().Get())));
    // Both outputs start with values that the panel was not given. The colorizer must come back
    // empty, which shows that it was overwritten, while 0.25 instead of the loaded 0.5 shows that
    // the alpha was not touched.
    ConstRCPtr<LColorizer> colorizer = LColorizer::GetAnonymousColorizer(ColorF{}, LColorizer::kSolid);
    float alpha = 0.25f;
    panel->GetColorizer(colorizer, alpha);
    EXPECT_FALSE(colorizer);
    EXPECT_EQ(alpha, 0.25f);
}

TEST_F(LookEditPanelsTest, ColorizerGradientComesBackAsTheSameSharedObject)
{
    const RCPtr<LColorizerEditPanel> panel = Make<LColorizerEditPanel>(u"colorizerEditPanel");
    ASSERT_TRUE(panel);
    ColorF red, blue;
    red.SetARGB(0xFFFF0000);
    blue.SetARGB(0xFF0000FF);
    // The gradient runs from red to blue with 0, 0, 0, 1 as its gradient values, so the type, both
    // colours and the values all have to survive the trip through the panel's controls.
    const ConstRCPtr<LColorizer> gradient =
        LColorizer::GetAnonymousColorizer(red, LColorizer::kLinearGradient, blue, 0, 0, 0, 1);
    const RCPtr<NotificationLog> log = Listen(RCPtr<LControl>(panel.Get()));
    panel->SetColorizer(gradient, 0.75f);
    EXPECT_TRUE(log->entries.empty());
    EXPECT_EQ(panel->GetFillTypeBox()->GetSelectedIndex(), 1);
    EXPECT_TRUE(Opening(RCPtr<LControl>(panel->GetGradientPanel().Get())));
    EXPECT_EQ(Narrow(WideString(panel->GetColorSelector()->GetTextBox()->GetText())), "FFFF0000");
    EXPECT_EQ(Narrow(WideString(panel->GetEndColorSelector()->GetTextBox()->GetText())), "FF0000FF");
    ConstRCPtr<LColorizer> back;
    float alpha = 0;
    panel->GetColorizer(back, alpha);
    // Compares the pointers, not the values: an equal copy would not be enough, since the panel
    // has to hand back the very object that was loaded.
    EXPECT_EQ(back.Get(), gradient.Get());
    EXPECT_FLOAT_EQ(alpha, 0.75f);

    // A change of the alpha modulation is reported and read back.
    panel->GetAlphaModulationUpDown()->SetValue(0.5);
    EXPECT_EQ(log->entries.size(), 1u);
    panel->GetColorizer(back, alpha);
    EXPECT_FLOAT_EQ(alpha, 0.5f);

    // Solid with the gradient up-downs changed: still reported, still solid with zero gradient values.
    panel->GetFillTypeBox()->SetSelectedIndex(0);
    log->entries.clear();
    panel->GetEndXUpDown()->SetValue(3.0);
    EXPECT_EQ(log->entries.size(), 1u);
    panel->GetColorizer(back, alpha);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetType(), int32_t(LColorizer::kSolid));
    // The box holds 3.0, but a solid colorizer is built with zero gradient values, so the number
    // does not reach the result.
    EXPECT_EQ(back->GetEndX(), 0.0f);
}

TEST_F(LookEditPanelsTest, ColorizerAllowDisableFalseForcesItOnAndCollapseTable)
{
    const RCPtr<LColorizerEditPanel> panel = Make<LColorizerEditPanel>(u"colorizerEditPanel");
    ASSERT_TRUE(panel);
    // Starting from no colorizer leaves the switch off, so the next call has to turn it on as well
    // as lock it.
    panel->SetColorizer(ConstRCPtr<LColorizer>(), 1.0f);
    panel->AllowDisable(false);
    EXPECT_TRUE(panel->GetEnableButton()->IsChecked());
    EXPECT_FALSE(panel->GetEnableButton()->IsEnabled(false));
    ConstRCPtr<LColorizer> colorizer;
    float alpha = 0;
    panel->GetColorizer(colorizer, alpha);
    // With the switch forced on, the panel gives a colorizer although none was loaded.
    EXPECT_TRUE(colorizer);
    panel->AllowDisable(true);
    EXPECT_TRUE(panel->GetEnableButton()->IsEnabled(false));

    panel->SetCollapsed(true);
    EXPECT_TRUE(Closing(RCPtr<LControl>(panel->GetHeaderPanel().Get())));
    EXPECT_TRUE(Closing(RCPtr<LControl>(panel->GetColorSelector().Get())));
    // The colorizer is taken away while the panel is collapsed. Expanding it then has to go by the
    // current state, not by what was open before: the header comes back, but the colour selector
    // stays shut because there is nothing to edit.
    panel->SetColorizer(ConstRCPtr<LColorizer>(), 1.0f);
    panel->SetCollapsed(false);
    EXPECT_TRUE(Opening(RCPtr<LControl>(panel->GetHeaderPanel().Get())));
    EXPECT_TRUE(Closing(RCPtr<LControl>(panel->GetColorSelector().Get())));
}

// ---------------------------------------------------------------- part

class PartEditPanelTest : public LookEditPanelsTest {
protected:
    // Builds a skin folder with one good and one unreadable picture, then makes the panel. The
    // files come first so that the panel can list them when it loads. A failed ASSERT in here
    // keeps the test body from running.
    void SetUp() override
    {
        LookEditPanelsTest::SetUp();
        SkinUtils::SetSkinFolder(FromUtf8(folder.Path().string()));
        std::filesystem::create_directories(folder.Path() / "Images");
        std::vector<uint32_t> pixels(64 * 32, 0xFF3366CCu);
        // The image is laid over the vector's memory with rows of 64 * 4 = 256 bytes, four bytes
        // to a pixel. The vector has to stay alive until the PNG is written, which its scope
        // ensures.
        auto image = Platform::PixelImage::WrapPixels(64, 32, 64 * 4, reinterpret_cast<uint8_t*>(pixels.data()));
        ASSERT_TRUE(image->WritePng((folder.Path() / "Images" / "strip64x32.png").string()));
        // The stream is a temporary, so it is closed at the end of this statement and the text is
        // on disk before the panel looks at the folder.
        std::ofstream(folder.Path() / "Images" / "broken.png") << "not a picture";
        ASSERT_TRUE(Succeeded(app->GetControlFactory()->Load(WideString(u"::"), 9)));
        app->GetControlFactory()->SetApplicationDescriptor(application);
        // The size cache is static and outlives a panel, so it is cleared here to keep sizes read
        // in an earlier test out of this one.
        LPartEditPanel::ClearImageSizeCache();
        panel = Make<LPartEditPanel>(u"partEditPanel");
        ASSERT_TRUE(panel);
        // The first load happens before the log listens, so nothing it might send is recorded.
        panel->SetPartDescriptor(ConstRCPtr<LVisualPartDescriptor>());
        log = Listen(RCPtr<LControl>(panel.Get()));
    }
    void TearDown() override
    {
        // The skin folder is set through a static call and would outlast the fixture. It is reset
        // here, before the temporary folder is destroyed along with the fixture's members.
        SkinUtils::SetSkinFolder(WideString());
        LookEditPanelsTest::TearDown();
    }
    int32_t ImageIndex(const char16_t* name)
    {
        return panel->GetImageBox()->GetListBox()->FindItem(WideString(name), true);
    }
    // Picks a picture as a user would, leaving in the log just what the pick sends. The image
    // switch goes on first and the log is cleared after it; going through -1 makes the pick a
    // change even if that picture is already selected. A name that is not in the list leaves
    // nothing selected.
    void ChooseImage(const char16_t* name)
    {
        panel->GetUsesImageButton()->SetChecked(true);
        log->entries.clear();
        panel->GetImageBox()->SetSelectedIndex(-1);
        panel->GetImageBox()->SetSelectedIndex(ImageIndex(name));
    }
    static std::pair<double, double> Range(const LNumericUpDown& upDown)
    {
        return {upDown.GetRangeMinimum(), upDown.GetRangeMaximum()};
    }

    // Declared before the panel and the log, so it is destroyed after them and the folder exists
    // for as long as the fixture holds the panel.
    KXTest::TempFolder folder;
    RCPtr<LPartEditPanel> panel;
    RCPtr<NotificationLog> log;
};

TEST_F(PartEditPanelTest, NoPartLoadsTheDefault)
{
    EXPECT_EQ(std::lround(panel->GetWidthUpDown()->GetCurrentValue()), 16);
    EXPECT_EQ(std::lround(panel->GetHeightUpDown()->GetCurrentValue()), 16);
    // Index 1 of the resize box is Tile, as the part read back below confirms.
    EXPECT_EQ(panel->GetResizeTypeBox()->GetSelectedIndex(), 1);
    EXPECT_FALSE(panel->GetUsesImageButton()->IsChecked());
    const RCPtr<LButton>& enable = panel->GetColorizerPanel()->GetEnableButton();
    EXPECT_TRUE(enable->IsChecked());
    // A part without an image has nothing but its colorizer to draw, so the colorizer is on and
    // cannot be switched off.
    EXPECT_FALSE(enable->IsEnabled(false));
    EXPECT_FALSE(panel->GetExpandButton()->IsChecked());
    ConstRCPtr<LVisualPartDescriptor> part;
    panel->GetPartDescriptor(part);
    ASSERT_TRUE(part);
    EXPECT_EQ(Narrow(WideString(panel->GetNameBox()->GetText())), Narrow(part->GetName()));
    EXPECT_EQ(part->GetSize().width, 16);
    EXPECT_EQ(part->GetResizeType(), ResizeType::Tile);
    ASSERT_TRUE(part->GetColorizer());
    EXPECT_EQ(part->GetColorizer()->GetColor().ToARGB(), 0xFF000000u);
}

TEST_F(PartEditPanelTest, ChoosingAnImageFitsTheRangesWithOneChange)
{
    ASSERT_GE(ImageIndex(u"strip64x32.png"), 0);
    ChooseImage(u"strip64x32.png");
    EXPECT_EQ(log->entries.size(), 1u);
    EXPECT_EQ(std::lround(panel->GetOffsetXUpDown()->GetCurrentValue()), 0);
    EXPECT_EQ(std::lround(panel->GetOffsetYUpDown()->GetCurrentValue()), 0);
    // The offset stops one short of the picture's size, 63 of 64 and 31 of 32, so that at least
    // one pixel remains to the right of it and below it.
    EXPECT_EQ(Range(*panel->GetOffsetXUpDown()), std::make_pair(0.0, 63.0));
    EXPECT_EQ(Range(*panel->GetOffsetYUpDown()), std::make_pair(0.0, 31.0));
    EXPECT_EQ(std::lround(panel->GetWidthUpDown()->GetCurrentValue()), 64);
    EXPECT_EQ(std::lround(panel->GetHeightUpDown()->GetCurrentValue()), 32);
    EXPECT_EQ(Range(*panel->GetWidthUpDown()), std::make_pair(1.0, 64.0));

    log->entries.clear();
    panel->GetOffsetXUpDown()->SetValue(10.0);
    EXPECT_EQ(log->entries.size(), 1u);
    // The width may reach from the offset to the picture's edge: 64 - 10 = 54. The width of 64 no
    // longer fits and is cut to 54, and the offset and the cut together still count as one change.
    EXPECT_EQ(Range(*panel->GetWidthUpDown()), std::make_pair(1.0, 54.0));
    EXPECT_EQ(std::lround(panel->GetWidthUpDown()->GetCurrentValue()), 54);
    ConstRCPtr<LVisualPartDescriptor> part;
    panel->GetPartDescriptor(part);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->GetImage().x, 10);
    EXPECT_EQ(part->GetImage().width, 54);
    EXPECT_EQ(Narrow(GetFileName(part->GetImage().fileName)), "strip64x32.png");
}

TEST_F(PartEditPanelTest, TheImageSwitchTurnsTheColorizerOffAndBackOn)
{
    const RCPtr<LButton>& enable = panel->GetColorizerPanel()->GetEnableButton();
    ASSERT_TRUE(enable->IsChecked());
    panel->GetUsesImageButton()->SetChecked(true);
    // With an image the colorizer becomes optional: it is turned off but its switch is unlocked.
    // Taking the image away again turns it on and locks it.
    EXPECT_FALSE(enable->IsChecked());
    EXPECT_TRUE(enable->IsEnabled(false));
    panel->GetUsesImageButton()->SetChecked(false);
    EXPECT_TRUE(enable->IsChecked());
    EXPECT_FALSE(enable->IsEnabled(false));
}

TEST_F(PartEditPanelTest, AnUnreadableImageCountsAsNoImage)
{
    for (const char16_t* name : {u"broken.png", u"missing.png"}) {
        // missing.png has no file behind it, so its name has to be added to the box by hand before
        // it can be chosen.
        if (ImageIndex(name) < 0)
            panel->GetImageBox()->AddString(WideString(name));
        // A readable picture is chosen first so that the ranges are narrowed to 64 by 32. The 9999
        // limits below then show that the unreadable one really widened them again. ChooseImage
        // clears the log, so this first pick is not counted.
        ChooseImage(u"strip64x32.png");
        ChooseImage(name);
        EXPECT_EQ(log->entries.size(), 1u) << Narrow(WideString(name));
        EXPECT_EQ(Range(*panel->GetWidthUpDown()), std::make_pair(1.0, 9999.0)) << Narrow(WideString(name));
        EXPECT_EQ(Range(*panel->GetOffsetXUpDown()), std::make_pair(0.0, 9999.0)) << Narrow(WideString(name));
        ConstRCPtr<LVisualPartDescriptor> part;
        panel->GetPartDescriptor(part);
        ASSERT_TRUE(part) << Narrow(WideString(name));
        // The size could not be read, but the chosen file name is kept in the part.
        EXPECT_EQ(Narrow(GetFileName(part->GetImage().fileName)), Narrow(WideString(name)));
    }
}

TEST_F(PartEditPanelTest, PickingANamedPartGivesTheRegisteredPart)
{
    ColorF teal;
    teal.SetARGB(0xFF008080);
    const ConstRCPtr<LVisualPartDescriptor> named = LVisualPartDescriptor::CreateColorPart(WideString(u"Test.TealBlock"),
        LColorizer::GetAnonymousColorizer(teal, LColorizer::kSolid), BitmapSize{20, 10}, ResizeType::Center, 1.0f,
        ImageReference());
    ASSERT_TRUE(named);
    // Loads the panel again after the named part was created, so that the name list includes it.
    panel->SetPartDescriptor(ConstRCPtr<LVisualPartDescriptor>());
    const int32_t index = panel->GetNameBox()->GetListBox()->FindItem(WideString(u"Test.TealBlock"), true);
    ASSERT_GE(index, 0);
    log->entries.clear();
    panel->GetNameBox()->SetSelectedIndex(index);
    EXPECT_EQ(log->entries.size(), 1u);
    EXPECT_EQ(std::lround(panel->GetWidthUpDown()->GetCurrentValue()), 20);
    EXPECT_EQ(panel->GetResizeTypeBox()->GetSelectedIndex(), 2);
    ConstRCPtr<LVisualPartDescriptor> part;
    panel->GetPartDescriptor(part);
    // Picking the name gives the registered object itself, not an anonymous part with the same
    // size, colour and resize type.
    EXPECT_EQ(part.Get(), named.Get());
    EXPECT_EQ(Narrow(WideString(panel->GetNameBox()->GetText())), "Test.TealBlock");
}

TEST_F(PartEditPanelTest, ALargePartIsNotCutByThePreviousImagesRanges)
{
    ChooseImage(u"strip64x32.png");
    // The picture chosen above limits the width to 64 and the height to 32. If those limits still
    // held while the new values are loaded, 300 by 200 would be cut down to them.
    panel->SetPartDescriptor(ConstRCPtr<LVisualPartDescriptor>(LVisualPartDescriptor::GetAnonymousColorPart(
        LColorizer::GetAnonymousColorizer(ColorF{1, 1, 1, 1}, LColorizer::kSolid), BitmapSize{300, 200},
        ResizeType::Stretch, 1.0f, ImageReference())));
    EXPECT_EQ(std::lround(panel->GetWidthUpDown()->GetCurrentValue()), 300);
    EXPECT_EQ(std::lround(panel->GetHeightUpDown()->GetCurrentValue()), 200);
}

TEST_F(PartEditPanelTest, ThePanelTakesTheHeightOfWhatItShows)
{
    // The shown rows under the panel and the far edge of its shown children.
    const auto shownRows = [](const LControl& control) {
        std::vector<std::string> rows;
        // Walks the tree with a stack instead of recursion. Number boxes, combo boxes, buttons and
        // labels are listed by name and not entered, so their inner controls do not appear, and a
        // hidden child is skipped with everything below it. The names come out in stack order, not
        // from top to bottom, so callers search the result and do not rely on positions.
        std::vector<const LControl*> pending{&control};
        while (!pending.empty()) {
            const LControl* at = pending.back();
            pending.pop_back();
            for (uint32_t index = 0; index < at->GetChildCount(); ++index) {
                const RCPtr<LControl>& child = at->GetChildAt(index);
                if (!child->IsDisplayed(false))
                    continue;
                if (dynamic_cast<const LNumericUpDown*>(child.Get()) || dynamic_cast<const LComboBox*>(child.Get()) ||
                    dynamic_cast<const LButton*>(child.Get()) || dynamic_cast<const LLabel*>(child.Get()))
                    rows.push_back(Narrow(child->GetName()));
                else
                    pending.push_back(child.Get());
            }
        }
        return rows;
    };
    // Finds the lowest bottom edge among the shown direct children, or 0 when none is shown. The
    // panel may be at most 6 higher than that, which catches empty space left behind by hidden
    // sections.
    const auto contents = [](const LControl& control) {
        double edge = 0.0;
        for (uint32_t index = 0; index < control.GetChildCount(); ++index)
            if (const RCPtr<LControl>& child = control.GetChildAt(index); child->IsDisplayed(false))
                edge = std::max(edge, child->GetPosition().y + child->GetSize().y);
        return edge;
    };
    ASSERT_FALSE(panel->GetExpandButton()->IsChecked());
    EXPECT_LE(panel->GetSize().y, contents(*panel) + 6.0) << "closed";
    EXPECT_LT(panel->GetSize().y, 80.0) << "closed: the header and name row";
    for (const std::string& row : shownRows(*panel))
        EXPECT_TRUE(row == "labelPart" || row == "comboTextBoxPartName" || row == "buttonExpandCollapse") << row;

    panel->GetExpandButton()->SetChecked(true);
    EXPECT_LE(panel->GetSize().y, contents(*panel) + 6.0) << "open";
    const std::vector<std::string> open = shownRows(*panel);
    EXPECT_NE(std::find(open.begin(), open.end(), "numericUpDownAlphaMod"), open.end());

    // Collapsed whole, as an owner without that part does: nothing of it shows, the colorizer's
    // alpha row included.
    panel->SetCollapsed(true);
    EXPECT_EQ(shownRows(*panel), std::vector<std::string>());
    EXPECT_LT(panel->GetSize().y, 12.0);
    panel->SetCollapsed(false);
    // The expand button was left on, so the open state has to return after the whole panel was
    // collapsed and shown again.
    const std::vector<std::string> again = shownRows(*panel);
    EXPECT_NE(std::find(again.begin(), again.end(), "numericUpDownAlphaMod"), again.end());
    EXPECT_GT(panel->GetSize().y, 100.0);
}

TEST_F(PartEditPanelTest, TheRenameBindingErrorText)
{
    EXPECT_STREQ(LPartEditPanel::kRenameBindingError,
                 "Failed Result : KXRESULT = 80004005 : KX::LPartEditPanel::Initialize : "
                 "ZirazoEditor/KXFramework/Controls/PartEditPanel : Line 111");
}

// ---------------------------------------------------------------- screenshots

// The list opens showing the shown colour, selected, in a row it shows whole: Coral among the
// first rows, Tomato far down the list.
TEST_F(LookEditPanelsTest, ColourSelectorScreenshotWithTheListOpen)
{
    const RCPtr<LColorizerColorSelectorPanel> panel = MakeSelector();
    ASSERT_TRUE(panel);
    const struct {
        uint32_t argb;
        const char16_t* name;
        const char* shot;
    } shots[] = {{0xFFFF7F50u, u"Coral", "appedit-colour-selector"}, {0xFFFF6347u, u"Tomato", "appedit-colour-selector-far"}};
    for (const auto& shot : shots) {
        ColorF color;
        color.SetARGB(shot.argb);
        panel->SetColor(color);
        panel->GetComboBox()->OpenDropDownList(true);
        ASSERT_TRUE(panel->GetComboBox()->IsDroppedDown());
        const RCPtr<LListBox> list = panel->GetComboBox()->GetListBox();
        const int32_t item = NamedIndex(shot.name);
        // Turns the item's index in the full list into its row among the rows on show. A negative
        // row means it is scrolled out of view, and a row at or past the fully visible count is
        // cut off at the bottom.
        const int32_t row = list->GetItemControlIndex(item);
        EXPECT_GE(row, 0) << shot.shot;
        EXPECT_LT(row, list->GetFullyVisibleRowCount()) << shot.shot;
        EXPECT_TRUE(list->IsItemSelected(item)) << shot.shot;
        const RCPtr<LListBoxItem> control = list->GetRowControl(row);
        ASSERT_TRUE(control) << shot.shot;
        EXPECT_EQ(Narrow(WideString(control->GetText())), Narrow(WideString(shot.name)));
        PaintWithFloating(shot.shot, 340, 480);
        // Closed before the next colour, so that the second round opens the list anew and has to
        // scroll from Coral's place to Tomato's.
        panel->GetComboBox()->OpenDropDownList(false);
    }
}

TEST_F(PartEditPanelTest, PartScreenshotWithAnImage)
{
    ChooseImage(u"strip64x32.png");
    // The offset and the expanded state are set before painting, so the picture shows the open
    // panel with the width already cut to 54.
    panel->GetOffsetXUpDown()->SetValue(10.0);
    panel->GetExpandButton()->SetChecked(true);
    Paint("appedit-part-image", *panel);
}

} // namespace
} // namespace KX::Testing
