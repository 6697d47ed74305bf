// Send to 1, 10 and 100 receivers; post and drain from four threads; and the time from queuing
// work on a time-critical pool to its Run.

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationCenter.h"
#include "KXFramework/Notification/NotificationClient.h"
#include "KXFramework/Notification/NotificationDistributor.h"
#include "KXFramework/System/ThreadPool.h"

using namespace KX;

namespace {

constexpr WideChar kName[] = u"NID_BENCH";

class CountingClient : public LNotificationClient {
public:
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&) override
    {
        m_count.fetch_add(1, std::memory_order_relaxed);
    }
    std::atomic<int64_t> m_count{0};
};

void Send(benchmark::State& state)
{
    LNotification::EnablePooling(true);
    RCPtr<LNotificationDistributor> distributor(new LNotificationDistributor());
    std::vector<RCPtr<CountingClient>> clients;
    for (int64_t i = 0; i < state.range(0); ++i) {
        clients.push_back(RCPtr<CountingClient>(new CountingClient()));
        clients.back()->RegisterNotification(distributor, kName);
    }
    RCPtr<LNotification> notification;
    LNotification::Create(notification, kName, ConstRCPtr<LRefCountedObject>());
    for (auto _ : state)
        distributor->SendNotification(notification);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    for (RCPtr<CountingClient>& client : clients)
        client->UnregisterAll();
    LNotification::EnablePooling(false);
}
BENCHMARK(Send)->Arg(1)->Arg(10)->Arg(100);

// Four threads post range(0) notifications in all while this thread drains.
void PostAndDrain(benchmark::State& state)
{
    LNotification::EnablePooling(true);
    const int64_t total = state.range(0);
    RCPtr<LNotificationCenter> center = LNotificationCenter::Create(u"bench");
    RCPtr<CountingClient> client(new CountingClient());
    client->RegisterNotification(center, kName);
    for (auto _ : state) {
        client->m_count = 0;
        std::vector<std::thread> posters;
        for (int t = 0; t < 4; ++t) {
            posters.emplace_back([&] {
                for (int64_t i = 0; i < total / 4; ++i) {
                    RCPtr<LNotification> notification;
                    LNotification::Create(notification, kName, ConstRCPtr<LRefCountedObject>());
                    center->PostNotification(notification);
                }
            });
        }
        while (client->m_count.load() < total)
            center->ProcessQueue(false);
        for (std::thread& poster : posters)
            poster.join();
    }
    state.SetItemsProcessed(state.iterations() * total);
    client->UnregisterAll();
    center = nullptr;
    LNotification::EnablePooling(false);
}
BENCHMARK(PostAndDrain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

using Pool = TThreadPool<RetriggerableThreader>;

class StampWorker : public LThreadWorker {
public:
    explicit StampWorker(bool plainName) : m_plainName(plainName) {}
    // The pool names its worker thread after the item's worker; the default text form spells the
    // type name, an override can be a constant.
    StringT<char16_t, char> ToString() const override
    {
        return m_plainName ? StringT<char16_t, char>(u"StampWorker") : LThreadWorker::ToString();
    }
    int Run(const RCPtr<LRefCountedObject>&) override
    {
        m_ran.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_release);
        return 0;
    }
    std::atomic<int64_t> m_ran{0};
    bool m_plainName;
};

void QueueWorkToRun(benchmark::State& state)
{
    RCPtr<Pool> pool(new Pool(1, THREAD_PRIORITY_TIME_CRITICAL));
    RCPtr<StampWorker> worker(new StampWorker(state.range(0) != 0));
    RCPtr<LRefCountedObject> none;
    for (auto _ : state) {
        worker->m_ran = 0;
        auto queued = std::chrono::steady_clock::now();
        pool->QueueWork(worker, none, THREAD_PRIORITY_TIME_CRITICAL);
        while (worker->m_ran.load(std::memory_order_acquire) == 0) {
        }
        auto ran = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(worker->m_ran.load()));
        state.SetIterationTime(std::chrono::duration<double>(ran - queued).count());
        // Let the worker go idle so each item takes the direct path (not timed).
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}
// Argument 0: the worker keeps the default text form; 1: it names itself.
BENCHMARK(QueueWorkToRun)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
