/*
 * Starts a std::thread at once but holds it at a gate until its owner decides whether the function
 * runs. Owner and thread share one block with the body, the gate flags and the exit code, while
 * the thread object belongs to the owner alone. Release opens the gate with run set; the
 * destructor opens a gate that is still closed with run clear, then joins. A failed creation
 * leaves the handle null, which is what IsValid reports.
 */
#include "KXFramework/Platform/System/NativeThread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <pthread.h>
#include <sched.h>

namespace KX::Platform {

// What the running thread and its owner share; the thread keeps its own reference, so a detached
// thread never touches freed memory.
struct NativeThread::Shared {
    Body body;
    std::mutex gateLock;
    std::condition_variable gate;
    bool released = false;
    bool run = false;
    std::atomic<uint32_t> exitCode{0};
};

struct NativeThread::Handle {
    std::thread thread;
    bool realTime = false;
};

void NativeThread::Entry(std::shared_ptr<Shared> shared)
{
    Body body;
    bool run = false;
    {
        std::unique_lock<std::mutex> lock(shared->gateLock);
        shared->gate.wait(lock, [&shared] { return shared->released; });
        run = shared->run;
        // Moves the body into a local, so what it captured goes when Entry returns and not with
        // the shared block, which the owner may keep much longer.
        body.swap(shared->body);
    }
    if (run)
        shared->exitCode.store(body());
}

NativeThread::NativeThread(Function function, void* parameter)
    : NativeThread(Body([function, parameter] { return function(parameter); }))
{
}

NativeThread::NativeThread(Body body) : m_shared(std::make_shared<Shared>()), m_handle(std::make_unique<Handle>())
{
    m_shared->body = std::move(body);
    try {
        m_handle->thread = std::thread(&NativeThread::Entry, m_shared);
    } catch (const std::system_error&) {
        // The shared block outlives the failed start, so the body is dropped here to free what it
        // holds.
        m_shared->body = nullptr;
        m_handle.reset();
    }
}

NativeThread::~NativeThread()
{
    if (!m_handle || !m_handle->thread.joinable())
        return;
    // A thread cannot join itself, so an owner destroyed on its own thread detaches it; the
    // reference Entry holds keeps the shared block alive until the thread ends.
    if (m_handle->thread.get_id() == std::this_thread::get_id()) {
        m_handle->thread.detach();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_shared->gateLock);
        // Only a gate that is still closed is told not to run; after Release, run stays true and
        // the join below waits for the function to end.
        if (!m_shared->released) {
            m_shared->released = true;
            m_shared->run = false;
        }
    }
    m_shared->gate.notify_all();
    m_handle->thread.join();
}

bool NativeThread::IsValid() const noexcept
{
    return m_handle != nullptr;
}

void NativeThread::Release()
{
    if (!m_handle)
        return;
    {
        std::lock_guard<std::mutex> lock(m_shared->gateLock);
        if (m_shared->released)
            return;
        m_shared->released = true;
        m_shared->run = true;
    }
    m_shared->gate.notify_all();
}

bool NativeThread::SetPriority(int priority)
{
    if (!m_handle || !m_handle->thread.joinable())
        return false;
    switch (priority) {
    case kThreadPriorityLowest:
    case kThreadPriorityBelowNormal:
    case kThreadPriorityNormal:
    case kThreadPriorityAboveNormal:
    case kThreadPriorityHighest:
    case kThreadPriorityTimeCritical:
        break;
    default:
        return false;
    }
    pthread_t native = m_handle->thread.native_handle();
    if (priority == kThreadPriorityTimeCritical) {
        sched_param realTime{};
        realTime.sched_priority = sched_get_priority_min(SCHED_FIFO) + 1;
        if (pthread_setschedparam(native, SCHED_FIFO, &realTime) == 0) {
            m_handle->realTime = true;
            return true;
        }
    }
    // Without the right to real-time scheduling the thread runs at normal priority, by design.
    sched_param normal{};
    // Linux accepts only 0 for SCHED_OTHER, so the values from lowest to highest all give the same
    // scheduling.
    normal.sched_priority = 0;
    if (pthread_setschedparam(native, SCHED_OTHER, &normal) == 0)
        m_handle->realTime = false;
    return true;
}

bool NativeThread::IsRealTime() const
{
    return m_handle && m_handle->realTime;
}

void NativeThread::Join()
{
    if (m_handle && m_handle->thread.joinable())
        m_handle->thread.join();
}

void NativeThread::Detach()
{
    if (m_handle && m_handle->thread.joinable())
        m_handle->thread.detach();
}

bool NativeThread::IsCurrentThread() const
{
    return m_handle && m_handle->thread.get_id() == std::this_thread::get_id();
}

uint32_t NativeThread::GetExitCode() const noexcept
{
    return m_shared->exitCode.load();
}

} // namespace KX::Platform
