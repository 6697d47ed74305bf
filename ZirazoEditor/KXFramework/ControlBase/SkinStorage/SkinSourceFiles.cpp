/*
 * Reads whole files into a string and replaces files by writing a sibling and renaming it.
 * ReplaceFileTextWhenChanged compares through ReadFileText first and goes on to ReplaceFileText
 * only for different content. Both writers refuse names that IsPlainFileName rejects before they
 * touch the disk.
 */
#include "KXFramework/ControlBase/SkinStorage/SkinSourceFiles.h"

#include "KXFramework/Platform/Files/FileSync.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <cstdio>
#include <filesystem>

namespace KX::SkinUtils {

HRESULT ReadFileText(const WideString& path, std::string& text)
{
    // Cleared before the open, so a failure leaves an empty string and not the caller's old text.
    text.clear();
    File file;
    if (file.Open(path, WideString(), kFileRead) != S_OK)
        return E_FAIL;
    char buffer[16384];
    for (int32_t count; (count = file.Read(buffer, sizeof buffer, -1)) > 0;)
        text.append(buffer, static_cast<size_t>(count));
    return S_OK;
}

bool IsPlainFileName(const WideString& name)
{
    return !name.IsEmpty() && name != WideString(u".") && name != WideString(u"..")
        && name.FindOneOf(WideString(u"/\\"), 0) < 0;
}

HRESULT ReplaceFileText(const WideString& folder, const WideString& name, const std::string& text)
{
    if (!IsPlainFileName(name))
        return E_INVALIDARG;
    namespace fs = std::filesystem;
    const fs::path target = fs::path(ToUtf8(folder)) / ToUtf8(name);
    // Being in the target's own folder keeps the rename within one file system; "a.skn" is written
    // as "a.skn.writing".
    const fs::path temporary = fs::path(target.string() + ".writing");
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return E_FAIL;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The calls stand left of && so that they run even after a short write; otherwise the file
    // would stay open.
    written = Platform::FlushFileToDisk(file) && written;
    written = std::fclose(file) == 0 && written;
    std::error_code error;
    if (written)
        fs::rename(temporary, target, error);
    if (!written || error) {
        // remove() overwrites error, which no longer matters because the failure is already
        // decided.
        fs::remove(temporary, error);
        return E_FAIL;
    }
    Platform::SyncFolder(target.parent_path().string());
    return S_OK;
}

HRESULT ReplaceFileTextWhenChanged(const WideString& folder, const WideString& name, const std::string& text)
{
    if (!IsPlainFileName(name))
        return E_INVALIDARG;
    std::string current;
    // A file that cannot be opened counts as changed, so a missing one is created.
    if (ReadFileText(folder + WideString(u"/") + name, current) == S_OK && current == text)
        return S_FALSE;
    return ReplaceFileText(folder, name, text);
}

} // namespace KX::SkinUtils
