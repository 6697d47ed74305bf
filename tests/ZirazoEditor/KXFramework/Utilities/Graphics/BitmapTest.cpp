/*
 * Tests loading, sharing, viewing and tinting of bitmaps. Images come from a small PNG written to
 * a temporary folder or from resource names that begin with two colons, and Load keeps them in a
 * cache for as long as something holds them. Tests of that cache compare pointers and its count
 * before and after. Pixel tests compare whole ARGB words, and error tests match the start of the
 * exception text, which names the kind of error and the method.
 */
#include "KXFramework/Utilities/Graphics/Bitmap.h"
#include "KXFramework/Platform/Drawing/PixelImage.h"
#include "PngFixture.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

using KX::ColorF;
using KX::ConstRCPtr;
using KX::LBitmap;
using KX::LColorizer;

namespace {

ColorF Rgba(float r, float g, float b, float a) { return ColorF{r, g, b, a}; }

// Packs a pixel with alpha in the top byte, then red, green and blue: 0x80FF0000 is red at about
// half opacity. A position outside the image gives 0.
uint32_t PixelWord(const ConstRCPtr<LBitmap>& bitmap, int32_t x, int32_t y)
{
    return bitmap->GetPixelColor(x, y).ToARGB();
}

class BitmapFile {
public:
    // The path is built from m_folder, so that member must stay declared first. The stream is a
    // temporary that closes at the end of its statement, so the file is complete before anyone
    // loads it.
    BitmapFile() : m_path(m_folder / "two.png")
    {
        const std::vector<uint8_t> bytes = KX::Testing::TwoByTwoRgba();
        std::ofstream(m_path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    KX::WideString Path() const { return KX::WideString(m_path.c_str()); }

private:
    KXTest::TempFolder m_folder;
    std::string m_path;
};

// Gives the exception's text, or an empty string if nothing was thrown. Callers expect find to
// answer 0, meaning the text starts with the prefix; with no exception find answers npos and the
// check fails.
template <class F>
std::string ErrorOf(F action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

} // namespace

TEST(Bitmap, LoadsAFileOnceAndReadsStraightPixels)
{
    BitmapFile file;
    const auto bitmap = LBitmap::Load(file.Path());
    ASSERT_TRUE(bitmap);
    // The first pointer is still held, so the second Load must hand out the same object.
    EXPECT_EQ(bitmap.Get(), LBitmap::Load(file.Path()).Get());
    EXPECT_EQ(2, bitmap->GetSize().width);
    const ColorF corner = bitmap->GetPixelColor(1, 1);
    // Red stays at 1.0 beside an alpha of 128/255, which shows straight color; premultiplied red
    // would be about 0.5.
    EXPECT_FLOAT_EQ(1.0f, corner.r);
    EXPECT_FLOAT_EQ(128 / 255.0f, corner.a);
    // The image is two pixels wide, so x = 2 is the first column outside it.
    EXPECT_EQ(0u, PixelWord(bitmap, 2, 0));
    EXPECT_EQ(0u, PixelWord(bitmap, -1, 0));
    EXPECT_EQ(file.Path(), bitmap->ToString());
}

TEST(Bitmap, ResourceImageLeavesTheCacheAfterTheLastRelease)
{
    const uint32_t before = LBitmap::GetCacheCount();
    {
        const auto icon = LBitmap::Load(u"::icon128.png");
        ASSERT_TRUE(icon);
        // Resource names ignore case, so this spelling finds the cached image and the count rises
        // by one, not two.
        EXPECT_EQ(icon.Get(), LBitmap::Load(u"::ICON128.PNG").Get());
        EXPECT_EQ(before + 1, LBitmap::GetCacheCount());
    }
    EXPECT_EQ(before, LBitmap::GetCacheCount());
}

// The process ends while the cache still holds an image (Xlib's error handler ends it so): it
// ends in order, nothing read after it was freed (under AddressSanitizer the end fails otherwise).
TEST(Bitmap, AProcessEndingWithAnImageCachedEndsInOrder)
{
    // This style runs the executable afresh for the child, which therefore starts with an empty
    // cache and can expect exactly eight images.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit destroys static objects but not the locals of this block, so the folder is removed
    // by hand before it. Code 0 means that all eight images were cached at the end, and 2 that
    // they were not.
    EXPECT_EXIT(
        {
            // Several images, held by what the end does not free (as the controls of a window
            // that is never closed).
            static auto* const held = new std::vector<ConstRCPtr<LBitmap>>();
            const KXTest::TempFolder folder;
            const std::vector<uint8_t> bytes = KX::Testing::TwoByTwoRgba();
            for (int image = 0; image < 8; ++image) {
                const std::string path = folder / (std::to_string(image) + ".png");
                std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
                held->push_back(LBitmap::Load(KX::WideString(path.c_str())));
            }
            const bool cached = LBitmap::GetCacheCount() == 8;
            std::filesystem::remove_all(folder.Path());
            std::exit(cached ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Bitmap, FilePathsDifferingInCaseStayTwoImages)
{
    BitmapFile file;
    // Drops the seven characters of "two.png" and adds the name in capitals.
    const KX::WideString upper = file.Path().Mid(0, file.Path().GetLength() - 7) + KX::WideString(u"TWO.png");
    // Held so that the image stays cached: a lookup that ignored case would return it for the
    // other path instead of null.
    const auto bitmap = LBitmap::Load(file.Path());
    EXPECT_FALSE(LBitmap::Load(upper));
}

TEST(Bitmap, BrokenOrMissingImagesLoadAsNullAndStayUncached)
{
    KXTest::TempFolder folder;
    std::vector<uint8_t> truncated = KX::Testing::TwoByTwoRgba();
    // Keeps just the first 40 bytes, so the file exists but its image data is incomplete.
    truncated.resize(40);
    std::ofstream(folder / "cut.png", std::ios::binary).write(reinterpret_cast<const char*>(truncated.data()), 40);
    const uint32_t before = LBitmap::GetCacheCount();
    EXPECT_FALSE(LBitmap::Load(KX::WideString((folder / "cut.png").c_str())));
    EXPECT_FALSE(LBitmap::Load(KX::WideString((folder / "none.png").c_str())));
    EXPECT_FALSE(LBitmap::Load(u"::NoSuch.png"));
    // Failed loads must leave no entry behind in the cache.
    EXPECT_EQ(before, LBitmap::GetCacheCount());
}

TEST(Bitmap, ViewsPointAtTheRoot)
{
    BitmapFile file;
    const auto root = LBitmap::Load(file.Path());
    // Offsets add up through nested views, 5 + 10 = 15 and 5 + 20 = 25, and the source is the
    // loaded image, not the view in between. Both positions lie outside the 2 by 2 image, yet
    // making the view succeeds; only using its pixels fails.
    const auto view = root->GetSubBitmap(5, 5, 8, 8)->GetSubBitmap(10, 20, 4, 4);
    EXPECT_EQ(15, view->GetX());
    EXPECT_EQ(25, view->GetY());
    EXPECT_EQ(root.Get(), view->GetSource().Get());
    // A height of 7 is more than the image has, and the view reports 2.
    const auto whole = root->GetSubBitmap(0, 0, 0, 7);
    EXPECT_EQ(2, whole->GetSize().height);
    // A view outside its image reads nothing and cannot be copied or tinted.
    EXPECT_EQ(0u, PixelWord(view, 0, 0));
    EXPECT_EQ(0u, ErrorOf([&] { view->GetWriteable(); }).find("Runtime Error : KX::LBitmap::GetWriteable"));
    const auto red = LColorizer::GetAnonymousColorizer(Rgba(1, 0, 0, 1), LColorizer::kSolid);
    EXPECT_EQ(0u, ErrorOf([&] { LBitmap::ApplyColorizer(red, 1, {}, view, {}); })
                      .find("Runtime Error : KX::LBitmap::ApplyColorizer"));
    // A corner view reads its own pixel.
    EXPECT_EQ(0x80FFFFFFu, PixelWord(root->GetSubBitmap(1, 1, 1, 1), 0, 0));
}

TEST(Bitmap, PixelBuffersRoundTheirStride)
{
    const auto data = KX::LBitmapData::CreateWithPixelBuffer(5, 3, 0);
    // Five pixels of four bytes take 20 bytes, and the row is rounded up to 32.
    EXPECT_EQ(32, data->GetStride());
    EXPECT_EQ(0u, *data->GetPixelAddress(4, 2));
    EXPECT_EQ(nullptr, data->GetPixelAddress(0, 3));
    EXPECT_EQ(nullptr, data->GetPixelAddress(-1, 0));
    // Column 5 is past the width but still inside the padded row, at byte 20 of 32, so it has an
    // address. A row past the height has none.
    EXPECT_NE(nullptr, data->GetPixelAddress(5, 0));
}

TEST(Bitmap, LockingTheBitmapDataReadsTheRoot)
{
    BitmapFile file;
    const auto root = LBitmap::Load(file.Path());
    // Locking a 1 by 1 view gives the data of the whole image, so the width is 2 and positions
    // count from the image's corner, not the view's.
    const auto data = root->GetSubBitmap(1, 1, 1, 1)->LockBitmapData();
    EXPECT_EQ(2, data->GetWidth());
    EXPECT_EQ(0xFF0000FFu, *data->GetPixelAddress(0, 1));
    // Data made without a bitmap reports a width of 0 and null addresses.
    const auto none = ConstRCPtr<KX::LBitmapData>(new KX::LBitmapData(ConstRCPtr<LBitmap>(), 0));
    EXPECT_EQ(0, none->GetWidth());
    EXPECT_EQ(nullptr, none->GetPixelAddress(0, 0));
}

TEST(Bitmap, ColorizingKeepsAlphaAndFollowsTheFloatFormula)
{
    const auto white = LBitmap::CreateFilledBitmap({2, 1}, Rgba(1, 1, 1, 0.5f));
    const auto red = LColorizer::GetAnonymousColorizer(Rgba(1, 0, 0, 1), LColorizer::kSolid);
    // The bitmap to tint may be passed as the fourth argument, as here, or as the last one, as in
    // the next call.
    const auto full = LBitmap::ApplyColorizer(red, 1.0f, {}, white, {});
    EXPECT_EQ(0x80FF0000u, PixelWord(full, 0, 0));
    const auto half = LBitmap::ApplyColorizer(red, 0.5f, {}, {}, white);
    // At strength 0.5 each color channel lies halfway between white and red: red stays FF, green
    // and blue drop to 80. Alpha keeps the source's 0.5, stored as 80.
    EXPECT_EQ(0x80FF8080u, PixelWord(half, 1, 0));
    EXPECT_EQ(red.Get(), half->GetColorizer().Get());
    EXPECT_EQ(0x80FFFFFFu, PixelWord(LBitmap::ApplyColorizer(red, 0.0f, {}, white, {}), 0, 0));
    EXPECT_EQ(0x80FFFFFFu, PixelWord(white, 0, 0));  // the source is never written
}

TEST(Bitmap, MadeBitmapsAndTheirErrors)
{
    const auto ramp = LColorizer::GetAnonymousColorizer(Rgba(0, 0, 0, 1), LColorizer::kLinearGradient, Rgba(1, 1, 1, 1), 0, 0, 1, 0);
    const auto gradient = LBitmap::CreateColorizedBitmap(ramp, 1.0f, {10, 2});
    // Left and right ends are checked against bounds rather than exact values, so the test does
    // not depend on where inside a pixel the ramp is sampled.
    EXPECT_LT(PixelWord(gradient, 0, 0) & 0xFF, 0x20u);
    EXPECT_GT(PixelWord(gradient, 9, 1) & 0xFF, 0xD0u);
    EXPECT_EQ(0xFFu, PixelWord(gradient, 5, 0) >> 24);
    // With the same color at both ends the gradient has one possible result, so this pixel can be
    // compared exactly.
    const auto flat = LColorizer::GetAnonymousColorizer(Rgba(0, 0, 1, 1), LColorizer::kLinearGradient, Rgba(0, 0, 1, 1), 0, 0, 1, 0);
    EXPECT_EQ(0xFF0000FFu, PixelWord(LBitmap::CreateColorizedBitmap(flat, 1.0f, {3, 3}), 2, 2));
    const auto radial = LColorizer::GetAnonymousColorizer(Rgba(0, 0, 0, 1), LColorizer::kRadialGradient, Rgba(1, 1, 1, 1), 0, 0, 1, 1);
    const auto filled = LBitmap::CreateFilledBitmap({1, 1}, Rgba(1, 1, 1, 1));
    // Pairs a call with the start of the message it must throw, which also keeps domain errors and
    // runtime errors apart.
    const struct {
        std::function<void()> action;
        const char* prefix;
    } cases[] = {
        {[&] { LBitmap::CreateColorizedBitmap(radial, 1, {4, 4}); }, "Domain Error : KX::LBitmap::CreateGradientFilledBitmap"},
        {[&] { LBitmap::ApplyColorizer(ramp, 1, {}, filled, filled); }, "Domain Error : KX::LBitmap::ApplyColorizer"},
        {[&] { LBitmap::ApplyColorizer({}, 1, {}, filled, {}); }, "Runtime Error : KX::LBitmap::ApplyColorizer"},
        {[&] { LBitmap::CreateFilledBitmap({0, 4}, Rgba(1, 1, 1, 1)); }, "Runtime Error : KX::LBitmap::CreateFilledBitmap"},
        {[&] { LBitmap::CreateColorizedBitmap({}, 1, {4, 4}); }, "Runtime Error : KX::LBitmap::CreateColorizedBitmap"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(0u, ErrorOf(c.action).find(c.prefix)) << c.prefix;
}
