#include "KXFramework/System/DebugLog.h"

#include "KXFramework/Platform/DebugOutput.h"

#include <cstdlib>
#include <iostream>

namespace {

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
    const size_t at = commandLine.find(kSwitch);
    if (at == std::string::npos)
        return false;
    const size_t after = at + kSwitch.size();
    if (after >= commandLine.size() || commandLine[after] != ':') {
        OpenConsole();
        return true;
    }
    const size_t end = commandLine.find_first_of(" \t", after);
    const std::string argument = commandLine.substr(after + 1, end == std::string::npos ? std::string::npos : end - after - 1);
    const size_t colon = argument.find(':');
    m_port = std::atoi(argument.substr(0, colon).c_str());
    if (colon != std::string::npos && colon + 1 < argument.size())
        m_host = argument.substr(colon + 1);
    return true;
}
