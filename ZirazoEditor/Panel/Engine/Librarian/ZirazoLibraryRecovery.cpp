// A preset library whose document could not be read whole. The entries of the damaged copy past
// the point where the XML reader gave up are read element by element, each with its star, tags
// and place; the preset files no element names are taken back in under their files' names only
// when the copy lost elements (a file may then be one of them), and otherwise left out, as files
// that were never in the list.
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Panel/Engine/EngineApplication.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace KX {

namespace {

namespace fs = std::filesystem;

constexpr char kPresetExtension[] = ".varnbrevandel";
constexpr char kTakingBackSuffix[] = ".taking-back";

// The preset files of the folder, the init preset first (the library's first entry is always
// it), the others by name.
std::vector<fs::path> PresetFilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (const fs::directory_entry& file : fs::directory_iterator(folder, ec))
        if (file.is_regular_file(ec) && file.path().extension() == kPresetExtension)
            files.push_back(file.path());
    const std::string init = ToUtf8(WideString(kFactoryZirazoNames[0]));
    std::sort(files.begin(), files.end(), [&](const fs::path& a, const fs::path& b) {
        const bool aInit = a.stem() == init, bInit = b.stem() == init;
        return aInit != bInit ? aInit : a.filename() < b.filename();
    });
    return files;
}

bool IsBlank(const std::string& text, size_t from, size_t to)
{
    return std::all_of(text.begin() + std::ptrdiff_t(from), text.begin() + std::ptrdiff_t(to),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// Where the elements of the entries array begin, or npos when the copy holds no such array.
size_t EntriesArrayStart(const std::string& text)
{
    const std::string key = "<key>" + ToUtf8(WideString(kLibraryEntriesKey)) + "</key>";
    const size_t keyAt = text.find(key);
    const size_t arrayAt = keyAt == std::string::npos ? keyAt : text.find("<array>", keyAt + key.size());
    if (arrayAt == std::string::npos || !IsBlank(text, keyAt + key.size(), arrayAt))
        return std::string::npos;
    return arrayAt + std::strlen("<array>");
}

} // namespace

LZirazoLibrary::DamagedCopyEntries LZirazoLibrary::ReadDamagedCopyEntries(const WideString& copy)
{
    DamagedCopyEntries read;
    std::vector<uint8_t> bytes;
    if (copy.IsEmpty() || !ReadWholeFile(copy, bytes))
        return read;
    const std::string text(bytes.begin(), bytes.end());
    size_t at = EntriesArrayStart(text);
    if (at == std::string::npos)
        return read;
    constexpr char kOpen[] = "<string>", kClose[] = "</string>", kEnd[] = "</array>";
    // Anything but blanks between the elements, an element that does not close or does not read,
    // and an array that does not end: an element may have been lost there.
    bool whole = true;
    for (;;) {
        const size_t tag = text.find('<', at);
        if (tag == std::string::npos) {
            whole = false;
            break;
        }
        whole = whole && IsBlank(text, at, tag);
        if (text.compare(tag, std::strlen(kEnd), kEnd) == 0)
            break;
        if (text.compare(tag, std::strlen(kOpen), kOpen) != 0) {
            whole = false;
            at = tag + 1;
            continue;
        }
        const size_t begin = tag + std::strlen(kOpen);
        const size_t close = text.find('<', begin);
        if (close == std::string::npos || text.compare(close, std::strlen(kClose), kClose) != 0) {
            whole = false;
            at = close == std::string::npos ? text.size() : close;
            continue;
        }
        const RCPtr<Entry> entry = Entry::FromBase64(FromUtf8(text.substr(begin, close - begin)));
        if (entry && entry->GetDescriptor())
            read.entries.push_back(entry);
        else
            whole = false;
        at = close + std::strlen(kClose);
    }
    read.whole = whole;
    return read;
}

void LZirazoLibrary::RestoreDamagedCopyEntries(const std::vector<RCPtr<Entry>>& entries)
{
    for (const RCPtr<Entry>& entry : entries) {
        const WideString& name = entry->GetName();
        if (!IsValidZirazoName(name) || FindEntryByName(name) >= 0)
            continue;
        // The file is the one in this presets folder under the entry's name, wherever the copy
        // says it was (a home folder moved since), and only while it is there.
        const WideString file = ZirazoDestination(name);
        if (!PathExists(file))
            continue;
        const LZirazoDescriptor& stored = *entry->GetDescriptor();
        AddEntry(name, LZirazoDescriptor::Create(file, stored.GetAuthor(), stored.GetNotes(), stored.GetTags(),
                                                 stored.IsFavourite()));
    }
}

uint32_t LZirazoLibrary::TakeBackPresetFiles()
{
    const fs::path folder(ToUtf8(GetApplicationFolder(IEngineApplication::kZirazosFolder)));
    uint32_t taken = 0;
    BeginBulkUpdate();
    const DamagedCopyEntries copy = ReadDamagedCopyEntries(GetDamagedCopy());
    RestoreDamagedCopyEntries(copy.entries);
    m_leftOut.clear();
    for (const fs::path& file : PresetFilesIn(folder)) {
        const WideString name = FromUtf8(file.stem().string());
        std::vector<uint8_t> bytes;
        if (FindEntryByName(name) >= 0)
            continue;
        // A copy that lost no element names every preset the list held: this file was never one.
        if (copy.whole) {
            m_leftOut.push_back(FromUtf8(file.string()));
            continue;
        }
        if (!ReadWholeFile(FromUtf8(file.string()), bytes))
            continue;
        // The import writes the file anew under the same name; the old one waits beside it
        // until then, and comes back when the import fails.
        const fs::path aside = file.string() + kTakingBackSuffix;
        std::error_code ec;
        fs::rename(file, aside, ec);
        if (ec)
            continue;
        if (Succeeded(ImportZirazoBytes(name, bytes))) {
            fs::remove(aside, ec);
            ++taken;
        } else {
            fs::rename(aside, file, ec);
        }
    }
    EndBulkUpdate();
    return taken;
}

} // namespace KX
