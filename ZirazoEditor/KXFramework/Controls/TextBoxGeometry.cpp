// Where things are in a text box: the text area, characters, the caret, the selection, words
// and the horizontal scrolling that keeps the caret in view.

#include "KXFramework/Controls/TextBox.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ControlClock.h"
#include "KXFramework/Controls/TextBoxLines.h"
#include "KXFramework/Renderer/ApplicationRenderer.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

namespace KX {

namespace {

// Bounds the box's size on both sides of zero before it is narrowed to float and handed to the
// look.
constexpr float kAreaLimit = 8388608.0f;
// The room kept between the caret and the text area's edges when scrolling to it.
constexpr double kCaretMargin = 3.0;

// Tests one UTF-16 unit by the C library's current locale. Line feeds count as white space, so
// word moves cross from line to line.
bool IsWhiteSpace(char16_t character)
{
    return std::iswspace(static_cast<wint_t>(character)) != 0;
}

// The caret stands one pixel right of the character's edge under the renderer that draws the
// program's windows.
float CaretShift()
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    return app && app->GetRendererType() == 1 ? 1.0f : 0.0f;
}

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int32_t RoundHalfAway(double value)
{
    return static_cast<int32_t>(std::round(value));
}

} // namespace

// The rectangle look 0 leaves for text within the box's present size, before scrolling; empty
// without that look.
RectT<float> LTextBox::GetTextArea() const
{
    const RCPtr<LLook>& look = GetLook(kLookNormal);
    if (!look)
        return {};
    const PointT<double> size = GetSize();
    return look->GetTextRect(std::clamp(float(size.x), -kAreaLimit, kAreaLimit),
        std::clamp(float(size.y), -kAreaLimit, kAreaLimit));
}

// ---------------------------------------------------------------- characters

RectT<float> LTextBox::GetCharacterRect(int32_t index) const
{
    // The rectangle is relative to the layout, without the text area's origin or the scroll
    // offset. An index equal to the text's length is valid and stands for the place after the last
    // character.
    const TextBoxLines::LineMap lines(GetLayout());
    if (index < 0 || index > lines.GetTextLength())
        return {};
    const TextBoxLines::Line& line = lines.GetLine(lines.GetLineOf(index));
    const RCPtr<LRenderer> renderer = GetApplicationRenderer();
    // With no renderer to measure by, the answer is a rectangle of zero width at the line's start.
    if (!renderer || !line.parsed)
        return {line.x, line.y, 0.0f, line.height};
    const RectT<float> measured = m_characterCache.Measure(*renderer, line.parsed->text, GetFont(), index - line.start);
    return {line.x + measured.x, line.y, measured.width, line.height};
}

int32_t LTextBox::CharacterFromPoint(PointT<int32_t> point) const
{
    const RectT<float> area = GetTextArea();
    const PointT<double> scroll = GetScrollOffset();
    // A point outside the text area is pulled to its nearest edge first, so a drag beyond the box
    // still finds a character.
    const double x = std::clamp(double(point.x), double(area.x), double(area.x) + area.width);
    const double y = std::clamp(double(point.y), double(area.y), double(area.y) + area.height);
    const double X = x - area.x + scroll.x;
    const double Y = y + scroll.y;

    const TextBoxLines::LineMap lines(GetLayout());
    int32_t lineIndex = 0;
    // The first line is measured by its own height and the later ones by the font's line height.
    // With the area's top at 5 and both heights 20, the first line ends at 25, and Y = 50 gives
    // int(25 / 20) + 1 = 2, the third line.
    const double firstBottom = double(area.y) + lines.GetLine(0).height;
    const int32_t lineHeight = GetFont() ? GetFont()->GetLineHeight() : 0;
    if (Y > firstBottom && lineHeight > 0) {
        lineIndex = int32_t((Y - firstBottom) / lineHeight) + 1;
        // Below the text the last line is taken. Without lines this gives -1, for which GetLine
        // returns the all-zero record.
        lineIndex = std::min(lineIndex, lines.GetCount() - 1);
    }
    const TextBoxLines::Line& line = lines.GetLine(lineIndex);
    const int32_t length = line.parsed ? line.length : 0;
    const RCPtr<LRenderer> renderer = GetApplicationRenderer();
    int32_t lo = 0;
    int32_t hi = length - 1;
    // A binary search over the line's characters, which relies on their rectangles running from
    // left to right. It measures few characters even in a long line.
    while (lo <= hi && renderer) {
        const int32_t mid = (lo + hi) / 2;
        // The character's rectangle within its line, as GetCharacterRect measures it.
        const RectT<float> measured = m_characterCache.Measure(*renderer, line.parsed->text, GetFont(), mid);
        const double left = double(line.x) + measured.x;
        if (X > left + measured.width)
            lo = mid + 1;
        else if (left > X)
            hi = mid - 1;
        else
            return line.start + mid + (X >= left + measured.width / 2.0 ? 1 : 0);
    }
    // Past the last character the search ends with lo at the length, which means the line's end;
    // otherwise the line's start is the answer, also when there is no renderer.
    return lo >= length ? line.start + length : line.start;
}

// ---------------------------------------------------------------- the caret

HRESULT LTextBox::SetCaretPosition(int32_t index, bool force)
{
    // The caret stands between characters, so the text's length itself is a valid index. The
    // result is S_OK when the caret moved and S_FALSE when it was already there.
    if (index < 0 || index > GetTextLength())
        return E_INVALIDARG;
    HRESULT result = S_OK;
    if (index == m_caret) {
        // Without force an unchanged index skips the redraw. Edits pass force, because the text
        // may have changed under a caret whose index stayed the same.
        if (!force) {
            if (m_selectionLength == 0)
                m_anchor = m_caret;
            return S_FALSE;
        }
        result = S_FALSE;
    }
    m_caret = index;
    // With nothing selected the anchor follows the caret, so the next extension starts from here;
    // during a selection it must stay at the fixed end.
    if (m_selectionLength == 0)
        m_anchor = index;
    // The rectangle must be current before scrolling, since ScrollCaretIntoView decides by it.
    UpdateCaretRect();
    ScrollCaretIntoView();
    ShowCaretForAWhile();
    Invalidate({0.0, 0.0, GetSize().x, GetSize().y}, false);
    return result;
}

// Restarts the blink that OnIdle runs, so the caret stays solid while it keeps being moved.
void LTextBox::ShowCaretForAWhile()
{
    m_caretVisible = true;
    m_nextBlinkTime = ControlClock::GetTime() + 0.5;
}

// The caret's x within its line: the left edge of the character after it, the line's width at its
// end. The characters' rectangles come from the measures the box keeps.
float LTextBox::CaretOffsetInLine(const TextBoxLines::Line& line) const
{
    const int32_t offset = m_caret - line.start;
    if (offset <= 0)
        return 0.0f;
    if (offset >= line.length)
        return line.width;
    const RCPtr<LRenderer> renderer = GetApplicationRenderer();
    return renderer ? m_characterCache.Measure(*renderer, line.parsed->text, GetFont(), offset).x : 0.0f;
}

// Computes the rectangle in unscrolled coordinates; ScrollCaretIntoView and DrawContent subtract
// the scroll offset themselves. It has to run again whenever the caret or the layout changes.
void LTextBox::UpdateCaretRect()
{
    const TextBoxLines::LineMap lines(GetLayout());
    const int32_t lineIndex = lines.GetLineOf(m_caret);
    const TextBoxLines::Line& line = lines.GetLine(lineIndex);
    const RectT<float> area = GetTextArea();
    const float charX = line.parsed ? CaretOffsetInLine(line) : 0.0f;
    m_caretRect.x = std::ceil(CaretShift() + charX) + area.x + line.x;
    m_caretRect.y = std::trunc(area.y + line.y);
    // The caret is one unit wide at scale 1 and grows with the scale in whole steps: 1.5 gives 2.
    m_caretRect.width = float(RoundHalfAway(GetScaleFactor()));
    m_caretRect.height = GetFont() ? float(GetFont()->GetLineHeight()) : 0.0f;
}

// ---------------------------------------------------------------- the selection

void LTextBox::SetSelection(int32_t start, int32_t length)
{
    // Stores the range unchecked; callers must keep it within the text. The looks are updated only
    // on a real change.
    if (start == m_selectionStart && length == m_selectionLength)
        return;
    m_selectionStart = start;
    m_selectionLength = length;
    UpdateLooks();
}

void LTextBox::ClearSelection()
{
    const bool had = m_selectionStart != 0 || m_selectionLength != 0;
    m_selectionStart = 0;
    m_selectionLength = 0;
    // The anchor drops to 0, not to the caret. A SetCaretPosition after this brings it to the
    // caret, as no selection is left by then.
    m_anchor = 0;
    if (had)
        UpdateLooks();
}

void LTextBox::SelectRange(int32_t first, int32_t last)
{
    const int32_t length = GetTextLength();
    // Both ends are inclusive, and two pairs are special: 0 and -1 select the whole text, while a
    // first of -1 selects nothing.
    if (first == 0 && last == -1) {
        m_anchor = 0;
        SetSelection(0, length);
        return;
    }
    if (first == -1) {
        m_anchor = 0;
        SetSelection(0, 0);
        return;
    }
    if (first < 0 || last < 0 || first >= length || last >= length)
        return;
    const int32_t start = std::min(first, last);
    m_anchor = start;
    // Adding 1 counts the last character too: 2 and 4 give start 2 and length 3.
    SetSelection(start, std::max(first, last) - start + 1);
}

void LTextBox::ExtendSelectionTo(int32_t index)
{
    const int32_t anchor = m_anchor;
    // The far end is exclusive here and inclusive in SelectRange, hence the -1: anchor 5 and index
    // 2 select 2 to 4. Equal ends are kept apart, because at 0 they would pass 0 and -1, which
    // selects everything.
    if (index != anchor)
        SelectRange(std::min(index, anchor), std::max(index, anchor) - 1);
    else
        SetSelection(anchor, 0);
    // SelectRange moves the anchor to the smaller end, so it is put back; otherwise a selection
    // made leftwards would lose its fixed end on the next step.
    m_anchor = anchor;
    SetCaretPosition(index, false);
}

// ---------------------------------------------------------------- words

int32_t LTextBox::GetNextWordStart() const
{
    const Text& text = GetText();
    const int32_t length = std::min(GetTextLength(), int32_t(text.GetLength()));
    const char16_t* units = text.GetConstBuffer();
    int32_t index = std::clamp(m_caret, 0, length);
    // White space at the caret is passed first, then a word, then the white space after it. In "ab
    // cd" the caret goes from 0 to 4, but from 2 to the end at 6.
    while (index < length && IsWhiteSpace(units[index]))
        ++index;
    while (index < length && !IsWhiteSpace(units[index]))
        ++index;
    while (index < length && IsWhiteSpace(units[index]))
        ++index;
    return index;
}

int32_t LTextBox::GetPreviousWordStart() const
{
    const Text& text = GetText();
    const int32_t length = int32_t(text.GetLength());
    if (m_caret <= 0 || length == 0)
        return 0;
    const char16_t* units = text.GetConstBuffer();
    // Starts at the character before the caret, so a caret already at a word's start goes on to
    // the word before: in "ab cd", 5 leads to 3 and 3 leads to 0.
    int32_t index = std::min(m_caret - 1, length - 1);
    while (index > 0 && IsWhiteSpace(units[index]))
        --index;
    while (index > 0 && !IsWhiteSpace(units[index]))
        --index;
    // The walk stops on the white space before the word, or at index 0 when the word opens the
    // text; only the former needs the step forward.
    return IsWhiteSpace(units[index]) ? index + 1 : index;
}

// ---------------------------------------------------------------- scrolling

double LTextBox::GetMaxScrollOffset(int32_t axis) const
{
    const RectT<float> area = GetTextArea();
    const PointT<double> extent = GetClientExtent();
    // The margin is added so that a caret at the end of the longest line can be scrolled fully
    // into view: an extent of 200 in an area of 100 gives 103.
    if (axis == 0)
        return extent.x > area.width ? extent.x - area.width + kCaretMargin : 0.0;
    return extent.y > area.height ? extent.y - area.height + 1.0 : 0.0;
}

void LTextBox::ScrollCaretIntoView()
{
    // Automatic scrolling and a running SetScrollOffset set the position themselves; scrolling to
    // the caret as well would work against them.
    if (!m_autoScrollX || IsAutoScrolling(0) || IsAutoScrolling(1) || m_inTextScroll)
        return;
    const RectT<float> area = GetTextArea();
    const PointT<double> scroll = GetScrollOffset();
    const double caretX = m_caretRect.x - scroll.x;
    double x = 0.0;
    if (caretX < area.x)
        x = std::max(0.0, double(m_caretRect.x) - kCaretMargin);
    else if (caretX + m_caretRect.width > double(area.x) + area.width)
        x = double(m_caretRect.width) + m_caretRect.x + kCaretMargin - (double(area.x) + area.width);
    else
        return;
    SetScrollOffset({x, scroll.y});
    UpdateCaretRect();
    UpdateLooks();
}

HRESULT LTextBox::SetScrollOffset(PointT<double> offset)
{
    // The flag stops recursion: extending the selection below moves the caret, which would
    // otherwise scroll again from inside this call.
    if (m_inTextScroll)
        return S_FALSE;
    m_inTextScroll = true;
    const RCPtr<LTextBox> keepAlive(this);
    const HRESULT result = LScrollView::SetScrollOffset(offset);
    const double x = GetScrollOffset().x;
    // Automatic scrolling ends once the offset reaches either limit.
    if (IsAutoScrolling(0) && !(0.0 < x && x < GetMaxScrollOffset(0)))
        StopAutoScroll(0);
    if (IsLeftDragging()) {
        const RCPtr<LRootWindow> root = GetRootWindowRef();
        if (root) {
            // While the button is held, scrolling moves the text under a resting pointer, so the
            // selection is extended to the character now beneath it. The position is in content
            // coordinates and is turned back into the box's by subtracting the scroll offset.
            const PointT<int32_t> content = GetMousePositionInContent();
            const PointT<double> scroll = GetScrollOffset();
            ExtendSelectionTo(CharacterFromPoint({RoundHalfAway(content.x - scroll.x), RoundHalfAway(content.y - scroll.y)}));
        }
    } else {
        UpdateLooks();
    }
    m_inTextScroll = false;
    return result;
}

} // namespace KX
