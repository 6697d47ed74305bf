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

template <class T>
TThreadPool<T>::TThreadPool(int workerCount, int queueThreaderPriority)
    : m_workerCount(workerCount > 0 ? workerCount : 0), m_eventCount(m_workerCount.load()),
      m_workers(std::make_unique<T[]>(static_cast<size_t>(m_eventCount))),
      m_freeWorkerEvents(std::make_unique<EventPool>(m_eventCount)), m_queueThreaderIdle(new LEvent()),
      m_queueThreaderPriority(queueThreaderPriority)
{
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
    if (target.RefreshBusy())
        return false;
    target.SetName(worker ? worker->ToString() : StringT<char16_t, char>());
    return Succeeded(target.Trigger(worker, parameter, m_freeWorkerEvents->GetEvent(index), priority));
}

template <class T>
int TThreadPool<T>::TryDispatch(const RCPtr<LThreadWorker>& worker, const RCPtr<LRefCountedObject>& parameter,
                                int priority)
{
    for (int i = 0; i < m_workerCount.load(); ++i) {
        MutexGuard guard(&m_lock);
        // A single worker never lets a new item pass queued ones.
        if (!m_work.empty() && m_workerCount.load() == 1)
            return -1;
        if (HandTo(i, worker, parameter, priority))
            return i;
    }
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
    if (TryDispatch(worker, parameter, priority) >= 0)
        return;
    if (m_workerCount.load() <= 0)
        return;
    RCPtr<LWorkerParams> item = LWorkerParams::Create(worker, parameter, priority);
    MutexGuard guard(&m_lock);
    bool wasEmpty = m_work.empty();
    Insert(item);
    if (!wasEmpty)
        return;
    // The queue threader's previous pass has ended once its idle event is set.
    m_queueThreaderIdle->Wait(INFINITE);
    RCPtr<TThreadPool> self(this);
    m_queueThreader.Trigger(self, self, m_queueThreaderIdle, m_queueThreaderPriority);
}

template <class T>
int TThreadPool<T>::Run(const RCPtr<LRefCountedObject>&)
{
    for (;;) {
        int index = m_freeWorkerEvents->WaitAny(INFINITE);
        MutexGuard guard(&m_lock);
        if (m_work.empty())
            return 0;
        // A failed wait names no worker.
        if (index < 0 || index >= m_eventCount)
            continue;
        if (m_workers[index].RefreshBusy())
            continue;
        RCPtr<LWorkerParams> item = m_work.back();
        m_work.pop_back();
        HandTo(index, item->m_worker, item->m_parameter, item->m_priority);
        if (m_work.empty())
            return 0;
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
