#pragma once
// One thread that runs its worker after every wait on a gate event: when the gate is set or the
// wait's time-out passes. The owner drives it only by setting the gate.

#include <atomic>

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/System/LEvent.h"
#include "KXFramework/System/Thread.h"
#include "KXFramework/System/ThreadWorker.h"

namespace KX {

class LEventGatedThreader : public virtual LRefCountedObject {
public:
    LEventGatedThreader(const RCPtr<LEvent>& gate, const RCPtr<LThreadWorker>& worker,
                        const RCPtr<LRefCountedObject>& parameter, uint32_t timeoutMs, int priority);

    bool IsRunning() const noexcept { return m_running.load(); }
    // 0 when the gate was set, 258 when the time-out passed.
    uint32_t GetLastWaitResult() const noexcept { return m_lastWaitResult.load(); }

protected:
    // Stops, opens the gate and joins.
    ~LEventGatedThreader() override;

private:
    static uint32_t ThreadLoop(void* parameter);
    void Loop();

    Thread m_thread;
    RCPtr<LEvent> m_gate;
    std::atomic<bool> m_stop{false};
    RCPtr<LThreadWorker> m_worker;
    RCPtr<LRefCountedObject> m_parameter;
    uint32_t m_timeoutMs;
    std::atomic<uint32_t> m_lastWaitResult{0};
    std::atomic<bool> m_running{false};
};

} // namespace KX
