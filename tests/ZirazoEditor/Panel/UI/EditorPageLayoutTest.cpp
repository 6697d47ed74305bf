// The editor and sequencer pages of the shipped descriptor, laid out over the device view's design
// width and scaled to the window: the page reaches across the view, and every text it shows fits
// its own box and touches no other text, at the smallest window the program opens in and at the
// design width itself. The pictures show both pages at 1920 x 1080, unveiled.

#include "DeviceViewTestSupport.h"

#include "KXFramework/ControlBase/Looks/FontText.h"
#include "KXFramework/ControlBase/Looks/Look.h"
#include "tests/support/JudgedPicture.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace KX::Testing {
namespace {

// One line of text as it is drawn, in window coordinates.
struct ShownText {
    std::string owner;
    std::string text;
    RectT<double> drawn;
    RectT<double> box;
};

template <class S>
std::string LayoutNarrow(const S& text)
{
    return std::string(text.ToNarrow().GetConstBuffer());
}

template <class S>
bool Blank(const S& text)
{
    for (const auto* at = text.GetConstBuffer(); *at; ++at)
        if (*at != u' ')
            return false;
    return true;
}

std::string PathOf(const LControl& control, const LControl& top)
{
    std::string path = LayoutNarrow(control.GetName());
    for (const LControl* parent = control.GetParent(); parent && parent != &top; parent = parent->GetParent())
        path = LayoutNarrow(parent->GetName()) + "/" + path;
    return path;
}

double Overlap(double a, double aSize, double b, double bSize)
{
    return std::min(a + aSize, b + bSize) - std::max(a, b);
}

class EditorPageLayoutTest : public DeviceViewFixture {
protected:
    void SetUp() override
    {
        DeviceViewFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeMainControl());
    }
    void LayOutAt(int32_t width, int32_t height, int32_t page)
    {
        window->SetWindowRect({0, 0, width, height});
        main->SetRect({0, 0, double(width), double(height)});
        ASSERT_EQ(view->SelectView(page), S_OK);
        view->OnIdle();
        window->RunPendingLayouts();
        SizeLooks(*main);
    }
    // Every non-blank line of text shown under the control; the overlay that veils the page while
    // no instrument is there is left out.
    void Gather(const LControl& control, const LControl& top, std::vector<ShownText>& shown) const
    {
        if (!control.IsDisplayed(false) || control.GetName() == LControl::Text(u"blockEditorLabel"))
            return;
        const RCPtr<LLook>& look = control.GetLook(-1);
        if (look && look->GetText()) {
            LFontText& text = *look->GetText();
            const PointT<double> root = control.GetRootPosition();
            const PointT<int32_t> origin = look->GetTextOrigin();
            const RectT<double> box{root.x + origin.x, root.y + origin.y, text.GetBoxWidth(), text.GetBoxHeight()};
            const int32_t lines = text.GetLineCount();
            for (int32_t index = 0; index < lines; ++index) {
                const LFontText::ParsedLine& line = text.GetLine(index);
                if (line.width <= 0.0f || Blank(line.text))
                    continue;
                shown.push_back({PathOf(control, top), LayoutNarrow(line.text),
                    {box.x + line.x, box.y + line.y, line.width, line.height}, box});
            }
        }
        for (uint32_t index = 0; index < control.GetChildCount(); ++index)
            Gather(*control.GetChildAt(index), top, shown);
    }
    // The right edge of the page's displayed sections, in design units from the page's left edge.
    double RightEdgeInDesignUnits() const
    {
        const LControl& panel = *view->GetEditorPanel();
        const double left = panel.GetRootPosition().x;
        double right = 0.0;
        for (const auto& [name, rect] : DisplayedSections())
            right = std::max(right, rect.x + rect.width - left);
        return right / panel.GetScaleFactor();
    }
    // The window rectangles of the page's displayed sections: the picture behind them, the veil
    // and the scroll bar are left out.
    std::vector<std::pair<std::string, RectT<double>>> DisplayedSections() const
    {
        const LControl& panel = *view->GetEditorPanel();
        std::vector<std::pair<std::string, RectT<double>>> sections;
        for (uint32_t index = 0; index < panel.GetChildCount(); ++index) {
            const LControl& child = *panel.GetChildAt(index);
            const std::string name = LayoutNarrow(child.GetName());
            if (!child.IsDisplayed(false) || name == "productImage" || name == "blockEditorLabel" || name == "vBar")
                continue;
            const PointT<double> at = child.GetRootPosition();
            sections.push_back({name, {at.x, at.y, child.GetRect().width, child.GetRect().height}});
        }
        return sections;
    }
};

struct PageCase {
    const char* page;
    int32_t index;
    int32_t width;
    int32_t height;
};

// Both pages at the smallest window the program opens in (16:10) and at the design width (16:9).
constexpr PageCase kPageCases[] = {{"editor", LDeviceView::kEditorView, 1280, 800},
                                   {"editor", LDeviceView::kEditorView, 1920, 1080},
                                   {"sequencer", LDeviceView::kSequencerView, 1280, 800},
                                   {"sequencer", LDeviceView::kSequencerView, 1920, 1080}};

TEST_F(EditorPageLayoutTest, ThePageSpansTheDesignWidthAndItsTextsFitWithoutOverlapping)
{
    for (const PageCase& row : kPageCases) {
        SCOPED_TRACE(std::string(row.page) + " page at " + std::to_string(row.width) + " x " + std::to_string(row.height));
        ASSERT_NO_FATAL_FAILURE(LayOutAt(row.width, row.height, row.index));
        EXPECT_FLOAT_EQ(view->GetEditorPanel()->GetOwnScaleFactor(), float(row.width) / LDeviceView::kDesignWidth);
        const double right = RightEdgeInDesignUnits();
        EXPECT_GE(right, 0.9 * LDeviceView::kDesignWidth);
        EXPECT_LE(right, LDeviceView::kDesignWidth);

        // The sequencer page takes the place of the sections it hides: its texts and those of the
        // sections that stay shown are read together.
        const LControl& panel = *view->GetEditorPanel();
        const RCPtr<LControl> sequencer = panel.GetChildControl(WideString(u"sequencerEditorPanel"));
        ASSERT_TRUE(sequencer);
        EXPECT_EQ(sequencer->IsDisplayed(false), row.index == LDeviceView::kSequencerView);
        std::vector<ShownText> shown;
        Gather(panel, panel, shown);
        EXPECT_GT(shown.size(), 20u);
        for (const ShownText& text : shown) {
            EXPECT_GE(text.drawn.x, text.box.x - 0.5) << text.owner << " \"" << text.text << "\" is cut on the left";
            EXPECT_LE(text.drawn.x + text.drawn.width, text.box.x + text.box.width + 0.5)
                << text.owner << " \"" << text.text << "\" is cut on the right";
        }
        for (size_t a = 0; a < shown.size(); ++a)
            for (size_t b = a + 1; b < shown.size(); ++b) {
                const ShownText& one = shown[a];
                const ShownText& other = shown[b];
                const bool overlap = Overlap(one.drawn.x, one.drawn.width, other.drawn.x, other.drawn.width) > 0.5 &&
                                     Overlap(one.drawn.y, one.drawn.height, other.drawn.y, other.drawn.height) > 0.5;
                EXPECT_FALSE(overlap) << one.owner << " \"" << one.text << "\" overlaps " << other.owner << " \""
                                      << other.text << "\"";
            }
    }
}

// The whole instrument shows at once: every section, the keyboard among them, lies within the
// view below the top bar, in both page modes, at 16:9 and 16:10, so the page never needs scrolling.
TEST_F(EditorPageLayoutTest, TheWholePageWithItsKeyboardFitsBelowTheTopBar)
{
    for (const PageCase& row : kPageCases) {
        SCOPED_TRACE(std::string(row.page) + " page at " + std::to_string(row.width) + " x " + std::to_string(row.height));
        ASSERT_NO_FATAL_FAILURE(LayOutAt(row.width, row.height, row.index));
        const LControl& panel = *view->GetEditorPanel();
        const double top = panel.GetRootPosition().y;
        EXPECT_GT(top, 0.0) << "the page starts below the top bar";
        bool keyboard = false;
        for (const auto& [name, rect] : DisplayedSections()) {
            keyboard = keyboard || name == "virtualKeyboard";
            EXPECT_GE(rect.y, top) << name;
            EXPECT_LE(rect.y + rect.height, double(row.height) + 0.5) << name << " runs off the bottom of the window";
            EXPECT_LE(rect.y + rect.height, top + panel.GetRect().height + 0.5) << name << " runs off the bottom of the page";
        }
        EXPECT_TRUE(keyboard);
    }
}

// In the sequencer mode the sequencer page takes the place of the sections that the mode hides:
// no section that stays shown lies under it.
TEST_F(EditorPageLayoutTest, TheSequencerPageCoversNoShownSection)
{
    for (const int32_t width : {1280, 1920}) {
        SCOPED_TRACE("window width " + std::to_string(width));
        ASSERT_NO_FATAL_FAILURE(LayOutAt(width, width == 1280 ? 800 : 1080, LDeviceView::kSequencerView));
        const auto sections = DisplayedSections();
        const auto sequencer = std::find_if(sections.begin(), sections.end(),
            [](const auto& section) { return section.first == "sequencerEditorPanel"; });
        ASSERT_NE(sequencer, sections.end());
        EXPECT_GT(sections.size(), 8u);
        for (const auto& [name, rect] : sections) {
            if (name == sequencer->first)
                continue;
            const RectT<double>& page = sequencer->second;
            const bool under = Overlap(rect.x, rect.width, page.x, page.width) > 0.5 &&
                               Overlap(rect.y, rect.height, page.y, page.height) > 0.5;
            EXPECT_FALSE(under) << name << " lies under the sequencer page";
        }
    }
}

// The message of the veil over the disconnected page stays inside its box, every line of it, from
// half the design width up.
TEST_F(EditorPageLayoutTest, TheVeilsMessageFitsItsBox)
{
    for (const int32_t width : {960, 1280, 1920}) {
        SCOPED_TRACE("window width " + std::to_string(width));
        ASSERT_NO_FATAL_FAILURE(LayOutAt(width, width * 9 / 16, LDeviceView::kEditorView));
        ASSERT_EQ(view->GetEditorPanel()->ShowBlockEditorLabel(true), S_OK);
        SizeLooks(*main);
        const RCPtr<LControl> veil = view->GetEditorPanel()->GetChildControl(WideString(u"blockEditorLabel"));
        ASSERT_TRUE(veil && veil->IsDisplayed(false));
        const RCPtr<LLook>& look = veil->GetLook(-1);
        ASSERT_TRUE(look && look->GetText());
        ASSERT_EQ(look->GetPartRects().GetCount(), 1u);
        const RectT<int32_t> box = *look->GetPartRects().GetAt(0);
        LFontText& text = *look->GetText();
        ASSERT_GE(text.GetLineCount(), 1);
        // Set in the panels' own size, the message wraps: every line of it stays inside.
        for (int32_t index = 0; index < text.GetLineCount(); ++index) {
            SCOPED_TRACE("line " + std::to_string(index));
            const LFontText::ParsedLine& line = text.GetLine(index);
            const double left = look->GetTextOrigin().x + line.x, top = look->GetTextOrigin().y + line.y;
            EXPECT_GE(left, box.x);
            EXPECT_LE(left + line.width, box.x + box.width);
            EXPECT_GE(top, box.y);
            EXPECT_LE(top + line.height, box.y + box.height);
        }
    }
}

TEST_F(EditorPageLayoutTest, PicturesAtTheDesignWidth)
{
    for (const PageCase& row : {PageCase{"main-window-1920x1080", LDeviceView::kEditorView, 1920, 1080},
                                PageCase{"sequencer-mode-1920x1080", LDeviceView::kSequencerView, 1920, 1080}}) {
        ASSERT_NO_FATAL_FAILURE(LayOutAt(row.width, row.height, row.index));
        // The veil of the disconnected page would hide the layout.
        view->GetEditorPanel()->ShowBlockEditorLabel(false);
        std::filesystem::create_directories(std::filesystem::path(KXTest::BuildPaths::screenshotFolder) / "view-1");
        RCPtr<LRenderContextInfo> context;
        gdi->InitRenderContextInfo({0, 0, row.width, row.height}, nullptr, true, context);
        auto* target = static_cast<LGDIRenderContextInfo*>(context.Get());
        gdi->RenderStart(context);
        gdi->FillRect({0, 0, row.width, row.height}, ColorF().SetARGB(0xFF000000u), false);
        RectList dirty;
        dirty.AddRect(PixelRect{0, 0, row.width, row.height});
        window->PaintTree(*main, dirty, false);
        gdi->RenderFinish(context);
        WriteJudgedPng(target->GetGraphics(), ScreenshotPath(std::string("view-1/") + row.page));
    }
}

} // namespace
} // namespace KX::Testing
