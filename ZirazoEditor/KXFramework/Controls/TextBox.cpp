// The text box's text, its descriptor and cue text, its focus and conditions, and its looks.

#include "KXFramework/Controls/TextBox.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/Application/WaitCursor.h"
#include "KXFramework/ControlBase/Control/ControlClock.h"
#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Regions/RectList.h"
#include "KXFramework/Controls/TextBoxLines.h"
#include "KXFramework/ControlBase/Regions/ExtentLimits.h"

#include <algorithm>

namespace KX {

using namespace ControlConditions;

namespace {

// Indexed directly by look number, so the order has to match the kLook constants: entry 9 is
// TEXTBOX_LOOK_CUE_TEXT_TEXT, as kLookCueTextText is 9. The two UNDEFINED names fill places 5 and
// 12 so that later ones keep their numbers.
const char16_t* const kLookNames[LTextBox::kNamedLookCount] = {
    u"TEXTBOX_LOOK_NORMAL",
    u"TEXTBOX_LOOK_HOVER",
    u"TEXTBOX_LOOK_CUE_TEXT",
    u"TEXTBOX_LOOK_FOCUSED",
    u"TEXTBOX_LOOK_FOCUSED_HOVER",
    u"TEXTBOX_LOOK_UNDEFINED1",
    u"TEXTBOX_LOOK_DISABLED",
    u"TEXTBOX_LOOK_SELECTED",
    u"TEXTBOX_LOOK_SELECTED_HOVER",
    u"TEXTBOX_LOOK_CUE_TEXT_TEXT",
    u"TEXTBOX_LOOK_SELECTED_FOCUSED",
    u"TEXTBOX_LOOK_SELECTED_FOCUSED_HOVER",
    u"TEXTBOX_LOOK_UNDEFINED2",
    u"TEXTBOX_LOOK_SELECTED_DISABLED",
};

// The extent of the laid-out text is kept within what a double holds as a whole number.

bool Gained(uint32_t previous, uint32_t current, uint32_t bit)
{
    // Given several bits at once, this is true when none was set before and at least one is now;
    // going from one of them to another does not count.
    return (current & bit) != 0 && (previous & bit) == 0;
}

bool Lost(uint32_t previous, uint32_t current, uint32_t bit)
{
    return (current & bit) == 0 && (previous & bit) != 0;
}

// The region of one rectangle in whole units; empty for an empty rectangle.
void SetOneRectRegion(LControl& control, int32_t look, const RectT<double>& rect)
{
    RectList region;
    const RectT<int32_t> whole = rect.Round();
    if (whole.width > 0 && whole.height > 0)
        region.AddRect(PixelRect{whole.x, whole.y, whole.x + whole.width, whole.y + whole.height});
    control.SetLookRegion(look, region);
}

} // namespace

// The panels a box sits in are no tab stops themselves; a box that is one takes the keyboard
// focus on a click and by Tab wherever it sits.
LTextBox::LTextBox(LControl* parent, const Text& name) : LScrollView(parent, name)
{
    SetFocusScope(true);
}

LTextBox::~LTextBox() = default;

// ---------------------------------------------------------------- the text

bool LTextBox::SetText(const Text& text)
{
    // Stored before the two-argument form compares the texts, so even an equal text becomes the
    // previous text of the next validation.
    m_validatedText = text;
    return SetText(text, true) == S_OK;
}

HRESULT LTextBox::SetText(const Text& text, bool keepCaretFromEnd)
{
    // Only a caret kept from the end needs the old length: each length lays the text out.
    const int32_t fromEnd = keepCaretFromEnd ? GetTextLength() - m_caret : 0;
    if (!ApplyText(text, true))
        return S_FALSE;
    // The client extent is renewed before the caret is scrolled into view, so that scrolling works
    // with the new text's size. The notification comes last, so listeners find text, caret and cue
    // text settled.
    UpdateClientExtentFromText();
    ClearSelection();
    const int32_t length = GetTextLength();
    // With 5 characters and the caret at 3, fromEnd is 2; a new text of 9 puts the caret at 7, and
    // a single character gives -1, raised to 0.
    if (keepCaretFromEnd)
        SetCaretPosition(std::max(0, length - fromEnd), true);
    else if (m_caret > length)
        // A shorter text set by a program: the caret stays inside it.
        SetCaretPosition(length, true);
    ScrollCaretIntoView();
    UpdateCueText();
    SendControlNotification(NID_TEXTBOX_TEXT_CHANGE, ConstRCPtr<LRefCountedObject>(this));
    return S_OK;
}

void LTextBox::UpdateClientExtentFromText()
{
    LFontText* layout = GetLayout();
    if (!layout)
        return;
    const PointT<int32_t> size = layout->GetTextSize();
    SetClientExtent({std::clamp(double(size.x), -kLargestExtent, kLargestExtent),
        std::clamp(double(size.y), -kLargestExtent, kLargestExtent)});
}

int32_t LTextBox::GetTextLength() const
{
    return TextBoxLines::LineMap(GetLayout()).GetTextLength();
}

LFontText* LTextBox::GetLayout() const
{
    const RCPtr<LLook>& look = GetLook(kLookNormal);
    return look ? look->GetText().Get() : nullptr;
}

void LTextBox::SetMaxLength(int32_t count)
{
    m_maxLength = count;
    if (count <= 0 || GetTextLength() <= count)
        return;
    // A text of 10 characters with count 4 keeps its first 4 and moves the caret to 4, wherever it
    // stood; listeners get the text-change notification.
    if (SetText(GetText().Mid(0, uint32_t(count)), false) == S_OK)
        SetCaretPosition(GetTextLength(), true);
}

HRESULT LTextBox::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    return S_OK;
}

HRESULT LTextBox::SetMultiLine(bool multiLine)
{
    m_multiLine = multiLine;
    return S_OK;
}

void LTextBox::SetAutoScroll(int32_t axis, bool on)
{
    (axis == 0 ? m_autoScrollX : m_autoScrollY) = on;
}

void LTextBox::SetCharacterFilter(const Text& filter, bool allows)
{
    m_characterFilter = filter;
    m_filterAllows = allows;
}

// ---------------------------------------------------------------- the cue text and the descriptor

HRESULT LTextBox::SetCueText(const Text& text)
{
    m_cueText = text;
    UpdateCueText();
    return S_OK;
}

void LTextBox::UpdateCueText()
{
    const RCPtr<LLook>& look = GetLook(kLookCueTextText);
    if (m_cueText.IsEmpty() || !look)
        return;
    look->SetText(m_cueText);
    UpdateLooks();
}

HRESULT LTextBox::ApplyDescriptor(const ConstRCPtr<LControlDescriptor>& descriptor)
{
    // The base class may put the LABEL string into the box as its text, so the present text is
    // saved first and put back before the label becomes the cue. The one-argument SetText also
    // makes the restored text the last validated one.
    const Text saved = GetText();
    const HRESULT result = LScrollView::ApplyDescriptor(descriptor);
    const ConstRCPtr<LStringTable>& table = GetStringTable();
    Text label;
    if (table && table->GetString(Text(u"LABEL"), label)) {
        SetText(saved);
        SetCueText(label);
    }
    return result;
}

LControl::Text LTextBox::GetLookName(uint32_t index) const
{
    return index < kNamedLookCount ? Text(kLookNames[index]) : LScrollView::GetLookName(index);
}

HRESULT LTextBox::Initialize()
{
    if (Failed(LScrollView::Initialize()))
        return S_OK;
    SetLabelTextScrolls(true);
    UpdateCaretRect();
    // A box made inside a tree that is already in a window is not attached to it again.
    BuildContextMenu();
    return S_OK;
}

LControl::Text LTextBox::GetToolTipText() const
{
    LFontText* layout = GetLayout();
    if (!m_multiLine && layout) {
        const PointT<int32_t> size = layout->GetTextSize();
        const RectT<float> area = GetTextArea();
        // Overflow in one direction is enough: a text 180 wide in an area 120 wide gives the whole
        // text even if its height fits.
        if (float(size.x) > area.width || float(size.y) > area.height)
            return GetText();
    }
    return LScrollView::GetToolTipText();
}

// ---------------------------------------------------------------- focus and conditions

bool LTextBox::IsFocusedNow() const
{
    return (GetConditions() & kHasFocus) != 0;
}

bool LTextBox::IsLeftDragging() const
{
    return (GetConditions() & kLeftDrag) != 0;
}

HRESULT LTextBox::SetFocus(bool first)
{
    // The outcome is not used here, so a rejected text does not stop the call; refusing to give up
    // the focus is the job of CanLoseFocus.
    if (HasFocus())
        Validate();
    return LScrollView::SetFocus(first);
}

bool LTextBox::CanLoseFocus()
{
    // Asking has effects: listeners run, and an accepted answer may replace the text.
    return Validate()->m_accepted;
}

void LTextBox::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    LScrollView::OnConditionsChanged(conditions);
    if (!conditions)
        return;
    const uint32_t previous = uint32_t(conditions->m_previousConditions);
    const uint32_t current = uint32_t(conditions->m_currentConditions);
    // At most one branch runs per change, with focus ahead of hover and drag; the test at the end
    // renews the looks for changes the branches do not cover, such as enabling.
    if (Gained(previous, current, kHasFocus)) {
        ScrollCaretIntoView();
        UpdateLooks();
        m_nextBlinkTime = ControlClock::GetTime() + 0.5;
        Invalidate({0.0, 0.0, GetSize().x, GetSize().y}, false);
        StartIdleNotifications();
    } else if (Lost(previous, current, kHasFocus)) {
        StopIdleNotifications();
        m_caretVisible = false;
        // An unfocused box shows the beginning of its text again, however far the caret had
        // scrolled it.
        SetScrollOffset({0.0, 0.0});
        UpdateLooks();
        Invalidate({0.0, 0.0, GetSize().x, GetSize().y}, false);
    } else if (Gained(previous, current, kHoverOrHot)) {
        SetCursor(GetNamedCursor(WideString(u"UI_CURSOR_IBEAM")));
    } else if (Lost(previous, current, kLeftDrag)) {
        StopAutoScroll(0);
        StopAutoScroll(1);
    }
    const uint32_t changed = previous ^ current;
    if ((changed & (kHasFocus | kEnabled | kHoverOrHot)) != 0 || Lost(previous, current, kLeftDrag))
        UpdateLooks();
}

// ---------------------------------------------------------------- validation

RCPtr<LTextValidationParams> LTextBox::Validate()
{
    const RCPtr<LTextValidationParams> params(new LTextValidationParams(GetText(), m_validatedText));
    // A listener may drop the last outside reference to the box; this one keeps it alive until the
    // method returns.
    const RCPtr<LTextBox> keepAlive(this);
    SendControlNotification(NID_TEXTBOX_VALIDATING, ConstRCPtr<LRefCountedObject>(params));
    // A rejected text stays in the box, and m_validatedText is left unchanged.
    if (!params->m_accepted)
        return params;
    // Compared with the box's present text, not the one sent, so the payload also wins over a
    // listener that edited the box directly.
    if (params->m_text != GetText())
        SetText(params->m_text, false);
    m_validatedText = params->m_text;
    SendControlNotification(NID_TEXTBOX_VALIDATED, ConstRCPtr<LRefCountedObject>(params));
    return params;
}

// ---------------------------------------------------------------- looks

bool LTextBox::IsShowingCueText() const
{
    // Repeats the conditions under which UpdateLooks chooses the cue looks; the two have to change
    // together.
    return IsEnabled(true) && !IsFocusedNow() && GetText().IsEmpty() && !m_cueText.IsEmpty()
        && GetLook(kLookCueTextText) && GetLook(kLookCueTextText)->GetText();
}

// Picks the first case that fits: disabled, cue text, selection, then plain. The cue and selection
// cases show two looks at once and cut the upper look's rectangle out of the lower one's region,
// so the lower does not paint beneath it. The other cases clear the regions, which removes a
// cut-out left from an earlier state.
void LTextBox::UpdateLooks()
{
    if (!IsEnabled(true)) {
        ClearLookRegions();
        ShowLook(kLookDisabled);
        return;
    }
    const uint32_t conditions = GetConditions();
    // A drag counts as hovering, so the look does not change when the pointer leaves the box while
    // selecting.
    const bool hover = (conditions & (kHover | kLeftDrag)) != 0;
    const bool focused = (conditions & kHasFocus) != 0;
    const RectT<float> area = GetTextArea();
    if (!focused && GetText().IsEmpty() && !m_cueText.IsEmpty()) {
        const RCPtr<LLook>& cue = GetLook(kLookCueTextText);
        if (!cue || !cue->GetText())
            return;
        const TextBoxLines::LineMap cueLines(cue->GetText().Get());
        SetOneRectRegion(*this, kLookCueTextText, {area.x, area.y, cueLines.GetLine(0).width, area.height});
        SetLookRegionExcluding(kLookCueText, kLookCueTextText);
        ShowLook(kLookCueText);
        SetLookOpacity(kLookCueTextText, 1.0f, false);
        return;
    }
    const int32_t base = focused ? (hover ? kLookFocusedHover : kLookFocused) : (hover ? kLookHover : kLookNormal);
    if (focused && m_selectionLength != 0 && GetLook(hover ? kLookSelectedFocusedHover : kLookSelectedFocused)) {
        const int32_t selected = hover ? kLookSelectedFocusedHover : kLookSelectedFocused;
        SetOneRectRegion(*this, selected, SelectionRectInControl(area));
        SetLookRegionExcluding(uint32_t(base), uint32_t(selected));
        ShowLook(base);
        SetLookOpacity(uint32_t(selected), 1.0f, false);
        return;
    }
    ClearLookRegions();
    ShowLook(base);
}

RectT<double> LTextBox::SelectionRectInControl(const RectT<float>& area) const
{
    const int32_t length = GetTextLength();
    const int32_t first = std::clamp(m_selectionStart, 0, length);
    // The end is included: start 2 and length 3 give last 4. A length of 0 would put last before
    // first, so UpdateLooks checks for it beforehand.
    const int32_t last = std::clamp(m_selectionStart + m_selectionLength - 1, 0, length);
    const RectT<float> r1 = GetCharacterRect(first);
    const RectT<float> r2 = GetCharacterRect(last);
    RectT<double> rect{r1.x, r1.y, r1.width, r1.height};
    // With r1.x 20, r2.x 44 and r2.width 8 the width is 44 + 8 - 20 = 32.
    if (last != first)
        rect.width = double(r2.x) + r2.width - r1.x;
    const PointT<double> scroll = GetScrollOffset();
    // From text-area to control coordinates: r1.x 20, area.x 5 and a scroll of 12 give 13.
    rect.x += area.x - scroll.x;
    rect.y += area.y - scroll.y;
    return rect;
}

} // namespace KX
