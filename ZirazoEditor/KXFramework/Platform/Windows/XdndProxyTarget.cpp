/*
 * Receives file drags for SDL windows on a second X connection, turns them into WindowMessage
 * entries and sends the window's verdict back to the drag source. A watcher thread polls the
 * connection and posts an SDL event; the UI thread then drains it in TakeMessages, where Handle
 * routes each X event to the DragSession of its window. The file list is fetched once per drag,
 * and a position or drop that comes earlier is held until the list is there, whole or in pieces.
 * AnswerDropPosition and AnswerDrop carry the verdicts back. Removing the last window closes the
 * connection and ends the thread.
 */
#include "KXFramework/Platform/Windows/XdndProxyTarget.h"
#include "KXFramework/Platform/Windows/X11VanishedWindows.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string_view>
#include <thread>

namespace KX::Platform {
namespace {

constexpr long kXdndVersion = 5;
// Upper limit for one poll of the watcher. When no stop descriptor could be made, this is how long
// Close may wait for the thread to notice m_stop.
constexpr int kPollMs = 200;

// Open fills this by position from a braced list, so a field added or moved here needs the same
// change there, or atoms get swapped without a compile error.
struct XdndAtoms {
    Atom aware, proxy, enter, position, status, leave, drop, finished, selection, typeList, uriList, copy, files, incr;
};

// One drag over one window, from the source's XdndEnter to its XdndLeave or XdndDrop.
struct DragSession {
    Window source = 0;
    bool offersFiles = false;     // text/uri-list is among its types
    bool requested = false;       // the files were asked for
    bool filesKnown = false;
    std::vector<std::string> files;
    // A list too long for one property comes in pieces (INCR): each piece is taken as it comes
    // and an empty one ends the list.
    bool incremental = false;
    // A piece may end in the middle of a line, so the bytes are gathered here and parsed once the
    // list has ended.
    std::string pieces;
    Atom piecesProperty = None;
    bool positionWaiting = false; // a position waits for the files before it is answered
    bool dropWaiting = false;     // so does the drop
    bool entered = false;         // the window was given the files
    int32_t x = 0, y = 0;         // the last position, in the window's client coordinates
};

struct ProxyWindow {
    uint32_t windowId = 0;
    Window target = 0;    // the window the source found (SDL's)
    Window proxy = 0;
    DragSession session;
    // Kept outside the session, because EmitDrop resets that before the window has answered the
    // drop. Zero when no answer is owed.
    Window finishing = 0; // a source that waits for its XdndFinished
};

bool X11WindowOf(void* nativeWindow, Display*& display, Window& window)
{
    SDL_SysWMinfo info;
    // SDL checks this version before it fills the struct, so it must be set before the call.
    SDL_VERSION(&info.version);
    if (nativeWindow == nullptr || !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(nativeWindow), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    window = info.info.x11.window;
    return true;
}

// Gives 0 to 15, or -1 for a character that is no hex digit: 'F' becomes 'f' and then 5 + 10 = 15.
// The cast to unsigned char is needed because tolower is not defined for negative characters.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

std::string PercentDecoded(const std::string& text)
{
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        // Two characters must follow the percent sign: "%2F" gives 2 * 16 + 15 = 47, a slash. A
        // sign with fewer characters or no hex digits after it is copied as it stands, so "50%"
        // stays "50%".
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        decoded += text[i];
    }
    return decoded;
}

// Hands a window property of the format to use (data, item count) when it can be read; remove
// takes it off the window.
template <class Use>
void ReadProperty(Display* display, Window window, Atom property, Atom type, bool remove, int wantedFormat, Use use)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 4-byte units, so up to 16 MiB are read in one call. The server deletes the
    // property only when the type matched and the read reached its end. The data is freed once use
    // returns, so use has to copy what it keeps.
    if (XGetWindowProperty(display, window, property, 0, 1 << 22, remove ? True : False, type, &actualType, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && format == wantedFormat)
        use(data, count);
    if (data != nullptr)
        XFree(data);
}

std::string HostName()
{
    // The last byte is held back and stays zero, since gethostname may leave a truncated name
    // without a terminator.
    char name[256] = {};
    return gethostname(name, sizeof name - 1) == 0 ? std::string(name) : std::string();
}

// The connection, its proxies and the thread that watches it.
class ProxyConnection {
public:
    static ProxyConnection& Get()
    {
        static ProxyConnection connection;
        return connection;
    }
    // The thread must be joined before m_watcher is destroyed, or std::thread ends the program.
    ~ProxyConnection() { Close(); }

    bool Open(Display* sdlDisplay);
    void AddProxy(uint32_t windowId, Window target);
    void RemoveProxy(Window target);
    bool IsWake(const SDL_Event& event) const { return m_wakeEvent != 0 && event.type == m_wakeEvent; }
    void TakeMessages(std::vector<WindowMessage>& out);
    void AnswerPosition(uint32_t windowId, bool accepted);
    void AnswerDrop(uint32_t windowId, bool taken);

private:
    void Close();
    void Watch();
    void WakeIfQueued();
    ProxyWindow* FindByWindow(Window window);
    ProxyWindow* FindById(uint32_t windowId);
    void Handle(const XEvent& event, std::vector<WindowMessage>& out);
    void OnEnter(ProxyWindow& window, const XClientMessageEvent& message);
    void OnPosition(ProxyWindow& window, const XClientMessageEvent& message, std::vector<WindowMessage>& out);
    void OnDrop(ProxyWindow& window, std::vector<WindowMessage>& out);
    void OnLeave(ProxyWindow& window, std::vector<WindowMessage>& out);
    void OnFiles(ProxyWindow& window, const XSelectionEvent& event, std::vector<WindowMessage>& out);
    bool IsIncremental(Window window, Atom property);
    void BeginFilePieces(ProxyWindow& window, Atom property);
    void OnFilePiece(ProxyWindow& window, const XPropertyEvent& event, std::vector<WindowMessage>& out);
    void FilesArrived(ProxyWindow& window, std::vector<WindowMessage>& out);
    void AskForFiles(ProxyWindow& window, Time time);
    void GiveFilesOnce(ProxyWindow& window, std::vector<WindowMessage>& out);
    static WindowMessage AnsweredAtPointer(const ProxyWindow& window, WindowMessageKind kind);
    void EmitPosition(ProxyWindow& window, std::vector<WindowMessage>& out);
    void EmitDrop(ProxyWindow& window, std::vector<WindowMessage>& out);
    void Send(Window to, const ProxyWindow& window, Atom type, long l1, long l2, long l3, long l4);
    void SendStatus(const ProxyWindow& window, bool accepted);
    void SendFinished(const ProxyWindow& window, Window source, bool taken);

    Display* m_display = nullptr;
    XdndAtoms m_atoms{};
    std::vector<ProxyWindow> m_windows;
    uint32_t m_wakeEvent = 0;
    std::thread m_watcher;
    std::mutex m_lock;
    std::condition_variable m_drainedSignal;
    // Shared with the watcher, like m_stop, and guarded by m_lock. False from just before the
    // watcher posts a wake until TakeMessages has emptied the connection.
    bool m_drained = true;
    bool m_stop = false;
    // Readable once Close asks the thread to end: the program's exit does not wait out a poll.
    int m_stopWake = -1;
};

bool ProxyConnection::Open(Display* sdlDisplay)
{
    if (m_display != nullptr)
        return true;
    // The event type stays registered when the connection closes, so opening it again does not use
    // up another of SDL's limited user events.
    if (m_wakeEvent == 0) {
        const uint32_t registered = SDL_RegisterEvents(1);
        if (registered == static_cast<uint32_t>(-1))
            return false;
        m_wakeEvent = registered;
    }
    m_display = XOpenDisplay(DisplayString(sdlDisplay));
    if (m_display == nullptr)
        return false;
    // A source that is gone before it is answered fails requests about its window on this
    // connection; those must not end the program.
    TolerateErrorsOfX11Display(m_display);
    const auto intern = [this](const char* name) { return XInternAtom(m_display, name, False); };
    m_atoms = {intern("XdndAware"), intern("XdndProxy"), intern("XdndEnter"), intern("XdndPosition"),
               intern("XdndStatus"), intern("XdndLeave"), intern("XdndDrop"), intern("XdndFinished"),
               intern("XdndSelection"), intern("XdndTypeList"), intern("text/uri-list"),
               intern("XdndActionCopy"), intern("KX_DROPPED_FILES"), intern("INCR")};
    // Close leaves m_stop set, and a new thread would end at once on seeing it, so both flags are
    // reset before the thread starts.
    m_stop = false;
    m_drained = true;
    m_stopWake = eventfd(0, EFD_CLOEXEC);
    m_watcher = std::thread([this] { Watch(); });
    return true;
}

void ProxyConnection::Close()
{
    if (m_display == nullptr)
        return;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stop = true;
    }
    // The thread may be waiting on the condition or sitting in poll, so both are woken. It must
    // have ended before the descriptor and the display are closed, because it polls both.
    m_drainedSignal.notify_all();
    if (m_stopWake >= 0)
        (void)eventfd_write(m_stopWake, 1);
    if (m_watcher.joinable())
        m_watcher.join();
    if (m_stopWake >= 0)
        ::close(m_stopWake);
    m_stopWake = -1;
    XCloseDisplay(m_display);
    m_display = nullptr;
}

// The helper thread: waits until the connection has something to read, wakes the loop, and waits
// until the UI thread has read it all before it looks again.
void ProxyConnection::Watch()
{
    const int descriptor = ConnectionNumber(m_display);
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(m_lock);
            m_drainedSignal.wait(hold, [this] { return m_stop || m_drained; });
            if (m_stop)
                return;
        }
        pollfd watched[2] = {{descriptor, POLLIN, 0}, {m_stopWake, POLLIN, 0}};
        // A timeout, an interrupted poll or a wake from m_stopWake alone goes back to the top,
        // where m_stop is checked.
        if (poll(watched, m_stopWake >= 0 ? 2 : 1, kPollMs) <= 0 || watched[0].revents == 0)
            continue;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (m_stop)
                return;
            // Cleared before the event is posted: done afterwards, it could overwrite the true
            // that TakeMessages sets meanwhile, and the thread would wait for a drain that has
            // already happened.
            m_drained = false;
        }
        SDL_Event wake{};
        wake.type = m_wakeEvent;
        SDL_PushEvent(&wake);
    }
}

// Events Xlib read while it sent an answer are queued without the socket being readable again.
void ProxyConnection::WakeIfQueued()
{
    if (m_display == nullptr || XQLength(m_display) == 0)
        return;
    SDL_Event wake{};
    wake.type = m_wakeEvent;
    SDL_PushEvent(&wake);
}

void ProxyConnection::AddProxy(uint32_t windowId, Window target)
{
    RemoveProxy(target);
    ProxyWindow window;
    window.windowId = windowId;
    window.target = target;
    // An unmapped InputOnly window outside the screen: it serves as the address for drag messages
    // and as the place where the source puts the file list.
    window.proxy = XCreateWindow(m_display, DefaultRootWindow(m_display), -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                                 CopyFromParent, 0, nullptr);
    // Xlib takes format 32 properties as an array of long, even where long has 64 bits, so this
    // must not be a 32-bit int.
    const long version = kXdndVersion;
    XChangeProperty(m_display, target, m_atoms.aware, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
    // The proxy names itself too: by the XDND protocol a source checks this to tell a live proxy
    // from an id left behind by a program that has ended.
    for (const Window holder : {window.proxy, target})
        XChangeProperty(m_display, holder, m_atoms.proxy, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&window.proxy), 1);
    XFlush(m_display);
    m_windows.push_back(window);
}

void ProxyConnection::RemoveProxy(Window target)
{
    const auto found = std::find_if(m_windows.begin(), m_windows.end(), [target](const ProxyWindow& w) { return w.target == target; });
    if (found == m_windows.end())
        return;
    XDestroyWindow(m_display, found->proxy);
    XFlush(m_display);
    m_windows.erase(found);
    // With the last window the connection and its helper thread go: nothing is left to answer,
    // and a process that runs on without windows (or forks) keeps no thread of ours.
    if (m_windows.empty())
        Close();
}

// Drag messages carry the target's id although they are sent to the proxy, while selection and
// property events name the proxy, so both ids match. The pointer holds until m_windows changes.
ProxyWindow* ProxyConnection::FindByWindow(Window window)
{
    for (ProxyWindow& candidate : m_windows)
        if (candidate.proxy == window || candidate.target == window)
            return &candidate;
    return nullptr;
}

ProxyWindow* ProxyConnection::FindById(uint32_t windowId)
{
    for (ProxyWindow& candidate : m_windows)
        if (candidate.windowId == windowId)
            return &candidate;
    return nullptr;
}

void ProxyConnection::TakeMessages(std::vector<WindowMessage>& out)
{
    // A wake posted before the connection closed may still be in SDL's queue.
    if (m_display == nullptr)
        return;
    // XPending also reads from the socket, so events that arrive while Handle makes round trips to
    // the server are taken by this loop too.
    while (XPending(m_display) > 0) {
        XEvent event{};
        XNextEvent(m_display, &event);
        Handle(event, out);
    }
    {
        // Lets the watcher poll again. Its wake has to lead here, or the thread stays waiting and
        // posts no further one.
        std::lock_guard<std::mutex> hold(m_lock);
        m_drained = true;
    }
    m_drainedSignal.notify_all();
}

void ProxyConnection::Handle(const XEvent& event, std::vector<WindowMessage>& out)
{
    if (event.type == SelectionNotify) {
        if (ProxyWindow* window = FindByWindow(event.xselection.requestor))
            OnFiles(*window, event.xselection, out);
        return;
    }
    if (event.type == PropertyNotify) {
        if (ProxyWindow* window = FindByWindow(event.xproperty.window))
            OnFilePiece(*window, event.xproperty, out);
        return;
    }
    if (event.type != ClientMessage || event.xclient.format != 32)
        return;
    ProxyWindow* window = FindByWindow(event.xclient.window);
    if (window == nullptr)
        return;
    const XClientMessageEvent& message = event.xclient;
    const Atom type = message.message_type;
    if (type == m_atoms.enter) {
        OnEnter(*window, message);
        return;
    }
    // Messages of a drag that is not the current one are stale.
    if (Window(message.data.l[0]) != window->session.source)
        return;
    if (type == m_atoms.position)
        OnPosition(*window, message, out);
    else if (type == m_atoms.drop)
        OnDrop(*window, out);
    else if (type == m_atoms.leave)
        OnLeave(*window, out);
}

void ProxyConnection::OnEnter(ProxyWindow& window, const XClientMessageEvent& message)
{
    window.session = DragSession();
    window.session.source = Window(message.data.l[0]);
    std::vector<Atom> types;
    // Bit 0 says the source has more than three types and lists them in a property of its window;
    // otherwise they are in l[2] to l[4], with None in unused places. When the list cannot be
    // read, types stays empty and the drag counts as one without files.
    if ((message.data.l[1] & 1) != 0) {
        ReadProperty(m_display, window.session.source, m_atoms.typeList, XA_ATOM, false, 32,
                     [&types](const unsigned char* data, unsigned long count) {
                         // Xlib hands format 32 items over as longs, the size of Atom, so count is
                         // in atoms and not in bytes.
                         types.assign(reinterpret_cast<const Atom*>(data), reinterpret_cast<const Atom*>(data) + count);
                     });
    } else {
        for (int i = 2; i <= 4; ++i)
            types.push_back(Atom(message.data.l[i]));
    }
    window.session.offersFiles = std::find(types.begin(), types.end(), m_atoms.uriList) != types.end();
}

void ProxyConnection::OnPosition(ProxyWindow& window, const XClientMessageEvent& message, std::vector<WindowMessage>& out)
{
    DragSession& session = window.session;
    // The root position is packed with x in the high and y in the low 16 bits: 0x012C00C8 gives x
    // = 300 and y = 200.
    const int rootX = int((message.data.l[2] >> 16) & 0xFFFF), rootY = int(message.data.l[2] & 0xFFFF);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(m_display, DefaultRootWindow(m_display), window.target, rootX, rootY, &x, &y, &child);
    session.x = x;
    session.y = y;
    if (!session.offersFiles) {
        SendStatus(window, false);
        return;
    }
    // Positions that come before the list just update x and y; the request goes out once, and
    // EmitPosition later reports the latest point.
    if (!session.filesKnown) {
        AskForFiles(window, Time(message.data.l[3]));
        session.positionWaiting = true;
        return;
    }
    EmitPosition(window, out);
}

void ProxyConnection::OnDrop(ProxyWindow& window, std::vector<WindowMessage>& out)
{
    DragSession& session = window.session;
    // A drag without files goes on to EmitDrop, where the empty list makes it a refusal, so the
    // source still gets its XdndFinished.
    if (session.offersFiles && !session.filesKnown) {
        AskForFiles(window, CurrentTime);
        session.dropWaiting = true;
        return;
    }
    EmitDrop(window, out);
}

// Also called by EmitDrop to end a drop. A window that got no DropEnter gets no DropLeave either.
// Clearing the session sets source to 0, so later messages of the same drag count as stale in
// Handle.
void ProxyConnection::OnLeave(ProxyWindow& window, std::vector<WindowMessage>& out)
{
    if (window.session.entered) {
        WindowMessage leave;
        leave.kind = WindowMessageKind::DropLeave;
        leave.windowId = window.windowId;
        out.push_back(leave);
    }
    window.session = DragSession();
}

void ProxyConnection::AskForFiles(ProxyWindow& window, Time time)
{
    if (window.session.requested)
        return;
    window.session.requested = true;
    // The source writes the list to the m_atoms.files property of the proxy and reports it with a
    // SelectionNotify, which OnFiles takes. Nothing waits for it here, so a slow source does not
    // hold up the UI thread.
    XConvertSelection(m_display, m_atoms.selection, m_atoms.uriList, m_atoms.files, window.proxy, time);
    XFlush(m_display);
}

void ProxyConnection::OnFiles(ProxyWindow& window, const XSelectionEvent& event, std::vector<WindowMessage>& out)
{
    DragSession& session = window.session;
    // Passes over replies that nobody waits for: one with no request in this session, or one that
    // comes after the list is known or has begun to arrive in pieces.
    if (!session.requested || session.filesKnown || session.incremental)
        return;
    if (event.property != None && IsIncremental(window.proxy, event.property)) {
        BeginFilePieces(window, event.property);
        return;
    }
    // Set even when the source refused (property None) or the read fails: the list then stays
    // empty, and a waiting position or drop is answered with a refusal instead of being left open.
    session.filesKnown = true;
    if (event.property != None)
        ReadProperty(m_display, window.proxy, event.property, AnyPropertyType, true, 8,
                     [&session](const unsigned char* data, unsigned long count) {
                         session.files = PathsOfUriList(std::string(reinterpret_cast<const char*>(data), count));
                     });
    FilesArrived(window, out);
}

// The position goes first, so the window sees DropOver before Drop. EmitDrop resets the session
// and therefore has to be last.
void ProxyConnection::FilesArrived(ProxyWindow& window, std::vector<WindowMessage>& out)
{
    if (window.session.positionWaiting)
        EmitPosition(window, out);
    if (window.session.dropWaiting)
        EmitDrop(window, out);
}

bool ProxyConnection::IsIncremental(Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A read of length zero gives the type without the data and leaves the property in place,
    // since deleting it is the signal to start sending, which belongs to BeginFilePieces.
    const bool read = XGetWindowProperty(m_display, window, property, 0, 0, False, AnyPropertyType, &type, &format, &count,
                                         &after, &data)
                      == Success;
    if (data != nullptr)
        XFree(data);
    return read && type == m_atoms.incr;
}

// The owner sends the first piece once the INCR property is deleted; the proxy hears of each
// piece as a change of that property.
void ProxyConnection::BeginFilePieces(ProxyWindow& window, Atom property)
{
    DragSession& session = window.session;
    session.incremental = true;
    session.piecesProperty = property;
    session.pieces.clear();
    // Must come before the deletion, or the first piece could arrive without its change being
    // reported.
    XSelectInput(m_display, window.proxy, PropertyChangeMask);
    XDeleteProperty(m_display, window.proxy, property);
    XFlush(m_display);
}

void ProxyConnection::OnFilePiece(ProxyWindow& window, const XPropertyEvent& event, std::vector<WindowMessage>& out)
{
    DragSession& session = window.session;
    // Deleting the property raises PropertyNotify as well, with the state PropertyDelete; those
    // events are passed over here.
    if (!session.incremental || session.filesKnown || event.atom != session.piecesProperty || event.state != PropertyNewValue)
        return;
    // Stays true when the property cannot be read, so a broken transfer ends with the pieces at
    // hand instead of waiting for more.
    bool ended = true;
    // Taking the property off the window also asks the owner for the next piece.
    ReadProperty(m_display, window.proxy, event.atom, AnyPropertyType, true, 8,
                 [&session, &ended](const unsigned char* data, unsigned long count) {
                     session.pieces.append(reinterpret_cast<const char*>(data), count);
                     ended = count == 0;
                 });
    XFlush(m_display);
    if (!ended)
        return;
    session.files = PathsOfUriList(session.pieces);
    session.pieces.clear();
    session.filesKnown = true;
    FilesArrived(window, out);
}

void ProxyConnection::GiveFilesOnce(ProxyWindow& window, std::vector<WindowMessage>& out)
{
    if (window.session.entered)
        return;
    window.session.entered = true;
    WindowMessage enter;
    enter.kind = WindowMessageKind::DropEnter;
    enter.windowId = window.windowId;
    enter.x = window.session.x;
    enter.y = window.session.y;
    // Copied and not moved: EmitPosition and EmitDrop test session.files again for later messages
    // of the drag.
    enter.files = window.session.files;
    out.push_back(std::move(enter));
}

// A message of the drag at the pointer, which the window's answer goes back to the source for.
WindowMessage ProxyConnection::AnsweredAtPointer(const ProxyWindow& window, WindowMessageKind kind)
{
    WindowMessage message;
    message.kind = kind;
    message.windowId = window.windowId;
    message.x = window.session.x;
    message.y = window.session.y;
    message.answerToSource = true;
    return message;
}

void ProxyConnection::EmitPosition(ProxyWindow& window, std::vector<WindowMessage>& out)
{
    window.session.positionWaiting = false;
    // A list without local files is refused here, and the window hears nothing of the drag.
    if (window.session.files.empty()) {
        SendStatus(window, false);
        return;
    }
    GiveFilesOnce(window, out);
    out.push_back(AnsweredAtPointer(window, WindowMessageKind::DropOver));
}

void ProxyConnection::EmitDrop(ProxyWindow& window, std::vector<WindowMessage>& out)
{
    if (window.session.files.empty()) {
        SendFinished(window, window.session.source, false);
        OnLeave(window, out);
        return;
    }
    GiveFilesOnce(window, out);
    out.push_back(AnsweredAtPointer(window, WindowMessageKind::Drop));
    // Saved before OnLeave clears the session, because AnswerDrop needs the source when the
    // window's answer comes. The window gets Drop first and DropLeave after it.
    window.finishing = window.session.source;
    OnLeave(window, out);
}

void ProxyConnection::Send(Window to, const ProxyWindow& window, Atom type, long l1, long l2, long l3, long l4)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = m_display;
    event.xclient.window = to;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    // The source knows the window it found and not the proxy, so answers carry the target's id.
    event.xclient.data.l[0] = long(window.target);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(m_display, to, False, NoEventMask, &event);
    XFlush(m_display);
    WakeIfQueued();
}

// Accepted or not, the source is asked to keep sending positions: another place of the window may
// take what this one refuses.
void ProxyConnection::SendStatus(const ProxyWindow& window, bool accepted)
{
    if (window.session.source == 0)
        return;
    // l[1] is 3 when accepted and 2 when refused: bit 0 is the verdict, bit 1 asks for further
    // positions. The rectangle in l[2] and l[3] is left empty.
    Send(window.session.source, window, m_atoms.status, (accepted ? 1 : 0) | 2, 0, 0, accepted ? long(m_atoms.copy) : 0);
}

void ProxyConnection::SendFinished(const ProxyWindow& window, Window source, bool taken)
{
    if (source == 0)
        return;
    Send(source, window, m_atoms.finished, taken ? 1 : 0, taken ? long(m_atoms.copy) : 0, 0, 0);
}

void ProxyConnection::AnswerPosition(uint32_t windowId, bool accepted)
{
    // Once the drag has ended, the session's source is 0 and SendStatus sends nothing.
    if (ProxyWindow* window = FindById(windowId))
        SendStatus(*window, accepted);
}

void ProxyConnection::AnswerDrop(uint32_t windowId, bool taken)
{
    ProxyWindow* window = FindById(windowId);
    // One answer per drop: a second call finds finishing cleared and does nothing.
    if (window == nullptr || window->finishing == 0)
        return;
    SendFinished(*window, window->finishing, taken);
    window->finishing = 0;
}

} // namespace

void AnswerFileDropsThroughProxy(void* nativeWindow)
{
    Display* display = nullptr;
    Window window = 0;
    // AddProxy needs the open connection. When the window is not on X11 or the connection fails,
    // nothing is changed and drops stay with SDL.
    if (!X11WindowOf(nativeWindow, display, window) || !ProxyConnection::Get().Open(display))
        return;
    ProxyConnection::Get().AddProxy(SDL_GetWindowID(static_cast<SDL_Window*>(nativeWindow)), window);
}

void RefuseFileDrops(void* nativeWindow)
{
    Display* display = nullptr;
    Window window = 0;
    if (!X11WindowOf(nativeWindow, display, window))
        return;
    // Runs on SDL's own connection, so it works without the proxy connection being open.
    XDeleteProperty(display, window, XInternAtom(display, "XdndAware", False));
    XFlush(display);
}

void ForgetFileDropProxy(void* nativeWindow)
{
    Display* display = nullptr;
    Window window = 0;
    // The X window is looked up through SDL, which needs the native window to exist still. A
    // window without a proxy is left alone.
    if (X11WindowOf(nativeWindow, display, window))
        ProxyConnection::Get().RemoveProxy(window);
}

bool IsProxyDropWake(const SDL_Event& event) { return ProxyConnection::Get().IsWake(event); }

void TakeProxyDropMessages(std::vector<WindowMessage>& out) { ProxyConnection::Get().TakeMessages(out); }

void AnswerDropPosition(uint32_t windowId, bool accepted) { ProxyConnection::Get().AnswerPosition(windowId, accepted); }

void AnswerDrop(uint32_t windowId, bool taken) { ProxyConnection::Get().AnswerDrop(windowId, taken); }

std::vector<std::string> PathsOfUriList(const std::string& uriList)
{
    std::vector<std::string> paths;
    size_t start = 0;
    while (start < uriList.size()) {
        // CR and LF each end a line, so a CRLF makes an empty line in between, which is skipped
        // below.
        size_t end = uriList.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = uriList.size();
        const std::string line = uriList.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        constexpr std::string_view kScheme = "file://";
        if (line.size() <= kScheme.size() || line.compare(0, kScheme.size(), kScheme) != 0)
            continue;
        const size_t pathStart = line.find('/', kScheme.size());
        if (pathStart == std::string::npos)
            continue;
        const std::string host = line.substr(kScheme.size(), pathStart - kScheme.size());
        if (!host.empty() && host != "localhost" && host != HostName())
            continue;
        // Decoded after the split, so an encoded slash cannot move the border between host and
        // path.
        paths.push_back(PercentDecoded(line.substr(pathStart)));
    }
    return paths;
}

} // namespace KX::Platform
