#include "KXFramework/Midi/MidiCaptureNotificationData.h"

#include <cstring>
#include <mutex>
#include <new>

namespace KX {
namespace {

// Blocks of the payload's size, reused most recently freed first.
class CaptureBlockPool {
public:
    void* Take(size_t size)
    {
        std::lock_guard guard(m_lock);
        if (size == m_blockSize && !m_free.empty()) {
            void* block = m_free.back();
            m_free.pop_back();
            return block;
        }
        m_blockSize = size;
        ++m_made;
        return ::operator new(size);
    }
    void Give(void* block)
    {
        if (!block)
            return;
        std::lock_guard guard(m_lock);
        std::memset(block, 0x7D, m_blockSize);
        m_free.push_back(block);
    }
    size_t Made()
    {
        std::lock_guard guard(m_lock);
        return m_made;
    }

private:
    std::mutex m_lock;
    std::vector<void*> m_free;
    size_t m_blockSize{0};
    size_t m_made{0};
};

CaptureBlockPool& Pool()
{
    // Never destroyed: captures may be released by threads that outlive static destruction.
    static CaptureBlockPool* pool = new CaptureBlockPool;
    return *pool;
}

} // namespace

void* LMidiCaptureNotificationData::operator new(size_t size)
{
    return Pool().Take(size);
}

void LMidiCaptureNotificationData::operator delete(void* block)
{
    Pool().Give(block);
}

size_t LMidiCaptureNotificationData::PooledBlockCount()
{
    return Pool().Made();
}

RCPtr<LMidiCaptureNotificationData> LMidiCaptureNotificationData::Create(const LRefCountedObject* sourcePort,
                                                                         std::shared_ptr<const std::u16string> portName)
{
    if (!portName)
        portName = std::make_shared<const std::u16string>();
    return RCPtr<LMidiCaptureNotificationData>(new LMidiCaptureNotificationData(sourcePort, std::move(portName)));
}

LMidiCaptureNotificationData::LMidiCaptureNotificationData(const LRefCountedObject* sourcePort,
                                                           std::shared_ptr<const std::u16string> portName)
    : m_sourcePort(sourcePort), m_portName(std::move(portName))
{
}

void LMidiCaptureNotificationData::Append(const int8_t* bytes, size_t count)
{
    const size_t total = m_count + count;
    if (total <= kInline) {
        std::memcpy(m_inline.data() + m_count, bytes, count);
    } else {
        if (m_count <= kInline)
            m_heap.assign(m_inline.begin(), m_inline.begin() + m_count);
        m_heap.insert(m_heap.end(), bytes, bytes + count);
    }
    m_count = total;
}

} // namespace KX
