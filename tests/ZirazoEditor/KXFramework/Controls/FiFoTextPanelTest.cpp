// The log view: its rows and their layout, what the rows show, the refresh throttle, mouse
// selection and its auto-scroll, copying, the context menu's commands and the panel's release.
#include "FiFoTextPanelTestSupport.h"

#include "KXFramework/ObjectBase/Exception.h"

#include <gmock/gmock.h>

namespace KX::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Exercises a log panel whose rows are a view onto a ring of stored lines. MakePanel sets the size
// and, if given, the number of lines and the ring's capacity; AddLines stores lines, Refresh
// brings them into the rows and Shown reads the rows from the top. Rows are indexed from the
// bottom, while line ids are slots of the ring, so once the ring wraps neither follows the order
// on screen. Press, MoveTo and Release act at a height in the panel, and the application's clock
// drives the refresh throttle and the auto-scroll.
constexpr int32_t kFifoCtrl = int32_t(KeyModifiers::kCtrl);
constexpr int32_t kFifoShift = int32_t(KeyModifiers::kShift);
constexpr int32_t kFifoAlt = int32_t(KeyModifiers::kAlt);

// In a panel with more rows than lines, line k lies in the band from 20k to 20k + 20.
int32_t YOfLine(int32_t line)
{
    return line * int32_t(kFifoRowHeight) + 10;
}

// ---------------------------------------------------------------- rows and layout

TEST_F(FiFoTextPanelTest, RowsFillTheHeightFromTheFirstRowUpwards)
{
    MakePanel(200, 100);
    const RCPtrArray<LTextBox>& rows = panel->GetRows();
    ASSERT_EQ(rows.GetCount(), 5u);
    // The first row has another name pattern because it comes from the descriptor; the panel makes
    // and numbers the others.
    const std::vector<std::string> names = {"TextBox0000", "TextBox1", "TextBox2", "TextBox3", "TextBox4"};
    for (uint32_t index = 0; index < rows.GetCount(); ++index) {
        const LTextBox& row = **rows.GetAt(index);
        EXPECT_EQ(Narrow(row.GetName()), names[index]);
        // Index 0 is the lowest row, at y 80, and index 4 the top one, at y 0.
        EXPECT_EQ(row.GetPositionInParent().y, (4 - int32_t(index)) * kFifoRowHeight) << index;
        EXPECT_EQ(row.GetSize().y, kFifoRowHeight);
        EXPECT_TRUE(row.IsReadOnly());
        // The rows cover the panel, so they have to let the mouse through for the panel to do the
        // selecting.
        EXPECT_TRUE(row.IsIgnoredByHitTest());
        EXPECT_EQ(row.GetEventTarget().Get(), static_cast<LNotificationReceiver*>(panel.Get()));
    }
    EXPECT_EQ(panel->GetLineHeight(), 20);
}

TEST_F(FiFoTextPanelTest, RowCountFollowsTheHeight)
{
    struct Case {
        double height;
        uint32_t rows;
    };
    // A row that fits only in part is counted: 21 / 20 gives 2 and 110 / 20 gives 6. Even a height
    // of 10 keeps one row.
    for (const Case& c : {Case{10, 1}, Case{20, 1}, Case{21, 2}, Case{100, 5}, Case{110, 6}}) {
        MakePanel(200, c.height);
        EXPECT_EQ(panel->GetRows().GetCount(), c.rows) << c.height;
    }
}

TEST_F(FiFoTextPanelTest, ShrinkingClosesTheTopRowsAndDropsTheirReferences)
{
    MakePanel(200, 100);
    const int32_t before = panel->GetInternalReferenceCount();
    // A height of 40 has room for two rows, so three of the five are closed and the count below
    // falls by 6.
    panel->SetRect({0, 0, 200, 40});
    EXPECT_EQ(panel->GetRows().GetCount(), 2u);
    // Each row links back twice: as its parent and as its event target.
    EXPECT_EQ(panel->GetInternalReferenceCount(), before - 2 * 3);
    EXPECT_FALSE(panel->GetChildControl(WideString(u"TextBox4")));
    EXPECT_TRUE(panel->GetChildControl(WideString(u"TextBox1")));
    panel->SetRect({0, 0, 200, 100});
    EXPECT_EQ(panel->GetRows().GetCount(), 5u);
    // The three new rows bring back exactly the links that the closed ones gave up; a leftover
    // link would show here.
    EXPECT_EQ(panel->GetInternalReferenceCount(), before);
}

TEST_F(FiFoTextPanelTest, RepeatedInitialisationLeavesTheRowsAlone)
{
    MakePanel(200, 100);
    const int32_t references = panel->GetInternalReferenceCount();
    std::vector<LTextBox*> rows;
    for (uint32_t index = 0; index < panel->GetRows().GetCount(); ++index)
        rows.push_back(panel->GetRows().GetAt(index)->Get());
    // Both calls have already been made for this panel. A second round must neither make rows nor
    // take further references, which would keep the panel alive.
    panel->InitTextControls();
    panel->RegisterNotifications();
    ASSERT_EQ(panel->GetRows().GetCount(), rows.size());
    for (uint32_t index = 0; index < rows.size(); ++index)
        EXPECT_EQ(panel->GetRows().GetAt(index)->Get(), rows[index]);
    EXPECT_EQ(panel->GetInternalReferenceCount(), references);
}

TEST_F(FiFoTextPanelTest, AMissingFirstRowIsARuntimeError)
{
    // The descriptor is built without its first row. Making the control still succeeds, and the
    // error comes from the explicit call below.
    const RCPtr<LControl> bare = app->GetControlFactory()->CreateControl(FiFoPanelDescriptor(200, 100, false), top);
    auto* fifo = dynamic_cast<LFiFoTextPanel*>(bare.Get());
    ASSERT_TRUE(fifo);
    try {
        fifo->InitTextControls();
        FAIL() << "no error";
    } catch (const Exception<std::runtime_error>& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("Can not find child textBox : KX::LFiFoTextPanel::InitTextControls"));
        // The line number is part of the expected text, so the message has to keep it even if the
        // code around the throw moves.
        EXPECT_THAT(error.what(), ::testing::HasSubstr("Line 97"));
    }
    bare->Close();
}

// ---------------------------------------------------------------- what the rows show

TEST_F(FiFoTextPanelTest, WithoutLinesEveryRowIsEmptyAndNothingScrolls)
{
    MakePanel(200, 100);
    EXPECT_THAT(Shown(), ElementsAre("", "", "", "", ""));
    EXPECT_EQ(panel->GetClientExtent().y, 100);
    EXPECT_EQ(panel->GetScrollOffset().y, 0);
    // A row without a line carries no tag, and LineIdOf gives -1 for such a row, as the next test
    // shows.
    for (uint32_t index = 0; index < panel->GetRows().GetCount(); ++index)
        EXPECT_FALSE((*panel->GetRows().GetAt(index))->GetTag());
}

TEST_F(FiFoTextPanelTest, FewerLinesThanRowsFillFromTheTopOldestFirst)
{
    MakePanel(200, 100, 3);
    EXPECT_THAT(Shown(), ElementsAre("line 0", "line 1", "line 2", "", ""));
    // Index 4 is the top row and holds the oldest line; index 2 is the third from the top, and
    // index 1 is below the last line.
    EXPECT_EQ(LFiFoTextPanel::LineIdOf(panel->GetRows().GetAt(4)->Get()), 0);
    EXPECT_EQ(LFiFoTextPanel::LineIdOf(panel->GetRows().GetAt(2)->Get()), 2);
    EXPECT_EQ(LFiFoTextPanel::LineIdOf(panel->GetRows().GetAt(1)->Get()), -1);
}

TEST_F(FiFoTextPanelTest, AtTheEndOfALongLogTheLowestRowIsEmpty)
{
    MakePanel(200, 100, 10);
    EXPECT_TRUE(panel->IsScrolledToEnd());
    EXPECT_TRUE(LScrollView::IsBarShown(panel->GetVerticalBar().Get()));
    // Ten lines of 20 make 200. At the end one row stays free under the newest line, so the five
    // rows show only four lines, 6 to 9.
    EXPECT_EQ(panel->GetClientExtent().y, 200);
    EXPECT_THAT(Shown(), ElementsAre("line 6", "line 7", "line 8", "line 9", ""));
    // A click there sets no anchor, though it clears the selection.
    panel->SelectLine(3);
    // The height 90 lies in the lowest row, from 80 to 100, which holds no line here.
    Press(90);
    EXPECT_EQ(panel->GetAnchorLine(), -1);
    EXPECT_TRUE(Selection().empty());
    Release(90);
}

TEST_F(FiFoTextPanelTest, NewLinesFollowTheEndUnlessScrolledAwayWithoutFollowing)
{
    MakePanel(200, 100, 10);
    AddLines(10, 2);
    Refresh();
    EXPECT_THAT(Shown(), ElementsAre("line 8", "line 9", "line 10", "line 11", ""));

    // With following off and the view at the top, new lines only make the log longer: the offset
    // stays 0 and the rows keep their lines.
    panel->SetFollowNewest(false);
    panel->ScrollToLine(0);
    Refresh();
    EXPECT_THAT(Shown(), ElementsAre("line 0", "line 1", "line 2", "line 3", "line 4"));
    AddLines(12, 3);
    Refresh();
    EXPECT_EQ(panel->GetScrollOffset().y, 0);
    EXPECT_THAT(Shown(), ElementsAre("line 0", "line 1", "line 2", "line 3", "line 4"));
}

TEST_F(FiFoTextPanelTest, AFullRingDropsTheOldestLine)
{
    MakePanel(200, 200, 0, 4);
    AddLines(0, 5);
    Refresh();
    EXPECT_EQ(panel->GetLineCount(), 3);
    EXPECT_THAT(Shown(), ElementsAre("line 2", "line 3", "line 4", "", "", "", "", "", "", ""));
    // The slot of the dropped line 1 is written next; its old line is not copied, and the lines
    // come in the order they were stored, not in slot order.
    panel->SelectAll();
    EXPECT_THAT(Selection(), ElementsAre(0, 2, 3));
    panel->SelectLine(1);
    panel->CopySelection();
    EXPECT_EQ(ClipboardText(), "line 2\nline 3\nline 4\n");
}

TEST_F(FiFoTextPanelTest, ANewCapacityKeepsTheNewestLinesInOrder)
{
    MakePanel(200, 200, 0, 6);
    AddLines(0, 8);
    // This id must not survive the new capacity: the kept lines move to other slots, so it would
    // mark a different line.
    panel->SelectLine(1);
    EXPECT_EQ(panel->SetCapacity(4), S_OK);
    Refresh();
    EXPECT_EQ(panel->GetCapacity(), 4u);
    EXPECT_EQ(panel->GetLineCount(), 3);
    EXPECT_EQ(panel->GetTail(), 0);
    EXPECT_TRUE(Selection().empty());
    EXPECT_THAT(Shown(), ElementsAre("line 5", "line 6", "line 7", "", "", "", "", "", "", ""));
    // One slot always stays free, so a capacity of 1 could hold no line at all and is refused.
    // Asking for the present capacity is no error but changes nothing.
    EXPECT_EQ(panel->SetCapacity(1), E_INVALIDARG);
    EXPECT_EQ(panel->SetCapacity(4), S_FALSE);
}

// A row's text change during a refresh asks for another refresh: the one guard of the program
// turns it away.
class NestedRefresh : public LNotificationClient {
public:
    NestedRefresh(const RCPtr<LControl>& row, LFiFoTextPanel& panel) : m_panel(panel)
    {
        // Listening to the row itself makes the call come while RefreshLines is still writing the
        // texts.
        RegisterNotification(RCPtr<LNotificationDistributor>(row.Get()), NID_TEXTBOX_TEXT_CHANGE, 0);
    }
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&) override
    {
        results.push_back(m_panel.RefreshLines());
    }
    std::vector<HRESULT> results;

private:
    // Not owned: the panel has to outlive this listener.
    LFiFoTextPanel& m_panel;
};

TEST_F(FiFoTextPanelTest, ARefreshInsideARefreshIsTurnedAway)
{
    MakePanel(200, 100);
    const RCPtr<NestedRefresh> nested(new NestedRefresh(RCPtr<LControl>(panel->GetRows().GetAt(4)->Get()), *panel));
    AddLines(0, 1);
    EXPECT_EQ(panel->RefreshLines(), S_OK);
    EXPECT_THAT(nested->results, ElementsAre(S_FALSE));
    EXPECT_THAT(Shown(), ElementsAre("line 0", "", "", "", ""));
}

// ---------------------------------------------------------------- the refresh throttle

TEST_F(FiFoTextPanelTest, RefreshesAreThrottled)
{
    // Twenty rows are more than the seven lines added below, so the newest line is on screen after
    // every refresh.
    MakePanel(200, 400);
    struct Step {
        double afterMs;
        bool addLine;
        bool refreshed;
    };
    // The first change after a quiet spell at once; every 250 ms while changes come 50 ms
    // apart; 100 ms after the last one.
    const Step steps[] = {{300, true, true}, {50, true, false}, {50, true, false}, {50, true, false}, {50, true, false},
        {50, true, true}, {50, true, false}, {50, false, false}, {49, false, false}, {1, false, true}, {500, false, false}};
    int32_t next = 0;
    int32_t shownUpTo = -1;
    // Counted from the start, the refreshes fall at 300, 550 and 700 ms. The second comes 250 ms
    // after the first although lines keep arriving; the line added at 600 waits through 650 and
    // 699 until 100 ms have passed without a change.
    for (const Step& step : steps) {
        app->AdvanceMs(step.afterMs);
        if (step.addLine)
            AddLines(next++, 1);
        panel->OnIdle();
        const std::vector<std::string> shown = Shown();
        const bool showsNewest = std::find(shown.begin(), shown.end(), "line " + std::to_string(next - 1)) != shown.end();
        // A refresh is recognised by its effect: the newest line is on screen now and was not
        // after an earlier step.
        const bool refreshed = showsNewest && shownUpTo != next - 1;
        EXPECT_EQ(refreshed, step.refreshed) << "at line " << next - 1 << " after " << step.afterMs;
        if (showsNewest)
            shownUpTo = next - 1;
    }
}

TEST_F(FiFoTextPanelTest, DeferredActionsRunOnceAfterTheNextIdleRefresh)
{
    MakePanel(200, 100);
    int runs = 0;
    std::string seen;
    panel->AddDeferredAction([&] {
        ++runs;
        seen = Shown().front();
    });
    // No line has changed, so this idle step refreshes nothing and the action has to keep waiting.
    app->AdvanceMs(10);
    panel->OnIdle();
    EXPECT_EQ(runs, 0);
    AddLines(0, 1);
    Refresh();
    EXPECT_EQ(runs, 1);
    // The action already finds the new line in the top row, so it runs after the rows have been
    // written and not before.
    EXPECT_EQ(seen, "line 0");
    AddLines(1, 1);
    Refresh();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(panel->GetDeferredActionCount(), 0u);
}

// ---------------------------------------------------------------- selection

TEST_F(FiFoTextPanelTest, SelectionOperations)
{
    MakePanel(200, 100, 10);
    // The ends may come in either order, and both belong to the range.
    EXPECT_EQ(panel->SelectRange(7, 3), S_OK);
    EXPECT_THAT(Selection(), ElementsAre(3, 4, 5, 6, 7));
    // Selecting a line again succeeds without entering it twice, whereas removing one that is not
    // selected is an error, as the second DeselectLine below shows.
    EXPECT_EQ(panel->SelectLine(5), S_OK);
    EXPECT_THAT(Selection(), ElementsAre(3, 4, 5, 6, 7));
    EXPECT_EQ(panel->SelectLine(1), S_OK);
    EXPECT_EQ(panel->DeselectLine(6), S_OK);
    EXPECT_EQ(panel->DeselectLine(6), E_INVALIDARG);
    EXPECT_THAT(Selection(), ElementsAre(1, 3, 4, 5, 7));
    EXPECT_EQ(panel->ToggleLineSelection(3), S_OK);
    EXPECT_EQ(panel->ToggleLineSelection(9), S_OK);
    EXPECT_THAT(Selection(), ElementsAre(1, 4, 5, 7, 9));
    EXPECT_EQ(panel->ClearSelection(), S_OK);
    EXPECT_TRUE(Selection().empty());
    EXPECT_EQ(panel->SelectAll(), S_OK);
    EXPECT_THAT(Selection(), ElementsAreArray(std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(FiFoTextPanelTest, ClicksSetTheAnchorToggleAndSelect)
{
    // Twelve rows for ten lines: nothing scrolls, so YOfLine finds each line.
    MakePanel(200, 240, 10);
    struct Case {
        const char* what;
        std::vector<uint32_t> before;
        int32_t line;
        int32_t modifiers;
        int32_t doubleClick;
        std::vector<uint32_t> after;
    };
    const Case cases[] = {
        {"a plain click clears", {1, 4}, 2, 0, 0, {}},
        {"Ctrl+click adds", {1, 4}, 2, kFifoCtrl, 0, {1, 2, 4}},
        {"Ctrl+click removes", {1, 4}, 4, kFifoCtrl, 0, {1}},
        {"a double click selects the line", {1, 4}, 6, 0, 1, {6}},
        {"Ctrl keeps the rest", {1, 4}, 6, kFifoCtrl, 1, {1, 4, 6}},
        {"Shift+click leaves the selection", {1, 4}, 2, kFifoShift, 0, {1, 4}},
    };
    for (const Case& c : cases) {
        panel->ClearSelection();
        for (const uint32_t id : c.before)
            panel->SelectLine(int32_t(id));
        Press(YOfLine(c.line), c.modifiers, c.doubleClick);
        // Each of these presses sets the anchor, whatever the modifiers, and the release takes it
        // back to -1.
        EXPECT_EQ(panel->GetAnchorLine(), c.line) << c.what;
        Release(YOfLine(c.line));
        EXPECT_EQ(Selection(), c.after) << c.what;
        EXPECT_EQ(panel->GetAnchorLine(), -1);
    }
}

TEST_F(FiFoTextPanelTest, DragsSelectFromTheAnchor)
{
    MakePanel(200, 240, 10);
    struct Case {
        const char* what;
        std::vector<uint32_t> before;
        int32_t modifiers;
        std::vector<uint32_t> after;
    };
    const Case cases[] = {
        {"a plain drag selects the range", {8}, 0, {2, 3, 4, 5}},
        {"Shift adds the range", {8}, kFifoShift, {2, 3, 4, 5, 8}},
        // The Ctrl press toggles line 5; the drag adds nothing.
        {"Ctrl changes nothing", {8}, kFifoCtrl, {5, 8}},
        {"Alt changes nothing", {8}, kFifoAlt, {8}},
    };
    for (const Case& c : cases) {
        panel->ClearSelection();
        for (const uint32_t id : c.before)
            panel->SelectLine(int32_t(id));
        Press(YOfLine(5), c.modifiers);
        MoveTo(YOfLine(4), c.modifiers);
        MoveTo(YOfLine(2), c.modifiers);
        // The selection is complete during the drag already; the release must not alter it.
        EXPECT_EQ(Selection(), c.after) << c.what;
        Release(YOfLine(2));
        EXPECT_EQ(Selection(), c.after) << c.what;
    }
    // Selecting only marks the rows as out of date, and they are redrawn at a later refresh.
    EXPECT_TRUE(panel->IsRefreshPending());
}

TEST_F(FiFoTextPanelTest, ADragPastTheRowsScrollsEvery100Ms)
{
    MakePanel(200, 60, 10);
    panel->ScrollToLine(4);
    Refresh();
    EXPECT_THAT(Shown(), ElementsAre("line 4", "line 5", "line 6"));
    Press(30);
    MoveTo(10);
    MoveTo(-10);
    EXPECT_EQ(panel->GetAutoScrollDirection(), LFiFoTextPanel::kAutoScrollOlder);
    app->AdvanceMs(60);
    panel->OnIdle();
    // A further move outside must not restart the waiting time. At 120 ms after leaving the panel
    // the first step is due, from offset 80 to 60; had the time begun again at 60 ms, it would
    // still be 80.
    MoveTo(-12);
    app->AdvanceMs(60);
    panel->OnIdle();
    EXPECT_EQ(panel->GetScrollOffset().y, 60);
    app->AdvanceMs(50);
    panel->OnIdle();
    EXPECT_EQ(panel->GetScrollOffset().y, 60) << "one step per 100 ms";
    EXPECT_THAT(Shown(), ElementsAre("line 3", "line 4", "line 5"));
    // This makes 101 ms since the last step, so the next one is due and takes the offset from 60
    // to 40.
    app->AdvanceMs(51);
    panel->OnIdle();
    EXPECT_EQ(panel->GetScrollOffset().y, 40);
    Release(-12);
    EXPECT_EQ(panel->GetAutoScrollDirection(), LFiFoTextPanel::kAutoScrollNone);
    // Half a second would be enough for several steps, so an unchanged offset shows that the
    // release has ended the scrolling.
    app->AdvanceMs(500);
    panel->OnIdle();
    EXPECT_EQ(panel->GetScrollOffset().y, 40);
}

// The ring has wrapped: slot 0 holds line 8, the fourth stored line. The steps count lines
// from the oldest stored one, not slot numbers.
TEST_F(FiFoTextPanelTest, AfterTheRingWrapsADragPastTheTopScrollsToTheRightLine)
{
    MakePanel(200, 60, 12, 8);
    ASSERT_EQ(panel->GetTail(), 5);
    panel->ScrollToLine(3);
    Refresh();
    ASSERT_THAT(Shown(), ElementsAre("line 8", "line 9", "line 10"));
    ASSERT_EQ(LFiFoTextPanel::LineIdOf(panel->GetRows().GetAt(2)->Get()), 0);
    Press(30);
    MoveTo(10);
    EXPECT_THAT(Selection(), ElementsAre(0, 1));
    MoveTo(-10);
    EXPECT_EQ(panel->GetAutoScrollDirection(), LFiFoTextPanel::kAutoScrollOlder);
    app->AdvanceMs(101);
    panel->OnIdle();
    EXPECT_EQ(panel->GetScrollOffset().y, 2 * kFifoRowHeight);
    // The clock has not moved, so this idle step scrolls no further; the rows are read after it.
    panel->OnIdle();
    EXPECT_THAT(Shown(), ElementsAre("line 7", "line 8", "line 9"));
    app->AdvanceMs(101);
    panel->OnIdle();
    EXPECT_EQ(panel->GetScrollOffset().y, 1 * kFifoRowHeight);
    Release(-10);
}

TEST_F(FiFoTextPanelTest, AfterTheRingWrapsADragSelectsTheLinesBetween)
{
    MakePanel(200, 200, 12, 8);
    // Stored: lines 5 to 11 in slots 5, 6, 7, 0, 1, 2, 3, shown from the top.
    ASSERT_THAT(Shown(), ElementsAre("line 5", "line 6", "line 7", "line 8", "line 9", "line 10", "line 11", "", "", ""));
    Press(YOfLine(1));
    MoveTo(YOfLine(4));
    // The range passes the end of the ring, from slot 6 over 7 to 0 and 1. Taking every slot
    // number between 1 and 6 would select the wrong lines.
    EXPECT_THAT(Selection(), ElementsAre(0, 1, 6, 7));
    Release(YOfLine(4));
}

// ---------------------------------------------------------------- copying and the menu

TEST_F(FiFoTextPanelTest, CopyPutsTheSelectedLinesOnTheClipboard)
{
    MakePanel(200, 100, 10);
    panel->CopySelection();
    EXPECT_EQ(ClipboardText(), "");
    panel->SelectLine(3);
    panel->SelectLine(1);
    EXPECT_EQ(panel->CopySelection(), S_OK);
    // The text follows the order of the log and not that of selecting, and each line ends with a
    // line break.
    EXPECT_EQ(ClipboardText(), "line 1\nline 3\n");
    // Ids outside the ring or of empty slots are skipped.
    panel->SelectLine(50);
    panel->SelectLine(-1);
    // Edit kind 2 is the same copy by the general edit route. It answers 0 when done, while the
    // next test gets 1 for kinds the panel does not take.
    EXPECT_EQ(panel->PerformEdit(2), 0);
    EXPECT_EQ(ClipboardText(), "line 1\nline 3\n");
}

TEST_F(FiFoTextPanelTest, OnlyCopyIsAnEditThePanelTakes)
{
    MakePanel(200, 100, 2);
    EXPECT_TRUE(panel->HandlesEditRequests());
    for (int32_t kind : {0, 1, 3}) {
        EXPECT_FALSE(panel->CanPerformEdit(kind)) << kind;
        EXPECT_EQ(panel->PerformEdit(kind), 1) << kind;
    }
    EXPECT_TRUE(panel->CanPerformEdit(2));
}

TEST_F(FiFoTextPanelTest, TheContextMenuHoldsTheFourCommands)
{
    MakePanel(200, 100);
    const RCPtr<LMenuDescriptor>& menu = panel->GetContextMenu();
    ASSERT_TRUE(menu);
    struct Row {
        const char* label;
        const char* notification;
        bool separator;
    };
    const Row expected[] = {{"Clear", "NID_CLEAR_FIFO_PANEL_REQ", false}, {"", "", true},
        {"Select All", "NID_SELECT_ALL_FIFO_PANEL_REQ", false},
        {"Clear Selection", "NID_CLEAR_SELECTION_FIFO_PANEL_REQ", false},
        {"Copy Selection", "NID_COPY_SELECTION_FIFO_PANEL_REQ", false}};
    // This has to stop the test, because the loop uses the menu's count as an index into the
    // expected rows.
    ASSERT_EQ(menu->GetItemCount(), std::size(expected));
    for (uint32_t index = 0; index < menu->GetItemCount(); ++index) {
        const RCPtr<LMenuItemDescriptor> item = menu->GetItem(index);
        EXPECT_EQ(Narrow(item->GetLabel()), expected[index].label);
        EXPECT_EQ(Narrow(item->GetNotificationName()), expected[index].notification);
        EXPECT_EQ(item->IsSeparator(), expected[index].separator);
        EXPECT_TRUE(item->IsEnabled());
    }
}

TEST_F(FiFoTextPanelTest, MenuCommandsArriveWithoutADistributor)
{
    MakePanel(200, 100, 4);
    const RCPtr<LNotificationReceiver> receiver(static_cast<LNotificationClient*>(panel.Get()));
    const RCPtr<NotificationCounter> cleared(new NotificationCounter(RCPtr<LControl>(panel.Get()), NID_ITEMS_CLEARED));
    // The command goes straight to the panel with no distributor, so the panel has to act on the
    // notification id alone.
    LControl::SendDirectNotification(receiver, NID_SELECT_ALL_FIFO_PANEL_REQ, {});
    EXPECT_THAT(Selection(), ElementsAre(0, 1, 2, 3));
    LControl::SendDirectNotification(receiver, NID_COPY_SELECTION_FIFO_PANEL_REQ, {});
    EXPECT_EQ(ClipboardText(), "line 0\nline 1\nline 2\nline 3\n");
    LControl::SendDirectNotification(receiver, NID_CLEAR_SELECTION_FIFO_PANEL_REQ, {});
    EXPECT_TRUE(Selection().empty());
    // Clearing the selection leaves the lines in place, so it must not announce that items were
    // cleared.
    EXPECT_EQ(cleared->count, 0);

    panel->SelectLine(2);
    LControl::SendDirectNotification(receiver, NID_CLEAR_FIFO_PANEL_REQ, {});
    EXPECT_EQ(cleared->count, 1);
    EXPECT_TRUE(Selection().empty());
    EXPECT_EQ(panel->GetLineCount(), 0);
    EXPECT_TRUE(panel->IsRefreshPending());
    Refresh();
    EXPECT_THAT(Shown(), ElementsAre("", "", "", "", ""));
    // The cleared lines still sit in their slots until overwritten, but are no longer lines.
    LControl::SendDirectNotification(receiver, NID_SELECT_ALL_FIFO_PANEL_REQ, {});
    EXPECT_TRUE(Selection().empty());
    // Slot 1 still holds its old text, so an empty clipboard shows that copying goes by the stored
    // range. The copy also replaces the earlier clipboard text instead of leaving it.
    panel->SelectLine(1);
    LControl::SendDirectNotification(receiver, NID_COPY_SELECTION_FIFO_PANEL_REQ, {});
    EXPECT_EQ(ClipboardText(), "");
}

// ---------------------------------------------------------------- release

class CountedFiFoPanel : public LFiFoTextPanel {
public:
    static constexpr char16_t kClassName[] = u"Test.CountedFiFoPanel";
    CountedFiFoPanel(LControl* parent, const Text& name) : LFiFoTextPanel(parent, name) { ++alive; }
    // One count for all instances: the constructor raises it and the destructor lowers it, so 0
    // means that the panel was really destroyed and not merely closed.
    static inline int alive = 0;

protected:
    ~CountedFiFoPanel() override { --alive; }
};

TEST_F(FiFoTextPanelTest, TheLastOutsideReleaseFreesThePanelAndItsRows)
{
    app->GetControlFactory()->RegisterControlClass(WideString(CountedFiFoPanel::kClassName), &LControl::Create<CountedFiFoPanel>);
    {
        RCPtr<LControl> counted = app->GetControlFactory()->CreateControl(
            FiFoPanelDescriptor(200, 100, true, CountedFiFoPanel::kClassName), top);
        ASSERT_EQ(CountedFiFoPanel::alive, 1);
        // The rows must exist for the test to mean anything, as each of them links back to the
        // panel.
        ASSERT_EQ(dynamic_cast<LFiFoTextPanel*>(counted.Get())->GetRows().GetCount(), 5u);
        // After this and the end of the block, neither the parent links nor the event targets of
        // the rows may keep the panel alive.
        counted->Close();
    }
    EXPECT_EQ(CountedFiFoPanel::alive, 0);
}

} // namespace
} // namespace KX::Testing
