// A device's raw MIDI byte stream cut into messages. Whatever the bytes: every short message
// starts with its status byte and has that status's length, SysEx runs never start with a
// status byte other than F0 and end only with F7 or before an abort, and the messages do not
// depend on how the stream was cut into reads (the first byte chooses the read size).

#include "KXFramework/Platform/Midi/MidiOutDevice.h"
#include "KXFramework/Platform/Midi/MidiStreamParser.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using namespace KX::Platform;

// The messages in order; SysEx bytes joined across runs, an abort as its own mark.
class CheckingSink final : public MidiInputSink {
public:
    void OnShortMessage(const uint8_t* bytes, size_t count) override
    {
        if (count == 0 || bytes[0] < 0x80 || bytes[0] == 0xF0 || bytes[0] == 0xF7 || count != MidiShortMessageLength(bytes[0]))
            std::abort();
        for (size_t i = 1; i < count; ++i)
            if (bytes[i] >= 0x80)
                std::abort();
        Close();
        events.push_back({'S', std::vector<uint8_t>(bytes, bytes + count)});
    }
    void OnSysExBytes(const uint8_t* bytes, size_t count) override
    {
        if (count == 0)
            std::abort();
        for (size_t i = 0; i < count; ++i) {
            const uint8_t byte = bytes[i];
            if (!m_inSysEx && byte != 0xF0)
                std::abort(); // a run that starts no message and continues none
            if (m_inSysEx && byte == 0xF0)
                std::abort();
            if (byte >= 0x80 && byte != 0xF0 && byte != 0xF7)
                std::abort();
            m_inSysEx = byte != 0xF7;
            m_sysEx.push_back(byte);
            if (!m_inSysEx)
                Close();
        }
    }
    void OnSysExAborted() override
    {
        if (!m_inSysEx)
            std::abort();
        m_inSysEx = false;
        Close();
        events.push_back({'A', {}});
    }
    // A SysEx message still open stays open: real-time bytes pass inside it.
    void Close()
    {
        if (!m_sysEx.empty() && !m_inSysEx) {
            events.push_back({'X', m_sysEx});
            m_sysEx.clear();
        }
    }
    std::vector<std::pair<char, std::vector<uint8_t>>> Finish()
    {
        if (!m_sysEx.empty())
            events.push_back({m_inSysEx ? 'P' : 'X', m_sysEx});
        return events;
    }

    std::vector<std::pair<char, std::vector<uint8_t>>> events;

private:
    std::vector<uint8_t> m_sysEx;
    bool m_inSysEx = false;
};

std::vector<std::pair<char, std::vector<uint8_t>>> Parse(const uint8_t* data, size_t size, size_t readSize)
{
    MidiStreamParser parser;
    CheckingSink sink;
    for (size_t at = 0; at < size; at += readSize)
        parser.Feed(data + at, std::min(readSize, size - at), sink);
    return sink.Finish();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t readSize = size_t(data[0] % 16) + 1;
    if (Parse(data + 1, size - 1, size - 1 + 1) != Parse(data + 1, size - 1, readSize))
        std::abort();
    return 0;
}
