// The current preset and the preset library: a preset file loaded as the current preset, with its
// messages; "Save Zirazo" over the current preset's entry,
// "Save As New Zirazo" through the save-to-library dialog, and the tags, author and notes of the
// current preset's entry taken back into the engine when the library changes that entry.

#include "Panel/UI/DeviceView.h"

#include "KXFramework/Controls/Dialog.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "Panel/Engine/ApplicationServices.h"
#include "Panel/Engine/PatchRecordLoading.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/Librarian/ZirazoText.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/UI/AppString.h"
#include "Panel/UI/DriverCommon/ZirazoFileLoadMessage.h"
#include "Panel/UI/DriverCommon/ZirazoManager.h"
#include "Panel/UI/EditorPanel.h"
#include "Panel/UI/EditorSectionPanel.h"
#include "Panel/UI/Librarian/DialogWithServices.h"
#include "Panel/UI/Librarian/LibrarianPanel.h"
#include "Panel/UI/Librarian/LibrarianZirazosPanel.h"
#include "Panel/UI/Librarian/SaveToLibraryDialog.h"
#include "Panel/UI/SequenceEditPanel.h"

namespace KX {

namespace {

constexpr char16_t kLibrarySaveFailedTextId[] = u"LIBRARY_ZIRAZO_SAVE_FAILED_MESSAGE";
constexpr char16_t kLibrarySaveFailedCaptionId[] = u"LIBRARY_ZIRAZO_SAVE_FAILED_CAPTION";

using Entry = LZirazoLibrary::Entry;

WideString AppMessageText(const char16_t* id) { return GetAppString(WideString(id)); }

// The presets tab inside the librarian (the control itself or one below it), or null.
LLibrarianZirazosPanel* FindZirazosPanel(LControl* control)
{
    if (control == nullptr)
        return nullptr;
    if (auto* panel = dynamic_cast<LLibrarianZirazosPanel*>(control))
        return panel;
    const auto& children = control->GetChildren();
    for (uint32_t index = 0; index < children.GetCount(); ++index)
        if (LLibrarianZirazosPanel* found = FindZirazosPanel(children.GetAt(index).Get()))
            return found;
    return nullptr;
}

void SetEngineValue(LRootModuleEngine& engine, uint32_t id, const VariantFast& value)
{
    engine.SetParamValue(LRootModuleEngine::ParamKey{id, VariantFast()}, value);
}

// A tag as its unsigned byte; an empty variant for a slot past the entry's tags.
VariantFast TagValue(const ZirazoTags& tags, uint32_t slot)
{
    VariantFast value;
    if (slot < tags.GetCount())
        value.Set(uint8_t(*tags.GetAt(slot)));
    return value;
}

} // namespace

HRESULT LDeviceView::LoadZirazoFile(const WideString& path)
{
    Array<ParamRange> ranges;
    ranges.Add(ParamRange{0, kZirazoLoadParamCount});
    Array<int32_t> excluded;
    LRootModuleEngine* engine = FindEngine(*this);
    if (engine) {
        VariantFast useVolume;
        engine->GetParamValue(LRootModuleEngine::ParamKey{kUseZirazoVolumeParamID, VariantFast()}, useVolume);
        if (!useVolume.GetBool())
            excluded.Add(kZirazoVolumeParamID);
    }
    if (!m_zirazoManager)
        return E_FAIL;
    m_zirazoManager->SetExcludedParamIds(excluded, true);
    const int32_t code = m_zirazoManager->LoadCurrentZirazoFile(path, ranges);
    if (code == kZirazoLoadOk) {
        // The panels show what the engine now holds, the excluded values included.
        PatchMainRecord patch{};
        PatchSequenceRecord sequence{};
        if (engine && Succeeded(BuildPatchRecordFromEngine(*engine, patch, sequence))) {
            if (m_editorPanel)
                m_editorPanel->UpdateFromPatchRecord(patch);
            if (auto* sequencer = dynamic_cast<LSequenceEditPanel*>(m_sequencePanel.Get()))
                sequencer->UpdateFromPatchRecord(sequence);
        }
    } else {
        ShowZirazoFileLoadMessage(GetServices(), code, path, &GetAppString);
    }
    return code;
}

void LDeviceView::ShowAppMessage(const char16_t* textId, const char16_t* captionId)
{
    GetServices().ShowMessageBox(AppMessageText(textId), AppMessageText(captionId), Platform::MessageBoxType::kIconError);
}

int LDeviceView::OnSaveCurrentZirazoToNewLibraryEntryRequest(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // The dialog runs inside its owner's rectangle and makes the entry itself.
    if (const RCPtr<LDialog> dialog = CreateDialogWithServices<LSaveToLibraryDialog>(kSaveToLibraryDialogName, true, GetServices()))
        dialog->ShowModal();
    return 1;
}

int LDeviceView::OnSaveCurrentZirazoToLibraryRequest(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification)
{
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    const int32_t position = library ? library->FindEntryByName(GetCurrentZirazoName()) : -1;
    // Not in the library, or its first entry (never overwritten): a new entry instead.
    if (position < 1)
        return OnSaveCurrentZirazoToNewLibraryEntryRequest(distributor, notification);
    const RCPtr<Entry> entry = library->GetAt(uint32_t(position));
    LRootModuleEngine* engine = FindEngine(*this);
    if (!entry || !entry->GetDescriptor() || engine == nullptr || !m_zirazoManager)
        return 1;
    const ConstRCPtr<LZirazoDescriptor> old = entry->GetDescriptor();
    // A failed write leaves the old file whole; the entry, the document and the library's
    // notifications then stay as they were.
    if (Failed(m_zirazoManager->WriteCurrentZirazoFile(old->GetFilePath()))) {
        ShowAppMessage(kLibrarySaveFailedTextId, kLibrarySaveFailedCaptionId);
        return 1;
    }
    Array<LRootModuleEngine::ParamValue> values;
    // The name and the three tags: ids first to first + 3.
    engine->GetParamValues(GetFirstParamID(), kZirazoFirstTagId + kZirazoTagSlotCount, values, -1);
    ZirazoTags tags;
    if (Failed(ReadZirazoTags(values, tags)))
        return 1;
    // The file holds the new sound already; a document that does not take the tags is still told.
    if (library->ModifyEntry(entry->GetName(),
            ConstRCPtr<LZirazoDescriptor>(LZirazoDescriptor::Create(old->GetFilePath(), old->GetAuthor(), old->GetNotes(), tags, old->IsFavourite())))
        < 0)
        ShowAppMessage(kLibrarySaveFailedTextId, kLibrarySaveFailedCaptionId);
    return 1;
}

int LDeviceView::OnZirazoLibraryEntryModified(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    const WideString name = GetCurrentZirazoName();
    if (!library || library->FindEntryByName(name) < 1)
        return 1;
    LControl* librarian = m_librarianPanel.Get();
    const LLibrarianZirazosPanel* presets = FindZirazosPanel(librarian);
    if (presets == nullptr)
        return 1;
    LLibrarianZirazosPanel::Selection selected;
    presets->GetSelectedZirazos(selected);
    if (selected.GetCount() != 1)
        return 1;
    const ConstRCPtr<Entry> chosen = *selected.GetAt(0);
    LRootModuleEngine* engine = FindEngine(*this);
    if (!chosen || !chosen->GetDescriptor() || engine == nullptr || !(chosen->GetName() == name))
        return 1;
    const LZirazoDescriptor& descriptor = *chosen->GetDescriptor();
    const ZirazoTags& tags = descriptor.GetTags();
    if (tags.GetCount() <= kZirazoTagSlotCount)
        for (uint32_t slot = 0; slot < kZirazoTagSlotCount; ++slot)
            SetEngineValue(*engine, GetFirstParamID() + kZirazoFirstTagId + slot,
                           TagValue(tags, slot));
    SetEngineValue(*engine, GetFirstParamID() + kZirazoAuthorId, MakeZirazoText(descriptor.GetAuthor()));
    SetEngineValue(*engine, GetFirstParamID() + kZirazoNotesId, MakeZirazoText(descriptor.GetNotes()));
    return 1;
}

} // namespace KX
