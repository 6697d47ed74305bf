#pragma once
// A window of another program than the editor (a connection of the suite's own), which comes to
// the front and takes the keyboard focus: what a player meets when another program's window
// appears in the middle of a gesture. Gone with the object.

#include "WindowRect.h"
#include "XWindowQueries.h"

#include <chrono>

namespace KXAcceptance {

class ForeignWindow
{
public:
    // A plain window over that place of the window (in its coordinates), not shown yet.
    ForeignWindow(KXTest::XDisplay* server, KXTest::XWindowId over, const WindowRect& place);
    ~ForeignWindow();
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    // Shows it and gives it the input focus; false when it never showed or the focus stayed away.
    bool ComeToTheFront(std::chrono::milliseconds timeout = std::chrono::seconds(5));

private:
    KXTest::XDisplay* m_display = nullptr;
    KXTest::XWindowId m_window = 0;
};

} // namespace KXAcceptance
