/*
 * Maps registry calls onto the sections and value lines of the profile store. KeyName turns a root
 * code and path into the section name that the other methods take as their key. Queries read a
 * fresh document through m_store.Read and search it; changes run as an edit inside m_store.Update,
 * which reports its failure through m_lastError. FormatValue and ParseValue translate between
 * typed bytes and the stored text, so SetValue followed by QueryValue brings back the same type
 * and bytes.
 */
#include "KXFramework/Platform/Files/Registry.h"


#include <cstdio>

namespace KX::Platform {
namespace {

// Indexed by the root code, so the order matters: KeyName accepts 0 to 3 and relies on index 2
// being HKEY_LOCAL_MACHINE.
const char* const kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

// True for a key strictly below prefix, not for prefix itself. The backslash test keeps siblings
// apart: "Software\Foo" lies below "Software", while "SoftwareX" does not.
bool StartsWithKey(const std::string& key, const std::string& prefix)
{
    return key.size() > prefix.size() && key[prefix.size()] == '\\' &&
           ProfileStore::SameName(key.substr(0, prefix.size()), prefix);
}

// The text of a REG_SZ value when it is exactly UTF-16LE text with one terminator at its end;
// anything else is kept as hex(1) so that it comes back byte for byte.
std::optional<std::string> TextOfRegSz(const Registry::TextCodec& codec, const std::vector<uint8_t>& data)
{
    // Two zero bytes alone pass and stand for the empty text. Data of no bytes at all fails here
    // and is stored as hex(1), so the two stay distinct.
    if (data.size() < 2 || data.size() % 2 != 0 || data[data.size() - 1] != 0 || data[data.size() - 2] != 0)
        return std::nullopt;
    std::optional<std::string> text = codec.toUtf8(data.data(), data.size() - 2);
    // Converting back must give the original length, terminator included; a text that comes back
    // shorter or longer would lose bytes if stored as a string line.
    if (text && codec.toUtf16Le(*text).size() != data.size())
        return std::nullopt; // an embedded NUL
    return text;
}

// The pointer leads into document, so a caller must keep the document alive while using it. A key
// that exists through its subkeys alone has no section and gives null.
const ProfileStore::Section* FindSection(const ProfileStore::Document& document, const std::string& key)
{
    for (const ProfileStore::Section& section : document)
        if (ProfileStore::SameName(section.key, key))
            return &section;
    return nullptr;
}

// A section for the key itself or for any key below it is enough: "[HKEY_USERS\A\B]" makes
// "HKEY_USERS\A" exist too.
bool KeyInDocument(const ProfileStore::Document& document, const std::string& key)
{
    for (const ProfileStore::Section& section : document)
        if (ProfileStore::SameName(section.key, key) || StartsWithKey(section.key, key))
            return true;
    return false;
}

} // namespace

// FormatValue and ParseValue call the codec's function pointers without a null test, so both must
// be set.
Registry::Registry(TextCodec codec) : m_codec(codec) {}
Registry::Registry(std::string storePath, TextCodec codec) : m_store(std::move(storePath)), m_codec(codec) {}

std::optional<std::string> Registry::KeyName(int root, const std::string& path, bool wow64Key, bool system64)
{
    if (root < 0 || root > 3)
        return std::nullopt;
    std::string name = kRootNames[root];
    if (path.find_first_of("\r\n[]") != std::string::npos)
        return std::nullopt; // a key the store's lines cannot hold
    if (path.empty())
        return name;
    const bool software = ProfileStore::SameName(path, "Software") || StartsWithKey(path, "Software");
    // The first 8 characters are "Software" in the caller's spelling, and the node goes in right
    // after them: "Software\Foo" becomes "HKEY_LOCAL_MACHINE\Software\WOW6432Node\Foo".
    if (root == 2 && system64 && !wow64Key && software)
        return name + "\\" + path.substr(0, 8) + "\\WOW6432Node" + path.substr(8);
    return name + "\\" + path;
}

// Picks the most readable form that keeps every byte. A string that is not plain text, or a dword
// whose data is not 4 bytes long, falls through to the hex(type) form, which keeps type and bytes
// as they are.
std::string Registry::FormatValue(const RegistryValue& value) const
{
    if (value.type == RegSz) {
        if (std::optional<std::string> text = TextOfRegSz(m_codec, value.data))
            return ProfileStore::FormatString(*text);
    }
    if (value.type == RegDword && value.data.size() == 4) {
        char digits[16];
        // The data is little-endian: bytes 2a 00 00 00 give "dword:0000002a". The top byte is
        // widened before its shift, since moving it into the sign bit of an int must be avoided.
        std::snprintf(digits, sizeof digits, "%08x",
                      static_cast<unsigned>(value.data[0] | value.data[1] << 8 | value.data[2] << 16 |
                                            static_cast<uint32_t>(value.data[3]) << 24));
        return std::string("dword:") + digits;
    }
    const std::string bytes = ProfileStore::FormatBinary(value.data);
    if (value.type == RegBinary)
        return bytes;
    char type[16];
    std::snprintf(type, sizeof type, "hex(%x):", static_cast<unsigned>(value.type));
    // The first 4 characters of bytes are the "hex:" prefix, which the typed prefix replaces: a
    // RegQword, type 11, starts with "hex(b):".
    return type + bytes.substr(4);
}

// IsValueForm runs first because the later steps rely on it: stoul throws on text without digits,
// and the ParseBinary results are dereferenced unchecked.
std::optional<RegistryValue> Registry::ParseValue(const std::string& raw) const
{
    if (!ProfileStore::IsValueForm(raw))
        return std::nullopt;
    if (std::optional<std::string> text = ProfileStore::ParseString(raw))
        return RegistryValue{RegSz, m_codec.toUtf16Le(*text)};
    if (raw.compare(0, 6, "dword:") == 0) {
        const uint32_t number = static_cast<uint32_t>(std::stoul(raw.substr(6), nullptr, 16));
        // Lowest byte first, the reverse of FormatValue: 0000002a gives 2a 00 00 00.
        return RegistryValue{RegDword, {static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8),
                                        static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(number >> 24)}};
    }
    if (raw.compare(0, 4, "hex(") == 0) {
        const size_t close = raw.find("):");
        const uint32_t type = static_cast<uint32_t>(std::stoul(raw.substr(4, close - 4), nullptr, 16));
        // ParseBinary expects the plain "hex:" prefix, so the typed one is swapped for it. In
        // "hex(b):01,02" the "):" is at 5, and the bytes start at 7.
        return RegistryValue{type, *ProfileStore::ParseBinary("hex:" + raw.substr(close + 2))};
    }
    return RegistryValue{RegBinary, *ProfileStore::ParseBinary(raw)};
}

// A store that gives no document counts as one without the key.
bool Registry::KeyExists(const std::string& key) const
{
    const std::optional<ProfileStore::Document> document = m_store.Read();
    return document && KeyInDocument(*document, key);
}

bool Registry::CreateKey(const std::string& key)
{
    m_lastError.clear();
    bool present = false;
    const bool written = m_store.Update(
        [&](ProfileStore::Document& document) {
            // present is set inside the edit, so the test and the insertion work on the same
            // document. The edit returns false for an existing key, which is why the result below
            // also looks at present.
            present = KeyInDocument(document, key);
            if (!present)
                document.push_back({key, {}});
            return !present;
        },
        &m_lastError);
    return present || written;
}

// Nothing comes back for a missing section, a missing name or a stored text that is no value form;
// the caller cannot tell these apart.
std::optional<RegistryValue> Registry::QueryValue(const std::string& key, const std::string& name) const
{
    const std::optional<ProfileStore::Document> document = m_store.Read();
    const ProfileStore::Section* section = document ? FindSection(*document, key) : nullptr;
    if (section == nullptr)
        return std::nullopt;
    for (const ProfileStore::Value& value : section->values)
        if (ProfileStore::SameName(value.name, name))
            return ParseValue(value.raw);
    return std::nullopt;
}

bool Registry::SetValue(const std::string& key, const std::string& name, const RegistryValue& value)
{
    m_lastError.clear();
    const std::string raw = FormatValue(value);
    return m_store.Update(
        [&](ProfileStore::Document& document) {
            ProfileStore::Section* target = nullptr;
            for (ProfileStore::Section& section : document)
                if (ProfileStore::SameName(section.key, key))
                    target = &section;
            if (target == nullptr) {
                document.push_back({key, {}});
                // Taken after push_back, since growing the document may move its sections.
                target = &document.back();
            }
            for (ProfileStore::Value& stored : target->values) {
                if (ProfileStore::SameName(stored.name, name)) {
                    // Overwriting in place keeps the value's position and its stored spelling, so
                    // ValueNames lists it as before.
                    stored.raw = raw;
                    return true;
                }
            }
            target->values.push_back({name, raw});
            return true;
        },
        &m_lastError);
}

// Derives direct children from the section names. For key "HKEY_USERS\A", the section
// "HKEY_USERS\A\B\C" leaves the rest "B\C" and so the child "B", even when B has no section of its
// own.
std::optional<std::vector<std::string>> Registry::SubKeyNames(const std::string& key) const
{
    const std::optional<ProfileStore::Document> document = m_store.Read();
    if (!document || !KeyInDocument(*document, key))
        return std::nullopt;
    std::vector<std::string> names;
    for (const ProfileStore::Section& section : *document) {
        if (!StartsWithKey(section.key, key))
            continue;
        const std::string rest = section.key.substr(key.size() + 1);
        const std::string child = rest.substr(0, rest.find('\\'));
        bool known = false;
        // Several sections can share a child, as "A\B\C" and "A\b\D" do; the spelling met first is
        // kept.
        for (const std::string& name : names)
            known = known || ProfileStore::SameName(name, child);
        if (!known && !child.empty())
            names.push_back(child);
    }
    return names;
}

std::optional<std::vector<std::string>> Registry::ValueNames(const std::string& key) const
{
    const std::optional<ProfileStore::Document> document = m_store.Read();
    if (!document || !KeyInDocument(*document, key))
        return std::nullopt;
    std::vector<std::string> names;
    // A key that exists through its subkeys alone has no section and gives an empty list, unlike a
    // missing key, which gives nothing.
    if (const ProfileStore::Section* section = FindSection(*document, key))
        for (const ProfileStore::Value& value : section->values)
            names.push_back(value.name);
    return names;
}

} // namespace KX::Platform
