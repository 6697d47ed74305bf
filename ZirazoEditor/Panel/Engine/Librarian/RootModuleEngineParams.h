#pragma once
// The preset files' view of the root module engine.

#include "Panel/Engine/Librarian/ZirazoParamEngine.h"

class LRootModuleEngine;

namespace KX {

class RootModuleEngineParams : public IZirazoParamEngine {
public:
    // Not counted: the engine owns the libraries that use this view and outlives them.
    explicit RootModuleEngineParams(LRootModuleEngine& engine) : m_engine(engine) {}

    uint32_t GetFirstParamID() override;
    HRESULT GetParamValue(uint32_t id, VariantFast& value) override;
    HRESULT GetParamValues(const ParamRange& range, IArray<ParamValue>& values, int32_t start) override;
    HRESULT SetParamValue(uint32_t id, const VariantFast& value) override;

private:
    LRootModuleEngine& m_engine;
};

} // namespace KX
