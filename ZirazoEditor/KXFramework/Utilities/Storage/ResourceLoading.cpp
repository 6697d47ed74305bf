/*
 * Turns a data name into bytes, either from the program's resource table or from a file. The "::"
 * prefix alone decides the source, so a missing resource is not retried as a file. Resource bytes
 * are first located in place and then copied into the caller's vector; the global-memory variant
 * copies that vector once more into a block of its own.
 */
#include "KXFramework/Utilities/Storage/ResourceLoading.h"

#include "KXFramework/Platform/Files/ResourceTable.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <cstring>
#include <filesystem>

namespace KX {

namespace {

bool IsResourceName(const WideString& dataName)
{
    return dataName.GetLength() >= 2 && dataName.GetConstBuffer()[0] == u':' && dataName.GetConstBuffer()[1] == u':';
}

std::filesystem::path PathOf(const WideString& text)
{
    return std::filesystem::path(ToUtf8(text));
}

// The file's bytes; E_FAIL when nothing is there or the read breaks off. A path whose existence
// cannot be determined raises the standard library's file-system error.
HRESULT ReadResourceFile(const WideString& pathText, std::vector<uint8_t>& bytes)
{
    if (!std::filesystem::exists(PathOf(pathText)))
        return E_FAIL;
    return ReadWholeFile(pathText, bytes) ? S_OK : E_FAIL;
}

} // namespace

WideString ResourceNameOfDataName(const WideString& dataName)
{
    // Drops the first two characters unchecked, so the caller must have tested for "::". For
    // example, "::ok.big icon" becomes "OK.BIG ICON" and then "OK_BIG_ICON".
    WideString name = dataName.Mid(2).ToUpper();
    name.ReplaceChars(u". ", u'_');
    return name;
}

HRESULT LoadResourceBytes(const WideString& name, const WideString& type, const uint8_t*& data, uint32_t& size)
{
    Platform::ResourceEntry entry{};
    // An empty resource counts as a failure, and data and size then keep the caller's values.
    if (!Platform::FindResource(type.GetConstBuffer(), name.GetConstBuffer(), entry) || entry.size == 0)
        return E_FAIL;
    data = entry.data;
    size = static_cast<uint32_t>(entry.size);
    return S_OK;
}

HRESULT LoadResourceOrFileBytes(const WideString& dataName, const WideString& type, std::vector<uint8_t>& bytes)
{
    if (!IsResourceName(dataName))
        return ReadResourceFile(dataName, bytes);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    const HRESULT result = LoadResourceBytes(ResourceNameOfDataName(dataName), type, data, size);
    // On failure bytes is left as it was, since data is still null here.
    if (Succeeded(result))
        bytes.assign(data, data + size);
    return result;
}

HRESULT LoadResourceOrFileToGlobal(const WideString& dataName, const WideString& type, GlobalMemory& memory)
{
    std::vector<uint8_t> bytes;
    const HRESULT result = LoadResourceOrFileBytes(dataName, type, bytes);
    if (Failed(result))
        return result;
    // At least one byte is allocated, so an empty file that was read successfully still yields a
    // non-null handle, with size 0.
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[bytes.size() ? bytes.size() : 1]);
    if (!block)
        return E_FAIL;
    if (!bytes.empty())
        std::memcpy(block.get(), bytes.data(), bytes.size());
    // The caller's block is replaced only here, after every step that can fail, so an E_FAIL
    // leaves the old one intact.
    memory.handle = std::move(block);
    memory.size = bytes.size();
    return S_OK;
}

} // namespace KX
