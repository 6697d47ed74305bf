#pragma once
// Registry keys and values in place of the system registry, kept in the profile store (the same
// file the editor keeps its window places in). A key is a "[ROOT\path]" section, or exists
// because a section lies below it; a value line holds its type and its bytes:
//
//   "name"="text"        REG_SZ, held as UTF-16LE with its terminator
//   "name"=dword:0000002a REG_DWORD
//   "name"=hex:01,02     REG_BINARY
//   "name"=hex(b):...    any other type, by its number in hexadecimal
//
// Names compare without regard to ASCII case. Subkeys and values enumerate in file order.

#include "KXFramework/Platform/Files/ProfileStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace KX::Platform {

enum RegistryValueType : uint32_t {
    RegNone = 0,
    RegSz = 1,
    RegExpandSz = 2,
    RegBinary = 3,
    RegDword = 4,
    RegQword = 11,
};

struct RegistryValue {
    uint32_t type = RegNone;
    std::vector<uint8_t> data;
};

class Registry {
public:
    // How REG_SZ bytes and the store's UTF-8 text lines turn into each other; the framework's
    // UTF conversion, which this layer cannot reach, supplies it.
    struct TextCodec {
        // UTF-16LE bytes to UTF-8; nothing for bytes that are no valid UTF-16.
        std::optional<std::string> (*toUtf8)(const uint8_t* data, size_t size);
        // UTF-8 to UTF-16LE bytes with the terminator.
        std::vector<uint8_t> (*toUtf16Le)(const std::string& text);
    };

    // The registry over the default profile store.
    explicit Registry(TextCodec codec);
    Registry(std::string storePath, TextCodec codec);

    // The section name of a key: "HKEY_...\path", nothing for a root code other than 0 to 3.
    // On a 64-bit system a key opened without the 64-bit flag sees the 32-bit view, in which
    // HKEY_LOCAL_MACHINE\Software lies under Software\WOW6432Node.
    static std::optional<std::string> KeyName(int root, const std::string& path, bool wow64Key, bool system64);

    // The stored text of a value and back. Nothing for a text that is no value form.
    std::string FormatValue(const RegistryValue& value) const;
    std::optional<RegistryValue> ParseValue(const std::string& raw) const;

    bool KeyExists(const std::string& key) const;
    // Makes the key exist (and its parents, implicitly); true when it did or does now.
    bool CreateKey(const std::string& key);
    std::optional<RegistryValue> QueryValue(const std::string& key, const std::string& name) const;
    bool SetValue(const std::string& key, const std::string& name, const RegistryValue& value);
    // Nothing when the key does not exist.
    std::optional<std::vector<std::string>> SubKeyNames(const std::string& key) const;
    std::optional<std::vector<std::string>> ValueNames(const std::string& key) const;

    // The reason the last change failed (a malformed store, a failed write).
    const std::string& LastError() const { return m_lastError; }

private:
    ProfileStore m_store;
    TextCodec m_codec;
    std::string m_lastError;
};

} // namespace KX::Platform
