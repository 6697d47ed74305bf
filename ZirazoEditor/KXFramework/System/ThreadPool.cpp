#include "KXFramework/System/ThreadPool.h"

#include "KXFramework/Utilities/Storage/ReuseAllocator.h"

namespace KX {

namespace {

constexpr char16_t kQueueThreaderName[] = u"LThreadPool::mQueueThreader";
constexpr char16_t kUnnamedPool[] = u"Unnamed ThreadPool";

using WorkItem = TThreadPool<RetriggerableThreader>::LWorkerParams;

// Never destroyed: work items may still be released while static objects are torn down.
ReuseAllocator<WorkItem, 1>& GetWorkItemPool()
{
    static auto* pool = new ReuseAllocator<WorkItem, 1>(true);
    return *pool;
}

} // namespace

template <class T>
void* TThreadPool<T>::LWorkerParams::operator new(std::size_t size)
{
    return GetWorkItemPool().Alloc(size);
}

template <class T>
void TThreadPool<T>::LWorkerParams::operator delete(void* block)
{
    GetWorkItemPool().Free(block);
}

template <class T>
RCPtr<typename TThreadPool<T>::LWorkerParams> TThreadPool<T>::LWorkerParams::Create(
    const RCPtr<LThreadWorker>& worker, const RCPtr<LRefCountedObject>& parameter, int priority)
{
    RCPtr<LWorkerParams> item(new LWorkerParams());
    item->m_worker = worker;
    item->m_parameter = parameter;
    item->m_priority = priority;
    return item;
}

// Runs on a worker thread. It is handed the pool itself as the parameter, so the pool outlives
// the whole pass; should that be its last reference, it goes after the pass, as the threader
// expects of any item.
template <class T>
class TThreadPool<T>::LSlotRunner : public LThreadWorker {
public:
    explicit LSlotRunner(int index) : m_index(index) {}
    int Run(const RCPtr<LRefCountedObject>& parameter) override
    {
        auto* pool = dynamic_cast<TThreadPool<T>*>(parameter.Get());
        return pool != nullptr ? pool->RunSlot(m_index) : 0;
    }

protected:
    ~LSlotRunner() override = default;

private:
    const int m_index;
};

template <class T>
TThreadPool<T>::TThreadPool(int workerCount, int queueThreaderPriority)
    : m_workerCount(workerCount > 0 ? workerCount : 0), m_eventCount(m_workerCount.load()),
      m_workers(std::make_unique<T[]>(static_cast<size_t>(m_eventCount))),
      m_slots(std::make_unique<WorkerSlot[]>(static_cast<size_t>(m_eventCount))),
      m_freeWorkerEvents(std::make_unique<EventPool>(m_eventCount)), m_queueThreaderIdle(new LEvent()),
      m_queueThreaderPriority(queueThreaderPriority)
{
    for (int i = 0; i < m_eventCount; ++i)
        m_runners.emplace_back(new LSlotRunner(i));
    m_queueThreaderIdle->Set();
    m_queueThreader.SetName(kQueueThreaderName);
}

template <class T>
TThreadPool<T>::~TThreadPool()
{
    Stop();
}

template <class T>
bool TThreadPool<T>::HandTo(int index, const RCPtr<LThreadWorker>& worker, const RCPtr<LRefCountedObject>& parameter,
                            int priority)
{
    T& target = m_workers[index];
    WorkerSlot& slot = m_slots[index];
    if (slot.draining || IsWorkerBusy(index))
        return false;
    target.SetName(worker ? worker->ToString() : StringT<char16_t, char>());
    slot = WorkerSlot{worker, parameter, priority, true};
    if (Succeeded(target.Trigger(m_runners[index], RCPtr<LRefCountedObject>(this), m_freeWorkerEvents->GetEvent(index),
                                 priority)))
        return true;
    slot = WorkerSlot{};
    return false;
}

template <class T>
RCPtr<typename TThreadPool<T>::LWorkerParams> TThreadPool<T>::TakeNext()
{
    RCPtr<LWorkerParams> item = m_work.back();
    m_work.pop_back();
    return item;
}

template <class T>
int TThreadPool<T>::RunSlot(int index)
{
    int result = 0;
    for (;;) {
        RCPtr<LThreadWorker> worker;
        RCPtr<LRefCountedObject> parameter;
        {
            MutexGuard guard(&m_lock);
            WorkerSlot& slot = m_slots[index];
            worker = std::move(slot.worker);
            parameter = std::move(slot.parameter);
        }
        if (worker && m_workerCount.load() > 0)
            result = worker->Run(parameter);
        // The item's references go outside the lock: dropping them may run any destructor.
        const LThreadWorker* previous = worker.Get();
        parameter = nullptr;
        worker = nullptr;
        MutexGuard guard(&m_lock);
        WorkerSlot& slot = m_slots[index];
        if (m_work.empty() || m_workerCount.load() <= 0) {
            slot.draining = false;
            return result;
        }
        RCPtr<LWorkerParams> item = TakeNext();
        if (item->m_priority != slot.priority)
            m_workers[index].GetThread().SetPriority(item->m_priority);
        if (item->m_worker.Get() != previous)
            m_workers[index].SetName(item->m_worker ? item->m_worker->ToString() : StringT<char16_t, char>());
        slot.worker = item->m_worker;
        slot.parameter = item->m_parameter;
        slot.priority = item->m_priority;
    }
}

template <class T>
int TThreadPool<T>::TryDispatch(const RCPtr<LThreadWorker>& worker, const RCPtr<LRefCountedObject>& parameter,
                                int priority)
{
    // A single worker never lets a new item pass queued ones.
    if (!m_work.empty() && m_workerCount.load() == 1)
        return -1;
    for (int i = 0; i < m_workerCount.load(); ++i)
        if (HandTo(i, worker, parameter, priority))
            return i;
    return -1;
}

template <class T>
void TThreadPool<T>::Insert(const RCPtr<LWorkerParams>& item)
{
    auto position = m_work.begin();
    while (position != m_work.end() && (*position)->m_priority < item->m_priority)
        ++position;
    m_work.insert(position, item);
}

template <class T>
void TThreadPool<T>::QueueWork(const RCPtr<LThreadWorker>& worker, const RCPtr<LRefCountedObject>& parameter,
                               int priority)
{
    {
        // The hand-off and the queueing are one step: no worker can go idle, and no pass end,
        // between a refused hand-off and the item's arrival in the queue.
        MutexGuard guard(&m_lock);
        if (m_workerCount.load() <= 0 || TryDispatch(worker, parameter, priority) >= 0)
            return;
        Insert(LWorkerParams::Create(worker, parameter, priority));
        // A draining worker takes the item itself, and a running pass sees it: nobody to wake.
        if (IsAnyWorkerDraining() || m_passActive)
            return;
        m_passActive = true;
    }
    // The previous pass has decided to end; its idle event is set once it has.
    m_queueThreaderIdle->Wait(INFINITE);
    RCPtr<TThreadPool> self(this);
    if (Failed(m_queueThreader.Trigger(self, self, m_queueThreaderIdle, m_queueThreaderPriority))) {
        MutexGuard guard(&m_lock);
        m_passActive = false;
        // The refused pass never ran, so the signal taken above is given back for the next one.
        m_queueThreaderIdle->Set();
    }
}

template <class T>
bool TThreadPool<T>::IsAnyWorkerDraining() const
{
    for (int i = 0; i < m_eventCount; ++i)
        if (m_slots[i].draining)
            return true;
    return false;
}

template <class T>
int TThreadPool<T>::FindFreeWorker()
{
    for (int i = 0; i < m_eventCount; ++i)
        if (!m_slots[i].draining && !IsWorkerBusy(i))
            return i;
    return -1;
}

template <class T>
int TThreadPool<T>::EndPass()
{
    m_passActive = false;
    return 0;
}

template <class T>
bool TThreadPool<T>::HandOutWaitingWork()
{
    while (!m_work.empty()) {
        const int index = FindFreeWorker();
        if (index < 0)
            return false;
        RCPtr<LWorkerParams> item = TakeNext();
        if (HandTo(index, item->m_worker, item->m_parameter, item->m_priority))
            continue;
        // Only a stopping pool refuses a free worker; the item stays first in line meanwhile.
        m_work.push_back(item);
        return m_workerCount.load() <= 0;
    }
    return true;
}

template <class T>
int TThreadPool<T>::Run(const RCPtr<LRefCountedObject>&)
{
    for (;;) {
        {
            MutexGuard guard(&m_lock);
            if (HandOutWaitingWork())
                return EndPass();
        }
        // Every worker was draining or on its way to idle when looked at under the lock, and each
        // signals once it is free: a signal set since then wakes this wait, and one taken back by
        // a direct hand-off is given again when that worker has drained the queue. The signal
        // only wakes the pass; which worker is free is read from the workers themselves.
        m_passWaits.fetch_add(1);
        m_freeWorkerEvents->WaitAny(INFINITE);
    }
}

template <class T>
void TThreadPool<T>::Stop()
{
    m_workerCount.exchange(0);
    {
        MutexGuard guard(&m_lock);
        m_work.clear();
    }
    m_queueThreader.Stop();
    for (int i = m_eventCount; i-- > 0;)
        m_workers[i].Stop();
}

template <class T>
StringT<char16_t, char> TThreadPool<T>::ToString() const
{
    return m_name.IsEmpty() ? StringT<char16_t, char>(kUnnamedPool) : m_name;
}

template <class T>
void TThreadPool<T>::SetName(const StringT<char16_t, char>& name)
{
    m_name = name;
}

template <class T>
size_t TThreadPool<T>::GetQueuedCount()
{
    MutexGuard guard(&m_lock);
    return m_work.size();
}

template class TThreadPool<RetriggerableThreader>;

} // namespace KX
