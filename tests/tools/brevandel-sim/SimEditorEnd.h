/*
 * Plays the editor in the loopback tests: it finds a device by name, opens its input and output,
 * sends MIDI and collects what comes back. Open must succeed before Send or Messages is used. The
 * input rig records raw events, and Messages rebuilds the whole messages from them on each call,
 * so reading consumes nothing.
 */
#pragma once

// The editor's end of the loopback, opened through the multimedia MIDI calls as the MIDI ports open it,
// with the SysEx pieces of its input buffers joined back into whole messages.

#include "tests/ZirazoEditor/KXFramework/Platform/MidiTestRig.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace BrevandelSim::Testing {

class SimEditorEnd
{
public:
    using Bytes = std::vector<uint8_t>;

    ~SimEditorEnd() { Close(); }

    // Both directions must exist under the name. If a later step fails, whatever was opened stays
    // open until Close or the destructor.
    bool Open(const std::string& deviceName)
    {
        using namespace KX::Platform;
        const auto inputId = KX::Platform::Testing::FindInput(deviceName);
        const auto outputId = KX::Platform::Testing::FindOutput(deviceName);
        if (!inputId || !outputId)
            return false;
        m_input = std::make_unique<KX::Platform::Testing::InputRig>();
        if (m_input->Open(*inputId) != MidiResult::NoError)
            return false;
        return MidiOutOpen(&m_output, *outputId, nullptr, 0, 0) == MidiResult::NoError;
    }

    // Can be called again after an explicit Close, as the destructor does, because both members
    // are cleared here.
    void Close()
    {
        if (m_output) {
            KX::Platform::MidiOutReset(m_output);
            KX::Platform::MidiOutClose(m_output);
            m_output = nullptr;
        }
        m_input.reset();
    }

    bool Send(const Bytes& message)
    {
        using namespace KX::Platform;
        if (message.size() <= 3) {
            // The status byte goes into the lowest eight bits: 90 3C 64 becomes 0x643C90.
            uint32_t packed = 0;
            for (size_t i = 0; i < message.size(); ++i)
                packed |= uint32_t { message[i] } << (8 * i);
            return MidiOutShortMsg(m_output, packed) == MidiResult::NoError;
        }
        Bytes copy = message;
        MidiHeader header;
        header.data = copy.data();
        header.bufferLength = static_cast<uint32_t>(copy.size());
        if (MidiOutPrepareHeader(m_output, &header) != MidiResult::NoError)
            return false;
        const bool sent = MidiOutLongMsg(m_output, &header) == MidiResult::NoError;
        // The header and the copied bytes live in this call's frame, so it waits for the unprepare
        // to succeed before returning.
        KX::Platform::Testing::WaitUntil([&] { return MidiOutUnprepareHeader(m_output, &header) == MidiResult::NoError; });
        return sent;
    }

    // Whole messages received so far.
    std::vector<Bytes> Messages() const
    {
        std::vector<Bytes> messages;
        Bytes pending;
        for (const auto& event : m_input->Events()) {
            if (event.message == KX::Platform::MidiMsg::InData) {
                // Program change (C0 to CF) and channel pressure (D0 to DF) carry one data byte;
                // the mask maps both to C0.
                const size_t length = (event.bytes[0] & 0xE0) == 0xC0 ? 2 : 3;
                messages.emplace_back(event.bytes.begin(), event.bytes.begin() + length);
            } else if (event.message == KX::Platform::MidiMsg::InLongData && !event.bytes.empty()) {
                pending.insert(pending.end(), event.bytes.begin(), event.bytes.end());
                // F7 closes a SysEx. Pieces without it stay pending and are left out of the
                // result.
                if (pending.back() == 0xF7)
                    messages.push_back(std::exchange(pending, {}));
            }
        }
        return messages;
    }

    bool WaitForMessages(size_t count, int timeoutMs = 3000) const
    {
        return KX::Platform::Testing::WaitUntil([&] { return Messages().size() >= count; }, timeoutMs);
    }

private:
    std::unique_ptr<KX::Platform::Testing::InputRig> m_input;
    KX::Platform::MidiOutHandle m_output = nullptr;
};

} // namespace BrevandelSim::Testing
