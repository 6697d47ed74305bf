/*
 * Looks up, replaces and removes entries in value sets that are plain framework variants, and
 * builds sets, range lists and descriptor lists. The keyed calls end in the ParamValueSetT
 * template; overloads taking a variant descriptor first split it into id and key and then go
 * through the record overload, so both forms behave alike. SetFromParamValues writes its entries
 * directly, without the template's search and ordering.
 */
#include "Panel/Engine/ParamValuesExOps.h"

#include "Panel/Engine/ParamValueSet.h"

#include <vector>

namespace KX {
namespace {

using Set = ParamValueSetT<VariantFast>;

// The id is held as a signed 32-bit number, so the cast restores ids above 0x7FFFFFFF.
ParamDescriptor ToRecord(const ParamDescriptorEx& descriptor)
{
    return ParamDescriptor{static_cast<uint32_t>(descriptor.GetElement(0).GetInt32()), descriptor.GetElement(1)};
}

} // namespace

int32_t GetEntry(const ParamValuesEx& set, uint32_t index, VariantFast& value, uint32_t& id, VariantFast& key)
{
    return Set::GetEntry(set, index, value, id, key);
}

int32_t FindValue(const ParamValuesEx& set, const ParamDescriptor& descriptor, VariantFast& value)
{
    return Set::FindValue(set, descriptor.m_id, descriptor.m_descriptor, value);
}

int32_t FindValue(const ParamValuesEx& set, const ParamDescriptorEx& descriptor, VariantFast& value)
{
    return FindValue(set, ToRecord(descriptor), value);
}

int32_t SetValue(ParamValuesEx& set, const ParamDescriptor& descriptor, const VariantFast& value)
{
    return Set::SetValue(set, descriptor.m_id, descriptor.m_descriptor, value);
}

int32_t SetValue(ParamValuesEx& set, const ParamDescriptorEx& descriptor, const VariantFast& value)
{
    return SetValue(set, ToRecord(descriptor), value);
}

int32_t RemoveValue(ParamValuesEx& set, const ParamDescriptor& descriptor)
{
    return Set::RemoveValue(set, descriptor.m_id, descriptor.m_descriptor);
}

int32_t RemoveValue(ParamValuesEx& set, const ParamDescriptorEx& descriptor)
{
    return RemoveValue(set, ToRecord(descriptor));
}

// Records that repeat a descriptor each keep an entry; FindValue then answers with the first.
int32_t SetFromParamValues(ParamValuesEx& set, const ParamValueT<VariantFast>* records, uint32_t count)
{
    if (!records || count == 0)
        return Set::kNoSuchEntry;
    std::vector<VariantFast> entries;
    entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        entries.push_back(Set::MakeEntry(records[i].m_value, records[i].m_id, records[i].m_descriptor));
    set.SetArray(entries.data(), count);
    return 0;
}

// A null pointer gives an empty list whatever the count. The range {40, 3} becomes the row [40,
// 3].
ParamRangesT<VariantFast> MakeParamRanges(const ParamRange* ranges, uint32_t count)
{
    std::vector<VariantFast> rows;
    rows.reserve(count);
    for (uint32_t i = 0; ranges && i < count; ++i) {
        const VariantFast pair[] = {VariantFast(ranges[i].m_firstId), VariantFast(ranges[i].m_count)};
        rows.emplace_back(pair, 2);
    }
    return ParamRangesT<VariantFast>(VariantFast(rows.data(), static_cast<uint32_t>(rows.size())));
}

// The range {40, 3} yields the ids 40, 41 and 42.
ParamDescriptorsT<VariantFast> MakeParamDescriptors(const ParamRange& range)
{
    ParamDescriptorsT<VariantFast> descriptors;
    descriptors.SetFromRanges(MakeParamRanges(&range, 1), VariantFast());
    return descriptors;
}

} // namespace KX
