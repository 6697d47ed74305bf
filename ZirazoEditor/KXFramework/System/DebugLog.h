#pragma once
// The framework's diagnostic text sink: one process-wide DebugLog with a narrow and a wide
// stream. Each flushed piece (at most 1023 characters of a multi-character write) goes to the
// debugger output, or as one UDP datagram when a port is set; OpenConsole switches the outputs
// to std::cerr / std::wcerr.
//
// The wide stream is over wchar_t: the standard streams have no facets for char16_t. Wide text
// reaches every sink as UTF-8.

#include <ostream>
#include <sstream>
#include <string>

template <class C>
class basic_debugbuf : public std::basic_stringbuf<C> {
public:
    static constexpr std::streamsize kMaxPiece = 1023;
    basic_debugbuf() = default;
    ~basic_debugbuf() override;

protected:
    std::streamsize xsputn(const C* text, std::streamsize count) override;
    int sync() override;

private:
    std::streamsize Pending() const { return this->pptr() - this->pbase(); }
};

template <class C>
class basic_dostream : public std::basic_ostream<C> {
public:
    basic_dostream() : std::basic_ostream<C>(&m_buffer) {}

private:
    basic_debugbuf<C> m_buffer;
};

class DebugLog {
public:
    static DebugLog& Instance();

    std::ostream& Narrow() { return *m_narrowOutput; }
    std::wostream& Wide() { return *m_wideOutput; }

    void OpenConsole();
    // From the command line, matched without regard to case: "-DEBUG_CONSOLE" opens the console
    // unless the line holds "-DEBUG_CONSOLE:" anywhere; then its first occurrence gives the
    // datagram port (at least two characters) up to the next ":" and, up to the next blank, the
    // host, used upper-cased. Returns true when the line held either switch.
    bool ConfigureFromCommandLine(const std::string& commandLine);

    void SetHost(const std::string& host) { m_host = host; }
    void SetPort(int port) { m_port = port; }
    const std::string& GetHost() const { return m_host; }
    int GetPort() const { return m_port; }

    // Where a flushed piece goes (the debug buffers call this).
    void Deliver(const std::string& utf8Text) const;

private:
    DebugLog();

    basic_dostream<char> m_narrowStream;
    basic_dostream<wchar_t> m_wideStream;
    std::ostream* m_narrowOutput;
    std::wostream* m_wideOutput;
    std::string m_host;
    int m_port = -1;
};

extern template class basic_debugbuf<char>;
extern template class basic_debugbuf<wchar_t>;
