/*
 * Runs a worker on its own thread, once after each wait on the gate, from construction until
 * destruction. The constructor starts the thread and Loop does the waiting and running; the
 * destructor and Loop meet through the atomic stop flag.
 */
#include "KXFramework/System/EventGatedThreader.h"

namespace KX {

LEventGatedThreader::LEventGatedThreader(const RCPtr<LEvent>& gate, const RCPtr<LThreadWorker>& worker,
                                         const RCPtr<LRefCountedObject>& parameter, uint32_t timeoutMs,
                                         int priority)
    : m_thread(&LEventGatedThreader::ThreadLoop, this), m_gate(gate), m_worker(worker), m_parameter(parameter),
      m_timeoutMs(timeoutMs)
{
    m_thread.SetPriority(priority);
    m_thread.SetPriorityBoost(false);
    // Started last, once the members Loop reads are set.
    m_thread.Start();
}

LEventGatedThreader::~LEventGatedThreader()
{
    // The flag must be stored before the gate opens, so that the woken loop sees it and leaves
    // without another run.
    m_stop.store(true);
    if (m_gate)
        m_gate->Set();
    m_thread.Join(kThreadJoinLimitMs);
    m_worker = nullptr;
    m_parameter = nullptr;
    m_gate = nullptr;
}

uint32_t LEventGatedThreader::ThreadLoop(void* parameter)
{
    static_cast<LEventGatedThreader*>(parameter)->Loop();
    return 0;
}

void LEventGatedThreader::Loop()
{
    if (m_worker)
        m_worker->OnThreadStart();
    while (!m_stop.load()) {
        m_lastWaitResult.store(m_gate ? m_gate->Wait(m_timeoutMs) : WAIT_TIMEOUT);
        if (m_stop.load())
            break;
        if (m_worker) {
            m_running.store(true);
            m_worker->Run(m_parameter);
            m_running.store(false);
        }
    }
    if (m_worker)
        m_worker->OnThreadEnd();
}

} // namespace KX
