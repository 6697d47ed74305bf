/*
 * Delivers a message box request to the installed sink, or to a default that picks between an SDL
 * box and standard error. ShowMessageBox is the entry; the sink it uses is shared state behind
 * g_sinkLock. The display path translates the request's type bits into SDL buttons and flags, and
 * itself falls back to standard error when SDL cannot show the box.
 */
#include "KXFramework/Platform/MessageBox.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <mutex>
#include <vector>

namespace KX::Platform {
namespace {

std::mutex g_sinkLock;
MessageBoxSink g_sink;

// Once SDL's video is running the environment no longer matters; before that, a non-empty X11 or
// Wayland variable counts as a display.
bool DisplayAvailable()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != 0) || (wayland != nullptr && *wayland != 0);
}

// The button ids are the result codes, so SDL's answer needs no translation. With OK alone, Enter
// and Escape both choose it; in a Yes/No box Escape answers No.
std::vector<SDL_MessageBoxButtonData> ButtonsFor(uint32_t type)
{
    using namespace MessageBoxResult;
    constexpr uint32_t kEnter = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    constexpr uint32_t kEscape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    switch (type & MessageBoxType::kButtonMask) {
    case MessageBoxType::kOkCancel:
        return {{kEnter, kOk, "OK"}, {kEscape, kCancel, "Cancel"}};
    case MessageBoxType::kAbortRetryIgnore:
        return {{kEnter, kAbort, "Abort"}, {0, kRetry, "Retry"}, {kEscape, kIgnore, "Ignore"}};
    case MessageBoxType::kYesNoCancel:
        return {{kEnter, kYes, "Yes"}, {0, kNo, "No"}, {kEscape, kCancel, "Cancel"}};
    case MessageBoxType::kYesNo:
        return {{kEnter, kYes, "Yes"}, {kEscape, kNo, "No"}};
    case MessageBoxType::kRetryCancel:
        return {{kEnter, kRetry, "Retry"}, {kEscape, kCancel, "Cancel"}};
    default:
        return {{kEnter | kEscape, kOk, "OK"}};
    }
}

uint32_t SdlFlagsFor(uint32_t type)
{
    switch (type & MessageBoxType::kIconMask) {
    case MessageBoxType::kIconError:
        return SDL_MESSAGEBOX_ERROR;
    case MessageBoxType::kIconWarning:
        return SDL_MESSAGEBOX_WARNING;
    default:
        return SDL_MESSAGEBOX_INFORMATION;
    }
}

int32_t DefaultSink(const MessageBoxRequest& request)
{
    return DisplayAvailable() ? ShowMessageBoxOnDisplay(request) : WriteMessageBoxToStandardError(request);
}

} // namespace

int32_t ShowMessageBoxOnDisplay(const MessageBoxRequest& request)
{
    // SDL_MessageBoxData holds bare pointers, so this vector and the request's strings must live
    // until SDL_ShowMessageBox returns.
    const std::vector<SDL_MessageBoxButtonData> buttons = ButtonsFor(request.type);
    SDL_MessageBoxData data{};
    data.flags = SdlFlagsFor(request.type);
    data.window = static_cast<SDL_Window*>(request.owner);
    data.title = request.caption.c_str();
    data.message = request.text.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    int answer = MessageBoxResult::kNone;
    if (SDL_ShowMessageBox(&data, &answer) != 0)
        return WriteMessageBoxToStandardError(request);
    // SDL answers -1 when the box was closed without a button.
    return answer < 0 ? MessageBoxResult::kNone : answer;
}

// Nobody can answer here, so callers must be ready for kNone even from a Yes/No question.
int32_t WriteMessageBoxToStandardError(const MessageBoxRequest& request)
{
    std::cerr << request.caption << ": " << request.text << std::endl;
    return MessageBoxResult::kNone;
}

int32_t ShowMessageBox(const MessageBoxRequest& request)
{
    MessageBoxSink sink;
    {
        std::lock_guard<std::mutex> hold(g_sinkLock);
        // The sink is copied and then called outside the lock: it may block for long, and one that
        // calls ShowMessageBox or SetMessageBoxSink would otherwise deadlock on this mutex.
        sink = g_sink;
    }
    return sink ? sink(request) : DefaultSink(request);
}

// Returning the previous sink lets a caller put it back later; an empty sink brings back the
// default.
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink)
{
    std::lock_guard<std::mutex> hold(g_sinkLock);
    MessageBoxSink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

} // namespace KX::Platform
