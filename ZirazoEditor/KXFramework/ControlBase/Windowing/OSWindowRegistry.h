#pragma once
// KX::OSWindowRegistry: the one owner of the OS windows. It routes SDL's events, as window
// messages, to the window they name, paints the windows that are invalid when no message waits,
// and deletes a window once: after it was destroyed and when no handler of it is running.

#include "KXFramework/Platform/Windows/WindowMessages.h"

#include <cstdint>
#include <memory>
#include <vector>

union SDL_Event;

namespace KX {

class OSWindow;

class OSWindowRegistry {
public:
    static OSWindowRegistry& Get();

    // Marks a window's handler as running, so that the window outlives it.
    class BusyScope {
    public:
        explicit BusyScope(OSWindow* window);
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        OSWindow* m_window;
    };

    // Takes ownership of a new window.
    OSWindow* Adopt(OSWindow* window);
    // The window has its SDL window: its messages come here from now on.
    void Register(OSWindow* window);
    // The window was destroyed: it takes no more messages and is deleted when it is not busy.
    void Forget(OSWindow* window);

    OSWindow* FindById(uint32_t windowId) const;
    // The window of a native handle (an SDL_Window*); null for none of ours.
    OSWindow* FindByNativeHandle(const void* native) const;
    // The living windows, in the order they were made.
    std::vector<OSWindow*> GetWindows() const;
    // The window becomes the active one; every other window is no longer active.
    void Activate(OSWindow* window);
    // A box opens over the windows: none keeps the mouse capture (OSWindow::CancelCapture).
    void CancelCaptures();

    // Routes one SDL event; then deletes the destroyed windows that are not busy.
    void DispatchEvent(const SDL_Event& event);
    // Routes one message (tests give messages directly).
    void DispatchMessage(const Platform::WindowMessage& message);
    // Paints every window that has something invalid; how many painted.
    int32_t PaintInvalidWindows();
    // Deletes the destroyed windows that are not busy.
    void DeleteDestroyedWindows();
    // Destroys and deletes every window (the end of the program, or of a test).
    void DestroyAll();

private:
    OSWindowRegistry() = default;
    void Install();

    struct Entry {
        std::unique_ptr<OSWindow, void (*)(OSWindow*)> window;
        int32_t busy = 0;
        bool registered = false;
        bool destroyed = false;
    };
    Entry* Find(const OSWindow* window);

    std::vector<Entry> m_entries;
    Platform::WindowEventTranslator m_translator;
    bool m_installed = false;
};

} // namespace KX
