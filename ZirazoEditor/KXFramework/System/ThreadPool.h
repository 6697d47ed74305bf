#pragma once
// A named pool of workers with a priority-ordered list of waiting work items and a queue threader
// that hands them to workers as they become free. Only T = RetriggerableThreader exists.

#include <atomic>
#include <cstdint>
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

    // The queue threader's pass: hands out queued items as workers become free.
    int Run(const RCPtr<LRefCountedObject>& parameter) override;

protected:
    ~TThreadPool() override;

private:
    int TryDispatch(const RCPtr<LThreadWorker>& worker, const RCPtr<LRefCountedObject>& parameter, int priority);
    bool HandTo(int index, const RCPtr<LThreadWorker>& worker, const RCPtr<LRefCountedObject>& parameter,
                int priority);
    void Insert(const RCPtr<LWorkerParams>& item);

    std::atomic<int32_t> m_workerCount;
    const int m_eventCount;
    std::unique_ptr<T[]> m_workers;
    std::unique_ptr<EventPool> m_freeWorkerEvents;
    StringT<char16_t, char> m_name;
    T m_queueThreader;
    RCPtr<LEvent> m_queueThreaderIdle;
    // Ascending priority: the last item is the next to run.
    std::vector<RCPtr<LWorkerParams>> m_work;
    Mutex m_lock;
    int m_queueThreaderPriority;
};

extern template class TThreadPool<RetriggerableThreader>;

} // namespace KX
