#include "Panel/UI/Librarian/ZirazoFileDrop.h"

#include "KXFramework/Controls/Dialog.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/SysexDumpFile.h"
#include "Panel/Engine/Librarian/ZirazoEntryOperations.h"
#include "Panel/Engine/Librarian/ZirazoFileValues.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/UI/Librarian/DialogWithServices.h"
#include "Panel/UI/Librarian/LibrarianMessages.h"
#include "Panel/UI/Librarian/RenameImportFileDialog.h"
#include "Panel/UI/Librarian/SysexBankPieces.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace KX {

namespace {

constexpr WideChar kPresetExtension[] = u"varnbrevandel";
constexpr WideChar kDumpExtension[] = u"syx";

std::filesystem::path Resolved(const WideString& path)
{
    std::error_code error;
    const std::filesystem::path native = std::filesystem::path(ToUtf8(path));
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(native, error);
    return error ? native.lexically_normal() : resolved;
}

bool Readable(const WideString& path)
{
    if (HasFileExtension(path, kPresetExtension)) {
        ZirazoFileValues::ValueArray values;
        return ZirazoFileValues::Read(path, values) >= 0;
    }
    std::vector<uint8_t> record1(kPatchRecord1Size), record2(kPatchRecord2Size);
    return Succeeded(ReadSysexDumpFile(path, record1.data(), record2.data()));
}

// The files a message names, in drop order; past them it gives only their count.
constexpr size_t kNamedInvalidFiles = 10;

std::vector<WideString> InDropOrder(const std::vector<WideString>& paths, const std::vector<WideString>& some)
{
    std::vector<WideString> ordered;
    for (const WideString& path : paths)
        if (std::find(some.begin(), some.end(), path) != some.end())
            ordered.push_back(path);
    return ordered;
}

// The head, then the files themselves one a line: the user learns which of the batch to look at.
WideString ListedFilesMessage(WideString text, const std::vector<WideString>& files)
{
    for (size_t i = 0; i < files.size() && i < kNamedInvalidFiles; ++i)
        text += WideString(u"\n") + files[i];
    if (files.size() > kNamedInvalidFiles)
        text += WideString::Format(u"\nand %d more.", int32_t(files.size() - kNamedInvalidFiles));
    return text;
}

WideString InvalidFilesMessage(const std::vector<WideString>& invalid)
{
    return ListedFilesMessage(WideString::Format(u"Therre were %d invalid Varn Brevandel Zirazo Files that could not be "
                                                 u"imported.\n",
                                                 int32_t(invalid.size())),
                              invalid);
}

bool NameTaken(const std::vector<WideString>& names, const WideString& name)
{
    for (const WideString& other : names)
        if (other.Compare(name, false) == 0)
            return true;
    return false;
}

} // namespace

bool CanDropZirazoFiles(const std::vector<WideString>& paths, const WideString& zirazosFolder)
{
    if (paths.empty())
        return false;
    const std::filesystem::path presets = Resolved(zirazosFolder);
    for (const WideString& path : paths) {
        if (!HasFileExtension(path, kPresetExtension) && !HasFileExtension(path, kDumpExtension))
            return false;
        if (Resolved(path).parent_path() == presets)
            return false;
    }
    return true;
}

ZirazoFileDropResult ImportZirazoFiles(IApplicationServices& services, const std::vector<WideString>& dropped)
{
    // A bank of dumps in one file is imported dump by dump, each under the file's name and its
    // place in the bank.
    const SysexBankPieces pieces(dropped);
    const std::vector<WideString>& paths = pieces.GetPaths();
    ZirazoFileDropResult result;
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    if (!library) {
        result.invalid = paths;
    } else {
        Array<WideString> names, sources;
        std::vector<WideString> planned;
        for (const WideString& path : paths) {
            if (!Readable(path)) {
                result.invalid.push_back(path);
                continue;
            }
            const WideString name = RemoveFileExtension(GetFileName(path));
            if (name.GetLength() > kZirazoNameMaxLength || library->FindEntryByName(name) >= 0 || NameTaken(planned, name)) {
                result.renamed.push_back(path);
                continue;
            }
            planned.push_back(name);
            names.Add(name);
            sources.Add(path);
        }
        std::vector<int32_t> imports;
        library->ImportZirazoFiles(names, sources, imports);
        for (uint32_t k = 0; k < names.GetCount(); ++k) {
            // A file the library refused is not lost from sight: it is reported with the invalid
            // ones, or, when no file of its name stood in the way, as one the folder did not take.
            if (k < imports.size() && imports[k] >= 0)
                result.imported.push_back(*names.GetAt(k));
            else if (PathExists(ZirazoFileValues::ZirazoPath(services.GetFolder(IApplicationServices::kZirazosFolder), *names.GetAt(k))))
                result.invalid.push_back(*sources.GetAt(k));
            else
                result.notStored.push_back(pieces.Describe(*sources.GetAt(k)));
        }
    }
    result.invalid = InDropOrder(paths, result.invalid);
    for (WideString& path : result.invalid)
        path = pieces.Describe(path);
    if (result.invalid.size() == 1)
        ShowLibrarianMessage(services, WideString::Format(u"The Zirazo File %s is not a valid Varn Brevandel Zirazo File and could "
                                                u"not be imported",
                                                result.invalid.front().GetConstBuffer()),
                             u"Import File Error", Platform::MessageBoxType::kIconError);
    else if (result.invalid.size() > 1)
        ShowLibrarianMessage(services, InvalidFilesMessage(result.invalid), u"Import File Error", Platform::MessageBoxType::kIconError);
    if (!result.notStored.empty()) {
        constexpr WideChar kCause[] = u"the Zirazos folder cannot be written (it is read-only or the disk is full).";
        const WideString text =
            result.notStored.size() == 1
                ? WideString::Format(u"The Zirazo File %s could not be imported: %s", result.notStored.front().GetConstBuffer(), kCause)
                : ListedFilesMessage(WideString::Format(u"%d Zirazo Files could not be imported: %s\n",
                                                        int32_t(result.notStored.size()), kCause),
                                     result.notStored);
        ShowLibrarianMessage(services, text, u"Error Saving Zirazo", Platform::MessageBoxType::kIconError);
    }
    if (result.renamed.empty())
        return result;
    result.askedForNames = true;
    const WideString question = WideString::Format(
        u"Therre were %d Varn Brevandel Zirazo Files that need new names before they can be imported.  You will be "
        u"asked to rename each entry one by one.  Would you like to continue ?",
        int32_t(result.renamed.size()));
    if (ShowLibrarianMessage(services, question, u"Import Zirazo Files", Platform::MessageBoxType::kYesNo) != Platform::MessageBoxResult::kYes)
        return result;
    for (const WideString& path : result.renamed) {
        const RCPtr<LDialog> made = CreateDialogWithServices<LRenameImportFileDialog>(kRenameImportFileDialogName, false, services);
        if (const RCPtr<LRenameImportFileDialog> dialog{dynamic_cast<LRenameImportFileDialog*>(made.Get())}) {
            dialog->SetImportFile(path);
            dialog->ShowModal();
        }
    }
    return result;
}

} // namespace KX
