#pragma once
// Messages to another program's window that is gone by the time they are sent fail with
// BadWindow: the answer to a drop (XdndFinished, XdndStatus) goes to the drag source, and when
// the drop is read late (the drop came while a message box held the program, and the source gave
// up meanwhile), the source no longer exists. Xlib's default error handler ends the program for
// any error. This handler lets those sends pass, a lost message to a window nobody reads, and a
// request for the keyboard focus that comes when the window is out of sight (BadMatch) or gone,
// and hands every other error on to the handler that was in place.

#include <cstdint>

struct _XDisplay;

namespace KX::Platform {

// Puts the handler in front of the one in place (SDL's, which ends in Xlib's). SDL puts its own
// back when its video restarts, so this is called whenever the video is started; calling it again
// keeps one handler. Does nothing unless the video runs on X11.
void TolerateSendsToVanishedX11Windows();

// Every error of requests made on this connection is let pass too: the connection that answers
// drag sources asks about their windows, which may be gone by then.
void TolerateErrorsOfX11Display(_XDisplay* display);

// Forgets the files of the window's last drop once the drop is complete. SDL reads a drop's files
// from a property of the window, and when the source is gone before it hands them over, SDL reads
// that property as the last drop left it: without this, such a drop would drop the last files
// again.
void ForgetDroppedFiles(uint32_t windowId);

// How many sends to vanished windows were let pass, for the log and tests.
uint32_t GetToleratedX11SendCount();

} // namespace KX::Platform
