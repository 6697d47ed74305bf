// A sheet of the visual material drawn by the GDI+ renderer: a white image tinted at three alpha
// modulations, a gradient fill, and a framed look's parts placed on two control sizes at two
// scales. Written to build/screenshots/skin2-parts.png.

#include "KXFramework/ControlBase/Looks/NonClientList.h"
#include "KXFramework/ControlBase/Looks/VisualPart.h"
#include "tests/ZirazoEditor/KXFramework/ControlBase/LookTestSupport.h"
#include "tests/ZirazoEditor/KXFramework/Utilities/Graphics/PngFixture.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace KX {
namespace {
using KXTest::ColorPart;
using KXTest::Docked;

constexpr uint32_t kEdge = 0xFF34495Eu;
constexpr uint32_t kCorner = 0xFFD35400u;
constexpr uint32_t kClient = 0xFFE8EEF4u;
constexpr uint32_t kArrow = 0xFF2471A3u;
constexpr uint32_t kTint = 0xFF2060C0u;
constexpr uint32_t kBackdrop = 0xFFD0D0D0u;

// A 24 × 24 white disc whose rim fades out, as an RGBA PNG file.
std::string WriteDiscPng(const KXTest::TempFolder& folder)
{
    Testing::PngFixture png(24, 24, 8, 6);
    std::vector<uint8_t> scanlines;
    for (int y = 0; y < 24; ++y) {
        scanlines.push_back(0);
        for (int x = 0; x < 24; ++x) {
            const double distance = std::hypot(x - 11.5, y - 11.5);
            const double alpha = std::clamp((11.5 - distance) / 2.0, 0.0, 1.0);
            scanlines.insert(scanlines.end(), {255, 255, 255, static_cast<uint8_t>(std::lround(alpha * 255))});
        }
    }
    png.AddImageData(scanlines);
    const std::vector<uint8_t> bytes = png.Bytes();
    const std::string path = folder / "disc.png";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}

// A frame: edges 2 wide, corners 4 × 4, an arrow 8 × 8 near the right edge, centred vertically.
ConstRCPtr<LNonClientList> Frame()
{
    const auto edge = ColorPart(u"Sheet.Edge", 2, 2, kEdge);
    const auto corner = ColorPart(u"Sheet.Corner", 4, 4, kCorner);
    const auto arrow = ColorPart(u"Sheet.Arrow", 8, 8, kArrow);
    return LNonClientList::GetAnonymousList({
        Docked(edge, {.left = 0, .top = 0, .bottom = 0, .width = 2}),
        Docked(edge, {.top = 0, .right = 0, .bottom = 0, .width = 2}),
        Docked(edge, {.left = 0, .top = 0, .right = 0, .height = 2}),
        Docked(edge, {.left = 0, .right = 0, .bottom = 0, .height = 2}),
        Docked(corner, {.left = 0, .top = 0}),
        Docked(corner, {.top = 0, .right = 0}),
        Docked(corner, {.left = 0, .bottom = 0}),
        Docked(corner, {.right = 0, .bottom = 0}),
        Docked(arrow, {.right = -8}),
    });
}

void DrawDocked(LRenderer& renderer, const LDockedPart& docked, int32_t width, int32_t height, float scale)
{
    const DockedPartRect rect = docked.GetPlacementRect(width, height, scale);
    if (rect.width <= 0 || rect.height <= 0)
        return;
    renderer.Translate({double(rect.x), double(rect.y)});
    docked.GetPart()->GetVisualPart()->Draw(renderer, float(rect.width), float(rect.height));
    renderer.Translate({-double(rect.x), -double(rect.y)});
}

// The client part inset by the frame's edges, then the frame's parts over it.
void DrawFramedControl(LRenderer& renderer, int32_t x, int32_t y, int32_t width, int32_t height, float scale)
{
    renderer.Translate({double(x), double(y)});
    DrawDocked(renderer, *KXTest::Client(ColorPart(u"Sheet.Client", 1, 1, kClient), 2, 2, -2, -2), width, height, scale);
    const ConstRCPtr<LNonClientList> frame = Frame();
    for (const ConstRCPtr<LDockedPart>& docked : frame->GetParts())
        DrawDocked(renderer, *docked, width, height, scale);
    renderer.Translate({-double(x), -double(y)});
}

void DrawPart(LRenderer& renderer, const ConstRCPtr<LVisualPartDescriptor>& part, int32_t x, int32_t y, int32_t width,
    int32_t height)
{
    renderer.Translate({double(x), double(y)});
    part->GetVisualPart()->Draw(renderer, float(width), float(height));
    renderer.Translate({-double(x), -double(y)});
}

int Channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }

} // namespace

TEST(VisualPartsScreenshot, PartsAndFrames)
{
    KXTest::TempFolder folder;
    const ImageReference disc{WideString(WriteDiscPng(folder).c_str()), 0, 0, 24, 24};
    const auto tint = KXTest::Solid(kTint);
    ColorF from, to;
    from.SetARGB(0xFFF39C12);
    to.SetARGB(0xFF8E44AD);
    const auto ramp = LColorizer::GetAnonymousColorizer(from, LColorizer::kLinearGradient, to, 0, 0, 1, 0);
    const auto gradient = LVisualPartDescriptor::GetAnonymousColorPart(ramp, {200, 48}, ResizeType::Stretch, 1.0f, {});

    const auto shot = Testing::RenderScreenshot("skin2-parts", 530, 300, [&](LGDIRenderer& r) {
        // A backdrop, so that what the discs leave untouched shows.
        r.FillRect({4, 4, 180, 60}, ColorF().SetARGB(kBackdrop), false);
        const float alphas[] = {0.0f, 0.5f, 1.0f};
        for (int index = 0; index < 3; ++index)
            DrawPart(r, LVisualPartDescriptor::GetAnonymousImagePart(disc, ResizeType::Stretch, tint, alphas[index], {}),
                10 + index * 60, 10, 48, 48);
        DrawPart(r, gradient, 200, 10, 200, 48);
        for (int row = 0; row < 2; ++row) {
            const float scale = row == 0 ? 1.0f : 1.5f;
            DrawFramedControl(r, 10, 80 + row * 110, 160, 60, scale);
            DrawFramedControl(r, 190, 80 + row * 110, 320, 90, scale);
        }
    });
    const auto pixel = [&](int32_t x, int32_t y) { return shot->GetGraphics().GetPixel(x, y); };

    // The modulation weighs the tint: the white disc as it is at 0, half way at 0.5, the tint at
    // 1; around the disc the backdrop shows through.
    EXPECT_EQ(0xFFFFFFFFu, pixel(34, 34));
    EXPECT_NEAR((Channel(kTint, 16) + 255) / 2, Channel(pixel(94, 34), 16), 3);
    EXPECT_EQ(kTint, pixel(154, 34));
    EXPECT_EQ(kBackdrop, pixel(131, 12));
    // The gradient runs from orange at the left to purple at the right.
    EXPECT_NEAR(0xF3, Channel(pixel(200, 30), 16), 6);
    EXPECT_NEAR(0x8E, Channel(pixel(399, 30), 16), 6);
    // Scale 1: edges 2 wide, then the client; corners on top of the edges.
    EXPECT_EQ(kCorner, pixel(10, 80));
    EXPECT_EQ(kEdge, pixel(11, 110));
    EXPECT_EQ(kClient, pixel(12, 110));
    EXPECT_EQ(kEdge, pixel(189 + 320, 80 + 45));
    // The arrow: 8 wide, 8 from the right edge, centred on 60: rows 26 to 33.
    EXPECT_EQ(kArrow, pixel(10 + 160 - 8 - 1, 80 + 26));
    EXPECT_EQ(kClient, pixel(10 + 160 - 8 - 1, 80 + 25));
    // Scale 1.5: edges 3 wide, the client inset by 3, corners 6 × 6, the arrow 12 wide.
    EXPECT_EQ(kEdge, pixel(12, 220));
    EXPECT_EQ(kClient, pixel(13, 220));
    EXPECT_EQ(kCorner, pixel(15, 195));
    EXPECT_EQ(kArrow, pixel(10 + 160 - 12 - 12, 190 + 30));
}

} // namespace KX
