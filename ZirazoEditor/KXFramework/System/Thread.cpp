/*
 * Runs a function on a native thread that is held back until Start or Join releases it. The lock
 * guards the run state, so the thread is released once, while the entered flag and the light tell
 * whether the function is running or done. The light is red from entry until the exit code is
 * stored. The destructor joins with a time limit and detaches when that fails.
 */
#include "KXFramework/System/Thread.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/ObjectBase/Wrapper.h"
#include "KXFramework/Platform/System/NativeThread.h"
#include "KXFramework/System/FastMutex.h"
#include "KXFramework/System/TrafficLight.h"

namespace KX {

using CountedLight = LWrapper<TrafficLight, LRefCountedObject>;

// Shared by the owner and the running thread, so a thread left running after a failed join
// never touches freed state.
struct Thread::State {
    ThreadFunction function = nullptr;
    void* parameter = nullptr;
    FastMutex lock;
    // Odd values mean the native thread has been released; Join tests the lowest bit for this.
    std::atomic<int32_t> runState{kCreated};
    std::atomic<bool> entered{false};
    RCPtr<CountedLight> light;
    std::atomic<uint32_t> exitCode{0};
    std::unique_ptr<Platform::NativeThread> native;
};


Thread::Thread(ThreadFunction function, void* parameter) : m_state(std::make_shared<State>())
{
    State& state = *m_state;
    state.function = function;
    state.parameter = parameter;
    state.light = RCPtr<CountedLight>(new CountedLight());
    state.light->SetGreen();
    std::shared_ptr<State> shared = m_state;
    // The closure holds its own reference to the state, never the Thread object, which may be gone
    // before the function returns.
    state.native = std::make_unique<Platform::NativeThread>([shared] {
        RCPtr<CountedLight> light = shared->light;
        light->SetRed();
        // Set only after the light is red; the other way round, FinishedLocked could see an
        // entered thread with a green light and report it finished too early.
        shared->entered.exchange(true);
        uint32_t result = shared->function(shared->parameter);
        // Stored before the light turns green, so whoever sees the thread finished reads the final
        // code.
        shared->exitCode.store(result);
        light->SetGreen();
        return result;
    });
    state.runState.store(state.native->IsValid() ? kCreated : kCreationFailed);
    state.entered.exchange(false);
}

Thread::~Thread()
{
    if (m_state->native->IsCurrentThread()) {
        // Destroyed by its own function (its owner's last reference went there): it ends by itself.
        m_state->native->Detach();
        return;
    }
    // A thread that was never started is released by this Join, so its function still runs before
    // the object goes.
    if (Join(kThreadJoinLimitMs)) {
        m_state->native->Join();
        return;
    }
    std::fprintf(stderr, "KX::Thread: the thread did not end within %u ms; it is left running detached\n",
                 static_cast<unsigned>(kThreadJoinLimitMs));
    m_state->native->Detach();
}

bool Thread::Start()
{
    FastMutexGuard guard(&m_state->lock);
    if (m_state->runState.load() != kCreated)
        return false;
    m_state->runState.store(kStarted);
    m_state->native->Release();
    return true;
}

bool Thread::FinishedLocked()
{
    // The light starts green, so it says nothing until the thread has entered.
    if (m_state->entered.load())
        return m_state->light->TryWait();
    return m_state->runState.load() == kCreationFailed;
}

bool Thread::HasFinished()
{
    FastMutexGuard guard(&m_state->lock);
    return FinishedLocked();
}

bool Thread::Join(uint32_t timeoutMs)
{
    // A thread cannot wait for its own end.
    if (m_state->native->IsCurrentThread())
        return false;
    {
        FastMutexGuard guard(&m_state->lock);
        if (FinishedLocked())
            return true;
    }
    FastMutexGuard guard(&m_state->lock);
    // Start may have come in since the first check; its odd state 1 prevents a second release
    // here. A failed creation has already returned above.
    if ((m_state->runState.load() & 1) == 0) {
        m_state->runState.store(kStartedByJoin);
        m_state->native->Release();
    }
    // Until entry the light is still green and Wait would return at once. This polling is not
    // counted in timeoutMs.
    while (!m_state->entered.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_state->light->Wait(timeoutMs) == 0;
}

bool Thread::SetPriority(int priority)
{
    return m_state->native->SetPriority(priority);
}

bool Thread::SetPriorityBoost(bool)
{
    return m_state->native->IsValid();
}

uint32_t Thread::GetExitCode() const
{
    return m_state->exitCode.load();
}

int32_t Thread::GetRunState() const
{
    return m_state->runState.load();
}

} // namespace KX
