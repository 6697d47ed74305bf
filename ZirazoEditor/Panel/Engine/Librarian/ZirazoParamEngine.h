#pragma once
// The parameter access of the root module engine that preset files need.

#include "KXFramework/Utilities/Storage/IArray.h"
#include "KXFramework/Utilities/Storage/ParamValues.h"
#include "Panel/UI/DriverCommon/ParamRange.h"

namespace KX {

// The parameter access of the root module engine that preset files need.
class IZirazoParamEngine {
public:
    using ParamValue = ParamValueT<VariantFast>;

    virtual uint32_t GetFirstParamID() = 0;
    virtual HRESULT GetParamValue(uint32_t id, VariantFast& value) = 0;
    // Element start + k gets id first + k and the current value; a negative start empties first.
    virtual HRESULT GetParamValues(const ParamRange& range, IArray<ParamValue>& values, int32_t start) = 0;
    // E_FAIL while the instrument is not connected.
    virtual HRESULT SetParamValue(uint32_t id, const VariantFast& value) = 0;

protected:
    ~IZirazoParamEngine() = default;
};

} // namespace KX
