#pragma once
// The drawing surface's pixel kernels, on rows of 32-bit ARGB words: premultiplying straight
// words, filling, copying colours under a new alpha, and putting premultiplied words over others
// as cairo's source-over does, to the bit. Whole rows go four or eight words at once where the
// processor can; every kernel gives what its one-word form gives.

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace KX::Platform::PixelKernels {

// A straight word premultiplied, each channel (c * a + 127) / 255.
inline uint32_t Premultiply(uint32_t argb)
{
    const uint32_t a = argb >> 24;
    // Most pixels of the looks' images are opaque or clear: their products are known.
    if (a == 0xFF)
        return argb;
    if (a == 0)
        return 0;
    auto channel = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (channel((argb >> 16) & 0xFF) << 16) | (channel((argb >> 8) & 0xFF) << 8) | channel(argb & 0xFF);
}

// A premultiplied word made straight again, each channel rounded and at most 255; a clear word
// gives 0.
inline uint32_t Unpremultiply(uint32_t pixel)
{
    const uint32_t a = pixel >> 24;
    if (a == 0)
        return 0;
    auto channel = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (channel((pixel >> 16) & 0xFF) << 16) | (channel((pixel >> 8) & 0xFF) << 8) | channel(pixel & 0xFF);
}

// A premultiplied source word over a premultiplied target word.
uint32_t OverWord(uint32_t source, uint32_t target);

// Premultiplies n straight words into n others (in may be out).
void PremultiplyWords(const uint32_t* in, uint32_t* out, size_t n);
void FillWords(uint32_t* words, size_t n, uint32_t value);
// Copies n words keeping their low 24 bits and setting the alpha bits instead of the top byte;
// returns the AND of the words read, whose top byte is 0xFF when every word was opaque.
uint32_t CopyColourWords(const uint32_t* in, uint32_t* out, size_t n, uint32_t alphaBits);
// Puts n premultiplied words over n others.
void OverWords(const uint32_t* in, uint32_t* out, size_t n);

} // namespace KX::Platform::PixelKernels
