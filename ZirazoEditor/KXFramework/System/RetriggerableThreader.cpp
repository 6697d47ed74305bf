#include "KXFramework/System/RetriggerableThreader.h"

namespace KX {

RetriggerableThreader::RetriggerableThreader(const StringT<char16_t, char>& name)
    : m_thread(&RetriggerableThreader::ThreadLoop, this), m_name(name)
{
    m_thread.SetPriorityBoost(false);
}

RetriggerableThreader::~RetriggerableThreader()
{
    m_alive->store(false);
    Stop();
}

// A threader that was never triggered is joined too, while its members still exist: the join
// starts its thread, whose loop runs its start and end hooks around no item and ends. A thread
// left suspended would never end, and its owner's join would wait out the whole limit.
void RetriggerableThreader::Stop()
{
    m_stop.store(true);
    if (m_started.load())
        m_trigger.Set();
    m_thread.Join(kThreadJoinLimitMs);
}

bool RetriggerableThreader::RefreshBusy()
{
    if (m_busy.load() && m_thread.HasFinished())
        m_busy.store(false);
    return m_busy.load();
}

HRESULT RetriggerableThreader::Hand(const RCPtr<LThreadWorker>& worker, const RCPtr<LRefCountedObject>& parameter,
                                    const RCPtr<LEvent>& doneEvent, int priority)
{
    if (m_stop.load())
        return E_FAIL;
    RefreshBusy();
    bool idle = false;
    if (!m_busy.compare_exchange_strong(idle, true))
        return E_FAIL;
    if (!m_started.exchange(true))
        m_thread.Start();
    m_thread.SetPriority(priority);
    m_worker = worker;
    m_parameter = parameter;
    m_doneEvent = doneEvent;
    if (m_doneEvent)
        m_doneEvent->Reset();
    if (m_trigger.Set())
        return S_OK;
    m_busy.store(false);
    return E_FAIL;
}

HRESULT RetriggerableThreader::Trigger(const RCPtr<LThreadWorker>& worker, const RCPtr<LRefCountedObject>& parameter,
                                       const RCPtr<LEvent>& doneEvent, int priority)
{
    return Hand(worker, parameter, doneEvent, priority);
}

HRESULT RetriggerableThreader::Trigger(const RCPtr<LThreadWorker>& worker, const RCPtr<LRefCountedObject>& parameter,
                                       int priority)
{
    return Hand(worker, parameter, RCPtr<LEvent>(), priority);
}

StringT<char16_t, char> RetriggerableThreader::ToString() const
{
    FastMutexGuard guard(&m_nameLock);
    return m_name;
}

void RetriggerableThreader::SetName(const StringT<char16_t, char>& name)
{
    FastMutexGuard guard(&m_nameLock);
    m_name = name;
}

uint32_t RetriggerableThreader::ThreadLoop(void* parameter)
{
    static_cast<RetriggerableThreader*>(parameter)->Loop();
    return 0;
}

void RetriggerableThreader::Loop()
{
    std::shared_ptr<std::atomic<bool>> alive = m_alive;
    OnThreadStart();
    while (!m_stop.load()) {
        m_trigger.Wait(INFINITE);
        RunOne();
        if (!alive->load())
            return;
    }
    OnThreadEnd();
}

void RetriggerableThreader::RunOne()
{
    if (!m_busy.load())
        return;
    RCPtr<LThreadWorker> worker = std::move(m_worker);
    RCPtr<LRefCountedObject> parameter = std::move(m_parameter);
    if (!m_stop.load() && worker)
        m_result.store(worker->Run(parameter));
    RCPtr<LEvent> done = std::move(m_doneEvent);
    // Idle before the signal, so whoever the signal wakes finds the threader free.
    m_busy.store(false);
    if (done)
        done->Set();
    // The item's references go last: dropping them may end the object that owns this threader.
    parameter = nullptr;
    worker = nullptr;
}

} // namespace KX
