// A whole pack sent to the simulated instrument and a whole pack built from it, over the loopback
// MIDI link, with the transfer panels as the device view makes them and the UI thread's pass
// (drain the application center, give the panels their idle step) run as the main loop runs it.
// The send keeps its 100 ms between a result and the next send; the instrument writes each dump
// in 256-byte pieces 1 ms apart (about 256 KB/s, a USB MIDI class link). The main loop runs a pass
// every 16 ms; the time of each pass during the send is reported as the frame time.

#include "Application/ApplicationControlClasses.h"
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/SkinIdentifier.h"
#include "KXFramework/Platform/Windows/Desktop.h"
#include "KXFramework/Platform/Midi/MidiPlatform.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/UI/Librarian/CreateLibraryPackFromDevicePanel.h"
#include "Panel/UI/Librarian/SendZirazoPackPanel.h"
#include "SimLoopbackLink.h"
#include "SimulatedInstrument.h"
#include "tests/ZirazoEditor/KXFramework/ControlBase/DescriptorTestSupport.h"
#include "tests/support/ScopedUserHome.h"
#include "tests/support/TestEngineApplication.h"
#include "tests/support/TestRootControl.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using namespace KX;
using Clock = std::chrono::steady_clock;

// Both time queries answer from the platform's millisecond clock, so code that paces itself by the
// application's time moves on in step with the real time the benchmarks measure.
class RealTimeApp : public Testing::TestApp {
public:
    uint32_t GetTimeMs() override { return Platform::GetMillisecondClock(); }
    // The same counter in seconds: a reading of 1500 ms comes back as 1.5. Dividing by 1000.0
    // keeps the fraction.
    double GetTime() override { return Platform::GetMillisecondClock() / 1000.0; }
};

// The constructor returns early when a step fails and leaves ready false, with some pointers
// possibly still null. A benchmark must therefore test ready before it touches send, build or the
// pack library.
struct TransferScene {
    TransferScene()
    {
        const RCPtr<LControlFactory> factory = app->GetControlFactory();
        Array<WideString> recorded;
        RegisterFrameworkControlClasses(*factory, recorded);
        RegisterApplicationControlClasses(factory);
        // The test root's class has to be known to the factory before TestRootControl::Create asks
        // the factory for one.
        factory->RegisterControlClass(WideString(KXTest::TestRootControl::kSkinClassName),
                                      &CreateControlInstance<KXTest::TestRootControl>);
        if (factory->Load(WideString(u"::"), 9) < 0)
            return;
        root = KXTest::TestRootControl::Create(*factory);
        // The order matters here: system devices are switched off and the simulated instrument is
        // attached before the engine is initialized, because the connection state is tested as
        // soon as Initialize returns.
        Platform::MidiUseSystemDevices(false);
        cable = BrevandelSim::LSimLoopbackLink::Attach(instrument, "Varn Brevandel");
        engine = RCPtr<LRootModuleEngine>(new LRootModuleEngine(&KXTest::TestEngineApplication::Instance()));
        KXTest::TestEngineApplication::Instance().SetEngine(engine.Get());
        if (engine->Initialize(0) != S_OK || engine->GetConnectionState() != LRootModuleEngine::Connected)
            return;
        root->SetEngine(engine.Get());
        send = Make<LSendZirazoPackPanel>(*factory, u"sendZirazoPackPanel");
        build = Make<LCreateLibraryPackFromDevicePanel>(*factory, u"createLibraryPackFromDevicePanel");
        // Pass and not Frame, since either Make may have returned null and Frame calls both panels
        // without a check. The 300 ms let notices queued during the start be delivered before the
        // library is examined.
        Pass(300);
        // At least one pack is required because the send benchmark takes the pack at index 0.
        ready = send && build && LibrarianLibraries::GetPackLibrary() && LibrarianLibraries::GetPackLibrary()->GetCount() > 0;
    }
    // Teardown runs against the order of construction: panels, then the root's views, then the
    // engine, which is withdrawn from the application before its reference goes, then the cable.
    // The root is tested because a failed Load returns before it is made.
    ~TransferScene()
    {
        send = nullptr;
        build = nullptr;
        if (root)
            root->ReleaseViews();
        KXTest::TestEngineApplication::Instance().SetEngine(nullptr);
        engine = nullptr;
        cable = nullptr;
        Platform::MidiUseSystemDevices(true);
    }
    // Builds one panel from the shipped device view descriptor, with the test root as its parent.
    // The result is null when the view is missing, when it has no sub-control of that name, or
    // when the control made is not a P.
    template <class P>
    RCPtr<P> Make(LControlFactory& factory, const char16_t* name)
    {
        const RCPtr<LSkinDescriptor> view =
            LSkinDescriptor::Find(LSkinIdentifier::Intern(WideString(u"ZirazoEditor.DeviceView"), WideString(u"default")).Get());
        // A missing view also gives -1, so the one test on index covers both failures and guards
        // the use of view in the return.
        const int32_t index = view ? view->FindSubControlIndex(WideString(name)) : -1;
        if (index < 0)
            return {};
        return RCPtr<P>(dynamic_cast<P*>(factory.CreateControl(ConstRCPtr<LControlDescriptor>(*view->GetSubControls()->GetAt(uint32_t(index))),
                                                               RCPtr<LControl>(root.Get())).Get()));
    }
    // One UI pass; its duration in microseconds.
    double Frame()
    {
        const auto start = Clock::now();
        // Draining comes first, so whatever it delivers is there for the idle steps of the same
        // pass.
        KXTest::TestRootControl::DrainApplicationCenter();
        send->RunIdleStep();
        build->RunIdleStep();
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    }
    void Pass(int milliseconds)
    {
        // Polls at 1 ms intervals up to a fixed deadline. The last sleep may run slightly past it,
        // and a count of zero drains nothing.
        const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (Clock::now() < end) {
            KXTest::TestRootControl::DrainApplicationCenter();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Declared first, so the scoped home is in force before the application, instrument and engine
    // exist and is undone after they are gone.
    KXTest::ScopedUserHome home;
    RCPtr<RealTimeApp> app{new RealTimeApp()};
    BrevandelSim::LSimulatedInstrument instrument;
    std::unique_ptr<BrevandelSim::LSimLoopbackLink> cable;
    RCPtr<LRootModuleEngine> engine;
    RCPtr<KXTest::TestRootControl> root;
    RCPtr<LSendZirazoPackPanel> send;
    RCPtr<LCreateLibraryPackFromDevicePanel> build;
    bool ready = false;
};

// A 16 ms main loop: a pass, then the rest of the frame asleep.
constexpr auto kFrame = std::chrono::milliseconds(16);

// Each iteration sends the pack and runs 16 ms frames until the panel stops sending, then waits
// for the instrument to have counted all 256 stores.
void BM_SendFactoryPackWithPacing(benchmark::State& state)
{
    TransferScene scene;
    if (!scene.ready) {
        state.SkipWithError("no scene");
        return;
    }
    const WideString pack = LibrarianLibraries::GetPackLibrary()->GetAt(0)->GetName();
    double worst = 0, total = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        // Read before Start, so only this iteration's stores count: if the counter stands at 256
        // here, the wait below ends at 512.
        const uint32_t stores = scene.instrument.Counters().stores;
        scene.send->Start(pack);
        while (scene.send->IsSending()) {
            // The deadline is set before the pass, so a pass of 5 ms leaves about 11 ms of sleep.
            // A pass longer than 16 ms gets no sleep, and the next frame is timed from its own
            // start instead of catching up.
            const auto next = Clock::now() + kFrame;
            const double us = scene.Frame();
            worst = std::max(worst, us);
            total += us;
            ++frames;
            std::this_thread::sleep_until(next);
        }
        // The panel may finish before the instrument has counted the last store. This wait is
        // inside the timed loop, so the reported time reaches to the 256th store.
        while (scene.instrument.Counters().stores - stores < 256)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // With no frame run the mean is reported as 0 instead of dividing by zero.
    state.counters["frame_mean_us"] = frames > 0 ? total / double(frames) : 0.0;
    state.counters["frame_max_us"] = worst;
    state.counters["frames"] = double(frames);
}
// Real time is needed because the thread mostly sleeps, which CPU time would leave out. One
// iteration is enough: 255 gaps of 100 ms alone take 25.5 s.
BENCHMARK(BM_SendFactoryPackWithPacing)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_BuildPackFromInstrument(benchmark::State& state)
{
    TransferScene scene;
    if (!scene.ready) {
        state.SkipWithError("no scene");
        return;
    }
    scene.instrument.SetSplitChunk(256, std::chrono::milliseconds(1));
    // Numbers the runs, so the first makes the pack "Built 0" with the prefix "Run0" and a second
    // would make "Built 1" with "Run1", without a clash of names.
    int run = 0;
    for (auto _ : state) {
        scene.instrument.InjectFault(BrevandelSim::SimFault::SplitSysex, 256);
        scene.build->Start(WideString(u"Built ") + WideString::FromInt(run));
        // The prefix goes in after Start and before OnNext, as a user fills in the box before
        // pressing the button. OnNext is what sets off the receiving that the loop below waits on.
        scene.build->GetPrefixTextBox()->SetText(WideString(u"Run") + WideString::FromInt(run));
        ++run;
        scene.build->OnNext({}, {});
        while (scene.build->IsReceiving()) {
            const auto next = Clock::now() + kFrame;
            // The pass's duration is dropped here, since this benchmark reports only the whole
            // time of the build.
            scene.Frame();
            std::this_thread::sleep_until(next);
        }
    }
}
BENCHMARK(BM_BuildPackFromInstrument)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
