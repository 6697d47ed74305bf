#pragma once
// The frames spoken over a loopback socket and the checks both ends make on it. A frame is a type
// byte, a 32-bit little-endian payload length and the payload.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace KX::Platform::LoopbackSocket {

inline constexpr uint8_t kHello = 'H';   // peer -> program: the device name
inline constexpr uint8_t kData = 'D';    // MIDI bytes, either way
inline constexpr uint8_t kUnplug = 'U';  // peer -> program
inline constexpr uint8_t kReplug = 'R';  // peer -> program
inline constexpr uint8_t kHold = 'O';    // peer -> program: one byte, 1 holds long messages
inline constexpr uint32_t kMaxPayload = 1u << 20;
inline constexpr size_t kMaxNameLength = 256;

struct Frame {
    uint8_t type = 0;
    std::vector<uint8_t> payload;
};

// Every byte, retried after interruptions; false when the peer is gone.
bool WriteAll(int fd, const uint8_t* bytes, size_t count);
bool WriteFrame(int fd, uint8_t type, const uint8_t* payload, size_t count);
bool ReadFrame(int fd, Frame& frame); // false at the end of the stream or on a malformed frame

// The socket's folder must be a real folder of this user that nobody else may enter.
bool IsPrivateFolderOf(const std::string& socketPath, std::string& error);
bool PeerIsThisUser(int fd);
bool FillAddress(const std::string& socketPath, void* address, size_t addressSize, std::string& error);

} // namespace KX::Platform::LoopbackSocket
