/*
 * Holds two implementations of one clipboard interface and picks between them each time
 * GetClipboard is called. The in-process one keeps text and marker in its own members, while the
 * SDL one reads and writes the system clipboard and remembers the text it saw last to notice
 * changes made elsewhere. Both raise their sequence number on a successful write, so a caller can
 * compare numbers instead of contents. Nothing here takes a lock around that state.
 */
#include "KXFramework/Platform/Windows/Clipboard.h"

#include "KXFramework/Platform/Drawing/GLContext.h"

#include <SDL.h>

#include <mutex>

namespace KX::Platform {

namespace {

class InProcessClipboard : public IClipboard {
public:
    uint32_t GetSequenceNumber() override { return m_sequence; }
    bool HasText() override { return m_hasText; }
    bool HasPrivateMarker() override { return m_marker; }
    bool Open() override { return true; }
    void Close() override {}
    bool Empty() override
    {
        m_text.clear();
        m_hasText = m_marker = false;
        ++m_sequence;
        return true;
    }
    bool SetText(const std::string& utf8) override
    {
        m_text = utf8;
        m_hasText = true;
        ++m_sequence;
        return true;
    }
    bool SetPrivateMarker() override
    {
        m_marker = true;
        ++m_sequence;
        return true;
    }
    bool GetText(std::string& utf8) override
    {
        utf8 = m_text;
        return m_hasText;
    }

private:
    std::string m_text;
    bool m_hasText = false;
    bool m_marker = false;
    uint32_t m_sequence = 1;
};

// SDL has no sequence number nor private formats: a change of the text seen since our last look
// counts as a new sequence, and the marker lives as long as the (empty) text we put with it.
class SdlClipboard : public IClipboard {
public:
    uint32_t GetSequenceNumber() override
    {
        const std::string now = CurrentText();
        // The remembered text starts empty, so text that was on the clipboard before the first
        // look counts as a change: the number goes from 1 to 2. The marker falls with it, because
        // the contents are no longer the ones it was put with.
        if (now != m_lastSeen) {
            m_lastSeen = now;
            m_marker = false;
            ++m_sequence;
        }
        return m_sequence;
    }
    bool HasText() override { return SDL_HasClipboardText() == SDL_TRUE; }
    bool HasPrivateMarker() override { return m_marker && CurrentText() == m_lastSeen; }
    bool Open() override { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
    void Close() override {}
    bool Empty() override
    {
        m_marker = false;
        return Write("");
    }
    bool SetText(const std::string& utf8) override { return Write(utf8); }
    bool SetPrivateMarker() override
    {
        // The marker stands for an empty text on the system clipboard, so text put there before is
        // replaced. If the write fails the marker stays off.
        m_marker = Write("");
        return m_marker;
    }
    bool GetText(std::string& utf8) override
    {
        utf8 = CurrentText();
        return true;
    }

private:
    static std::string CurrentText()
    {
        char* text = SDL_GetClipboardText();
        std::string copy = text ? text : "";
        // SDL hands over a buffer that the caller must free, so the text is copied first.
        SDL_free(text);
        return copy;
    }
    bool Write(const std::string& utf8)
    {
        if (SDL_SetClipboardText(utf8.c_str()) != 0)
            return false;
        // Reads the text back rather than keeping the argument, so that later comparisons are
        // between two texts SDL returned.
        m_lastSeen = CurrentText();
        ++m_sequence;
        return true;
    }

    std::string m_lastSeen;
    bool m_marker = false;
    uint32_t m_sequence = 1;
};

} // namespace

std::unique_ptr<IClipboard> CreateInProcessClipboard() { return std::make_unique<InProcessClipboard>(); }

std::unique_ptr<IClipboard> CreateSdlClipboard()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return nullptr;
    return std::make_unique<SdlClipboard>();
}

IClipboard& GetClipboard()
{
    static std::unique_ptr<IClipboard> inProcess = CreateInProcessClipboard();
    static std::unique_ptr<IClipboard> sdl;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return *inProcess;
    if (!sdl)
        sdl = CreateSdlClipboard();
    return *sdl;
}

bool StartSdlVideo() { return StartSdlVideoForProcess(); }
void StopSdlVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

} // namespace KX::Platform
