/*
 * Carries diagnostic text from the narrow and wide streams to the debugger or to a datagram. A
 * write collects in the stream's buffer; a flush, a full piece or the buffer's destruction calls
 * sync, which converts the pending text to UTF-8 and passes it to Deliver on the single DebugLog.
 * Deliver picks the sink from the port. After OpenConsole the accessors return the standard error
 * streams, so text written through them no longer passes through Deliver.
 */
#include "KXFramework/System/DebugLog.h"

#include "KXFramework/Platform/System/DebugOutput.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>

namespace {

// The value range decides the byte count: 0xE9 is below 0x800 and becomes 0xC3 0xA9, while 0x20AC
// takes three bytes, 0xE2 0x82 0xAC. Values from 0x110000 up append nothing.
void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x110000) {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string ToUtf8(const std::string& text) { return text; }

std::string ToUtf8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t unit : text)
        AppendUtf8(out, static_cast<char32_t>(unit));
    return out;
}

} // namespace

template <class C>
basic_debugbuf<C>::~basic_debugbuf()
{
    if (Pending() > 0)
        sync();
}

// Fills the buffer to the limit and flushes only when more text follows: 2000 characters written
// to an empty buffer deliver 1023 and leave 977 pending.
template <class C>
std::streamsize basic_debugbuf<C>::xsputn(const C* text, std::streamsize count)
{
    std::streamsize written = 0;
    while (written < count) {
        if (Pending() >= kMaxPiece)
            sync();
        const std::streamsize room = kMaxPiece - Pending();
        const std::streamsize piece = std::min(room, count - written);
        written += std::basic_stringbuf<C>::xsputn(text + written, piece);
    }
    return written;
}

template <class C>
int basic_debugbuf<C>::sync()
{
    const std::basic_string<C> pending(this->pbase(), this->pptr());
    DebugLog::Instance().Deliver(ToUtf8(pending));
    // Emptying the string also rewinds the put pointers, so Pending() is 0 again and the same text
    // is not delivered twice.
    this->str(std::basic_string<C>());
    return 0;
}

template class basic_debugbuf<char>;
template class basic_debugbuf<wchar_t>;

DebugLog& DebugLog::Instance()
{
    static DebugLog log;
    return log;
}

DebugLog::DebugLog() : m_narrowOutput(&m_narrowStream), m_wideOutput(&m_wideStream) {}

void DebugLog::Deliver(const std::string& utf8Text) const
{
    if (m_port < 1)
        KX::Platform::WriteDebuggerOutput(utf8Text);
    else
        KX::Platform::SendDebugDatagram(m_host.empty() ? nullptr : m_host.c_str(), m_port, utf8Text.c_str());
}

void DebugLog::OpenConsole()
{
    // Standard error is this process's console already; keep the C and C++ streams in step.
    std::ios_base::sync_with_stdio(true);
    m_narrowOutput = &std::cerr;
    m_wideOutput = &std::wcerr;
}

bool DebugLog::ConfigureFromCommandLine(const std::string& commandLine)
{
    static const std::string kSwitch = "-DEBUG_CONSOLE";
    static const std::string kPortSwitch = "-DEBUG_CONSOLE:";
    std::string text = commandLine;
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (text.find(kSwitch) == std::string::npos)
        return false;
    const size_t portSwitch = text.find(kPortSwitch);
    if (portSwitch == std::string::npos) {
        OpenConsole();
        return true;
    }
    const size_t start = portSwitch + kPortSwitch.size();
    // find gives npos when nothing matches, and min turns that into the end of the text. For
    // "-DEBUG_CONSOLE:5000:BOX -X" the port is 5000 and the host BOX; without the second colon the
    // port runs to the blank and the host stays as it was.
    const size_t end = std::min(text.find(' ', start), text.size());
    const size_t colon = std::min(text.find(':', start), end);
    // A port of one character is no port; nothing changes then.
    if (colon > start + 1) {
        if (colon + 1 < end)
            m_host = text.substr(colon + 1, end - colon - 1);
        m_port = std::atoi(text.substr(start, colon - start).c_str());
    }
    return true;
}
