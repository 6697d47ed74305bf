#pragma once
// A VariantBase whose data block is a shared, counted buffer, so copies cost no byte copy; with
// a text form for every kind and texts read as numbers by parsing them.

#include <string>

#include "KXFramework/Utilities/Storage/VariantBase.h"
#include "KXFramework/Utilities/Storage/LIBuffer.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

class VariantEx : public VariantBase, public virtual IVariantT<VariantEx>, public IStringable {
public:
    VariantEx() noexcept = default;
    VariantEx(const VariantEx& other);
    explicit VariantEx(const VariantBase& other);
    VariantEx& operator=(const VariantEx& other);
    ~VariantEx() override;

    using VariantBase::Set;
    using VariantBase::SetArray;
    using VariantBase::GetElement;
    using VariantBase::operator==;
    using VariantBase::operator<;
    using VariantBase::Compare;

    bool GetBool() const override;
    int8_t GetInt8() const override;
    int16_t GetInt16() const override;
    int32_t GetInt32() const override;
    int64_t GetInt64() const override;
    uint8_t GetUInt8() const override;
    uint16_t GetUInt16() const override;
    uint32_t GetUInt32() const override;
    uint64_t GetUInt64() const override;
    float GetFloat() const override;
    double GetDouble() const override;

    VariantType SetArray(const IVariant* const* items, uint32_t count) override;
    VariantEx& SetArray(const VariantEx* const* items, uint32_t count) override;
    VariantEx& SetArray(const VariantEx* items, uint32_t count) override;
    int32_t GetElement(uint32_t index, VariantEx& receiver) const override;
    bool operator==(const VariantEx& other) const override;
    bool operator<(const VariantEx& other) const override;
    int32_t Compare(const VariantEx& other) const override;

    // The shared block of a buffer or a text; throws a runtime error for any other kind.
    const ConstRCPtr<LIBuffer>& GetBuffer() const;
    // A buffer value holding a private copy of the given buffer; a null buffer leaves it empty.
    VariantType SetBuffer(const ConstRCPtr<LIBuffer>& buffer);
    using VariantBase::SetBuffer;
    VariantType Set(const StringT<char, char16_t>& text);
    // Writes the blob into a shared buffer at the offset, creating or growing the buffer.
    int32_t SerializeInto(ConstRCPtr<LIBuffer>& buffer, uint32_t offset) const;
    // Shares an existing value's storage: no byte is copied.
    void ShareValue(const VariantEx& other);

    // The text form, narrow (UTF-8). Arrays are written one element per line, indented.
    std::string ToText() const;
    void ToTextIndented(std::string& receiver, uint32_t depth) const;
    void ToStringA(StringT<char, char16_t>& receiver) const;
    void ToStringIndented(StringT<char, char16_t>& receiver, uint32_t depth) const;
    StringT<char16_t, char> ToString() const override;

protected:
    void* Allocate(uint32_t count) override;
    void Free(void* block) override;

private:
    bool IsText() const { return m_type == VariantString; }

    ConstRCPtr<LIBuffer> m_storage;
};

} // namespace KX
