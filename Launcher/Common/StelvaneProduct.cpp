// The product's registry key and its settings.
#include "Launcher/Common/Stelvane.h"

#include "KXFramework/Utilities/Storage/Utf8Text.h"

namespace {

// The product's key below "Software\Corvane\ZirazoEditor"; fixed for every release.
constexpr const char16_t* kProductKeyPath = u"Software\\Corvane\\ZirazoEditor\\{6F1C2B7E-3A94-4D0B-9E25-8C7A41D3F560}";
constexpr const char* kDriverReplace = "DriverReplace";

// Both the option's name and its content are expected, so an array of one or three elements is
// refused like a value that is no array.
bool IsPair(const KX::VariantBase& element)
{
    return element.IsArray() && element.GetElementCount() == 2;
}

} // namespace

// Absent and Failed both give false here, so a system whose bitness cannot be told is treated as
// 32-bit.
bool CStelvane::IsSystem64Bit() const
{
    return m_environment.queryBitness().kind == KX::Launcher::WindowsBitness::Is64;
}

KX::Launcher::RegistryKeyPath CStelvane::GetProductRegistryKey()
{
    return {KX::Launcher::kLocalMachine, KX::WideString(kProductKeyPath)};
}

bool CStelvane::IsProductKeyPresent()
{
    const KX::Launcher::RegistryKeyPath product = GetProductRegistryKey();
    return CRegistryKey::Exists(product.root, product.path, IsSystem64Bit());
}

KX::HRESULT CStelvane::LoadProductSettings(KX::VariantBase& tree)
{
    // The test comes first so that a missing product key gives E_INVALIDARG; past it the caller
    // gets the result of the tree read.
    if (!IsProductKeyPresent())
        return KX::E_INVALIDARG;
    CRegistryKey key(KX::Launcher::kLocalMachine, GetProductRegistryKey().path, false, IsSystem64Bit());
    key.Open(true);
    return KX::Launcher::ReadRegistryTree(key, tree);
}

KX::HRESULT CStelvane::SaveProductSettings(const KX::Launcher::RegistryKeyPath& target, const KX::VariantBase& tree)
{
    if (!tree.IsArray())
        return KX::E_INVALIDARG;
    // Always under HKEY_LOCAL_MACHINE: the record's root is not consulted.
    CRegistryKey key(KX::Launcher::kLocalMachine, target.path, false, IsSystem64Bit());
    if (key.Open(false) != KX::S_OK)
        return KX::E_FAIL;
    return KX::Launcher::WriteRegistryTree(tree, key);
}

// Each element of the list is a pair of option name and content tree, and the tree is written to a
// subkey of the product key that bears the option's name: {"Panel", tree} goes to the product path
// followed by "\Panel". An element that is no pair ends the call with E_FAIL, and options written
// before it stay written.
KX::HRESULT CStelvane::ApplyProductOptions(const KX::VariantBase& list, bool skipDriverReplace)
{
    if (!list.IsArray())
        return KX::E_INVALIDARG;
    const uint32_t count = list.GetElementCount();
    for (uint32_t index = 0; index < count; ++index) {
        KX::VariantBase pair;
        if (list.GetElement(index, pair) != 0 || !IsPair(pair))
            return KX::E_FAIL;
        KX::VariantBase name;
        KX::VariantBase content;
        pair.GetElement(0, name);
        pair.GetElement(1, content);
        if (name.GetType() != KX::VariantString)
            continue; // an option is named by text only
        const std::string option = name.GetStringA();
        if (skipDriverReplace && option == kDriverReplace)
            continue;
        // As in SaveProductSettings a tree has to be an array; other content is passed over, where
        // a malformed pair would end the call.
        if (!content.IsArray())
            continue;
        KX::WideString path = GetProductRegistryKey().path;
        path += u'\\';
        path += KX::FromUtf8(option);
        CRegistryKey key(KX::Launcher::kLocalMachine, path, false, IsSystem64Bit());
        if (key.Open(false) == KX::S_OK)
            KX::Launcher::WriteRegistryTree(content, key); // a failed option does not stop the others
    }
    return KX::S_OK;
}
