#pragma once
// The framework's thread: created suspended, run by Start (or by a Join), asked without waiting
// whether it has finished, and joined by its destructor for at most 60 seconds.

#include <cstdint>
#include <memory>

#include "KXFramework/ObjectBase/KXTypes.h"

namespace KX {

// One untyped pointer in, the exit code out.
using ThreadFunction = uint32_t (*)(void* parameter);

inline constexpr int THREAD_PRIORITY_LOWEST = -2;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;
inline constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;

// How long destroying a thread waits for its function before giving up on it.
inline constexpr uint32_t kThreadJoinLimitMs = 60000;

class Thread {
public:
    Thread(ThreadFunction function, void* parameter);
    // Joins for up to kThreadJoinLimitMs. A thread that does not end in time cannot be killed
    // safely: it is logged and left to run detached, and its state stays alive until it ends.
    virtual ~Thread();

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // True when this call resumed the thread.
    bool Start();
    // True once the function has returned, or when the thread could not be created.
    bool HasFinished();
    // Resumes a never-started thread, then waits; true when the function returned in time.
    bool Join(uint32_t timeoutMs);
    // Time-critical asks for real-time scheduling and quietly runs at normal priority where the
    // system refuses it.
    bool SetPriority(int priority);
    // The system has no priority boost to switch; succeeds for a live thread.
    bool SetPriorityBoost(bool enable);
    // The function's result once it has returned.
    uint32_t GetExitCode() const;

    // Run states: 0 created, 1 started by Start, 3 started by Join, 2 creation failed.
    static constexpr int32_t kCreated = 0;
    static constexpr int32_t kStarted = 1;
    static constexpr int32_t kCreationFailed = 2;
    static constexpr int32_t kStartedByJoin = 3;
    int32_t GetRunState() const;

private:
    struct State;
    bool FinishedLocked();

    std::shared_ptr<State> m_state;
};

} // namespace KX
