// The engine under load from two sides at once: a feeding thread delivers 100,000 values through
// OnDeviceData (store, compare, announce) while the UI thread makes 10,000 edits through
// SetParamValue to a link that only counts, and drains the application center as it goes.
// Reported: both rates and the longest single edit on the UI thread, which bounds how long it
// waited for the value lock.

#include "KXFramework/Notification/NotificationCenterManager.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "tests/support/TestEngineApplication.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each engine installs its libraries into the user's documents: the run gets a folder of its own.
struct PrivateDocuments {
    PrivateDocuments()
    {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() / ("kxbench-" + std::to_string(random()));
        std::filesystem::create_directories(m_path);
        setenv("HOME", m_path.c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (m_path / "Documents").c_str(), 1);
    }
    ~PrivateDocuments()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::filesystem::path m_path;
};
const PrivateDocuments g_documents;
// The engine reaches its folders and settings through the application object; a double stands in.
[[maybe_unused]] KXTest::TestEngineApplication& g_application = KXTest::TestEngineApplication::Instance();

class CountingLink : public LDeviceCommunicationBase {
public:
    int32_t GetCommunicationType() override { return 99; }
    KX::HRESULT OpenDevice() override { return 0; }
    bool Connect(bool, uint32_t) override { return true; }
    int32_t Disconnect() override { return 0; }
    int32_t EnumerateDevices(KX::DeviceList& devices, int32_t) override
    {
        KX::VariantBase device;
        device.Set(static_cast<uint32_t>(0));
        devices.Add(device);
        return 1;
    }
    KX::HRESULT RequestDeviceData(const KX::VariantBase&) override { return 0; }
    KX::HRESULT SendParameterChange(const KX::ParamKey&, const KX::VariantFast&) override
    {
        m_sent.fetch_add(1, std::memory_order_relaxed);
        return 0;
    }
    int32_t GetDeviceInfo(const KX::VariantBase&, uint8_t (&)[KX::kDeviceInfoSize]) override { return 0; }

    std::atomic<uint32_t> m_sent{0};
};

class BenchEngine : public LRootModuleEngine {
public:
    explicit BenchEngine(const KX::RCPtr<CountingLink>& link)
        : LRootModuleEngine(&KXTest::TestEngineApplication::Instance()), m_link(link)
    {
    }
    KX::RCPtr<LDeviceCommunicationBase>& CreateDeviceCommunication(KX::RCPtr<LDeviceCommunicationBase>& out) override
    {
        out = m_link;
        return out;
    }

private:
    KX::RCPtr<CountingLink> m_link;
};

void EngineFeedAndEdit(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kIncoming = 100000;
    constexpr int kEdits = 10000;
    double longestEditUs = 0;
    std::vector<double> editTimes;
    editTimes.reserve(static_cast<size_t>(kEdits) * 5);
    double feedSeconds = 0;
    double editSeconds = 0;
    for (auto _ : state) {
        KX::RCPtr<KX::LNotificationCenter> center =
            KX::LNotificationCenterManager::GetInstance()->GetCenter(KX::ApplicationCenterName);
        KX::RCPtr<CountingLink> link(new CountingLink);
        KX::RCPtr<BenchEngine> engine(new BenchEngine(link));
        engine->Initialize(0);
        KX::RCPtr<KX::LRootModule> root = engine->GetRootModule();

        std::thread feeder([&] {
            const auto start = Clock::now();
            KX::ParamValuesT<KX::VariantFast> set;
            for (int i = 0; i < kIncoming; ++i) {
                // Half the values repeat the stored one: compared and dropped, not announced.
                const int16_t value = static_cast<int16_t>((i / 2) & 0x1FFF);
                set.SetValue(KX::ParamKey{static_cast<uint32_t>(i % 771), KX::VariantFast()}, KX::VariantFast(value));
                root->OnDeviceData(set);
            }
            feedSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        });
        const auto start = Clock::now();
        for (int i = 0; i < kEdits; ++i) {
            const auto before = Clock::now();
            engine->SetParamValue(KX::ParamKey{static_cast<uint32_t>(771 + i % 31), KX::VariantFast()},
                                  KX::VariantFast(static_cast<int16_t>(i)));
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - before).count();
            longestEditUs = std::max(longestEditUs, us);
            editTimes.push_back(us);
            if (i % 64 == 0)
                center->ProcessQueue(false);
        }
        editSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        feeder.join();
        while (center->ProcessQueue(false)) {
        }
        root = nullptr;
        engine = nullptr;
        center = nullptr;
        KX::LNotificationCenterManager::GetInstance() = nullptr;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["incoming_per_s"] = kIncoming * runs / feedSeconds;
    state.counters["edits_per_s"] = kEdits * runs / editSeconds;
    state.counters["longest_edit_us"] = longestEditUs;
    std::sort(editTimes.begin(), editTimes.end());
    if (!editTimes.empty()) {
        state.counters["median_edit_us"] = editTimes[editTimes.size() / 2];
        state.counters["p999_edit_us"] = editTimes[editTimes.size() * 999 / 1000];
    }
}
BENCHMARK(EngineFeedAndEdit)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The store path alone, on one thread: a changed value each time (store and announce).
void RootStoreChangedValue(benchmark::State& state)
{
    KX::RCPtr<KX::LRootModule> root = KX::LRootModule::Create(true);
    root->Attach([](void*, KX::LRootModule::ChangeList&, int32_t) {}, nullptr,
                 KX::RCPtr<LParamCache>(new LParamCache), KX::RCPtr<LDeviceCommunicationBase>(), 0);
    int16_t value = 0;
    for (auto _ : state)
        root->SetParam(KX::ParamKey{47, KX::VariantFast()}, KX::VariantFast(++value));
}
BENCHMARK(RootStoreChangedValue);

} // namespace
