// Feeds arbitrary bytes to the font scanner as the contents of one TrueType file or collection:
// the naming tables are read with every offset checked, and whatever names come out are
// registered as faces of a family. Nothing may read outside the bytes, and no name is empty.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "KXFramework/Renderer/FontRenderer/FontFaceNames.h"
#include "KXFramework/Renderer/FontRenderer/FontFileInfo.h"

namespace {

class MemoryBytes : public KX::IFontFileBytes {
public:
    MemoryBytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint64_t GetSize() const override { return m_size; }
    bool ReadAt(uint64_t offset, void* buffer, uint32_t count) override
    {
        if (offset > m_size || count > m_size - offset)
            std::abort(); // the reader checks every range before it reads
        std::memcpy(buffer, m_data + offset, count);
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemoryBytes bytes(data, size);
    KX::LFontFileInfo::ClearFamilies();
    const KX::WideString path(u"/fonts/fuzzed.ttf");
    for (const KX::FontFaceName& name : KX::ReadFontFaceNames(bytes)) {
        if (name.family.IsEmpty() || name.subfamily.IsEmpty())
            std::abort();
        KX::LFontFileInfo::RegisterFace(name.family, name.subfamily, path);
    }
    KX::LFontFileInfo::ClearFamilies();
    return 0;
}
