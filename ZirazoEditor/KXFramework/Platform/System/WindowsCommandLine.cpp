/*
 * Turns an argument vector into one command-line text, and splits such a text into arguments. The
 * split moves a single position through the text, which TakeBackslashes advances too when it takes
 * a run of backslashes and a quote they escape.
 */
#include "KXFramework/Platform/System/WindowsCommandLine.h"

namespace KX::Platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Consumes a run of backslashes at position, and the double quote after an odd run; a quote after
// an even run is left to the caller, which toggles quoting with it.
void TakeBackslashes(const std::string& text, size_t& position, std::string& argument)
{
    size_t count = 0;
    while (position < text.size() && text[position] == '\\') {
        ++count;
        ++position;
    }
    const bool beforeQuote = position < text.size() && text[position] == '"';
    if (!beforeQuote) {
        argument.append(count, '\\');
        return;
    }
    // Three backslashes and a quote give one backslash and a literal quote; two give one backslash
    // and leave position on the quote.
    argument.append(count / 2, '\\');
    if (count % 2 == 1) {
        argument += '"';
        ++position;
    }
}

} // namespace

std::string JoinCommandLine(int argc, const char* const* argv)
{
    std::string text;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i] ? argv[i] : "";
        if (i > 1)
            text += ' ';
        // Without quotes an empty argument would leave only blanks, which the split skips.
        const bool needsQuotes = argument.empty() || argument.find_first_of(" \t") != std::string::npos;
        text += needsQuotes ? '"' + argument + '"' : argument;
    }
    return text;
}

std::vector<std::string> SplitCommandLine(const std::string& text)
{
    std::vector<std::string> arguments;
    size_t position = 0;
    while (true) {
        while (position < text.size() && IsBlank(text[position]))
            ++position;
        if (position >= text.size())
            break;
        // An argument begins at any non-blank character, so a bare pair of quotes still yields an
        // empty one.
        std::string argument;
        bool quoted = false;
        // Blanks end the argument only outside quotes; an unclosed quote runs to the end of the
        // text.
        while (position < text.size() && (quoted || !IsBlank(text[position]))) {
            const char c = text[position];
            if (c == '\\') {
                TakeBackslashes(text, position, argument);
            } else if (c == '"' && quoted && position + 1 < text.size() && text[position + 1] == '"') {
                // Quoting stays on after the pair, so "a""b" gives a"b as one argument.
                argument += '"';
                position += 2;
            } else if (c == '"') {
                quoted = !quoted;
                ++position;
            } else {
                argument += c;
                ++position;
            }
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

} // namespace KX::Platform
