// The text box under the mouse: placing the caret, drag and word selection, automatic scrolling
// near the edges; and the caret's blinking and drawing.

#include "KXFramework/Controls/TextBox.h"

#include "KXFramework/ControlBase/Control/ControlClock.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/Renderer/Renderer.h"
#include "KXFramework/Utilities/Storage/ColorF.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

namespace KX {

namespace {

// The band along the text area's left and right edges where a drag selection scrolls.
constexpr int32_t kScrollBand = 20;
// Scroll speed in units per second for each unit the pointer lies in the band or beyond.
constexpr double kScrollSpeedPerUnit = 5.0;
// How long the caret stays shown and then hidden in each blink, in the units of ControlClock.
constexpr double kShownPhase = 0.5;
constexpr double kHiddenPhase = 0.3;
// The mean of red, green and blue above which DrawContent takes the background as light.
constexpr uint32_t kBrightnessLimit = 128;

ColorF FromARGB(uint32_t argb)
{
    ColorF color;
    color.SetARGB(argb);
    return color;
}

} // namespace

void LTextBox::OnLeftButtonDown(const RCPtr<LMouseButtonParam>& press)
{
    LScrollView::OnLeftButtonDown(press);
    if (!press)
        return;
    const RCPtr<LTextBox> keepAlive(this);
    // The point is resolved before the selection changes, by the scroll offset the user saw when
    // pressing.
    const int32_t position = CharacterFromPoint(press->GetPoint());
    // With Shift the anchor stays where it was, so the click moves just the selection's free end.
    if ((uint32_t(press->m_modifiers) & KeyModifiers::kShift) != 0) {
        ExtendSelectionTo(position);
        return;
    }
    ClearSelection();
    SetCaretPosition(position, false);
    // The anchor is where a drag that follows will extend from; ClearSelection has set it to 0
    // meanwhile.
    m_anchor = position;
}

bool LTextBox::IsTransparentAt(PointT<double>) { return false; }

void LTextBox::OnMouseMoveHook(const RCPtr<LPointWithModifiersParam>& move)
{
    LScrollView::OnMouseMoveHook(move);
    if (!move || !IsLeftDragging())
        return;
    const RCPtr<LTextBox> keepAlive(this);
    const RectT<float> area = GetTextArea();
    const PointT<int32_t> point = move->GetPoint();
    // The pointer is held to the text area, which also caps the scroll speed: beyond an edge it
    // counts as lying on that edge.
    const int32_t x = std::clamp(point.x, int32_t(std::trunc(area.x)), int32_t(std::trunc(area.x + area.width)));
    const int32_t y = std::clamp(point.y, int32_t(std::trunc(area.y)), int32_t(std::trunc(area.y + area.height)));
    ExtendSelectionTo(CharacterFromPoint({x, y}));
    if (m_autoScrollX)
        AutoScrollNearEdges(x, area);
}

// Starts, updates or stops horizontal scrolling by the pointer's place. With a right edge at 200
// the band begins at 180, so x = 200 gives (200 - 180 + 1) * 5 = 105.
void LTextBox::AutoScrollNearEdges(int32_t x, const RectT<float>& area)
{
    const double right = double(area.x) + area.width - kScrollBand;
    const double left = double(area.x) + kScrollBand;
    if (x > right)
        BeginAutoScroll(0, (x - right + 1.0) * kScrollSpeedPerUnit, GetMaxScrollOffset(0), 0.0, RCPtr<LControl>());
    else if (x < left)
        BeginAutoScroll(0, (x - left + 1.0) * kScrollSpeedPerUnit, GetMaxScrollOffset(0), 0.0, RCPtr<LControl>());
    else
        StopAutoScroll(0);
}

void LTextBox::OnLeftClickHook(const RCPtr<LMouseButtonParam>& release)
{
    LScrollView::OnLeftClickHook(release);
    if (!release)
        return;
    // A double click selects a word, and so does a single click with Ctrl; other clicks leave the
    // caret where the press put it.
    if (release->m_doubleClick == 0 && (uint32_t(release->m_modifiers) & KeyModifiers::kCtrl) == 0)
        return;
    SelectWordAtCaret();
}

// The word at the caret without the white space after it; in that white space, the word before it.
void LTextBox::SelectWordAtCaret()
{
    const RCPtr<LTextBox> keepAlive(this);
    ClearSelection();
    SetCaretPosition(GetPreviousWordStart(), false);
    // Runs from the word's start just set, so it lands behind the white space after the word,
    // which the loop takes off again: for "ab  cd" with the caret at 1, the end goes from 4 back
    // to 2.
    int32_t end = GetNextWordStart();
    const Text& text = GetText();
    while (end > 0 && end <= int32_t(text.GetLength()) && std::iswspace(static_cast<wint_t>(text.GetConstBuffer()[end - 1])))
        --end;
    // The anchor is at the word's start by now, as the caret was placed with no selection; this
    // selects from there and leaves the caret at the word's end.
    ExtendSelectionTo(end);
}

// ---------------------------------------------------------------- the caret

void LTextBox::OnIdle()
{
    LScrollView::OnIdle();
    const double now = ControlClock::GetTime();
    // ShowCaretForAWhile moves this time forward, which delays the next flip after a caret move.
    if (now < m_nextBlinkTime)
        return;
    m_caretVisible = !m_caretVisible;
    m_nextBlinkTime = now + (m_caretVisible ? kShownPhase : kHiddenPhase);
    Invalidate({0.0, 0.0, GetSize().x, GetSize().y}, false);
}

HRESULT LTextBox::DrawContent(LRenderer& renderer)
{
    // The base draws first, so the caret lies on top of the text.
    LScrollView::DrawContent(renderer);
    if (!HasFocus() || !m_caretVisible)
        return S_OK;
    const PointT<double> scroll = GetScrollOffset();
    // The stored rectangle ignores scrolling, so the offset is taken off here.
    const RectT<double> rect{m_caretRect.x - scroll.x, m_caretRect.y - scroll.y, m_caretRect.width, m_caretRect.height};
    const uint32_t under = GetLookPixel({std::round(rect.x), std::round(rect.y)}, GetActiveLookIndex());
    // Picks a caret that contrasts with the pixel under its corner: white averages 255 and gets a
    // black caret, while pure red averages 85 and gets a white one.
    const uint32_t brightness = (((under >> 16) & 0xFFu) + ((under >> 8) & 0xFFu) + (under & 0xFFu)) / 3;
    const RectT<int32_t> caret = rect.Round();
    if (brightness > kBrightnessLimit)
        renderer.FillAndFrameRect(caret, ColorF{0.0f, 0.0f, 0.0f, 0.8f}, FromARGB(0xFF000000u), 1.0f);
    else
        renderer.FillAndFrameRect(caret, ColorF{1.0f, 1.0f, 1.0f, 0.8f}, FromARGB(0xFFFFFFFFu), 1.0f);
    return S_OK;
}

} // namespace KX
