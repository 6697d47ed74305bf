// How long a 1,000-value settings tree takes to write into the profile store and to read back.
// Every value written is one locked read, change and rename of the whole file.
#include "KXFramework/Utilities/Storage/VariantBase.h"
#include "Launcher/Common/RegistryKey.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Builds a tree of 1,000 name and value pairs, writes it through a registry key, reads it back and
// prints both times. Each value is first serialized into a byte buffer, and a pair is an array of
// two: the name as text, then that buffer. The config directory is pointed at a scratch folder
// before the key is opened, so that the store lands there.
KX::VariantBase Pair(const std::string& name, const KX::VariantBase& value)
{
    std::vector<uint8_t> blob(value.GetSerializedSize());
    value.Serialize(blob.data(), static_cast<uint32_t>(blob.size()));
    KX::VariantBase text;
    text.Set(name.c_str());
    KX::VariantBase buffer;
    buffer.SetBuffer(blob.data(), static_cast<uint32_t>(blob.size()));
    const KX::VariantBase* items[] = {&text, &buffer};
    KX::VariantBase pair;
    pair.SetArray(items, 2);
    return pair;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main()
{
    // The process id keeps runs at the same time out of each other's store.
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("stelvane-registry-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);

    std::vector<KX::VariantBase> pairs;
    for (uint32_t i = 0; i < 1000; ++i) {
        KX::VariantBase value;
        // The remainder picks the type: 3 goes in as an integer, 4 as the text "text value number
        // 4", 5 as the double 5 / 7.
        if (i % 3 == 0)
            value.Set(i);
        else if (i % 3 == 1)
            value.Set(("text value number " + std::to_string(i)).c_str());
        else
            value.Set(static_cast<double>(i) / 7.0);
        pairs.push_back(Pair("Value" + std::to_string(i), value));
    }
    KX::VariantBase tree;
    tree.SetArray(pairs.data(), static_cast<uint32_t>(pairs.size()));

    CRegistryKey key(KX::Launcher::kCurrentUser, u"Software\\Corvane\\Bench");
    key.Open(false);
    auto start = std::chrono::steady_clock::now();
    const KX::HRESULT written = KX::Launcher::WriteRegistryTree(tree, key);
    const double writeSeconds = Seconds(start);
    start = std::chrono::steady_clock::now();
    KX::VariantBase back;
    const KX::HRESULT read = KX::Launcher::ReadRegistryTree(key, back);
    const double readSeconds = Seconds(start);
    std::printf("1000-value tree: write %.3f s (%d), read %.3f s (%d), %u values back, store %ju bytes\n",
                writeSeconds, written, readSeconds, read, back.GetElementCount(),
                static_cast<uintmax_t>(std::filesystem::file_size(home / "KXProfile.reg")));
    // The report above reads the store's size from this folder, so it can be deleted only now.
    std::filesystem::remove_all(home);
    // Success needs both calls to return 0 and 1,000 elements to come back.
    return written == 0 && read == 0 && back.GetElementCount() == 1000 ? 0 : 1;
}
