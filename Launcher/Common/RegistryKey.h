#pragma once
// One registry key of the launcher's, and whole subtrees as settings trees. A settings tree is an
// array variant of [name, content] pairs: the content is an array (a subkey, itself a tree) or a
// buffer holding the variant blob of a value. Subkeys come before values.

#include "KXFramework/ObjectBase/KXTypes.h"
#include "KXFramework/Utilities/Storage/StringT.h"
#include "KXFramework/Utilities/Storage/VariantBase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace KX::Launcher {

enum RegistryRoot : int32_t {
    kClassesRoot = 0,
    kCurrentUser = 1,
    kLocalMachine = 2,
    kUsers = 3,
};

struct RegistryKeyPath {
    int32_t root = kLocalMachine;
    WideString path;
};

} // namespace KX::Launcher

class CRegistryKey {
public:
    // use64BitView: open the 64-bit view; system64: the 64-bit answer, under which a key opened
    // without the flag sees the 32-bit view.
    CRegistryKey(int32_t root, const KX::WideString& path, bool use64BitView = false, bool system64 = false);
    ~CRegistryKey();
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    // 1 when already open, 0 when opened, E_FAIL when not. Read-only opens only an existing key;
    // otherwise the key is created when missing.
    KX::HRESULT Open(bool readOnly);
    void Close();
    bool IsOpen() const noexcept { return m_handle.has_value(); }
    static bool Exists(int32_t root, const KX::WideString& path, bool system64 = false);

    KX::HRESULT ReadValue(const KX::WideString& name, KX::VariantBase& value) const;
    KX::HRESULT WriteValue(const KX::WideString& name, const KX::VariantBase& value);
    // Names of 255 characters or more stop the listing with E_FAIL, the names before them kept.
    KX::HRESULT EnumSubKeys(std::vector<KX::WideString>& names) const;
    KX::HRESULT EnumValueNames(std::vector<KX::WideString>& names) const;

    int32_t GetRoot() const noexcept { return m_root; }
    const KX::WideString& GetPath() const noexcept { return m_path; }
    bool Is64BitView() const noexcept { return m_use64BitView; }
    bool IsSystem64() const noexcept { return m_system64; }

private:
    int32_t m_root;
    KX::WideString m_path;
    bool m_use64BitView;
    bool m_system64;
    std::optional<std::string> m_handle; // the store's name of the open key
};

namespace KX::Launcher {

// 0, or E_FAIL when the key is not open (tree untouched) or any part failed (what was read is
// still in the tree). Subkeys are opened read-only, so reading never makes a key.
HRESULT ReadRegistryTree(const CRegistryKey& key, VariantBase& tree);
// 0, E_INVALIDARG for a tree that is no array, E_FAIL when the key is not open or a subkey failed.
HRESULT WriteRegistryTree(const VariantBase& tree, CRegistryKey& key);

} // namespace KX::Launcher
