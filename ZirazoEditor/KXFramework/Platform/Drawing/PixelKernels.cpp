#include "KXFramework/Platform/Drawing/PixelKernels.h"

#include <cwchar>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace KX::Platform::PixelKernels {

namespace {

#if defined(__SSE2__)
// Eight 16-bit channels times eight byte factors over 255, rounded: (c * f + 127) / 255 is computed
// as ((c * f + 128) * 257) >> 16, which equals it for every byte pair.
__m128i ScaleChannels(__m128i channels, __m128i by)
{
    return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(channels, by), _mm_set1_epi16(0x80)), _mm_set1_epi16(0x0101));
}

// Four straight words premultiplied as Premultiply does each.
__m128i PremultiplyFour(__m128i words, __m128i alpha)
{
    const __m128i zero = _mm_setzero_si128();
    auto scaled = [](__m128i channels) {
        // Each pixel's alpha in its four 16-bit lanes.
        return ScaleChannels(channels, _mm_shufflehi_epi16(_mm_shufflelo_epi16(channels, 0xFF), 0xFF));
    };
    const __m128i products = _mm_packus_epi16(scaled(_mm_unpacklo_epi8(words, zero)), scaled(_mm_unpackhi_epi8(words, zero)));
    return _mm_or_si128(_mm_andnot_si128(_mm_set1_epi32(int32_t(0xFF000000u)), products), alpha);
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define KX_OVER_WORDS_AVX2 1
// OverWords' first multiple of eight words, eight at a time, on processors that have AVX2; the
// same sums as four at a time, in each 128-bit half. Returns how many words it took.
__attribute__((target("avx2"))) size_t OverEightWordsAtATime(const uint32_t* in, uint32_t* out, size_t n)
{
    const __m256i zero = _mm256_setzero_si256(), half = _mm256_set1_epi16(0x80), byRound = _mm256_set1_epi16(0x0101);
    const __m256i alphaMask = _mm256_set1_epi32(int32_t(0xFF000000u));
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i source = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __m256i alpha = _mm256_and_si256(source, alphaMask);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaMask)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), source);
            continue;
        }
        if (_mm256_testz_si256(source, source))
            continue;
        const __m256i target = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
        const __m256i inverse = _mm256_srli_epi32(_mm256_xor_si256(alpha, alphaMask), 24);
        const __m256i spread = _mm256_or_si256(inverse, _mm256_slli_epi32(inverse, 16));
        const __m256i inverseLow = _mm256_unpacklo_epi32(spread, spread), inverseHigh = _mm256_unpackhi_epi32(spread, spread);
        const __m256i low = _mm256_mulhi_epu16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(target, zero), inverseLow), half), byRound);
        const __m256i high = _mm256_mulhi_epu16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(target, zero), inverseHigh), half), byRound);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_adds_epu8(_mm256_packus_epi16(low, high), source));
    }
    return i;
}
#endif

} // namespace

// d * (255 - a) / 255 rounded, then + s saturated, channel by channel: cairo's source-over of
// premultiplied words, to the bit (its (t + (t >> 8)) >> 8 is the (t * 257) >> 16 below).
uint32_t OverWord(uint32_t source, uint32_t target)
{
    const uint32_t inverse = 255 - (source >> 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t t = ((target >> shift) & 0xFF) * inverse + 0x80;
        const uint32_t channel = ((t + (t >> 8)) >> 8) + ((source >> shift) & 0xFF);
        out |= std::min<uint32_t>(channel, 255) << shift;
    }
    return out;
}

// The looks' images are mostly opaque or clear pixels: four of those at once are a copy or a
// clear.
void PremultiplyWords(const uint32_t* in, uint32_t* out, size_t n)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), alphaMask = _mm_set1_epi32(int32_t(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i alpha = _mm_and_si128(words, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), words);
        } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), zero);
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), PremultiplyFour(words, alpha));
        }
    }
#endif
    for (; i < n; ++i)
        out[i] = Premultiply(in[i]);
}

// Full repaints fill millions of pixels: the C library's wide fill is the fastest there is for
// it, wchar_t being 32 bits here.
void FillWords(uint32_t* words, size_t n, uint32_t value)
{
    static_assert(sizeof(wchar_t) == sizeof(uint32_t), "wide characters are 32 bits");
    std::wmemset(reinterpret_cast<wchar_t*>(words), static_cast<wchar_t>(value), n);
}

uint32_t CopyColourWords(const uint32_t* in, uint32_t* out, size_t n, uint32_t alphaBits)
{
    size_t i = 0;
    uint32_t all = 0xFFFFFFFFu;
#if defined(__SSE2__)
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF), alpha = _mm_set1_epi32(int32_t(alphaBits));
    __m128i together = _mm_set1_epi32(-1);
    for (; i + 4 <= n; i += 4) {
        const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        together = _mm_and_si128(together, words);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_and_si128(words, colour), alpha));
    }
    alignas(16) uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), together);
    all = lanes[0] & lanes[1] & lanes[2] & lanes[3];
#endif
    for (; i < n; ++i) {
        all &= in[i];
        out[i] = (in[i] & 0x00FFFFFFu) | alphaBits;
    }
    return all;
}

// Drawn images are mostly opaque or clear pixels: four (or eight) of those at once are a store
// or nothing.
void OverWords(const uint32_t* in, uint32_t* out, size_t n)
{
    size_t i = 0;
#if defined(KX_OVER_WORDS_AVX2)
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    if (hasAvx2)
        i = OverEightWordsAtATime(in, out, n);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), alphaMask = _mm_set1_epi32(int32_t(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i alpha = _mm_and_si128(source, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), source);
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(source, zero)) == 0xFFFF)
            continue;
        const __m128i target = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        // 255 - alpha in all four 16-bit channels of each pixel.
        const __m128i inverse = _mm_srli_epi32(_mm_xor_si128(alpha, alphaMask), 24);
        const __m128i spread = _mm_or_si128(inverse, _mm_slli_epi32(inverse, 16));
        const __m128i inverseLow = _mm_unpacklo_epi32(spread, spread), inverseHigh = _mm_unpackhi_epi32(spread, spread);
        const __m128i low = ScaleChannels(_mm_unpacklo_epi8(target, zero), inverseLow);
        const __m128i high = ScaleChannels(_mm_unpackhi_epi8(target, zero), inverseHigh);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_adds_epu8(_mm_packus_epi16(low, high), source));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t source = in[i];
        if ((source >> 24) == 0xFF)
            out[i] = source;
        else if (source != 0)
            out[i] = OverWord(source, out[i]);
    }
}

} // namespace KX::Platform::PixelKernels
