#pragma once
// KX::LFontText: the label text of a look or a text control. The text may hold colour and style
// escapes (ESC "[" parameters "m"); it is split into lines at "\n", optionally wrapped to the box
// width at break characters, measured through the application renderer and placed in its box by
// an x and a y alignment. Lines are built after a change only; every query measures and places
// them again, so a font measured late still places right.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"
#include "KXFramework/Utilities/Storage/Array.h"
#include "KXFramework/Utilities/Storage/RectT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>

namespace KX {

class LMeasurementRenderer;

// A style change found in the text: from the plain-text offset index on, this colour and style.
struct FontStyleChange {
    int32_t index{0};
    uint32_t color{0xFF000000u};
    bool bold{false};
    bool italic{false};
    bool underline{false};

    int32_t GetStyleBits() const noexcept { return (bold ? 1 : 0) + (italic ? 2 : 0) + (underline ? 4 : 0); }
};

class LFontText : public virtual LRefCountedObject {
public:
    // One style run of a line; its box lies within the line after measuring.
    struct FontAtIndex {
        int32_t start{0};
        int32_t length{0};
        uint32_t color{0xFF000000u};
        ConstRCPtr<LFont> font;
        float x{0.0f}, y{0.0f}, width{0.0f}, height{0.0f};

        int32_t End() const noexcept { return start + length; }
    };

    // One laid-out line; its box lies within the text box.
    struct ParsedLine {
        WideString text;
        Array<FontAtIndex> runs;
        float x{0.0f}, y{0.0f}, width{0.0f}, height{0.0f};

        // The end of the last run: the characters the line holds.
        int32_t GetLength() const;
    };

    static RCPtr<LFontText> Create(const WideString& text, const ConstRCPtr<LFont>& font, uint32_t defaultColor);

    // False when the text is the one set (same characters); else parses it anew.
    bool SetText(const WideString& text);
    // As SetText; when laidOut has just taken the same text in the same font and default colour
    // (or in another default colour, for text without escapes), its parsed and measured line is
    // taken over instead of parsing and measuring again.
    bool SetTextFrom(const WideString& text, const LFontText& laidOut);
    // True when the font changed.
    bool SetFont(const ConstRCPtr<LFont>& font);
    // As SetFont; when laidOut has just taken the same font with the same text and default colour,
    // its parsed and measured line is taken over instead of parsing and measuring again.
    bool SetFontFrom(const ConstRCPtr<LFont>& font, const LFontText& laidOut);
    // False when equal to the current box, rounded; else stores the box.
    bool SetBoxSize(int32_t width, int32_t height);
    void SetWrap(bool wrap);
    // True when the colour changed: the text's runs take it, its own escapes staying as they are.
    bool SetDefaultColor(uint32_t color);
    void SetXAlignment(float alignment);
    void SetYAlignment(float alignment);

    const WideString& GetRawText() const noexcept { return m_rawText; }
    const ParsedLine& GetWholeText() const noexcept { return m_wholeText; }
    const ConstRCPtr<LFont>& GetFont() const noexcept { return m_font; }
    uint32_t GetDefaultColor() const noexcept { return m_defaultColor; }
    bool GetWrap() const noexcept { return m_wrap; }
    float GetXAlignment() const noexcept { return m_xAlignment; }
    float GetYAlignment() const noexcept { return m_yAlignment; }
    float GetBoxWidth() const noexcept { return m_boxWidth; }
    float GetBoxHeight() const noexcept { return m_boxHeight; }

    // Lays out when needed, then measures and places every line; the number of lines.
    int32_t GetLineCount();
    // A laid-out line (after GetLineCount); index below the line count.
    const ParsedLine& GetLine(int32_t index) const { return *m_lines.GetAt(static_cast<uint32_t>(index)); }
    // The line holding a plain-text offset; -1 past the end of the text.
    int32_t GetLineOfCharacter(int32_t offset);
    // The plain-text offset of a line's first character; -1 for a line not below the count.
    int32_t GetLineStartCharacter(int32_t line);
    // (x, line height) of a character of a line; (0, 0) for a line out of range.
    PointT<float> GetCharacterOffset(int32_t line, int32_t offset);
    // The size of the bounding box of all lines, rounded.
    PointT<int32_t> GetTextSize();
    // The widest line that has runs, rounded up.
    int32_t GetMaxLineWidth();
    // The height of the text laid out at another box width (wrapping), rounded up.
    int32_t GetTextHeight(int32_t width);

    // --- the parts of the layout, open for tests ---
    // The plain text of raw and its style changes, each starting from the default style.
    static void ParseEscapes(const WideString& raw, const FontStyleChange& defaultStyle, WideString& plain,
        Array<FontStyleChange>& changes);
    // Applies one escape (ESC through "m") to the current style; E_FAIL for parameters without
    // a meaning (the style unchanged) or a broken 38 form (the style reset).
    static HRESULT ApplyEscapeSequence(const WideString& sequence, const FontStyleChange& defaultStyle,
        FontStyleChange& current);
    // The runs cut to [start, start + length), moved to start at 0.
    static void SliceRuns(const IArray<FontAtIndex>& runs, int32_t start, int32_t length, Array<FontAtIndex>& out);
    // The characters wrapping puts after: the process-wide list, filled by the first text made.
    static const Array<char16_t>& GetBreakCharacters();
    // How many characters of text go on a line of that width in the base font.
    int32_t GetFitCount(const WideString& text, int32_t width) const;
    // The sub-lines of a paragraph at a width, each with its offset in the paragraph.
    void WrapParagraph(const WideString& text, int32_t width, Array<WideString>& out, Array<int32_t>& offsets) const;

protected:
    LFontText(const WideString& text, const ConstRCPtr<LFont>& font, uint32_t defaultColor);
    ~LFontText() override = default;

private:
    void ParseText(const WideString& text);
    // Whether the line is the one run a text without escapes parses to.
    bool IsPlainInDefaultColor() const;
    FontStyleChange GetDefaultStyle() const;
    ConstRCPtr<LFont> GetRunFont(const FontStyleChange& style) const;
    void MakeRuns(const Array<FontStyleChange>& changes);
    void DiscardLines() { m_lines.RemoveAll(); }
    void BuildLines();
    void WrapLine(const ParsedLine& line, Array<ParsedLine>& out) const;
    void MeasureLine(LMeasurementRenderer* renderer, ParsedLine& line) const;
    void MeasureRunsInFirstFont(LMeasurementRenderer& renderer, ParsedLine& line) const;
    void PositionLines();
    bool Fits(LMeasurementRenderer& renderer, const WideString& text, uint32_t count, int32_t width) const;
    int32_t GetFittingPrefix(LMeasurementRenderer& renderer, const WideString& text, int32_t width) const;
    int32_t GetLinesLength(int32_t lineCount) const;

    WideString m_rawText;
    ParsedLine m_wholeText;
    ConstRCPtr<LFont> m_font;
    uint32_t m_defaultColor{0xFF000000u};
    float m_xAlignment{0.0f};
    float m_yAlignment{0.0f};
    bool m_wrap{false};
    float m_boxWidth{0.0f};
    float m_boxHeight{0.0f};
    Array<ParsedLine> m_lines;
};

} // namespace KX
