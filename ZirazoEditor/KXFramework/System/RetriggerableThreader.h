#pragma once
// One thread that runs one work item each time it is triggered and can signal when it is done.

#include <atomic>
#include <memory>

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/System/Event.h"
#include "KXFramework/System/FastMutex.h"
#include "KXFramework/System/LEvent.h"
#include "KXFramework/System/Thread.h"
#include "KXFramework/System/ThreadWorker.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

class RetriggerableThreader : public IStringable {
public:
    explicit RetriggerableThreader(const StringT<char16_t, char>& name = StringT<char16_t, char>());
    // Stops, wakes and joins the thread.
    virtual ~RetriggerableThreader();

    RetriggerableThreader(const RetriggerableThreader&) = delete;
    RetriggerableThreader& operator=(const RetriggerableThreader&) = delete;

    // S_OK; E_FAIL when stopped, busy, or the trigger cannot be set. The done event is reset now
    // and set once the item has run.
    HRESULT Trigger(const RCPtr<LThreadWorker>& worker, const RCPtr<LRefCountedObject>& parameter,
                    const RCPtr<LEvent>& doneEvent, int priority);
    HRESULT Trigger(const RCPtr<LThreadWorker>& worker, const RCPtr<LRefCountedObject>& parameter, int priority);

    StringT<char16_t, char> ToString() const override;
    void SetName(const StringT<char16_t, char>& name);

    bool IsBusy() const noexcept { return m_busy.load(); }
    // Clears a busy mark left by a thread that has ended; true when still busy.
    bool RefreshBusy();
    bool IsStarted() const noexcept { return m_started.load(); }
    int GetResult() const noexcept { return m_result.load(); }
    Thread& GetThread() noexcept { return m_thread; }

    // Ends the loop after the current item and joins the thread, starting it first when it was
    // never triggered.
    void Stop();

protected:
    virtual void OnThreadStart() {}
    virtual void OnThreadEnd() {}

private:
    static uint32_t ThreadLoop(void* parameter);
    void Loop();
    void RunOne();
    HRESULT Hand(const RCPtr<LThreadWorker>& worker, const RCPtr<LRefCountedObject>& parameter,
                 const RCPtr<LEvent>& doneEvent, int priority);

    std::atomic<bool> m_started{false};
    // Cleared by the destructor; the loop holds its own reference, so it can tell when the last
    // reference to the threader's owner went on this very thread.
    std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);
    Thread m_thread;
    Event m_trigger{true};
    RCPtr<LEvent> m_doneEvent;
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_stop{false};
    RCPtr<LThreadWorker> m_worker;
    RCPtr<LRefCountedObject> m_parameter;
    std::atomic<int> m_result{0};
    mutable FastMutex m_nameLock;
    StringT<char16_t, char> m_name;
};

} // namespace KX
