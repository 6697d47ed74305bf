#pragma once
// A round trip through the editor's event loop. A still screen alone is no proof that the editor
// drew what it was sent: on a loaded machine its process may not run for longer than the moment
// between two pictures, which then match with the old picture on both. The window manager's ping
// (_NET_WM_PING) is answered by the loop that takes the editor's other events, in their order:
// once it came back twice, the editor took every event sent before the first (input, a new size)
// and went round its loop, painting, once more.

#include "XWindowQueries.h"

#include <chrono>

namespace KXAcceptance {

// False when the editor's window gave no answer in time (a window that takes no pings, an editor
// that hangs or is gone).
bool WaitForEditorRoundTrip(KXTest::XDisplay* display, KXTest::XWindowId window,
                            std::chrono::milliseconds timeout);

// How many pings the round trips of this process have sent, for a scenario that holds the editor
// back until the suite asks it for one.
unsigned EditorPingsSent();

} // namespace KXAcceptance
