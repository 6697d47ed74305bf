// Every image the art tool ships is an embedded resource that the bitmap layer decodes to the size
// its manifest gives: the descriptor's parts are cut from exactly those sizes.
#include "KXFramework/Utilities/Graphics/Bitmap.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One IMAGE row of the manifest: the resource name without its prefix and the expected size in
// pixels.
struct ManifestImage {
    std::string file;
    int32_t width = 0;
    int32_t height = 0;
};

// Strips spaces only, so tabs stay. Text made of nothing but spaces gives an empty string, and "
// a b " gives "a b" because inner spaces are kept.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::vector<ManifestImage> ReadManifestImages()
{
    std::ifstream manifest(KXTest::BuildPaths::artManifest);
    std::vector<ManifestImage> images;
    for (std::string line; std::getline(manifest, line);) {
        std::vector<std::string> fields;
        std::stringstream row(line);
        for (std::string field; std::getline(row, field, '|');)
            fields.push_back(Trimmed(field));
        // Rows read IMAGE | name | width | height, and further fields are ignored. A size that
        // does not start with a number makes stoi throw, which fails the test.
        if (fields.size() >= 4 && fields[0] == "IMAGE")
            images.push_back({fields[1], std::stoi(fields[2]), std::stoi(fields[3])});
    }
    return images;
}

} // namespace

TEST(ShippedArt, EveryManifestImageDecodesFromItsResourceToItsSize)
{
    const std::vector<ManifestImage> images = ReadManifestImages();
    // A manifest that cannot be opened also yields an empty list, and the loop below would then
    // pass without checking a single image.
    ASSERT_FALSE(images.empty()) << "no IMAGE rows in " << KXTest::BuildPaths::artManifest;
    for (const ManifestImage& image : images) {
        const auto bitmap = KX::LBitmap::Load(KX::FromUtf8("::" + image.file));
        ASSERT_TRUE(bitmap) << image.file;
        EXPECT_EQ(bitmap->GetSize().width, image.width) << image.file;
        EXPECT_EQ(bitmap->GetSize().height, image.height) << image.file;
    }
}
