#pragma once
// What a MIDI backend gives the device layer: its device names and open connections. The device
// layer (MidiInDevice, MidiOutDevice) does buffers, time stamps and callbacks for every backend.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KX::Platform {

// Receives one input connection's messages, already cut: a short message always starts with its
// status byte; SysEx bytes come in runs from F0 to F7, possibly over several calls.
class MidiInputSink {
public:
    virtual ~MidiInputSink() = default;
    virtual void OnShortMessage(const uint8_t* bytes, size_t count) = 0;
    virtual void OnSysExBytes(const uint8_t* bytes, size_t count) = 0;
    virtual void OnSysExAborted() = 0; // the message in progress ended without F7
};

// One message as a backend that cuts the stream itself received it (RtMidi does): a SysEx message,
// or a further part of one (a data byte first), goes to the sink as SysEx bytes, anything else as
// a short message; nothing for an empty one.
void DeliverCutMessage(const uint8_t* bytes, size_t count, MidiInputSink& sink);

// An open input connection; destroying it guarantees no further calls to its sink.
class MidiInputSource {
public:
    virtual ~MidiInputSource() = default;
    virtual bool IsAlive() const = 0;
};

// An open output connection.
class MidiOutputSink {
public:
    virtual ~MidiOutputSink() = default;
    virtual bool IsAlive() const = 0;
    virtual bool Write(const uint8_t* bytes, size_t count) = 0;
    // A device that holds long messages reports them done only when reset (a stalled device).
    virtual bool HoldsCompletion() const { return false; }
};

class MidiBackend {
public:
    virtual ~MidiBackend() = default;
    virtual std::vector<std::string> InputNames() = 0;
    virtual std::vector<std::string> OutputNames() = 0;
    // index and name are those of one listing; a device that moved meanwhile is not opened.
    virtual std::unique_ptr<MidiInputSource> OpenInput(size_t index, const std::string& name,
                                                       MidiInputSink& sink) = 0;
    virtual std::unique_ptr<MidiOutputSink> OpenOutput(size_t index, const std::string& name) = 0;
};

MidiBackend& SystemMidiBackend();   // RtMidi over ALSA
MidiBackend& LoopbackMidiBackend(); // the loopback devices

} // namespace KX::Platform
