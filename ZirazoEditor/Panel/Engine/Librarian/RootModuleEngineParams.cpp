/*
 * Passes the preset files' parameter calls on to the root module engine, wrapping each single id
 * in a ParamKey with an empty second part.
 */
#include "Panel/Engine/Librarian/RootModuleEngineParams.h"

#include "Panel/Engine/RootModuleEngine.h"

namespace KX {

uint32_t RootModuleEngineParams::GetFirstParamID() { return static_cast<uint32_t>(m_engine.GetFirstParamID()); }

HRESULT RootModuleEngineParams::GetParamValue(uint32_t id, VariantFast& value)
{
    return m_engine.GetParamValue(ParamKey{id, VariantFast()}, value);
}

HRESULT RootModuleEngineParams::GetParamValues(const ParamRange& range, IArray<ParamValue>& values, int32_t start)
{
    // Caught before the casts below, where a negative count would turn into a huge unsigned one.
    // An empty range clears the array only for a negative start.
    if (range.m_count <= 0)
        return start < 0 ? values.RemoveAll() : S_OK;
    return m_engine.GetParamValues(static_cast<uint32_t>(range.m_firstId), static_cast<uint32_t>(range.m_count),
                                   values, start) < 0
               ? E_FAIL
               : S_OK;
}

HRESULT RootModuleEngineParams::SetParamValue(uint32_t id, const VariantFast& value)
{
    return m_engine.SetParamValue(ParamKey{id, VariantFast()}, value);
}

} // namespace KX
