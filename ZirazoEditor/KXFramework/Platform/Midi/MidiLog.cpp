/*
 * Sends log lines to one replaceable sink, or to standard error without one; a mutex covers both
 * the swap and the call, so a sink must not log through MidiLog itself.
 */
#include "KXFramework/Platform/Midi/MidiLog.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace KX::Platform {
namespace {

std::mutex& SinkLock()
{
    static std::mutex lock;
    return lock;
}

MidiLogSink& Sink()
{
    static MidiLogSink sink;
    return sink;
}

} // namespace

void SetMidiLogSink(MidiLogSink sink)
{
    std::lock_guard guard(SinkLock());
    Sink() = std::move(sink);
}

void MidiLog(std::string_view line)
{
    std::lock_guard guard(SinkLock());
    if (Sink()) {
        Sink()(line);
        return;
    }
    // The length is passed along because a string_view need not end in a zero byte.
    std::fprintf(stderr, "[MIDI] %.*s\n", static_cast<int>(line.size()), line.data());
}

} // namespace KX::Platform
