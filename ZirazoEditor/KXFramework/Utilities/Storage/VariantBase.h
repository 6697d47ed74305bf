#pragma once
// The variant that holds its value inline: scalars in an 8-byte field, buffers, texts and
// arrays in one heap block obtained through Allocate/Free (so a derived class can keep the block
// elsewhere). An array's block is the concatenation of its elements' blobs.

#include <vector>

#include "KXFramework/Utilities/Storage/IVariant.h"

namespace KX {

class VariantBase : public IVariantT<VariantBase> {
public:
    VariantBase() noexcept = default;
    VariantBase(const VariantBase& other);
    explicit VariantBase(const IVariant& other);
    VariantBase& operator=(const VariantBase& other);
    ~VariantBase() override;

    void Clear() override;
    VariantType GetType() const override { return m_type; }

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
    const void* GetData(uint32_t& size) const override;
    const char* GetStringA() const override;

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
    VariantType SetBuffer(const void* bytes, uint32_t count) override;
    VariantType SetArray(const IVariant* const* items, uint32_t count) override;
    VariantBase& SetArray(const VariantBase* const* items, uint32_t count) override;
    VariantBase& SetArray(const VariantBase* items, uint32_t count) override;
    // A text of the given length that need not end in a NUL; the stored text gets one.
    VariantType SetText(const char* text, uint32_t length);

    uint32_t GetElementCount() const override;
    int32_t GetElement(uint32_t index, VariantBase& receiver) const override;
    bool IsNegative() const override;

    uint32_t GetSerializedSize() const override;
    int32_t Serialize(void* output, uint32_t capacity) const override;
    HRESULT Deserialize(const void* input, uint32_t available) override;
    VariantBase& CopyTo(VariantBase& receiver) const override;

    bool operator==(const VariantBase& other) const override;
    bool operator<(const VariantBase& other) const override;
    int32_t Compare(const VariantBase& other) const override;

    // Arrays nest; every walk that descends into elements stops at this depth and treats
    // anything deeper as damaged, so hostile data cannot exhaust the stack.
    static constexpr uint32_t MaxNesting = 64;

    virtual const void* GetStorage(uint32_t& size) const;

protected:
    virtual void* Allocate(uint32_t count);
    virtual void Free(void* block);

    bool LessThan(const VariantBase& other, uint32_t depth) const;
    // Where each whole element of an array's data begins: one walk instead of one per element.
    std::vector<uint32_t> ElementOffsets() const;
    // Reads the element at an offset that ElementOffsets gave.
    void ReadElementAt(uint32_t offset, VariantBase& receiver) const;

    union Value {
        bool b;
        int8_t i8;
        uint8_t u8;
        int16_t i16;
        uint16_t u16;
        int32_t i32;
        uint32_t u32;
        float f;
        double d;
        int64_t i64;
        uint64_t u64;
        void* p;
    };

    Value m_value {};
    uint32_t m_size { 0 };
    VariantType m_type { VariantEmpty };

private:
    void SetScalar(VariantType type, const void* bytes, uint32_t width);
    bool OwnsBlock() const { return m_type > VariantReference13; }
    uint64_t ReadDataBits(uint32_t width) const;
    int64_t IntegerBits() const;
    template <class T> T ReadAs() const;
    template <class Get> void BuildArray(uint32_t count, Get&& item);
    bool LessSameTag(const VariantBase& other, uint32_t depth) const;
    bool LessMixedWide(const VariantBase& other) const;
    bool LessArrays(const VariantBase& other, uint32_t depth) const;
    // Offset of element `index` in an array's data, or -1 when the walk meets damage first.
    int64_t ElementOffset(uint32_t index) const;
};

} // namespace KX
