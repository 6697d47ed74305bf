#pragma once
// The payload of NID_MIDI_DATA_CAPTURED: one captured MIDI message. Captures are made on the
// driver's callback thread and released on others, so their blocks come from a locked pool and a
// channel message (up to 4 bytes) needs no further allocation.

#include "KXFramework/ObjectBase/RCPtr.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace KX {

class LMidiCaptureNotificationData : public virtual LRefCountedObject {
public:
    static RCPtr<LMidiCaptureNotificationData> Create(const LRefCountedObject* sourcePort,
                                                      std::shared_ptr<const std::u16string> portName);

    const LRefCountedObject* GetSourcePort() const { return m_sourcePort; }
    const std::u16string& GetPortName() const { return *m_portName; }
    double GetTimeStamp() const { return m_timeStamp; }
    void SetTimeStamp(double seconds) { m_timeStamp = seconds; }

    size_t GetCount() const { return m_count; }
    const int8_t* GetData() const { return m_count <= kInline ? m_inline.data() : m_heap.data(); }
    void Append(const int8_t* bytes, size_t count);

    static void* operator new(size_t size);
    static void operator delete(void* block);
    static size_t PooledBlockCount(); // blocks the pool has made so far

private:
    static constexpr size_t kInline = 4;

    LMidiCaptureNotificationData(const LRefCountedObject* sourcePort, std::shared_ptr<const std::u16string> portName);

    const LRefCountedObject* m_sourcePort; // not counted: identifies the port, never followed
    std::array<int8_t, kInline> m_inline{};
    std::vector<int8_t> m_heap;
    size_t m_count{0};
    double m_timeStamp{0.0};
    std::shared_ptr<const std::u16string> m_portName; // shared with the port: no copy per capture
};

} // namespace KX
