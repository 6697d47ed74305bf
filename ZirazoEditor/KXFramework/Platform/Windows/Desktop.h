#pragma once
// What the application object asks of the desktop, in place of the Windows system queries: the
// screens, the mouse cursor, the system cursors, the millisecond clock, the local time and the
// default font. Screen and cursor queries need SDL's video (a display); without it they fail or
// give nothing, and the program goes on headless.

#include "KXFramework/Platform/Files/PosixFiles.h"
#include "KXFramework/Platform/Drawing/ScreenGeometry.h"

#include <cstdint>
#include <string>

namespace KX::Platform {

// The rectangle around every display; false without a display.
bool GetVirtualScreenRect(ScreenRect& rect);
// The usable part of the primary display (without panels and docks); false without a display.
bool GetPrimaryWorkArea(ScreenRect& rect);
// The usable part (as the window manager gives it, _NET_WORKAREA on X11) of the display that
// holds the most of the rectangle; the primary display's when none holds any of it, as for a
// placement left on a monitor that is gone. False without a display.
bool GetWorkAreaNearest(const ScreenRect& rect, ScreenRect& area);

bool GetCursorPosition(int32_t& x, int32_t& y);
bool SetCursorPosition(int32_t x, int32_t y);
// Windows' display counter: show adds one, hide takes one away; the cursor shows while the
// counter is not negative. Returns the new counter.
int32_t ShowCursor(bool show);

enum class SystemCursor { Arrow, IBeam, Wait, Cross, UpArrow, SizeAll, SizeNWSE, SizeNESW, SizeWE, SizeNS, No, Hand, AppStarting, Help };
// An opaque cursor handle for the OS windows; made once per kind for each start of the video and
// kept while it runs. Null without a display.
void* GetSystemCursor(SystemCursor cursor);

// Milliseconds of a monotonic clock, wrapping at 2^32 as timeGetTime does.
uint32_t GetMillisecondClock();
void GetCurrentLocalTime(LocalTime& time);

// The family fontconfig gives for "sans-serif"; false when fontconfig finds none.
bool GetDefaultFontFamily(std::string& family);
inline constexpr float kDefaultFontPoints = 9.0f;

} // namespace KX::Platform
