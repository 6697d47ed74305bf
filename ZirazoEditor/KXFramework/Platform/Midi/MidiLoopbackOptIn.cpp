/*
 * Reads the socket path from the environment and, if there is one, starts a loopback server on it;
 * the caller owns the result, and destroying it ends the service.
 */
#include "KXFramework/Platform/Midi/MidiLoopbackOptIn.h"

#include "KXFramework/Platform/System/DebugOutput.h"

#include <cstdlib>

namespace KX::Platform {

std::string GetLoopbackSocketRequest()
{
    const char* path = std::getenv(kLoopbackSocketVariable);
    // Building a std::string from a null pointer is undefined, so an unset variable becomes an
    // empty path.
    return path != nullptr ? std::string(path) : std::string();
}

std::unique_ptr<MidiLoopbackServer> StartLoopbackServer()
{
    const std::string path = GetLoopbackSocketRequest();
    if (path.empty())
        return nullptr;
    auto server = std::make_unique<MidiLoopbackServer>(path);
    std::string error;
    if (!server->Start(&error)) {
        WriteDebuggerOutput("Loopback MIDI socket " + path + " not served: " + error + "\n");
        return nullptr;
    }
    return server;
}

} // namespace KX::Platform
