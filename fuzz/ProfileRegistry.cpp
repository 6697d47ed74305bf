// Feeds arbitrary bytes to the profile store's reader as a whole file, then reads every value the
// way the launcher's registry key does: REG_SZ bytes as text, DWORDs by their four bytes, the
// rest as variant blobs. Every value that parsed must come back the same through its stored text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "KXFramework/Platform/Files/Registry.h"
#include "KXFramework/Utilities/Storage/VariantBase.h"
#include "Launcher/Common/RegistryText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto document = KX::Platform::ProfileStore::Parse(text);
    if (!document)
        return 0;
    const KX::Platform::Registry registry("/nonexistent/KXProfile.reg", KX::Launcher::RegistryTextCodec());
    for (const auto& section : *document) {
        (void)KX::Platform::Registry::KeyName(2, section.key, false, true);
        for (const auto& stored : section.values) {
            const auto value = registry.ParseValue(stored.raw);
            if (!value)
                std::abort(); // the reader let through a line no value reader takes
            const auto again = registry.ParseValue(registry.FormatValue(*value));
            if (!again || again->type != value->type || again->data != value->data)
                std::abort();
            (void)KX::Launcher::TextOfUtf16Le(value->data.data(), value->data.size());
            KX::VariantBase variant;
            variant.Deserialize(value->data.data(), static_cast<uint32_t>(value->data.size()));
            KX::VariantBase element;
            const uint32_t count = variant.GetElementCount();
            for (uint32_t i = 0; i < count && i < 64; ++i)
                (void)variant.GetElement(i, element);
        }
    }
    return 0;
}
