#pragma once
// A pack: an author and exactly 256 preset names, name k standing in bank k / 16, slot k % 16.
// The pack's own name is that of the library entry holding the descriptor.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "KXFramework/Utilities/Storage/VariantFast.h"

namespace KX {

inline constexpr uint32_t kPackBankCount = 16;
inline constexpr uint32_t kPackSlotsPerBank = 16;
inline constexpr uint32_t kPackZirazoCount = kPackBankCount * kPackSlotsPerBank;

class LPackDescriptor : public virtual LRefCountedObject {
public:
    // Empty unless names holds exactly 256 strings.
    static RCPtr<LPackDescriptor> Create(const WideString& author, const IArray<WideString>& names);

    // The descriptor contract of the library template.
    RCPtr<LPackDescriptor> Clone() const;
    // [uint32 0, author text, [256 name texts]]; S_OK.
    HRESULT ToVariant(VariantFast& out) const;
    static RCPtr<LPackDescriptor> FromVariant(const VariantFast& value);
    // Authors ignoring letter case, names exactly.
    bool IsEqual(const LPackDescriptor& other) const;

    const WideString& GetAuthor() const { return m_author; }
    const WideStringArray& GetZirazoNames() const { return m_names; }
    const WideString& GetZirazoName(uint32_t bank, uint32_t slot) const
    {
        return *m_names.GetAt(bank * kPackSlotsPerBank + slot);
    }

private:
    LPackDescriptor() = default;
    ~LPackDescriptor() override = default;

    WideString m_author;
    WideStringArray m_names;
};

} // namespace KX
