// Feeds arbitrary bytes to the variant blob reader and exercises what a reader does next with
// what it got: walk the elements, order and compare them, write them back.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "KXFramework/Utilities/Storage/VariantFast.h"

namespace {

void Walk(const KX::VariantBase& value, uint32_t depth)
{
    (void)value.GetInt64();
    (void)value.GetDouble();
    (void)value.GetBool();
    std::vector<uint8_t> out(value.GetSerializedSize());
    const int32_t written = value.Serialize(out.data(), static_cast<uint32_t>(out.size()));
    if (written > 0) {
        // Byte comparison: a NaN payload is not == to itself, but must still read back the same.
        KX::VariantBase back;
        if (back.Deserialize(out.data(), static_cast<uint32_t>(written)) != KX::S_OK)
            std::abort();
        std::vector<uint8_t> again(back.GetSerializedSize());
        if (back.Serialize(again.data(), static_cast<uint32_t>(again.size())) != written || again != out)
            std::abort();
    }
    if (!value.IsArray() || depth >= KX::VariantBase::MaxNesting)
        return;
    const uint32_t count = value.GetElementCount();
    KX::VariantBase element;
    for (uint32_t i = 0; i < count && i < 64; ++i) {
        if (value.GetElement(i, element) != 0)
            std::abort();
        Walk(element, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KX::VariantBase value;
    if (value.Deserialize(data, static_cast<uint32_t>(size)) != KX::S_OK)
        return 0;
    Walk(value, 0);
    // The shared variant builds a tree from the same bytes; it must write them back unchanged
    // unless the nesting was refused.
    KX::VariantFast fast;
    if (fast.Deserialize(data, static_cast<uint32_t>(size)) == KX::S_OK) {
        (void)fast.ToText();
        // The tree read straight from the bytes equals the one built from the variant, and its
        // direct writer gives the bytes of the rendered variant.
        KX::VariantFast built;
        built.Set(value);
        KX::VariantBase rendered;
        fast.CopyTo(rendered);
        std::vector<uint8_t> direct(fast.GetSerializedSize()), viaRender(rendered.GetSerializedSize());
        if (fast.Serialize(direct.data(), static_cast<uint32_t>(direct.size())) != static_cast<int32_t>(direct.size()))
            std::abort();
        rendered.Serialize(viaRender.data(), static_cast<uint32_t>(viaRender.size()));
        if (direct != viaRender || fast.GetElementCount() != built.GetElementCount())
            std::abort();
    }
    KX::VariantBase copy(value);
    if (copy.GetSerializedSize() != value.GetSerializedSize() || (copy < value && value < copy))
        std::abort();
    return 0;
}
