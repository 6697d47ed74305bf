/*
 * Shows the packs of the pack library in a list box and tells the panel's listeners when another
 * pack is selected. Entries added, modified or removed in the library lead to RebuildList, which
 * refills the list quietly and sends a notification only if the selected entry differs afterwards.
 * A change made in the list box itself arrives through OnListSelectionChanged. The rows hold the
 * entry objects themselves, so packs are matched by address and not by name.
 */
#include "Panel/UI/Librarian/LibrariesListPanel.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ChildBinding.h"
#include "KXFramework/Notification/AutoNotificationDisabler.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"

namespace KX {

namespace {

constexpr char kInitialize[] = "KX::LLibrariesListPanel::Initialize";
constexpr char kSource[] = "ZirazoEditor/Panel/UI/Librarian/LibrariesListPanel";

} // namespace

HRESULT LLibrariesListPanel::Initialize()
{
    if (const HRESULT base = LPanel::Initialize(); Failed(base))
        return base;
    CreateHandler();
    m_listBox = RequireChild<LListBox>(*this, u"librariesListBox", {kInitialize, kSource, 38});
    Listen(RCPtr<LControl>(m_listBox.Get()), NID_SELECTION_CHANGE, &LLibrariesListPanel::OnListSelectionChanged);
    // Without the center the list is still filled below, but it does not follow later changes of
    // the library.
    if (const RCPtr<LNotificationCenter> center = LFrameworkApp::GetNotificationCenter(kPackLibraryCenterName)) {
        const RCPtr<LNotificationDistributor> packs(center.Get());
        m_handler->RegisterNotification(&LLibrariesListPanel::OnPackAddedOrModified, packs, NID_ZIRAZO_LIBRARY_ENTRY_MODIFIED, 0);
        m_handler->RegisterNotification(&LLibrariesListPanel::OnPackAddedOrModified, packs, NID_ZIRAZO_LIBRARY_ENTRY_ADDED, 0);
        m_handler->RegisterNotification(&LLibrariesListPanel::OnPackRemoved, packs, NID_ZIRAZO_LIBRARY_ENTRY_REMOVED, 0);
    }
    // Nothing is selected before this first fill, so a library with packs gets its first row
    // selected and that selection is announced.
    RebuildList(nullptr);
    return S_OK;
}

RCPtr<LLibrariesListPanel::Entry> LLibrariesListPanel::GetSelectedEntry()
{
    if (!m_listBox)
        return {};
    const std::vector<uint32_t>& selected = m_listBox->GetSelectedIndexes();
    // The index is checked against the item count before it is used; an empty result stands for no
    // selection.
    if (selected.empty() || int32_t(selected.front()) >= m_listBox->GetItemCount())
        return {};
    return RCPtr<Entry>(dynamic_cast<Entry*>(m_listBox->GetItem(int32_t(selected.front())).text.Get()));
}

void LLibrariesListPanel::RebuildList(const Entry* entryToSelect)
{
    if (!m_listBox)
        return;
    // The counted reference keeps the old entry alive while the rows are removed, so its address
    // cannot pass to a new object and the comparison at the end stays reliable.
    const RCPtr<Entry> before = GetSelectedEntry();
    {
        // The block ends before that comparison, which restores the list box's notifications.
        // Inside it, emptying and refilling the list must not reach the listeners as selections of
        // the player.
        CAutoNotificationDisabler<LLibrariesListPanel> quiet(m_handler, RCPtr<LNotificationDistributor>(m_listBox.Get()),
                                                             NID_SELECTION_CHANGE);
        m_listBox->RemoveAllItems();
        // Row 0 is the fallback when entryToSelect is null or no longer in the library.
        int32_t toSelect = 0;
        if (const RCPtr<LZirazoPackLibrary> packs = LibrarianLibraries::GetPackLibrary())
            for (uint32_t position = 0; position < packs->GetCount(); ++position) {
                const RCPtr<Entry> entry = packs->GetAt(position);
                if (!entry)
                    continue;
                // The returned index is used for the selection because null entries are skipped.
                // With entries at positions 0 and 2 and null at 1, the entry at position 2 lands
                // in row 1.
                const int32_t index = m_listBox->InsertItem(m_listBox->GetItemCount(), RCPtr<LRefCountedObject>(entry.Get()));
                if (entry.Get() == entryToSelect && index >= 0)
                    toSelect = index;
            }
        // False for an empty list, where 0 is not below 0, so no row is selected.
        if (toSelect < m_listBox->GetItemCount())
            m_listBox->SetSelectedIndex(toSelect, -1, true);
    }
    // Told once the list box's own notifications are back: the owner may answer by selecting
    // another item quietly (a pack whose edits stay), which takes them out again.
    const RCPtr<Entry> after = GetSelectedEntry();
    if (after.Get() != before.Get())
        SendSelection(after);
}

void LLibrariesListPanel::SelectEntryQuietly(const Entry* entry)
{
    if (!m_listBox)
        return;
    CAutoNotificationDisabler<LLibrariesListPanel> quiet(m_handler, RCPtr<LNotificationDistributor>(m_listBox.Get()),
                                                         NID_SELECTION_CHANGE);
    // Compares addresses; an entry that has no row leaves the selection as it was.
    for (int32_t index = 0; index < m_listBox->GetItemCount(); ++index)
        if (m_listBox->GetItem(index).text.Get() == static_cast<const LRefCountedObject*>(entry)) {
            m_listBox->SetSelectedIndex(index, -1, true);
            return;
        }
}

void LLibrariesListPanel::SendSelection(const RCPtr<Entry>& entry)
{
    SendControlNotification(NID_SELECTION_CHANGE, ConstRCPtr<LRefCountedObject>(entry.Get()));
}

int LLibrariesListPanel::OnListSelectionChanged(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // With no row selected the payload is a null entry, so listeners have to expect one.
    SendSelection(GetSelectedEntry());
    return 0;
}

int LLibrariesListPanel::OnPackAddedOrModified(const RCPtr<LNotificationDistributor>&,
                                               const RCPtr<LNotification>& notification)
{
    // An addition carries the new entry, which becomes the selection; a modification its
    // before-and-after pair. A pack is modified in place, so the selected pack stays selected:
    // a save, made from the editor or on leaving a pack, never moves the player to another.
    const auto* added = notification ? dynamic_cast<const Entry*>(notification->GetPayload().Get()) : nullptr;
    const RCPtr<Entry> selected = GetSelectedEntry();
    // Both pointers stay valid through the rebuild: the notification holds the added entry, and
    // the local reference holds the selected one.
    RebuildList(added != nullptr ? added : selected.Get());
    return 1;
}

int LLibrariesListPanel::OnPackRemoved(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // Null selects the first row, whichever pack was selected before. Listeners hear of it only if
    // that row holds a different entry from the one selected until now.
    RebuildList(nullptr);
    return 1;
}

} // namespace KX
