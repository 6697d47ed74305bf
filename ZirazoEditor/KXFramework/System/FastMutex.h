#pragma once
// A lock for short, hot sections: uncontended Lock and Unlock are one atomic exchange each and
// no system call. Not re-entrant: the holder must not lock it again.

#include "KXFramework/System/Event.h"

#include <atomic>

namespace KX {

class FastMutex {
public:
    FastMutex() : m_waitEvent(true) {}
    FastMutex(const FastMutex&) = delete;
    FastMutex& operator=(const FastMutex&) = delete;

    void Lock()
    {
        if (m_lockWord.exchange(kHeld) == kFree)
            return;
        LockContended();
    }
    void Unlock()
    {
        if (m_lockWord.exchange(kFree) == kContended)
            m_waitEvent.Set();
    }

    // 0 free, 1 held, 2 held with possible sleepers.
    int32_t GetLockWord() const { return m_lockWord.load(); }

private:
    static constexpr int32_t kFree = 0;
    static constexpr int32_t kHeld = 1;
    static constexpr int32_t kContended = 2;

    void LockContended();

    std::atomic<int32_t> m_lockWord{kFree};
    Event m_waitEvent;
};

class FastMutexGuard {
public:
    explicit FastMutexGuard(FastMutex* mutex) : m_mutex(mutex)
    {
        if (m_mutex)
            m_mutex->Lock();
    }
    FastMutexGuard(const FastMutexGuard&) = delete;
    FastMutexGuard& operator=(const FastMutexGuard&) = delete;
    ~FastMutexGuard()
    {
        if (m_mutex)
            m_mutex->Unlock();
    }

private:
    FastMutex* m_mutex;
};

} // namespace KX
