// The presets tab as the shipped descriptor makes it, over a real preset library: the browser's
// rows and filters, its selection kept by identity and reported only when it changes, the
// library's posted changes, the personalities, stepping the selection, and the tab's forwarding
// and file drop.
#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/ControlBase/Windowing/KeyParam.h"
#include "KXFramework/Controls/List/CheckedListBox.h"
#include "KXFramework/Controls/Dropper.h"
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "Panel/UI/Librarian/LibrarianNotifications.h"
#include "Panel/UI/Librarian/LibrarianZirazosPanel.h"

#include "tests/ZirazoEditor/Panel/UI/LibrarianPresetsTestSupport.h"
#include "tests/support/Screenshot.h"

#include <climits>
#include <filesystem>

namespace KX::Testing {
namespace {

namespace fs = std::filesystem;

using LibrarianPresetsTabTest = LibrarianPresetsTest;

// A tag number of 0 still takes its place in the tags text, as an empty piece. Keys with {0, 0,
// 10} therefore reads ",,Pads", and Bass with {2, 10} reads "Classic Bass,Pads".
TEST_F(LibrarianPresetsTabTest, RowsShowNameTagsAndAuthorInLibraryOrder)
{
    // The tags are set before the page exists, so the first build of the rows already has them.
    SetTags(u"Keys", {0, 0, 10});
    SetTags(u"Bass", {2, 10});
    MakePage();
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->GetList()->GetColumnCount(), 3u);
    EXPECT_EQ(browser->GetList()->GetItemCount(), int32_t(library->GetCount()));
    EXPECT_EQ(Count(), std::to_string(library->GetCount()) + " Zirazos");
    const int32_t keys = RowOf(u"Keys");
    // RowOf gives -1 for a name that is not listed, so the row is checked before it is used as an
    // index.
    ASSERT_GE(keys, 0);
    EXPECT_EQ(Narrow(browser->GetList()->GetItemText(1, keys)), ",,Pads");
    EXPECT_EQ(Narrow(browser->GetList()->GetItemText(2, keys)), "Ann");
    EXPECT_EQ(Narrow(browser->GetList()->GetItemText(1, RowOf(u"Bass"))), "Classic Bass,Pads");
    // Row and library index are the same number here because nothing has sorted or filtered the
    // list yet.
    for (int32_t row = 0; row < browser->GetList()->GetItemCount(); ++row)
        EXPECT_EQ(Narrow(browser->GetList()->GetItemText(0, row)), Narrow(library->GetAt(uint32_t(row))->GetName()));
    EXPECT_EQ(Selected(), std::vector<std::string>{"Init Zirazo"}) << "the first row, with nothing to keep";
    EXPECT_EQ(Narrow(browser->GetTagFilter()->GetText()), "Filter");
}

// The page is laid out wide first and the browser is then squeezed to 200, which its top row
// cannot fit into.
TEST_F(LibrarianPresetsTabTest, TheBrowsersWidthFollowsItsChildrenSoItScrollsSideways)
{
    MakePage();
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->GetAutoClientExtent(), 1) << "horizontal only";
    // Narrower than its top row: the extent reaches the far edge of its children.
    browser->SetRect({0, 0, 200, 300});
    const PointT<int32_t> children = browser->GetChildrenExtent();
    // If the children did fit into 200, the comparison below would say nothing about scrolling, so
    // this has to hold first.
    ASSERT_GT(children.x, 200);
    EXPECT_EQ(browser->GetClientExtent().x, double(children.x));
}

// The three ways of narrowing are tried one after the other, and each is undone before the next,
// so every row count belongs to one filter alone.
TEST_F(LibrarianPresetsTabTest, SearchFavouritesAndTagsNarrowTheRows)
{
    // Upper case on purpose: the lower-case search for "bass" must find it. It also reads like the
    // name of a tag without carrying that tag, so the tag filter below must leave it out.
    AddPreset("CLASSIC BASS");
    SetTags(u"Keys", {9});
    // The tag sits in the third place behind two empty ones; a filter that stopped at the first 0
    // would miss it.
    SetTags(u"Bass", {0, 0, 10});
    MakePage();
    ASSERT_TRUE(browser);
    const auto names = [&] {
        std::vector<std::string> shown;
        for (int32_t row = 0; row < browser->GetList()->GetItemCount(); ++row)
            shown.push_back(Narrow(browser->GetList()->GetItemText(0, row)));
        return shown;
    };
    Search(u"bass");
    // Both sides are compared in upper case because the search ignores case. Find gives -1 when
    // the text is not there.
    for (const std::string& name : names())
        EXPECT_NE(WideString(Wide(name)).ToUpper().Find(WideString(u"BASS"), 0), -1) << name;
    EXPECT_NE(RowOf(u"Bass"), -1);
    EXPECT_NE(RowOf(u"CLASSIC BASS"), -1);
    // If the text were trimmed, three blanks would equal an empty search and list the whole
    // library instead of nothing.
    Search(u"   ");
    EXPECT_EQ(browser->GetList()->GetItemCount(), 0) << "blanks are searched for as they stand";
    EXPECT_EQ(Count(), "0 Zirazos");
    EXPECT_TRUE(Selected().empty());
    // The search and the tag filter work together, so the box is emptied before the tags are
    // tried.
    Search(u"");

    // Keys and Pads checked: either tag suffices; a third tag with two empty ones before it counts.
    CheckTag(9);
    // Tag numbers start at 1 and the items of the filter's list at 0, so tag 9 is item 8, which is
    // checked below.
    CheckTag(10);
    EXPECT_TRUE(browser->GetTagFilter()->GetCheckedListBox()->IsItemChecked(8));
    // The filter's caption stays "Filter" with two tags checked; the picks do not show in it.
    EXPECT_EQ(Narrow(browser->GetTagFilter()->GetText()), "Filter");
    EXPECT_NE(RowOf(u"Keys"), -1);
    EXPECT_NE(RowOf(u"Bass"), -1);
    EXPECT_EQ(RowOf(u"CLASSIC BASS"), -1);
    for (int32_t row = 0; row < browser->GetList()->GetItemCount(); ++row) {
        const std::string tags = Narrow(browser->GetList()->GetItemText(1, row));
        EXPECT_TRUE(tags.find("Keys") != std::string::npos || tags.find("Pads") != std::string::npos) << tags;
    }
    // Picking a checked tag again takes the check away. With both gone the filter no longer
    // narrows anything.
    CheckTag(9);
    CheckTag(10);
    EXPECT_EQ(browser->GetList()->GetItemCount(), int32_t(library->GetCount()));

    // The favourites switch with no favourite: nothing; a star set on a row makes it one.
    SetFavouritesSwitch(true);
    EXPECT_EQ(browser->GetList()->GetItemCount(), 0);
    // The switch goes off before the star is set, because with no favourites there is no row for
    // RowOf to find.
    SetFavouritesSwitch(false);
    StarRow(RowOf(u"Keys"), true);
    // The star changes the library entry, and the browser learns of it through a posted notice, so
    // the queue is drained before the switch is turned on again.
    Drain();
    EXPECT_TRUE(library->GetAt(uint32_t(Find(u"Keys")))->GetDescriptor()->IsFavourite());
    SetFavouritesSwitch(true);
    EXPECT_EQ(Names(), std::vector<std::string>{"Keys"});
    // Keys is the one row left, so its star is at row 0 whatever its place in the library.
    EXPECT_TRUE(browser->GetList()->GetColumn(0) && FirstColumn()->IsItemChecked(0));
}

// The file is deleted behind the library's back. The entry stays in the library, so the list and
// its count are one short of the library's own count.
TEST_F(LibrarianPresetsTabTest, PresetsWhoseFileIsGoneAreLeftOutAtTheNextRebuild)
{
    MakePage();
    ASSERT_TRUE(browser);
    const uint32_t all = library->GetCount();
    fs::remove(PresetPath("Keys"));
    Search(u"");
    // Deleting the file posts no library notice, so the rebuild is asked for directly.
    browser->RebuildList({});
    EXPECT_EQ(browser->GetList()->GetItemCount(), int32_t(all) - 1);
    EXPECT_EQ(RowOf(u"Keys"), -1);
    EXPECT_EQ(Count(), std::to_string(all - 1) + " Zirazos");
}

// The searches are chosen against the name Keys: "e" and "ke" both match it, "bass" does not, and
// "zzz" matches no preset at all.
TEST_F(LibrarianPresetsTabTest, TheSelectionIsKeptByIdentityAndReportedOnlyWhenItChanges)
{
    MakePage();
    ASSERT_TRUE(browser);
    // Listening starts after the page is made, so the selection of the first row made while
    // building is not in the log.
    const RCPtr<SelectionLog> log = ListenToSelection(*browser);
    SelectRow(RowOf(u"Keys"));
    // Take also empties the log, so each check below sees just the reports made since the one
    // before.
    EXPECT_EQ(log->Take(), std::vector<std::vector<std::string>>{{"Keys"}});
    // Still listed: the same entry stays selected and nobody hears of it.
    Search(u"e");
    EXPECT_EQ(Selected(), std::vector<std::string>{"Keys"});
    Search(u"ke");
    EXPECT_TRUE(log->Take().empty());
    // No longer listed: the first row, reported once.
    Search(u"bass");
    EXPECT_EQ(log->Take(), std::vector<std::vector<std::string>>{{Names().front()}});
    Search(u"zzz");
    // One report without names, which is different from no report at all.
    EXPECT_EQ(log->Take(), std::vector<std::vector<std::string>>{{}}) << "an empty selection is a change too";
}

// Changing an entry's author rebuilds the list, and the user must not notice more than the new
// text: same row selected, same scroll position, no report.
TEST_F(LibrarianPresetsTabTest, AModifiedEntryKeepsItsSelectionAndTheScrollOffset)
{
    // Enough rows to make the list taller than its view; a list that fits could not be scrolled.
    for (int i = 0; i < 30; ++i)
        AddPreset("Extra " + std::to_string(i));
    Drain();
    MakePage();
    ASSERT_TRUE(browser);
    const RCPtr<LMultiColumnListBox>& list = browser->GetList();
    const int32_t row = RowOf(u"Extra 20");
    SelectRow(row);
    list->SetScrollOffset({0, 300});
    // The offset is read back instead of assuming 300, since the list may settle on another value.
    // The assertion after it makes sure there is an offset to lose.
    const PointT<double> offset = list->GetScrollOffset();
    ASSERT_GT(offset.y, 0);
    const RCPtr<SelectionLog> log = ListenToSelection(*browser);
    const auto entry = library->GetAt(uint32_t(Find(u"Extra 20")));
    const uint64_t rebuilds = browser->GetRebuildCount();
    // This holds its own reference to the old descriptor, which the entry gives up when it is
    // modified.
    const ConstRCPtr<LZirazoDescriptor> old = entry->GetDescriptor();
    // The author is the field that changes. The name stays the same, so the entry keeps its place
    // and the row index found above is still good after the rebuild. A negative result means
    // failure.
    ASSERT_GE(library->ModifyEntry(u"Extra 20", ConstRCPtr<LZirazoDescriptor>(LZirazoDescriptor::Create(
                  old->GetFilePath(), WideString(u"Zoe"), old->GetNotes(), old->GetTags(), false))), 0);
    Drain();
    EXPECT_EQ(browser->GetRebuildCount(), rebuilds + 1);
    EXPECT_EQ(Selected(), std::vector<std::string>{"Extra 20"});
    EXPECT_EQ(Narrow(list->GetItemText(2, row)), "Zoe");
    EXPECT_EQ(list->GetScrollOffset().y, offset.y);
    EXPECT_TRUE(log->Take().empty());
}

// The browser answers posted notices with one rebuild for the whole batch. Without that, importing
// 256 presets would rebuild the list 256 times.
TEST_F(LibrarianPresetsTabTest, PostedLibraryChangesCostOneRebuildAndSelectWhatTheySay)
{
    MakePage();
    ASSERT_TRUE(browser);
    // Building the page already cost rebuilds, so the counts below are taken relative to this one.
    const uint64_t rebuilds = browser->GetRebuildCount();
    for (int i = 0; i < 256; ++i)
        AddPreset("Import " + std::to_string(i));
    EXPECT_EQ(browser->GetRebuildCount(), rebuilds) << "nothing before the queue is drained";
    Drain();
    EXPECT_EQ(browser->GetRebuildCount(), rebuilds + 1);
    // The additions run from 0 to 255, so the last notice names Import 255, and that one ends up
    // selected.
    EXPECT_EQ(Selected(), std::vector<std::string>{"Import 255"}) << "the added entry of the latest notice";
    EXPECT_EQ(browser->GetList()->GetItemCount(), int32_t(library->GetCount()));

    SelectRow(RowOf(u"Keys"));
    RCPtr<LZirazoDescriptor> removed;
    // The library hands the removed entry's descriptor back through the second argument.
    ASSERT_GE(library->RemoveEntry(u"Keys", removed), 0);
    Drain();
    EXPECT_EQ(browser->GetRebuildCount(), rebuilds + 2);
    // The selected entry is gone, so the selection falls back to the first row. The selecting in
    // between cost no rebuild, which is why the count is exactly two above the start.
    EXPECT_EQ(Selected(), std::vector<std::string>{"Init Zirazo"});
}

TEST_F(LibrarianPresetsTabTest, PersonalitiesLoadOnDoubleClickOrDrag)
{
    MakePage();
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->GetPersonality(), LZirazoBrowserPanel::kLoadOnDoubleClick) << "the tab's choice";
    // An unknown personality is refused and the current one stays in force.
    EXPECT_EQ(browser->SetPersonality(2), E_INVALIDARG);
    EXPECT_EQ(browser->GetPersonality(), LZirazoBrowserPanel::kLoadOnDoubleClick);
    const RCPtr<LoadRequestLog> loads = ListenToLoadRequests();
    DoubleClickRow(RowOf(u"Keys"));
    // Load requests are read after draining, so one that was posted has arrived by then.
    Drain();
    EXPECT_EQ(loads->paths, std::vector<std::string>{PresetPath("Keys")});

    ASSERT_EQ(browser->SetPersonality(LZirazoBrowserPanel::kDragToSlots), S_OK);
    DoubleClickRow(RowOf(u"Bass"));
    Drain();
    // The count is still the 1 from Keys, so the double click on Bass asked for nothing.
    EXPECT_EQ(loads->paths.size(), 1u) << "no loading while dragging is the personality";
    ASSERT_EQ(browser->SetPersonality(LZirazoBrowserPanel::kLoadOnDoubleClick), S_OK);
    DoubleClickRow(RowOf(u"Bass"));
    Drain();
    // The log is not emptied in between: Keys comes from the first double click and Bass from the
    // last.
    EXPECT_EQ(loads->paths, (std::vector<std::string>{PresetPath("Keys"), PresetPath("Bass")}));
}

// Personality 1: the left-drag condition turning on shows the descriptor's dropper carrying the
// selected entries, titled with the first one's name, placed by the pointer; only then.
TEST_F(LibrarianPresetsTabTest, DraggingShowsTheDropperWithTheSelectedPresets)
{
    MakePage();
    ASSERT_TRUE(browser);
    ASSERT_EQ(browser->SetPersonality(LZirazoBrowserPanel::kDragToSlots), S_OK);
    SelectRow(RowOf(u"Keys"));
    // The dropper is added to the browser as a child, so counting children of that type tells
    // whether a drag has shown one.
    const auto dropperCount = [&] {
        uint32_t count = 0;
        for (uint32_t i = 0; i < browser->GetChildCount(); ++i)
            count += dynamic_cast<LDropper*>(browser->GetChildAt(i).Get()) != nullptr ? 1 : 0;
        return count;
    };
    // The notice the first column would send is built by hand and given straight to the browser's
    // handler, so no pointer has to be moved. The two values are the condition flags before and
    // after the change.
    const auto drag = [&](int32_t previous, int32_t current) {
        RCPtr<LItemConditionsParam> conditions(new LItemConditionsParam());
        conditions->m_previousConditions = previous;
        conditions->m_currentConditions = current;
        conditions->m_pressPosition = {100, 60};
        RCPtr<LNotification> notification;
        LNotification::Create(notification, NID_ITEM_LEFT_DRAG_CONDITION_CHANGE, ConstRCPtr<LRefCountedObject>(conditions));
        browser->OnItemLeftDrag(RCPtr<LNotificationDistributor>(FirstColumn().Get()), notification);
    };
    using ControlConditions::kLeftDrag;
    // The flag set both before and after is a drag still going on; set before and clear after is a
    // drag that has ended. Neither may open a dropper. The call from 0 to kLeftDrag further down
    // is the start.
    drag(int32_t(kLeftDrag), int32_t(kLeftDrag));
    drag(int32_t(kLeftDrag), 0);
    EXPECT_EQ(dropperCount(), 0u) << "only when the drag has just begun";
    drag(0, int32_t(kLeftDrag));
    ASSERT_EQ(dropperCount(), 1u);
    RCPtr<LDropper> dropper;
    for (uint32_t i = 0; i < browser->GetChildCount() && !dropper; ++i)
        dropper = RCPtr<LDropper>(dynamic_cast<LDropper*>(browser->GetChildAt(i).Get()));
    // The payload holds the selected entries themselves, so whatever receives the drop does not
    // have to look them up by row.
    const auto* payload = dynamic_cast<const LZirazoBrowserPanel::DragPayload*>(dropper->GetPayload().Get());
    ASSERT_NE(payload, nullptr);
    ASSERT_EQ(payload->GetCount(), 1u);
    EXPECT_EQ(Narrow((*payload->GetAt(0))->GetName()), "Keys");
    EXPECT_EQ(Narrow(dropper->GetText()), "Keys");
    const double height = dropper->GetDescriptor()->GetLayout()->ySize.absOffset;
    EXPECT_EQ(dropper->GetSize().y, height) << "one preset: the skin's height once";
    // The press was at {100, 60}. The dropper starts 3 to the left of it, and three quarters of
    // its height lie above it, cut to a whole number: a height of 25 would give 60 - 18 = 42.
    EXPECT_EQ(dropper->GetPositionInParent().x, 97);
    EXPECT_EQ(dropper->GetPositionInParent().y, 60 - int32_t(0.75 * height));
    dropper->Close();
}

// A header click reorders the rows; whatever then acts on the selection (the entry editor with
// its load and remove buttons, a double click, a row's star, a drag) acts on the preset the row
// shows, not on the one at that place in the library. The stars go with their rows.
TEST_F(LibrarianPresetsTabTest, ASortedListActsOnThePresetsItShows)
{
    MakePage();
    ASSERT_TRUE(browser);
    const RCPtr<LMultiColumnListBox>& list = browser->GetList();
    const RCPtr<LLibraryZirazoEntryEditorPanel> editor = page->GetEntryEditor();
    // The row of Keys must differ from its library index. If they were equal, code that mixes the
    // two up would still pass. The assertion leaves this lambda alone, not the whole test.
    const auto sortByName = [&](bool ascending) {
        list->SortByColumn(0, ascending);
        ASSERT_NE(RowOf(u"Keys"), Find(u"Keys")) << "the sort moved the rows";
    };
    sortByName(false);
    const RCPtr<LoadRequestLog> loads = ListenToLoadRequests();
    SelectRow(RowOf(u"Keys"));
    EXPECT_EQ(Selected(), std::vector<std::string>{"Keys"});
    EXPECT_EQ(Narrow(editor->GetNameTextBox()->GetText()), "Keys");
    // The load button acts on what the editor holds, so this checks the way from the row through
    // the selection into the editor.
    Click(editor->GetLoadButton());
    DoubleClickRow(RowOf(u"Bass"));
    EXPECT_EQ(Narrow(editor->GetNameTextBox()->GetText()), "Bass");
    Drain();
    // Both requests come from one drain, in the order they were made: the button's first, then the
    // double click's.
    EXPECT_EQ(loads->paths, (std::vector<std::string>{PresetPath("Keys"), PresetPath("Bass")}));

    // The star of the row showing Bass; the rebuild that follows puts the library order back, and a
    // sort after it carries the star along.
    StarRow(RowOf(u"Bass"), true);
    Drain();
    EXPECT_TRUE(library->GetAt(uint32_t(Find(u"Bass")))->GetDescriptor()->IsFavourite());
    EXPECT_EQ(Selected(), std::vector<std::string>{"Bass"}) << "the starred preset stays selected";
    sortByName(true);
    EXPECT_TRUE(FirstColumn()->IsItemChecked(RowOf(u"Bass")));
    // Exactly one check, so the sort has not left a second star behind on the row where Bass stood
    // before.
    EXPECT_EQ(FirstColumn()->GetCheckedCount(), 1);
    SetFavouritesSwitch(true);
    EXPECT_EQ(Names(), std::vector<std::string>{"Bass"});
    SetFavouritesSwitch(false);

    ASSERT_EQ(browser->SetPersonality(LZirazoBrowserPanel::kDragToSlots), S_OK);
    // The favourites switch rebuilt the rows in library order, so the list is sorted again before
    // the drag is tried.
    sortByName(false);
    SelectRow(RowOf(u"Keys"));
    EXPECT_EQ(DraggedNames(), std::vector<std::string>{"Keys"});
    ASSERT_EQ(browser->SetPersonality(LZirazoBrowserPanel::kLoadOnDoubleClick), S_OK);

    // Removal: the question names the preset, and Yes removes that one and its file alone.
    sortByName(false);
    const uint32_t before = library->GetCount();
    SelectRow(RowOf(u"Keys"));
    // 6 is the Yes answer. It has to be in place before the click, because the question is asked
    // while the button is handled.
    KXTest::TestEngineApplication::Instance().SetAnswers({6});
    Click(editor->GetRemoveButton());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{
        "Are you sure you would like to remove \"Keys\" from the library?  This action can not be undone. | "
        "Remove Library Entry | 4"});
    // No drain comes before these checks: the library and the file are changed during the click,
    // and just the browser waits for the notice.
    EXPECT_EQ(Find(u"Keys"), -1);
    EXPECT_FALSE(fs::exists(PresetPath("Keys")));
    EXPECT_EQ(library->GetCount(), before - 1);
    EXPECT_GE(Find(u"Bass"), 0);
    EXPECT_TRUE(fs::exists(PresetPath("Bass")));
}

// Several presets picked in a sorted and searched list reach the editor as those presets, and
// the question names them.
TEST_F(LibrarianPresetsTabTest, ASortedSearchedSelectionOfSeveralIsRemovedByName)
{
    AddPreset("Keys Two");
    MakePage();
    ASSERT_TRUE(browser);
    // "e" matches both Keys and Keys Two. The sort comes after the search, since the rebuild a
    // search causes would put the library order back.
    Search(u"e");
    browser->GetList()->SortByColumn(0, false);
    const uint32_t before = library->GetCount();
    SelectRow(RowOf(u"Keys Two"));
    // The last argument is false so that this row joins the selection; SelectRow passes true,
    // which replaces it.
    browser->GetList()->SetSelectedIndex(RowOf(u"Keys"), -1, false);
    EXPECT_EQ(Selected().size(), 2u);
    KXTest::TestEngineApplication::Instance().SetAnswers({6});
    Click(page->GetEntryEditor()->GetRemoveButton());
    // The names stand one to a line after the count, Keys Two above Keys, as the descending list
    // shows them.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{
        "Are you sure you would like to remove 2 enteries from the library?  This action can not be undone.\n\n"
        "Keys Two\nKeys | Remove Library Enteries | 4"});
    EXPECT_EQ(library->GetCount(), before - 2);
    EXPECT_EQ(Find(u"Keys"), -1);
    EXPECT_EQ(Find(u"Keys Two"), -1);
}

// A desktop player's keys on the list: Space stars the current row or takes its star away, as a
// click on its star does; Delete removes the chosen preset as the remove button does, after the
// same question, and does nothing for the init preset, which the button cannot remove either.
TEST_F(LibrarianPresetsTabTest, SpaceStarsTheRowAndDeleteRemovesThePresetAfterTheQuestion)
{
    MakePage();
    ASSERT_TRUE(browser);
    const RCPtr<LCheckedListBox> column = FirstColumn();
    // The key goes to the first column, which holds the stars. The drain after it lets the
    // library's notice and the rebuild finish, so the next key meets an up-to-date list.
    const auto press = [&](uint32_t key) {
        column->OnKey(RCPtr<LKeyParam>(new LKeyParam(KeyCode::FromKey(key, true, false, 0), 1)));
        Drain();
    };
    SelectRow(RowOf(u"Keys"));
    press(VirtualKeys::kSpace);
    EXPECT_TRUE(library->GetAt(uint32_t(Find(u"Keys")))->GetDescriptor()->IsFavourite()) << "Space starred nothing";
    // The star is checked in the list as well as in the library, since the rebuild has to set it
    // again from the descriptor.
    EXPECT_TRUE(FirstColumn()->IsItemChecked(RowOf(u"Keys")));
    press(VirtualKeys::kSpace);
    EXPECT_FALSE(library->GetAt(uint32_t(Find(u"Keys")))->GetDescriptor()->IsFavourite()) << "Space again kept the star";

    // 7 is the No answer. Keys is not selected again: the selection has lasted through the
    // rebuilds that the two presses of Space caused.
    KXTest::TestEngineApplication::Instance().SetAnswers({7});
    press(VirtualKeys::kDelete);
    // Both presses of Delete must ask the same thing, so the text is kept once and compared twice.
    const std::vector<std::string> question{
        "Are you sure you would like to remove \"Keys\" from the library?  This action can not be undone. | "
        "Remove Library Entry | 4"};
    EXPECT_EQ(TakeMessages(), question);
    EXPECT_GE(Find(u"Keys"), 0) << "No removed the preset";
    KXTest::TestEngineApplication::Instance().SetAnswers({6});
    press(VirtualKeys::kDelete);
    EXPECT_EQ(TakeMessages(), question);
    EXPECT_EQ(Find(u"Keys"), -1) << "Yes kept the preset";
    EXPECT_FALSE(fs::exists(PresetPath("Keys")));

    const uint32_t before = library->GetCount();
    // The init preset is the library's entry 0. Its row is looked up by name, so the row order
    // does not matter.
    SelectRow(RowOf(library->GetAt(0)->GetName().GetConstBuffer()));
    press(VirtualKeys::kDelete);
    // The messages of the earlier questions were already taken, so an empty result means this
    // press asked nothing.
    EXPECT_TRUE(TakeMessages().empty()) << "Delete asked to remove the init preset";
    EXPECT_EQ(library->GetCount(), before);
}

// The stars as the pointer finds them: every point of a row's star reaches the star's box (not
// the row, which would only select), and every point of the header's star the favourites switch
// (not the name column's header, which would sort).
TEST_F(LibrarianPresetsTabTest, ThePointerFindsTheStarsAllOverThem)
{
    MakePage();
    ASSERT_TRUE(browser);
    SizeLooks(*page);
    // The hit test wants a point inside the page. Both root positions are taken and subtracted: a
    // star at 150 in a page at 100, with dx 5, is tested at 55.
    const auto hitAt = [&](const LControl& target, double dx, double dy) {
        const PointT<double> at = target.GetRootPosition();
        const PointT<double> origin = page->GetRootPosition();
        PointT<int32_t> local;
        int32_t level = INT32_MIN;
        return page->HitTest({int32_t(at.x - origin.x + dx), int32_t(at.y - origin.y + dy)}, true, local, level);
    };
    const RCPtr<LListBoxItem> row = FirstColumn()->GetRowControl(2);
    ASSERT_TRUE(row);
    const RCPtr<LControl> rowStar = row->GetChildControl(WideString(u"checkBox"));
    const RCPtr<LButton>& headerStar = browser->GetFavouritesSwitch();
    ASSERT_TRUE(rowStar && headerStar);
    // Both stars are viewed as plain controls so that one loop can compare the control that was
    // hit by its address.
    for (const LControl* star : {static_cast<const LControl*>(rowStar.Get()), static_cast<const LControl*>(headerStar.Get())}) {
        const PointT<double> size = star->GetSize();
        // Five fractions each way give 25 points per star. On a star 20 wide they lie at 2, 6, 10,
        // 14 and 18, so its rim is tried as well as its middle.
        for (const double fx : {0.1, 0.3, 0.5, 0.7, 0.9})
            for (const double fy : {0.1, 0.3, 0.5, 0.7, 0.9})
                EXPECT_EQ(hitAt(*star, size.x * fx, size.y * fy).Get(), star)
                    << Narrow(star->GetName()) << " at " << fx << ", " << fy << ": "
                    << Narrow(hitAt(*star, size.x * fx, size.y * fy) ? hitAt(*star, size.x * fx, size.y * fy)->GetName()
                                                                     : WideString(u"nothing"));
    }
}

TEST_F(LibrarianPresetsTabTest, SteppingTheSelection)
{
    MakePage();
    ASSERT_TRUE(browser);
    const int32_t last = browser->GetList()->GetItemCount() - 1;
    // The return value and the selected row are checked apart because a step returns the new row,
    // but S_FALSE at either end. S_FALSE is 1, so the number alone could be taken for row 1.
    struct Step {
        const char* what;
        int32_t (LZirazoBrowserPanel::*step)();
        int32_t from; // -1: nothing selected
        int32_t result, selected;
    };
    // With nothing selected, next starts at the first row and previous at the last. At the ends
    // the selection stays where it is instead of wrapping round.
    const Step steps[] = {
        {"first", &LZirazoBrowserPanel::SelectFirst, 5, 0, 0},
        {"next", &LZirazoBrowserPanel::SelectNext, 3, 4, 4},
        {"next with none", &LZirazoBrowserPanel::SelectNext, -1, 0, 0},
        {"next at the end", &LZirazoBrowserPanel::SelectNext, last, S_FALSE, last},
        {"previous", &LZirazoBrowserPanel::SelectPrevious, 3, 2, 2},
        {"previous with none", &LZirazoBrowserPanel::SelectPrevious, -1, last, last},
        {"previous at the start", &LZirazoBrowserPanel::SelectPrevious, 0, S_FALSE, 0},
    };
    for (const Step& s : steps) {
        if (s.from < 0)
            ClearSelection();
        else
            SelectRow(s.from);
        // The inner brackets are required, since a call binds tighter than the member pointer
        // operator.
        EXPECT_EQ((browser.Get()->*s.step)(), s.result) << s.what;
        EXPECT_EQ(browser->GetList()->GetSelectedIndex(), s.selected) << s.what;
    }
    Search(u"zzz");
    // With no rows there is nothing to step to, and the result is a failure code below zero,
    // unlike the S_FALSE of an end that has been reached.
    EXPECT_EQ(browser->SelectFirst(), E_FAIL);
    EXPECT_EQ(browser->SelectNext(), E_FAIL);
    EXPECT_EQ(browser->SelectPrevious(), E_FAIL);
}

TEST_F(LibrarianPresetsTabTest, TheTabShowsTheBrowsersSelectionInTheEntryEditor)
{
    MakePage();
    ASSERT_TRUE(page);
    // The editor shows the first row straight away, so the selection made while the page was built
    // has reached it too.
    EXPECT_EQ(Narrow(page->GetEntryEditor()->GetNameTextBox()->GetText()), "Init Zirazo");
    SelectRow(RowOf(u"Keys"));
    ASSERT_EQ(page->GetEntryEditor()->GetEntries().size(), 1u);
    EXPECT_EQ(Narrow(page->GetEntryEditor()->GetNameTextBox()->GetText()), "Keys");
    LLibrarianZirazosPanel::Selection selected;
    page->GetSelectedZirazos(selected);
    ASSERT_EQ(selected.GetCount(), 1u);
    EXPECT_EQ(Narrow((*selected.GetAt(0))->GetName()), "Keys");

    const RCPtr<LoadRequestLog> loads = ListenToLoadRequests();
    SelectRow(RowOf(u"Bass"));
    // The step returns the new row. Keys follows Bass and is the last row, which is why the next
    // step gives S_FALSE.
    EXPECT_EQ(page->SelectNextZirazo(false), RowOf(u"Bass") + 1);
    EXPECT_EQ(Narrow(page->GetEntryEditor()->GetNameTextBox()->GetText()), "Keys");
    EXPECT_EQ(page->SelectNextZirazo(false), S_FALSE) << "the last row";
    // Drained before checking for nothing, since a request still waiting in the queue would go
    // unnoticed.
    Drain();
    EXPECT_TRUE(loads->paths.empty()) << "without load nothing goes to the live editor";
    EXPECT_EQ(page->SelectFirstZirazo(true), S_OK);
    Drain();
    EXPECT_EQ(loads->paths, std::vector<std::string>{Narrow(library->GetAt(0)->GetDescriptor()->GetFilePath())});
    // At the first row the step stays there (S_FALSE, not negative), and the shown preset is loaded.
    EXPECT_EQ(page->SelectPreviousZirazo(true), S_OK);
    Drain();
    // The same file is asked for a second time: a step that stays on the first row still loads it.
    EXPECT_EQ(loads->paths.size(), 2u);
}

TEST_F(LibrarianPresetsTabTest, DropsAreTakenOnlyWhileShownAndOfPresetFiles)
{
    MakePage();
    ASSERT_TRUE(page);
    const std::string file = WritePresetFile("drop/New One.varnbrevandel");
    m_folder.WriteFile("drop/notes.txt", "x");
    EXPECT_TRUE(page->QueryDropFiles(Files({file})));
    // One file that is no preset refuses the whole drop, although the same preset file was
    // accepted alone just above.
    EXPECT_FALSE(page->QueryDropFiles(Files({file, m_folder / "drop/notes.txt"})));
    EXPECT_FALSE(page->QueryDropFiles(Files({})));
    // A file that already belongs to the library is refused, even though it is a preset file.
    EXPECT_FALSE(page->QueryDropFiles(Files({PresetPath("Keys")})));
    // An empty drop gives 1, while the tests below get 0 for files that were taken in.
    EXPECT_EQ(page->DropFiles(Files({})), 1);
    page->SetVisible(false);
    // The same file was accepted while the tab was visible, so being hidden is the reason for this
    // refusal.
    EXPECT_FALSE(page->QueryDropFiles(Files({file})));
}

// The pointer is usually over a child of the tab when files are dropped, so the cell and the
// editor panel must pass both the question and the drop on to the tab.
TEST_F(LibrarianPresetsTabTest, FilesDroppedOnTheListOrTheEntryEditorAreTheTabs)
{
    MakePage();
    ASSERT_TRUE(page);
    const RCPtr<LListBox> column = browser->GetList()->GetColumn(0);
    int32_t shown = -1;
    column->GetItemControl(0, shown);
    // GetRowControl takes the index of a control, not of a row, so row 0 is translated first.
    const RCPtr<LListBoxItem> cell = column->GetRowControl(column->GetItemControlIndex(0));
    ASSERT_TRUE(cell) << "the first row has a cell";
    const RCPtr<LControl> editor = page->GetChildControl(WideString(u"zirazoEditPanel"));
    ASSERT_TRUE(editor);
    // The table holds plain pointers; the references above keep both controls alive. The queue is
    // not drained inside the loop, so no rebuild changes the rows between the two cases.
    const struct {
        const char* where;
        LControl* control;
        std::string name;
    } cases[] = {{"a row of the list", cell.Get(), "On The List"}, {"the entry editor", editor.Get(), "On The Editor"}};
    for (const auto& c : cases) {
        // Each case drops a file of its own name, as a second drop of the same one would clash
        // with the first.
        const std::string file = WritePresetFile("drop/" + c.name + ".varnbrevandel");
        EXPECT_TRUE(c.control->QueryDropFiles(Files({file}))) << c.where;
        EXPECT_EQ(c.control->DropFiles(Files({file})), 0) << c.where;
        EXPECT_GE(Find(Wide(c.name).GetConstBuffer()), 0) << c.where;
        m_folder.WriteFile("drop/notes.txt", "x");
        EXPECT_FALSE(c.control->QueryDropFiles(Files({m_folder / "drop/notes.txt"}))) << "the tab's refusal, " << c.where;
    }
}

TEST_F(LibrarianPresetsTabTest, TenDroppedFilesThreeClashingAnsweredNo)
{
    MakePage();
    ASSERT_TRUE(page);
    std::vector<std::string> files;
    for (int i = 1; i <= 7; ++i)
        files.push_back(WritePresetFile("drop/Dropped " + std::to_string(i) + ".varnbrevandel"));
    // These three need new names. keys and BASS differ from Keys and Bass in case alone, and the
    // third is a name of 25 letters.
    files.push_back(WritePresetFile("drop/keys.varnbrevandel"));
    files.push_back(WritePresetFile("drop/BASS.varnbrevandel"));
    files.push_back(WritePresetFile("drop/ABCDEFGHIJKLMNOPQRSTUVWXY.varnbrevandel"));
    const uint32_t before = library->GetCount();
    ASSERT_TRUE(page->QueryDropFiles(Files(files)));
    // Answering No is not a failure of the drop: the result is still 0 and the seven files without
    // a clash are imported.
    EXPECT_EQ(page->DropFiles(Files(files)), 0);
    EXPECT_EQ(library->GetCount(), before + 7);
    for (int i = 1; i <= 7; ++i)
        EXPECT_GE(Find(Wide("Dropped " + std::to_string(i)).GetConstBuffer()), 0);
    EXPECT_EQ(Find(u"ABCDEFGHIJKLMNOPQRSTUVWXY"), -1);
    // The question alone (the test application answers No); nothing after it.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{
        "Therre were 3 Varn Brevandel Zirazo Files that need new names before they can be imported.  You will be asked "
        "to rename each entry one by one.  Would you like to continue ? | Import Zirazo Files | 4"});
    // The library has the new entries at once, but the browser lists them after their notices are
    // delivered.
    Drain();
    EXPECT_EQ(browser->GetList()->GetItemCount(), int32_t(library->GetCount())) << "the browser shows them";
}

} // namespace
} // namespace KX::Testing
