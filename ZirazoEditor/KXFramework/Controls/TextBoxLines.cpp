/*
 * Turns a layout's lines into records that start at indexes of the whole text, and finds the line
 * that holds a caret index. The constructor walks the lines once, adding up their lengths and the
 * line feeds the layout dropped, and the lookups read what it stored. The records point into the
 * layout, so a map must not outlive it.
 */
#include "KXFramework/Controls/TextBoxLines.h"

namespace KX::TextBoxLines {

namespace {

const Line kNoLine{};

} // namespace

LineMap::LineMap(LFontText* layout)
{
    if (!layout)
        return;
    const int32_t count = layout->GetLineCount();
    const WideString& plain = layout->GetWholeText().text;
    const int32_t plainLength = static_cast<int32_t>(plain.GetLength());
    const char16_t* units = plain.GetConstBuffer();
    m_lines.reserve(static_cast<size_t>(count));
    int32_t start = 0;
    for (int32_t index = 0; index < count; ++index) {
        const LFontText::ParsedLine& parsed = layout->GetLine(index);
        Line line;
        line.start = start;
        line.length = static_cast<int32_t>(parsed.text.GetLength());
        line.x = parsed.x;
        line.y = parsed.y;
        line.width = parsed.width;
        line.height = parsed.height;
        line.parsed = &parsed;
        m_lines.push_back(line);
        start += line.length;
        const bool lineFeed = start < plainLength && units[start] == u'\n';
        m_endsWithBreak.push_back(lineFeed);
        // With "ab", a line feed and "cd", the first line ends at 2, the second starts at 3 and
        // the length is 5.
        if (lineFeed && index + 1 < count)
            ++start;
    }
    if (m_lines.empty())
        return;
    // A line feed that ends the text opens no line of the layout's; it still counts.
    m_length = m_lines.back().start + m_lines.back().length + (m_endsWithBreak.back() ? 1 : 0);
}

const Line& LineMap::GetLine(int32_t index) const
{
    return index >= 0 && index < GetCount() ? m_lines[static_cast<size_t>(index)] : kNoLine;
}

int32_t LineMap::GetLineOf(int32_t index) const
{
    if (index < 0 || index > m_length)
        return -1;
    const int32_t count = GetCount();
    for (int32_t line = 0; line < count; ++line) {
        const Line& record = m_lines[static_cast<size_t>(line)];
        const int32_t end = record.start + record.length;
        // If "abcd" wraps after two characters, index 2 has no line feed there and so belongs to
        // the second line.
        if (index < end || (index == end && (m_endsWithBreak[static_cast<size_t>(line)] || line + 1 == count)))
            return line;
    }
    return count - 1;
}

} // namespace KX::TextBoxLines
