#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace BrevandelSim {

// Cuts a byte stream, which may arrive in fragments of any size, into whole MIDI messages: a channel or
// system message by its status byte (running status allowed), or one SysEx from F0 to F7. Real-time bytes
// pass through alone, even inside a SysEx.
class LSimInputAssembler
{
public:
    using MessageHandler = std::function<void(std::span<const uint8_t>)>;

    // A SysEx that never ends is dropped once it passes this size; the instrument's dumps are under 1 KiB.
    static constexpr size_t kSysexLimit = 64 * 1024;

    void Feed(std::span<const uint8_t> bytes, const MessageHandler& onMessage);
    // Forgets a message cut off halfway, as after the cable was pulled.
    void Reset();

    size_t DroppedSysexCount() const noexcept { return m_droppedSysex; }

private:
    void StartMessage(uint8_t status, const MessageHandler& onMessage);
    void TakeDataByte(uint8_t byte, const MessageHandler& onMessage);
    void Deliver(const MessageHandler& onMessage);

    std::vector<uint8_t> m_pending;
    size_t m_expected = 0;          // length of the pending short message; 0 while none
    uint8_t m_runningStatus = 0;
    bool m_inSysex = false;
    bool m_sysexOverflow = false;
    size_t m_droppedSysex = 0;
};

} // namespace BrevandelSim
