#pragma once
// A system thread that is created held at a start gate and runs its function only once released.
// The framework's thread class stands on it; only this layer knows that threads are POSIX threads.

#include <cstdint>
#include <functional>
#include <memory>

namespace KX::Platform {

// The framework's thread priority values (the Windows scale the callers were written against).
inline constexpr int kThreadPriorityLowest = -2;
inline constexpr int kThreadPriorityBelowNormal = -1;
inline constexpr int kThreadPriorityNormal = 0;
inline constexpr int kThreadPriorityAboveNormal = 1;
inline constexpr int kThreadPriorityHighest = 2;
inline constexpr int kThreadPriorityTimeCritical = 15;

class NativeThread {
public:
    using Function = uint32_t (*)(void* parameter);
    using Body = std::function<uint32_t()>;

    // Creates the thread; it waits at the start gate until Release. IsValid is false when the
    // system could not create it.
    NativeThread(Function function, void* parameter);
    // The body is dropped as soon as it has run (or when the thread ends without running it),
    // so what it holds does not live on in the gate.
    explicit NativeThread(Body body);
    // Joins a released thread, or lets a held one go without running its function. A detached
    // thread is left alone.
    ~NativeThread();

    NativeThread(const NativeThread&) = delete;
    NativeThread& operator=(const NativeThread&) = delete;

    bool IsValid() const noexcept;
    // Opens the start gate; the function runs from then on. Only the first call has an effect.
    void Release();
    // Maps the framework value onto the system's scheduling. Time-critical asks for a real-time
    // policy and quietly stays at normal scheduling where the system refuses it.
    bool SetPriority(int priority);
    // The policy the thread runs under now: true when real-time scheduling was granted.
    bool IsRealTime() const;
    // Blocks until the thread's function has returned (the caller knows it has, or soon will).
    void Join();
    // Lets the thread run on by itself; its gate and exit code stay alive until it ends.
    void Detach();
    // True on the thread itself.
    bool IsCurrentThread() const;
    // The function's result once it has returned; 0 before.
    uint32_t GetExitCode() const noexcept;

private:
    struct Shared;
    static void Entry(std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> m_shared;
    struct Handle;
    std::unique_ptr<Handle> m_handle;
};

} // namespace KX::Platform
