#pragma once
// A drag source that gives up at once: it offers files to a window (XdndEnter, XdndPosition,
// XdndDrop, version 5), waits for none of the window's answers, and is gone, window and
// connection, before the window can ask for the files or answer. A file manager killed or closed
// in the middle of a drop looks like this to the window it dropped on.

#include "XWindowQueries.h"

#include <string>

namespace KXAcceptance {

// The drop lands at the screen point of the target window (the editor's main window).
// It opens a connection of its own to the server of the given one.
void DropFromAVanishingSource(KXTest::XDisplay* server, KXTest::XWindowId target, int screenX, int screenY);

} // namespace KXAcceptance
