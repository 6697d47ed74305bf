#pragma once
// The system clipboard in the shape the framework's clipboard service expects: a sequence number
// that changes with every change of contents, text (UTF-8), and a private marker that says "this
// program holds an object of its own there". Two backends: SDL2's clipboard while SDL's video is
// running (a display is open), and an in-process clipboard otherwise.

#include <cstdint>
#include <memory>
#include <string>

namespace KX::Platform {

class IClipboard {
public:
    virtual ~IClipboard() = default;

    virtual uint32_t GetSequenceNumber() = 0;
    virtual bool HasText() = 0;
    virtual bool HasPrivateMarker() = 0;
    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual bool Empty() = 0;
    virtual bool SetText(const std::string& utf8) = 0;
    virtual bool SetPrivateMarker() = 0;
    virtual bool GetText(std::string& utf8) = 0;
};

// The clipboard of this moment: SDL's when its video subsystem is initialised, else the
// in-process one (the same object on every call).
IClipboard& GetClipboard();

std::unique_ptr<IClipboard> CreateInProcessClipboard();
// Null when SDL's video subsystem is not running.
std::unique_ptr<IClipboard> CreateSdlClipboard();

// Starts SDL's video subsystem for the clipboard (tests and programs without a window yet);
// false when no display can be opened.
bool StartSdlVideo();
void StopSdlVideo();

} // namespace KX::Platform
