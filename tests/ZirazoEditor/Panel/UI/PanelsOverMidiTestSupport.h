#pragma once
// The editor's panels end to end: the real engine under the shared test root, its MIDI link on
// the loopback and the simulated instrument on the other end. PanelsOverMidi<Fixture> connects
// them, asks the test for its views (MakeViews), lets the values announced on connecting reach
// them, and drains the application center as the UI thread's idle pass does.

#include "KXFramework/Platform/MidiPlatform.h"
#include "SimLoopbackLink.h"
#include "SimulatedInstrument.h"
#include "tests/support/ScopedUserHome.h"
#include "tests/support/TestEngineApplication.h"
#include "tests/support/TestRootControl.h"
#include "tests/support/WaitUntil.h"

#include <chrono>
#include <functional>
#include <memory>

namespace KX::Testing {

template <class Fixture>
class PanelsOverMidi : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Platform::MidiUseSystemDevices(false);
        cable = BrevandelSim::LSimLoopbackLink::Attach(instrument, "Varn Brevandel");
        engine = RCPtr<LRootModuleEngine>(new LRootModuleEngine());
        KXTest::TestEngineApplication::Instance().SetEngine(engine.Get());
        ASSERT_EQ(engine->Initialize(0), S_OK);
        ASSERT_EQ(engine->GetConnectionState(), LRootModuleEngine::Connected);
        this->root->SetEngine(engine.Get());
        ASSERT_NO_FATAL_FAILURE(MakeViews());
        // The start-up exchange: both data requests answered and their values delivered. A fixed
        // wait lost the race on a loaded machine, and a late dump then overwrote a test's values;
        // under a sanitizer on a loaded machine an answer still came after 200 quiet milliseconds.
        DrainUntil([&] { return instrument.Counters().dataRequests >= 2; });
        DrainUntilQuiet(500);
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
    static bool DrainUntil(const std::function<bool()>& condition, int timeoutMs = 3000)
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
