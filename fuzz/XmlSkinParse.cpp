// Feeds arbitrary bytes to the XML skin storage's parse: the first byte picks a string-table
// document (even) or a skins document (odd), the rest is the document. A broken document must
// end in E_FAIL, never in a crash, a hang or an unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "KXFramework/ControlBase/SkinStorage/XmlSkinStorageBackend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    using Kind = KX::XmlSkinStorageBackend::DocumentKind;
    // A zero byte after the document, so the length-0 form (up to the first zero) stays inside it.
    std::vector<uint8_t> document(data + 1, data + size);
    document.push_back(0);
    KX::XmlSkinStorageBackend reader(KX::WideString("Velmora"));
    reader.SetLocation(KX::WideString("::"));
    reader.BeginDocument(data[0] % 2 == 0 ? Kind::kStringTables : Kind::kSkins);
    reader.Parse(document.data(), document.size() - 1);
    // The same reader takes a second document of the other kind after a failure.
    reader.BeginDocument(data[0] % 2 == 0 ? Kind::kSkins : Kind::kStringTables);
    reader.Parse(document.data(), 0);
    reader.GetImageFileNames();
    return 0;
}
