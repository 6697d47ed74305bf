/*
 * Runs queued work on one thread, which sleeps on m_ready until an item arrives or the destructor
 * sets m_stopping. The worker pointer is not owned, so a worker must outlive its queued items.
 */
#include "KXFramework/Midi/MidiCapturePool.h"

#include <algorithm>

namespace KX {

MidiCapturePool::MidiCapturePool(std::string name, int priority)
    : m_name(std::move(name)), m_priority(priority), m_thread([this] { Loop(); })
{
}

MidiCapturePool::~MidiCapturePool()
{
    {
        // Set under the lock, or the thread could test the condition, miss the notification and
        // sleep on.
        std::lock_guard guard(m_lock);
        m_stopping = true;
    }
    m_ready.notify_all();
    m_thread.join();
}

HRESULT MidiCapturePool::QueueWork(IMidiCaptureWorker* worker, const RCPtr<LRefCountedObject>& parameter,
                                   int priority)
{
    if (!worker)
        return E_INVALIDARG;
    {
        std::lock_guard guard(m_lock);
        if (m_stopping)
            return E_FAIL;
        // The thread takes from the back, so a newcomer goes in front of its equals: adding 10 to
        // 5, 10, 10 puts it second, to run after both older tens.
        const auto place = std::find_if(m_items.begin(), m_items.end(),
                                        [&](const Item& item) { return item.priority >= priority; });
        m_items.insert(place, Item{worker, parameter, priority});
    }
    m_ready.notify_one();
    return S_OK;
}

void MidiCapturePool::Loop()
{
    std::unique_lock guard(m_lock);
    for (;;) {
        m_ready.wait(guard, [this] { return m_stopping || !m_items.empty(); });
        if (m_stopping)
            break;
        Item item = std::move(m_items.back());
        m_items.pop_back();
        guard.unlock();
        item.worker->Run(item.parameter);
        // Released before the lock is taken again, so that a destructor run by it cannot block
        // QueueWork.
        item.parameter = nullptr;
        guard.lock();
    }
    // Dropped parameters are likewise released after the unlock.
    std::deque<Item> dropped;
    dropped.swap(m_items);
    guard.unlock();
}

} // namespace KX
