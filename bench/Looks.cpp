// Looks: interning the visual sections of the shipped descriptor as the reader does it (37
// colorizers, 2,255 parts of which 2,048 are filmstrip frames of one image, 54 non-client lists,
// 2,273 looks), decoding a PNG per megapixel, and tinting a megapixel image with a solid colorizer.
#include "KXFramework/ControlBase/Looks/LookDescriptorBase.h"
#include "KXFramework/ControlBase/Looks/NonClientList.h"
#include "KXFramework/ControlBase/Looks/VisualPartDescriptor.h"
#include "KXFramework/Platform/Drawing/PixelImage.h"
#include "KXFramework/Utilities/Graphics/Bitmap.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
using namespace KX;

// Times three kinds of drawing work: interning a whole set of look descriptors, decoding a PNG and
// colorizing a bitmap. The interning pass fills one VisualSections in stages, and later stages
// pick their inputs by index from vectors filled earlier, so the order must stay colorizers and
// parts, then lists, then looks. The two image benchmarks prepare their input before the loop,
// which leaves the decode or colorize call and the release of its result in the timed passes.
constexpr int kColorizers = 37;
constexpr int kFrames = 2048;
constexpr int kOtherParts = 207;
constexpr int kLists = 54;
constexpr int kPartsPerList = 4;
constexpr int kOtherLooks = 225;

// The product steps red by 5, green by 3 and blue by 1, so each colorizer gets its own opaque
// colour: index 2 gives 0xFF0A0602. The channels don't carry into each other up to index 51; the
// highest index used here, 36, gives 0xFFB46C24.
ColorF Grey(int index)
{
    ColorF color;
    color.SetARGB(0xFF000000u | static_cast<uint32_t>(index * 0x050301));
    return color;
}

struct VisualSections {
    std::vector<ConstRCPtr<LColorizer>> colorizers;
    // Filmstrip frames take indexes 0 to 2047 and the colour parts follow from 2048. The list and
    // look stages rely on this split when they add kFrames.
    std::vector<ConstRCPtr<LVisualPartDescriptor>> parts;
    std::vector<ConstRCPtr<LNonClientList>> lists;
    std::vector<ConstRCPtr<LLookDescriptorBase>> looks;
};

void InternColorizersAndParts(VisualSections& sections)
{
    for (int index = 0; index < kColorizers; ++index)
        sections.colorizers.push_back(LColorizer::GetColorizer(WideString::Format(u"Colour%d", index), Grey(index), 0));
    // Frames differ only in an offset that grows by 48, so no two describe the same part.
    for (int frame = 0; frame < kFrames; ++frame)
        sections.parts.push_back(LVisualPartDescriptor::GetAnonymousImagePart(
            ImageReference{u"::Knob.png", 0, frame * 48, 48, 48}, ResizeType::Stretch, {}, 1.0f, {}));
    // The 207 parts go round the 37 colorizers, so part 37 uses colorizer 0 again, but name and
    // size still set each part apart.
    for (int index = 0; index < kOtherParts; ++index)
        sections.parts.push_back(LVisualPartDescriptor::CreateColorPart(WideString::Format(u"Part%d", index),
            sections.colorizers[static_cast<size_t>(index % kColorizers)], {index + 1, 8}, ResizeType::Stretch, 1.0f, {}));
}

// Frames of four edges, named like the descriptor's shared frames.
void InternLists(VisualSections& sections)
{
    for (int list = 0; list < kLists; ++list) {
        DockedPartList parts;
        for (int edge = 0; edge < kPartsPerList; ++edge) {
            DockedPartPlacement placement;
            // Clears one of the four low bits per edge, giving 14, 13, 11 and 7 for edges 0 to 3.
            // Even edges then set the width flag and odd ones the height flag, never both.
            placement.anchors = 15 & ~(1 << edge);
            placement.hasWidth = edge % 2 == 0;
            placement.width = 2;
            placement.hasHeight = edge % 2 == 1;
            placement.height = 2;
            // 54 lists of four ask for 216 parts where 207 exist, so the last nine placements
            // wrap: list 51, edge 3 computes 207 % 207 and takes the first colour part again.
            const auto& part = sections.parts[static_cast<size_t>(kFrames + (list * kPartsPerList + edge) % kOtherParts)];
            parts.push_back(LDockedPart::Create(part, placement));
        }
        sections.lists.push_back(LNonClientList::Create(WideString::Format(u"Frame%d", list), parts));
    }
}

// One anonymous look per filmstrip frame; named looks with a frame over the other parts.
void InternLooks(VisualSections& sections)
{
    for (int frame = 0; frame < kFrames; ++frame) {
        const auto client = LDockedPart::Create(sections.parts[static_cast<size_t>(frame)], DockedPartPlacement::AllEdges(0, 0, 0, 0));
        sections.looks.push_back(LLookDescriptorBase::GetAnonymousLook(client, nullptr, nullptr));
    }
    for (int index = 0; index < kOtherLooks; ++index) {
        const auto& part = sections.parts[static_cast<size_t>(kFrames + index % kOtherParts)];
        const auto client = LDockedPart::Create(part, DockedPartPlacement::AllEdges(0, 0, 0, -(index % 3)));
        // Odd indexes carry a text descriptor and even ones a null pointer, so 112 of the 225
        // looks have text.
        const ConstRCPtr<LLookTextDescriptor> text(
            index % 2 ? new LLookTextDescriptor(TextPlacement{}, part, nullptr) : nullptr);
        const auto& list = sections.lists[static_cast<size_t>(index % kLists)];
        ConstRCPtr<LLookDescriptorBase> look =
            LLookDescriptorBase::Create(WideString::Format(u"Look%d", index), client, list, text);
        // If Create yields null, an anonymous look of the same client, list and text stands in, so
        // the vector still gains one entry per index.
        sections.looks.push_back(look ? look : LLookDescriptorBase::GetAnonymousLook(client, list, text));
    }
}

void BM_InternVisualSections(benchmark::State& state)
{
    for (auto _ : state) {
        VisualSections sections;
        InternColorizersAndParts(sections);
        InternLists(sections);
        InternLooks(sections);
        benchmark::DoNotOptimize(sections.looks.data());
        state.PauseTiming();
        // Drops the references while the clock is stopped. Left to the end of the scope, their
        // release would fall after ResumeTiming and count as interning.
        sections = VisualSections();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InternVisualSections)->Unit(benchmark::kMillisecond);

std::vector<uint8_t> MegapixelPng()
{
    std::vector<uint32_t> pixels(1000 * 1000);
    // The multiplier scatters neighbouring values and the OR keeps the top byte at 0x80 or more:
    // index 1 becomes 0x809E3779.
    for (size_t index = 0; index < pixels.size(); ++index)
        pixels[index] = 0x80000000u | static_cast<uint32_t>(index * 2654435761u >> 8);
    const auto image = Platform::PixelImage::WrapPixels(1000, 1000, 4000, reinterpret_cast<uint8_t*>(pixels.data()));
    const std::string path = "/tmp/kx-bench-looks.png";
    image->WritePng(path);
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses make this a vector built from the stream; without them it would
    // declare a function.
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
