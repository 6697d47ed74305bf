#pragma once
// The lines of a text box as its editing sees them: where each line of look 0's layout starts in
// the box's text, how long it is and where the layout placed it. The layout drops the line feed
// that ends a line; the map counts it, so positions stay indexes of the text itself.

#include "KXFramework/ControlBase/Looks/FontText.h"
#include "KXFramework/Renderer/Renderer.h"

#include <cstdint>
#include <vector>

namespace KX::TextBoxLines {

struct Line {
    int32_t start = 0;
    int32_t length = 0;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    // The layout's line; null for the all-zero record past the last line.
    const LFontText::ParsedLine* parsed = nullptr;
};

class LineMap {
public:
    // Lays the text out once; a null layout has no lines.
    explicit LineMap(LFontText* layout);

    int32_t GetCount() const noexcept { return static_cast<int32_t>(m_lines.size()); }
    // The line's record; the all-zero record for an index outside the lines.
    const Line& GetLine(int32_t index) const;
    // The first character index after the last line: the text's length (0 without lines).
    int32_t GetTextLength() const noexcept { return m_length; }
    // The line that holds a caret index: a position at the end of a line belongs to it when a line
    // feed follows it (or it is the last line), else to the next line. -1 outside 0 .. length.
    int32_t GetLineOf(int32_t index) const;

private:
    std::vector<Line> m_lines;
    int32_t m_length = 0;
    std::vector<bool> m_endsWithBreak;
};

// The measured rectangles of one line's characters, kept while the line's text, the font and the
// renderer stay the same: a drag selection asks for the same characters again and again, and
// every measure lays the whole line out anew.
class CharacterCache {
public:
    // The rectangle of the character at offset within text, measured on first use.
    RectT<float> Measure(LRenderer& renderer, const WideString& text, const ConstRCPtr<LFont>& font, int32_t offset);

private:
    WideString m_text;
    const LFont* m_font = nullptr;
    const LRenderer* m_renderer = nullptr;
    std::vector<RectT<float>> m_rects;
    std::vector<bool> m_known;
};

} // namespace KX::TextBoxLines
