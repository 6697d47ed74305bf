#pragma once
// The running editor serves the loopback socket only when VELMORA_LOOPBACK_SOCKET names its
// path; without the variable no socket is made.

#include "KXFramework/Platform/Midi/MidiLoopback.h"

#include <memory>
#include <string>

namespace KX::Platform {

inline constexpr char kLoopbackSocketVariable[] = "VELMORA_LOOPBACK_SOCKET";

// The socket path the environment names; empty when the variable is unset or empty.
std::string GetLoopbackSocketRequest();

// The started server at the requested path; null without a request or when it cannot start
// (the reason goes to the debug output).
std::unique_ptr<MidiLoopbackServer> StartLoopbackServer();

} // namespace KX::Platform
