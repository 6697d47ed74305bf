#pragma once
// A first-in first-out ring of counted pointers under an owner-given lock. One slot always stays
// empty; a full ring grows by one slot at its read index, so the queued items keep their order.

#include <cstdint>
#include <vector>

#include "KXFramework/ObjectBase/RCPtr.h"

namespace KX {

// Throws the runtime error of a dequeue from an empty ring; instanceName names the instance.
[[noreturn]] void ThrowEmptyQueue(const char* instanceName, int line);

template <class T, uint32_t N, class M>
class RCPtrQueue {
public:
    // instanceName is how errors name this instance, e.g. "KX::RCPtrQueue<class KX::LNotification,256,class KX::Mutex>".
    RCPtrQueue(M* lock, const char* instanceName) : m_slots(N), m_lock(lock), m_instanceName(instanceName)
    {
        m_slots.reserve(N);
    }

    // The number of queued items afterwards.
    uint32_t Enqueue(const RCPtr<T>& item)
    {
        Guard guard(m_lock);
        if (m_slots.empty()) {
            m_slots.resize(2);
            m_write = m_read = 0;
        }
        if (CountLocked() == SlotCount() - 1)
            Grow();
        m_slots[m_write] = item;
        m_write = (m_write + 1) % SlotCount();
        return CountLocked();
    }

    // The oldest item; throws on an empty ring.
    RCPtr<T> Dequeue()
    {
        if (GetCount() < 1)
            ThrowEmptyQueue(m_instanceName, __LINE__);
        Guard guard(m_lock);
        RCPtr<T> item = m_slots[m_read];
        m_slots[m_read] = RCPtr<T>();
        m_read = (m_read + 1) % SlotCount();
        return item;
    }

    uint32_t GetCount() const
    {
        Guard guard(m_lock);
        return m_slots.empty() ? 0 : CountLocked();
    }

    uint32_t GetSlotCount() const
    {
        Guard guard(m_lock);
        return SlotCount();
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

    uint32_t SlotCount() const noexcept { return static_cast<uint32_t>(m_slots.size()); }

    uint32_t CountLocked() const noexcept
    {
        int64_t count = static_cast<int64_t>(m_write) - static_cast<int64_t>(m_read);
        return static_cast<uint32_t>(count < 0 ? count + SlotCount() : count);
    }

    // Storage grows in whole blocks of N slots, so a grown ring reallocates once per N posts.
    void Grow()
    {
        if (m_slots.size() == m_slots.capacity())
            m_slots.reserve(m_slots.size() + N);
        if (m_write > m_read)
            ++m_write;
        m_slots.insert(m_slots.begin() + m_read, RCPtr<T>());
        m_read = (m_read + 1) % SlotCount();
    }

    std::vector<RCPtr<T>> m_slots;
    uint32_t m_write = 0;
    uint32_t m_read = 0;
    M* m_lock;
    const char* m_instanceName;
};

} // namespace KX
