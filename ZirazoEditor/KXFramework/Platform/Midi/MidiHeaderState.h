#pragma once
// The prepare / unprepare rules of a long-message buffer, the same for input and output devices.
// Callers hold their device's lock.

#include "KXFramework/Platform/Midi/MidiPlatform.h"

namespace KX::Platform {

inline bool IsUsableMidiHeader(const MidiHeader* header)
{
    return header && header->data && header->bufferLength != 0;
}

inline uint32_t MarkMidiHeaderPrepared(MidiHeader& header)
{
    header.flags |= MidiHeaderFlag::Prepared;
    return MidiResult::NoError;
}

// A buffer still queued on its device cannot be unprepared.
inline uint32_t MarkMidiHeaderUnprepared(MidiHeader& header)
{
    if (header.flags & MidiHeaderFlag::InQueue)
        return MidiResult::StillPlaying;
    header.flags &= ~MidiHeaderFlag::Prepared;
    return MidiResult::NoError;
}

} // namespace KX::Platform
