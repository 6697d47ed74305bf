#pragma once
// KX::LTextBox ("Framework.TextBox"): the editable text field of the control library. It shows
// the control's text through its looks, places a caret, selects with the mouse and the keyboard,
// types and deletes, and cuts, copies and pastes through the clipboard service. It can refuse
// characters by a filter, limit the number of characters, be read-only, keep line breaks, show a
// cue text while it is empty and unfocused, and ask its listeners to validate the text on Enter
// and when the focus wants to leave it.
//
// The box is a scroll view: its client extent is the size of the laid-out text, and it scrolls
// horizontally to keep the caret in view and while a drag selection passes its edges. Positions
// are character indexes of the text, 0 before the first character; the length, the lines and the
// character positions always come from the text layout of look 0, so a box needs a look 0 with
// text. Everything runs on the UI thread.

#include "KXFramework/ControlBase/Descriptors/MenuDescriptor.h"
#include "KXFramework/Controls/ScrollView.h"
#include "KXFramework/Controls/Scrollbar.h"
#include "KXFramework/Controls/TextBoxLines.h"

namespace KX {

inline constexpr WideChar NID_TEXTBOX_TEXT_CHANGE[] = u"NID_TEXTBOX_TEXT_CHANGE";
inline constexpr WideChar NID_TEXTBOX_VALIDATING[] = u"NID_TEXTBOX_VALIDATING";
inline constexpr WideChar NID_TEXTBOX_VALIDATED[] = u"NID_TEXTBOX_VALIDATED";

// The payload of NID_TEXTBOX_VALIDATING and NID_TEXTBOX_VALIDATED. A listener of VALIDATING may
// replace text (the box then shows the replacement) or clear accepted to reject the text.
class LTextValidationParams : public virtual LRefCountedObject {
public:
    LTextValidationParams(const WideString& text, const WideString& previousText)
        : m_text(text), m_previousText(previousText)
    {
    }
    // The text to validate.
    WideString ToString() const override { return m_text; }

    WideString m_text;
    // The text the last accepted validation left (or the one-argument SetText gave).
    WideString m_previousText;
    bool m_accepted = true;

protected:
    ~LTextValidationParams() override = default;
};

class LTextBox : public LScrollView {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.TextBox";
    static constexpr char kQualifiedClassName[] = "KX::LTextBox";

    // The looks by index.
    static constexpr int32_t kLookNormal = 0;
    static constexpr int32_t kLookHover = 1;
    static constexpr int32_t kLookCueText = 2;
    static constexpr int32_t kLookFocused = 3;
    static constexpr int32_t kLookFocusedHover = 4;
    static constexpr int32_t kLookDisabled = 6;
    static constexpr int32_t kLookCueTextText = 9;
    static constexpr int32_t kLookSelectedFocused = 10;
    static constexpr int32_t kLookSelectedFocusedHover = 11;
    static constexpr uint32_t kNamedLookCount = 14;

    // Edit kinds of CanPerformEdit and PerformEdit.
    static constexpr int32_t kEditDelete = 0;
    static constexpr int32_t kEditCut = 1;
    static constexpr int32_t kEditCopy = 2;
    static constexpr int32_t kEditPaste = 3;

    LTextBox(LControl* parent, const Text& name);

    // ------------------------------------------------------------ control operations
    // validatedText becomes the text, then SetText(text, true); true when the text changed.
    bool SetText(const Text& text) override;
    HRESULT SetScrollOffset(PointT<double> offset) override;
    bool CanPerformEdit(int32_t kind) override;
    // 0 done; E_FAIL when there is nothing to do (no selection, no clipboard text, too long).
    int32_t PerformEdit(int32_t kind) override;
    // Validates first when the box has the focus.
    HRESULT SetFocus(bool first) override;
    void OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    // Builds the context menu (cut, copy, paste, delete) from the application's string table.
    HRESULT RegisterNotifications() override;
    // The state of one of the four edit commands; true for any other command.
    bool IsCommandEnabled(const Text& command) override;
    Text GetLookName(uint32_t index) const override;
    // The descriptor's "LABEL" string becomes the cue text, never the content.
    HRESULT ApplyDescriptor(const ConstRCPtr<LControlDescriptor>& descriptor) override;
    void OnLeftButtonDown(const RCPtr<LMouseButtonParam>& press) override;
    void OnMouseMoveHook(const RCPtr<LPointWithModifiersParam>& move) override;
    // A double click or a Ctrl click selects the word at the caret.
    void OnLeftClickHook(const RCPtr<LMouseButtonParam>& release) override;
    // Never: the box places the caret and selects wherever in its rectangle the pointer is,
    // however little of it its looks paint (a clear skin over a frame draws only the text).
    bool IsTransparentAt(PointT<double> point) override;
    // 0 when the box handled the key, 1 to let the control base go on with it.
    HRESULT OnKeyHook(const RCPtr<LKeyParam>& key) override;
    // Caret blinking.
    void OnIdle() override;
    // The caret.
    HRESULT DrawContent(LRenderer& renderer) override;
    HRESULT Initialize() override;
    // The whole text when it does not fit a single-line box, else the tool-tip text.
    Text GetToolTipText() const override;
    // Validates; the focus may leave only an accepted text.
    bool CanLoseFocus() override;

    // ------------------------------------------------------------ the box's own operations
    // Replaces the text; keepCaretFromEnd keeps the caret's distance from the end. 0 when the
    // text changed, 1 when it was equal (nothing happens then).
    HRESULT SetText(const Text& text, bool keepCaretFromEnd);
    // The edit requests go to the box itself.
    bool HandlesEditRequests() const noexcept { return true; }
    // The context menu's question: the state of an item by its notification name. 0 for the four
    // edit requests (enabled set), 1 for any other name (enabled left alone).
    HRESULT IsCommandEnabled(const RCPtr<LMenuDescriptor>& menu, int32_t item, const Text& name, bool& enabled);

    // 0 < count: a longer text is cut to count characters. 0: no limit. Negative: nothing can be
    // typed or pasted.
    void SetMaxLength(int32_t count);
    HRESULT SetReadOnly(bool readOnly);
    HRESULT SetMultiLine(bool multiLine);
    // Axis 0 horizontal, any other vertical (stored only).
    void SetAutoScroll(int32_t axis, bool on);
    HRESULT SetCueText(const Text& text);
    // Characters that typing compares with; allows: the filter lists the allowed characters (true)
    // or the forbidden ones (false). An empty filter compares nothing.
    void SetCharacterFilter(const Text& filter, bool allows);

    // Runs a validation: NID_TEXTBOX_VALIDATING, then (when accepted) the replaced text shown and
    // NID_TEXTBOX_VALIDATED with the same payload.
    RCPtr<LTextValidationParams> Validate();

    // E_INVALIDARG outside 0 .. length; 1 when the caret stays (force: moved anyway); else 0.
    HRESULT SetCaretPosition(int32_t index, bool force);
    // (0, -1) all; (-1, any) nothing; else both ends included, in either order.
    void SelectRange(int32_t first, int32_t last);
    // The selection from the anchor to index; the caret goes to index.
    void ExtendSelectionTo(int32_t index);
    void ClearSelection();
    // False when the range went; true when nothing changed (read-only, equal text).
    bool DeleteRange(int32_t index, int32_t count);
    void DeleteSelection();
    int32_t GetTextLength() const;
    // The caret position nearest to a point in control coordinates.
    int32_t CharacterFromPoint(PointT<int32_t> point) const;
    // A character's rectangle in text-area coordinates; all 0 outside 0 .. length.
    RectT<float> GetCharacterRect(int32_t index) const;
    int32_t GetNextWordStart() const;
    int32_t GetPreviousWordStart() const;
    // Scroll offsets reach 0 .. this on the axis.
    double GetMaxScrollOffset(int32_t axis) const;
    void ScrollCaretIntoView();
    void UpdateCaretRect();
    void UpdateLooks();
    // Look 0's text rectangle at the box's size.
    RectT<float> GetTextArea() const;

    int32_t GetCaretPosition() const noexcept { return m_caret; }
    int32_t GetSelectionStart() const noexcept { return m_selectionStart; }
    int32_t GetSelectionLength() const noexcept { return m_selectionLength; }
    int32_t GetAnchor() const noexcept { return m_anchor; }
    int32_t GetMaxLength() const noexcept { return m_maxLength; }
    bool IsReadOnly() const noexcept { return m_readOnly; }
    bool IsMultiLine() const noexcept { return m_multiLine; }
    bool GetAutoScroll(int32_t axis) const noexcept { return axis == 0 ? m_autoScrollX : m_autoScrollY; }
    const Text& GetCueText() const noexcept { return m_cueText; }
    const Text& GetCharacterFilter() const noexcept { return m_characterFilter; }
    bool FilterAllows() const noexcept { return m_filterAllows; }
    const Text& GetValidatedText() const noexcept { return m_validatedText; }
    const RectT<float>& GetCaretRect() const noexcept { return m_caretRect; }
    bool IsCaretVisible() const noexcept { return m_caretVisible; }
    double GetNextBlinkTime() const noexcept { return m_nextBlinkTime; }
    const RCPtr<LMenuDescriptor>& GetContextMenu() const noexcept { return m_contextMenu; }
    // Whether the cue text (look 9 over look 2) is what the box shows now.
    bool IsShowingCueText() const;

protected:
    ~LTextBox() override;

private:
    // Cut, copy, paste and delete, labelled from the application's texts.
    void BuildContextMenu();
    // Key table rows.
    HRESULT OnKeyPress(const KeyCode& key);
    HRESULT OnCharacter(char16_t character);
    // Whether a typed character (a whole code point) may go into the text.
    bool TakesTypedCharacter(char32_t character) const;
    void InsertTypedText(const Text& typed);
    void ExtendOneLeft();
    void ExtendOneRight();
    void SelectHomeFromAnchor();
    void SelectEndFromAnchor();
    void DeleteBackwards();
    // Sets start and length (anchor kept); UpdateLooks when they changed.
    void SetSelection(int32_t start, int32_t length);
    void UpdateCueText();
    void UpdateClientExtentFromText();
    void SelectWordAtCaret();
    int32_t PasteText(const Text& text);
    // The selected characters on the clipboard; false without a selection.
    bool CopySelection();
    bool IsLeftDragging() const;
    bool IsFocusedNow() const;
    void ShowCaretForAWhile();
    void AutoScrollNearEdges(int32_t x, const RectT<float>& area);
    RectT<double> SelectionRectInControl(const RectT<float>& area) const;
    float CaretOffsetInLine(const TextBoxLines::Line& line) const;
    // Look 0's text layout; null without one.
    LFontText* GetLayout() const;

    Text m_characterFilter;
    bool m_filterAllows = true;
    // The first half of a character beyond the 16-bit range, waiting for its second half.
    char16_t m_pendingHighSurrogate = 0;
    Text m_cueText;
    int32_t m_caret = 0;
    int32_t m_selectionStart = 0;
    int32_t m_selectionLength = 0;
    int32_t m_anchor = 0;
    int32_t m_maxLength = 0;
    bool m_readOnly = false;
    bool m_autoScrollX = false;
    bool m_autoScrollY = false;
    bool m_multiLine = false;
    RectT<float> m_caretRect{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_inTextScroll = false;
    bool m_caretVisible = true;
    double m_nextBlinkTime = 0.0;
    Text m_validatedText;
    RCPtr<LMenuDescriptor> m_contextMenu;
    mutable TextBoxLines::CharacterCache m_characterCache;
};

} // namespace KX
