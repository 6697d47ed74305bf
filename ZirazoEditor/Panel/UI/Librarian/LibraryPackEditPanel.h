#pragma once
// KX::LLibraryPackEditPanel ("ZirazoEditor.LibarianPanel.Libaries.LibaryEditPanel"): the pack
// editor of the packs tab. It shows the selected pack's name, author and 256 slots, saves
// changes of them back to the pack library, and asks for the stored pack to be sent to the
// instrument ("Load On Hardware"). Without a pack it is disabled, its boxes empty and its grid
// hidden.

#include "KXFramework/Controls/EditorButton.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Controls/TextBox.h"
#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"
#include "Panel/UI/Librarian/LibraryBanksPanel.h"
#include "Panel/UI/ViewWithHandler.h"

namespace KX {

class IApplicationServices;

class LLibraryPackEditPanel : public LViewWithHandler<LLibraryPackEditPanel, LPanel> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.LibarianPanel.Libaries.LibaryEditPanel";
    static constexpr char kQualifiedClassName[] = "KX::LLibraryPackEditPanel";
    // The longest pack name and author the boxes take; pack names are not preset names.
    static constexpr int32_t kMaxTextLength = 64;
    using Entry = LZirazoPackLibrary::Entry;

    LLibraryPackEditPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    HRESULT Initialize() override;

    // Shows the pack, or clears and disables the editor for none; 0. What the boxes and slots
    // held goes without a question (see ResolveUnsavedEdits).
    HRESULT SetEntry(const RCPtr<Entry>& entry);
    const RCPtr<Entry>& GetEntry() const noexcept { return m_entry; }

    // True when the name, the author or a slot differs from the shown pack as the library holds
    // it; false without a pack, or when the pack is no longer in the library.
    bool HasUnsavedEdits() const;
    // Asked before another pack is shown. With unsaved edits the question "Save Changes" (Yes,
    // No, Cancel): Yes saves them as Save does, No lets them go; true for both. False for Cancel,
    // and for Yes while the boxes hold a name or author that Save refuses: the pack stays shown
    // with its edits. True at once without unsaved edits.
    bool ResolveUnsavedEdits();

    int OnTextChanged(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnSaveClicked(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnLoadOnHardwareClicked(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    // A change of the shown pack in the pack library, made by the library or by this editor's save.
    int OnPackModified(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    // A preset renamed or removed in the preset library: the slots on show follow it as the stored
    // packs do, whatever the player has edited, so that a save never brings an old name back.
    int OnZirazoModified(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnZirazoRemoved(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    // A preset added may be one a slot named in vain.
    int OnZirazoAdded(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    const RCPtr<LTextBox>& GetNameTextBox() const noexcept { return m_nameBox; }
    const RCPtr<LTextBox>& GetAuthorTextBox() const noexcept { return m_authorBox; }
    const RCPtr<LEditorButton>& GetSaveButton() const noexcept { return m_saveButton; }
    const RCPtr<LEditorButton>& GetLoadOnHardwareButton() const noexcept { return m_loadButton; }
    const RCPtr<LLibraryBanksPanel>& GetBanksPanel() const noexcept { return m_banks; }

protected:
    ~LLibraryPackEditPanel() override = default;

private:
    void ShowFields(bool shown);
    // Whether the boxes and slots show that pack's name, author and slots.
    bool ShowsAsItIs(const Entry& pack) const;
    // Save's condition: a name and an author, the name no other pack's.
    bool MaySave() const;
    // Save: the edits into the library, the shown pack followed to its new name.
    void SaveShownPack();
    // Writes the author and the slots under the pack's name, then gives the pack the typed name.
    void SaveEdits(const Entry& shown, const WideString& typedName);
    // The slots on show with every name the preset library lacks replaced as the stored packs
    // replace it; false when the grid gave no names.
    bool ShownNamesTheLibraryHolds(WideStringArray& names);
    // The slots on show changed by a rule of PackSlots; the grid is set again only on a change.
    template <class Rule>
    void FollowLibrary(Rule rule);
    // With slots of the stored pack naming no preset, the question whether to send the others.
    bool MaySendWithMissingZirazos();
    // The slots on show that name a preset the library does not hold (a pack from an older
    // document) say so, slot by slot; a save puts the library's first preset there.
    void MarkMissingZirazos();

    RCPtr<LTextBox> m_nameBox;
    RCPtr<LEditorButton> m_loadButton;
    RCPtr<LEditorButton> m_saveButton;
    RCPtr<LTextBox> m_authorBox;
    RCPtr<LLibraryBanksPanel> m_banks;
    RCPtr<Entry> m_entry;
    // The application's services the main control hands down; taken first in Initialize.
    IApplicationServices* m_services = nullptr;
};

} // namespace KX
