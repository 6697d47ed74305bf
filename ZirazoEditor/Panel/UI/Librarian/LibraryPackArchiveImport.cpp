#include "Panel/UI/Librarian/LibraryPackArchiveImport.h"

#include "KXFramework/Application/WaitCursor.h"
#include "KXFramework/Controls/Dialog.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/PackArchive.h"
#include "Panel/Engine/Librarian/PackSlots.h"
#include "Panel/Engine/Librarian/ZirazoEntryOperations.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"
#include "Panel/UI/Librarian/DialogWithServices.h"
#include "Panel/UI/Librarian/ImportLibraryPacksZirazosExistDialog.h"
#include "Panel/UI/Librarian/LibrarianMessages.h"
#include "Panel/UI/Librarian/RenameImportFileDialog.h"

#include <set>
#include <vector>

namespace KX {

namespace {

constexpr WideChar kNotAnExport[] = u"The Selected File is not a valid Library Export file.";

// The import's messages, each an error with an OK button; the texts stand as the player has
// always read them.
enum class ImportMessage { A, B, C, D, E, F };

void Show(IApplicationServices& services, ImportMessage message)
{
    struct Text {
        const WideChar* caption;
        const WideChar* text;
    };
    static constexpr Text kTexts[] = {
        {u"Erorr Importing File", kNotAnExport},
        {u"Erorr Importing Zirazo Library", kNotAnExport},
        {u"Erorr Importing", kNotAnExport},
        {u"Error Importing File", kNotAnExport},
        {u"Error Importing File", u"There was an error importing the libray."},
        {u"Erorr Importing Zirazo Library", u"One ore more Zirazo Files are Invalid."},
    };
    const Text& chosen = kTexts[static_cast<int>(message)];
    ShowLibrarianMessage(services, chosen.text, chosen.caption, Platform::MessageBoxType::kIconError);
}

// One import of read archive data. Slot names are matched as the library matches names, ignoring
// letter case; a slot naming the library's first entry, the init preset, always keeps it.
class PackImport {
public:
    PackImport(IApplicationServices& services, LZirazoLibrary& zirazos, LZirazoPackLibrary& packs, LPackLibaryImportData& data)
        : m_services(services), m_zirazos(zirazos), m_packs(packs), m_data(data), m_names(data.GetDescriptor()->GetZirazoNames())
    {
    }

    PackImportOutcome Run()
    {
        const std::vector<WideString> conflicts = Conflicts();
        if (conflicts.empty())
            return ImportWithoutConflicts();
        const RCPtr<LDialog> made = CreateSkinDialog(WideString(kImportLibraryPacksZirazosExistDialogName), false);
        const RCPtr<LImportLibraryPacksZirazosExistDialog> dialog{dynamic_cast<LImportLibraryPacksZirazosExistDialog*>(made.Get())};
        if (!dialog)
            return End(ImportMessage::E);
        dialog->SetZirazoNames(conflicts);
        if (dialog->ShowModal() == DialogResults::kCancel)
            return PackImportOutcome::kEnded;
        switch (dialog->GetChoice()) {
        case LImportLibraryPacksZirazosExistDialog::kOverwriteNone:
            return OverwriteNone();
        case LImportLibraryPacksZirazosExistDialog::kOverwriteAll:
            return OverwriteAll();
        case LImportLibraryPacksZirazosExistDialog::kAskForEach:
            return AskForEach();
        case LImportLibraryPacksZirazosExistDialog::kAutoRename:
            return AutoRename();
        default:
            return PackImportOutcome::kEnded;
        }
    }

private:
    const WideString& Name(uint32_t slot) const { return *m_names.GetAt(slot); }
    int32_t Find(const WideString& name) const { return m_zirazos.FindEntryByName(name); }
    bool IsInitZirazo(const WideString& name) const { return Find(name) == 0; }
    // True the first time a name comes up in this import.
    bool FirstTime(const WideString& name) { return m_handled.insert(name.ToUpper()).second; }

    // One element per slot whose name an entry after the init preset bears.
    std::vector<WideString> Conflicts() const
    {
        std::vector<WideString> conflicts;
        for (uint32_t slot = 0; slot < m_names.GetCount(); ++slot)
            if (Find(Name(slot)) >= 1)
                conflicts.push_back(Name(slot));
        return conflicts;
    }

    // The preset of the slot's name entered as entryName.
    int32_t Enter(const WideString& entryName, const WideString& slotName)
    {
        const LPackLibaryImportData::ZirazoBytes* file = m_data.GetZirazoFile(slotName);
        if (file == nullptr)
            return E_FAIL;
        Array<WideString> planned;
        planned.Add(entryName);
        // Joins the outer bulk import, so that a kill also takes back this file.
        LZirazoLibrary::BulkImport bulk(m_zirazos, planned);
        return m_zirazos.ImportZirazoBytes(entryName, *file);
    }

    PackImportOutcome End(ImportMessage message)
    {
        Show(m_services, message);
        return PackImportOutcome::kEnded;
    }

    // A batch the library document could not take keeps none of its presets (the bulk import
    // takes them back), and no pack is added for it.
    PackImportOutcome NotSaved()
    {
        ShowLibrarianMessage(m_services,
                             WideString::Format(u"The Library %s was not added: the library document ZirazoLibrary.xml cannot "
                                                u"be written (its folder is read-only or the disk is full). None of its "
                                                u"Zirazos was kept.",
                                                m_data.GetPackName().GetConstBuffer()),
                             u"Error Importing File", Platform::MessageBoxType::kIconError);
        return PackImportOutcome::kEnded;
    }

    PackImportOutcome CommitAndAddPack(LZirazoLibrary::BulkImport& bulk, const IArray<WideString>& names)
    {
        return Failed(bulk.Commit()) ? NotSaved() : AddPack(names);
    }

    PackImportOutcome AddPack(const IArray<WideString>& names)
    {
        // A pack of slots without their presets would save and send nothing: it is not added.
        WideStringArray slots;
        for (uint32_t slot = 0; slot < names.GetCount(); ++slot)
            slots.Add(*names.GetAt(slot));
        const std::vector<MissingPackSlot> missing = PackSlots::FindMissing(slots, m_zirazos);
        if (!missing.empty()) {
            ShowLibrarianMessage(m_services,
                                 WideString::Format(u"The Library %s was not added: the Zirazos of these slots could not be "
                                                    u"imported:",
                                                    m_data.GetPackName().GetConstBuffer())
                                     + PackSlots::DescribeMissing(missing),
                                 u"Error Importing File", Platform::MessageBoxType::kIconError);
            return PackImportOutcome::kEnded;
        }
        m_packs.AddPackWithUniqueName(m_data.GetPackName(), m_data.GetDescriptor()->GetAuthor(), names);
        return PackImportOutcome::kAdded;
    }

    // The presets the library lacks, each once; one message however many fail. The pack is added.
    PackImportOutcome ImportWithoutConflicts()
    {
        // Presets that stayed out are named with their slots when the pack is refused for them.
        const int32_t failed = LZirazoPackLibrary::ImportNewPackZirazos(m_zirazos, m_data);
        if (failed < 0)
            return NotSaved();
        if (failed != 0 && PackSlots::FindMissing(m_names, m_zirazos).empty())
            Show(m_services, ImportMessage::A);
        return AddPack(m_names);
    }

    PackImportOutcome OverwriteNone()
    {
        LZirazoLibrary::BulkImport bulk(m_zirazos, m_names);
        for (uint32_t slot = 0; slot < m_names.GetCount(); ++slot) {
            const WideString& name = Name(slot);
            if (FirstTime(name) && Find(name) < 0 && Enter(name, name) < 0)
                return End(ImportMessage::A);
        }
        return CommitAndAddPack(bulk, m_names);
    }

    PackImportOutcome OverwriteAll()
    {
        std::vector<WideString> overwritten;
        bool failed = false;
        {
            LZirazoLibrary::BulkImport bulk(m_zirazos, m_names);
            for (uint32_t slot = 0; slot < m_names.GetCount(); ++slot) {
                const WideString& name = Name(slot);
                // A name this import entered or overwrote already is not done again.
                if (!FirstTime(name))
                    continue;
                const int32_t found = Find(name);
                if (found < 0 && Enter(name, name) < 0) {
                    Show(m_services, ImportMessage::B);
                    failed = true;
                } else if (found > 0) {
                    overwritten.push_back(name);
                }
            }
            // The presets in place are overwritten once the new ones are stored, so that a batch
            // the document refuses leaves them as they were.
            if (Failed(bulk.Commit()))
                return NotSaved();
        }
        for (const WideString& name : overwritten) {
            const WideString file = m_data.GetZirazoFilePath(name);
            if (file.IsEmpty() || OverwriteZirazoEntryFromFile(name, file) < 0)
                return End(ImportMessage::C);
        }
        return failed ? PackImportOutcome::kEnded : AddPack(m_names);
    }

    // The rename dialog in import mode for the slot's file; its result, the typed name in name.
    int32_t AskForName(const WideString& slotName, bool withoutCancel, WideString& name)
    {
        const WideString file = m_data.GetZirazoFilePath(slotName);
        const RCPtr<LDialog> made = file.IsEmpty() ? RCPtr<LDialog>()
                                                   : CreateDialogWithServices<LRenameImportFileDialog>(kRenameImportFileDialogName, false, m_services);
        const RCPtr<LRenameImportFileDialog> dialog{dynamic_cast<LRenameImportFileDialog*>(made.Get())};
        if (!dialog)
            return E_FAIL;
        dialog->SetImportFile(file);
        if (withoutCancel)
            dialog->HideCancelButton();
        const int32_t result = dialog->ShowModal();
        name = dialog->GetName();
        return result == DialogResults::kOk && !name.IsEmpty() ? DialogResults::kOk : result;
    }

    PackImportOutcome AskForEach()
    {
        // The names typed in the rename dialogs are entered in the same batch.
        LZirazoLibrary::BulkImport bulk(m_zirazos, m_names);
        WideStringArray collected;
        for (uint32_t slot = 0; slot < m_names.GetCount(); ++slot) {
            const WideString& name = Name(slot);
            const int32_t found = Find(name);
            WideString chosen = name;
            if (found < 0) {
                if (Enter(name, name) < 0)
                    return End(ImportMessage::D);
            } else if (found > 0 && AskForName(name, false, chosen) != DialogResults::kOk) {
                return End(ImportMessage::E);
            }
            collected.Add(chosen);
        }
        return CommitAndAddPack(bulk, collected);
    }

    PackImportOutcome AutoRename()
    {
        LZirazoLibrary::BulkImport bulk(m_zirazos, m_names);
        WideStringArray collected;
        for (uint32_t slot = 0; slot < m_names.GetCount(); ++slot) {
            const WideString& name = Name(slot);
            const int32_t found = Find(name);
            WideString chosen = name;
            if (found < 0) {
                if (Enter(name, name) < 0)
                    return End(ImportMessage::A);
            } else if (found > 0) {
                if (MakeUniqueZirazoEntryName(name, chosen) >= 0) {
                    if (Enter(chosen, name) < 0)
                        return End(ImportMessage::F);
                } else {
                    const int32_t answer = ShowLibrarianMessage(m_services,
                        u"A New name could not be auto generated. Would you like to manually pick a new name? Choosing "
                        u"No will cancel import.",
                        u"Erorr Importing File", Platform::MessageBoxType::kYesNo);
                    // No (or no answer) ends the import.
                    if (answer != Platform::MessageBoxResult::kYes)
                        return PackImportOutcome::kEnded;
                    if (AskForName(name, true, chosen) != DialogResults::kOk)
                        return End(ImportMessage::E);
                }
            }
            collected.Add(chosen);
        }
        return CommitAndAddPack(bulk, collected);
    }

    IApplicationServices& m_services;
    LZirazoLibrary& m_zirazos;
    LZirazoPackLibrary& m_packs;
    LPackLibaryImportData& m_data;
    const WideStringArray& m_names;
    std::set<WideString> m_handled;
};

} // namespace

PackImportOutcome ImportLibraryPackArchive(IApplicationServices& services, const WideString& archivePath,
                                           const std::function<bool()>& mayGoOn)
{
    const WaitCursor wait{WideString(kImportingLibraryMessage)};
    const RCPtr<LZirazoLibrary> zirazos = LibrarianLibraries::GetZirazoLibrary();
    const RCPtr<LZirazoPackLibrary> packs = LibrarianLibraries::GetPackLibrary();
    RCPtr<LPackLibaryImportData> data;
    if (!zirazos || !packs || Failed(ReadLibraryPackArchive(archivePath, data)) || !data || !data->GetDescriptor()) {
        Show(services, ImportMessage::A);
        return PackImportOutcome::kEnded;
    }
    if (mayGoOn && !mayGoOn())
        return PackImportOutcome::kEnded;
    // The data, and with it its temporary folder, goes with this scope whichever way the import ends.
    return PackImport(services, *zirazos, *packs, *data).Run();
}

} // namespace KX
