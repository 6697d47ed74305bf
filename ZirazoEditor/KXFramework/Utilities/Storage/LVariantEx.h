#pragma once
// The counted, taggable form of an extended variant: the value object inside the contents of a
// shared variant.

#include <cstddef>

#include "KXFramework/ObjectBase/TaggableObject.h"
#include "KXFramework/Utilities/Storage/VariantEx.h"

namespace KX {

class LVariantEx final : public VariantEx, public LTaggableObject {
public:
    LVariantEx() = default;
    // Shares the other's storage.
    explicit LVariantEx(const VariantEx& value) : VariantEx(value) {}
    // Copies the other's data into a new block.
    explicit LVariantEx(const VariantBase& value) : VariantEx(value) {}

    StringT<char16_t, char> ToString() const override { return VariantEx::ToString(); }

    // Setting a parameter value costs no heap call once the pool is warm.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

private:
    ~LVariantEx() override = default;
};

} // namespace KX
