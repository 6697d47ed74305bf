// The application shell: a drain of 1,000 posted notifications over four centers through the
// framework application, the message loop's CPU time at rest over 10 s, and a headless start-up
// of the editor's application with its engine on the loopback MIDI.

#include "Application/MFCFrameworkApp.h"
#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Platform/Windows/MessageLoop.h"
#include "KXFramework/Platform/Midi/MidiPlatform.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

using namespace KX;

namespace {

// A home of its own, no display and no message boxes for the whole run.
struct BenchHome {
    // The folders are made before the variables point at them, and all of it has to happen before
    // an application is constructed.
    BenchHome()
    {
        const auto home = m_folder.Path() / "home";
        std::filesystem::create_directories(home / "Documents");
        std::filesystem::create_directories(m_folder.Path() / "run");
        // The runtime folder is meant for its owner alone. Replacing the permissions sets exactly
        // that, whatever the umask left.
        std::filesystem::permissions(m_folder.Path() / "run", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        m_environment.Set("HOME", home.string());
        m_environment.Set("XDG_DOCUMENTS_DIR", (home / "Documents").string());
        m_environment.Set("XDG_CONFIG_HOME", (home / ".config").string());
        m_environment.Set("XDG_DATA_HOME", (home / ".local/share").string());
        m_environment.Set("XDG_RUNTIME_DIR", (m_folder.Path() / "run").string());
        m_environment.Unset("DISPLAY");
        Platform::MidiUseSystemDevices(false);
    }
    // Declared first and so destroyed last: the folder is still there while the environment and
    // the message box sink are undone.
    KXTest::TempFolder m_folder;
    KXTest::ScopedEnvironment m_environment;
    // Answers each message box with 0 at once, so that a benchmark without a user does not block
    // on one.
    Platform::ScopedMessageBoxSink m_boxes{[](const Platform::MessageBoxRequest&) { return 0; }};
};

// Built on the first call and kept until the process ends, so the benchmarks that use it share one
// home and its environment.
BenchHome& Home()
{
    static BenchHome home;
    return home;
}

class BenchApplication : public LApplication {
public:
    using LApplication::LApplication;
    ~BenchApplication() override = default;
};

// Home comes first because the application may only be constructed once the environment points
// into the temporary folder.
RCPtr<BenchApplication> MakeApplication()
{
    Home();
    return RCPtr<BenchApplication>(new BenchApplication(RCPtr<LControlFactory>(), RCPtr<LStringTable>(), WideString(u"velmora")));
}

// Counts deliveries without looking at the notification; the total is read after the last drain.
class CountingClient : public LNotificationClient {
public:
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&) override { ++m_count; }
    int64_t m_count = 0;
};

void DrainOfPostedNotifications(benchmark::State& state)
{
    RCPtr<BenchApplication> application = MakeApplication();
    // Switched on before the first notification is created, so that the whole measured loop runs
    // with pooling.
    LNotification::EnablePooling(true);
    const WideChar* const centers[] = {u"application", u"Zirazo Library Notification Center",
                                       u"Packs Library Notification Center", u"bench"};
    std::vector<RCPtr<CountingClient>> clients;
    for (const WideChar* name : centers) {
        clients.push_back(RCPtr<CountingClient>(new CountingClient()));
        // One client to a center, so each post is counted by a single client.
        clients.back()->RegisterNotification(RCPtr<LNotificationDistributor>(LFrameworkApp::GetNotificationCenter(name)), u"NID_BENCH");
    }
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            RCPtr<LNotification> notification;
            LNotification::Create(notification, u"NID_BENCH", ConstRCPtr<LRefCountedObject>());
            // The index modulo 4 deals the posts out in turn: 0, 4, 8 and so on go to the first
            // center, which makes 250 for each center in a pass.
            LFrameworkApp::GetNotificationCenter(centers[i % 4])->PostNotification(notification);
        }
        // Delivers what the loop above queued. Creating, posting and draining are timed together.
        application->ProcessQueuedEvents(true);
    }
    int64_t delivered = 0;
    for (const RCPtr<CountingClient>& client : clients) {
        // Clients leave their centers before the vector releases them.
        delivered += client->m_count;
        client->UnregisterAll();
    }
    // The rate rests on deliveries, not on posts, so a notification that never arrived would lower
    // it.
    state.SetItemsProcessed(delivered);
}
BENCHMARK(DrainOfPostedNotifications)->Unit(benchmark::kMicrosecond);

// CPU time of the whole process, all threads included, so work on a background thread counts as
// well.
double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// The loop with the program's idle handling and nothing to do, for ten seconds.
void LoopAtRest(benchmark::State& state)
{
    RCPtr<BenchApplication> application = MakeApplication();
    Platform::MessageLoop::Initialize();
    for (auto _ : state) {
        const double before = ProcessCpuSeconds();
        // Run blocks this thread, so another one has to end it. The thread is joined before the
        // figures are taken.
        std::thread stopper([] {
            std::this_thread::sleep_for(std::chrono::seconds(10));
            Platform::MessageLoop::PostQuitMessage(0);
        });
        Platform::MessageLoop::Handlers handlers;
        // The drain runs at every idle count, with the idle notice asked for only at count 0.
        // Counts 0 and 1 pass on the drain's answer; from 2 on the result is false, so the handler
        // cannot keep the loop busy by itself.
        handlers.idle = [&](int32_t count) { return application->ProcessQueuedEvents(count == 0) && count < 2; };
        Platform::MessageLoop::Run(handlers);
        stopper.join();
        // Divided by the nominal ten seconds: 0.05 s of CPU time gives 0.5 percent.
        state.counters["cpu_percent_of_a_core"] = (ProcessCpuSeconds() - before) / 10.0 * 100.0;
        state.counters["wake_ups_per_second"] = static_cast<double>(Platform::MessageLoop::GetMessageCount()) / 10.0;
    }
    Platform::MessageLoop::Shutdown();
}
// A single pass, since each one lasts ten seconds. Real time is used because a resting loop burns
// almost no CPU time to measure by.
BENCHMARK(LoopAtRest)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Construction, start-up (the engine with its MIDI link on the loopback and the libraries),
// shut-down and release; the first pass also installs the factory content.
void HeadlessStartup(benchmark::State& state)
{
    for (auto _ : state) {
        RCPtr<BenchApplication> application = MakeApplication();
        // A failed start marks the benchmark as skipped, but the rest of this pass still runs,
        // shut-down included; the loop ends after it.
        if (Failed(application->RunApplicationStartup()))
            state.SkipWithError("start-up failed");
        application->RunApplicationShutdown();
        application = nullptr;
    }
}
// A fixed count keeps the number of full start-ups small.
BENCHMARK(HeadlessStartup)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
