// Looks: interning the visual sections of the shipped descriptor as the reader does it (37
// colorizers, 2,255 parts of which 2,048 are filmstrip frames of one image), decoding a PNG per
// megapixel, and tinting a megapixel image with a solid colorizer.
#include "KXFramework/ControlBase/VisualPartDescriptor.h"
#include "KXFramework/Platform/PixelImage.h"
#include "KXFramework/Utilities/Graphics/Bitmap.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
using namespace KX;

constexpr int kColorizers = 37;
constexpr int kFrames = 2048;
constexpr int kOtherParts = 207;

ColorF Grey(int index)
{
    ColorF color;
    color.SetARGB(0xFF000000u | static_cast<uint32_t>(index * 0x050301));
    return color;
}

void BM_InternVisualSections(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<ConstRCPtr<LColorizer>> colorizers;
        std::vector<ConstRCPtr<LVisualPartDescriptor>> parts;
        for (int index = 0; index < kColorizers; ++index)
            colorizers.push_back(LColorizer::GetColorizer(WideString::Format(u"Colour%d", index), Grey(index), 0));
        for (int frame = 0; frame < kFrames; ++frame)
            parts.push_back(LVisualPartDescriptor::GetAnonymousImagePart(
                ImageReference{u"::Knob.png", 0, frame * 48, 48, 48}, ResizeType::Stretch, {}, 1.0f, {}));
        for (int index = 0; index < kOtherParts; ++index)
            parts.push_back(LVisualPartDescriptor::CreateColorPart(WideString::Format(u"Part%d", index),
                colorizers[static_cast<size_t>(index % kColorizers)], {index + 1, 8}, ResizeType::Stretch, 1.0f, {}));
        benchmark::DoNotOptimize(parts.data());
        state.PauseTiming();
        parts.clear();
        colorizers.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InternVisualSections)->Unit(benchmark::kMillisecond);

std::vector<uint8_t> MegapixelPng()
{
    std::vector<uint32_t> pixels(1000 * 1000);
    for (size_t index = 0; index < pixels.size(); ++index)
        pixels[index] = 0x80000000u | static_cast<uint32_t>(index * 2654435761u >> 8);
    const auto image = Platform::PixelImage::WrapPixels(1000, 1000, 4000, reinterpret_cast<uint8_t*>(pixels.data()));
    const std::string path = "/tmp/kx-bench-looks.png";
    image->WritePng(path);
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}

void BM_DecodeMegapixel(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = MegapixelPng();
    for (auto _ : state)
        benchmark::DoNotOptimize(Platform::PixelImage::DecodePng(bytes.data(), bytes.size()));
}
BENCHMARK(BM_DecodeMegapixel)->Unit(benchmark::kMillisecond);

void BM_ColorizeMegapixel(benchmark::State& state)
{
    const auto image = LBitmap::CreateFilledBitmap({1000, 1000}, ColorF{1, 1, 1, 1});
    const auto red = LColorizer::GetAnonymousColorizer(ColorF{1, 0, 0, 1}, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(LBitmap::ApplyColorizer(red, 0.5f, {}, image, {}));
}
BENCHMARK(BM_ColorizeMegapixel)->Unit(benchmark::kMillisecond);

} // namespace
