#pragma once
// The one interface every variant class implements, and its typed companion. Any variant can
// take its value from any other (Set(const IVariant&)) and render itself as a VariantBase
// (CopyTo), which is how every class writes the same blob bytes for the same value.

#include "KXFramework/ObjectBase/KXTypes.h"

namespace KX {

class VariantBase;

using VariantType = int32_t;

// The type tags. Tags 12 and 13 are references that no operation creates; they exist because
// the stored blob format reserves them.
enum VariantTag : VariantType {
    VariantEmpty = 0,
    VariantBool = 1,
    VariantInt8 = 2,
    VariantUInt8 = 3,
    VariantInt16 = 4,
    VariantUInt16 = 5,
    VariantInt32 = 6,
    VariantUInt32 = 7,
    VariantFloat = 8,
    VariantDouble = 9,
    VariantInt64 = 10,
    VariantUInt64 = 11,
    VariantReference12 = 12,
    VariantReference13 = 13,
    VariantBuffer = 14,
    VariantString = 15,
    VariantArray = 16,
};

struct IVariant {
    virtual ~IVariant() = default;

    virtual void Clear() = 0;
    virtual VariantType GetType() const = 0;
    virtual bool IsEmpty() const { return GetType() == VariantEmpty; }
    virtual bool IsArray() const { return GetType() == VariantArray; }

    virtual bool GetBool() const = 0;
    virtual int8_t GetInt8() const = 0;
    virtual int16_t GetInt16() const = 0;
    virtual int32_t GetInt32() const = 0;
    virtual int64_t GetInt64() const = 0;
    virtual uint8_t GetUInt8() const = 0;
    virtual uint16_t GetUInt16() const = 0;
    virtual uint32_t GetUInt32() const = 0;
    virtual uint64_t GetUInt64() const = 0;
    virtual float GetFloat() const = 0;
    virtual double GetDouble() const = 0;
    // The value's bytes: the value field for scalars, the data block for the other kinds.
    virtual const void* GetData(uint32_t& size) const = 0;
    // The text of a text value, else null.
    virtual const char* GetStringA() const = 0;

    virtual VariantType Set(const char* text) = 0;
    virtual VariantType Set(double value) = 0;
    virtual VariantType Set(float value) = 0;
    virtual VariantType Set(uint64_t value) = 0;
    virtual VariantType Set(uint32_t value) = 0;
    virtual VariantType Set(uint16_t value) = 0;
    virtual VariantType Set(uint8_t value) = 0;
    virtual VariantType Set(int64_t value) = 0;
    virtual VariantType Set(int32_t value) = 0;
    virtual VariantType Set(int16_t value) = 0;
    virtual VariantType Set(int8_t value) = 0;
    virtual VariantType Set(bool value) = 0;
    virtual VariantType Set(const VariantBase& source) = 0;
    virtual VariantType Set(const IVariant& source) = 0;
    virtual VariantType SetBuffer(const void* bytes, uint32_t count) = 0;
    virtual VariantType SetArray(const IVariant* const* items, uint32_t count) = 0;

    virtual uint32_t GetElementCount() const = 0;
    virtual bool IsScalar() const { return GetType() <= VariantUInt64; }
    virtual bool IsNegative() const = 0;

    // The blob form: 12-byte header (total size, version, tag) and the payload.
    virtual uint32_t GetSerializedSize() const = 0;
    virtual int32_t Serialize(void* output, uint32_t capacity) const = 0;
    virtual HRESULT Deserialize(const void* input, uint32_t available) = 0;
    virtual VariantBase& CopyTo(VariantBase& receiver) const = 0;
};

// Typed operations over one concrete variant class T.
template <class T>
struct IVariantT : virtual IVariant {
    virtual T& SetArray(const T* const* items, uint32_t count) = 0;
    virtual T& SetArray(const T* items, uint32_t count) = 0;
    // 0 when the element exists; the receiver is emptied otherwise.
    virtual int32_t GetElement(uint32_t index, T& receiver) const = 0;
    virtual bool operator==(const T& other) const = 0;
    virtual bool operator<(const T& other) const = 0;
    virtual int32_t Compare(const T& other) const = 0;

    using IVariant::SetArray;
};

} // namespace KX
