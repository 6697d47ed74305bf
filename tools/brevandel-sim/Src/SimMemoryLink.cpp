/*
 * Collects what the instrument sends in memory, one entry for each write, so that a caller can
 * take it out later. One mutex guards both the collected writes and the plugged flag.
 */
#include "SimMemoryLink.h"

#include "SimInputAssembler.h"

namespace BrevandelSim {

bool LSimMemoryLink::Write(std::span<const uint8_t> bytes)
{
    std::lock_guard guard(m_lock);
    if (!m_plugged)
        return false;
    m_writes.emplace_back(bytes.begin(), bytes.end());
    return true;
}

bool LSimMemoryLink::Unplug()
{
    // Writes collected earlier stay available; only new ones are refused.
    std::lock_guard guard(m_lock);
    m_plugged = false;
    return true;
}

bool LSimMemoryLink::Replug()
{
    std::lock_guard guard(m_lock);
    m_plugged = true;
    return true;
}

bool LSimMemoryLink::IsPlugged() const
{
    std::lock_guard guard(m_lock);
    return m_plugged;
}

std::vector<LSimMemoryLink::Bytes> LSimMemoryLink::TakeWrites()
{
    std::lock_guard guard(m_lock);
    // Hands over the collected writes and leaves an empty list, so each write is returned once.
    return std::exchange(m_writes, {});
}

std::vector<LSimMemoryLink::Bytes> LSimMemoryLink::TakeMessages()
{
    std::vector<Bytes> messages;
    // Starts afresh on each call: a SysEx split over several taken writes is joined, but one still
    // incomplete at the end is lost.
    LSimInputAssembler assembler;
    for (const Bytes& write : TakeWrites())
        assembler.Feed(write, [&](std::span<const uint8_t> message) { messages.emplace_back(message.begin(), message.end()); });
    return messages;
}

} // namespace BrevandelSim
