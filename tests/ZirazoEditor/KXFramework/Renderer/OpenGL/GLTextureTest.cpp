/*
 * Checks how images are sized, masked, described to OpenGL and uploaded as textures. The
 * GLPixelImage tests work on plain memory, while the GLTexture tests need a GL context and so hold
 * a frame for as long as they use textures. Uploaded gives those tests an image of one colour,
 * whose sides then follow the size rule of the first test.
 */
#include "KXFramework/Renderer/OpenGL/GLTexture.h"

#include "KXFramework/Renderer/OpenGL/GLPixelImage.h"
#include "tests/ZirazoEditor/KXFramework/Renderer/OpenGL/GLTestFrame.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

using namespace KX;

TEST(GLPixelImage, TextureSidesArePowersOfTwoUpTo16384)
{
    // Image side first, then texture side. A side goes up to the next power of two, so 129 no
    // longer fits 128 and takes 256, while 20000 is cut to 16384. Zero stays zero instead of
    // becoming 1.
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 0}, {1, 1}, {2, 2}, {3, 4}, {30, 32}, {100, 128}, {128, 128}, {129, 256}, {16384, 16384}, {20000, 16384}};
    for (const auto& [image, texture] : cases)
        EXPECT_EQ(GLTextureSize(image), texture) << image;
}

TEST(GLPixelImage, AlphaOfAPixelMakesDarkOpaqueAndLightTransparent)
{
    // The zero pixel is a case of its own: its colour is black like that of 0x01000000, yet it
    // gives 0 where that gives 255. The rounded parts 76, 150 and 28 add up to 254, which is why
    // exact white needs a row.
    const std::pair<uint32_t, int> cases[] = {
        {0x00000000, 0},   // nothing at all
        {0x00FFFFFF, 0},   // white, exactly: no rounding leaves 1
        {0xFFFFFFFF, 0},
        {0xFF000000, 255}, // black with any alpha
        {0x01000000, 255},
        {0x00FF0000, 179}, // red: 255 - 76
        {0x0000FF00, 105}, // green: 255 - 150
        {0x000000FF, 227}, // blue: 255 - 28
        {0x00808080, 127}, // grey 128: 255 - 128
    };
    for (const auto& [pixel, alpha] : cases)
        EXPECT_EQ(int(GLAlphaOfPixel(pixel)), alpha) << std::hex << pixel;
}

TEST(GLPixelImage, TheAlphaMaskHasOneBytePerPixelInRowsOfFourByteMultiples)
{
    std::vector<uint32_t> pixels = {0, 0x00FFFFFF, 0xFF000000, 0xFF000000, 0, 0, 0, 0, 0, 0};
    const GLPixelImage image(GL_BGRA, GL_UNSIGNED_BYTE, pixels.data(), 5, 2, 5 * 4, 4);
    const GLPixelImage mask = ToGLAlphaMask(image);
    EXPECT_EQ(mask.width, 5);
    EXPECT_EQ(mask.height, 2);
    // Five one-byte pixels take 5 bytes, padded to the next multiple of four.
    EXPECT_EQ(mask.stride, 8);
    EXPECT_EQ(mask.bytesPerPixel, 1);
    EXPECT_EQ(mask.format, uint32_t(GL_ALPHA));
    EXPECT_TRUE(mask.ownsData);
    const uint8_t* row = mask.Row(0);
    EXPECT_EQ(std::vector<int>(row, row + 5), (std::vector<int>{0, 0, 255, 255, 0}));
}

TEST(GLPixelImage, UnpackRulesOfAStride)
{
    struct Case {
        int32_t stride, bytesPerPixel, rowLength, alignment;
    };
    // The row length is the stride divided by the pixel size, and the alignment follows the
    // remainder: 0 gives 1, 1 gives 2, 2 and 3 give 4. A stride of 7 with 3-byte pixels holds 2
    // pixels and leaves 1 byte, hence alignment 2.
    const Case cases[] = {{400, 4, 100, 1}, {401, 4, 100, 2}, {402, 4, 100, 4}, {403, 4, 100, 4}, {512, 1, 512, 1},
        {7, 3, 2, 2}};
    for (const Case& c : cases) {
        const GLUnpackRules rules = GetGLUnpackRules(c.stride, c.bytesPerPixel);
        EXPECT_EQ(rules.rowLength, c.rowLength) << c.stride;
        EXPECT_EQ(rules.alignment, c.alignment) << c.stride;
    }
}

TEST(GLPixelImage, MovingHandsTheDataOver)
{
    GLPixelImage owned = GLPixelImage::Allocate(GL_ALPHA, GL_UNSIGNED_BYTE, 3, 3, 4, 1);
    void* data = owned.data;
    GLPixelImage taken = std::move(owned);
    EXPECT_EQ(taken.data, data);
    EXPECT_TRUE(taken.ownsData);
    // Reading the moved-from image is deliberate: it must let go of the pointer and the ownership,
    // or two images would claim the same memory.
    EXPECT_EQ(owned.data, nullptr);
    EXPECT_FALSE(owned.ownsData);
    EXPECT_EQ(owned.width, 0);
    taken.Clear();
    EXPECT_EQ(taken.data, nullptr);
    EXPECT_EQ(taken.stride, 0);
}

namespace {

RCPtr<LGLTexture> Uploaded(int32_t width, int32_t height, int32_t flags)
{
    // The pixels die when this function returns, so the texture must not need them after Upload.
    // The casts come before the product so that it is computed in size_t.
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0xFF204080);
    RCPtr<LGLTexture> texture(new LGLTexture());
    texture->Upload(GLPixelImage(GL_BGRA, GL_UNSIGNED_BYTE, pixels.data(), width, height, width * 4, 4), GL_RGBA8, flags, 1.0f);
    return texture;
}

} // namespace

TEST(GLTexture, SizesOfUploadedImages)
{
    KX_REQUIRE_GL_DISPLAY();
    Testing::GLFrame frame;
    struct Case {
        int32_t width, height, flags;
        float textureWidth, textureHeight, imageWidth, imageHeight;
    };
    // The first and last rows differ only in the flag: without it the image keeps 100 by 30 inside
    // a 128 by 32 texture, with kRepeat the image takes the texture's size.
    const Case cases[] = {
        {100, 30, 0, 128, 32, 100, 30},
        {1, 1, 0, 1, 1, 1, 1},
        // Wider than any texture: the texture stops at 16384.
        {20000, 1, 0, 16384, 1, 20000, 1},
        // Stretched over the whole texture: rescaled first.
        {100, 30, LGLTexture::kRepeat, 128, 32, 128, 32},
    };
    for (const Case& c : cases) {
        const RCPtr<LGLTexture> texture = Uploaded(c.width, c.height, c.flags);
        EXPECT_NE(texture->GetName(), -1);
        EXPECT_EQ(texture->GetTextureWidth(), c.textureWidth) << c.width;
        EXPECT_EQ(texture->GetTextureHeight(), c.textureHeight) << c.width;
        EXPECT_EQ(texture->GetImageWidth(), c.imageWidth) << c.width;
        EXPECT_EQ(texture->GetImageHeight(), c.imageHeight) << c.width;
        // The logical size is the image's as given, before any rescaling.
        EXPECT_EQ(texture->GetLogicalWidth(), float(c.width)) << c.width;
    }
}

TEST(GLTexture, TheImageSitsInTheTopLeftCornerOfItsTexture)
{
    KX_REQUIRE_GL_DISPLAY();
    Testing::GLFrame frame(128, 32);
    // Nearest filtering keeps the last image pixel from blending with the unused texels beside it,
    // so the exact colour can be compared.
    const RCPtr<LGLTexture> texture = Uploaded(100, 30, LGLTexture::kNearest);
    // Source (0, 0, 100, 30) reaches texture coordinates 100/128 and 30/32: exactly the image.
    texture->Draw(0, 0, 100, 30, 0, 0, 100, 30);
    EXPECT_EQ(frame.Pixel(0, 0), 0xFF204080u);
    EXPECT_EQ(frame.Pixel(99, 29), 0xFF204080u);
    EXPECT_EQ(frame.Pixel(100, 29), 0u);
    GLint width = 0;
    // Asks OpenGL itself for the width, not the number the texture object remembers.
    glBindTexture(GL_TEXTURE_2D, GLuint(texture->GetName()));
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 128);
}
