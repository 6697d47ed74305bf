// What a second process sends to the running editor's hand-over socket, as arbitrary bytes on a
// real connection: the listener takes exactly the frame the bytes hold (code, length and that many
// bytes, one terminating NUL dropped) and nothing from bytes that hold no whole frame.

#include "KXFramework/Platform/Processes/SingleInstance.h"
#include "fuzz/support/FuzzSocket.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

using namespace KX::Platform;

// Only the holder of the single-instance lock listens, so the target holds a lock of its own name.
struct Listening {
    SingleInstanceLock lock{"VelmoraFuzzHandOver" + std::to_string(::getpid())};
    HandOverListener listener{lock};
};

uint32_t Word(const uint8_t* bytes)
{
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// The frame the bytes hold, as the listener must give it.
std::optional<std::pair<uint32_t, std::string>> FrameIn(const uint8_t* data, size_t size)
{
    if (size < 8)
        return std::nullopt;
    const uint32_t length = Word(data + 4);
    if (length > kMaxHandOverLength || size - 8 < length)
        return std::nullopt;
    std::string text(reinterpret_cast<const char*>(data + 8), length);
    if (!text.empty() && text.back() == '\0')
        text.pop_back();
    return std::make_pair(Word(data), text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Listening listening;
    if (!listening.listener.IsListening())
        std::abort();
    const int fd = FuzzSupport::SendThenShut(listening.lock.GetSocketPath(), data, size);
    std::optional<std::pair<uint32_t, std::string>> received;
    int count = 0;
    const int taken = listening.listener.Receive(
        [&](uint32_t code, const std::string& text) {
            received.emplace(code, text);
            ++count;
        },
        0);
    ::close(fd);
    if (taken != count || received != FrameIn(data, size))
        std::abort();
    return 0;
}
