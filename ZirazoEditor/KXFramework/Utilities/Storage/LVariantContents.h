#pragma once
// The whole value of a shared variant: a scalar, buffer or text as a counted LVariantEx, or an
// array as a list of element contents (a null entry is an empty element). Contents are never
// changed once a second holder can see them; a change works on new contents.

#include <utility>
#include <vector>

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/LVariantEx.h"

namespace KX {

class LVariantContents final : public LRefCountedObject {
public:
    using Elements = std::vector<ConstRCPtr<LVariantContents>>;

    // An array of `count` empty elements.
    explicit LVariantContents(uint32_t count = 0) : m_elements(count) {}
    explicit LVariantContents(ConstRCPtr<LVariantEx> value) : m_value(std::move(value)) {}

    const ConstRCPtr<LVariantEx>& GetValue() const { return m_value; }
    bool IsArray() const { return !m_value; }
    const Elements& GetElements() const { return m_elements; }
    // Only for contents that no other holder can see yet.
    Elements& EditElements() { return m_elements; }

    // A private copy of the whole tree: new value blocks, new element lists.
    RCPtr<LVariantContents> DeepCopy() const;

    static void* operator new(std::size_t size);
    static void operator delete(void* block);

private:
    ~LVariantContents() override = default;

    ConstRCPtr<LVariantEx> m_value;
    Elements m_elements;
};

} // namespace KX
