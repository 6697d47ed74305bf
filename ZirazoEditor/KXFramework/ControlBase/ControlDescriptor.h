#pragma once
// KX::LControlDescriptor: how one control is placed and made.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

class LStringTable;

class LControlDescriptor : public LRefCountedObject {
public:
    StringT<char16_t, char> GetControlName() const;
    const ConstRCPtr<LStringTable>& GetStringTable() const noexcept { return m_stringTable; }

protected:
    ~LControlDescriptor() override;

private:
    ConstRCPtr<LStringTable> m_stringTable;
};

} // namespace KX
