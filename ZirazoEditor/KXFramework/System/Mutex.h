#pragma once
// The general lock of the framework: re-entrant for the thread that holds it.

#include <mutex>

namespace KX {

class Mutex {
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;
    virtual ~Mutex();

    void Lock() { m_section.lock(); }
    void Unlock() { m_section.unlock(); }

private:
    std::recursive_mutex m_section;
};

// Holds a Mutex for one scope, so an exception leaving the scope still unlocks it. A null mutex
// (its lazy creation failed) is tolerated and guards nothing.
class MutexGuard {
public:
    explicit MutexGuard(Mutex* mutex) : m_mutex(mutex)
    {
        if (m_mutex)
            m_mutex->Lock();
    }
    MutexGuard(const MutexGuard&) = delete;
    MutexGuard& operator=(const MutexGuard&) = delete;
    ~MutexGuard()
    {
        if (m_mutex)
            m_mutex->Unlock();
    }

private:
    Mutex* m_mutex;
};

} // namespace KX
