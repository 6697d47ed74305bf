#pragma once
// Small steps the preset library takes on preset files, each through a manager of its own.

#include "Panel/UI/DriverCommon/ZirazoManager.h"

namespace KX::ZirazoFileValues {

using ValueArray = Array<LZirazoManager::ParamValue>;

// folder + "/" + name + ".varnbrevandel"
WideString ZirazoPath(const WideString& folder, const WideString& name);
int32_t Read(const WideString& path, ValueArray& values);
HRESULT Write(const WideString& path, const ValueArray& values);
// Sets the first element of that id; false when the list has none.
bool SetFirst(ValueArray& values, uint32_t id, const VariantFast& value);
// The values as the set the patch converters read: one [value, id, descriptor] entry each.
ParamValuesT<VariantFast> AsParamValueSet(const ValueArray& values);
VariantFast Tag(const IArray<uint8_t>& tags, uint32_t slot);

} // namespace KX::ZirazoFileValues
