#pragma once
// How parameters travel between the device model, the device communication, the librarian and
// the panels: plain records of an id with descriptor and value variants, and sets of them held
// as array variants, so a whole set is shared, nested, written as a blob and turned into text
// without code of its own.
//
// Layouts: a value set is an array of [value, id, descriptor]; a descriptor set an array of
// [id, descriptor]; a range set an array of [first id, count]. Ids are signed 32-bit variants.

#include <vector>

#include "KXFramework/ObjectBase/Wrapper.h"
#include "KXFramework/Utilities/Storage/VariantFast.h"

namespace KX {

template <class T>
struct ParamDescriptorT {
    uint32_t m_id { 0 };
    T m_descriptor;
};

template <class T>
struct ParamValueT {
    uint32_t m_id { 0 };
    T m_descriptor;
    T m_value;
};

// The id in decimal: the text form of a descriptor record.
StringT<char16_t, char> ParamDescriptorToString(const ParamDescriptorT<VariantFast>& record);

template <class T>
class ParamValuesT : public T {
public:
    ParamValuesT() { this->MakeArray(0); }
    explicit ParamValuesT(const T& other) : T(other) {}

    // Replaces the whole set by the one entry [value, id, descriptor].
    int32_t SetValue(const ParamDescriptorT<T>& record, const T& value)
    {
        const T entry[] = {value, T(static_cast<int32_t>(record.m_id)), record.m_descriptor};
        const T set(T(entry, 3));
        this->SetArray(&set, 1);
        return 0;
    }
};

template <class T>
class ParamRangesT : public T {
public:
    ParamRangesT() { this->MakeArray(0); }
    explicit ParamRangesT(const T& ranges) : T(ranges) {}
};

template <class T>
class ParamDescriptorsT : public T {
public:
    ParamDescriptorsT() { this->MakeArray(0); }
    // From a variant holding ranges: one entry per id they name, each with an empty descriptor.
    explicit ParamDescriptorsT(const T& ranges) { SetFromRanges(ParamRangesT<T>(ranges), T()); }

    // Replaces the set by [first + k, descriptor] for every range entry [first, count] in order;
    // an entry of another shape adds nothing.
    int32_t SetFromRanges(const ParamRangesT<T>& ranges, const T& descriptor)
    {
        std::vector<T> entries;
        const uint32_t rangeCount = ranges.GetElementCount();
        for (uint32_t r = 0; r < rangeCount; ++r) {
            const T range = ranges.GetElement(r);
            if (!range.IsArray() || range.GetElementCount() != 2)
                continue;
            const int32_t first = range.GetElement(0).GetInt32();
            const int32_t count = range.GetElement(1).GetInt32();
            for (int32_t k = 0; k < count; ++k) {
                const T pair[] = {T(static_cast<int32_t>(first + k)), descriptor};
                entries.emplace_back(pair, 2);
            }
        }
        this->SetArray(entries.data(), static_cast<uint32_t>(entries.size()));
        return 0;
    }
};

// [id, descriptor]; text "ParamID = %d, Descriptor = %s".
class ParamDescriptorEx : public VariantFast {
public:
    ParamDescriptorEx() : ParamDescriptorEx(-1) {}
    explicit ParamDescriptorEx(int32_t id) : ParamDescriptorEx(VariantFast(id), VariantFast()) {}
    explicit ParamDescriptorEx(const ParamDescriptorT<VariantFast>& record)
        : ParamDescriptorEx(VariantFast(static_cast<int32_t>(record.m_id)), record.m_descriptor)
    {
    }
    ParamDescriptorEx(const VariantFast& id, const VariantFast& descriptor);

    StringT<char16_t, char> ToString() const override;
    std::string ToTextForm() const;
};

// A value set whose text lists every entry, the last first.
class ParamValuesEx : public VariantFast {
public:
    ParamValuesEx() { MakeArray(0); }
    explicit ParamValuesEx(const VariantFast& other) : VariantFast(other) {}

    StringT<char16_t, char> ToString() const override;
    std::string ToTextForm() const;
};

// The counted value set: its text is the set's own, not the default text of counted objects.
template <>
class LWrapper<ParamValuesEx, LRefCountedObject> : public ParamValuesEx, public virtual LRefCountedObject {
public:
    LWrapper() = default;
    explicit LWrapper(const VariantFast& values) : ParamValuesEx(values) {}

    StringT<char16_t, char> ToString() const override { return ParamValuesEx::ToString(); }

protected:
    ~LWrapper() override = default;
};

} // namespace KX
