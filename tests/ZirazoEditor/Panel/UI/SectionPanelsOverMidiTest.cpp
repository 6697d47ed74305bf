// The mixer and modulation panels end to end: the shared test root over the real engine, the
// engine's MIDI link on the loopback, and the simulated instrument on the other end.

#include "EditorPanelsTestSupport.h"

#include "KXFramework/Platform/MidiPlatform.h"
#include "SimLoopbackLink.h"
#include "SimulatedInstrument.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngineApplication.h"
#include "tests/support/WaitUntil.h"

#include <filesystem>
#include <thread>

namespace KX::Testing {
namespace {

using BrevandelSim::LSimLoopbackLink;
using BrevandelSim::LSimulatedInstrument;
using KXTest::WaitUntil;

// The engine keeps its libraries in the user's folders: a home of the test's own.
class ScopedUserHome {
public:
    ScopedUserHome()
    {
        const std::filesystem::path home = m_folder.Path() / "home";
        for (const auto& [variable, folder] : {std::pair<const char*, std::filesystem::path>{"HOME", home},
                 {"XDG_DOCUMENTS_DIR", home / "Documents"}, {"XDG_CONFIG_HOME", home / ".config"},
                 {"XDG_DATA_HOME", home / ".local/share"}, {"XDG_STATE_HOME", home / ".local/state"},
                 {"XDG_CACHE_HOME", home / ".cache"}}) {
            std::filesystem::create_directories(folder);
            m_environment.Set(variable, folder.string());
        }
    }

private:
    KXTest::TempFolder m_folder;
    KXTest::ScopedEnvironment m_environment;
};

class SectionPanelsOverMidi : public EditorPanelsFixture {
protected:
    void SetUp() override
    {
        EditorPanelsFixture::SetUp();
        Platform::MidiUseSystemDevices(false);
        cable = LSimLoopbackLink::Attach(instrument, "Varn Brevandel");
        engine = RCPtr<LRootModuleEngine>(new LRootModuleEngine());
        KXTest::TestEngineApplication::Instance().SetEngine(engine.Get());
        ASSERT_EQ(engine->Initialize(0), S_OK);
        ASSERT_EQ(engine->GetConnectionState(), LRootModuleEngine::Connected);
        root->SetEngine(engine.Get());
        mixer = MakeMixer();
        slots = MakeModulations();
        ASSERT_TRUE(mixer && slots[0]);
        // The values the engine announced on connecting reach the panels first.
        DrainFor(200);
        root->TakeRequests();
    }
    void TearDown() override
    {
        if (root)
            root->ReleaseViews();
        KXTest::TestEngineApplication::Instance().SetEngine(nullptr);
        if (engine)
            engine->Uninitialize();
        engine = nullptr;
        cable = nullptr;
        Platform::MidiUseSystemDevices(true);
        EditorPanelsFixture::TearDown();
    }
    // Drains the application center, as the UI thread's idle pass does, for a while.
    static void DrainFor(int milliseconds)
    {
        WaitUntil([] {
            KXTest::TestRootControl::DrainApplicationCenter();
            return false;
        }, milliseconds);
    }
    bool DrainUntil(const std::function<bool()>& condition, int timeoutMs = 3000)
    {
        return WaitUntil([&] {
            KXTest::TestRootControl::DrainApplicationCenter();
            return condition();
        }, timeoutMs);
    }

    ScopedUserHome home;
    LSimulatedInstrument instrument;
    std::unique_ptr<LSimLoopbackLink> cable;
    RCPtr<LRootModuleEngine> engine;
    RCPtr<LEditorMixerSettings> mixer;
    std::vector<RCPtr<LEditorModulationSourcePanel>> slots;
};

TEST_F(SectionPanelsOverMidi, AKnobTurnedOnScreenReachesTheInstrument)
{
    mixer->GetKnob(1)->SetNormalizedValue(0.25);
    mixer->GetKnob(1)->SetNormalizedValue(0.5);
    EXPECT_TRUE(WaitUntil([&] { return instrument.GetParamValue(48) == std::optional<int16_t>(4095); }));
    const std::vector<KXTest::TestRootControl::Request> requests = root->TakeRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().id, 48u);
    EXPECT_GE(requests.back().engineResult, 0) << "the engine sent it";
    // The engine announces the value it set; the knob follows it to 4095 / 8191 and the echo
    // of that move stays on this side.
    EXPECT_TRUE(DrainUntil([&] { return mixer->GetKnob(1)->GetNormalizedValue() == 4095.0 / 8191; }));
    for (const auto& request : root->TakeRequests())
        EXPECT_TRUE(request.dropped) << request.id;
}

TEST_F(SectionPanelsOverMidi, AKnobTurnedOnTheInstrumentMovesItsControlAndIsNotSentBack)
{
    ASSERT_TRUE(instrument.TurnKnob(65, 1000));
    ASSERT_TRUE(DrainUntil([&] { return slots[0]->GetAmountKnob()->GetNormalizedValue() == (1000.0 / 8191 + 1) / 2; }));
    const uint32_t changesBefore = instrument.Counters().parameterChanges;
    root->TakeRequests();

    ASSERT_TRUE(instrument.TurnKnob(65, -8191));
    EXPECT_TRUE(DrainUntil([&] { return slots[0]->GetAmountKnob()->GetNormalizedValue() == 0.0; }));
    DrainFor(300);
    EXPECT_EQ(instrument.Counters().parameterChanges, changesBefore) << "nothing went back to the instrument";
    for (const auto& request : root->TakeRequests())
        EXPECT_TRUE(request.dropped) << request.id;
}

TEST_F(SectionPanelsOverMidi, ADestinationChosenOnScreenReachesTheInstrument)
{
    slots[8]->GetDestinationComboBox()->SetSelectedIndex(30);
    EXPECT_TRUE(WaitUntil([&] { return instrument.GetParamValue(80) == std::optional<int16_t>(30); }));
}

} // namespace
} // namespace KX::Testing
