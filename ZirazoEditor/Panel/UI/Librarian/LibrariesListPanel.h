#pragma once
// KX::LLibrariesListPanel ("ZirazoEditor.LibarianPanel.Libaries.LibariesListPanel"): the packs
// list of the packs tab. One list item per pack of the pack library, in the library's order, the
// pack entry itself being the item's text. It rebuilds itself on every added, modified or
// removed pack and tells its owner the selected pack by NID_SELECTION_CHANGE on its own
// distributor, sent only when the selected pack changed.

#include "KXFramework/Controls/List/ListBox.h"
#include "KXFramework/Controls/Panel.h"
#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"
#include "Panel/UI/ViewWithHandler.h"

namespace KX {

class LLibrariesListPanel : public LViewWithHandler<LLibrariesListPanel, LPanel> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.LibarianPanel.Libaries.LibariesListPanel";
    static constexpr char kQualifiedClassName[] = "KX::LLibrariesListPanel";
    using Entry = LZirazoPackLibrary::Entry;

    LLibrariesListPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    HRESULT Initialize() override;

    // The pack of the selected item; none without a selection.
    RCPtr<Entry> GetSelectedEntry();
    // Refills the list from the pack library and selects the entry (the same object), else the
    // first item. Sends NID_SELECTION_CHANGE when the selected pack is another than before; the
    // list box's own selection notifications are not forwarded meanwhile.
    void RebuildList(const Entry* entryToSelect);
    // Selects the entry's item (none when the list lacks it) without telling anyone.
    void SelectEntryQuietly(const Entry* entry);

    int OnListSelectionChanged(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnPackAddedOrModified(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnPackRemoved(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    const RCPtr<LListBox>& GetListBox() const noexcept { return m_listBox; }

protected:
    ~LLibrariesListPanel() override = default;

private:
    void SendSelection(const RCPtr<Entry>& entry);

    RCPtr<LListBox> m_listBox;
};

} // namespace KX
