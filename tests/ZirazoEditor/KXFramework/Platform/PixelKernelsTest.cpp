// The drawing surface's pixel kernels on tables of words: each one-word form against values
// worked out by hand, and each row kernel, at every length that reaches its four- and
// eight-at-a-time paths and their tails, against the one-word forms of this file.
#include "KXFramework/Platform/Drawing/PixelKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace KX::Platform::PixelKernels;

namespace {

// Source-over of premultiplied words as cairo defines it: each channel d * (255 - a) / 255,
// rounded half up, plus s, at most 255.
uint32_t ReferenceOver(uint32_t source, uint32_t target)
{
    const uint32_t inverse = 255 - (source >> 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t scaled = (((target >> shift) & 0xFF) * inverse * 2 + 255) / 510;
        out |= std::min<uint32_t>(scaled + ((source >> shift) & 0xFF), 255) << shift;
    }
    return out;
}

// A straight word premultiplied by the definition: (c * a + 127) / 255.
uint32_t ReferencePremultiply(uint32_t argb)
{
    const uint32_t a = argb >> 24;
    uint32_t out = a << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((argb >> shift) & 0xFF) * a + 127) / 255 << shift;
    return out;
}

// Words of every kind the kernels tell apart: opaque, clear, translucent, and a translucent
// word whose colour exceeds its alpha (which saturates).
std::vector<uint32_t> MixedWords(size_t n, uint32_t seed)
{
    const uint32_t kinds[] = {0xFF3366CCu, 0x00000000u, 0x80402010u, 0x01010101u, 0xFE7F7F7Fu, 0x40FFFFFFu, 0x00FFFFFFu};
    std::vector<uint32_t> words(n);
    for (size_t i = 0; i < n; ++i)
        words[i] = kinds[(i * 5 + seed) % std::size(kinds)] ^ ((i * 2654435761u) & 0x00030303u);
    return words;
}

// Rows of only one kind: the paths that store or skip four or eight words whole.
std::vector<uint32_t> Uniform(size_t n, uint32_t word) { return std::vector<uint32_t>(n, word); }

} // namespace

TEST(PixelKernels, PremultiplyAndUnpremultiplyOneWord)
{
    const struct {
        uint32_t straight;
        uint32_t premultiplied;
        uint32_t backAgain;
    } rows[] = {
        {0xFF123456u, 0xFF123456u, 0xFF123456u}, // opaque: unchanged both ways
        {0x00FFFFFFu, 0x00000000u, 0x00000000u}, // clear: 0, whatever its colour
        {0x80FF8000u, 0x80804000u, 0x80FF8000u}, // 255 * 128 / 255 = 128, 128 * 128 / 255 = 64.25
        {0x01FFFFFFu, 0x01010101u, 0x01FFFFFFu},
        {0x7F010203u, 0x7F000101u, 0x7F000202u}, // small channels round down, and back to the nearest
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Premultiply(row.straight), row.premultiplied) << std::hex << row.straight;
        EXPECT_EQ(Unpremultiply(row.premultiplied), row.backAgain) << std::hex << row.premultiplied;
    }
    EXPECT_EQ(Unpremultiply(0x10FF0000u), 0x10FF0000u) << "a colour above its alpha saturates at 255";
}

TEST(PixelKernels, OverOneWord)
{
    const struct {
        uint32_t source;
        uint32_t target;
        uint32_t out;
    } rows[] = {
        {0xFF102030u, 0x80808080u, 0xFF102030u}, // opaque covers
        {0x00000000u, 0x80808080u, 0x80808080u}, // clear leaves
        {0x80404040u, 0xFFFFFFFFu, 0xFFBFBFBFu}, // 255 * 127 / 255 = 127, + 64
        {0x80000000u, 0x80FF8040u, 0xC07F4020u}, // 128 * 127 / 255 = 63.75 rounds to 64, + 128
        {0x80FFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}, // sums past 255 saturate
        {0x01000000u, 0x00FF0001u, 0x01FE0001u}, // 255 * 254 / 255 = 254, 1 * 254 / 255 rounds to 1
    };
    for (const auto& row : rows) {
        EXPECT_EQ(OverWord(row.source, row.target), row.out) << std::hex << row.source << " over " << row.target;
        EXPECT_EQ(ReferenceOver(row.source, row.target), row.out) << "the table itself, " << std::hex << row.source;
    }
    for (uint32_t alpha = 0; alpha < 256; ++alpha)
        for (const uint32_t target : {0x00000000u, 0xFFFFFFFFu, 0x80FF4001u, 0xC0123456u}) {
            const uint32_t source = (alpha << 24) | (alpha / 2 * 0x010101u);
            ASSERT_EQ(OverWord(source, target), ReferenceOver(source, target)) << std::hex << source << " over " << target;
        }
}

TEST(PixelKernels, RowKernelsGiveTheirOneWordFormsAtEveryLength)
{
    for (size_t n = 0; n <= 37; ++n) {
        for (const std::vector<uint32_t>& in : {MixedWords(n, 0), MixedWords(n, 3), Uniform(n, 0xFF010203u),
                 Uniform(n, 0u), Uniform(n, 0x00FFFFFFu), Uniform(n, 0x80402010u)}) {
            std::vector<uint32_t> premultiplied(n, 0xDEADBEEFu);
            PremultiplyWords(in.data(), premultiplied.data(), n);
            std::vector<uint32_t> target = MixedWords(n, 1);
            std::vector<uint32_t> over = target;
            OverWords(premultiplied.data(), over.data(), n);
            for (size_t i = 0; i < n; ++i) {
                ASSERT_EQ(premultiplied[i], ReferencePremultiply(in[i])) << "length " << n << ", word " << i << std::hex << " " << in[i];
                ASSERT_EQ(over[i], ReferenceOver(premultiplied[i], target[i])) << "length " << n << ", word " << i;
            }
        }
    }
}

TEST(PixelKernels, PremultiplyingInPlace)
{
    std::vector<uint32_t> words = MixedWords(13, 2);
    const std::vector<uint32_t> straight = words;
    PremultiplyWords(words.data(), words.data(), words.size());
    for (size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(words[i], ReferencePremultiply(straight[i])) << i;
}

TEST(PixelKernels, FillAndCopyColoursStayInsideTheirRow)
{
    constexpr uint32_t kGuard = 0x5A5A5A5Au;
    for (size_t n = 0; n <= 11; ++n) {
        std::vector<uint32_t> row(n + 2, kGuard);
        FillWords(row.data() + 1, n, 0x12345678u);
        EXPECT_EQ(std::count(row.begin() + 1, row.end() - 1, 0x12345678u), std::ptrdiff_t(n)) << n;
        EXPECT_EQ(row.front(), kGuard);
        EXPECT_EQ(row.back(), kGuard);
    }
    // Opaque rows, then the same rows with one word translucent, at every place: each lane of the
    // four at a time and the tail.
    for (size_t n = 0; n <= 11; ++n) {
        for (size_t translucent = 0; translucent <= n; ++translucent) {
            std::vector<uint32_t> in = MixedWords(n, 0);
            for (uint32_t& word : in)
                word |= 0xFF000000u;
            if (translucent < n)
                in[translucent] = 0xFE000005u;
            std::vector<uint32_t> out(n + 2, kGuard);
            const uint32_t all = CopyColourWords(in.data(), out.data() + 1, n, 0xFF000000u);
            EXPECT_EQ((all >> 24) == 0xFF, translucent == n) << "length " << n << ", translucent at " << translucent;
            for (size_t i = 0; i < n; ++i)
                EXPECT_EQ(out[i + 1], (in[i] & 0x00FFFFFFu) | 0xFF000000u) << i;
            EXPECT_EQ(out.front(), kGuard);
            EXPECT_EQ(out.back(), kGuard);
        }
    }
}
