// A received preset end to end: the main control from the shipped descriptor in a shown window of
// the GDI renderer over the real engine, the MIDI link on the loopback and the simulated
// instrument, run by the program's message loop. Each pass asks the instrument to load a stored
// preset (as "Receive Zirazo From" does), the instrument loads it and sends it as its current
// patch, and the loop runs as the program's does: after every message and every tick, its idle
// passes (drains of the application center and the window's idle step, counts 0, 1, 2 while
// notifications posted during a pass remain) and the window's paint, until the window has painted
// the preset's name and cutoff. Two slots take turns, so that every pass changes the
// panels. Needs a display (scripts/with-display.sh); without one it is skipped.
// Reported, each a counter: the time from the request to the preset painted, the values per
// second that reach the panels, the longest single idle pass and the longest paint (the stalls a
// player would see), and the time from the last byte the instrument wrote to the end of the paint
// that showed the preset (the wait for the loop's wake included).

#include "Application/ApplicationControlClasses.h"
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/Application/RootWindowCalls.h"
#include "KXFramework/ControlBase/Windowing/OSWindow.h"
#include "KXFramework/ControlBase/Windowing/OSWindowRegistry.h"
#include "KXFramework/ControlBase/Windowing/WindowStyle.h"
#include "KXFramework/Platform/Windows/Desktop.h"
#include "KXFramework/Platform/Windows/MessageLoop.h"
#include "KXFramework/Platform/Midi/MidiPlatform.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/UI/DeviceView.h"
#include "Panel/UI/DriverCommon/MainControl.h"
#include "Panel/UI/EditorKnob.h"
#include "SimLoopbackLink.h"
#include "SimulatedInstrument.h"
#include "tests/ZirazoEditor/KXFramework/ControlBase/DescriptorTestSupport.h"
#include "tests/support/ScopedUserHome.h"
#include "tests/support/TestEngineApplication.h"
#include "tests/support/TestRootControl.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace KX;
using Clock = std::chrono::steady_clock;
using BrevandelSim::LSimInstrumentState;

constexpr int kCutoffParamID = 6;
constexpr int32_t kPatchValues = 770;
constexpr int32_t kGdiRenderer = 1;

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

bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != 0;
}

// A shown 1280 x 800 window of the GDI renderer; null when none can be made.
OSWindow* ShownWindow()
{
    OSWindow::CreateParams params;
    params.title = u"received preset benchmark";
    params.style = MainWindowStyle(ConstRCPtr<LLayoutDescriptor>());
    params.rect = {0, 0, 1280, 800};
    OSWindow* window = OSWindow::New();
    if (!window->CreateEx(params) || Failed(window->InitRenderer(kGdiRenderer))) {
        OSWindowRegistry::Get().DestroyAll();
        return nullptr;
    }
    window->Show(ShowCommands::kShowNormal);
    return window;
}

struct ReceivedPresetScene {
    ReceivedPresetScene()
    {
        if (!HaveDisplay() || !Platform::MessageLoop::Initialize())
            return;
        loopStarted = true;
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
        engine = RCPtr<LRootModuleEngine>(new LRootModuleEngine(&KXTest::TestEngineApplication::Instance()));
        KXTest::TestEngineApplication::Instance().SetEngine(engine.Get());
        if (engine->Initialize(0) != S_OK || engine->GetConnectionState() != LRootModuleEngine::Connected)
            return;
        root->SetEngine(engine.Get());
        window = ShownWindow();
        if (window == nullptr || !MakeMainControl())
            return;
        const RCPtr<LControl> filter = main->GetDeviceView()->GetEditorPanel()->GetChildControl(WideString(u"filter"));
        cutoff = filter ? RCPtr<LEditorKnob>(dynamic_cast<LEditorKnob*>(filter->GetChildControl(WideString(u"cutoffKnob")).Get()))
                        : RCPtr<LEditorKnob>();
        Settle(500);
        ready = bool(cutoff);
    }
    ~ReceivedPresetScene()
    {
        cutoff = nullptr;
        main = nullptr;
        OSWindowRegistry::Get().DestroyAll();
        if (root)
            root->ReleaseViews();
        KXTest::TestEngineApplication::Instance().SetEngine(nullptr);
        if (engine)
            engine->Uninitialize();
        engine = nullptr;
        instrument.SetLink(cable.get());
        cable = nullptr;
        Platform::MidiUseSystemDevices(true);
        if (loopStarted)
            Platform::MessageLoop::Shutdown();
    }
    bool MakeMainControl()
    {
        try {
            window->GetRootWindow()->CreateRootControl(WideString(u"mainControl"));
        } catch (const std::exception&) {
            return false; // a descriptor without the editor page
        }
        main = RCPtr<LMainControl>(dynamic_cast<LMainControl*>(window->GetRootWindow()->GetRootControl().Get()));
        return main && main->GetDeviceView();
    }
    // The loop runs for the time given, the start's requests and replies taken.
    void Settle(int milliseconds)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
        Platform::MessageLoop::SetPaintHandler([&] {
            window->PaintIfInvalid();
            if (Clock::now() >= end)
                Platform::MessageLoop::PostQuitMessage(0);
        });
        Platform::MessageLoop::Run(IdleHandlers());
        Platform::MessageLoop::SetPaintHandler({});
    }
    // The program's idle passes: at most three after each message, while work remains; the longest
    // single pass goes to longestPass.
    Platform::MessageLoop::Handlers IdleHandlers()
    {
        Platform::MessageLoop::Handlers handlers;
        handlers.idle = [this](int32_t count) {
            const auto passStart = Clock::now();
            bool more = KXTest::TestRootControl::DrainApplicationCenter();
            more = RootWindowCalls::ProcessKeyQueue(*window->GetRootWindow().Get(), count == 0) || more;
            longestPass = std::max(longestPass, Milliseconds(Clock::now() - passStart));
            return more && count < 2;
        };
        return handlers;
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
    static double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

    KXTest::ScopedUserHome home; // the engine keeps its libraries in the user's folders
    RCPtr<RealTimeApp> app{new RealTimeApp()};
    BrevandelSim::LSimulatedInstrument instrument;
    std::unique_ptr<BrevandelSim::LSimLoopbackLink> cable;
    std::unique_ptr<TimedLink> timedCable;
    RCPtr<LRootModuleEngine> engine;
    RCPtr<KXTest::TestRootControl> root;
    OSWindow* window = nullptr;
    RCPtr<LMainControl> main;
    RCPtr<LEditorKnob> cutoff;
    bool loopStarted = false;
    bool ready = false;
    double longestPass = 0;
};

// What one preset's pass through the loop gave.
struct PresetPass {
    bool shown = false;
    Clock::time_point end;
    double longestPaintMs = 0;
    int64_t wakes = 0;
};

// Loads the preset and runs the loop until the window has painted it, or 10 s have passed.
PresetPass LoadUntilPainted(ReceivedPresetScene& scene, uint8_t slot, uint32_t loads)
{
    const LSimInstrumentState stored = scene.instrument.Snapshot();
    const std::string name = LSimInstrumentState::NameOf(stored.Stored(0, slot));
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(10);
    PresetPass pass;
    Platform::MessageLoop::SetPaintHandler([&] {
        const auto paintStart = Clock::now();
        scene.window->PaintIfInvalid();
        pass.end = Clock::now();
        pass.longestPaintMs = std::max(pass.longestPaintMs, ReceivedPresetScene::Milliseconds(pass.end - paintStart));
        ++pass.wakes;
        const std::optional<int16_t> cutoffValue = scene.instrument.GetParamValue(kCutoffParamID);
        // The dump must have been sent: a slot whose preset the panels show already is no proof.
        pass.shown = scene.instrument.Counters().loads == loads && scene.timedCable->LastWrite() > start && cutoffValue
                     && scene.Shows(name, *cutoffValue);
        if (pass.shown || pass.end >= deadline)
            Platform::MessageLoop::PostQuitMessage(0);
    });
    scene.RequestLoad(0, slot);
    Platform::MessageLoop::Run(scene.IdleHandlers());
    Platform::MessageLoop::SetPaintHandler({});
    return pass;
}

void BM_ReceivedPresetEndToEnd(benchmark::State& state)
{
    ReceivedPresetScene scene;
    if (!scene.ready) {
        state.SkipWithError(HaveDisplay() ? "no scene" : "needs a display");
        return;
    }
    double worstPaint = 0, totalSeconds = 0, totalLastByteToPainted = 0, worstLastByteToPainted = 0;
    int64_t wakes = 0, passes = 0, timeouts = 0;
    uint32_t echoes = 0;
    scene.longestPass = 0;
    for (auto _ : state) {
        // The instrument starts on slot 0's preset: the first pass loads slot 1, so that it too changes the panels.
        const uint8_t slot = uint8_t(++passes % 2);
        const uint32_t changesBefore = scene.instrument.Counters().parameterChanges;
        const auto start = Clock::now();
        const PresetPass pass = LoadUntilPainted(scene, slot, uint32_t(passes));
        const double seconds = std::chrono::duration<double>(pass.end - start).count();
        state.SetIterationTime(seconds);
        if (pass.shown) {
            const double lastByteToPainted = ReceivedPresetScene::Milliseconds(pass.end - scene.timedCable->LastWrite());
            totalLastByteToPainted += lastByteToPainted;
            worstLastByteToPainted = std::max(worstLastByteToPainted, lastByteToPainted);
        }
        worstPaint = std::max(worstPaint, pass.longestPaintMs);
        wakes += pass.wakes;
        totalSeconds += seconds;
        timeouts += pass.shown ? 0 : 1;
        echoes += scene.instrument.Counters().parameterChanges - changesBefore;
    }
    const double shownPasses = double(passes - timeouts);
    state.counters["values_per_s"] = totalSeconds > 0 ? double(kPatchValues) * double(passes) / totalSeconds : 0.0;
    state.counters["request_to_painted_ms"] = passes > 0 ? 1000.0 * totalSeconds / double(passes) : 0.0;
    state.counters["idle_pass_max_ms"] = scene.longestPass;
    state.counters["paint_max_ms"] = worstPaint;
    state.counters["echoes_per_preset"] = passes > 0 ? double(echoes) / double(passes) : 0.0;
    state.counters["timeouts"] = double(timeouts);
    state.counters["wakes_per_preset"] = passes > 0 ? double(wakes) / double(passes) : 0.0;
    state.counters["last_byte_to_painted_ms"] = shownPasses > 0 ? totalLastByteToPainted / shownPasses : 0.0;
    state.counters["last_byte_to_painted_max_ms"] = worstLastByteToPainted;
}
BENCHMARK(BM_ReceivedPresetEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

} // namespace
