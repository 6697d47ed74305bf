#pragma once
// KX::LSkinIdentifier: the interned name of one skin of one control class. There is one object
// per text form at a time, so places compare by identity.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

template <class T>
class InternTable;

class LSkinIdentifier : public virtual LRefCountedObject {
public:
    // The text form of an application skin's identifiers begins with this in place of a class.
    static const StringT<char16_t, char>& AppClassName();

    // The interned identifier of that text form; never null.
    static RCPtr<LSkinIdentifier> Intern(const StringT<char16_t, char>& className,
        const StringT<char16_t, char>& skinName);
    // The live identifiers, in text order.
    static const InternTable<LSkinIdentifier>& GetTable();

    const StringT<char16_t, char>& GetClassName() const noexcept { return m_className; }
    const StringT<char16_t, char>& GetSkinName() const noexcept { return m_skinName; }
    // "class:skin"; "-App-:skin" for an empty class.
    const StringT<char16_t, char>& GetText() const noexcept { return m_text; }
    StringT<char16_t, char> ToString() const override { return m_text; }

    HRESULT ReleaseInternalReferences() override;

protected:
    ~LSkinIdentifier() override = default;

private:
    LSkinIdentifier(const StringT<char16_t, char>& className, const StringT<char16_t, char>& skinName);

    StringT<char16_t, char> m_className;
    StringT<char16_t, char> m_skinName;
    StringT<char16_t, char> m_text;
};

} // namespace KX
