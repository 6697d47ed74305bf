#pragma once
// KX::ModalLoop: a message loop run inside the UI thread's own handling, the way a modal dialog
// runs one. While it runs the owner window takes no input but keeps painting; the loop pumps the
// same messages as the main loop, with the application's queues and idle steps going on. A quit
// request (an end signal) ends the loop and is left to the main loop, which makes it the
// application's exit request once every inner loop is over: the exit never closes the windows
// under an open box. The OS window's modal loop and the file chooser both run through it.

#include "KXFramework/ControlBase/Windowing/OSWindowRegistry.h"
#include "KXFramework/Platform/Windows/MessageLoop.h"

#include <cstdint>
#include <functional>

namespace KX {

class OSWindow;

class ModalLoop {
public:
    // Takes the input from the owner while the loop lives; an owner that has none already (or no
    // owner) is left alone.
    explicit ModalLoop(OSWindow* owner);
    // Gives the owner back its input and the focus, unless Release did already.
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

    // Runs until keepRunning answers false after a message, or the quit message arrives (then the
    // quit is posted again for the outer loop and its code given in quitCode), or a quit request
    // is pending; the result is true for a quit or a quit request.
    bool Run(const std::function<bool()>& keepRunning, int32_t& quitCode);
    // Gives the owner back its input and, with focus, the keyboard focus; once.
    void Release(bool focus);

    // The handlers of the inner loop: the application's queues and idle steps.
    static Platform::MessageLoop::Handlers ApplicationHandlers();

private:
    OSWindow* m_owner;
    // The owner outlives the loop even if something inside it destroys the owner's window.
    OSWindowRegistry::BusyScope m_ownerKept;
};

} // namespace KX
