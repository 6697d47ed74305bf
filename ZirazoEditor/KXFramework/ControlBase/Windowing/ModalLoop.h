#pragma once
// KX::ModalLoop: a message loop run inside the UI thread's own handling, the way a modal dialog
// runs one. While it runs the owner window takes no input but keeps painting; the loop pumps the
// same messages as the main loop, with the application's queues and idle steps going on, and a
// quit request becomes the application's exit request, which the main loop acts on once the inner
// loop is over. The OS window's modal loop and the file chooser both run through it.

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

    // Runs until keepRunning answers false after a message, or the quit message arrives: then the
    // quit is posted again for the outer loop, its code is given in quitCode and the result is true.
    bool Run(const std::function<bool()>& keepRunning, int32_t& quitCode);
    // Gives the owner back its input and, with focus, the keyboard focus; once.
    void Release(bool focus);

    // The handlers of the inner loop: the application's queues and idle steps, and the exit
    // request for a quit.
    static Platform::MessageLoop::Handlers ApplicationHandlers();

private:
    OSWindow* m_owner;
};

} // namespace KX
