#pragma once
// Files dragged onto a window from another program (the XDND protocol), answered by the program
// itself. SDL answers every drag it is offered with "accepted", before anyone knows what is
// dragged or where it is let go, and tells the source the drop succeeded whatever became of it.
// So the drag source is sent to a proxy window of our own instead (the window's XdndProxy, which
// file managers honour): the proxy asks for the files as soon as the pointer comes, hands them and
// every position to the window as drop messages, and sends the source the window's own answers.
//
// The proxy lives on a display connection of its own, so that SDL never reads its messages; a
// helper thread only waits for that connection to have something to read and wakes the message
// loop, which reads it on the UI thread (TakeProxyDropMessages). Every X call on the connection is
// made on the UI thread.

#include "KXFramework/Platform/Windows/WindowMessages.h"

#include <cstdint>
#include <vector>

union SDL_Event;

namespace KX::Platform {

// Sends the window's drags to a proxy that waits for the window's answers (X11 only; elsewhere
// SDL's drop handling stays).
void AnswerFileDropsThroughProxy(void* nativeWindow);
// The window takes no drops: drag sources see no drop target on it.
void RefuseFileDrops(void* nativeWindow);
// Before the window is destroyed.
void ForgetFileDropProxy(void* nativeWindow);

// The loop's event that says the proxy connection has something to read.
bool IsProxyDropWake(const SDL_Event& event);
// Reads the proxy connection: the drop messages it makes, appended to out. A message that waits
// for an answer has answerToSource set.
void TakeProxyDropMessages(std::vector<WindowMessage>& out);

// The window's answer to a DropOver: whether it would take the files at that point.
void AnswerDropPosition(uint32_t windowId, bool accepted);
// The window's answer to a Drop, sent before the window acts on the files (which may ask the
// player first): whether it takes them.
void AnswerDrop(uint32_t windowId, bool taken);

// The paths of a text/uri-list (RFC 2483): local file URIs decoded, comments, other schemes and
// other hosts left out.
std::vector<std::string> PathsOfUriList(const std::string& uriList);

} // namespace KX::Platform
