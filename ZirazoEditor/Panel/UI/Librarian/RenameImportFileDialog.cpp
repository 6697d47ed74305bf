/*
 * Settles one preset name that clashes with the library, while a file or dump is imported or while
 * an entry is renamed. After Initialize, one of the Set calls chooses the mode and fills the label
 * and the name box. A text change looks the typed name up and enables at most one button: OK for a
 * free name, Overwrite for a taken one that may be replaced. Both click handlers repeat that
 * lookup, do the library work and finish through Done or Fail, which end the dialog. In import
 * mode an empty m_dump means that the source is m_filePath.
 */
#include "Panel/UI/Librarian/RenameImportFileDialog.h"

#include "KXFramework/ControlBase/Control/ChildBinding.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/ZirazoEntryOperations.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/UI/Librarian/LibrarianMessages.h"
#include "Panel/UI/EditorSectionPanel.h"
#include "Panel/UI/Librarian/LibraryZirazoEntryEditorPanel.h"

namespace KX {

namespace {

constexpr char kInitialize[] = "KX::LRenameImportFileDialog::Initialize";
constexpr char kSource[] = "RenameImportFileDialog";
constexpr WideChar kImportCaption[] = u"Erorr Importing File";
constexpr WideChar kRenameCaption[] = u"Erorr Renaming Entry";
constexpr WideChar kRenameFailed[] = u"There was an error renaming the Zirazo.";

} // namespace

HRESULT LRenameImportFileDialog::Initialize()
{
    if (const HRESULT base = LDialog::Initialize(); Failed(base))
        return base;
    CreateHandler();
    m_label = RequireChild<LLabel>(*this, u"messageBoxTextLabel", {kInitialize, kSource, 39});
    m_nameBox = RequireChild<LTextBox>(*this, u"zirazoNameTextBox", {kInitialize, kSource, 40});
    m_okButton = RequireChild<LButton>(*this, u"buttonOK", {kInitialize, kSource, 41});
    m_overwriteButton = RequireChild<LButton>(*this, u"buttonOverwriteExisting", {kInitialize, kSource, 42});
    // The skin's text is kept apart from the label, so that SetLabelName starts from a text that
    // still has its "%s" and not from one already filled.
    m_labelFormat = m_label->GetStringProperty(Text(u"LABEL"));
    m_handler->RegisterNotification(&LRenameImportFileDialog::OnNameChanged,
                                    RCPtr<LNotificationDistributor>(m_nameBox.Get()), NID_TEXTBOX_TEXT_CHANGE, 0);
    m_handler->RegisterNotification(&LRenameImportFileDialog::OnOK, RCPtr<LNotificationDistributor>(m_okButton.Get()),
                                    NID_LEFT_CLICK, 0);
    m_handler->RegisterNotification(&LRenameImportFileDialog::OnOverwrite,
                                    RCPtr<LNotificationDistributor>(m_overwriteButton.Get()), NID_LEFT_CLICK, 0);
    // The same rule as in the entry editor: at most 24 characters, so the 12 of a proposed import
    // name fit.
    LLibraryZirazoEntryEditorPanel::SetupNameTextBox(m_nameBox);
    // Neither button can be clicked until a text change has judged a name.
    m_okButton->SetEnabled(false);
    m_overwriteButton->SetEnabled(false);
    return S_OK;
}

// The dialog's own handlers come first. OK and Overwrite end the dialog themselves, with 1 or 3,
// so the standard handling of buttonOK never replaces a failure's 3 by a 1.
int32_t LRenameImportFileDialog::SetImportFile(const WideString& path)
{
    // An empty m_dump is what makes the handlers read the file; bytes left from an earlier call
    // would be imported in its place.
    m_dump.clear();
    return ProposeImportName(path, RemoveFileExtension(GetFileName(path)));
}

// The dump must hold at least one byte: an empty one is taken for file mode, and the empty path
// would then be looked for.
int32_t LRenameImportFileDialog::SetImportDump(const WideString& name, const std::vector<uint8_t>& dump)
{
    // Held here, not in a file: nothing of it stays on disk should the editor be ended meanwhile.
    m_dump = dump;
    return ProposeImportName(WideString(), name);
}

// A longer name is cut before it is shown, so label and box agree: "Warm Strings Pad" (16
// characters) becomes "Warm Strings" (12). Without a name box the mode is set all the same, but
// the result is E_FAIL.
int32_t LRenameImportFileDialog::ProposeImportName(const WideString& path, WideString proposed)
{
    m_importMode = true;
    m_filePath = path;
    if (proposed.GetLength() > kProposedNameLength)
        proposed = proposed.Mid(0, kProposedNameLength);
    SetLabelName(proposed);
    return m_nameBox ? m_nameBox->SetText(proposed) : E_FAIL;
}

int32_t LRenameImportFileDialog::SetRenameEntry(const WideString& name, const WideString& previousName)
{
    m_importMode = false;
    SetLabelName(name);
    // In rename mode the proposed name stands here before any rename is done. A caller must go by
    // the dialog's result, not by GetName, to know whether it took place.
    m_chosenName = name;
    // The handlers find the entry again by this name, so it must be the one the library holds it
    // under.
    m_previousName = previousName;
    return m_nameBox ? m_nameBox->SetText(name) : E_FAIL;
}

void LRenameImportFileDialog::HideCancelButton()
{
    // The cast gives null both for a missing child and for one that is no button; the dialog then
    // stays as it is.
    const RCPtr<LButton> cancel(dynamic_cast<LButton*>(GetChildControl(Text(u"buttonCancel")).Get()));
    if (!cancel)
        return;
    cancel->SetEnabled(false);
    cancel->SetVisible(false);
}

int LRenameImportFileDialog::OnNameChanged(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    const bool typed = m_nameBox && !m_nameBox->GetText().IsEmpty();
    // An empty box skips the lookup and leaves both buttons grey. In import mode a name found at
    // position 5 enables Overwrite alone, and one found at position 0 enables neither.
    const int32_t found = typed ? FindTypedName() : -1;
    m_okButton->SetEnabled(typed && found < 0);
    m_overwriteButton->SetEnabled(typed && found >= 0 && MayOverwrite(found));
    return 0;
}

int LRenameImportFileDialog::OnOK(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    const WideString name = m_nameBox->GetText();
    // A taken name is for Overwrite; the dialog stays open.
    if (!library || name.IsEmpty() || library->FindEntryByName(name) >= 0)
        return 1;
    if (m_importMode) {
        // Only a file can have gone since it was chosen, so a dump skips this test. Either failure
        // ends the dialog, so there is no second try with another name.
        if (m_dump.empty() && !FileExists(m_filePath))
            Fail(u"The Selected File no longer exists.", kImportCaption);
        else if ((m_dump.empty() ? library->ImportZirazoFile(name, m_filePath) : library->ImportSysexDump(name, m_dump)) < 0)
            Fail(u"The Selected File is not a valid Library Export file.", kImportCaption);
        else
            Done(name);
    } else if (library->RenameEntry(m_previousName, name) < 0) {
        Fail(kRenameFailed, kRenameCaption);
    } else {
        Done(name);
    }
    return 1;
}

int LRenameImportFileDialog::OnOverwrite(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // The target is looked up and judged again at the click, since the button's state dates from
    // the last text change.
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    const int32_t found = library ? FindTypedName() : -1;
    if (found < 0 || !MayOverwrite(found))
        return 1;
    const WideString name = m_nameBox->GetText();
    if (m_importMode) {
        const int32_t overwritten = m_dump.empty() ? OverwriteZirazoEntryFromFile(name, m_filePath)
                                                   : OverwriteZirazoEntryFromDump(name, m_dump);
        if (overwritten < 0)
            Fail(u"There was an error overwriting the existing Zirazo.", kImportCaption);
        else
            Done(name);
        return 1;
    }
    // The library can be dereferenced here: without one, found would be -1 and the handler would
    // have returned above.
    if (Failed(ReplaceEntryByRenamed(*library, name)))
        Fail(kRenameFailed, kRenameCaption);
    else
        Done(name);
    return 1;
}

// The entry that bears the name steps aside under a free name first, so that the renamed one can
// take the name; only once that rename has worked is it removed. A failed rename gives it its
// name back, so the preset being overwritten is never lost on the way.
HRESULT LRenameImportFileDialog::ReplaceEntryByRenamed(LZirazoLibrary& library, const WideString& name)
{
    // Example: "Pad" is to become "Lead", which the entry at position 4 bears. That entry moves to
    // the free name, "Pad" becomes "Lead", and the entry under the free name is removed.
    const int32_t target = library.FindEntryByName(name);
    // Refuses both -1, no such entry, and 0, the init preset.
    if (target <= 0)
        return E_FAIL;
    // The stored name is used and not the typed one, so that undoing the first rename restores
    // exactly what the entry was called.
    const WideString targetName = library.GetAt(uint32_t(target))->GetName();
    WideString aside;
    // A free name equal to the old one would free nothing, so it counts as a failure before the
    // first rename is tried.
    if (MakeUniqueZirazoEntryName(targetName, aside) < 0 || aside.Compare(targetName, false) == 0
        || library.RenameEntry(targetName, aside) < 0)
        return E_FAIL;
    if (library.RenameEntry(m_previousName, name) < 0) {
        library.RenameEntry(aside, targetName);
        return E_FAIL;
    }
    // Should the removal fail, the overwritten preset stays under the free name: nothing is lost.
    RCPtr<LZirazoDescriptor> removed;
    library.RemoveEntry(aside, removed);
    return S_OK;
}

int32_t LRenameImportFileDialog::FindTypedName() const
{
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    // The result -1 covers a missing library and a missing box as well as a name that is not
    // found.
    return library && m_nameBox ? library->FindEntryByName(m_nameBox->GetText()) : -1;
}

bool LRenameImportFileDialog::MayOverwrite(int32_t index) const
{
    if (index <= 0)
        return false;
    if (m_importMode)
        return true;
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    // Positions are compared, not texts: if m_previousName is at 7, a typed name found at 7 is the
    // entry itself and is refused, while one found at 3 may be overwritten.
    return library && library->FindEntryByName(m_previousName) != index;
}

void LRenameImportFileDialog::SetLabelName(const WideString& name)
{
    if (!m_label)
        return;
    // The name stands where the skin's text has its "%s"; nothing in the name is read as a format.
    WideString text = m_labelFormat;
    text.Replace(WideString(u"%s"), name, 1);
    m_label->SetText(text);
}

// The message comes before the dialog ends, so a caller that gets kFailed has nothing left to
// report.
void LRenameImportFileDialog::Fail(const WideChar* text, const WideChar* caption)
{
    IApplicationServices& services = HandedServices(m_services, *this, "KX::LRenameImportFileDialog::Fail");
    ShowLibrarianMessage(services, text, caption, Platform::MessageBoxType::kIconError);
    EndDialog(kFailed);
}

void LRenameImportFileDialog::Done(const WideString& name)
{
    // Stored before the dialog ends, so that GetName gives the final name to a caller that sees
    // kOk.
    m_chosenName = name;
    EndDialog(DialogResults::kOk);
}

} // namespace KX
