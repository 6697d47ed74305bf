// velmora-midi-peer SOCKET DEVICE-NAME SYSEX-LENGTH
// Attaches to the loopback socket as DEVICE-NAME. When the program first sends it something it
// answers with one SysEx message of SYSEX-LENGTH bytes; it sends back every message it receives
// until the program hangs up (or 20 s pass).

#include "KXFramework/Platform/Midi/MidiLoopback.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using KX::Platform::MidiLoopbackPeer;

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SOCKET DEVICE-NAME SYSEX-LENGTH\n", argv[0]);
        return 1;
    }
    std::string error;
    auto peer = MidiLoopbackPeer::Connect(argv[1], argv[2], &error);
    if (!peer) {
        std::fprintf(stderr, "refused: %s\n", error.c_str());
        return 2;
    }
    const size_t length = std::strtoul(argv[3], nullptr, 10);
    std::vector<uint8_t> message(length < 2 ? 2 : length);
    for (size_t i = 1; i + 1 < message.size(); ++i)
        message[i] = static_cast<uint8_t>((i * 7) % 0x80);
    message.front() = 0xF0;
    message.back() = 0xF7;
    bool answered = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<uint8_t> received;
    while (peer->IsConnected() && std::chrono::steady_clock::now() < end) {
        if (!peer->Receive(received, 100))
            continue;
        if (!answered && !peer->Send(message))
            return 3;
        answered = true;
        peer->Send(received);
    }
    return 0;
}
