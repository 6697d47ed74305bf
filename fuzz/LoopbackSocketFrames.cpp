// What a peer process writes to the MIDI loopback server's socket, as arbitrary bytes on a real
// connection: whatever the frames (a hello with any name, data, unplug, replug, hold, unknown
// types, lengths beyond the bytes), the server plugs and unplugs its device without a crash and
// lets the connection go once the peer has stopped writing.

#include "KXFramework/Platform/Midi/MidiLoopback.h"
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/FuzzSocket.h"

#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace KX::Platform;

struct Serving {
    FuzzSupport::FuzzFolder folder{"fuzz-loopback"};
    MidiLoopbackServer server{folder / "midi-loopback"};

    Serving()
    {
        if (!server.Start())
            std::abort();
    }
};

// The server closes its end once it has read to the end and forgotten the connection; a server
// that keeps it longer than a few seconds hangs on the frames.
void AwaitClose(Serving& serving, int fd)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        serving.server.PeerCount(); // forgets finished connections, which closes them
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, 1) == 1) {
            uint8_t byte = 0;
            const ssize_t got = ::recv(fd, &byte, 1, 0);
            if (got <= 0)
                return;
        }
        if (std::chrono::steady_clock::now() > deadline)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Serving serving;
    const int fd = FuzzSupport::SendThenShut(serving.server.SocketPath(), data, size);
    AwaitClose(serving, fd);
    ::close(fd);
    return 0;
}
