#pragma once
// The value-set operations on the framework's parameter shapes: KX::ParamValuesEx entries kept
// sorted by descriptor, a set built from value records, and descriptor sets built from ranges.
// They are free functions because the shapes themselves are plain variants that add no data.

#include "KXFramework/Utilities/Storage/ParamValues.h"
#include "Panel/UI/DriverCommon/ParamRange.h"

#include <cstdint>

namespace KX {

using ParamDescriptor = ParamDescriptorT<VariantFast>;

// 0 with the entry's value, id and key; -4 when index is past the last entry.
int32_t GetEntry(const ParamValuesEx& set, uint32_t index, VariantFast& value, uint32_t& id, VariantFast& key);
// 0 and the value of the entry for the descriptor; 1 and an empty value when there is none.
int32_t FindValue(const ParamValuesEx& set, const ParamDescriptor& descriptor, VariantFast& value);
int32_t FindValue(const ParamValuesEx& set, const ParamDescriptorEx& descriptor, VariantFast& value);
// 0 when a value was replaced or an entry inserted in order; 1 when it already held the value.
int32_t SetValue(ParamValuesEx& set, const ParamDescriptor& descriptor, const VariantFast& value);
int32_t SetValue(ParamValuesEx& set, const ParamDescriptorEx& descriptor, const VariantFast& value);
// 0 when the entry was removed; 1 when there was none.
int32_t RemoveValue(ParamValuesEx& set, const ParamDescriptor& descriptor);
int32_t RemoveValue(ParamValuesEx& set, const ParamDescriptorEx& descriptor);
// One entry per record, in the records' order (not sorted); -4 and no change for none.
int32_t SetFromParamValues(ParamValuesEx& set, const ParamValueT<VariantFast>* records, uint32_t count);

ParamRangesT<VariantFast> MakeParamRanges(const ParamRange* ranges, uint32_t count);
// The descriptors [first + j, empty key] of one range.
ParamDescriptorsT<VariantFast> MakeParamDescriptors(const ParamRange& range);

} // namespace KX
