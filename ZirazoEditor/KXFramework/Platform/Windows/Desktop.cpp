/*
 * Answers questions about screens, cursor, clock, local time and default font through SDL, POSIX
 * calls and fontconfig. The screen and cursor queries first check for a running video subsystem
 * with at least one display, and the rectangle and position queries leave their output untouched
 * when they fail. The cursor display counter and the table of created system cursors are the state
 * kept between calls.
 */
#include "KXFramework/Platform/Windows/Desktop.h"

#include "KXFramework/Platform/Drawing/GLContext.h"
#include "KXFramework/Platform/System/HighResolutionClock.h"

#include <SDL.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <mutex>
#include <sys/time.h>

namespace KX::Platform {
namespace {

bool HaveDisplay() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetNumVideoDisplays() > 0; }

ScreenRect FromSdl(const SDL_Rect& rect) { return {rect.x, rect.y, rect.w, rect.h}; }

SDL_SystemCursor ToSdl(SystemCursor cursor)
{
    switch (cursor) {
    case SystemCursor::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case SystemCursor::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case SystemCursor::Cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case SystemCursor::SizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case SystemCursor::SizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case SystemCursor::SizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case SystemCursor::SizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case SystemCursor::SizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
    case SystemCursor::No: return SDL_SYSTEM_CURSOR_NO;
    case SystemCursor::Hand: return SDL_SYSTEM_CURSOR_HAND;
    case SystemCursor::AppStarting: return SDL_SYSTEM_CURSOR_WAITARROW;
    default: return SDL_SYSTEM_CURSOR_ARROW; // the up arrow and help have no SDL shape
    }
}

int32_t g_cursorCounter = 0;

} // namespace

bool GetVirtualScreenRect(ScreenRect& rect)
{
    if (!HaveDisplay())
        return false;
    // Grows one rectangle over the displays in turn: two of 1920 by 1080 side by side, at x 0 and
    // 1920, give 0, 0, 3840, 1080. A display whose bounds cannot be read is passed over.
    SDL_Rect all{};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect one{};
        if (SDL_GetDisplayBounds(i, &one) != 0)
            continue;
        if (i == 0)
            all = one;
        else
            SDL_UnionRect(&all, &one, &all);
    }
    rect = FromSdl(all);
    return true;
}

bool GetPrimaryWorkArea(ScreenRect& rect)
{
    SDL_Rect usable{};
    if (!HaveDisplay() || SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return false;
    rect = FromSdl(usable);
    return true;
}

bool GetWorkAreaNearest(const ScreenRect& rect, ScreenRect& area)
{
    if (!HaveDisplay())
        return false;
    // A width or height below 1 is raised to 1, since an empty rectangle intersects nothing. A 0
    // by 0 rectangle at 2000, 100 thus still finds the display that holds that point.
    const SDL_Rect wanted{rect.x, rect.y, std::max(rect.width, 1), std::max(rect.height, 1)};
    int nearest = 0;
    long long largest = 0;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds{}, common{};
        if (SDL_GetDisplayBounds(i, &bounds) != 0 || SDL_IntersectRect(&wanted, &bounds, &common) == SDL_FALSE)
            continue;
        // Widened before multiplying so that the area cannot overflow an int.
        const long long shared = (long long)common.w * common.h;
        // Being strictly larger is required, so of two displays with equal shares the lower index
        // wins, and display 0 stays when nothing overlaps.
        if (shared > largest) {
            largest = shared;
            nearest = i;
        }
    }
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(nearest, &usable) != 0)
        return false;
    area = FromSdl(usable);
    return true;
}

bool GetCursorPosition(int32_t& x, int32_t& y)
{
    if (!HaveDisplay())
        return false;
    int sdlX = 0, sdlY = 0;
    SDL_GetGlobalMouseState(&sdlX, &sdlY);
    x = sdlX;
    y = sdlY;
    return true;
}

bool SetCursorPosition(int32_t x, int32_t y) { return HaveDisplay() && SDL_WarpMouseGlobal(x, y) == 0; }

int32_t ShowCursor(bool show)
{
    // The counter starts at 0, which shows the cursor. One hide gives -1 and hides it; after two
    // hides it takes two shows to bring it back. The count moves without video too, and SDL is
    // told only while video runs.
    g_cursorCounter += show ? 1 : -1;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_ShowCursor(g_cursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return g_cursorCounter;
}

void* GetSystemCursor(SystemCursor cursor)
{
    static std::mutex lock;
    static std::array<SDL_Cursor*, SDL_NUM_SYSTEM_CURSORS> made{};
    static uint64_t madeOnStart = 0;
    if (!HaveDisplay())
        return nullptr;
    const SDL_SystemCursor kind = ToSdl(cursor);
    // Guards both the table and the start number, which have to change together.
    std::lock_guard<std::mutex> hold(lock);
    // SDL freed the cursors of an earlier start of its video when that video stopped.
    if (madeOnStart != SdlVideoStarts()) {
        made.fill(nullptr);
        madeOnStart = SdlVideoStarts();
    }
    // A cursor that could not be created stays null in the table, so the next request tries again.
    if (made[kind] == nullptr)
        made[kind] = SDL_CreateSystemCursor(kind);
    return made[kind];
}

// The cast keeps the low 32 bits. Subtracting two readings as uint32_t still gives the right span
// across the wrap, as long as the span is shorter than about 49.7 days.
uint32_t GetMillisecondClock() { return static_cast<uint32_t>(MonotonicNanoseconds() / 1000000); }

void GetCurrentLocalTime(LocalTime& time)
{
    timeval now{};
    ::gettimeofday(&now, nullptr);
    std::tm local{};
    ::localtime_r(&now.tv_sec, &local);
    // The C library counts years from 1900 and months from 0, so 125 and 0 become 2025 and 1. The
    // day of the week is passed on as it is, with Sunday as 0.
    time.year = local.tm_year + 1900;
    time.month = local.tm_mon + 1;
    time.dayOfWeek = local.tm_wday;
    time.day = local.tm_mday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
    time.millisecond = static_cast<int>(now.tv_usec / 1000);
}

bool GetDefaultFontFamily(std::string& family)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (pattern == nullptr)
        return false;
    // Both substitutions have to run before the match: they fill the pattern with the configured
    // rules and the defaults that FcFontMatch expects.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* name = nullptr;
    const bool found = match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name != nullptr;
    // The name points into the matched pattern, so it is copied before that pattern is destroyed
    // below.
    if (found)
        family = reinterpret_cast<const char*>(name);
    if (match != nullptr)
        FcPatternDestroy(match);
    return found;
}

} // namespace KX::Platform
