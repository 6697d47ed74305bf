// Cache lookups, hit and miss, at the renderers' sizes and beyond.
#include "KXFramework/ObjectBase/TaggableObject.h"
#include "KXFramework/Utilities/Storage/PurgableObjectCache.h"

#include <benchmark/benchmark.h>

namespace {

// Two benchmarks drive one cache type, keyed by the integer handle in Source. CacheHit fills the
// cache and then cycles through the same keys, while CacheMiss brings a fresh key to each lookup.
// Both store objects through the reference that GetEntry returns, so filling an entry is the
// caller's part.
class Cached : public KX::LTaggableObject {};
struct Source {
    uintptr_t handle;
    static uintptr_t GetHandle(const Source& source) { return source.handle; }
};
using Cache = KX::PurgableObjectCache<Cached, Source, uintptr_t, &Source::GetHandle, 8, &KX::GetBits<8, 4, uintptr_t>>;

void CacheHit(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    Cache cache(size);
    for (int i = 0; i < size; ++i)
        cache.GetEntry({static_cast<uintptr_t>(i) << 4}, false) = KX::RCPtr<Cached>(new Cached());
    uintptr_t i = 0;
    // With size 16 the keys run 0, 16, 32 up to 240 and then start again at 0, so the timed
    // lookups ask only for keys stored by the loop above.
    for (auto _ : state)
        benchmark::DoNotOptimize(&cache.GetEntry({(i++ % size) << 4}, false));
}
BENCHMARK(CacheHit)->Arg(16)->Arg(256)->Arg(4096);

// Every lookup misses a full cache: the eviction scan over all entries.
void CacheMiss(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    Cache cache(size);
    uintptr_t key = 0;
    for (auto _ : state) {
        KX::RCPtr<Cached>& slot = cache.GetEntry({(key++) << 4}, false);
        // An object is allocated only for an empty slot; a slot that still holds one is left as it
        // is.
        if (!slot)
            slot = KX::RCPtr<Cached>(new Cached());
    }
}
BENCHMARK(CacheMiss)->Arg(16)->Arg(256)->Arg(4096);

} // namespace
