/*
 * Builds the presets page from its skin and drives it for the tests, partly through its controls
 * and partly by handing ready-made notifications to the browser's handlers. A test prepares the
 * library, calls MakePage to fill page and browser, acts, and then reads the rows, the selection
 * or a log. Library changes are posted to queues, so Drain has to run before the browser shows
 * them. The listeners a test asks for are kept by the fixture, which unregisters them before it
 * closes the page.
 */
#pragma once
// The presets tab made from the shipped descriptor over the preset library of
// LibrarianPanelsTest, and what its tests do to it: search, tag picks, the favourites switch, a
// star on a row, a row selected or double-clicked, and the notifications that reach a listener.

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Control/EventParams.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/SkinIdentifier.h"
#include "KXFramework/Controls/List/CheckedListBox.h"
#include "KXFramework/Controls/Dropper.h"
#include "KXFramework/Controls/List/ListBoxItem.h"
#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "Panel/UI/Librarian/LibrarianNotifications.h"
#include "Panel/UI/Librarian/LibrarianZirazosPanel.h"

#include "tests/ZirazoEditor/Panel/UI/LibrarianPanelsTestSupport.h"

#include <string>
#include <vector>

namespace KX::Testing {

// The selections the browser reported, each as its entries' names.
class SelectionLog : public LNotificationClient {
public:
    // Adds one report per notification, also when the selection is empty, so a test can count how
    // often the browser spoke.
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        std::vector<std::string> names;
        // A payload of another type is logged as "?", so it cannot pass for an empty selection.
        if (const auto* selection = dynamic_cast<const LZirazoBrowserPanel::SelectionPayload*>(notification->GetPayload().Get()))
            for (uint32_t i = 0; i < selection->GetCount(); ++i)
                names.push_back(Narrow((*selection->GetAt(i))->GetName()));
        else
            names.push_back("?");
        reports.push_back(names);
    }
    // Returns the reports so far and leaves the log empty, so the next call gives just what came
    // after.
    std::vector<std::vector<std::string>> Take() { return std::exchange(reports, {}); }
    std::vector<std::vector<std::string>> reports;
};

// The preset files whose loading into the live editor was requested.
class LoadRequestLog : public LNotificationClient {
public:
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        // A foreign payload becomes "?", which matches no path and makes the comparison fail
        // visibly.
        const auto* data = dynamic_cast<const LoadZirazoFileInLiveEditorPayload*>(notification->GetPayload().Get());
        paths.push_back(data ? Narrow(data->path) : std::string("?"));
    }
    // Not emptied by reading: the paths add up in order of arrival until the end of the test.
    std::vector<std::string> paths;
};

// The library, the factory and the folder of preset files come from the base class; this one adds
// the page and what acts on it.
class LibrarianPresetsTest : public LibrarianPanelsTest {
protected:
    static constexpr RectT<double> kPageRect{0, 0, 1100, 620};

    void SetUp() override { ASSERT_GE(factory->Load(WideString(u"::"), 9), 0) << "the shipped descriptor"; }
    // The order matters: listeners go first, so closing the page reports to none of them, and the
    // drain comes last to deliver what is still waiting before the next test starts.
    void TearDown() override
    {
        for (const RCPtr<LNotificationClient>& client : m_clients)
            client->UnregisterAll();
        if (page)
            page->Close();
        Drain();
    }

    // The queues belong to the one notification manager, not to the fixture, so this delivers
    // whatever is posted there, whoever posted it.
    static void Drain() { LNotificationCenterManager::GetInstance()->ProcessAllQueues(false); }

    // The presets page of the descriptor, laid out at kPageRect, once the library's earlier
    // notices are delivered.
    void MakePage()
    {
        // Notices from preparing the library would otherwise reach the new browser later and add
        // to its rebuild count.
        Drain();
        const RCPtr<LSkinDescriptor> skin = LSkinDescriptor::Find(
            LSkinIdentifier::Intern(WideString(LLibrarianZirazosPanel::kSkinClassName), WideString(u"default")).Get());
        // A failed assertion leaves MakePage but not the test that called it. page and browser
        // then stay null, which is why tests check one of them right after the call.
        ASSERT_TRUE(skin) << "the presets page's skin";
        RCPtr<LControlDescriptor> descriptor(new LControlDescriptor(WideString(LLibrarianZirazosPanel::kSkinClassName),
            WideString(u"presets"), WideString(u"Test.Owner"), WideString(u"Plain")));
        descriptor->SetSkinDescriptor(skin);
        descriptor->SetLayout(FixedLayout(kPageRect.x, kPageRect.y, kPageRect.width, kPageRect.height));
        page = Make<LLibrarianZirazosPanel>(descriptor);
        ASSERT_TRUE(page);
        page->SetRect(kPageRect);
        // The browser is the page's own, not a second one, so what is done to it shows in the
        // page's entry editor as well.
        browser = page->GetBrowser();
    }

    // The name must be in the library: Find's -1 for an unknown one would turn into a huge index.
    void SetTags(const char16_t* name, std::initializer_list<uint8_t> tags)
    {
        const auto entry = library->GetAt(uint32_t(Find(name)));
        Array<uint8_t> numbers;
        for (const uint8_t tag : tags)
            numbers.Add(tag);
        // A descriptor is replaced as a whole, so path, author, notes and star are carried over
        // from the old one and just the tags differ.
        const ConstRCPtr<LZirazoDescriptor>& old = entry->GetDescriptor();
        ASSERT_GE(library->ModifyEntry(name, ConstRCPtr<LZirazoDescriptor>(LZirazoDescriptor::Create(
                      old->GetFilePath(), old->GetAuthor(), old->GetNotes(), numbers, old->IsFavourite()))), 0);
        Drain();
    }

    std::string Count() const { return Narrow(browser->GetCountLabel()->GetText()); }
    // Read from the first column from top to bottom, so the order is the one on screen, after any
    // search or sort.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int32_t row = 0; row < browser->GetList()->GetItemCount(); ++row)
            names.push_back(Narrow(browser->GetList()->GetItemText(0, row)));
        return names;
    }
    // The whole name must match, case included. The result is a row of the list as it stands now;
    // a search, sort or rebuild can make it stale.
    int32_t RowOf(const char16_t* name) const
    {
        const std::vector<std::string> names = Names();
        for (size_t row = 0; row < names.size(); ++row)
            if (names[row] == Narrow(WideString(name)))
                return int32_t(row);
        return -1;
    }
    // Asks the browser for the entries instead of reading the selected rows, so a test sees which
    // presets the browser means by them.
    std::vector<std::string> Selected() const
    {
        std::vector<std::string> names;
        const LZirazoBrowserPanel::Selection selection = browser->GetSelectedEntries();
        for (uint32_t i = 0; i < selection.GetCount(); ++i)
            names.push_back(Narrow((*selection.GetAt(i))->GetName()));
        return names;
    }
    // The first column is the one with check boxes, which serve as stars. The result is null if it
    // is a different kind of list.
    RCPtr<LCheckedListBox> FirstColumn() const
    {
        return RCPtr<LCheckedListBox>(dynamic_cast<LCheckedListBox*>(browser->GetList()->GetColumn(0).Get()));
    }

    // As typed: every change of the text reaches the browser.
    void Search(const char16_t* text) { browser->GetSearchBox()->SetText(WideString(text)); }
    // A pick of the tag's item in the filter's list.
    void CheckTag(int32_t number) { browser->GetTagFilter()->SetSelectedIndex(number - 1); }
    // The switch takes its state as a value from 0 to 1: fully on or fully off.
    void SetFavouritesSwitch(bool on) { browser->GetFavouritesSwitch()->SetNormalizedValue(on ? 1.0 : 0.0); }
    // The star of a row clicked: the first column reports the row and the box's new value.
    void StarRow(int32_t row, bool on)
    {
        RCPtr<LNotification> notification;
        LNotification::Create(notification, NID_ITEM_CHECK_CHANGE, ConstRCPtr<LRefCountedObject>(
            new LIndexedDataWithValueParam(RCPtr<LRefCountedObject>(), row, on ? 1.0 : 0.0)));
        // The handler is called directly with the column as sender, so the box itself is not
        // clicked. The row must be valid when this is called, as with RowOf just before.
        browser->OnFavouriteCheckChange(RCPtr<LNotificationDistributor>(FirstColumn().Get()), notification);
    }
    // The last argument drops the earlier selection, so this row is the one selected afterwards.
    void SelectRow(int32_t row) { browser->GetList()->SetSelectedIndex(row, -1, true); }
    void ClearSelection()
    {
        const RCPtr<LMultiColumnListBox>& list = browser->GetList();
        // The columns are lists of their own, each with its own selected rows, so all of them are
        // cleared.
        for (uint32_t index = 0; index < list->GetColumnCount(); ++index) {
            const RCPtr<LListBox> column = list->GetColumn(int32_t(index));
            for (const uint32_t row : column->GetSelectedIndexes())
                column->DeselectItem(int32_t(row));
        }
    }
    // A double click on the row's name cell, as the row control hands it to its list.
    void DoubleClickRow(int32_t row)
    {
        // The row is selected first, as the first of the two clicks would have done.
        SelectRow(row);
        const RCPtr<LListBox> column = browser->GetList()->GetColumn(0);
        int32_t shown = -1;
        column->GetItemControl(row, shown);
        // The row number is turned into the index of the control that shows it, since
        // GetRowControl counts controls.
        const RCPtr<LListBoxItem> cell = column->GetRowControl(column->GetItemControlIndex(row));
        ASSERT_TRUE(cell) << "row " << row << " has a cell";
        // Press and release both go to the cell, so the double click takes the usual way from
        // there to the list and the browser.
        cell->OnMouseDown(LMouseButtonParam::Create(MouseButtons::kLeft, {40, 6}, 0, 1, 1, 0));
        cell->OnMouseUp(LMouseButtonParam::Create(MouseButtons::kLeft, {40, 6}, 0, 0, 0, 0));
    }

    // The left-drag condition turning on over the first column: the names the dropper carries, and
    // the dropper closed again.
    std::vector<std::string> DraggedNames()
    {
        RCPtr<LItemConditionsParam> conditions(new LItemConditionsParam());
        // Just the current flags are set; the previous ones stay as constructed, so the browser
        // sees a drag that begins.
        conditions->m_currentConditions = int32_t(ControlConditions::kLeftDrag);
        conditions->m_pressPosition = {100, 60};
        RCPtr<LNotification> notification;
        LNotification::Create(notification, NID_ITEM_LEFT_DRAG_CONDITION_CHANGE, ConstRCPtr<LRefCountedObject>(conditions));
        browser->OnItemLeftDrag(RCPtr<LNotificationDistributor>(FirstColumn().Get()), notification);
        std::vector<std::string> names;
        // Counted down from the last child, because closing a dropper may take it out of the
        // children and move the later ones. Testing before subtracting lets the unsigned index
        // stop at 0.
        for (uint32_t i = browser->GetChildCount(); i-- > 0;)
            if (const RCPtr<LDropper> dropper{dynamic_cast<LDropper*>(browser->GetChildAt(i).Get())}) {
                if (const auto* payload = dynamic_cast<const LZirazoBrowserPanel::DragPayload*>(dropper->GetPayload().Get()))
                    for (uint32_t at = 0; at < payload->GetCount(); ++at)
                        names.push_back(Narrow((*payload->GetAt(at))->GetName()));
                dropper->Close();
            }
        // Empty if no dropper was shown, so a drag that did not start fails the comparison of
        // names.
        return names;
    }

    RCPtr<SelectionLog> ListenToSelection(LZirazoBrowserPanel& source)
    {
        RCPtr<SelectionLog> log(new SelectionLog());
        log->RegisterNotification(RCPtr<LNotificationDistributor>(&source), NID_SELECTION_CHANGE);
        // The second reference lets TearDown unregister the log even after the test has let go of
        // its own.
        m_clients.push_back(RCPtr<LNotificationClient>(log.Get()));
        return log;
    }
    RCPtr<LoadRequestLog> ListenToLoadRequests()
    {
        RCPtr<LoadRequestLog> log(new LoadRequestLog());
        // Load requests are sent through the application's notification center, so the log
        // registers there and not with the browser.
        log->RegisterNotification(RCPtr<LNotificationDistributor>(
            LNotificationCenterManager::GetInstance()->GetCenter(NotificationNameString(ApplicationCenterName)).Get()),
            VX21_LOAD_ZIRAZO_FILE_IN_LIVE_EDITOR_NOTIFICATION);
        m_clients.push_back(RCPtr<LNotificationClient>(log.Get()));
        return log;
    }
    static WideStringArray Files(const std::vector<std::string>& paths)
    {
        WideStringArray files;
        for (const std::string& path : paths)
            files.Add(Wide(path));
        return files;
    }

    // Both are null until MakePage has run, and the helpers that read the list use browser without
    // checking it.
    RCPtr<LLibrarianZirazosPanel> page;
    RCPtr<LZirazoBrowserPanel> browser;
    std::vector<RCPtr<LNotificationClient>> m_clients;
};

} // namespace KX::Testing
