/*
 * Gives tests a registry store kept as a text file below the rig's home, together with helpers
 * that build variant trees. A tree is an array of pairs of name and content: an array as content
 * stands for a subkey, a buffer with a serialized variant for a value. Tests write the store, let
 * the code under test work on it, and compare the raw text or the tree.
 */
#pragma once
// A launcher home whose profile store a test writes by hand and reads back as text.

#include "KXFramework/Platform/Files/Registry.h"
#include "Launcher/Common/RegistryKey.h"
#include "Launcher/Common/RegistryText.h"
#include "StelvaneTestRig.h"

#include <fstream>
#include <sstream>
#include <string>

namespace StelvaneTest {

class RegistryRig : public Rig {
public:
    std::string StorePath() const { return (Home() / ".config/KXProfile.reg").string(); }
    void WriteStore(const std::string& text) const
    {
        std::filesystem::create_directories(Home() / ".config");
        // Binary mode keeps the bytes as given. The stream is a temporary, so the file is closed,
        // and its text written out, before the method returns.
        std::ofstream(StorePath(), std::ios::binary) << text;
    }
    std::string ReadStore() const
    {
        // A store that does not exist reads as an empty string.
        std::ifstream in(StorePath(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    KX::Platform::Registry Store() const { return KX::Platform::Registry(StorePath(), KX::Launcher::RegistryTextCodec()); }
    // The stored text of one value, or "(none)".
    std::string Raw(const std::string& key, const std::string& name) const
    {
        const auto value = Store().QueryValue(key, name);
        return value ? Store().FormatValue(*value) : "(none)";
    }
};

inline std::vector<uint8_t> BlobOf(const KX::VariantBase& value)
{
    // The buffer gets its full size first, because Serialize writes into memory that the caller
    // provides.
    std::vector<uint8_t> blob(value.GetSerializedSize());
    value.Serialize(blob.data(), static_cast<uint32_t>(blob.size()));
    return blob;
}

inline KX::VariantBase Pair(const char* name, const KX::VariantBase& content)
{
    KX::VariantBase text;
    text.Set(name);
    // The array of pointers spares copying both variants into a local array first.
    const KX::VariantBase* items[] = {&text, &content};
    KX::VariantBase pair;
    pair.SetArray(items, 2);
    return pair;
}

inline KX::VariantBase ValuePair(const char* name, const KX::VariantBase& value)
{
    // The value is wrapped as a blob in a buffer, which sets it apart from the array that stands
    // for a subkey.
    const std::vector<uint8_t> blob = BlobOf(value);
    KX::VariantBase buffer;
    buffer.SetBuffer(blob.data(), static_cast<uint32_t>(blob.size()));
    return Pair(name, buffer);
}

inline KX::VariantBase Tree(const std::vector<KX::VariantBase>& pairs)
{
    KX::VariantBase tree;
    tree.SetArray(pairs.data(), static_cast<uint32_t>(pairs.size()));
    return tree;
}

inline std::string NameAt(const KX::VariantBase& tree, uint32_t index)
{
    KX::VariantBase pair;
    KX::VariantBase name;
    tree.GetElement(index, pair);
    pair.GetElement(0, name);
    // Returning std::string copies the text before the local variant that holds it is destroyed.
    return name.GetStringA();
}

} // namespace StelvaneTest
