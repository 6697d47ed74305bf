#pragma once
// Message boxes in place of MessageBoxW: the request goes to a sink. The default sink shows the
// box's own window (MessageBoxWindow) over its owner when a display is there, running the modal
// loop of MessageLoop::RunModal until it is answered, and otherwise writes the caption and the
// text to standard error and answers 0. Tests install a sink of their own.

#include <cstdint>
#include <functional>
#include <string>

namespace KX::Platform {

// The Windows message-box type bits the framework passes (buttons in the low nibble, icon in the
// next) and the answers it expects.
namespace MessageBoxType {
inline constexpr uint32_t kOk = 0x0;
inline constexpr uint32_t kOkCancel = 0x1;
inline constexpr uint32_t kAbortRetryIgnore = 0x2;
inline constexpr uint32_t kYesNoCancel = 0x3;
inline constexpr uint32_t kYesNo = 0x4;
inline constexpr uint32_t kRetryCancel = 0x5;
inline constexpr uint32_t kButtonMask = 0xF;
inline constexpr uint32_t kIconError = 0x10;
inline constexpr uint32_t kIconQuestion = 0x20;
inline constexpr uint32_t kIconWarning = 0x30;
inline constexpr uint32_t kIconInformation = 0x40;
inline constexpr uint32_t kIconMask = 0xF0;
} // namespace MessageBoxType

namespace MessageBoxResult {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kOk = 1;
inline constexpr int32_t kCancel = 2;
inline constexpr int32_t kAbort = 3;
inline constexpr int32_t kRetry = 4;
inline constexpr int32_t kIgnore = 5;
inline constexpr int32_t kYes = 6;
inline constexpr int32_t kNo = 7;
} // namespace MessageBoxResult

struct MessageBoxRequest {
    std::string text;     // UTF-8
    std::string caption;  // UTF-8
    uint32_t type = 0;
    void* owner = nullptr; // the owner's platform window, null for none
};

using MessageBoxSink = std::function<int32_t(const MessageBoxRequest&)>;

// Shows the box through the current sink and returns its answer.
int32_t ShowMessageBox(const MessageBoxRequest& request);

// For a failure that must never go unseen: the line on standard error always, and the box through
// the current sink too when that is not the standard-error half itself (a sink of a test, or the
// default one with a display).
int32_t ShowMessageBoxAndWriteToStandardError(const MessageBoxRequest& request);

// Replaces the sink (an empty sink restores the default) and returns the previous one.
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);

// The default sink's two halves.
int32_t ShowMessageBoxOnDisplay(const MessageBoxRequest& request);
int32_t WriteMessageBoxToStandardError(const MessageBoxRequest& request);

// Installs a sink for the life of the object and puts the previous one back afterwards.
class ScopedMessageBoxSink {
public:
    explicit ScopedMessageBoxSink(MessageBoxSink sink) : m_previous(SetMessageBoxSink(std::move(sink))) {}
    ~ScopedMessageBoxSink() { SetMessageBoxSink(std::move(m_previous)); }
    ScopedMessageBoxSink(const ScopedMessageBoxSink&) = delete;
    ScopedMessageBoxSink& operator=(const ScopedMessageBoxSink&) = delete;

private:
    MessageBoxSink m_previous;
};

} // namespace KX::Platform
