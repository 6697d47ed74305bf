#pragma once
// The variant the rest of the system passes around: its whole value is one counted contents
// object behind an atomic pointer, so a copy is one atomic increment. Every change makes new
// contents (an element change works on a deep copy), so a holder of the old contents keeps the
// value it saw.

#include <atomic>
#include <string>

#include "KXFramework/Utilities/Storage/IArray.h"
#include "KXFramework/Utilities/Storage/LVariantContents.h"

namespace KX {

class VariantFast : public IVariantT<VariantFast> {
public:
    VariantFast() noexcept = default;
    VariantFast(const VariantFast& other);
    VariantFast& operator=(const VariantFast& other);
    // Hands the contents over without counting them up and down; the source is left empty.
    // Values returned and lists that grow move this way.
    VariantFast(VariantFast&& other) noexcept;
    VariantFast& operator=(VariantFast&& other) noexcept;
    explicit VariantFast(int32_t value) { Set(value); }
    explicit VariantFast(int16_t value) { Set(value); }
    explicit VariantFast(const char16_t* text);
    VariantFast(const VariantFast* items, uint32_t count) { SetArray(items, count); }
    ~VariantFast() override = default;

    void Clear() override;
    VariantType GetType() const override;
    bool IsEmpty() const override { return !Contents(); }
    bool IsArray() const override;

    bool GetBool() const override { return Value().GetBool(); }
    int8_t GetInt8() const override { return Value().GetInt8(); }
    int16_t GetInt16() const override { return Value().GetInt16(); }
    int32_t GetInt32() const override { return Value().GetInt32(); }
    int64_t GetInt64() const override { return Value().GetInt64(); }
    uint8_t GetUInt8() const override { return Value().GetUInt8(); }
    uint16_t GetUInt16() const override { return Value().GetUInt16(); }
    uint32_t GetUInt32() const override { return Value().GetUInt32(); }
    uint64_t GetUInt64() const override { return Value().GetUInt64(); }
    float GetFloat() const override { return Value().GetFloat(); }
    double GetDouble() const override { return Value().GetDouble(); }
    const void* GetData(uint32_t& size) const override { return Value().GetData(size); }
    const char* GetStringA() const override { return Value().GetStringA(); }

    VariantType Set(const char* text) override;
    VariantType Set(double value) override;
    VariantType Set(float value) override;
    VariantType Set(uint64_t value) override;
    VariantType Set(uint32_t value) override;
    VariantType Set(uint16_t value) override;
    VariantType Set(uint8_t value) override;
    VariantType Set(int64_t value) override;
    VariantType Set(int32_t value) override;
    VariantType Set(int16_t value) override;
    VariantType Set(int8_t value) override;
    VariantType Set(bool value) override;
    VariantType Set(const VariantBase& source) override;
    VariantType Set(const IVariant& source) override;
    // Shares the source's storage for a non-array value.
    VariantType Set(const VariantEx& source);
    VariantType SetBuffer(const void* bytes, uint32_t count) override;
    VariantType SetArray(const IVariant* const* items, uint32_t count) override;
    VariantFast& SetArray(const VariantFast* const* items, uint32_t count) override;
    VariantFast& SetArray(const VariantFast* items, uint32_t count) override;

    void MakeArray(uint32_t count);
    uint32_t GetElementCount() const override;
    int32_t GetElement(uint32_t index, VariantFast& receiver) const override;
    VariantFast GetElement(uint32_t index) const;
    int32_t SetElement(uint32_t index, const VariantFast& element);
    template <class Iterator>
    int32_t AppendElements(Iterator first, Iterator last);
    void DetachContents();

    bool IsScalar() const override { return GetType() <= VariantUInt64; }
    bool IsNegative() const override;

    uint32_t GetSerializedSize() const override;
    int32_t Serialize(void* output, uint32_t capacity) const override;
    HRESULT Deserialize(const void* input, uint32_t available) override;
    VariantBase& CopyTo(VariantBase& receiver) const override;

    bool operator==(const VariantFast& other) const override;
    bool operator<(const VariantFast& other) const override { return Compare(other) < 0; }
    int32_t Compare(const VariantFast& other) const override;

    virtual StringT<char16_t, char> ToString() const;
    virtual int32_t SerializeInto(ConstRCPtr<LIBuffer>& buffer, uint32_t offset) const;
    // Copies `count` elements from `first` (all the rest when count is negative); 1 when first is
    // past the end (the receiver is emptied).
    virtual int32_t GetElements(IArray<VariantFast>& receiver, uint32_t first, int32_t count) const;

    VariantType Set(const StringT<char, char16_t>& text);
    void ToStringA(StringT<char, char16_t>& receiver) const;
    void ToStringIndented(StringT<char16_t, char>& receiver, uint32_t depth) const;

    // The text form (UTF-8): the value's own, or the indented array layout.
    std::string ToText() const;
    void ToTextIndented(std::string& receiver, uint32_t depth) const;

    // The value read by every reading: the contents' value, or the one empty value.
    const VariantEx& Value() const;
    const LVariantContents* Contents() const { return m_contents.Get(); }

private:
    void Exchange(const ConstRCPtr<LVariantContents>& contents);
    template <class T> VariantType SetValue(T value);
    // False when the source nests deeper than any stored value may.
    bool Build(const VariantBase& source, uint32_t depth);
    int32_t AddElement(const ConstRCPtr<LVariantContents>& element);

    mutable ConstRCPtr<LVariantContents, std::atomic<LVariantContents*>> m_contents;
};

template <class Iterator>
int32_t VariantFast::AppendElements(Iterator first, Iterator last)
{
    if (IsEmpty())
        MakeArray(0);
    if (!IsArray())
        return E_INVALIDARG;
    DetachContents();
    int32_t result = 1;
    for (; first != last; ++first) {
        result = AddElement(ConstRCPtr<LVariantContents>(first->Contents()));
        if (result < 0)
            break;
    }
    return result;
}

} // namespace KX
