// A received preset end to end: the main control from the shipped descriptor in a window of the
// GDI renderer over the real engine, the MIDI link on the loopback and the simulated instrument.
// Each pass asks the instrument to load a stored preset (as "Receive Zirazo From" does), the
// instrument loads it and sends it as its current patch, and the UI thread wakes every 16 ms and
// runs its idle passes (drains of the application center, up to three while notifications posted
// during a pass remain, as the main loop runs them) until the screen shows the preset's name and
// cutoff. Two slots take turns, so that every pass changes the panels.
// Reported: the time from the request to the preset on screen, the values per second that
// reach the panels, the longest single UI pass (the stall a player would see), and the time from
// the last byte the instrument wrote to the end of the wake that showed the preset (the wait for
// the next wake of the 16 ms loop included), with that wake's own length.

#include "Application/ApplicationControlClasses.h"
#include "KXFramework/Application/FrameworkClasses.h"
#include "KXFramework/Platform/Desktop.h"
#include "KXFramework/Platform/MidiPlatform.h"
#include "KXFramework/Renderer/Gdi/GDIRenderer.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/UI/DeviceView.h"
#include "Panel/UI/DriverCommon/MainControl.h"
#include "Panel/UI/EditorKnob.h"
#include "SimLoopbackLink.h"
#include "SimulatedInstrument.h"
#include "tests/ZirazoEditor/KXFramework/ControlBase/DescriptorTestSupport.h"
#include "tests/support/FakeWindowOSServices.h"
#include "tests/support/ScopedApplicationRenderer.h"
#include "tests/support/ScopedUserHome.h"
#include "tests/support/TestEngineApplication.h"
#include "tests/support/TestRootControl.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

namespace {

using namespace KX;
using Clock = std::chrono::steady_clock;
using BrevandelSim::LSimInstrumentState;

constexpr int kCutoffParamID = 6;
constexpr int32_t kPatchValues = 770;
// A 16 ms main loop: a pass, then the rest of the frame asleep.
constexpr auto kFrame = std::chrono::milliseconds(16);

// The instrument's cable, noting when it last wrote towards the editor.
class TimedLink : public BrevandelSim::ISimLink {
public:
    explicit TimedLink(BrevandelSim::ISimLink& cable) : m_cable(cable) {}
    bool Write(std::span<const uint8_t> bytes) override
    {
        const bool written = m_cable.Write(bytes);
        m_lastWrite.store(Clock::now().time_since_epoch().count());
        return written;
    }
    bool Unplug() override { return m_cable.Unplug(); }
    bool Replug() override { return m_cable.Replug(); }
    Clock::time_point LastWrite() const { return Clock::time_point(Clock::duration(m_lastWrite.load())); }

private:
    BrevandelSim::ISimLink& m_cable;
    std::atomic<Clock::rep> m_lastWrite{0};
};

class RealTimeApp : public Testing::TestApp {
public:
    uint32_t GetTimeMs() override { return Platform::GetMillisecondClock(); }
    double GetTime() override { return Platform::GetMillisecondClock() / 1000.0; }
};

struct ReceivedPresetScene {
    ReceivedPresetScene()
    {
        const RCPtr<LControlFactory> factory = app->GetControlFactory();
        Array<WideString> recorded;
        RegisterFrameworkControlClasses(*factory, recorded);
        RegisterApplicationControlClasses(factory);
        factory->RegisterControlClass(WideString(KXTest::TestRootControl::kSkinClassName),
                                      &CreateControlInstance<KXTest::TestRootControl>);
        if (factory->Load(WideString(u"::"), 9) < 0)
            return;
        root = KXTest::TestRootControl::Create(*factory);
        Platform::MidiUseSystemDevices(false);
        cable = BrevandelSim::LSimLoopbackLink::Attach(instrument, "Varn Brevandel");
        timedCable = std::make_unique<TimedLink>(*cable);
        instrument.SetLink(timedCable.get());
        engine = RCPtr<LRootModuleEngine>(new LRootModuleEngine());
        KXTest::TestEngineApplication::Instance().SetEngine(engine.Get());
        if (engine->Initialize(0) != S_OK || engine->GetConnectionState() != LRootModuleEngine::Connected)
            return;
        root->SetEngine(engine.Get());
        window->SetWindowRect({0, 0, 1280, 800});
        try {
            main = RCPtr<LMainControl>(dynamic_cast<LMainControl*>(
                factory->CreateControlByName(WideString(u"mainControl"), window, RCPtr<LAppSkin>()).Get()));
        } catch (const std::exception&) {
            return; // a descriptor without the editor page
        }
        if (!main || !main->GetDeviceView())
            return;
        main->SetRect({0, 0, 1280, 800});
        const RCPtr<LControl> filter = main->GetDeviceView()->GetEditorPanel()->GetChildControl(WideString(u"filter"));
        cutoff = filter ? RCPtr<LEditorKnob>(dynamic_cast<LEditorKnob*>(filter->GetChildControl(WideString(u"cutoffKnob")).Get()))
                        : RCPtr<LEditorKnob>();
        Pass(500);
        ready = bool(cutoff);
    }
    ~ReceivedPresetScene()
    {
        if (main) {
            LControl::SetRootWindow(RCPtr<LControl>(main.Get()), RCPtr<LRootWindow>());
            main->ReleaseInternalReferences();
        }
        main = nullptr;
        if (root)
            root->ReleaseViews();
        KXTest::TestEngineApplication::Instance().SetEngine(nullptr);
        if (engine)
            engine->Uninitialize();
        engine = nullptr;
        instrument.SetLink(cable.get());
        cable = nullptr;
        Platform::MidiUseSystemDevices(true);
    }
    void Pass(int milliseconds)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (Clock::now() < end) {
            KXTest::TestRootControl::DrainApplicationCenter();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // One wake of the main loop: its idle passes (counts 0, 1, 2), each a drain of the application
    // center, for as long as notifications posted during a pass remain, as the program's idle
    // handler asks for them. The wake's duration in microseconds; longestPass, the longest drain.
    static double Frame(double& longestPass)
    {
        const auto start = Clock::now();
        longestPass = 0;
        for (int32_t count = 0; count <= 2; ++count) {
            const auto passStart = Clock::now();
            const bool more = KXTest::TestRootControl::DrainApplicationCenter();
            longestPass = std::max(longestPass, std::chrono::duration<double, std::micro>(Clock::now() - passStart).count());
            if (!more)
                break;
        }
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    }
    void RequestLoad(uint8_t bank, uint8_t slot)
    {
        const RCPtr<VX21Payload<VX21LoadPatchOnDeviceRequestNotificationData>> request(
            new VX21Payload<VX21LoadPatchOnDeviceRequestNotificationData>());
        request->bank = bank;
        request->preset = slot;
        RCPtr<LNotification> notification;
        LNotification::Create(notification, VX21_LOAD_ZIRAZO_ON_DEVICE_REQUEST, ConstRCPtr<LRefCountedObject>(request));
        LFrameworkApp::GetApplicationNotificationCenter()->PostNotification(notification);
    }
    bool Shows(const std::string& name, int16_t cutoffValue) const
    {
        const std::string shown = main->GetDeviceView()->GetShowLibraryButton()->GetText().ToNarrow().GetConstBuffer();
        return shown == name && std::abs(cutoff->GetNormalizedValue() - std::clamp(cutoffValue / 8191.0, 0.0, 1.0)) < 1e-4;
    }

    KXTest::ScopedUserHome home; // the engine keeps its libraries in the user's folders
    RCPtr<RealTimeApp> app{new RealTimeApp()};
    RCPtr<LGDIRenderer> gdi{new LGDIRenderer()};
    KXTest::ScopedApplicationRenderer renderer;
    KX::testing::FakeWindowOSServices services;
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(gdi.Get()), &services)};
    BrevandelSim::LSimulatedInstrument instrument;
    std::unique_ptr<BrevandelSim::LSimLoopbackLink> cable;
    std::unique_ptr<TimedLink> timedCable;
    RCPtr<LRootModuleEngine> engine;
    RCPtr<KXTest::TestRootControl> root;
    RCPtr<LMainControl> main;
    RCPtr<LEditorKnob> cutoff;
    bool ready = false;
};

void BM_ReceivedPresetEndToEnd(benchmark::State& state)
{
    ReceivedPresetScene scene;
    if (!scene.ready) {
        state.SkipWithError("no scene");
        return;
    }
    double worstFrame = 0, totalFrames = 0, totalSeconds = 0, totalLastByteToScreen = 0, worstLastByteToScreen = 0,
           totalShowingPass = 0, worstShowingPass = 0;
    int64_t frames = 0, passes = 0, timeouts = 0;
    uint32_t echoes = 0;
    for (auto _ : state) {
        const uint8_t slot = uint8_t(passes++ % 2);
        const LSimInstrumentState stored = scene.instrument.Snapshot();
        const std::string name = LSimInstrumentState::NameOf(stored.Stored(0, slot));
        const uint32_t changesBefore = scene.instrument.Counters().parameterChanges;
        const auto start = Clock::now();
        scene.RequestLoad(0, slot);
        const auto deadline = start + std::chrono::seconds(10);
        bool shown = false;
        double us = 0;
        while (!shown && Clock::now() < deadline) {
            const auto next = Clock::now() + kFrame;
            double longestPass = 0;
            us = ReceivedPresetScene::Frame(longestPass);
            worstFrame = std::max(worstFrame, longestPass);
            totalFrames += us;
            ++frames;
            const std::optional<int16_t> cutoffValue = scene.instrument.GetParamValue(kCutoffParamID);
            // The dump must have been sent: a slot whose preset the panels show already is no proof.
            shown = scene.instrument.Counters().loads == uint32_t(passes) && scene.timedCable->LastWrite() > start && cutoffValue
                    && scene.Shows(name, *cutoffValue);
            if (!shown)
                std::this_thread::sleep_until(next);
        }
        const auto end = Clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        if (shown) {
            const double lastByteToScreen = std::chrono::duration<double, std::milli>(end - scene.timedCable->LastWrite()).count();
            totalLastByteToScreen += lastByteToScreen;
            worstLastByteToScreen = std::max(worstLastByteToScreen, lastByteToScreen);
            totalShowingPass += us / 1000.0;
            worstShowingPass = std::max(worstShowingPass, us / 1000.0);
        }
        totalSeconds += seconds;
        timeouts += shown ? 0 : 1;
        echoes += scene.instrument.Counters().parameterChanges - changesBefore;
    }
    state.counters["values_per_s"] = totalSeconds > 0 ? double(kPatchValues) * double(passes) / totalSeconds : 0.0;
    state.counters["frame_max_ms"] = worstFrame / 1000.0;
    state.counters["frame_mean_ms"] = frames > 0 ? totalFrames / double(frames) / 1000.0 : 0.0;
    state.counters["echoes_per_preset"] = passes > 0 ? double(echoes) / double(passes) : 0.0;
    state.counters["timeouts"] = double(timeouts);
    state.counters["passes_per_preset"] = passes > 0 ? double(frames) / double(passes) : 0.0;
    const double shownPasses = double(passes - timeouts);
    state.counters["last_byte_to_screen_ms"] = shownPasses > 0 ? totalLastByteToScreen / shownPasses : 0.0;
    state.counters["last_byte_to_screen_max_ms"] = worstLastByteToScreen;
    state.counters["showing_pass_ms"] = shownPasses > 0 ? totalShowingPass / shownPasses : 0.0;
    state.counters["showing_pass_max_ms"] = worstShowingPass;
}
BENCHMARK(BM_ReceivedPresetEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

} // namespace
