// Descriptors: creating and releasing 20,000 control descriptors (in creation order and in
// reverse; the registry of live descriptors removes by search), interning 10,000 identifiers, the
// two kinds of sweep over every live descriptor: gathering string tables and renaming a class, and
// loading the program's own application descriptor from its resources as start-up does.
#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/ControlIdentifier.h"
#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageBackend.h"
#include "KXFramework/ControlBase/Text/StringTable.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
using namespace KX;

constexpr uint32_t kDescriptors = 20000;
constexpr uint32_t kIdentifiers = 10000;

std::vector<RCPtr<LControlDescriptor>> MakeDescriptors(uint32_t count, const WideString& className)
{
    std::vector<RCPtr<LControlDescriptor>> descriptors;
    descriptors.reserve(count);
    for (uint32_t index = 0; index < count; ++index)
        descriptors.emplace_back(new LControlDescriptor(className, WideString::Format(u"control%u", index),
            WideString(u"Bench.Panel"), WideString(u"Plain")));
    return descriptors;
}

void BM_CreateDescriptors(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<RCPtr<LControlDescriptor>> descriptors = MakeDescriptors(kDescriptors, WideString(u"Bench.Knob"));
        benchmark::DoNotOptimize(descriptors.data());
        state.PauseTiming();
        descriptors.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kDescriptors);
}
BENCHMARK(BM_CreateDescriptors)->Unit(benchmark::kMillisecond);

// Releases every descriptor, oldest first (reverse: newest first).
void BM_ReleaseDescriptors(benchmark::State& state)
{
    const bool reverse = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<RCPtr<LControlDescriptor>> descriptors = MakeDescriptors(kDescriptors, WideString(u"Bench.Knob"));
        state.ResumeTiming();
        if (reverse)
            while (!descriptors.empty())
                descriptors.pop_back();
        else
            for (RCPtr<LControlDescriptor>& descriptor : descriptors)
                descriptor = nullptr;
    }
    state.SetItemsProcessed(state.iterations() * kDescriptors);
}
BENCHMARK(BM_ReleaseDescriptors)->Arg(0)->Arg(1)->ArgNames({"reverse"})->Unit(benchmark::kMillisecond);

void BM_InternIdentifiers(benchmark::State& state)
{
    std::vector<WideString> names;
    for (uint32_t index = 0; index < kIdentifiers; ++index)
        names.push_back(WideString::Format(u"knob%05u", (index * 7919u) % kIdentifiers));
    for (auto _ : state) {
        std::vector<RCPtr<LControlIdentifier>> held;
        held.reserve(kIdentifiers);
        for (const WideString& name : names)
            held.push_back(LControlIdentifier::Intern(WideString(u"Bench.Panel"), WideString(u"Plain"), name));
        benchmark::DoNotOptimize(held.data());
        state.PauseTiming();
        held.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kIdentifiers);
}
BENCHMARK(BM_InternIdentifiers)->Unit(benchmark::kMillisecond);

// 20,000 top-level descriptors, each with a table, half of them under a repeated identifier.
void BM_GatherStringTables(benchmark::State& state)
{
    RCPtrArray<LControlDescriptor> controls;
    for (uint32_t index = 0; index < kDescriptors; ++index) {
        RCPtr<LControlDescriptor> descriptor(new LControlDescriptor(WideString(u"Bench.Label"),
            WideString::Format(u"label%u", index / 2), WideString(), WideString(u"Bench")));
        StringTableEntries entries;
        entries[WideString(u"LABEL")].strings[9] = WideString(u"Label");
        descriptor->SetStringTable(LStringTable::Create(entries));
        controls.Add(descriptor);
    }
    RCPtrArray<LAppSkin> skins;
    skins.Add(LAppSkin::Create(AppSkinName(WideString(u"Bench")), nullptr, nullptr, controls));
    RCPtr<LApplicationDescriptor> application = LApplicationDescriptor::Create(WideString(u"Bench"), skins);
    for (auto _ : state) {
        StringTableMap tables;
        benchmark::DoNotOptimize(application->CollectStringTables(tables, false));
    }
    state.SetItemsProcessed(state.iterations() * kDescriptors);
}
BENCHMARK(BM_GatherStringTables)->Unit(benchmark::kMillisecond);

// Renames a class back and forth over 20,000 live descriptors of that class.
void BM_RenameClass(benchmark::State& state)
{
    const std::vector<RCPtr<LControlDescriptor>> descriptors = MakeDescriptors(kDescriptors, WideString(u"Bench.A"));
    const DescriptorList none;
    bool forth = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LControlDescriptor::RenameClass(
            WideString(forth ? u"Bench.A" : u"Bench.B"), WideString(forth ? u"Bench.B" : u"Bench.A"), none));
        forth = !forth;
    }
    state.SetItemsProcessed(state.iterations() * kDescriptors);
}
BENCHMARK(BM_RenameClass)->Unit(benchmark::kMillisecond);

// The shipped application descriptor from the resources: parsing its JSON and building every
// colorizer, part, list, look and control skin, into a fresh storage each time; the objects of
// one load are released before the next.
void BM_LoadShippedApplication(benchmark::State& state)
{
    for (auto _ : state) {
        JsonSkinStorageBackend storage;
        storage.SetRootPath(WideString(u"::"));
        RCPtr<LApplicationDescriptor> application;
        if (storage.LoadApplication(application, WideString(u"Application.dsc")) != S_OK)
            state.SkipWithError("the resources hold no application descriptor");
        benchmark::DoNotOptimize(application.Get());
        state.PauseTiming();
        application = nullptr;
        storage = JsonSkinStorageBackend();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadShippedApplication)->Unit(benchmark::kMillisecond);

} // namespace
