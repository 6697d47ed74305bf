/*
 * Holds a label's raw text and turns it into styled runs, then answers questions about its lines.
 * A change of text, font or default colour goes through ParseText, which strips the escapes, makes
 * the runs and measures the text as one unbroken line in m_wholeText. SetTextFrom and SetFontFrom
 * skip that work by taking the result from another label with matching inputs. The lines in
 * m_lines are derived from this and from the box, wrap and alignments, so a change to one of these
 * discards them. Queries go through GetLineCount first, which builds missing lines and places
 * them.
 */
#include "KXFramework/ControlBase/Looks/FontText.h"

#include "KXFramework/ControlBase/Looks/LookRounding.h"
#include "KXFramework/Renderer/ApplicationRenderer.h"
#include "KXFramework/Renderer/Renderer.h"

#include <algorithm>
#include <cmath>

namespace KX {

namespace {

// One list shared by all labels; the constructor fills it when it is still empty.
Array<char16_t>& BreakCharacters()
{
    static Array<char16_t> characters;
    return characters;
}

void AddRange(Array<char16_t>& characters, char16_t first, char16_t last)
{
    // The last character must be below 0xFFFF, or the 16-bit counter would wrap round and the loop
    // would not end.
    for (char16_t c = first; c <= last; ++c)
        characters.Add(c);
}

// Spaces, dashes and hyphens, then the full-width punctuation, digits and brackets.
void FillBreakCharacters(Array<char16_t>& characters)
{
    for (char16_t c : {u'\u0020', u'\u2012', u'\u2013', u'\u2014', u'\u2E3A', u'\u2E3B', u'\u002D', u'\u2010', u'\uFE63'})
        characters.Add(c);
    AddRange(characters, u'\uFF01', u'\uFF20');
    AddRange(characters, u'\uFF3B', u'\uFF40');
    AddRange(characters, u'\uFF5B', u'\uFF60');
}

bool SameText(const WideString& a, const WideString& b)
{
    // Comparing the buffers first saves the character comparison when both strings share one.
    return a.GetConstBuffer() == b.GetConstBuffer() || a == b;
}

} // namespace

int32_t LFontText::ParsedLine::GetLength() const
{
    const uint32_t count = runs.GetCount();
    // Runs follow each other without gaps from 0, so the end of the last one is the length; a line
    // without runs has length 0.
    return count ? runs.GetAt(count - 1)->End() : 0;
}

LFontText::LFontText(const WideString& text, const ConstRCPtr<LFont>& font, uint32_t defaultColor)
    : m_defaultColor(defaultColor)
{
    if (BreakCharacters().GetCount() == 0)
        FillBreakCharacters(BreakCharacters());
    // SetFont does nothing when the given font is null, as m_font still is, so the text is parsed
    // separately afterwards in either case.
    SetFont(font);
    ParseText(text);
}

RCPtr<LFontText> LFontText::Create(const WideString& text, const ConstRCPtr<LFont>& font, uint32_t defaultColor)
{
    return RCPtr<LFontText>(new LFontText(text, font, defaultColor));
}

const Array<char16_t>& LFontText::GetBreakCharacters() { return BreakCharacters(); }

bool LFontText::SetText(const WideString& text)
{
    if (SameText(text, m_rawText))
        return false;
    ParseText(text);
    return true;
}

bool LFontText::SetTextFrom(const WideString& text, const LFontText& laidOut)
{
    if (SameText(text, m_rawText))
        return false;
    // The text, and the same font object, must match before a measured line can be reused. Passing
    // this label itself does not count, since its line belongs to the old text.
    const bool sameLayout = &laidOut != this && SameText(text, laidOut.m_rawText) && laidOut.m_font.Get() == m_font.Get();
    const bool alike = sameLayout && laidOut.m_defaultColor == m_defaultColor;
    if (!alike && !(sameLayout && laidOut.IsPlainInDefaultColor())) {
        ParseText(text);
        return true;
    }
    m_wholeText = laidOut.m_wholeText;
    // Text without escapes is one run in the default colour, and the colour plays no part in its
    // measure: a look of another colour takes the line over with its own colour.
    if (!alike)
        m_wholeText.runs.GetAt(0)->color = m_defaultColor;
    DiscardLines();
    m_rawText = text;
    return true;
}

// The length test is needed besides the run count: a text that starts with ESC "[1m" also has a
// single run, since the change at index 0 overwrites the default one, but its plain text is 4
// characters shorter.
bool LFontText::IsPlainInDefaultColor() const
{
    // Every escape, finished or not, leaves the plain text shorter than the raw text.
    return m_wholeText.runs.GetCount() == 1 && m_wholeText.runs.GetAt(0)->color == m_defaultColor &&
           m_wholeText.text.GetLength() == m_rawText.GetLength();
}

bool LFontText::SetDefaultColor(uint32_t color)
{
    if (color == m_defaultColor)
        return false;
    m_defaultColor = color;
    // The runs store resolved colours, so they must be made again for the new default to reach
    // them and the resets in the text. A copy is passed because ParseText assigns m_rawText while
    // still using its argument.
    ParseText(WideString(m_rawText));
    return true;
}

// The steps build on each other: ParseEscapes gives the plain text and the style changes, MakeRuns
// needs that text's length to close the last run, and MeasureLine needs the finished runs.
void LFontText::ParseText(const WideString& text)
{
    m_wholeText = ParsedLine{};
    m_wholeText.runs.Add(FontAtIndex{});
    DiscardLines();
    m_rawText = text;
    Array<FontStyleChange> changes;
    ParseEscapes(m_rawText, GetDefaultStyle(), m_wholeText.text, changes);
    MakeRuns(changes);
    MeasureLine(GetApplicationRenderer().Get(), m_wholeText);
}

// The runs hold the fonts they were parsed with: they are made again, so that a rescaled control's
// text is measured and drawn at its new size.
bool LFontText::SetFont(const ConstRCPtr<LFont>& font)
{
    // Fonts are compared as objects, not by face, size or style.
    if (font.Get() == m_font.Get())
        return false;
    m_font = font;
    ParseText(WideString(m_rawText));
    return true;
}

bool LFontText::SetFontFrom(const ConstRCPtr<LFont>& font, const LFontText& laidOut)
{
    const bool alike = &laidOut != this && laidOut.m_font.Get() == font.Get() && laidOut.m_defaultColor == m_defaultColor &&
                       SameText(m_rawText, laidOut.m_rawText);
    // The same font also goes to SetFont, which then returns false and leaves the text as it is.
    if (!alike || font.Get() == m_font.Get())
        return SetFont(font);
    m_font = font;
    m_wholeText = laidOut.m_wholeText;
    DiscardLines();
    return true;
}

bool LFontText::SetBoxSize(int32_t width, int32_t height)
{
    // The stored box is rounded for the comparison, so setting the same whole-pixel size again
    // keeps the lines.
    if (width == LookRounding::Round(m_boxWidth) && height == LookRounding::Round(m_boxHeight))
        return false;
    m_boxWidth = LookRounding::ToFloat(width);
    m_boxHeight = LookRounding::ToFloat(height);
    DiscardLines();
    return true;
}

void LFontText::SetWrap(bool wrap)
{
    if (wrap != m_wrap)
        DiscardLines();
    m_wrap = wrap;
}

void LFontText::SetXAlignment(float alignment)
{
    if (alignment != m_xAlignment)
        DiscardLines();
    m_xAlignment = alignment;
}

void LFontText::SetYAlignment(float alignment)
{
    if (alignment != m_yAlignment)
        DiscardLines();
    m_yAlignment = alignment;
}

FontStyleChange LFontText::GetDefaultStyle() const
{
    FontStyleChange style;
    style.color = m_defaultColor;
    // Without a font the text starts out neither bold, italic nor underlined. This style is also
    // the one that a reset escape returns to.
    const int32_t bits = m_font ? m_font->GetStyle() : 0;
    style.bold = (bits & LFont::kBold) != 0;
    style.italic = (bits & LFont::kItalic) != 0;
    style.underline = (bits & LFont::kUnderline) != 0;
    return style;
}

// The base font, or its registered variant of the run's style; the base font's other style
// bits (strikeout) stay.
ConstRCPtr<LFont> LFontText::GetRunFont(const FontStyleChange& style) const
{
    if (!m_font)
        return m_font;
    constexpr int32_t kEscapeBits = LFont::kBold | LFont::kItalic | LFont::kUnderline;
    // GetStyleBits writes 1, 2 and 4 for bold, italic and underline, so LFont's constants must
    // keep those values. The three bits come from the run alone, while the others come from the
    // base font.
    const int32_t wanted = (m_font->GetStyle() & ~kEscapeBits) | style.GetStyleBits();
    if (wanted == m_font->GetStyle())
        return m_font;
    return LFont::GetFont(m_font->GetFace(), m_font->GetSize(), wanted);
}

// Each change starts a run that lasts until the next change or the end of the text: changes at 0
// and 2 in "abcd" give the runs 0 to 2 and 2 to 4. ParseEscapes records a change at 0 in every
// case, so even an empty text gets one run, of length 0. An escape at the very end also leaves an
// empty last run.
void LFontText::MakeRuns(const Array<FontStyleChange>& changes)
{
    Array<FontAtIndex> runs;
    const int32_t textLength = static_cast<int32_t>(m_wholeText.text.GetLength());
    for (uint32_t i = 0; i < changes.GetCount(); ++i) {
        const FontStyleChange& change = *changes.GetAt(i);
        const int32_t end = i + 1 < changes.GetCount() ? changes.GetAt(i + 1)->index : textLength;
        FontAtIndex run;
        run.start = change.index;
        run.length = end - change.index;
        run.color = change.color;
        run.font = GetRunFont(change);
        runs.Add(run);
    }
    m_wholeText.runs = runs;
}

// --- queries ------------------------------------------------------------------------------

int32_t LFontText::GetLineCount()
{
    // An empty list means the lines were discarded or not yet built. Placing them is not tied to
    // this test and happens on every call.
    if (m_lines.GetCount() == 0)
        BuildLines();
    PositionLines();
    return static_cast<int32_t>(m_lines.GetCount());
}

// Reads m_lines as they are, so callers lay out with GetLineCount first and pass no more than its
// result.
int32_t LFontText::GetLinesLength(int32_t lineCount) const
{
    int32_t sum = 0;
    for (int32_t i = 0; i < lineCount; ++i)
        sum += GetLine(i).GetLength();
    return sum;
}

// Offsets between the summed line lengths and the text length (the dropped separators and wrap
// spaces) belong to no line; they give the last one, so the search always ends.
int32_t LFontText::GetLineOfCharacter(int32_t offset)
{
    const int32_t lineCount = GetLineCount();
    const int32_t textLength = m_wholeText.GetLength();
    if (offset > textLength)
        return -1;
    // The position just after the last character lies in no line's range and counts as part of the
    // last line.
    if (offset == textLength)
        return lineCount - 1;
    int32_t sum = 0;
    for (int32_t i = 0; i < lineCount; ++i) {
        sum += GetLine(i).GetLength();
        if (offset < sum)
            return i;
    }
    return lineCount - 1;
}

int32_t LFontText::GetLineStartCharacter(int32_t line)
{
    if (line < 0 || line >= GetLineCount())
        return -1;
    return GetLinesLength(line);
}

// The offset counts from the start of the line, not of the text, and the second value returned is
// the line's height, not a position. Offsets at or past the end give the right edge of the last
// run, or 0 for a line without runs.
PointT<float> LFontText::GetCharacterOffset(int32_t line, int32_t offset)
{
    if (line < 0 || line >= GetLineCount())
        return {0.0f, 0.0f};
    const ParsedLine& parsed = GetLine(line);
    const uint32_t runCount = parsed.runs.GetCount();
    if (offset >= parsed.GetLength()) {
        const FontAtIndex* last = runCount ? parsed.runs.GetAt(runCount - 1) : nullptr;
        return {last ? last->x + last->width : 0.0f, parsed.height};
    }
    if (offset <= 0)
        return {0.0f, parsed.height};
    float before = 0.0f;
    for (uint32_t i = 0; i < runCount; ++i) {
        const FontAtIndex& run = *parsed.runs.GetAt(i);
        // An offset on a run's end is answered from the measured box, with no call to the
        // renderer.
        if (offset == run.End())
            return {run.x + run.width, parsed.height};
        // Inside a run only its first characters are measured, in the run's own font, and added to
        // the right edge of the run before. With runs 0 to 2 (14 wide) and 2 to 5, offset 3 gives
        // 14 plus the width of one character.
        if (offset < run.End()) {
            const RCPtr<LRenderer> renderer = GetApplicationRenderer();
            const float inside = renderer ? renderer->MeasureText(parsed.text, run.font, static_cast<uint32_t>(run.start),
                                                static_cast<uint32_t>(offset - run.start)).width
                                          : 0.0f;
            return {before + inside, parsed.height};
        }
        before = run.x + run.width;
    }
    return {before, parsed.height};
}

PointT<int32_t> LFontText::GetTextSize()
{
    // Called for its effect: until the lines are placed, m_wholeText still holds the size that
    // ParseText measured for the unbroken text.
    GetLineCount();
    return {LookRounding::Round(LookRounding::ClampToFloatRange(m_wholeText.width)),
        LookRounding::Round(LookRounding::ClampToFloatRange(m_wholeText.height))};
}

int32_t LFontText::GetMaxLineWidth()
{
    const int32_t lineCount = GetLineCount();
    float widest = 0.0f;
    // Lines without runs are passed over; if no line has runs the result is 0.
    for (int32_t i = 0; i < lineCount; ++i)
        if (GetLine(i).runs.GetCount() > 0)
            widest = std::max(widest, GetLine(i).width);
    return LookRounding::RoundUp(widest);
}

int32_t LFontText::GetTextHeight(int32_t width)
{
    // Without wrapping the width does not affect the line breaks, and at the current width the
    // existing layout already holds the answer.
    if (!m_wrap || LookRounding::ToFloat(width) == m_boxWidth) {
        GetLineCount();
        return LookRounding::RoundUp(m_wholeText.height);
    }
    // The text is laid out on trial by changing the label's own box, so the code up to the restore
    // must not return early, or the label would keep the trial width.
    const float savedWidth = m_boxWidth, savedHeight = m_boxHeight, savedAlignment = m_yAlignment;
    m_boxWidth = LookRounding::ToFloat(width);
    // A huge height and an alignment to the top keep the real box height and y alignment out of
    // the trial layout.
    m_boxHeight = LookRounding::kFloatIntegerLimit;
    m_yAlignment = 0.0f;
    DiscardLines();
    GetLineCount();
    const int32_t height = LookRounding::RoundUp(m_wholeText.height);
    m_boxWidth = savedWidth;
    m_boxHeight = savedHeight;
    m_yAlignment = savedAlignment;
    // The lines still have the trial width's breaks; dropping them makes the next query build them
    // again for the restored box. A line obtained from GetLine before this call must not be used
    // after it.
    DiscardLines();
    return height;
}

} // namespace KX
