/*
 * Builds the reference-counted record of one captured MIDI message, with its own memory taken from
 * a shared pool. Create makes the record and Append adds bytes, which stay inside the object until
 * they exceed kInline and then move to the heap vector.
 */
#include "KXFramework/Midi/MidiCaptureNotificationData.h"

#include "KXFramework/Utilities/Storage/ReuseAllocator.h"

#include <cstring>

namespace KX {
namespace {

// Locked: captures are made on the driver's thread and released on others. Never destroyed, since
// captures may still be released while static objects are torn down.
ReuseAllocator<LMidiCaptureNotificationData, 16>& Pool()
{
    static auto* pool = new ReuseAllocator<LMidiCaptureNotificationData, 16>(true);
    return *pool;
}

} // namespace

void* LMidiCaptureNotificationData::operator new(size_t size)
{
    return Pool().Alloc(size);
}

void LMidiCaptureNotificationData::operator delete(void* block)
{
    Pool().Free(block);
}

size_t LMidiCaptureNotificationData::PooledBlockCount()
{
    return Pool().GetBlockCount();
}

RCPtr<LMidiCaptureNotificationData> LMidiCaptureNotificationData::Create(const LRefCountedObject* sourcePort,
                                                                         std::shared_ptr<const std::u16string> portName)
{
    // GetPortName dereferences the pointer unchecked, so a missing name becomes an empty string
    // here.
    if (!portName)
        portName = std::make_shared<const std::u16string>();
    return RCPtr<LMidiCaptureNotificationData>(new LMidiCaptureNotificationData(sourcePort, std::move(portName)));
}

LMidiCaptureNotificationData::LMidiCaptureNotificationData(const LRefCountedObject* sourcePort,
                                                           std::shared_ptr<const std::u16string> portName)
    : m_sourcePort(sourcePort), m_portName(std::move(portName))
{
}

// Bytes lie wholly in one store, never split. With 3 bytes held, adding 2 makes 5: the 3 inline
// bytes are copied to m_heap first and the 2 follow. Later calls find m_count above kInline and
// only add to the end.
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
    // GetData picks the store by this count, so it must change together with the move to the heap.
    m_count = total;
}

} // namespace KX
