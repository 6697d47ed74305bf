#pragma once
// KX::LVisualPartDescriptor: an interned part of a look. This holds only its name so far;
// the part's contents and its interning table come with the looks.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

class LVisualPartDescriptor : public virtual LRefCountedObject {
public:
    // A named part's name, or "*" and the text form for an anonymous one.
    const StringT<char16_t, char>& GetName() const noexcept { return m_name; }

protected:
    explicit LVisualPartDescriptor(const StringT<char16_t, char>& name) : m_name(name) {}
    ~LVisualPartDescriptor() override = default;

private:
    StringT<char16_t, char> m_name;
};

} // namespace KX
