// Counted pointers, the reuse pools against the C heap, and appending to the arrays under their
// growth rules (exact steps, no doubling).

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/Array.h"
#include "KXFramework/Utilities/Storage/ArrayBuffer.h"
#include "KXFramework/Utilities/Storage/ReuseAllocator.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Times copying and releasing counted pointers, bursts of allocation from a pool and from malloc,
// and appending to growing arrays. AppendElements is one template run over several array types.
// MovingAllocator is plugged into some of those types as a template argument, so the same appends
// can also be timed on a heap that copies at every reallocation.
class Shared : public virtual KX::LRefCountedObject {
public:
    int m_value = 0;
};

void RCPtrCopyRelease(benchmark::State& state)
{
    // This pointer keeps a reference through the whole loop, so releasing a copy never deletes the
    // object.
    KX::RCPtr<Shared> original(new Shared);
    for (auto _ : state) {
        KX::RCPtr<Shared> copy(original);
        benchmark::DoNotOptimize(copy.Get());
    }
}
BENCHMARK(RCPtrCopyRelease);

void AtomicRCPtrCopyRelease(benchmark::State& state)
{
    // The same copy and release, with the pointer itself held in a std::atomic.
    KX::ConstRCPtr<Shared, std::atomic<Shared*>> original(new Shared);
    for (auto _ : state) {
        KX::ConstRCPtr<Shared, std::atomic<Shared*>> copy(original);
        benchmark::DoNotOptimize(copy.Get());
    }
}
BENCHMARK(AtomicRCPtrCopyRelease);

void RCPtrCopyReleaseContended(benchmark::State& state)
{
    // Static, so the four threads share one object and all change the same count. The language has
    // the first thread to arrive build it while the others wait.
    static KX::RCPtr<Shared> original(new Shared);
    for (auto _ : state) {
        KX::RCPtr<Shared> copy(original);
        benchmark::DoNotOptimize(copy.Get());
    }
}
BENCHMARK(RCPtrCopyReleaseContended)->Threads(4);

// Six 64-bit values, 48 bytes: the block size for both the pool and the malloc burst.
struct Record {
    int64_t m_values[6];
};

// A burst of live objects, freed in reverse, the way notification payloads come and go.
constexpr int kBurst = 64;

template <bool Locked>
void ReuseAllocatorBurst(benchmark::State& state)
{
    // The pool outlives the passes, so blocks freed in one can serve the next.
    KX::ReuseAllocator<Record, 16> pool(Locked);
    void* live[kBurst];
    for (auto _ : state) {
        // The reference writes each new block into the live array.
        for (void*& block : live)
            block = pool.Alloc(sizeof(Record));
        benchmark::DoNotOptimize(live);
        for (int index = kBurst - 1; index >= 0; --index)
            pool.Free(live[index]);
    }
    // One item is an allocation together with its release, 64 to a pass.
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(ReuseAllocatorBurst<true>)->Name("ReuseAllocatorBurst/locked");
BENCHMARK(ReuseAllocatorBurst<false>)->Name("ReuseAllocatorBurst/unlocked");

// The same burst and item count as the pool benchmark, so the two rates compare directly.
void MallocFreeBurst(benchmark::State& state)
{
    void* live[kBurst];
    for (auto _ : state) {
        for (void*& block : live)
            block = std::malloc(sizeof(Record));
        benchmark::DoNotOptimize(live);
        for (int index = kBurst - 1; index >= 0; --index)
            std::free(live[index]);
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(MallocFreeBurst);

template <class A>
void AppendElements(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // A new array in each pass, so the timing covers growth from empty as well as the final
        // release.
        A array;
        for (int index = 0; index < count; ++index)
            array.Add(index);
        benchmark::DoNotOptimize(array.GetData());
    }
    state.SetItemsProcessed(state.iterations() * count);
    // Supplies the N for the fit that Complexity asks for in the argument functions.
    state.SetComplexityN(count);
}

// Complexity without an argument lets the library choose the curve that fits the timings best.
void AppendArgs(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Complexity();
}

BENCHMARK(AppendElements<KX::Array<int>>)->Name("Append/Array<int>")->Apply(AppendArgs);
BENCHMARK(AppendElements<KX::ArrayBuffer<int>>)->Name("Append/ArrayBuffer<int,1,0>")->Apply(AppendArgs);
BENCHMARK(AppendElements<KX::ArrayBuffer<int, 2048, 1600>>)->Name("Append/ArrayBuffer<int,2048,1600>")->Apply(AppendArgs);

// The same appends while another block sits right after the array's, so growing in place is
// impossible and every exact-size step must move the elements.
void AppendWithNeighbour(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        KX::ArrayBuffer<int> array;
        std::vector<void*> neighbours;
        for (int index = 0; index < count; ++index) {
            array.Add(index);
            // Index 0 and every 64th after it take a block: 1000 appends leave 16 of them, all
            // held until the pass ends.
            if (index % 64 == 0)
                neighbours.push_back(std::malloc(32));
        }
        benchmark::DoNotOptimize(array.GetData());
        for (void* block : neighbours)
            std::free(block);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
}
BENCHMARK(AppendWithNeighbour)->Name("AppendInterleaved/ArrayBuffer<int,1,0>")->Apply(AppendArgs);

// A heap that never grows a block in place: what the exact-step growth rule costs by itself,
// without the C library's in-place realloc hiding the moves.
class MovingAllocator final : public KX::IAllocator {
public:
    void* Alloc(uint32_t size) override
    {
        // Eight extra bytes in front hold the size, so a request for 100 takes 108. The caller
        // gets the address two 32-bit words further on, which keeps it aligned to 8.
        auto* block = static_cast<uint32_t*>(std::malloc(size + 8u));
        *block = size;
        return block + 2;
    }
    void* AllocZeroed(uint32_t count, uint32_t size) override
    {
        void* block = Alloc(count * size);
        std::memset(block, 0, count * size);
        return block;
    }
    void* Realloc(void* block, uint32_t size) override
    {
        // The new block is taken while the old one is still held, so the two can never share an
        // address.
        void* moved = Alloc(size);
        // The block must come from Alloc, since its size is read from the words in front of it.
        const uint32_t old = static_cast<uint32_t*>(block)[-2];
        // Copies the smaller of the two sizes: 64 bytes when growing from 64 to 128, and also when
        // shrinking back.
        std::memcpy(moved, block, old < size ? old : size);
        Free(block);
        return moved;
    }
    // Steps back over the eight bytes in front, because free needs the address that malloc gave.
    void Free(void* block) override { std::free(static_cast<uint32_t*>(block) - 2); }
};

// A plain function, so its address can be a template argument; all arrays using it share one
// allocator.
KX::IAllocator* GetMovingAllocator()
{
    static MovingAllocator allocator;
    return &allocator;
}

// Stops at 100000. Where each growth step copies all earlier elements, the total work rises with
// the square of the count.
void MovingArgs(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(1000)->Arg(10000)->Arg(100000)->Complexity();
}

BENCHMARK(AppendElements<KX::ArrayBuffer<int, 1, 0, 1, 8, &GetMovingAllocator>>)
    ->Name("AppendMovingHeap/ArrayBuffer<int,1,0>")->Apply(MovingArgs);
BENCHMARK(AppendElements<KX::ArrayBuffer<int, 2048, 1600, 1, 8, &GetMovingAllocator>>)
    ->Name("AppendMovingHeap/ArrayBuffer<int,2048,1600>")->Apply(MovingArgs);

} // namespace
