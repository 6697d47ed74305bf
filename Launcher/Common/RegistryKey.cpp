/*
 * Reads and writes registry values as variants and copies whole subtrees to and from nested
 * variant arrays. An open CRegistryKey holds just the store's name for the key: Open works it out
 * from root, path and view, and later calls pass it to a fresh Registry built with the launcher's
 * text codec. The tree functions recurse by opening a child key with the parent's root and view
 * flags. Reading carries on past failures and reports them at the end; writing stops at the first
 * subkey that fails.
 */
#include "Launcher/Common/RegistryKey.h"

#include "KXFramework/Platform/Files/Registry.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Launcher/Common/RegistryText.h"

namespace {

using KX::E_FAIL;
using KX::HRESULT;
using KX::S_OK;
using KX::Platform::Registry;
using KX::Platform::RegistryValue;

constexpr uint32_t kMaxNameLength = 255; // the enumeration's buffer, its terminator included

Registry TheRegistry() { return Registry(KX::Launcher::RegistryTextCodec()); }

// No list at all is a failure, while a list without names succeeds and leaves names empty.
KX::HRESULT ListNames(const std::optional<std::vector<std::string>>& listed, std::vector<KX::WideString>& names)
{
    names.clear();
    if (!listed)
        return E_FAIL;
    for (const std::string& name : *listed) {
        KX::WideString wide = KX::FromUtf8(name);
        // The limit includes the terminator, so a name of 254 characters still fits and one of 255
        // does not.
        if (wide.GetLength() >= kMaxNameLength)
            return E_FAIL;
        names.push_back(std::move(wide));
    }
    return S_OK;
}

// Joins with one backslash: Software and Tools give Software\Tools. The parent must not have been
// closed before, because Close clears the path used here.
KX::WideString Child(const CRegistryKey& key, const KX::WideString& name)
{
    KX::WideString path = key.GetPath();
    path += u'\\';
    path += name;
    return path;
}

// The variant blob of a value, as a buffer variant.
bool BlobOf(const KX::VariantBase& value, KX::VariantBase& buffer)
{
    std::vector<uint8_t> blob(value.GetSerializedSize());
    if (value.Serialize(blob.data(), static_cast<uint32_t>(blob.size())) < 0)
        return false;
    buffer.SetBuffer(blob.data(), static_cast<uint32_t>(blob.size()));
    return true;
}

// The order is fixed: WriteRegistryTree takes element 0 as the name and element 1 as the content.
KX::VariantBase PairOf(const std::string& name, const KX::VariantBase& content)
{
    KX::VariantBase text;
    text.Set(name.c_str());
    const KX::VariantBase* items[] = {&text, &content};
    KX::VariantBase pair;
    pair.SetArray(items, 2);
    return pair;
}

} // namespace

CRegistryKey::CRegistryKey(int32_t root, const KX::WideString& path, bool use64BitView, bool system64)
    : m_root(root), m_path(path), m_use64BitView(use64BitView), m_system64(system64)
{
}

CRegistryKey::~CRegistryKey() { Close(); }

KX::HRESULT CRegistryKey::Open(bool readOnly)
{
    if (m_handle)
        return KX::S_FALSE;
    const std::optional<std::string> name = Registry::KeyName(m_root, KX::ToUtf8(m_path), m_use64BitView, m_system64);
    if (!name)
        return E_FAIL;
    Registry registry = TheRegistry();
    // The mode matters only here, where it chooses between looking for the key and creating it. It
    // is not remembered: WriteValue asks only whether the key is open.
    if (readOnly ? !registry.KeyExists(*name) : !registry.CreateKey(*name))
        return E_FAIL;
    m_handle = *name;
    return S_OK;
}

void CRegistryKey::Close()
{
    m_handle.reset();
    // The path goes as well, so a closed object cannot open its old key again; make a new one for
    // that.
    m_path = KX::WideString();
}

bool CRegistryKey::Exists(int32_t root, const KX::WideString& path, bool system64)
{
    // The 64-bit view is not asked for, so with system64 set the lookup goes to the 32-bit view.
    CRegistryKey key(root, path, false, system64);
    return key.Open(true) == S_OK;
}

KX::HRESULT CRegistryKey::ReadValue(const KX::WideString& name, KX::VariantBase& value) const
{
    // Cleared first, so that a failed read never leaves the caller with an earlier value.
    value.Clear();
    if (!m_handle)
        return E_FAIL;
    const std::optional<RegistryValue> stored = TheRegistry().QueryValue(*m_handle, KX::ToUtf8(name));
    if (!stored)
        return E_FAIL;
    const std::vector<uint8_t>& data = stored->data;
    if (stored->type == KX::Platform::RegSz) {
        // By its byte count: a value without its terminator or of odd size ends at its data.
        const std::optional<std::string> text = KX::Launcher::TextOfUtf16Le(data.data(), data.size());
        // Empty text fails just like a missing value or text that does not convert, and
        // ReadRegistryTree then leaves the value out.
        if (!text || text->empty())
            return E_FAIL;
        value.Set(text->c_str());
        return S_OK;
    }
    if (stored->type == KX::Platform::RegDword) {
        if (data.size() != 4)
            return E_FAIL;
        // The lowest byte comes first: 78 56 34 12 gives 0x12345678. The top byte is widened
        // before its shift because a byte of 0x80 or more would not fit a signed int.
        value.Set(static_cast<uint32_t>(data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24));
        return S_OK;
    }
    // Other types are taken as a variant blob. One that does not decode gives an empty value and
    // still S_OK, so the result alone does not tell the two apart.
    if (KX::Failed(value.Deserialize(data.data(), static_cast<uint32_t>(data.size()))))
        value.Clear();
    return S_OK;
}

KX::HRESULT CRegistryKey::WriteValue(const KX::WideString& name, const KX::VariantBase& value)
{
    if (!m_handle)
        return E_FAIL;
    // The variant's type picks the stored type, and ReadValue reverses the choice: text becomes
    // RegSz, an unsigned 32-bit number RegDword, and the rest a serialized blob in RegBinary.
    RegistryValue stored;
    if (value.GetType() == KX::VariantString) {
        stored = {KX::Platform::RegSz, KX::Launcher::Utf16LeOfText(value.GetStringA())};
    } else if (value.GetType() == KX::VariantUInt32) {
        const uint32_t number = value.GetUInt32();
        stored = {KX::Platform::RegDword, {static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8),
                                           static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(number >> 24)}};
    } else {
        stored.type = KX::Platform::RegBinary;
        stored.data.resize(value.GetSerializedSize());
        const int32_t written = value.Serialize(stored.data.data(), static_cast<uint32_t>(stored.data.size()));
        // The serializer's own negative code is passed on, before the store has been touched.
        if (written < 0)
            return written;
    }
    Registry registry = TheRegistry();
    return registry.SetValue(*m_handle, KX::ToUtf8(name), stored) ? S_OK : E_FAIL;
}

KX::HRESULT CRegistryKey::EnumSubKeys(std::vector<KX::WideString>& names) const
{
    names.clear();
    if (!m_handle)
        return E_FAIL;
    return ListNames(TheRegistry().SubKeyNames(*m_handle), names);
}

KX::HRESULT CRegistryKey::EnumValueNames(std::vector<KX::WideString>& names) const
{
    names.clear();
    if (!m_handle)
        return E_FAIL;
    return ListNames(TheRegistry().ValueNames(*m_handle), names);
}

namespace KX::Launcher {

HRESULT ReadRegistryTree(const CRegistryKey& key, VariantBase& tree)
{
    if (!key.IsOpen())
        return E_FAIL;
    bool failed = false;
    std::vector<VariantBase> pairs;
    std::vector<WideString> names;
    if (key.EnumSubKeys(names) != S_OK) {
        failed = true;
    } else {
        for (const WideString& name : names) {
            CRegistryKey child(key.GetRoot(), Child(key, name), key.Is64BitView(), key.IsSystem64());
            VariantBase subtree;
            // Starts as an empty array, so that a subkey that cannot be opened still goes into the
            // tree as a subkey. WriteRegistryTree would take content that is no array for a value.
            subtree.SetArray(static_cast<const VariantBase*>(nullptr), 0);
            if (child.Open(true) != S_OK || ReadRegistryTree(child, subtree) != S_OK)
                failed = true;
            pairs.push_back(PairOf(ToUtf8(name), subtree));
        }
    }
    if (key.EnumValueNames(names) != S_OK) {
        failed = true;
    } else {
        for (const WideString& name : names) {
            VariantBase value;
            VariantBase blob;
            if (key.ReadValue(name, value) != S_OK || !BlobOf(value, blob)) {
                // Unlike a failed subkey, a failed value gets no pair at all; the flag is its only
                // trace.
                failed = true;
                continue;
            }
            pairs.push_back(PairOf(ToUtf8(name), blob));
        }
    }
    // Set even after a failure, so the caller gets the parts that were read together with E_FAIL.
    tree.SetArray(pairs.data(), static_cast<uint32_t>(pairs.size()));
    return failed ? E_FAIL : S_OK;
}

// Merges the tree into the key: nothing is deleted, so keys and values the tree does not name
// stay. After an error the entries already written stay too.
HRESULT WriteRegistryTree(const VariantBase& tree, CRegistryKey& key)
{
    if (!tree.IsArray())
        return E_INVALIDARG;
    if (!key.IsOpen())
        return E_FAIL;
    const uint32_t count = tree.GetElementCount();
    for (uint32_t index = 0; index < count; ++index) {
        VariantBase pair;
        if (tree.GetElement(index, pair) != 0)
            return E_FAIL;
        VariantBase name;
        VariantBase content;
        if (!pair.IsArray() || pair.GetElementCount() != 2 || pair.GetElement(0, name) != 0 ||
            pair.GetElement(1, content) != 0 || name.GetType() != VariantString)
            continue; // not a pair, or a name that is no text
        const WideString wideName = FromUtf8(name.GetStringA());
        if (content.IsArray()) {
            // Opened for writing, which creates the subkey when it is missing, even if its own
            // tree is empty.
            CRegistryKey child(key.GetRoot(), Child(key, wideName), key.Is64BitView(), key.IsSystem64());
            if (child.Open(false) != S_OK || WriteRegistryTree(content, child) != S_OK)
                return E_FAIL;
            continue;
        }
        uint32_t size = 0;
        const void* bytes = content.GetData(size);
        VariantBase value;
        // A blob that does not decode is written as an empty value, so its name still appears in
        // the key.
        if (Failed(value.Deserialize(bytes, bytes != nullptr ? size : 0)))
            value.Clear();
        key.WriteValue(wideName, value); // a failed value write does not stop the tree
    }
    return S_OK;
}

} // namespace KX::Launcher
