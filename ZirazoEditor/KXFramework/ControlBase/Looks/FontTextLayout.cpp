// Lines of a label text: split at "\n", wrapped at break characters, measured run by run and
// placed in the box by the alignments.
#include "KXFramework/ControlBase/Looks/FontText.h"

#include "KXFramework/Renderer/ApplicationRenderer.h"
#include "KXFramework/Renderer/Renderer.h"

#include <algorithm>
#include <cmath>

namespace KX {

namespace {

bool IsBreakCharacter(char16_t c)
{
    const Array<char16_t>& breaks = LFontText::GetBreakCharacters();
    const char16_t* data = breaks.GetData();
    return std::find(data, data + breaks.GetCount(), c) != data + breaks.GetCount();
}

// The two bracket groups act at different moments in GetFitCount. A full-width bracket moves to
// the next line when it is itself the break character found, an ASCII one only when the line holds
// no break character at all.
bool IsFullWidthOpeningBracket(char16_t c) { return c == u'\uFF08' || c == u'\uFF3B' || c == u'\uFF5B'; }

bool IsOpeningBracket(char16_t c) { return c == u'[' || c == u'(' || c == u'{'; }

// WrapParagraph skips these only between two sub-lines. Whitespace inside a sub-line stays, as
// does the unit at which the line was broken.
bool IsDroppedAtBreak(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

int32_t LineHeightOf(const ConstRCPtr<LFont>& font) { return font ? std::max(font->GetLineHeight(), 0) : 0; }

} // namespace

// --- splitting and slicing -----------------------------------------------------------------

void LFontText::BuildLines()
{
    DiscardLines();
    const WideString& text = m_wholeText.text;
    const int32_t length = static_cast<int32_t>(text.GetLength());
    int32_t start = 0;
    for (;;) {
        const int32_t separator = text.Find(u'\n', start);
        const int32_t end = separator < 0 ? length : separator;
        // An empty stretch counts as a line when a separator ends it or when it is the whole text.
        // So an empty text gives one empty line and "a\n\nb" gives three, while "a\n" gives just
        // one, because nothing follows its last separator.
        if (separator >= 0 || start < length || start == 0) {
            ParsedLine line;
            line.text = text.Mid(start, static_cast<uint32_t>(end - start));
            // The runs are rebased to this line before wrapping, since WrapLine slices them a
            // second time with offsets counted from the start of the line.
            SliceRuns(m_wholeText.runs, start, end - start, line.runs);
            if (m_wrap)
                WrapLine(line, m_lines);
            else
                m_lines.Add(line);
        }
        if (separator < 0)
            break;
        start = separator + 1;
    }
}

// Copies the runs that touch the slice and rebases them to its start. With runs at 0 and 5, each 5
// long, a slice from 3 of length 4 gives a run at 0 of length 2 and a run at 2 of length 2. An
// empty slice keeps the runs touching its position with length 0, so an empty line still has a
// font to take its height from.
void LFontText::SliceRuns(const IArray<FontAtIndex>& runs, int32_t start, int32_t length, Array<FontAtIndex>& out)
{
    out.RemoveAll();
    const int32_t end = start + length;
    const uint32_t count = runs.GetCount();
    for (uint32_t i = 0; i < count; ++i) {
        FontAtIndex run = *runs.GetAt(i);
        // A run beginning where a non-empty line ends holds none of its characters.
        if (run.start > end || (run.start == end && length != 0 && out.GetCount() > 0))
            break;
        if (run.End() < start)
            continue;
        int32_t runEnd = std::min(run.End(), end);
        // A run ending exactly at the slice start holds none of its characters and is skipped,
        // unless the next run starts later. Then it is stretched over the gap: a run ending at 3,
        // with the next at 5, covers 3 and 4 of a slice that starts at 3.
        if (run.End() == start && length != 0) {
            const FontAtIndex* next = i + 1 < count ? runs.GetAt(i + 1) : nullptr;
            if (!next || next->start <= start)
                continue;
            runEnd = std::min(next->start, end);
        }
        // The first run kept is pulled to 0 even if it began later, so no character at the head of
        // the line is left without a run. The length below is counted from this new start, so the
        // order of the two lines matters.
        run.start = out.GetCount() == 0 ? 0 : std::max(run.start, start) - start;
        run.length = std::max(runEnd - start - run.start, 0);
        out.Add(run);
    }
}

// --- wrapping ------------------------------------------------------------------------------

void LFontText::WrapLine(const ParsedLine& line, Array<ParsedLine>& out) const
{
    Array<WideString> texts;
    Array<int32_t> offsets;
    WrapParagraph(line.text, static_cast<int32_t>(m_boxWidth), texts, offsets);
    // A paragraph that fits on one line keeps its runs as they are, without another slicing.
    if (texts.GetCount() < 2) {
        out.Add(line);
        return;
    }
    for (uint32_t i = 0; i < texts.GetCount(); ++i) {
        ParsedLine sub;
        sub.text = *texts.GetAt(i);
        SliceRuns(line.runs, *offsets.GetAt(i), static_cast<int32_t>(sub.text.GetLength()), sub.runs);
        out.Add(sub);
    }
}

// Each sub-line is sliced at its own place in the paragraph, so colours stay on their characters
// where whitespace is dropped at a break.
void LFontText::WrapParagraph(const WideString& text, int32_t width, Array<WideString>& out, Array<int32_t>& offsets) const
{
    out.RemoveAll();
    offsets.RemoveAll();
    const int32_t length = static_cast<int32_t>(text.GetLength());
    const char16_t* units = text.GetConstBuffer();
    int32_t taken = 0;
    int32_t count = GetFitCount(text, width);
    WideString current = count < length ? text.Mid(0, static_cast<uint32_t>(count)) : text;
    // At each test, current holds the count units that start at taken. If "ab  cd" gives a first
    // line of 3 units, the space at 3 is skipped and "cd" is stored with offset 4. The loop ends
    // because GetFitCount gives at least 1 for a rest that has characters.
    while (taken + count < length) {
        const int32_t restStart = taken + count;
        int32_t next = restStart;
        while (next < length && IsDroppedAtBreak(units[next]))
            ++next;
        if (next == length)
            next = restStart; // a rest of whitespace only stays as it is
        out.Add(current);
        offsets.Add(taken);
        taken = next;
        const WideString rest = text.Mid(next);
        count = GetFitCount(rest, width);
        current = rest.Mid(0, static_cast<uint32_t>(count));
    }
    out.Add(current);
    offsets.Add(taken);
}

// A prefix is measured as a string of its own: what follows it cannot change its extent.
bool LFontText::Fits(LMeasurementRenderer& renderer, const WideString& text, uint32_t count, int32_t width) const
{
    const WideString prefix = count < text.GetLength() ? text.Mid(0, count) : text;
    const RectT<float> extent = renderer.MeasureText(prefix, m_font, 0, count);
    // The comparison is strict, so a prefix exactly as wide as the box does not fit. The left
    // offset of the extent counts towards the width.
    return extent.x + extent.width < static_cast<float>(width);
}

// The longest fitting prefix. Extents grow with the prefix, so the search gallops forward and
// then halves the last step instead of measuring every prefix: a long paragraph takes a few
// measurements a line.
int32_t LFontText::GetFittingPrefix(LMeasurementRenderer& renderer, const WideString& text, int32_t width) const
{
    const int32_t length = static_cast<int32_t>(text.GetLength());
    int32_t fits = 0;
    int32_t fails = -1;
    // If 10 of 100 units fit, the probes 1, 3 and 7 fit and 15 fails. Halving then tries 11, 9 and
    // 10, which makes seven measurements.
    for (int32_t step = 1; fails < 0;) {
        const int32_t probe = std::min(fits + step, length);
        if (Fits(renderer, text, static_cast<uint32_t>(probe), width))
            fits = probe;
        else
            fails = probe;
        if (fits == length)
            return length;
        step *= 2;
    }
    // The prefix of length fits is known to fit and the one of length fails is known not to, so
    // the answer is reached when they are neighbours. A result of 0 means that not even the first
    // unit fits.
    while (fails - fits > 1) {
        const int32_t middle = fits + (fails - fits) / 2;
        (Fits(renderer, text, static_cast<uint32_t>(middle), width) ? fits : fails) = middle;
    }
    return fits;
}

// Never 0 for a text with characters: a line takes at least one, so wrapping always ends.
int32_t LFontText::GetFitCount(const WideString& text, int32_t width) const
{
    const int32_t length = static_cast<int32_t>(text.GetLength());
    const RCPtr<LRenderer> renderer = GetApplicationRenderer();
    // Without a renderer nothing can be measured, so the text counts as fitting and stays on one
    // line.
    if (!renderer || length == 0)
        return length;
    const int32_t fitting = GetFittingPrefix(*renderer, text, width);
    if (fitting == length)
        return length;
    const int32_t last = fitting - 1;
    const char16_t* units = text.GetConstBuffer();
    // The search goes back from the last fitting unit, and the break character itself stays on the
    // line: found at index 7, it gives a count of 8.
    int32_t breakAt = last;
    while (breakAt >= 0 && !IsBreakCharacter(units[breakAt]))
        --breakAt;
    const bool found = breakAt >= 0;
    if (!found)
        breakAt = last;
    int32_t count = breakAt + 1;
    // A count equal to the bracket's index leaves the bracket to the next line. When nothing fits,
    // last is -1, and the test on it below keeps units from being read before its start.
    if (found && IsFullWidthOpeningBracket(units[breakAt]))
        count = breakAt;
    else if (!found && last >= 0 && IsOpeningBracket(units[last]))
        count = last;
    return std::max(count, 1);
}

// --- measuring and placing ----------------------------------------------------------------

void LFontText::MeasureRunsInFirstFont(LMeasurementRenderer& renderer, ParsedLine& line) const
{
    const uint32_t runCount = line.runs.GetCount();
    Array<uint32_t> starts;
    for (uint32_t i = 0; i < runCount; ++i)
        starts.Add(static_cast<uint32_t>(line.runs.GetAt(i)->start));
    Array<RectT<float>> extents;
    const ConstRCPtr<LFont>& firstFont = line.runs.GetAt(0)->font;
    // One call measures all runs in the first font. MeasureLine then measures again those that
    // have another font, and a run without a font keeps the width found here.
    renderer.MeasureCharacterRanges(line.text, firstFont, starts, extents);
    for (uint32_t i = 0; i < runCount && i < extents.GetCount(); ++i) {
        FontAtIndex& run = *line.runs.GetAt(i);
        const RectT<float>& extent = *extents.GetAt(i);
        run.x = extent.x;
        run.y = extent.y;
        run.width = extent.width;
        run.height = extent.height;
    }
    FontAtIndex& first = *line.runs.GetAt(0);
    // The space before the first run is added to its width, because MeasureLine places the runs
    // from 0 and would otherwise lose it.
    if (first.x != 0.0f) {
        first.width += first.x;
        first.x = 0.0f;
    }
}

void LFontText::MeasureLine(LMeasurementRenderer* renderer, ParsedLine& line) const
{
    // The code below reads the first run unconditionally, so a line without runs gets one that
    // covers it in the default font and colour.
    if (line.runs.GetCount() == 0) {
        FontAtIndex run;
        run.length = static_cast<int32_t>(line.text.GetLength());
        run.color = m_defaultColor;
        run.font = m_font;
        line.runs.Add(run);
    }
    const ConstRCPtr<LFont> firstFont = line.runs.GetAt(0)->font;
    if (renderer && firstFont)
        MeasureRunsInFirstFont(*renderer, line);
    float height = static_cast<float>(LineHeightOf(firstFont));
    for (uint32_t i = 0; i < line.runs.GetCount(); ++i) {
        FontAtIndex& run = *line.runs.GetAt(i);
        // Runs in the first font never raise the line height, which starts from that font's line
        // height. Only a run in another font can make the line taller.
        if (!renderer || !run.font || run.font.Get() == firstFont.Get())
            continue;
        const RectT<float> extent = renderer->MeasureText(line.text, run.font, static_cast<uint32_t>(run.start),
            static_cast<uint32_t>(run.length));
        run.width = extent.width;
        run.height = extent.height;
        height = std::max(height, run.height);
    }
    float x = 0.0f;
    for (uint32_t i = 0; i < line.runs.GetCount(); ++i) {
        FontAtIndex& run = *line.runs.GetAt(i);
        run.x = x;
        // Each run is widened to whole pixels before the next is placed: widths 10.2 and 5.5
        // become 11 and 6, the second run starts at 11 and the line is 17 wide.
        run.width = std::ceil(run.width);
        x += run.width;
    }
    line.width = x;
    line.height = std::ceil(height);
}

void LFontText::PositionLines()
{
    LMeasurementRenderer* renderer = GetApplicationRenderer().Get();
    float total = 0.0f;
    for (uint32_t i = 0; i < m_lines.GetCount(); ++i) {
        MeasureLine(renderer, *m_lines.GetAt(i));
        total += m_lines.GetAt(i)->height;
    }
    // The total height must be known before the first line can be placed, hence the two passes.
    // Two lines of 20 in a box of 100 with alignment 0.5 start at 30 and 50. Text taller than the
    // box gives a negative start for alignments above 0.
    float y = (m_boxHeight - total) * m_yAlignment;
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    for (uint32_t i = 0; i < m_lines.GetCount(); ++i) {
        ParsedLine& line = *m_lines.GetAt(i);
        line.y = y;
        line.x = (m_boxWidth - line.width) * m_xAlignment;
        y += line.height;
        // The first line seeds the bounds. Starting from 0 would wrongly stretch them to the box
        // corner.
        left = i == 0 ? line.x : std::min(left, line.x);
        top = i == 0 ? line.y : std::min(top, line.y);
        right = i == 0 ? line.x + line.width : std::max(right, line.x + line.width);
        bottom = i == 0 ? line.y + line.height : std::max(bottom, line.y + line.height);
    }
    m_wholeText.x = left;
    m_wholeText.y = top;
    m_wholeText.width = right - left;
    m_wholeText.height = bottom - top;
}

} // namespace KX
