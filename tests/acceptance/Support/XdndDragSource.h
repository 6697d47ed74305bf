#pragma once
// A file manager's side of a drag and drop (the XDND protocol, version 5): the suite's own source
// window offers text/uri-list, takes the pointer to the drop point, and hands the files over when
// the window under the pointer asks for them.

#include "XWindowQueries.h"

#include <chrono>
#include <string>
#include <vector>

union _XEvent;

namespace KXAcceptance {

struct XdndDropResult
{
    bool targetFound = false;   // a window that takes drops lies under the point
    bool accepted = false;      // its XdndStatus said it would take them
    bool dataSent = false;      // it asked for the files and got them
    bool finished = false;      // it said it was done (XdndFinished)
    bool taken = false;         // and that it took the files
};

class XdndDragSource
{
public:
    explicit XdndDragSource(KXTest::XDisplay* display);
    ~XdndDragSource();
    XdndDragSource(const XdndDragSource&) = delete;
    XdndDragSource& operator=(const XdndDragSource&) = delete;

    // A careless source (some file managers) lets go over a target that refused, instead of
    // leaving: the target must then still say it took nothing.
    void DropEvenWhenRefused(bool careless) noexcept { m_dropWhenRefused = careless; }

    // Drops paths at the screen point, waiting up to timeout for each answer of the target.
    XdndDropResult Drop(const std::vector<std::string>& paths, int screenX, int screenY,
                        std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // The same onto a window known beforehand, whatever lies above it at the point.
    XdndDropResult DropOnto(KXTest::XWindowId target, const std::vector<std::string>& paths, int screenX, int screenY,
                            std::chrono::milliseconds timeout = std::chrono::seconds(20));

private:
    KXTest::XWindowId AwareWindowAt(int screenX, int screenY) const;
    void SendMessage(KXTest::XWindowId target, KXTest::XWindowId to, unsigned long type, long l1, long l2, long l3, long l4);
    unsigned long ServerTime();
    // Serves selection requests while waiting for a client message of the type; false on time out.
    bool WaitForMessage(unsigned long type, ::_XEvent& message, std::chrono::milliseconds timeout, XdndDropResult& result);
    void AnswerSelectionRequest(const ::_XEvent& event, XdndDropResult& result);
    // A list longer than one property may be goes by INCR, as GTK hands it: piece by piece, each
    // after the requestor deleted the one before, then an empty piece.
    void SendNextPiece(const ::_XEvent& event, XdndDropResult& result);

    KXTest::XDisplay* m_display;
    KXTest::XWindowId m_source = 0;
    bool m_dropWhenRefused = false;
    std::string m_uriList;
    KXTest::XWindowId m_piecesRequestor = 0;
    unsigned long m_piecesProperty = 0;
    size_t m_piecesSent = 0;
    bool m_sendingPieces = false;
    unsigned long m_incr = 0;
    unsigned long m_aware, m_enter, m_position, m_status, m_drop, m_finished, m_leave, m_selection, m_copy, m_uriListType;
};

// The window a source sends its messages for the target to: the target's XdndProxy when the
// proxy names itself as well, as file managers check it, else the target.
KXTest::XWindowId XdndMessageWindow(KXTest::XDisplay* display, KXTest::XWindowId target);

// file:// URIs as a file manager writes them, reserved characters escaped.
std::string FileUri(const std::string& path);

} // namespace KXAcceptance
