/*
 * Shows the selected library preset in text boxes and a tags panel, and writes the player's edits
 * back to the preset library. A selection arrives through SetEntries, which fills the fields and
 * keeps the entries in m_entries; the validation, tags and Save handlers pass through ApplyEdits,
 * which stores the fields, renames the entry if needed and replaces the shown entry with the
 * library's own. A refused or clashing name, a missing file and a failed store each have their own
 * way back to the stored values. Handlers act on m_entries, so code that fills the boxes switches
 * them off with QuietFields first. Initialize must have run before the rest, since it provides the
 * services, the handler and the child controls.
 */
#include "Panel/UI/Librarian/LibraryZirazoEntryEditorPanel.h"

#include "KXFramework/ControlBase/Control/ChildBinding.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/Controls/Dialog.h"
#include "KXFramework/Controls/List/ListBox.h"
#include "KXFramework/Notification/AutoNotificationDisabler.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/ZirazoEntryOperations.h"
#include "Panel/UI/DeviceView.h"
#include "Panel/UI/DriverCommon/MainControl.h"
#include "Panel/UI/Librarian/DialogWithServices.h"
#include "Panel/UI/Librarian/LibrarianMessages.h"
#include "Panel/UI/Librarian/LibrarianNotifications.h"
#include "Panel/UI/Librarian/RenameImportFileDialog.h"
#include "Panel/UI/Librarian/SaveToLibraryDialog.h"
#include "Panel/UI/EditorSectionPanel.h"

#include <algorithm>
#include <optional>

namespace KX {

namespace {

constexpr char kInitialize[] = "KX::LLibraryZirazoEntryEditorPanel::Initialize";
constexpr char kSource[] = "LibraryZirazoEntryEditorPanel";

using Panel = LLibraryZirazoEntryEditorPanel;
using Disabler = CAutoNotificationDisabler<Panel>;

// The four field handlers switched off for as long as the object lives.
class QuietFields {
public:
    // The control and notification pairs here must match those registered in Initialize, otherwise
    // the handler that was meant to be silent still runs. The disablers end with the object, so
    // callers put it in a block of its own when the handlers must be back on before the next step.
    QuietFields(const RCPtr<LNotificationHandler<Panel>>& handler, const RCPtr<LTextBox>& name,
                const RCPtr<LTextBox>& author, const RCPtr<LTextBox>& notes, const RCPtr<LControl>& tags)
        : m_name(std::in_place, handler, Distributor(name), NID_TEXTBOX_VALIDATED),
          m_author(std::in_place, handler, Distributor(author), NID_TEXTBOX_VALIDATED),
          m_notes(std::in_place, handler, Distributor(notes), NID_TEXTBOX_VALIDATED),
          m_tags(std::in_place, handler, Distributor(tags), NID_SELECTION_CHANGE)
    {
    }

private:
    template <class C>
    static RCPtr<LNotificationDistributor> Distributor(const RCPtr<C>& control)
    {
        // Built from the raw pointer just as the registration in Initialize does, so both name the
        // same distributor object.
        return RCPtr<LNotificationDistributor>(control.Get());
    }
    std::optional<Disabler> m_name, m_author, m_notes, m_tags;
};

// Serves both to detect an edited field and to find a clashing name, so the two tests agree on
// when texts are the same.
bool ExactlyEqual(const WideString& a, const WideString& b) { return a.Compare(b, true) == 0; }

} // namespace

// The result holds 66 characters: 26 small letters, 26 capitals, the space, 10 digits and the
// three marks. Accented letters, dots and slashes are not among them.
WideString LLibraryZirazoEntryEditorPanel::GetZirazoNameCharacters()
{
    const WideString lower(u"abcdefghijklmnopqrstuvwxyz");
    return lower + lower.ToUpper() + u" " + u"0123456789" + u"_-'";
}

// Puts the length limit and the character set on the box it is given, so another box for preset
// names can get the same rules. A null box gives E_INVALIDARG.
HRESULT LLibraryZirazoEntryEditorPanel::SetupNameTextBox(const RCPtr<LTextBox>& textBox)
{
    if (!textBox)
        return E_INVALIDARG;
    textBox->SetMaxLength(static_cast<int32_t>(kZirazoNameMaxLength));
    textBox->SetCharacterFilter(GetZirazoNameCharacters(), true);
    return S_OK;
}

// Month first and without leading zeros: 5 March 2021 gives "3.5.2021".
WideString LLibraryZirazoEntryEditorPanel::FormatFileDate(const FileDateTime& time)
{
    return WideString::Format(u"%d.%d.%d", time.month, time.day, time.year);
}

HRESULT LLibraryZirazoEntryEditorPanel::Initialize()
{
    // Later dialogs and messages dereference m_services without a test, so it is set before
    // anything here can fail or notify.
    m_services = &TakeServices(*this, kInitialize);
    if (const HRESULT base = LPanel::Initialize(); Failed(base))
        return base;
    // The handler has to exist before the registrations below, and before any QuietFields is built
    // on it.
    CreateHandler();
    m_toolbar = RequireChild<LControl>(*this, u"toolbarPanel", {kInitialize, kSource, 40});
    m_nameBox = RequireChild<LTextBox>(*this, u"zirazoNameTextBox", {kInitialize, kSource, 41});
    m_authorBox = RequireChild<LTextBox>(*this, u"authorTextBox", {kInitialize, kSource, 42});
    m_dateBox = RequireChild<LTextBox>(*this, u"dateTextBox", {kInitialize, kSource, 43});
    m_notesBox = RequireChild<LTextBox>(*this, u"notesTextBox", {kInitialize, kSource, 44});
    m_tags = RequireChild<LZirazoTagsEditorPanel>(*this, u"tagsEditPanel", {kInitialize, kSource, 45});
    // The four buttons are children of the toolbar, not of this panel, so the toolbar is looked up
    // before them.
    m_addButton = RequireChild<LButton>(*m_toolbar, u"addNewZirazoButton", {kInitialize, kSource, 48});
    m_removeButton = RequireChild<LButton>(*m_toolbar, u"removeZirazoButton", {kInitialize, kSource, 49});
    m_loadButton = RequireChild<LButton>(*m_toolbar, u"loadZirazoToEditorButton", {kInitialize, kSource, 50});
    m_saveButton = RequireChild<LButton>(*m_toolbar, u"modifyZirazoButton", {kInitialize, kSource, 51});
    const auto listen = [this](const RCPtr<LControl>& source, const WideChar* name, auto handler) {
        m_handler->RegisterNotification(handler, RCPtr<LNotificationDistributor>(source.Get()), name, 0);
    };
    // The first four registrations are the ones QuietFields switches off; a new editable field
    // needs an entry in both places. The button clicks stay on throughout.
    listen(RCPtr<LControl>(m_nameBox.Get()), NID_TEXTBOX_VALIDATED, &Panel::OnNameValidated);
    listen(RCPtr<LControl>(m_authorBox.Get()), NID_TEXTBOX_VALIDATED, &Panel::OnAuthorValidated);
    listen(RCPtr<LControl>(m_notesBox.Get()), NID_TEXTBOX_VALIDATED, &Panel::OnNotesValidated);
    listen(RCPtr<LControl>(m_tags.Get()), NID_SELECTION_CHANGE, &Panel::OnTagsChanged);
    listen(RCPtr<LControl>(m_addButton.Get()), NID_LEFT_CLICK, &Panel::OnAdd);
    listen(RCPtr<LControl>(m_removeButton.Get()), NID_LEFT_CLICK, &Panel::OnRemove);
    listen(RCPtr<LControl>(m_loadButton.Get()), NID_LEFT_CLICK, &Panel::OnLoad);
    listen(RCPtr<LControl>(m_saveButton.Get()), NID_LEFT_CLICK, &Panel::OnSave);
    SetupNameTextBox(m_nameBox);
    // The date comes from the preset's file and is never written back, so it has no handler and
    // takes no typing.
    m_dateBox->SetReadOnly(true);
    // Notes run past the box's width: it scrolls sideways to keep the caret in view.
    m_notesBox->SetAutoScroll(0, true);
    return S_OK;
}

// Carries out the focus request left by ResolveNameClash, once. The flag is cleared before the
// focus moves, so an idle call arriving meanwhile does not repeat it, and the idle notifications
// are stopped when the work is done.
void LLibraryZirazoEntryEditorPanel::OnIdle()
{
    LPanel::OnIdle();
    if (!m_focusNameOnIdle)
        return;
    m_focusNameOnIdle = false;
    if (m_nameBox)
        m_nameBox->SetFocus(true);
    StopIdleNotifications();
}

// Handles three cases: nothing selected, several entries, or one. Only a single entry can be
// edited; several are kept just so that OnRemove can remove them together. The argument must not
// be m_entries itself, because ClearFields empties that list before the argument is stored.
void LLibraryZirazoEntryEditorPanel::SetEntries(const Entries& entries)
{
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    if (entries.empty()) {
        ClearFields(u"No Selected Zirazo");
        m_entries.clear();
        return;
    }
    if (entries.size() > 1) {
        ClearFields(u"Multiple Zirazos Selected");
        bool removable = true;
        // Position 0 is the init preset, which must stay. A selection at positions 0 and 3
        // therefore turns removal off, while one at 2 and 3 leaves it on; the first hit settles
        // it.
        for (const ConstRCPtr<Entry>& entry : entries)
            if (entry && library && library->FindEntryByName(entry->GetName()) == 0) {
                removable = false;
                break;
            }
        m_removeButton->SetEnabled(removable);
        m_nameBox->SetEnabled(removable);
        // Stored after ClearFields, which has just emptied the list.
        m_entries = entries;
        return;
    }
    const ConstRCPtr<Entry>& entry = entries.front();
    const ConstRCPtr<LZirazoDescriptor> descriptor = entry ? entry->GetDescriptor() : ConstRCPtr<LZirazoDescriptor>();
    // A null entry counts as no selection. ShowStoredEntry relies on this when the library no
    // longer finds the name it looks for.
    if (!descriptor) {
        ClearFields(u"No Selected Zirazo");
        m_entries.clear();
        return;
    }
    FileDateTime written;
    if (GetFileModificationTime(descriptor->GetFilePath(), written) == S_OK)
        m_dateBox->SetText(FormatFileDate(written));
    {
        // While the boxes are being filled, m_entries still names the previous preset. A handler
        // running in between would compare the new texts with the old entry and store them under
        // it.
        QuietFields quiet(m_handler, m_nameBox, m_authorBox, m_notesBox, RCPtr<LControl>(m_tags.Get()));
        m_nameBox->SetText(entry->GetName());
        m_authorBox->SetText(descriptor->GetAuthor());
        m_notesBox->SetText(descriptor->GetNotes());
        m_entries = entries;
        for (LControl* control : {static_cast<LControl*>(m_nameBox.Get()), static_cast<LControl*>(m_tags.Get()),
                                  static_cast<LControl*>(m_authorBox.Get()), static_cast<LControl*>(m_loadButton.Get()),
                                  static_cast<LControl*>(m_notesBox.Get()), static_cast<LControl*>(m_saveButton.Get())})
            control->SetEnabled(true);
        // The first entry, the init preset, keeps its name and author and stays in the library.
        const bool removable = library && library->FindEntryByName(entry->GetName()) > 0;
        // A negative position, meaning the library does not find the name, fails the test just as
        // position 0 does. This narrows what the loop above has enabled, so it has to come after
        // it.
        m_removeButton->SetEnabled(removable);
        m_nameBox->SetEnabled(removable);
        m_authorBox->SetEnabled(removable);
        m_tags->SetTags(descriptor->GetTags());
    }
}

void LLibraryZirazoEntryEditorPanel::ClearFields(const WideChar* message)
{
    // The entries shown until now are let go first, and the boxes are filled and disabled with
    // their handlers off: disabling the box that has the focus moves the focus on, which validates
    // the box, and its message ("No Selected Zirazo") or author ("-") must never be taken as an
    // edit of the preset shown before.
    m_entries.clear();
    // The scope covers the disabling loop at the end as well as the texts, since that loop is what
    // can move the focus.
    QuietFields quiet(m_handler, m_nameBox, m_authorBox, m_notesBox, RCPtr<LControl>(m_tags.Get()));
    m_nameBox->SetText(message);
    m_authorBox->SetText(u"-");
    // Nothing of a preset no longer shown stays: its notes, date and tags would read as the
    // selection's.
    m_notesBox->SetText(WideString());
    m_dateBox->SetText(WideString());
    m_tags->SetTags(ZirazoTags());
    for (LControl* control : {static_cast<LControl*>(m_nameBox.Get()), static_cast<LControl*>(m_tags.Get()),
                              static_cast<LControl*>(m_authorBox.Get()), static_cast<LControl*>(m_loadButton.Get()),
                              static_cast<LControl*>(m_notesBox.Get()), static_cast<LControl*>(m_saveButton.Get())})
        control->SetEnabled(false);
}

// Gathers author, notes and tags from the controls as they stand now. The favourite mark has no
// control here, so it is carried over from the single shown entry; without that, each edit would
// reset it to false.
RCPtr<LZirazoDescriptor> LLibraryZirazoEntryEditorPanel::EditedDescriptor(const WideString& filePath) const
{
    const bool favourite = m_entries.size() == 1 && m_entries[0] && m_entries[0]->GetDescriptor()
                           && m_entries[0]->GetDescriptor()->IsFavourite();
    return LZirazoDescriptor::Create(filePath, m_authorBox->GetText(), m_notesBox->GetText(), m_tags->GetTags(), favourite);
}

// Takes the position that ModifyEntry or RenameEntry returned and keeps the library's current
// object for it, leaving the boxes alone. ApplyEdits and ResolveNameClash compare entries by
// address, so an outdated object here would look like another preset. Without a library the list
// holds one null entry, which is why the handlers test m_entries[0] too.
void LLibraryZirazoEntryEditorPanel::ShowLibraryEntry(int32_t position)
{
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    m_entries = {library ? ConstRCPtr<Entry>(library->GetAt(uint32_t(position))) : ConstRCPtr<Entry>()};
}

// Stores all the fields at once, whichever one was edited. A name that another entry holds exactly
// goes to the dialog before anything is stored; otherwise the fields are modified first and the
// name changed after. Without exactly one shown entry, or without a library, nothing happens.
void LLibraryZirazoEntryEditorPanel::ApplyEdits()
{
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    if (m_entries.size() != 1 || !m_entries[0] || !m_entries[0]->GetDescriptor() || !library)
        return;
    // A reference of its own: the failure paths below replace m_entries through SetEntries and
    // still need this entry's name for their message.
    const ConstRCPtr<Entry> entry = m_entries[0];
    const WideString name = m_nameBox->GetText();
    // The shown entry is skipped by address, so keeping its own name is no clash.
    for (uint32_t i = 0; i < library->GetCount(); ++i) {
        const RCPtr<Entry> other = library->GetAt(i);
        if (other && other.Get() != entry.Get() && ExactlyEqual(other->GetName(), name)) {
            ResolveNameClash(name);
            return;
        }
    }
    // The entry is still found under its stored name at this point, so the rename has to follow.
    // Results of zero or more are positions in the library, negative ones are errors; an edit that
    // leaves the name alone keeps the position ModifyEntry gave.
    int32_t result = library->ModifyEntry(entry->GetName(), EditedDescriptor(entry->GetDescriptor()->GetFilePath()));
    if (result >= 0 && !ExactlyEqual(name, entry->GetName()))
        result = library->RenameEntry(entry->GetName(), name);
    if (result >= 0) {
        ShowLibraryEntry(result);
        return;
    }
    // The missing file is looked for before the error code is read, so the player hears of it
    // whatever code the library returned. As below, the stored values are put back before the
    // message opens.
    const WideString file = entry->GetDescriptor()->GetFilePath();
    if (!FileExists(file)) {
        ShowStoredEntry(entry->GetName());
        TellZirazoFileMissing(entry->GetName(), file);
        return;
    }
    // A name the library refuses (another preset's in other letters, or none) is not kept in the
    // box, where every later click would offer it again: the stored name comes back, and a clash
    // is told.
    if (result == E_INVALIDARG) {
        RefuseName(name);
        return;
    }
    // Not stored: the boxes and tags show the entry as it is kept (before the message takes the
    // focus, which would validate the box again), and the player is told.
    ShowStoredEntry(entry->GetName());
    TellZirazoNotSaved(*m_services, entry->GetName(), result);
}

// Refills all the fields from the library, dropping what was typed. If the name is not found, or
// there is no library, SetEntries receives a null entry and shows that nothing is selected.
void LLibraryZirazoEntryEditorPanel::ShowStoredEntry(const WideString& name)
{
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    const int32_t stored = library ? library->FindEntryByName(name) : -1;
    SetEntries({stored >= 0 ? ConstRCPtr<Entry>(library->GetAt(uint32_t(stored))) : ConstRCPtr<Entry>()});
}

void LLibraryZirazoEntryEditorPanel::TellZirazoFileMissing(const WideString& name, const WideString& file)
{
    ShowLibrarianMessage(*m_services,
                         WideString::Format(u"The changes to the Zirazo %s could not be saved: its file %s no longer exists. "
                                            u"The Zirazo is left as it was.",
                                            name.GetConstBuffer(), file.GetConstBuffer()),
                         u"Error Saving Zirazo", Platform::MessageBoxType::kIconError);
}

// Lets the player settle a name that another preset already has. On OK, the shown entry must be
// the one found under the dialog's name; then the remaining edits are stored too, since ApplyEdits
// returned before storing them. Any other outcome restores the old name and asks for the focus
// back.
void LLibraryZirazoEntryEditorPanel::ResolveNameClash(const WideString& name)
{
    // The modal dialog can take the focus from a box and so validate it, which leads through
    // ApplyEdits back here. The flag keeps a second dialog from opening over the first.
    if (m_busy)
        return;
    m_busy = true;
    const ConstRCPtr<Entry> entry = m_entries[0];
    const RCPtr<LDialog> made = CreateDialogWithServices<LRenameImportFileDialog>(kRenameImportFileDialogName, true, *m_services);
    const RCPtr<LRenameImportFileDialog> dialog(dynamic_cast<LRenameImportFileDialog*>(made.Get()));
    // Starting from Cancel means that a dialog that could not be made ends in the restoring
    // branch, and that the null pointer is not used for the lookup below.
    int32_t result = DialogResults::kCancel;
    if (dialog) {
        dialog->SetRenameEntry(name, entry->GetName());
        result = dialog->ShowModal();
    }
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    // Cancel, a missing library and an unknown name all become negative here, so a single test
    // separates them from success.
    const int32_t found = result == DialogResults::kOk && library ? library->FindEntryByName(dialog->GetName()) : -1;
    // Only the shown entry under its new name takes the edits; a cancelled or failed dialog puts
    // the old name back.
    if (found >= 0 && library->GetAt(uint32_t(found)).Get() == entry.Get()) {
        // The box shows the name the dialog kept, not the one typed over the other preset's:
        // otherwise the next validation would ask about that name again.
        {
            QuietFields quiet(m_handler, m_nameBox, m_authorBox, m_notesBox, RCPtr<LControl>(m_tags.Get()));
            m_nameBox->SetText(entry->GetName());
        }
        // The name is read from the entry again after the dialog, because the edits must go to the
        // entry under the name it has now.
        const int32_t modified =
            library->ModifyEntry(entry->GetName(), EditedDescriptor(entry->GetDescriptor()->GetFilePath()));
        if (modified >= 0)
            ShowLibraryEntry(modified);
        else
            TellZirazoNotSaved(*m_services, entry->GetName(), modified);
    } else {
        {
            QuietFields quiet(m_handler, m_nameBox, m_authorBox, m_notesBox, RCPtr<LControl>(m_tags.Get()));
            m_nameBox->SetText(entry->GetName());
        }
        // The focus is left to OnIdle instead of being moved here, where a validation may still be
        // in progress.
        m_focusNameOnIdle = true;
        StartIdleNotifications();
    }
    // Every path past the guard must reach this line; an early return added above would leave
    // later clashes unanswered.
    m_busy = false;
}

// Puts the stored name back quietly, before a message can take the focus and validate the refused
// one again. With "Lead" in the library, typing "lead" for another preset brings the message; a
// name that matches no entry, such as an empty one, is replaced without a word.
void LLibraryZirazoEntryEditorPanel::RefuseName(const WideString& name)
{
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    const ConstRCPtr<Entry> entry = m_entries[0];
    {
        QuietFields quiet(m_handler, m_nameBox, m_authorBox, m_notesBox, RCPtr<LControl>(m_tags.Get()));
        m_nameBox->SetText(entry->GetName());
    }
    const int32_t other = library ? library->FindEntryByName(name) : -1;
    // The address test leaves out the shown entry itself, which the lookup may find under its own
    // name.
    if (other >= 0 && library->GetAt(uint32_t(other)).Get() != entry.Get())
        ShowLibrarianMessage(*m_services, WideString(u"The name \"") + name + WideString(u"\" is taken by the Zirazo \"")
                                 + library->GetAt(uint32_t(other))->GetName()
                                 + WideString(u"\". Zirazo names must differ in more than their capitals."),
                             u"Zirazo Name In Use", Platform::MessageBoxType::kIconError);
}

// Hands on the path of the stored file, not the contents of the boxes, so edits not yet stored are
// not part of what is loaded. E_FAIL means there is no usable first entry or the post was refused.
HRESULT LLibraryZirazoEntryEditorPanel::LoadToEditor()
{
    if (m_entries.empty() || !m_entries[0] || !m_entries[0]->GetDescriptor())
        return E_FAIL;
    return PostLoadZirazoFileInLiveEditor(m_entries[0]->GetDescriptor()->GetFilePath()) ? S_OK : E_FAIL;
}

// Leaving the box unchanged also validates it, so the comparison keeps a mere change of focus from
// writing to the library.
int Panel::OnNameValidated(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    if (notification->GetName() == WideString(NID_TEXTBOX_VALIDATED) && m_entries.size() == 1 && m_entries[0]
        && !ExactlyEqual(m_nameBox->GetText(), m_entries[0]->GetName()))
        ApplyEdits();
    return 1;
}

int Panel::OnAuthorValidated(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // The author is compared with the descriptor, since only the name belongs to the entry itself.
    if (m_entries.size() == 1 && m_entries[0] && m_entries[0]->GetDescriptor()
        && !ExactlyEqual(m_authorBox->GetText(), m_entries[0]->GetDescriptor()->GetAuthor()))
        ApplyEdits();
    return 1;
}

int Panel::OnNotesValidated(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    if (m_entries.size() == 1 && m_entries[0] && m_entries[0]->GetDescriptor()
        && !ExactlyEqual(m_notesBox->GetText(), m_entries[0]->GetDescriptor()->GetNotes()))
        ApplyEdits();
    return 1;
}

int Panel::OnTagsChanged(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // There is no comparison with the stored tags, so every change reported is stored at once.
    // Code that sets the tags itself must therefore do so under QuietFields.
    ApplyEdits();
    return 1;
}

int Panel::OnAdd(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    if (const RCPtr<LDialog> dialog = CreateDialogWithServices<LSaveToLibraryDialog>(kSaveToLibraryDialogName, true, *m_services))
        dialog->ShowModal();
    return 1;
}

// The question names what Yes removes: the one preset, or the count and the first names.
WideString Panel::RemovalQuestion() const
{
    const auto nameOf = [](const ConstRCPtr<Entry>& entry) { return entry ? WideString(entry->GetName()) : WideString(); };
    if (m_entries.size() == 1)
        return WideString(u"Are you sure you would like to remove \"") + nameOf(m_entries.front())
               + WideString(u"\" from the library?  This action can not be undone.");
    // The count is cast because %d expects an int, and a size_t passed through variable arguments
    // would not match it.
    WideString text = WideString::Format(u"Are you sure you would like to remove %d enteries from the library?  "
                                         u"This action can not be undone.\n",
                                         int32_t(m_entries.size()));
    // Keeps the question short for a large selection: with a limit of 5, seven entries would give
    // five names and then "and 2 more".
    const size_t named = std::min(m_entries.size(), kNamedInRemovalQuestion);
    for (size_t at = 0; at < named; ++at)
        text += WideString(u"\n") + nameOf(m_entries[at]);
    if (named < m_entries.size())
        text += WideString::Format(u"\nand %d more", int32_t(m_entries.size() - named));
    return text;
}

// Removes the entries shown, one or many, after a Yes. An error ends the loop, so entries already
// removed stay removed while the rest remain; m_entries is emptied only when the whole list has
// been gone through.
int Panel::OnRemove(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    if (m_entries.empty() || !library)
        return 1;
    const bool one = m_entries.size() == 1;
    const WideChar* caption = one ? u"Remove Library Entry" : u"Remove Library Enteries";
    if (ShowLibrarianMessage(*m_services, RemovalQuestion(), caption, Platform::MessageBoxType::kYesNo) != Platform::MessageBoxResult::kYes)
        return 1;
    // The loop runs over a copy, because a selection change during a removal would reach
    // SetEntries and replace m_entries under it.
    const Entries shown = m_entries;
    for (const ConstRCPtr<Entry>& entry : shown) {
        RCPtr<LZirazoDescriptor> removed;
        // The init preset is refused with S_FALSE and the others go on; an error stops here.
        if (!entry)
            return 1;
        // Only negative results count as errors, so S_FALSE, which is 1, passes and the loop goes
        // on.
        if (const int32_t result = library->RemoveEntry(entry->GetName(), removed); result < 0) {
            TellZirazoNotRemoved(*m_services, entry->GetName(), result);
            return 1;
        }
    }
    m_entries.clear();
    return 1;
}

int Panel::OnLoad(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // LoadToEditor would accept the first of several entries, so the count is tested here. The
    // view changes only after a successful post, and a root that is not the main control leaves
    // the page as it is.
    if (m_entries.size() != 1 || Failed(LoadToEditor()))
        return 1;
    // The player goes on with the loaded preset on the editor page.
    if (auto* main = dynamic_cast<LMainControl*>(GetRootControl()); main && main->GetDeviceView())
        main->GetDeviceView()->SelectView(LDeviceView::kEditorView);
    return 1;
}

// Save stores what the boxes hold now, as leaving them would: the click itself may not take the
// focus from the box being typed in.
int Panel::OnSave(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // Called without comparing anything first, so Save also stores fields that have not changed;
    // ApplyEdits itself ignores the click unless exactly one entry is shown.
    ApplyEdits();
    return 1;
}

} // namespace KX
