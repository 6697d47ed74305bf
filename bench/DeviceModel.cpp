// The two paths every parameter crosses: finding its module and converting its value.
#include "tests/ZirazoEditor/DeviceControl/TestRootModule.h"

#include "Panel/Engine/ParamValueConversion.h"

#include <benchmark/benchmark.h>

static void GetParamModuleAllIds(benchmark::State& state)
{
    const auto root = TestRootModule::Create();
    root->AttachDevice();
    for (auto _ : state)
        for (uint32_t id = 0; id < 802; ++id)
            benchmark::DoNotOptimize(root->GetParamModule(id));
    state.SetItemsProcessed(state.iterations() * 802);
}
BENCHMARK(GetParamModuleAllIds);

static void ConversionSweepAllIds(benchmark::State& state)
{
    for (auto _ : state)
        for (uint32_t id = 0; id < 802; ++id) {
            const auto key = LParameterizedModule::MakeKey(id);
            const auto device = ControlValueToParamValue(key, 0.5);
            benchmark::DoNotOptimize(ParamValueToControlValue(key, device));
        }
    state.SetItemsProcessed(state.iterations() * 802);
}
BENCHMARK(ConversionSweepAllIds);

// Device to control only, over values built beforehand: the cost of the conversion itself,
// without making a variant for each result.
static void DeviceToControlSweepAllIds(benchmark::State& state)
{
    const LParameterizedModule::Value value(int16_t(4095));
    for (auto _ : state)
        for (uint32_t id = 0; id < 802; ++id)
            benchmark::DoNotOptimize(ParamValueToControlValue(LParameterizedModule::MakeKey(id), value));
    state.SetItemsProcessed(state.iterations() * 802);
}
BENCHMARK(DeviceToControlSweepAllIds);

static void CreateAndNumberTree(benchmark::State& state)
{
    for (auto _ : state) {
        const auto root = TestRootModule::Create();
        benchmark::DoNotOptimize(root->AttachDevice());
    }
}
BENCHMARK(CreateAndNumberTree);
