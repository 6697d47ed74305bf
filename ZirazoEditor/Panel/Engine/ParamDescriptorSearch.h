#pragma once
// The order of parameter descriptors and the search of a sorted descriptor array.

#include "KXFramework/Utilities/Storage/IArray.h"
#include "Panel/Engine/RootModuleInterface.h"

#include <cstdint>

namespace KX {

using ParamDescriptor = LParameterizedModule::Key;

// By id as an unsigned number, then by key in the variant order.
bool ParamDescriptorLess(const ParamDescriptor& a, const ParamDescriptor& b);
bool ParamDescriptorEqual(const ParamDescriptor& a, const ParamDescriptor& b);

// The index of the element equal to key in an array sorted by ParamDescriptorLess, or the
// bitwise complement of the index where key would be inserted to keep it sorted.
int32_t FindParamDescriptor(const ParamDescriptor& key, const IArray<ParamDescriptor>& sorted);

} // namespace KX
