#pragma once
// The file chooser shown over the application's windows as a modal dialog is: while it runs, the
// window it belongs to takes no input but keeps painting and answering the desktop, because the
// message loop goes on with the chooser waited for on a thread of its own. Without a window (no
// display, tests) the chooser is simply waited for.

#include "KXFramework/Platform/FileChooser.h"
#include "KXFramework/Platform/MessageLoop.h"

namespace KX {

// The handlers of a loop run inside the UI (a modal dialog's): the application's queues and idle
// steps go on, and a quit request becomes the application's exit request, which the main loop
// acts on once the inner loop is over.
Platform::MessageLoop::Handlers ApplicationLoopHandlers();

Platform::FileChooserResult RunModalFileChooser(const Platform::FileChooserRequest& request);

} // namespace KX
