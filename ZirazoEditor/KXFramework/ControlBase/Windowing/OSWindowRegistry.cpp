/*
 * Owns the windows through a list of entries and carries SDL events and idle-time work to them. An
 * event is translated into window messages, each goes to its target windows, and a sweep then
 * deletes the windows that are finished. Handlers can run nested modal loops that re-enter this
 * code, so a busy count on each entry holds off deletion while a scope is open. A window is
 * adopted first, since registering or marking it busy has no effect without an entry.
 */
#include "KXFramework/ControlBase/Windowing/OSWindowRegistry.h"
#include "KXFramework/ControlBase/Windowing/ModalLoop.h"
#include "KXFramework/ControlBase/Windowing/OSWindow.h"
#include "KXFramework/Platform/Windows/MessageLoop.h"

#include <algorithm>

namespace KX {

OSWindowRegistry& OSWindowRegistry::Get()
{
    static OSWindowRegistry registry;
    return registry;
}

OSWindowRegistry::BusyScope::BusyScope(OSWindow* window) : m_window(window)
{
    if (Entry* entry = Get().Find(window))
        ++entry->busy;
}

// Looks the entry up again rather than keeping a pointer from the constructor: adopting or erasing
// a window meanwhile can move the entries. Scopes nest, so a handler that runs a modal loop on its
// own window counts 1, 2, 1, 0.
OSWindowRegistry::BusyScope::~BusyScope()
{
    if (Entry* entry = Get().Find(m_window))
        --entry->busy;
}

OSWindow* OSWindowRegistry::Adopt(OSWindow* window)
{
    // The entry starts unregistered and idle, so a sweep that runs before the window has a native
    // handle deletes it.
    m_entries.push_back(Entry{std::unique_ptr<OSWindow, void (*)(OSWindow*)>(window, [](OSWindow* w) { delete w; })});
    return window;
}

void OSWindowRegistry::Install()
{
    if (m_installed)
        return;
    m_installed = true;
    Platform::MessageLoop::SetEventHandler([](const SDL_Event& event) { Get().DispatchEvent(event); });
    // A message box runs the modal loop of a dialog: its owner takes no input, everything paints.
    Platform::MessageLoop::SetModalRunner([](void* owner, const std::function<bool()>& keepRunning) {
        ModalLoop loop(Get().FindByNativeHandle(owner));
        int32_t quitCode = 0;
        loop.Run(keepRunning, quitCode);
    });
    Platform::MessageLoop::SetPaintHandler([] {
        // Hand-overs are taken before painting, so what they invalidate can be drawn in the same
        // pass.
        Get().DeleteDestroyedWindows();
        for (OSWindow* window : Get().GetWindows()) {
            BusyScope busy(window);
            window->ReceiveHandOver();
        }
        Get().PaintInvalidWindows();
    });
}

void OSWindowRegistry::Register(OSWindow* window)
{
    Install();
    if (Entry* entry = Find(window))
        entry->registered = true;
}

// Only marks the entry, because the caller may be inside one of this window's own handlers; a
// later sweep deletes it.
void OSWindowRegistry::Forget(OSWindow* window)
{
    if (Entry* entry = Find(window)) {
        entry->registered = false;
        entry->destroyed = true;
    }
}

OSWindowRegistry::Entry* OSWindowRegistry::Find(const OSWindow* window)
{
    for (Entry& entry : m_entries)
        if (entry.window.get() == window)
            return &entry;
    return nullptr;
}

OSWindow* OSWindowRegistry::FindByNativeHandle(const void* native) const
{
    for (const Entry& entry : m_entries)
        if (native != nullptr && entry.registered && entry.window->GetNativeHandle() == native)
            return entry.window.get();
    return nullptr;
}

OSWindow* OSWindowRegistry::FindById(uint32_t windowId) const
{
    for (const Entry& entry : m_entries)
        if (entry.registered && entry.window->GetWindowId() == windowId)
            return entry.window.get();
    return nullptr;
}

// Returns a snapshot, so callers can run handlers that change the entries. Its pointers don't keep
// the windows alive.
std::vector<OSWindow*> OSWindowRegistry::GetWindows() const
{
    std::vector<OSWindow*> windows;
    for (const Entry& entry : m_entries)
        if (entry.registered)
            windows.push_back(entry.window.get());
    return windows;
}

void OSWindowRegistry::Activate(OSWindow* window)
{
    for (Entry& entry : m_entries)
        entry.window->m_active = entry.window.get() == window;
}

void OSWindowRegistry::CancelCaptures()
{
    for (OSWindow* window : GetWindows())
        window->CancelCapture();
}

void OSWindowRegistry::DispatchEvent(const SDL_Event& event)
{
    std::vector<Platform::WindowMessage> messages;
    m_translator.Translate(event, messages);
    for (const Platform::WindowMessage& message : messages)
        DispatchMessage(message);
    DeleteDestroyedWindows();
}

void OSWindowRegistry::DispatchMessage(const Platform::WindowMessage& message)
{
    // Display and clipboard messages concern every window; the clipboard's only once.
    std::vector<OSWindow*> targets;
    // Id 0 addresses no single window; an id that matches no registered window drops the message.
    if (message.windowId != 0) {
        if (OSWindow* window = FindById(message.windowId))
            targets.push_back(window);
    } else if (message.kind == Platform::WindowMessageKind::ClipboardLost) {
        const std::vector<OSWindow*> all = GetWindows();
        if (!all.empty())
            targets.push_back(all.front());
    } else {
        targets = GetWindows();
    }
    for (OSWindow* window : targets) {
        // An earlier target's handler may have deleted this one. The lookup only compares
        // addresses, so it doesn't touch a deleted window.
        if (Find(window) == nullptr)
            continue;
        BusyScope busy(window);
        window->HandleMessage(message);
    }
}

int32_t OSWindowRegistry::PaintInvalidWindows()
{
    int32_t painted = 0;
    for (OSWindow* window : GetWindows()) {
        BusyScope busy(window);
        painted += window->PaintIfInvalid() ? 1 : 0;
    }
    return painted;
}

void OSWindowRegistry::DeleteDestroyedWindows()
{
    // A window's destructor may destroy others (its tree closing dialogs): take them one by one.
    for (;;) {
        auto doomed = std::find_if(m_entries.begin(), m_entries.end(), [](const Entry& entry) {
            return (entry.destroyed || !entry.window->GetNativeHandle()) && entry.busy == 0;
        });
        if (doomed == m_entries.end())
            return;
        // The entry leaves the list before the destructor runs, so a nested sweep can't find it
        // again. Erasing invalidates iterators, hence the new search each round.
        std::unique_ptr<OSWindow, void (*)(OSWindow*)> window = std::move(doomed->window);
        m_entries.erase(doomed);
        window.reset();
    }
}

void OSWindowRegistry::DestroyAll()
{
    for (OSWindow* window : GetWindows())
        window->DestroyWindow();
    // Also covers windows that were never registered. Busy ones stay until a sweep after their
    // last scope ends.
    for (Entry& entry : m_entries)
        entry.destroyed = true;
    DeleteDestroyedWindows();
}

} // namespace KX
