/*
 * Asks for a name and an author and stores the editor's current sound in the library under them. A
 * text change in either box runs UpdateSaveButton, which takes one answer from GetMissingForSave
 * for both the button and the hint line. OnSave passes the two texts to the library, whose result
 * decides. A negative result is turned into a readable cause by SaveFailureCause and leaves the
 * dialog open; only a successful save ends it here.
 */
#include "Panel/UI/Librarian/SaveToLibraryDialog.h"

#include "KXFramework/ControlBase/Control/ChildBinding.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "Panel/Engine/Librarian/ZirazoFileValues.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/UI/Librarian/LibrarianMessages.h"
#include "Panel/UI/EditorSectionPanel.h"
#include "Panel/UI/Librarian/LibraryZirazoEntryEditorPanel.h"

namespace KX {

namespace {

constexpr char kInitialize[] = "KX::LSaveToLibraryDialog::Initialize";
constexpr char kSource[] = "SaveToLibraryDialog";

} // namespace

HRESULT LSaveToLibraryDialog::Initialize()
{
    if (const HRESULT base = LDialog::Initialize(); Failed(base))
        return base;
    CreateHandler();
    m_nameBox = RequireChild<LTextBox>(*this, u"zirazoNameTextBox", {kInitialize, kSource, 38});
    m_authorBox = RequireChild<LTextBox>(*this, u"authorNameTextBox", {kInitialize, kSource, 39});
    m_saveButton = RequireChild<LButton>(*this, u"buttonSave", {kInitialize, kSource, 40});
    m_cancelButton = RequireChild<LButton>(*this, u"buttonCancel", {kInitialize, kSource, 41});
    // Both boxes share one handler, because Save depends on the two texts together.
    for (const RCPtr<LTextBox>& box : {m_nameBox, m_authorBox})
        m_handler->RegisterNotification(&LSaveToLibraryDialog::OnTextChanged, RCPtr<LNotificationDistributor>(box.Get()),
                                        NID_TEXTBOX_TEXT_CHANGE, 0);
    m_handler->RegisterNotification(&LSaveToLibraryDialog::OnSave, RCPtr<LNotificationDistributor>(m_saveButton.Get()),
                                    NID_LEFT_CLICK, 0);
    // Older looks have no hint line; the dialog works without it.
    m_hintLabel = FindChild<LControl>(*this, u"saveHintLabel");
    LLibraryZirazoEntryEditorPanel::SetupNameTextBox(m_nameBox);
    // Sets the first state without waiting for a text change: with an empty name box, Save is grey
    // and the hint asks for a name. It needs the boxes, the button and the hint line to be looked
    // up already.
    UpdateSaveButton();
    return S_OK;
}

int LSaveToLibraryDialog::OnTextChanged(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    UpdateSaveButton();
    return 0;
}

// Gives only the first thing missing, with the name before the author. For a taken name and no
// author the hint speaks of the name, and asks for the author once the name is free.
WideString LSaveToLibraryDialog::GetMissingForSave() const
{
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    const WideString& name = m_nameBox->GetText();
    if (name.IsEmpty())
        return u"Type a name to save.";
    if (library && library->FindEntryByName(name) >= 0)
        return u"That name is in the library.";
    if (m_authorBox->GetText().IsEmpty())
        return u"Type an author to save.";
    return WideString();
}

// Save is grey while something is missing, and the hint line says what.
void LSaveToLibraryDialog::UpdateSaveButton()
{
    const WideString missing = GetMissingForSave();
    // The library is tested here as well, because GetMissingForSave skips the name lookup without
    // one and can then return an empty text.
    m_saveButton->SetEnabled(LibrarianLibraries::GetZirazoLibrary() && missing.IsEmpty());
    if (m_hintLabel)
        m_hintLabel->SetText(missing);
}

// The cause as the library's result names it: a name or file in the way, no live preset, or a
// folder that takes no file.
WideString LSaveToLibraryDialog::SaveFailureCause(IApplicationServices& services, int32_t result) const
{
    // The two results with a meaning of their own are sorted out first; for the others the cause
    // is sought on the disk.
    if (result == kLibraryDocumentNotSaved)
        return u"The library document ZirazoLibrary.xml cannot be written: its folder is read-only or the disk is full.";
    if (result == E_INVALIDARG)
        return u"The name is not one a Zirazo can have, or another Zirazo has it.";
    // The path is built from the text still in the name box, which is the name the failed save was
    // given, as the report is made before the handler returns.
    const WideString file = ZirazoFileValues::ZirazoPath(services.GetFolder(IApplicationServices::kZirazosFolder), m_nameBox->GetText());
    if (PathExists(file))
        return WideString::Format(u"The file %s is already there.", file.GetConstBuffer());
    return WideString::Format(u"The file %s cannot be written: the Zirazos folder is read-only or the disk is full.",
                              file.GetConstBuffer());
}

int LSaveToLibraryDialog::OnSave(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    // A missing library counts as a failed save and takes the same path as a negative result.
    const int32_t saved = library ? library->SaveCurrentZirazo(m_nameBox->GetText(), m_authorBox->GetText()) : E_FAIL;
    if (saved < 0) {
        // Nothing was stored: the user is told why and can choose another name or cancel.
        IApplicationServices& services = HandedServices(m_services, *this, "KX::LSaveToLibraryDialog::OnSave");
        ShowLibrarianMessage(services, WideString(u"There was an error saving the Zirazo to the library.\n") + SaveFailureCause(services, saved),
                             u"Error Saving Zirazo", Platform::MessageBoxType::kIconError);
        return 0;
    }
    // Reached only after a save, so kOk tells the caller that the library took the preset.
    EndDialog(DialogResults::kOk);
    return 0;
}

} // namespace KX
