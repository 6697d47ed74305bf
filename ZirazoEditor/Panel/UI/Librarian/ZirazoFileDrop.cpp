/*
 * Decides whether dragged files may be dropped, and imports the ones that were. An import first
 * reads the files into items and refusals, then puts the items whose names are free and fit into
 * the library in one bulk. Failures are told next, grouped by cause, and only after that is the
 * user asked to rename the remaining items one by one. The order number each item carries puts the
 * failure lists back into drop order.
 */
#include "Panel/UI/Librarian/ZirazoFileDrop.h"

#include "KXFramework/Controls/Dialog.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/ZirazoEntryOperations.h"
#include "Panel/Engine/Librarian/ZirazoFileValues.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/UI/Librarian/DialogWithServices.h"
#include "Panel/UI/Librarian/LibrarianMessages.h"
#include "Panel/UI/Librarian/RenameImportFileDialog.h"
#include "Panel/UI/Librarian/ZirazoDropItems.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_set>

namespace KX {

namespace {

constexpr WideChar kPresetExtension[] = u"varnbrevandel";
constexpr WideChar kDumpExtension[] = u"syx";

std::filesystem::path Resolved(const WideString& path)
{
    std::error_code error;
    const std::filesystem::path native = std::filesystem::path(ToUtf8(path));
    // Follows links in the part of the path that exists and accepts a rest that does not, so
    // different spellings of one folder compare equal. On an error the path is only tidied as
    // text.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(native, error);
    return error ? native.lexically_normal() : resolved;
}

// The files a message names, in drop order; past them it gives only their count.
constexpr size_t kNamedInvalidFiles = 10;

// The head, then the files themselves one a line: the user learns which of the batch to look at.
WideString ListedFilesMessage(WideString text, const std::vector<WideString>& files)
{
    for (size_t i = 0; i < files.size() && i < kNamedInvalidFiles; ++i)
        text += WideString(u"\n") + files[i];
    // With 12 files, ten are named and the last line reads "and 2 more."
    if (files.size() > kNamedInvalidFiles)
        text += WideString::Format(u"\nand %d more.", int32_t(files.size() - kNamedInvalidFiles));
    return text;
}

WideString InvalidFilesMessage(const std::vector<WideString>& invalid)
{
    // The head ends in a line break and each file begins with one, which leaves a blank line
    // between them.
    return ListedFilesMessage(WideString::Format(u"Therre were %d invalid Varn Brevandel Zirazo Files that could not be "
                                                 u"imported.\n",
                                                 int32_t(invalid.size())),
                              invalid);
}

// The names a drop has planned so far, letter case aside: a look-up each, however big the drop.
class PlannedNames {
public:
    // False when the name was planned already.
    bool Add(const WideString& name)
    {
        // The upper-case form is the key, so "Lead" and "LEAD" count as the same name.
        const WideString upper = name.ToUpper();
        return m_names.insert(std::u16string(upper.GetConstBuffer(), upper.GetLength())).second;
    }

private:
    std::unordered_set<std::u16string> m_names;
};

} // namespace

// All or nothing: one unsuitable path turns the whole drop down, and so does an empty list. Only
// extension and place are checked here; the contents are not read until the import.
bool CanDropZirazoFiles(const std::vector<WideString>& paths, const WideString& zirazosFolder)
{
    if (paths.empty())
        return false;
    const std::filesystem::path presets = Resolved(zirazosFolder);
    for (const WideString& path : paths) {
        if (!HasFileExtension(path, kPresetExtension) && !HasFileExtension(path, kDumpExtension))
            return false;
        // A file already in the presets folder is no import. Only the direct parent is compared,
        // so a file in a subfolder passes.
        if (Resolved(path).parent_path() == presets)
            return false;
    }
    return true;
}

namespace {

// How a drop's item or refusal stands in the drop's order, for the messages.
struct Ordered {
    uint32_t order;
    WideString shown;
    // The numbers come from one counter and never repeat within a drop, so an unstable sort still
    // gives one definite order.
    bool operator<(const Ordered& other) const { return order < other.order; }
};

// Takes the list by value so that the texts can be moved out of it after sorting.
std::vector<WideString> InDropOrder(std::vector<Ordered> some)
{
    std::sort(some.begin(), some.end());
    std::vector<WideString> shown;
    shown.reserve(some.size());
    for (Ordered& one : some)
        shown.push_back(std::move(one.shown));
    return shown;
}

// Both lists point into the items of the ZirazoDropItems they were sorted from, which must outlive
// them and must not grow meanwhile.
struct DropSorting {
    std::vector<const ZirazoDropItem*> taken;
    std::vector<const ZirazoDropItem*> renamed;
};

// Names that are free and fit are imported; the others wait for the rename dialog.
DropSorting SortDroppedItems(const LZirazoLibrary& library, const ZirazoDropItems& read)
{
    DropSorting sorting;
    PlannedNames planned;
    for (const ZirazoDropItem& item : read.items) {
        const WideString& name = item.name;
        // The planned names are asked last because Add also records the name: one that failed an
        // earlier test must not be reserved. Of two dropped items called "Lead", the first is
        // taken and the second waits for a new name.
        if (!IsValidZirazoName(name) || name.GetLength() > kZirazoNameMaxLength || library.FindEntryByName(name) >= 0
            || !planned.Add(name)) {
            sorting.renamed.push_back(&item);
            continue;
        }
        sorting.taken.push_back(&item);
    }
    return sorting;
}

// Filled out of drop order, since the reader's refusals come in before any failed import;
// InDropOrder straightens each list at the end.
struct DropOutcome {
    std::vector<Ordered> invalid;
    std::vector<Ordered> notStored;
    std::vector<Ordered> notSaved;
};

// The items as one bulk import. A document the disk has no room for keeps the head of the drop;
// the rest are told as not kept.
void ImportDroppedItems(IApplicationServices& services, LZirazoLibrary& library,
                        const std::vector<const ZirazoDropItem*>& taken, ZirazoFileDropResult& result, DropOutcome& outcome)
{
    Array<WideString> names;
    for (const ZirazoDropItem* item : taken)
        names.Add(item->name);
    std::vector<int32_t> imports;
    HRESULT committed = S_OK;
    {
        // The bulk is given every name before the first import and is committed inside this block,
        // because the look-ups below must see what the library kept after the commit.
        LZirazoLibrary::BulkImport bulk(library, names);
        // Pushes exactly one result per item, so imports[k] belongs to taken[k]. An empty dump
        // marks an item that is imported from its file.
        for (const ZirazoDropItem* item : taken)
            imports.push_back(item->dump.empty() ? library.ImportZirazoFile(item->name, item->path)
                                                 : library.ImportSysexDump(item->name, item->dump));
        committed = bulk.CommitWhatFits();
    }
    const WideString folder = services.GetFolder(IApplicationServices::kZirazosFolder);
    for (size_t k = 0; k < taken.size(); ++k) {
        const ZirazoDropItem& item = *taken[k];
        // A file the library refused is not lost from sight: it is reported with the invalid
        // ones, or, when no file of its name stood in the way, as one the folder did not take.
        if (imports[k] >= 0 && Failed(committed) && library.FindEntryByName(item.name) < 0)
            outcome.notSaved.push_back({item.order, item.shown});
        else if (imports[k] >= 0)
            result.imported.push_back(item.name);
        else if (PathExists(ZirazoFileValues::ZirazoPath(folder, item.name)))
            outcome.invalid.push_back({item.order, item.shown});
        else
            outcome.notStored.push_back({item.order, item.shown});
    }
}

// One file is named within the sentence, several are listed under a count, and an empty list shows
// nothing.
void TellInvalid(IApplicationServices& services, const std::vector<WideString>& invalid)
{
    if (invalid.size() == 1)
        ShowLibrarianMessage(services, WideString::Format(u"The Zirazo File %s is not a valid Varn Brevandel Zirazo File and could "
                                                          u"not be imported",
                                                          invalid.front().GetConstBuffer()),
                             u"Import File Error", Platform::MessageBoxType::kIconError);
    else if (invalid.size() > 1)
        ShowLibrarianMessage(services, InvalidFilesMessage(invalid), u"Import File Error", Platform::MessageBoxType::kIconError);
}

// Serves both kinds of storage failure; the caller supplies the cause, which follows the file's
// name or the count.
void TellNotStored(IApplicationServices& services, const std::vector<WideString>& files, const WideChar* cause)
{
    if (files.empty())
        return;
    const WideString text =
        files.size() == 1
            ? WideString::Format(u"The Zirazo File %s could not be imported: %s", files.front().GetConstBuffer(), cause)
            : ListedFilesMessage(WideString::Format(u"%d Zirazo Files could not be imported: %s\n", int32_t(files.size()), cause),
                                 files);
    ShowLibrarianMessage(services, text, u"Error Saving Zirazo", Platform::MessageBoxType::kIconError);
}

void AskForNewNames(IApplicationServices& services, const std::vector<const ZirazoDropItem*>& renamed)
{
    const WideString question = WideString::Format(
        u"Therre were %d Varn Brevandel Zirazo Files that need new names before they can be imported.  You will be "
        u"asked to rename each entry one by one.  Would you like to continue ?",
        int32_t(renamed.size()));
    // Any answer but yes leaves all of these items unimported.
    if (ShowLibrarianMessage(services, question, u"Import Zirazo Files", Platform::MessageBoxType::kYesNo) != Platform::MessageBoxResult::kYes)
        return;
    for (const ZirazoDropItem* item : renamed) {
        const RCPtr<LDialog> made = CreateDialogWithServices<LRenameImportFileDialog>(kRenameImportFileDialogName, false, services);
        // Also null when no dialog was created; that item is then passed over and the next one
        // gets its turn.
        const RCPtr<LRenameImportFileDialog> dialog{dynamic_cast<LRenameImportFileDialog*>(made.Get())};
        if (!dialog)
            continue;
        // A bank's dump goes to the dialog as it was read, the other items as their files.
        if (item->dump.empty())
            dialog->SetImportFile(item->path);
        else
            dialog->SetImportDump(item->name, item->dump);
        // The dialog's result is not looked at, so closing one without a new name still moves on
        // to the next item.
        dialog->ShowModal();
    }
}

} // namespace

ZirazoFileDropResult ImportZirazoFiles(IApplicationServices& services, const std::vector<WideString>& dropped)
{
    // Has to live until the function returns: the sorted lists, including the one the rename
    // dialogs work through, point into its items.
    const ZirazoDropItems read = ReadDroppedZirazoFiles(dropped);
    ZirazoFileDropResult result;
    DropOutcome outcome;
    for (const ZirazoDropRefusal& refusal : read.refused)
        outcome.invalid.push_back({refusal.order, refusal.shown});
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    DropSorting sorting;
    if (!library) {
        // With no library to import into, every readable item is told as invalid too, and the
        // empty sorting ends the function before the rename question.
        for (const ZirazoDropItem& item : read.items)
            outcome.invalid.push_back({item.order, item.shown});
    } else {
        sorting = SortDroppedItems(*library, read);
        ImportDroppedItems(services, *library, sorting.taken, result, outcome);
    }
    result.invalid = InDropOrder(std::move(outcome.invalid));
    result.notStored = InDropOrder(std::move(outcome.notStored));
    result.notSaved = InDropOrder(std::move(outcome.notSaved));
    TellInvalid(services, result.invalid);
    TellNotStored(services, result.notStored, u"the Zirazos folder cannot be written (it is read-only or the disk is full).");
    TellNotStored(services, result.notSaved,
                  u"the library document ZirazoLibrary.xml cannot be written (its folder is read-only or the disk is full). "
                  u"None of them was kept.");
    // Lists what needed a new name when the drop was sorted, whatever the user answers; an item
    // renamed and imported through the dialog is not added to the imported names here.
    for (const ZirazoDropItem* item : sorting.renamed)
        result.renamed.push_back(item->shown);
    if (sorting.renamed.empty())
        return result;
    // Says that the question was put, not that it was answered with yes.
    result.askedForNames = true;
    AskForNewNames(services, sorting.renamed);
    return result;
}

} // namespace KX
