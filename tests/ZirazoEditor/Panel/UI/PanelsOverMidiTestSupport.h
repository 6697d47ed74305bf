#pragma once
// The editor's panels end to end: the real engine under the shared test root, its MIDI link on
// the loopback and the simulated instrument on the other end. PanelsOverMidi<Fixture> connects
// them, asks the test for its views (MakeViews), lets the values announced on connecting reach
// them, and drains the application center as the UI thread's idle pass does.

#include "KXFramework/Platform/Midi/MidiPlatform.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "SimLoopbackLink.h"
#include "SimulatedInstrument.h"
#include "tests/support/ScopedUserHome.h"
#include "tests/support/TestEngineApplication.h"
#include "tests/support/TestRootControl.h"
#include "tests/support/WaitUntil.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace KX::Testing {

// Counts the instrument's answers to the two data requests of a connection, as the application
// center delivers them: the current preset and the global settings, each taken in or refused.
class StartUpAnswers : public LNotificationClient {
public:
    StartUpAnswers()
    {
        const RCPtr<LNotificationDistributor> center(KXTest::TestRootControl::ApplicationCenter().Get());
        for (const WideChar* name : {VX21_PATCH_RECIEVED_NOTIFICATION, VX21_GLOBAL_SETTINGS_RECIEVED_NOTIFICATION,
                                     VX21_DUMP_REFUSED_NOTIFICATION})
            RegisterNotification(center, name);
    }
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        ++count;
        if (notification)
            names += " " + std::string(notification->GetName().ToNarrow().GetConstBuffer());
    }
    uint32_t count = 0;
    std::string names; // what came, for a failure's message
};

template <class Fixture>
class PanelsOverMidi : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Platform::MidiUseSystemDevices(false);
        const RCPtr<StartUpAnswers> answers(new StartUpAnswers());
        cable = BrevandelSim::LSimLoopbackLink::Attach(instrument, "Varn Brevandel");
        engine = RCPtr<LRootModuleEngine>(new LRootModuleEngine(&KXTest::TestEngineApplication::Instance()));
        KXTest::TestEngineApplication::Instance().SetEngine(engine.Get());
        ASSERT_EQ(engine->Initialize(0), S_OK);
        ASSERT_EQ(engine->GetConnectionState(), LRootModuleEngine::Connected);
        this->root->SetEngine(engine.Get());
        ASSERT_NO_FATAL_FAILURE(MakeViews());
        // The start-up exchange: both data requests answered and the answers delivered. A fixed
        // wait lost the race on a loaded machine, and a late dump then overwrote a test's values;
        // so did a quiet time, when under a sanitizer an answer came after 500 quiet milliseconds.
        // An answer the instrument sent and the editor never took is the editor's fault (a link
        // that dropped its registrations at connect was one): the fixture fails and says what came.
        const bool answered = DrainUntil([&] { return answers->count >= 2; });
        answers->UnregisterAll();
        const BrevandelSim::SimCounters sent = instrument.Counters();
        ASSERT_TRUE(answered) << answers->count << " of the 2 answers at start:" << answers->names
                              << "; the instrument took " << sent.identityRequests << " identity and "
                              << sent.dataRequests << " data requests, rejected " << sent.rejected << ", sent "
                              << sent.messagesSent << " messages and lost " << sent.writesLost;
        DrainUntilQuiet(100);
        this->root->TakeRequests();
    }
    void TearDown() override
    {
        if (this->root)
            this->root->ReleaseViews();
        KXTest::TestEngineApplication::Instance().SetEngine(nullptr);
        if (engine)
            engine->Uninitialize();
        engine = nullptr;
        cable = nullptr;
        Platform::MidiUseSystemDevices(true);
        Fixture::TearDown();
    }
    virtual void MakeViews() = 0;

    static void DrainFor(int milliseconds)
    {
        KXTest::WaitUntil([] {
            KXTest::TestRootControl::DrainApplicationCenter();
            return false;
        }, milliseconds);
    }
    // Drains until nothing has arrived for quietMs (false when that takes longer than timeoutMs).
    static bool DrainUntilQuiet(int quietMs, int timeoutMs = 3000)
    {
        auto lastDelivery = std::chrono::steady_clock::now();
        return KXTest::WaitUntil([&] {
            const auto now = std::chrono::steady_clock::now();
            if (KXTest::TestRootControl::DrainApplicationCenter())
                lastDelivery = now;
            return now - lastDelivery >= std::chrono::milliseconds(quietMs);
        }, timeoutMs);
    }
    // The deadline is far above what the loopback takes, even under a sanitizer on a loaded
    // machine: it only ends a wait for something that will never come.
    static bool DrainUntil(const std::function<bool()>& condition, int timeoutMs = 30000)
    {
        return KXTest::WaitUntil([&] {
            KXTest::TestRootControl::DrainApplicationCenter();
            return condition();
        }, timeoutMs);
    }

    KXTest::ScopedUserHome home; // the engine keeps its libraries in the user's folders
    BrevandelSim::LSimulatedInstrument instrument;
    std::unique_ptr<BrevandelSim::LSimLoopbackLink> cable;
    RCPtr<LRootModuleEngine> engine;
};

} // namespace KX::Testing
