#pragma once
// The capture pool of the MIDI service, kept private to the MIDI folder until the framework's
// thread pool is merged: one worker thread and a work list in ascending priority, from which the
// highest item (the oldest of equal priority) runs next.

#include "KXFramework/ObjectBase/RCPtr.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <deque>

namespace KX {

class IMidiCaptureWorker {
public:
    virtual ~IMidiCaptureWorker() = default;
    virtual int32_t Run(const RCPtr<LRefCountedObject>& parameter) = 0;
};

class MidiCapturePool {
public:
    MidiCapturePool(std::string name, int priority);
    ~MidiCapturePool(); // stops after the item that runs; queued items are dropped
    MidiCapturePool(const MidiCapturePool&) = delete;
    MidiCapturePool& operator=(const MidiCapturePool&) = delete;

    HRESULT QueueWork(IMidiCaptureWorker* worker, const RCPtr<LRefCountedObject>& parameter, int priority);
    const std::string& GetName() const { return m_name; }
    int GetPriority() const { return m_priority; }

private:
    struct Item {
        IMidiCaptureWorker* worker;
        RCPtr<LRefCountedObject> parameter;
        int priority;
    };
    void Loop();

    std::string m_name;
    int m_priority;
    std::mutex m_lock;
    std::condition_variable m_ready;
    std::deque<Item> m_items;
    bool m_stopping{false};
    std::thread m_thread;
};

} // namespace KX
