// The row control of a list box: its record, its 14 state looks, its measures and its editor.

#include "KXFramework/Controls/List/ListBoxItem.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/Controls/List/ListBoxEditor.h"
#include "KXFramework/Notification/AutoNotificationDisabler.h"
#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Renderer/ApplicationRenderer.h"
#include "KXFramework/Renderer/Renderer.h"

#include <cmath>

namespace KX {

using namespace ControlConditions;

namespace {

constexpr char16_t kEditorName[] = u"editable";

// The order follows the Look enum, because GetLookName uses the look's number as the index here.
// Entry 11, for instance, has to stay the name of kSelectedAltHover; a look moved in one place
// must move in the other.
constexpr const char16_t* kLookNames[LListBoxItem::kLookCount] = {u"LB_ITEM_UNSELECTED", u"LB_ITEM_UNSELECTED_HOVER",
    u"LB_ITEM_UNSELECTED_PRESSED", u"LB_ITEM_UNSELECTED_ALT", u"LB_ITEM_UNSELECTED_ALT_HOVER",
    u"LB_ITEM_UNSELECTED_ALT_PRESSED", u"LB_ITEM_UNSELECTED_DISABLED", u"LB_ITEM_SELECTED", u"LB_ITEM_SELECTED_HOVER",
    u"LB_ITEM_SELECTED_PRESSED", u"LB_ITEM_SELECTED_ALT", u"LB_ITEM_SELECTED_ALT_HOVER", u"LB_ITEM_SELECTED_ALT_PRESSED",
    u"LB_ITEM_SELECTED_DISABLED"};

// XOR leaves the bits that differ between the two condition sets, so a bit just set and a bit just
// cleared both count, and one differing bit of the mask is enough.
bool Changed(const LConditionsParam& conditions, uint32_t bits)
{
    return ((uint32_t(conditions.m_previousConditions) ^ uint32_t(conditions.m_currentConditions)) & bits) != 0;
}

// Only the step from clear to set counts: a bit that is set in both condition sets, or was just
// cleared, gives false.
bool BecameSet(const LConditionsParam& conditions, uint32_t bit)
{
    return (uint32_t(conditions.m_previousConditions) & bit) == 0 && (uint32_t(conditions.m_currentConditions) & bit) != 0;
}

} // namespace

// The editor is released before the text. Left to themselves, the members would go in reverse
// order of declaration, the text first.
LListBoxItem::~LListBoxItem()
{
    m_editor = nullptr;
    m_itemText = nullptr;
}

// ---------------------------------------------------------------- looks

int32_t LListBoxItem::ChooseLook(const LookState& state)
{
    // The order of the tests is the rule: a separator takes its look whatever its other flags say,
    // and a disabled row ignores the alternate, hover and capture flags.
    if (state.separator)
        return kSelectedDisabled;
    if (!state.enabled)
        return state.selected ? kSelectedDisabled : kUnselectedDisabled;
    // The base is 0, 3, 7 or 10. A selected alternate row starts at 10: hovered it gets 11,
    // captured with the pointer over it 12, and captured with the pointer away from it 11 again.
    const int32_t normal = state.selected ? (state.alternate ? kSelectedAlt : kSelected)
                                          : (state.alternate ? kUnselectedAlt : kUnselected);
    // Within each group the hover look follows the normal one, the pressed look the hover one.
    if (state.captureWithDrag)
        return normal + (state.hover ? 2 : 1);
    return normal + (state.hover ? 1 : 0);
}

int32_t LListBoxItem::GetStateLookIndex() const
{
    LookState state;
    state.separator = m_separator;
    state.enabled = IsEnabled(true);
    // Selection is read from the record's value, with 0.5 as the threshold, and not from the
    // control's normalized value.
    state.selected = m_value >= 0.5;
    state.alternate = m_alternate;
    state.hover = IsHovered() || IsHot();
    // Both bits must be set together; a capture without a left drag leaves the row in its normal
    // or hover look.
    state.captureWithDrag = (GetConditions() & (kCapture | kLeftDrag)) == (kCapture | kLeftDrag);
    return ChooseLook(state);
}

LControl::Text LListBoxItem::GetLookName(uint32_t index) const
{
    if (index < uint32_t(kLookCount))
        return Text(kLookNames[index]);
    return LControl::GetLookName(index);
}

// Brings the enabled state and then the look in line with the record. The enabled state has to
// come first, since GetStateLookIndex reads it. SetItem, OnValueChanged, OnConditionsChanged and
// PostInitialize all end up here.
void LListBoxItem::UpdateLookState()
{
    const bool usable = m_itemText && !m_separator;
    // A row without text or a separator is disabled. SetEnabled is called only when the state
    // differs, so a repeated update does not set it again.
    if (IsEnabled(false) != usable)
        SetEnabled(usable);
    const int32_t look = GetStateLookIndex();
    // A row may have fewer than 14 looks; an index it lacks leaves the shown look as it is. The
    // cast turns a negative index into a huge one, which fails the same test.
    if (uint32_t(look) < GetLookCount())
        ShowLook(look);
    const PointT<double> size = GetSize();
    Invalidate({0.0, 0.0, size.x, size.y}, true);
}

void LListBoxItem::OnValueChanged()
{
    LControl::OnValueChanged();
    UpdateLookState();
}

// ---------------------------------------------------------------- the record

LControl::Text LListBoxItem::GetDisplayText() const
{
    // A separator shows nothing but keeps its text object, so GetRecord still returns the text and
    // the row shows it again once the flag is cleared.
    return m_separator || !m_itemText ? Text() : m_itemText->ToString();
}

LListBox::Item LListBoxItem::GetRecord() const
{
    LListBox::Item record;
    record.text = m_itemText;
    record.value = m_value;
    record.alternate = m_alternate;
    record.separator = m_separator;
    record.hidden = m_hidden;
    return record;
}

bool LListBoxItem::SetText(const Text&)
{
    return false;
}

// Takes over a whole record and updates only what the change calls for. The old flags, text object
// and shown text are compared or saved first, because the assignments below overwrite them.
HRESULT LListBoxItem::SetItem(const LListBox::Item& record, bool updateNow)
{
    const bool flagsChanged = record.separator != m_separator || record.alternate != m_alternate;
    const bool textObjectChanged = record.text.Get() != m_itemText.Get();
    const Text before = GetDisplayText();
    m_itemText = record.text;
    m_value = record.value;
    m_alternate = record.alternate;
    m_separator = record.separator;
    m_hidden = record.hidden;
    const double oldValue = GetNormalizedValue();
    // The fields are assigned before this call, so that OnValueChanged, when the new value
    // triggers it, chooses the look from the new record. When the normalized value stays the same,
    // the next test refreshes the look instead.
    SetNormalizedValue(record.value);
    // The usable state follows the text as well as the flags.
    if (flagsChanged || oldValue == GetNormalizedValue())
        UpdateLookState();
    const Text shown = GetDisplayText();
    // A flag can change while the shown text does not, as when a row without text becomes a
    // separator; the layout is then updated here.
    if (flagsChanged && shown == before && updateNow)
        UpdateLayout();
    // The test compares text objects and not their characters, so an equal text in a new object
    // still reaches the editor. A pending choice list is loaded later, by StartEditing.
    if (textObjectChanged && m_editor)
        ListBoxEditor::TakeItemText(*this, m_itemText.Get(), shown, m_editorListPending);
    ApplyText(shown, updateNow);
    return S_OK;
}

HRESULT LListBoxItem::SetSeparatorState(bool separator)
{
    if (separator == m_separator)
        return S_FALSE;
    LListBox::Item record = GetRecord();
    record.separator = separator;
    return SetItem(record, true);
}

// Measures by switching the row to a separator and back. Each switch runs SetItem with an
// immediate update, so the size read between them is the laid-out one. On a row that already is a
// separator both calls do nothing. The height is cut to a whole number: 7.8 gives 7.
int32_t LListBoxItem::GetSeparatorHeight()
{
    const bool was = m_separator;
    SetSeparatorState(true);
    const int32_t height = int32_t(GetSize().y);
    SetSeparatorState(was);
    return height;
}

// ---------------------------------------------------------------- measures

// The extent the first look needs around a text in the control's font; the text alone without
// a look with text.
PointT<double> LListBoxItem::MeasureTextNeed(const Text& text) const
{
    const RCPtr<LRenderer> renderer = GetApplicationRenderer();
    RectT<float> extent{0.0f, 0.0f, 0.0f, 0.0f};
    if (renderer && GetFont()) {
        if (!text.IsEmpty())
            extent = renderer->MeasureText(text, GetFont(), 0, text.GetLength());
        int32_t lineHeight = 0, top = 0, bottom = 0;
        // The line height is the lower bound, so an empty text still measures one line high.
        if (Succeeded(renderer->GetFontMetrics(GetFont(), lineHeight, top, bottom)))
            extent.height = std::max(extent.height, float(lineHeight));
    }
    // The first look is used whatever state the row is in, so hovering or selecting it does not
    // change the measure.
    const RCPtr<LLook>& look = GetLook(0);
    if (!look || !look->GetText())
        return {double(extent.width), double(extent.height)};
    return {double(look->GetWidthForTextWidth(extent.width)), double(look->GetHeightForTextHeight(extent.height))};
}

// A row whose layout fixes its height is that high whatever its text needs, and the list counts
// its items at the height its rows have; other rows are as high as their text needs.
HRESULT LListBoxItem::MeasureItemMetrics(int32_t& margin, int32_t& height)
{
    // The width needed for an empty text is what the look adds around any text; the list later
    // adds it to each measured text width.
    margin = int32_t(std::lround(MeasureTextNeed(Text()).x));
    height = int32_t(std::lround(MeasureTextNeed(Text(kMeasureText)).y));
    const RCPtr<LLayoutDescriptor>& layout = GetLayout();
    // A fixed height is stored unscaled: 20 at a scale factor of 1.5 gives 30.
    if (layout && layout->ySize.reference == kSizeSelf && layout->ySize.absOffset > 0.0)
        height = int32_t(std::lround(layout->ySize.absOffset * GetScaleFactor()));
    if (height > 0)
        return S_OK;
    // Even the failing result carries a usable height. SetTemplateItem in the list ignores the
    // return code and relies on that.
    height = LListBox::kDefaultItemHeight;
    return E_FAIL;
}

LControl::Text LListBoxItem::GetToolTipText() const
{
    const RCPtr<LLook>& look = GetLook(-1);
    if (look && look->GetText()) {
        const PointT<int32_t> size = look->GetSize();
        const RectT<float> box = look->GetTextRect(float(size.x), float(size.y));
        const PointT<int32_t> text = look->GetText()->GetTextSize();
        // Half a unit of overhang is allowed for rounding: a text 80 wide in a box of 79.6 counts
        // as fitting, one in a box of 79.4 does not and is shown in full as the tool tip.
        if (text.x > box.width + 0.5f || text.y > box.height + 0.5f)
            return GetText();
    }
    return LControl::GetToolTipText();
}

// ---------------------------------------------------------------- creation

void LListBoxItem::PostInitialize()
{
    LControl::PostInitialize();
    // The handler must exist before the editor's commit notification is registered with it below.
    CreateHandler();
    m_editor = GetChildControl(Text(kEditorName));
    for (uint32_t index = 0; index < GetChildCount(); ++index)
        if (GetChildAt(index).Get() != m_editor.Get())
            GetChildAt(index)->SetNotFocusable(true);
    if (m_editor) {
        if (const WideChar* commit = ListBoxEditor::CommitNotification(*m_editor))
            m_handler->RegisterNotification(&LListBoxItem::OnEditorCommitNotification,
                RCPtr<LNotificationDistributor>(m_editor.Get()), commit);
        // The editor waits hidden and unfocusable until StartEditing; meanwhile the row itself
        // takes the focus, and only a row with an editor can.
        m_editor->SetVisible(false);
        m_editor->SetNotFocusable(true);
    }
    SetNotFocusable(!m_editor);
    UpdateLookState();
}

HRESULT LListBoxItem::ApplyCreateParams()
{
    return ListBoxEditor::ApplyListItemParams(*this);
}

// ---------------------------------------------------------------- editing

bool LListBoxItem::IsEditing() const
{
    // An editor laid out with no width or no height does not count as editing, even when it is
    // displayed.
    return m_editor && m_editor->IsDisplayed(false) && m_editor->GetSize().x > 0.0 && m_editor->GetSize().y > 0.0;
}

const WideChar* LListBoxItem::EditorCommitName() const
{
    return m_editor ? ListBoxEditor::CommitNotification(*m_editor) : nullptr;
}

LComboBox* LListBoxItem::ComboEditor() const
{
    return ListBoxEditor::AsComboBox(m_editor.Get());
}

int LListBoxItem::OnEditorCommitNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    OnEditorCommit();
    return 1;
}

HRESULT LListBoxItem::OnEditorCommit()
{
    if (!m_editor)
        return S_FALSE;
    // This reference keeps the row alive while the listeners run, as they may cause the list to
    // let go of it.
    const RCPtr<LControl> self(this);
    // A text box validates again when it gives the focus back: the same text is no new edit.
    const WideString committed = ListBoxEditor::CommittedText(*m_editor);
    if (committed == GetDisplayText())
        return S_FALSE;
    const RCPtr<LRefCountedObject> text = CreateStringable(committed);
    // The row only reports the new text. Its record stays as it was until a SetItem brings the
    // changed one.
    SendControlNotification(NID_ITEM_EDITED, ConstRCPtr<LRefCountedObject>(text.Get()));
    return S_FALSE;
}

HRESULT LListBoxItem::SetEditorText(const Text& text)
{
    if (!m_editor)
        return E_FAIL;
    const WideChar* commit = EditorCommitName();
    const RCPtr<LNotificationDistributor> source(m_editor.Get());
    if (commit && m_handler && m_handler->IsMapped(source.Get(), commit)) {
        // While this object lives, the commit notification is switched off, so a text put in by
        // the program does not come back through OnEditorCommitNotification as a user's edit.
        CAutoNotificationDisabler<LListBoxItem> quiet(m_handler, source, commit);
        ListBoxEditor::PutText(*m_editor, text);
    } else {
        ListBoxEditor::PutText(*m_editor, text);
    }
    return S_OK;
}

// The caller must have checked that there is an editor. It is made focusable and visible before it
// is given the focus at the end.
void LListBoxItem::StartEditing()
{
    const RCPtr<LControl> editor = m_editor;
    editor->SetNotFocusable(false);
    editor->SetVisible(true);
    if (m_editorListPending) {
        ListBoxEditor::LoadPendingChoices(*this, m_itemText.Get(), m_handler);
        m_editorListPending = false;
    }
    editor->SetFocus(true);
}

// The order matters: the row takes the focus while the editor is still displayed. Were the editor
// hidden first, OnConditionsChanged would see the focus arrive on a row that is not editing and
// start the editor again.
void LListBoxItem::EndEditing()
{
    if (!m_editor)
        return;
    m_editor->SetNotFocusable(true);
    SetFocus(true);
    // The focus change above may already have hidden the editor through OnConditionsChanged.
    if (m_editor->IsDisplayed(false))
        m_editor->SetVisible(false);
}

void LListBoxItem::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    LControl::OnConditionsChanged(conditions);
    UpdateLookState();
    if (!m_editor || !conditions || !Changed(*conditions, kHasFocus | kContainsFocus))
        return;
    const RCPtr<LControl> self(this);
    // Focus arriving on the row opens the editor. Any other focus change hides it, unless
    // kContainsFocus has just been set, which means the focus moved inside the row.
    if (BecameSet(*conditions, kHasFocus) && !IsEditing())
        StartEditing();
    else if (!BecameSet(*conditions, kContainsFocus) && m_editor->IsDisplayed(false))
        m_editor->SetVisible(false);
}

HRESULT LListBoxItem::OnKeyDown(const RCPtr<LKeyParam>& key)
{
    if (key && m_editor && IsEditing()) {
        const uint32_t code = key->m_key.PressCode();
        // Escape and Return do the same here: they close the editor and use up the key, without
        // restoring or sending a text.
        if (code == KeyCode::KeyDownCode(VirtualKeys::kEscape) || code == KeyCode::KeyDownCode(VirtualKeys::kReturn)) {
            EndEditing();
            return S_OK;
        }
    }
    return LControl::OnKeyDown(key);
}

// The stop a Tab from this item would give the focus to in its parent: the next tab stop in the
// direction that can take or pass the focus; empty when there is none but this item.
RCPtr<LControl> LListBoxItem::NextFocusStop(bool backwards) const
{
    const LControl* parent = GetParent();
    if (!parent)
        return RCPtr<LControl>();
    const RCPtr<LControl> self(const_cast<LListBoxItem*>(this));
    RCPtr<LControl> next = parent->GetNextTabStop(self, backwards);
    // The step limit ends the walk even if the tab order circles among stops that cannot take the
    // focus and never comes back to this row.
    for (uint32_t steps = 0; next && next != self && steps <= parent->GetChildCount(); ++steps) {
        if (next->CanTakeFocus() || next->PassesFocusToChildren())
            return next;
        next = parent->GetNextTabStop(next, backwards);
    }
    return RCPtr<LControl>();
}

// A Tab out of the editor ends editing and goes on from the item. Within the list it moves to the
// next row; where it would wrap round the rows (or nothing else takes the focus) it goes on as
// Ctrl+Tab, which takes the focus out of the list. A Ctrl+Tab goes on as it is.
HRESULT LListBoxItem::OnTabKey(const RCPtr<LKeyParam>& key)
{
    if (!key || !m_editor || !IsEditing())
        return LControl::OnTabKey(key);
    const RCPtr<LListBoxItem> self(this);
    EndEditing();
    const RCPtr<LControl> parent(GetParent());
    if (!parent)
        return S_OK;
    KeyCode code = key->m_key;
    if ((code.code & KeyCode::kCtrlBit) == 0) {
        const bool backwards = (code.code & KeyCode::kShiftBit) != 0;
        const RCPtr<LControl> next = NextFocusStop(backwards);
        const int32_t from = parent->GetChildIndex(this, kTabOrder);
        const int32_t to = next ? parent->GetChildIndex(next.Get(), kTabOrder) : from;
        // Going forward from place 4 to place 0 is a wrap, as is going backwards from 0 to 6.
        // Without another stop, to equals from, and both comparisons turn the key into a Ctrl+Tab.
        if (backwards ? to >= from : to <= from)
            code.code |= KeyCode::kCtrlBit;
    }
    const RCPtr<LKeyParam> again(new LKeyParam(code, key->m_fromKeyboard));
    again->m_visited.Add(RCPtr<LControl>(self.Get()));
    return parent->OnTabKey(again);
}

HRESULT LListBoxItem::BeginCapture(int32_t button, int32_t x, int32_t y)
{
    if (m_menuMode) {
        if (LControl* list = GetParent()) {
            const PointT<double> at = GetPositionInParent();
            // The list expects its own coordinates: a press at (5, 3) in a row placed at (0, 40)
            // is passed on as (5, 43).
            return list->BeginCapture(button, x + int32_t(at.x), y + int32_t(at.y));
        }
    } else if (m_editor && HasFocus()) {
        // Taking the focus again starts the editor of an item that already holds the focus.
        SetNotFocusable(true);
        SetNotFocusable(false);
        const RCPtr<LControl> list(GetParent());
        // OnConditionsChanged opens the editor only when kHasFocus goes from clear to set, so the
        // focus has to leave for the list and come back.
        if (list)
            list->SetFocus(true);
        SetFocus(true);
    }
    return LControl::BeginCapture(button, x, y);
}

} // namespace KX
