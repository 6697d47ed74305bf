#pragma once
// The bytes of one MIDI message. Channel messages (up to three bytes) live inside the object, so
// building and sending one costs no heap block; SysEx messages move to a heap buffer.

#include "KXFramework/Utilities/Storage/ArrayBufferM.h"

#include <cstdint>

namespace KX {

class MidiMessage : public ArrayBufferM<signed char, 3> {
public:
    MidiMessage() = default;

    uint8_t ByteAt(uint32_t index) const { return static_cast<uint8_t>(GetData()[index]); }
    HRESULT AddByte(uint32_t byte) { return Add(static_cast<signed char>(byte & 0xFF)); }
};

} // namespace KX
