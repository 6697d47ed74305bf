/*
 * Checks that the engine's connection value, flags and probe result can change independently of
 * each other. Read turns one loaded Value into a Reading, and whole readings are compared, so a
 * transition that disturbs a neighbouring part fails just like one that misses its own. The last
 * test makes the same demand of four threads that work on one shared state object.
 */
#include "Panel/Engine/RootModuleEngineState.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

using KX::RootModuleEngineState;

namespace {

// Every part of a reading, in one comparable row.
struct Reading {
    // Readings are built by position, and the adjacent bools convert into one another silently, so
    // a new order here must be carried into Read and the Reading literals in the tests.
    RootModuleEngineState::Connection connection;
    bool initialized, offline, workerStopped, connecting, awaited, autoReconnect, polling, probed;
    KX::HRESULT probeResult;

    bool operator==(const Reading&) const = default;
};

Reading Read(const RootModuleEngineState& state)
{
    // A single Load feeds all ten members, so they describe one moment even if the state changes
    // while the row is being built.
    const RootModuleEngineState::Value v = state.Load();
    return {v.GetConnection(), v.IsInitialized(),    v.IsOffline(),   v.IsWorkerStopped(),      v.IsConnecting(),
            v.IsDeviceAwaited(), v.IsAutoReconnect(), v.IsPolling(), v.IsPollingProbed(), v.GetPollingProbeResult()};
}

} // namespace

TEST(RootModuleEngineState, NewEngineIsDisconnectedWithNoWorker)
{
    const RootModuleEngineState state;
    // The one true flag is workerStopped: an engine whose worker has not run yet counts as
    // stopped.
    EXPECT_EQ(Read(state), (Reading{RootModuleEngineState::kDisconnected, false, false, true, false, false, false,
                                    false, false, 0}));
}

// Each transition changes its own part of the state and nothing else, from a state where every
// other part is set.
TEST(RootModuleEngineState, EachTransitionChangesOnlyItsOwnPart)
{
    // step runs the transition on the real state, while expected makes the same change by hand on
    // the reading taken before it.
    struct Case {
        const char* what;
        std::function<void(RootModuleEngineState&)> step;
        std::function<void(Reading&)> expected;
    };
    const Case cases[] = {
        {"offline off", [](auto& s) { s.SetOffline(false); }, [](Reading& r) { r.offline = false; }},
        {"worker run", [](auto& s) { s.StartWorkerRun(); }, [](Reading& r) { r.workerStopped = false; }},
        {"connect ends", [](auto& s) { s.EndConnect(); }, [](Reading& r) { r.connecting = false; }},
        {"wait given up", [](auto& s) { s.StopAwaitingDevice(); }, [](Reading& r) { r.awaited = false; }},
        {"reconnect off", [](auto& s) { s.SetAutoReconnect(false); }, [](Reading& r) { r.autoReconnect = false; }},
        {"polling off", [](auto& s) { s.SetPolling(false); }, [](Reading& r) { r.polling = false; }},
        {"new probe", [](auto& s) { s.RecordPollingProbe(KX::S_FALSE); }, [](Reading& r) { r.probeResult = KX::S_FALSE; }},
        {"lost", [](auto& s) { s.EnterConnection(RootModuleEngineState::kConnectionLost); },
         [](Reading& r) { r.connection = RootModuleEngineState::kConnectionLost; }},
        {"reconnected after a loss", [](auto& s) { s.EnterReconnected(false); },
         [](Reading& r) { r.connection = RootModuleEngineState::kConnected; }},
        {"reconnected after a wait", [](auto& s) { s.EnterReconnected(true); },
         [](Reading& r) {
             r.connection = RootModuleEngineState::kConnected;
             r.awaited = false;
         }},
    };
    for (const Case& c : cases) {
        // A fresh state per case keeps one transition from hiding or preparing the next. The
        // worker flag needs no call here because it starts out set.
        RootModuleEngineState state;
        state.SetOffline(true);
        state.MarkInitialized();
        state.BeginConnect();
        state.AwaitDevice();
        state.SetAutoReconnect(true);
        state.SetPolling(true);
        state.RecordPollingProbe(KX::E_FAIL);
        // kConnectPending differs from the initial value and from the kConnectionLost and
        // kConnected targets in the table, so each move of the connection is visible.
        state.EnterConnection(RootModuleEngineState::kConnectPending);
        Reading expected = Read(state);
        // Stops early if the preparation left a part unset, since clearing a flag that is already
        // clear would prove nothing.
        ASSERT_EQ(expected, (Reading{RootModuleEngineState::kConnectPending, true, true, true, true, true, true, true,
                                     true, KX::E_FAIL}));
        c.step(state);
        c.expected(expected);
        EXPECT_EQ(Read(state), expected) << c.what;
    }
}

TEST(RootModuleEngineState, AutoReconnectAnswersItsPreviousSetting)
{
    RootModuleEngineState state;
    // The answers trail the settings by one call: false, true, true, false return false, false,
    // true, true.
    EXPECT_FALSE(state.SetAutoReconnect(false));
    EXPECT_FALSE(state.SetAutoReconnect(true));
    EXPECT_TRUE(state.SetAutoReconnect(true));
    EXPECT_TRUE(state.SetAutoReconnect(false));
    EXPECT_FALSE(state.Load().IsAutoReconnect());
}

// Threads that each flip their own part never undo another's change.
TEST(RootModuleEngineState, ConcurrentTransitionsKeepEveryChange)
{
    RootModuleEngineState state;
    constexpr int kRounds = 20000;
    const std::vector<std::function<void(bool)>> flips = {
        [&](bool on) { on ? state.BeginConnect() : state.EndConnect(); },
        [&](bool on) { on ? state.AwaitDevice() : state.StopAwaitingDevice(); },
        [&](bool on) { state.SetPolling(on); },
        [&](bool on) { on ? state.StopWorkerRun() : state.StartWorkerRun(); },
    };
    std::vector<std::thread> threads;
    for (const auto& flip : flips)
        threads.emplace_back([&flip] {
            // The last round, k = 19999, is odd and switches the part off, so the extra flip(true)
            // is what makes the expected end state "on" for all four parts.
            for (int k = 0; k < kRounds; ++k)
                flip(k % 2 == 0);
            flip(true);
        });
    for (std::thread& thread : threads)
        thread.join();
    const RootModuleEngineState::Value v = state.Load();
    EXPECT_TRUE(v.IsConnecting());
    EXPECT_TRUE(v.IsDeviceAwaited());
    EXPECT_TRUE(v.IsPolling());
    EXPECT_TRUE(v.IsWorkerStopped());
}
