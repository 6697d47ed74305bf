#pragma once
// A named pool of workers with a priority-ordered list of waiting work items. A worker that
// finishes an item takes the next waiting one itself, so a backlog costs no thread hand-off per
// item; a queue threader hands waiting items to workers that went idle. Only
// T = RetriggerableThreader exists.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/System/EventPool.h"
#include "KXFramework/System/Mutex.h"
#include "KXFramework/System/RetriggerableThreader.h"
#include "KXFramework/System/ThreadWorker.h"

namespace KX {

template <class T>
class TThreadPool : public LThreadWorker {
public:
    // One waiting work item; its storage comes from a locked reuse pool.
    class LWorkerParams : public LRefCountedObject {
    public:
        static RCPtr<LWorkerParams> Create(const RCPtr<LThreadWorker>& worker,
                                           const RCPtr<LRefCountedObject>& parameter, int priority);
        static void* operator new(std::size_t size);
        static void operator delete(void* block);

        RCPtr<LThreadWorker> m_worker;
        RCPtr<LRefCountedObject> m_parameter;
        int m_priority = 0;

    protected:
        ~LWorkerParams() override = default;
    };

    TThreadPool(int workerCount, int queueThreaderPriority);

    // Runs the item now on an idle worker or queues it by priority (the higher first, the older
    // first among equals); a stopped pool drops it. Returns at once.
    void QueueWork(const RCPtr<LThreadWorker>& worker, const RCPtr<LRefCountedObject>& parameter, int priority);
    // Ends all threads; later work is dropped.
    void Stop();

    StringT<char16_t, char> ToString() const override;
    void SetName(const StringT<char16_t, char>& name);
    int GetWorkerCount() const noexcept { return m_workerCount.load(); }
    size_t GetQueuedCount();
    // Times the queue threader woke while waiting for a free worker and found none signalled.
    uint32_t GetIdleWakeCount() const noexcept { return m_freeWorkerEvents->GetIdleWakeCount(); }
    // Times the queue threader began waiting for a free worker.
    uint32_t GetPassWaitCount() const noexcept { return m_passWaits.load(); }

    // The queue threader's pass: hands out queued items as workers become free.
    int Run(const RCPtr<LRefCountedObject>& parameter) override;

protected:
    ~TThreadPool() override;
    // Under the lock: whether the worker's thread is still running an item. A worker that has
    // drained the queue stays busy for a moment before its thread goes idle; tests hold a worker
    // in that moment through this.
    virtual bool IsWorkerBusy(int index) { return m_workers[index].RefreshBusy(); }

private:
    class LSlotRunner;
    // What a worker runs next; guarded by the pool lock. A draining worker takes waiting items
    // itself until none is left.
    struct WorkerSlot {
        RCPtr<LThreadWorker> worker;
        RCPtr<LRefCountedObject> parameter;
        int priority = 0;
        bool draining = false;
    };

    // On the worker's own thread: the item handed to it, then every waiting one.
    int RunSlot(int index);
    RCPtr<LWorkerParams> TakeNext(); // under the lock
    bool IsAnyWorkerDraining() const; // under the lock
    int EndPass();                    // under the lock
    int FindFreeWorker();             // under the lock; -1 when every worker is busy
    // Under the lock: hands waiting items to free workers; true when the pass may end (nothing
    // waits, or the pool stops), false when every worker is busy.
    bool HandOutWaitingWork();
    // Under the lock: the index of the worker the item was handed to, or -1.
    int TryDispatch(const RCPtr<LThreadWorker>& worker, const RCPtr<LRefCountedObject>& parameter, int priority);
    bool HandTo(int index, const RCPtr<LThreadWorker>& worker, const RCPtr<LRefCountedObject>& parameter,
                int priority);
    void Insert(const RCPtr<LWorkerParams>& item);

    std::atomic<int32_t> m_workerCount;
    const int m_eventCount;
    std::unique_ptr<T[]> m_workers;
    std::unique_ptr<WorkerSlot[]> m_slots;
    std::vector<RCPtr<LThreadWorker>> m_runners;
    std::unique_ptr<EventPool> m_freeWorkerEvents;
    StringT<char16_t, char> m_name;
    T m_queueThreader;
    RCPtr<LEvent> m_queueThreaderIdle;
    // Ascending priority: the last item is the next to run; equal priorities queue at their
    // front, which a deque takes without moving the rest.
    std::deque<RCPtr<LWorkerParams>> m_work;
    Mutex m_lock;
    // A queue threader pass is triggered or running and has not yet decided to end.
    bool m_passActive = false;
    std::atomic<uint32_t> m_passWaits{0};
    int m_queueThreaderPriority;
};

extern template class TThreadPool<RetriggerableThreader>;

} // namespace KX
