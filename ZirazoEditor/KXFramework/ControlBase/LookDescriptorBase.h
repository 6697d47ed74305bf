#pragma once
// KX::LLookDescriptorBase: the interned contents of a look (a named look, or an anonymous one
// under its compact name). This holds only the name so far; the look's parts, text and
// interning table come with the looks.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

class LLookDescriptorBase : public virtual LRefCountedObject {
public:
    const StringT<char16_t, char>& GetName() const noexcept { return m_name; }
    StringT<char16_t, char> ToString() const override { return m_name; }

protected:
    explicit LLookDescriptorBase(const StringT<char16_t, char>& name) : m_name(name) {}
    ~LLookDescriptorBase() override = default;

private:
    StringT<char16_t, char> m_name;
};

} // namespace KX
