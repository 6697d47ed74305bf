#pragma once
// A first-in first-out ring of counted pointers under an owner-given lock. One slot always stays
// empty; a full ring grows by one slot, and the queued items keep their order.

#include <cstdint>
#include <deque>
#include <utility>

#include "KXFramework/ObjectBase/RCPtr.h"

namespace KX {

// Throws the runtime error of a dequeue from an empty ring; instanceName names the instance. The
// text names the line the framework's error reports have always carried for this throw, so logs
// and the tools that read them do not change when this header is edited.
[[noreturn]] void ThrowEmptyQueue(const char* instanceName);

// The ring is kept as a first-in first-out list plus its slot count: the count follows the ring
// rule exactly (S slots hold S - 1 items, a full ring gains one slot), while no post ever moves
// the items already queued, so posting and draining stay linear however far the UI lags.
template <class T, uint32_t N, class M>
class RCPtrQueue {
public:
    // instanceName is how errors name this instance, e.g. "KX::RCPtrQueue<class KX::LNotification,256,class KX::Mutex>".
    RCPtrQueue(M* lock, const char* instanceName) : m_slotCount(N), m_lock(lock), m_instanceName(instanceName) {}

    // The number of queued items afterwards.
    uint32_t Enqueue(const RCPtr<T>& item)
    {
        Guard guard(m_lock);
        if (m_slotCount == 0)
            m_slotCount = 2;
        if (CountLocked() == m_slotCount - 1)
            ++m_slotCount;
        m_items.push_back(item);
        return CountLocked();
    }

    // The oldest item; throws on an empty ring.
    RCPtr<T> Dequeue()
    {
        if (GetCount() < 1)
            ThrowEmptyQueue(m_instanceName);
        Guard guard(m_lock);
        RCPtr<T> item = std::move(m_items.front());
        m_items.pop_front();
        return item;
    }

    uint32_t GetCount() const
    {
        Guard guard(m_lock);
        return CountLocked();
    }

    uint32_t GetSlotCount() const
    {
        Guard guard(m_lock);
        return m_slotCount;
    }

private:
    class Guard {
    public:
        explicit Guard(M* lock) : m_lock(lock) { if (m_lock) m_lock->Lock(); }
        ~Guard() { if (m_lock) m_lock->Unlock(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
    private:
        M* m_lock;
    };

    uint32_t CountLocked() const noexcept { return static_cast<uint32_t>(m_items.size()); }

    std::deque<RCPtr<T>> m_items;
    uint32_t m_slotCount;
    M* m_lock;
    const char* m_instanceName;
};

} // namespace KX
