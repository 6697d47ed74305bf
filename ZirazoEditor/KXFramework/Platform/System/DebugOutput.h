#pragma once
// The sinks of the debug log: the "debugger output" (standard error here, where a debugger or a
// terminal sees it) and UDP datagrams to a listener.

#include <string>

namespace KX::Platform {

void WriteDebuggerOutput(const std::string& utf8Text);

// Sends one datagram. On the first call (and until a socket can be made) the destination is
// resolved: the host when given and resolvable, else this machine's own name, else 127.0.0.1;
// then the three banner datagrams go out. A null or empty text sends nothing more. Failures are
// silent.
void SendDebugDatagram(const char* host, int port, const char* text);

// Forgets the socket and destination so that the next datagram resolves again (tests).
void ResetDebugDatagramSender();

} // namespace KX::Platform
