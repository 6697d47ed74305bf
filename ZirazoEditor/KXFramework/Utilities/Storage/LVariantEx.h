#pragma once
// The counted, taggable form of an extended variant: the value object inside the contents of a
// shared variant.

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

private:
    ~LVariantEx() override = default;
};

} // namespace KX
