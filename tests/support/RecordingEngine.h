#pragma once
// An engine that is never initialized and keeps every value set on it, in order, with its
// variant's type: what a loader, a panel or the main control handed the engine.

#include "Panel/Engine/RootModuleEngine.h"

#include <vector>

namespace KXTest {

class RecordingEngine : public LRootModuleEngine {
public:
    struct Set {
        uint32_t id;
        KX::VariantFast value;
    };

    KX::HRESULT SetParamValue(const ParamKey& key, const KX::IVariant& value) override
    {
        KX::VariantFast copy;
        copy.Set(value);
        sets.push_back({key.m_id, copy});
        return KX::S_OK;
    }

    std::vector<Set> sets;

protected:
    ~RecordingEngine() override = default;
};

} // namespace KXTest
