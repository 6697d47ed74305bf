/*
 * Keeps the name box, the author box and the slot grid in step with one pack entry and with the
 * pack and preset libraries. SetEntry fills the controls and remembers the entry; no flag records
 * edits, which are found by comparing the controls with that entry. A save writes to the pack
 * library by name, and the library's notification brings the change back to OnPackModified.
 * Notifications of preset changes are applied to the slots on show, edited or not. Initialize has
 * to succeed first, because the other methods use the child controls without checking them.
 */
#include "Panel/UI/Librarian/LibraryPackEditPanel.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ChildBinding.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/PackSlots.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/UI/Librarian/LibrarianMessages.h"
#include "Panel/UI/Librarian/LibrarianNotifications.h"
#include "Panel/UI/EditorSectionPanel.h"

namespace KX {

namespace {

constexpr char kInitialize[] = "KX::LLibraryPackEditPanel::Initialize";
constexpr char kSource[] = "ZirazoEditor/Panel/UI/Librarian/LibraryPackEditPanel";

void SetupTextBox(LTextBox& box)
{
    box.SetMaxLength(LLibraryPackEditPanel::kMaxTextLength);
    box.SetAutoScroll(0, true);
}

} // namespace

HRESULT LLibraryPackEditPanel::Initialize()
{
    m_services = &TakeServices(*this, kInitialize);
    if (const HRESULT base = LPanel::Initialize(); Failed(base))
        return base;
    // m_handler is used below without a check, so the handler is made before the first
    // registration.
    CreateHandler();
    m_nameBox = RequireChild<LTextBox>(*this, u"libraryNameTextBox", {kInitialize, kSource, 37});
    m_loadButton = RequireChild<LEditorButton>(*this, u"loadOnHardwareButton", {kInitialize, kSource, 38});
    m_saveButton = RequireChild<LEditorButton>(*this, u"saveLibraryButton", {kInitialize, kSource, 39});
    m_authorBox = RequireChild<LTextBox>(*this, u"authorNameTextBox", {kInitialize, kSource, 40});
    m_banks = RequireChild<LLibraryBanksPanel>(*this, u"banksPanel", {kInitialize, kSource, 41});
    Listen(RCPtr<LControl>(m_nameBox.Get()), NID_TEXTBOX_TEXT_CHANGE, &LLibraryPackEditPanel::OnTextChanged);
    Listen(RCPtr<LControl>(m_loadButton.Get()), NID_LEFT_CLICK, &LLibraryPackEditPanel::OnLoadOnHardwareClicked);
    Listen(RCPtr<LControl>(m_authorBox.Get()), NID_TEXTBOX_TEXT_CHANGE, &LLibraryPackEditPanel::OnTextChanged);
    Listen(RCPtr<LControl>(m_saveButton.Get()), NID_LEFT_CLICK, &LLibraryPackEditPanel::OnSaveClicked);
    // A missing notification center is no error: the editor still works, but it does not follow
    // changes of that library.
    if (const RCPtr<LNotificationCenter> center = LFrameworkApp::GetNotificationCenter(kPackLibraryCenterName))
        m_handler->RegisterNotification(&LLibraryPackEditPanel::OnPackModified, RCPtr<LNotificationDistributor>(center.Get()),
                                        NID_ZIRAZO_LIBRARY_ENTRY_MODIFIED, 0);
    if (const RCPtr<LNotificationCenter> center = LFrameworkApp::GetNotificationCenter(kZirazoLibraryCenterName)) {
        const RCPtr<LNotificationDistributor> distributor(center.Get());
        m_handler->RegisterNotification(&LLibraryPackEditPanel::OnZirazoModified, distributor, NID_ZIRAZO_LIBRARY_ENTRY_MODIFIED, 0);
        // The handlers for removed and added presets read no payload and look through the whole
        // library, so the latest notice can stand for earlier ones. A rename carries its own pair
        // of names, which is why the registration above goes without this flag.
        m_handler->RegisterNotification(&LLibraryPackEditPanel::OnZirazoRemoved, distributor, NID_ZIRAZO_LIBRARY_ENTRY_REMOVED,
                                        LNotificationDistributor::kLatestPostedOnly);
        m_handler->RegisterNotification(&LLibraryPackEditPanel::OnZirazoAdded, distributor, NID_ZIRAZO_LIBRARY_ENTRY_ADDED,
                                        LNotificationDistributor::kLatestPostedOnly);
    }
    // A narrow editor scrolls sideways to its name and author boxes.
    SetAutoClientExtent(kAutoExtentX, 0, 0);
    SetupTextBox(*m_nameBox);
    SetupTextBox(*m_authorBox);
    return S_OK;
}

// An entry without a descriptor is treated like no entry at all. The argument may be m_entry
// itself, as OnPackModified passes it, so m_entry must not be cleared or replaced before the last
// use of entry.
HRESULT LLibraryPackEditPanel::SetEntry(const RCPtr<Entry>& entry)
{
    const ConstRCPtr<LPackDescriptor> descriptor = entry ? entry->GetDescriptor() : ConstRCPtr<LPackDescriptor>();
    if (descriptor) {
        m_authorBox->SetText(descriptor->GetAuthor());
        m_nameBox->SetText(entry->GetName());
        ShowFields(true);
        m_banks->SetBankZirazoNames(descriptor->GetZirazoNames());
    } else {
        // The grid keeps its last names here and is only hidden; the methods that read it back are
        // reached only with m_entry set.
        m_authorBox->SetText(Text());
        m_nameBox->SetText(Text());
        ShowFields(false);
    }
    SetEnabled(static_cast<bool>(descriptor));
    // Set before the slots are marked, because MarkMissingZirazos does nothing while m_entry is
    // empty.
    m_entry = descriptor ? entry : RCPtr<Entry>();
    // A pack from an older document may name presets the library lacks: its slots say so.
    MarkMissingZirazos();
    return S_OK;
}

// The load button is not in the list: it depends only on the state of the whole panel, which
// SetEntry sets. Save is switched on here together with the fields, and OnTextChanged applies
// MaySave's condition from the next change of text.
void LLibraryPackEditPanel::ShowFields(bool shown)
{
    for (LControl* control : {static_cast<LControl*>(m_authorBox.Get()), static_cast<LControl*>(m_nameBox.Get()),
                              static_cast<LControl*>(m_banks.Get()), static_cast<LControl*>(m_saveButton.Get())})
        control->SetEnabled(shown);
    m_banks->SetVisible(shown);
}

bool LLibraryPackEditPanel::MaySave() const
{
    const WideString name(m_nameBox->GetText());
    const RCPtr<LZirazoPackLibrary> packs = LibrarianLibraries::GetPackLibrary();
    const int32_t holder = packs ? packs->FindEntryByName(name) : -1;
    // The holder of the name is compared as an object, so the shown pack may keep its own name. If
    // the typed name is found at position 3, saving is allowed only when entry 3 is m_entry.
    // Without a library the holder is -1, and packs is not touched.
    const bool ownName = holder < 0 || (m_entry && packs->GetAt(uint32_t(holder)).Get() == m_entry.Get());
    return !name.IsEmpty() && !WideString(m_authorBox->GetText()).IsEmpty() && ownName;
}

int LLibraryPackEditPanel::OnTextChanged(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    m_saveButton->SetEnabled(MaySave());
    return 0;
}

int LLibraryPackEditPanel::OnSaveClicked(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    SaveShownPack();
    return 1;
}

// The library and m_entry are checked here for SaveEdits, which uses the library without a check
// of its own.
void LLibraryPackEditPanel::SaveShownPack()
{
    const RCPtr<LZirazoPackLibrary> packs = LibrarianLibraries::GetPackLibrary();
    if (!packs || !m_entry)
        return;
    // Looked up under the old name before the save, since the save may change that name. The entry
    // is then read back from the same position, which relies on modifying and renaming leaving the
    // pack in its place.
    const int32_t position = packs->FindEntryByName(m_entry->GetName());
    // The shown pack was removed meanwhile.
    if (position < 0)
        return;
    SaveEdits(*m_entry, WideString(m_nameBox->GetText()));
    m_entry = packs->GetAt(uint32_t(position));
}

bool LLibraryPackEditPanel::HasUnsavedEdits() const
{
    const RCPtr<LZirazoPackLibrary> packs = LibrarianLibraries::GetPackLibrary();
    const int32_t position = packs && m_entry ? packs->FindEntryByName(m_entry->GetName()) : -1;
    // The entry found under the name has to be the very object on show. When the pack is gone, or
    // another object now bears its name, there is nothing the edits could be compared with or
    // saved to.
    if (!m_entry || position < 0 || packs->GetAt(uint32_t(position)).Get() != m_entry.Get())
        return false;
    return !ShowsAsItIs(*m_entry);
}

// Works on any entry, not just m_entry, so that OnPackModified can compare the controls with the
// pack's earlier state too. A pack without a descriptor, or a grid that gives no names, counts as
// unchanged and so raises no question.
bool LLibraryPackEditPanel::ShowsAsItIs(const Entry& pack) const
{
    const ConstRCPtr<LPackDescriptor> stored = pack.GetDescriptor();
    if (!stored)
        return true;
    if (WideString(m_nameBox->GetText()) != pack.GetName() || WideString(m_authorBox->GetText()) != stored->GetAuthor())
        return false;
    WideStringArray shown;
    if (Failed(m_banks->GetBankZirazoNames(shown)))
        return true;
    const WideStringArray& names = stored->GetZirazoNames();
    if (shown.GetCount() != names.GetCount())
        return false;
    // Slots are compared by position: the same names in another order are an edit.
    for (uint32_t slot = 0; slot < shown.GetCount(); ++slot)
        if (*shown.GetAt(slot) != *names.GetAt(slot))
            return false;
    return true;
}

int LLibraryPackEditPanel::OnPackModified(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const auto* change = notification
        ? dynamic_cast<const LLibrarianEntryModifiedData<LPackDescriptor>*>(notification->GetPayload().Get())
        : nullptr;
    // Only a change of the object on show matters. The old entry is needed below to tell whether
    // the player had edited the pack before the change.
    if (change == nullptr || !m_entry || change->m_newEntry.Get() != m_entry.Get() || !change->m_oldEntry)
        return 1;
    // The library changes the shown pack itself too: a preset renamed or removed renames the
    // slots that held it. Unless the player has edited the pack, it is shown as it is now. Edits
    // stay on screen: the slots on show followed the same change (OnZirazoModified and
    // OnZirazoRemoved), so what a save writes agrees with the library either way.
    if (ShowsAsItIs(*change->m_oldEntry) || ShowsAsItIs(*m_entry))
        SetEntry(m_entry);
    return 1;
}

// Slots hold preset names only, so a preset modified under an unchanged name leaves them as they
// are.
int LLibraryPackEditPanel::OnZirazoModified(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const auto* change = notification
        ? dynamic_cast<const LLibrarianEntryModifiedData<LZirazoDescriptor>*>(notification->GetPayload().Get())
        : nullptr;
    if (change == nullptr || !change->m_oldEntry || !change->m_newEntry)
        return 1;
    const WideString oldName = change->m_oldEntry->GetName();
    const WideString newName = change->m_newEntry->GetName();
    if (!(oldName == newName))
        FollowLibrary([&](WideStringArray& names) { return PackSlots::RenameZirazo(names, oldName, newName); });
    return 1;
}

// Does not ask which preset was removed: every shown name that the library lacks gets the
// replacement. An empty replacement, as when there is no library, leaves the slots alone.
int LLibraryPackEditPanel::OnZirazoRemoved(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    const RCPtr<LZirazoLibrary> zirazos = LibrarianLibraries::GetZirazoLibrary();
    const WideString replacement = zirazos ? PackSlots::ReplacementName(*zirazos) : WideString();
    if (!replacement.IsEmpty())
        FollowLibrary([&](WideStringArray& names) { return PackSlots::ReplaceMissing(names, *zirazos, replacement); });
    return 1;
}

// The rule edits an array read from the grid and returns whether it changed anything. The marks
// are renewed in either case, since the library may have changed although the names did not.
template <class Rule>
void LLibraryPackEditPanel::FollowLibrary(Rule rule)
{
    WideStringArray names;
    if (!m_entry || Failed(m_banks->GetBankZirazoNames(names)))
        return;
    if (rule(names))
        m_banks->SetBankZirazoNames(names);
    MarkMissingZirazos();
}

// Has to run after each setting of the grid's names and after presets are added or removed,
// because both decide which slots name nothing. A slot is missing its preset when the lookup gives
// a negative position.
void LLibraryPackEditPanel::MarkMissingZirazos()
{
    const RCPtr<LZirazoLibrary> zirazos = LibrarianLibraries::GetZirazoLibrary();
    if (!m_entry || !zirazos)
        return;
    m_banks->MarkMissingZirazos([&](const WideString& name) { return zirazos->FindEntryByName(name) < 0; });
}

int LLibraryPackEditPanel::OnZirazoAdded(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    MarkMissingZirazos();
    return 1;
}

// Answering No returns true but leaves the edits in the controls, so HasUnsavedEdits stays true
// until the caller shows a pack through SetEntry.
bool LLibraryPackEditPanel::ResolveUnsavedEdits()
{
    if (!HasUnsavedEdits())
        return true;
    const WideString question = WideString::Format(u"The Library %s has unsaved changes. Would you like to save ?",
                                                   m_entry->GetName().GetConstBuffer());
    switch (ShowLibrarianMessage(*m_services, question, WideString(u"Save Changes"), Platform::MessageBoxType::kYesNoCancel)) {
    case Platform::MessageBoxResult::kYes:
        // What Save would refuse is kept for the player to put right.
        if (!MaySave())
            return false;
        SaveShownPack();
        return true;
    case Platform::MessageBoxResult::kNo:
        return true;
    // Any answer other than Yes or No keeps the pack and its edits on screen.
    default:
        return false;
    }
}

// The content is written first, under the name the library knows, and the rename comes last; the
// other way round, the old name would no longer lead to the pack. From "Live" to "Stage" this is
// ModifyEntry("Live") and then RenameEntry("Live", "Stage"). From "Live" to "LIVE" it is
// ModifyEntry("LIVE") alone.
void LLibraryPackEditPanel::SaveEdits(const Entry& shown, const WideString& typedName)
{
    const RCPtr<LZirazoPackLibrary> packs = LibrarianLibraries::GetPackLibrary();
    // A copy, because the name is still needed for the rename after the entry has been modified.
    const WideString current = shown.GetName();
    // A change of letter case only is made by the modification itself: the library's rename
    // refuses a name that it already holds in another case.
    const bool caseOnly = typedName.Compare(current, false) == 0;
    WideStringArray names;
    if (ShownNamesTheLibraryHolds(names))
        if (const RCPtr<LPackDescriptor> descriptor = LPackDescriptor::Create(WideString(m_authorBox->GetText()), names))
            packs->ModifyEntry(caseOnly && !typedName.IsEmpty() ? typedName : current, ConstRCPtr<LPackDescriptor>(descriptor));
    // An unchanged name also compares equal, so a save of author or slots alone makes no rename.
    if (!caseOnly)
        packs->RenameEntry(current, typedName);
}

// Replaced names go back into the grid as well, so that the screen shows what the save writes.
// Without a replacement name the slots are passed on as shown, and the result is still true.
bool LLibraryPackEditPanel::ShownNamesTheLibraryHolds(WideStringArray& names)
{
    if (Failed(m_banks->GetBankZirazoNames(names)))
        return false;
    const RCPtr<LZirazoLibrary> zirazos = LibrarianLibraries::GetZirazoLibrary();
    const WideString replacement = zirazos ? PackSlots::ReplacementName(*zirazos) : WideString();
    if (!replacement.IsEmpty() && PackSlots::ReplaceMissing(names, *zirazos, replacement)) {
        m_banks->SetBankZirazoNames(names);
        MarkMissingZirazos();
    }
    return true;
}

int LLibraryPackEditPanel::OnLoadOnHardwareClicked(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // The send reads the pack as the library holds it; unsaved edits are not part of it.
    if (m_entry && MaySendWithMissingZirazos())
        RequestSendZirazoPackToDevice(m_entry->GetName());
    return 1;
}

// Needs m_entry, which the click handler checks first. It looks at the stored descriptor and not
// at the grid, since the stored pack is what gets sent. Without a preset library or a descriptor
// nothing can be checked, and the send goes on without a question.
bool LLibraryPackEditPanel::MaySendWithMissingZirazos()
{
    const RCPtr<LZirazoLibrary> zirazos = LibrarianLibraries::GetZirazoLibrary();
    const ConstRCPtr<LPackDescriptor> descriptor = m_entry->GetDescriptor();
    if (!zirazos || !descriptor)
        return true;
    const std::vector<MissingPackSlot> missing = PackSlots::FindMissing(descriptor->GetZirazoNames(), *zirazos);
    if (missing.empty())
        return true;
    // A slot without its preset is left as the device holds it; the player decides whether the
    // others go.
    const WideString question = WideString::Format(u"These slots of the Library %s name Zirazos the library does not hold "
                                                   u"and will not be written:",
                                                   m_entry->GetName().GetConstBuffer())
                                + PackSlots::DescribeMissing(missing) + WideString(u"\n\nSend the other slots to the device?");
    return ShowLibrarianMessage(*m_services, question, WideString(u"Missing Zirazos"),
                                Platform::MessageBoxType::kYesNo | Platform::MessageBoxType::kIconWarning)
           == Platform::MessageBoxResult::kYes;
}

} // namespace KX
