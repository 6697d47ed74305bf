#pragma once
// KX::LFiFoTextPanel ("Framework.FiFoTextPanel"): a scrolling log view. Lines go into a ring of
// fixed capacity, first in, first out; they are shown through a column of read-only single-line
// text boxes, the rows, of which only as many exist as fit the panel's height. Scrolling and new
// lines hand other lines to the same rows instead of moving them. Row 0 is the descriptor's
// child "TextBox0000", the lowest row and the template of the others ("TextBox1", "TextBox2" ...
// upwards).
//
// The user selects lines with the mouse (a drag selects a range from the anchor, Shift adds it,
// Ctrl+click toggles a line, a double click selects one) and copies, selects all, clears the
// selection or clears the log through the context menu; copy also answers the copy edit request.
// Refreshes of the rows are throttled on idle passes: at once after a quiet spell, every 250 ms
// while lines keep coming less than 100 ms apart, and 100 ms after the last one.
//
// A line id is the ring slot of a line; the selection holds ids, so it stays with the lines while
// the view scrolls. Line numbers for scrolling count from the oldest stored line, so they stay
// right once the ring has wrapped. Everything runs on the UI thread; lines from another thread
// must be handed over to it first.

#include "KXFramework/ControlBase/Descriptors/MenuDescriptor.h"
#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/ScrollView.h"
#include "KXFramework/Utilities/Storage/Array.h"

#include <functional>

namespace KX {

class LTextBox;

inline constexpr WideChar kFiFoTextPanelClassName[] = u"Framework.FiFoTextPanel";
// Sent by the panel, with the empty payload, when the log was cleared.
inline constexpr WideChar NID_ITEMS_CLEARED[] = u"NID_ITEMS_CLEARED";
// The context menu's commands, delivered to the panel without a distributor.
inline constexpr WideChar NID_CLEAR_FIFO_PANEL_REQ[] = u"NID_CLEAR_FIFO_PANEL_REQ";
inline constexpr WideChar NID_SELECT_ALL_FIFO_PANEL_REQ[] = u"NID_SELECT_ALL_FIFO_PANEL_REQ";
inline constexpr WideChar NID_CLEAR_SELECTION_FIFO_PANEL_REQ[] = u"NID_CLEAR_SELECTION_FIFO_PANEL_REQ";
inline constexpr WideChar NID_COPY_SELECTION_FIFO_PANEL_REQ[] = u"NID_COPY_SELECTION_FIFO_PANEL_REQ";

class LFiFoTextPanel : public LViewWithHandler<LFiFoTextPanel, LScrollView> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.FiFoTextPanel";
    static constexpr char16_t kFirstRowName[] = u"TextBox0000";
    // Auto-scroll directions of a drag outside the rows.
    static constexpr int32_t kAutoScrollNone = 0;
    static constexpr int32_t kAutoScrollOlder = 1;
    static constexpr int32_t kAutoScrollNewer = 2;
    // Microseconds between two auto-scroll steps.
    static constexpr int64_t kAutoScrollStepMicroseconds = 100000;
    // The colour of a selected row, drawn over the panel under the rows.
    static constexpr uint32_t kSelectionColour = 0x30FFFFFFu;

    LFiFoTextPanel(LControl* parent, const Text& name);

    // ------------------------------------------------------------ control operations
    // The scroll view's, then the rows are laid out for the new height.
    void UpdateRenderCache() override;
    // The scroll view's; then the rows want a refresh and the panel is repainted.
    HRESULT ScrollRenderCache(PointT<double> oldOffset, PointT<double> newOffset) override;
    // A bar came or went: rows as wide as the client area keep clear of the vertical bar.
    void OnClientSizeChanged() override;
    // Only copy (kind 2).
    bool CanPerformEdit(int32_t kind) override;
    // Copy: CopySelection, 0; any other kind: 1.
    int32_t PerformEdit(int32_t kind) override;
    // The control base's, then InitTextControls.
    HRESULT RegisterNotifications() override;
    void OnLeftButtonDown(const RCPtr<LMouseButtonParam>& press) override;
    void OnLeftButtonUp(const RCPtr<LMouseButtonParam>& release) override;
    void OnMouseMoveHook(const RCPtr<LPointWithModifiersParam>& move) override;
    // The refresh throttle, the drag's auto-scroll and the deferred actions.
    void OnIdle() override;
    // The selection highlight.
    HRESULT DrawContent(LRenderer& renderer) override;
    // Builds the context menu and starts the idle passes; the rows come with InitTextControls.
    HRESULT Initialize() override;
    // Takes the rows off the list, clearing their links back to the panel, before the control
    // base detaches: this breaks the cycle between the panel and its rows.
    HRESULT ReleaseInternalReferences() override;

    // ------------------------------------------------------------ the panel's own operations
    // Makes "TextBox0000" row 0 and lays the rows out; a row 0 already in place is left alone.
    // Throws when the child is missing or not a text box.
    virtual void InitTextControls();
    // Empties the selection and repaints; E_FAIL when it is not empty afterwards.
    virtual HRESULT ClearSelection();
    // Every slot that holds a stored line. 0.
    virtual HRESULT SelectAll();
    // Adds the id when absent. 0.
    virtual HRESULT SelectLine(int32_t id);
    // E_INVALIDARG when the id is not selected.
    virtual HRESULT DeselectLine(int32_t id);
    // Every id from the smaller to the larger, both included. 0.
    virtual HRESULT SelectRange(int32_t first, int32_t last);
    virtual HRESULT ToggleLineSelection(int32_t id);
    // The panel's height reaches the end of the content.
    virtual bool IsScrolledToEnd() const;

    // The text of every selected line that is stored, oldest first, each followed by a line feed,
    // on the clipboard (the empty text for none). 0.
    HRESULT CopySelection();
    // The vertical offset becomes index line heights. 0.
    HRESULT ScrollToLine(int32_t index);
    // Hands the stored lines to the rows. 1 without doing anything while any panel of the
    // program refreshes; else 0.
    HRESULT RefreshLines();
    // As many rows as the height needs, made from row 0 or closed from the top, and placed.
    void LayoutTextControls();
    // The row at the pointer's height; the empty pointer when the pointer is over none.
    RCPtr<LTextBox> RowAtMouse();
    void InvalidateAll();
    // The four context-menu commands. Always 1 (handled).
    int OnMenuCommand(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    // ------------------------------------------------------------ storing lines
    // Puts the line at the head of the ring; when the ring is full the oldest line drops out.
    // The rows show it at the next refresh. 0.
    HRESULT AddLine(const WideString& text);
    // A ring of that many slots, which holds one line fewer. The newest lines that fit are kept,
    // oldest first from slot 0; the selection is cleared. E_INVALIDARG below 2; 1 when unchanged.
    HRESULT SetCapacity(uint32_t capacity);
    // Runs once, right after the next refresh made by an idle pass.
    void AddDeferredAction(std::function<void()> action);
    // The stored line of a slot; false for a slot that holds no stored line or an id outside the ring.
    bool GetLineText(int32_t id, WideString& text) const;
    // Whether the slot holds one of the lines stored now (between the oldest and the head).
    bool IsStoredLine(int32_t id) const;

    // ------------------------------------------------------------ state
    // The edit requests go to the panel itself.
    bool HandlesEditRequests() const noexcept { return true; }
    const RCPtr<LMenuDescriptor>& GetContextMenu() const noexcept { return m_contextMenu; }
    const RCPtrArray<LTextBox>& GetRows() const noexcept { return m_rows; }
    const Array<uint32_t>& GetSelection() const noexcept { return m_selection; }
    bool IsLineSelected(int32_t id) const;
    // The number of stored lines.
    int32_t GetLineCount() const noexcept;
    uint32_t GetCapacity() const noexcept { return m_lines.GetCount(); }
    int32_t GetHead() const noexcept { return m_head; }
    int32_t GetTail() const noexcept { return m_tail; }
    int32_t GetAnchorLine() const noexcept { return m_anchorLine; }
    int32_t GetDragLine() const noexcept { return m_dragLine; }
    int32_t GetAutoScrollDirection() const noexcept { return m_autoScrollDirection; }
    int32_t GetLineHeight() const noexcept { return m_lineHeight; }
    bool IsRefreshPending() const noexcept { return m_refreshPending; }
    bool FollowsNewest() const noexcept { return m_followNewest; }
    void SetFollowNewest(bool follow) noexcept { m_followNewest = follow; }
    uint32_t GetDeferredActionCount() const noexcept { return m_deferredActions.GetCount(); }
    // The line id a row shows; -1 for a row that shows none.
    static int32_t LineIdOf(const LControl* row);

protected:
    ~LFiFoTextPanel() override;

private:
    void BuildContextMenu();
    // Read-only, the panel's menu, the panel as event target (one internal reference), out of
    // hit tests.
    void AdoptRow(LTextBox& row);
    // Takes the panel's reference back and clears the link.
    void ReleaseRow(LTextBox& row);
    HRESULT CreateRow(int32_t index, int32_t rowCount, double rowHeight);
    void LayoutRows();
    void PlaceRows(int32_t rowCount, double rowHeight);
    // Rows whose skin makes them as wide as the client area get the width the bars leave.
    void FitRowsToClientWidth();
    // The steps of RefreshLines.
    void SetExtentForLines(int32_t lineCount);
    void FillRows(int32_t rowCount, int32_t lineCount, int32_t rowsToFill);
    static void ShowInRow(LTextBox& row, const WideString& text, int32_t id);
    // The line number (0 the oldest stored line) of a slot id.
    int32_t LineNumberOf(int32_t id) const;
    // Where the id stands or would stand in the ascending selection.
    uint32_t SelectionPosition(int32_t id, bool& found) const;
    // The lines from one id to the other, counted in the order they were stored.
    void SelectStoredRange(int32_t fromId, int32_t toId);
    void StepAutoScroll();
    void RunDeferredActions();
    bool IsLeftDragging() const;
    // The auto-scroll timer runs on the application's clock, in microseconds.
    int64_t NowMicroseconds() const;

    RCPtr<LMenuDescriptor> m_contextMenu;
    RCPtrArray<LTextBox> m_rows;
    RCPtrArray<LTaggableObject> m_lines{2};
    int32_t m_head = 0;
    int32_t m_tail = 0;
    uint32_t m_lastChangeTime = 0;
    uint32_t m_lastRefreshTime = 0;
    bool m_refreshPending = false;
    uint32_t m_quietTime = 100;
    uint32_t m_maxRefreshDelay = 250;
    bool m_followNewest = false;
    int32_t m_anchorLine = -1;
    int32_t m_dragLine = -1;
    Array<uint32_t> m_selection;
    int64_t m_autoScrollStart = 0;
    bool m_autoScrollTimerRunning = false;
    int32_t m_autoScrollDirection = kAutoScrollNone;
    Array<std::function<void()>> m_deferredActions;
    int32_t m_columnCount = 0;
    int32_t m_lineHeight = 0;
    bool m_layingOutRows = false;
};

} // namespace KX
