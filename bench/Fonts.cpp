// Font lookups with the registry at the size the editor reaches (every control scale makes its own
// sizes), and a scan of this machine's font files.
#include "KXFramework/Renderer/FontRenderer/Font.h"
#include "KXFramework/Renderer/FontRenderer/FontFileInfo.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kRegistered = 300;

struct Request {
    KX::WideString face;
    float size;
    int32_t style;
};

// 300 fonts: five faces, in thirty sizes (ten scales of three sizes), regular and bold.
const std::vector<Request>& RegisteredRequests()
{
    static const std::vector<Request> requests = [] {
        std::vector<Request> made;
        const char* faces[] = {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif", "Nunito", "Montserrat"};
        for (const char* face : faces)
            for (int scale = 0; scale < 10; ++scale)
                for (float base : {9.0f, 11.0f, 14.0f})
                    for (int32_t style : {0, 1})
                        if (made.size() < kRegistered)
                            made.push_back({KX::FromUtf8(face), base * (1.0f + 0.25f * scale), style});
        for (const Request& request : made)
            KX::LFont::GetFont(request.face, request.size, request.style);
        return made;
    }();
    return requests;
}

// Hits spread over the whole registry.
void GetFontHit(benchmark::State& state)
{
    const std::vector<Request>& requests = RegisteredRequests();
    size_t i = 0;
    for (auto _ : state) {
        const Request& request = requests[i++ % requests.size()];
        benchmark::DoNotOptimize(KX::LFont::GetFont(request.face, request.size, request.style));
    }
}
BENCHMARK(GetFontHit);

// The font made first: the scan from the newest goes through all 300.
void GetFontHitOldest(benchmark::State& state)
{
    const Request& request = RegisteredRequests().front();
    for (auto _ : state)
        benchmark::DoNotOptimize(KX::LFont::GetFont(request.face, request.size, request.style));
}
BENCHMARK(GetFontHitOldest);

// A face asked for in another case than it was made in compares ignoring case all the way.
void GetFontHitOtherCase(benchmark::State& state)
{
    const Request& request = RegisteredRequests()[kRegistered / 2];
    const KX::WideString lower = request.face.ToLower();
    for (auto _ : state)
        benchmark::DoNotOptimize(KX::LFont::GetFont(lower, request.size, request.style));
}
BENCHMARK(GetFontHitOtherCase);

void ScanFontFiles(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(KX::LFontFileInfo::ScanFontFiles());
    state.counters["families"] = static_cast<double>(KX::LFontFileInfo::GetFamilies().GetCount());
}
BENCHMARK(ScanFontFiles)->Unit(benchmark::kMillisecond);

} // namespace
