#pragma once
// The file chooser shown over the application's windows as a modal dialog is: while it runs, the
// window it belongs to takes no input but keeps painting and answering the desktop, because the
// message loop goes on with the chooser waited for on a thread of its own. Without a window (no
// display, tests) the chooser is simply waited for.

#include "KXFramework/Platform/Processes/FileChooser.h"

namespace KX {

Platform::FileChooserResult RunModalFileChooser(const Platform::FileChooserRequest& request);

} // namespace KX
