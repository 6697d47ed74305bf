#pragma once
// The debug-log line of the MIDI layer. The framework's debug stream installs itself as the sink;
// until then lines go to standard error.

#include <functional>
#include <string_view>

namespace KX::Platform {

using MidiLogSink = std::function<void(std::string_view line)>;

void SetMidiLogSink(MidiLogSink sink); // an empty sink restores standard error
void MidiLog(std::string_view line);

} // namespace KX::Platform
