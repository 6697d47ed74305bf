#pragma once
// One RtMidi output port as the device layer's output sink. RtMidi, once given an error callback,
// tells a failed send only to that callback and returns as if the message had gone; the sink's own
// callback hears it, so a send the sequencer refused is a failed write for the caller. RtMidi opens
// the ALSA sequencer non-blocking, and a sequencer whose pool is full refuses the event (EAGAIN,
// told as a warning): the write is tried again, paced, until the pool has drained enough to take it
// or the deadline has passed, so a burst waits for the device instead of being dropped.
//
// A template over the RtMidi output class only so that a test can stand in for RtMidi's failures.

#include "KXFramework/Platform/Midi/MidiBackend.h"
#include "KXFramework/Platform/Midi/MidiLog.h"

#include <RtMidi.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace KX::Platform {

// How long one write waits for a full sequencer to take its message.
inline constexpr std::chrono::milliseconds kMidiWriteDeadline{2000};
// The pauses between its tries: doubling from the first to the longest.
inline constexpr std::chrono::milliseconds kMidiWriteFirstPause{1};
inline constexpr std::chrono::milliseconds kMidiWriteLongestPause{16};

template <class Out>
class RtMidiOutputSinkT final : public MidiOutputSink {
public:
    // stillThere: whether the system still lists the port this sink opened.
    RtMidiOutputSinkT(std::unique_ptr<Out> midi, std::function<bool()> stillThere,
                      std::chrono::milliseconds deadline = kMidiWriteDeadline)
        : m_midi(std::move(midi)), m_stillThere(std::move(stillThere)), m_deadline(deadline)
    {
        m_midi->setErrorCallback(&RtMidiOutputSinkT::OnError, this);
    }
    ~RtMidiOutputSinkT() override { m_midi->setErrorCallback(nullptr, nullptr); }
    RtMidiOutputSinkT(const RtMidiOutputSinkT&) = delete;
    RtMidiOutputSinkT& operator=(const RtMidiOutputSinkT&) = delete;

    bool Open(unsigned rtIndex)
    {
        m_reported = Reported::Nothing;
        try {
            m_midi->openPort(rtIndex, "Velmora Output");
        } catch (const RtMidiError& error) {
            MidiLog(std::string("RtMidi: ") + error.what());
            return false;
        }
        if (m_reported != Reported::Nothing)
            MidiLog("RtMidi: " + m_text);
        return m_midi->isPortOpen();
    }

    bool IsAlive() const override { return m_midi->isPortOpen() && m_stillThere(); }

    // Called under the device's lock, so one write at a time; RtMidi calls back on this thread.
    bool Write(const uint8_t* bytes, size_t count) override
    {
        const auto end = std::chrono::steady_clock::now() + m_deadline;
        std::chrono::milliseconds pause = kMidiWriteFirstPause;
        for (;;) {
            const Outcome outcome = SendOnce(bytes, count);
            if (outcome == Outcome::Sent)
                return true;
            if (outcome == Outcome::Failed)
                return Refuse("");
            if (std::chrono::steady_clock::now() + pause > end)
                return Refuse(" (still refused after " + std::to_string(m_deadline.count()) + " ms)");
            if (!IsAlive())
                return Refuse(" (the port went)");
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, kMidiWriteLongestPause);
        }
    }

private:
    enum class Reported { Nothing, Warning, Error };
    enum class Outcome { Sent, Refused, Failed };

    Outcome SendOnce(const uint8_t* bytes, size_t count)
    {
        m_reported = Reported::Nothing;
        try {
            m_midi->sendMessage(bytes, count);
        } catch (const RtMidiError& error) {
            m_text = error.what();
            return Outcome::Failed;
        }
        // A warning is RtMidi's word for an event the sequencer did not take (a full pool among
        // others); anything graver (a port not open, no memory) will not mend by waiting.
        switch (m_reported) {
        case Reported::Nothing: return Outcome::Sent;
        case Reported::Warning: return Outcome::Refused;
        case Reported::Error: break;
        }
        return Outcome::Failed;
    }

    bool Refuse(const std::string& why)
    {
        MidiLog("RtMidi: a message of the editor was not sent: " + m_text + why);
        return false;
    }

    static void OnError(RtMidiError::Type type, const std::string& text, void* user)
    {
        if (type == RtMidiError::DEBUG_WARNING)
            return; // chatter of a debugging build of RtMidi, no failure
        auto* self = static_cast<RtMidiOutputSinkT*>(user);
        self->m_reported = type == RtMidiError::WARNING ? Reported::Warning : Reported::Error;
        self->m_text = text;
    }

    std::unique_ptr<Out> m_midi;
    std::function<bool()> m_stillThere;
    std::chrono::milliseconds m_deadline;
    Reported m_reported = Reported::Nothing;
    std::string m_text;
};

} // namespace KX::Platform
