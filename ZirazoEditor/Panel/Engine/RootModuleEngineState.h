#pragma once
// The root module engine's state as one value: the connection state it reports, what decides the
// next one (a connect under way, a device waited for, reconnection, polling), the polling probe's
// answer, and the life of the model and the worker. Every change is one named transition on one
// atomic word, so a reader on any thread sees a whole state, never half of a change.

#include "KXFramework/ObjectBase/KXTypes.h"

#include <atomic>
#include <cstdint>

namespace KX {

class RootModuleEngineState {
public:
    // The connection states the engine reports, in the values of its notifications.
    enum Connection : uint32_t {
        kDisconnected = 0,
        kConnectPending = 1,
        kConnectionLost = 2,
        kConnected = 3,
    };

    // One reading of the whole state.
    class Value {
    public:
        Connection GetConnection() const { return static_cast<Connection>(m_word & kConnectionMask); }
        // Initialize has made the model: notifications are handled from then on.
        bool IsInitialized() const { return Has(kInitialized); }
        // The link did not open, so the root module works offline.
        bool IsOffline() const { return Has(kOffline); }
        // The worker loop is told to end, or was never started.
        bool IsWorkerStopped() const { return Has(kWorkerStopped); }
        // A connect is under way: the disconnect it starts with leaves the state to it.
        bool IsConnecting() const { return Has(kConnecting); }
        // A retrying connect waits for its device to answer.
        bool IsDeviceAwaited() const { return Has(kDeviceAwaited); }
        // A connected device that goes away is kept as lost and reconnected when it returns.
        bool IsAutoReconnect() const { return Has(kAutoReconnect); }
        // The worker watches the device list.
        bool IsPolling() const { return Has(kPolling); }
        // The link was asked once whether it can poll; its answer is the probe result.
        bool IsPollingProbed() const { return Has(kPollingProbed); }
        HRESULT GetPollingProbeResult() const { return static_cast<HRESULT>(static_cast<uint32_t>(m_word >> 32)); }

    private:
        friend class RootModuleEngineState;
        explicit Value(uint64_t word) : m_word(word) {}
        bool Has(uint64_t flag) const { return (m_word & flag) != 0; }

        uint64_t m_word;
    };

    Value Load() const { return Value(m_word.load()); }

    // Initialize: whether the link opened, then the model made.
    void SetOffline(bool offline) { Change(offline ? kOffline : 0, offline ? 0 : kOffline); }
    void MarkInitialized() { Change(kInitialized, 0); }
    // The worker is started, or told to end.
    void StartWorkerRun() { Change(0, kWorkerStopped); }
    void StopWorkerRun() { Change(kWorkerStopped, 0); }
    // ConnectToDevice from its start to its end.
    void BeginConnect() { Change(kConnecting, 0); }
    void EndConnect() { Change(0, kConnecting); }
    // A retrying connect waits for its device, or the wait is given up.
    void AwaitDevice() { Change(kDeviceAwaited, 0); }
    void StopAwaitingDevice() { Change(0, kDeviceAwaited); }
    // The previous setting.
    bool SetAutoReconnect(bool on)
    {
        return Value(Change(on ? kAutoReconnect : 0, on ? 0 : kAutoReconnect)).IsAutoReconnect();
    }
    void SetPolling(bool on) { Change(on ? kPolling : 0, on ? 0 : kPolling); }
    void RecordPollingProbe(HRESULT result)
    {
        Change(kPollingProbed | uint64_t{static_cast<uint32_t>(result)} << 32, kProbeResultMask);
    }
    // The connection state the engine reports next.
    void EnterConnection(Connection next) { Change(next, kConnectionMask); }
    // The worker reached the device it waited for (or had lost): connected, and no longer waiting.
    void EnterReconnected(bool wasAwaited) { Change(kConnected, kConnectionMask | (wasAwaited ? kDeviceAwaited : 0)); }

private:
    static constexpr uint64_t kConnectionMask = 0x3;
    static constexpr uint64_t kInitialized = 1 << 2;
    static constexpr uint64_t kOffline = 1 << 3;
    static constexpr uint64_t kWorkerStopped = 1 << 4;
    static constexpr uint64_t kConnecting = 1 << 5;
    static constexpr uint64_t kDeviceAwaited = 1 << 6;
    static constexpr uint64_t kAutoReconnect = 1 << 7;
    static constexpr uint64_t kPolling = 1 << 8;
    static constexpr uint64_t kPollingProbed = 1 << 9;
    static constexpr uint64_t kProbeResultMask = uint64_t{0xFFFFFFFF} << 32;

    // Clears, then sets, the given bits in one step; the word before.
    uint64_t Change(uint64_t set, uint64_t clear)
    {
        uint64_t old = m_word.load();
        while (!m_word.compare_exchange_weak(old, (old & ~clear) | set)) {
        }
        return old;
    }

    // A new engine is disconnected and has no worker running.
    std::atomic<uint64_t> m_word{kWorkerStopped};
};

} // namespace KX
