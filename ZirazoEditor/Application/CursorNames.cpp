/*
 * Looks a cursor name up in a fixed table of fourteen rows, comparing from the top and stopping at
 * the first match.
 */
#include "Application/CursorNames.h"

namespace KX {

Platform::SystemCursor SystemCursorForName(const WideString& name)
{
    using Platform::SystemCursor;
    struct Row {
        const WideChar* name;
        SystemCursor cursor;
    };
    // Built at compile time and shared by all calls. Most names mirror their enumerator, but
    // UI_CURSOR_NO_DROP maps to SystemCursor::No.
    static constexpr Row kCursors[] = {
        {u"UI_CURSOR_ARROW", SystemCursor::Arrow},         {u"UI_CURSOR_IBEAM", SystemCursor::IBeam},
        {u"UI_CURSOR_WAIT", SystemCursor::Wait},           {u"UI_CURSOR_CROSS", SystemCursor::Cross},
        {u"UI_CURSOR_UP_ARROW", SystemCursor::UpArrow},    {u"UI_CURSOR_SIZE_ALL", SystemCursor::SizeAll},
        {u"UI_CURSOR_SIZE_NWSE", SystemCursor::SizeNWSE},  {u"UI_CURSOR_SIZE_NESW", SystemCursor::SizeNESW},
        {u"UI_CURSOR_SIZE_WE", SystemCursor::SizeWE},      {u"UI_CURSOR_SIZE_NS", SystemCursor::SizeNS},
        {u"UI_CURSOR_NO_DROP", SystemCursor::No},          {u"UI_CURSOR_HAND", SystemCursor::Hand},
        {u"UI_CURSOR_APP_STARTING", SystemCursor::AppStarting}, {u"UI_CURSOR_HELP", SystemCursor::Help},
    };
    for (const Row& row : kCursors)
        if (name == WideString(row.name))
            return row.cursor;
    // Reached when no row matched, an empty name included, so callers get a usable cursor and no
    // sign of the miss.
    return SystemCursor::Arrow;
}

} // namespace KX
