// The keyboard-octave, arpeggiator and on-screen keyboard sections end to end: the shared test
// root over the real engine, the engine's MIDI link on the loopback and the simulated
// instrument on the other end.

#include "EditorPanelsTestSupport.h"

#include "KXFramework/Platform/Midi/MidiPlatform.h"
#include "Panel/UI/EditorArpPanel.h"
#include "Panel/UI/EditorKBOctavePanel.h"
#include "Panel/UI/VirtualKeyboardPanel.h"
#include "SimLoopbackLink.h"
#include "SimulatedInstrument.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngineApplication.h"
#include "tests/support/WaitUntil.h"

#include <filesystem>

namespace KX::Testing {
namespace {

using BrevandelSim::LSimLoopbackLink;
using BrevandelSim::LSimulatedInstrument;
using KXTest::WaitUntil;

// The engine keeps its libraries in the user's folders: a home of the test's own.
class ScopedUserHome {
public:
    // HOME gets the home folder itself and each XDG variable a subfolder named after it, so
    // XDG_DATA_HOME becomes home/XDG_DATA_HOME. A folder is created before its variable points to
    // it.
    ScopedUserHome()
    {
        const std::filesystem::path home = m_folder.Path() / "home";
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
            const std::filesystem::path folder = std::string(variable) == "HOME" ? home : home / variable;
            std::filesystem::create_directories(folder);
            m_environment.Set(variable, folder.string());
        }
    }

private:
    // Declared before the environment because members are destroyed in reverse order: the folder
    // goes last.
    KXTest::TempFolder m_folder;
    KXTest::ScopedEnvironment m_environment;
};

class PlayingPanelsOverMidi : public EditorPanelsFixture {
protected:
    // The order matters: system devices are off and the cable is attached before Initialize,
    // because the engine must be Connected as soon as that returns. The root gets the engine
    // before it gets the views.
    void SetUp() override
    {
        EditorPanelsFixture::SetUp();
        Platform::MidiUseSystemDevices(false);
        cable = LSimLoopbackLink::Attach(instrument, "Varn Brevandel");
        engine = RCPtr<LRootModuleEngine>(new LRootModuleEngine(&KXTest::TestEngineApplication::Instance()));
        KXTest::TestEngineApplication::Instance().SetEngine(engine.Get());
        ASSERT_EQ(engine->Initialize(0), S_OK);
        ASSERT_EQ(engine->GetConnectionState(), LRootModuleEngine::Connected);
        root->SetEngine(engine.Get());
        octave = MakeSection<LEditorKBOctavePanel>(u"kbOctave");
        arp = MakeSection<LEditorArpPanel>(u"arp");
        keyboard = MakeSection<LVirtualKeyboardPanel>(u"virtualKeyboard");
        ASSERT_TRUE(octave && arp && keyboard);
        root->AddView(*octave, 156);
        root->AddView(*arp, 82);
        // The tests start from octave 2, where the lowest key is note 53. The value has to cross
        // the link, so the wait ensures the engine holds it before a test steps from it.
        ASSERT_TRUE(instrument.TurnKnob(156, 2));
        ASSERT_TRUE(DrainUntil([&] { return EngineOctave() == 2; }));
        root->TakeRequests();
    }
    // Takes things down from the user's side to the device's: views, the application's engine
    // pointer, the engine, then the cable it talked through. The checks cover a SetUp that stopped
    // early.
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
    // Gives -1 when the engine fails or holds no value, which no octave from 0 to 4 can be
    // mistaken for.
    int EngineOctave()
    {
        VariantFast value;
        return engine->GetParamValue(LParameterizedModule::MakeKey(156), value) < 0 || value.IsEmpty()
                   ? -1 : value.GetInt16();
    }
    // Drains on every poll, since what the engine posts reaches the panels only through the
    // application center.
    bool DrainUntil(const std::function<bool()>& condition, int timeoutMs = 3000)
    {
        return WaitUntil([&] {
            KXTest::TestRootControl::DrainApplicationCenter();
            return condition();
        }, timeoutMs);
    }

    // Declared ahead of the engine, so the redirected folders exist before it and are still there
    // when it is destroyed.
    ScopedUserHome home;
    LSimulatedInstrument instrument;
    std::unique_ptr<LSimLoopbackLink> cable;
    RCPtr<LRootModuleEngine> engine;
    RCPtr<LEditorKBOctavePanel> octave;
    RCPtr<LEditorArpPanel> arp;
    RCPtr<LVirtualKeyboardPanel> keyboard;
};

TEST_F(PlayingPanelsOverMidi, OctaveUpMovesTheInstrumentsOctave)
{
    octave->GetOctaveUpButton()->OnLeftClick(Click(0));
    // Reads the instrument's own state, so no draining is needed; the button below needs it, as it
    // follows the engine's answer.
    EXPECT_TRUE(WaitUntil([&] { return instrument.GetParamValue(156) == std::optional<int16_t>(3); }));
    EXPECT_TRUE(DrainUntil([&] { return octave->GetOctaveUpButton()->GetNormalizedValue() == 0.5; }))
        << "the up button shows one octave up once the engine holds it";
}

TEST_F(PlayingPanelsOverMidi, ARestClickedOnScreenReachesTheInstrument)
{
    // Buttons count from 0 and the rests start at id 92, so button 4 is parameter 92 + 4 = 96.
    arp->GetRestButton(4)->SetChecked(true);
    EXPECT_TRUE(WaitUntil([&] { return instrument.GetParamValue(96) == std::optional<int16_t>(1); }));
}

TEST_F(PlayingPanelsOverMidi, ANotePlayedOnTheInstrumentLightsItsKey)
{
    ASSERT_TRUE(instrument.PlayNote(60, 100, true));
    // At octave 2 key 0 is note 53, so note 60 is key 60 - 53 = 7.
    EXPECT_TRUE(DrainUntil([&] { return keyboard->GetKey(7)->IsChecked(); }));
    ASSERT_TRUE(instrument.PlayNote(60, 0, false));
    EXPECT_TRUE(DrainUntil([&] { return !keyboard->GetKey(7)->IsChecked(); }));
}

} // namespace
} // namespace KX::Testing
