#pragma once
// What the sequencer page's tests share: an engine whose values are a table.

#include "Panel/Engine/RootModuleEngine.h"
#include "tests/support/TestRootControl.h"

#include <map>
#include <utility>
#include <vector>

namespace KX::Testing {

// An engine whose values are a table; refuses every write while "disconnected", and announces
// values by handing them to the test root, as the main control delivers the posted changes.
class SequencerTableEngine : public LRootModuleEngine {
public:
    HRESULT GetParamValue(const ParamKey& key, VariantFast& out) override
    {
        out.Clear();
        const auto found = values.find(key.m_id);
        if (found == values.end())
            return E_FAIL;
        out = VariantFast(found->second);
        return S_OK;
    }
    HRESULT SetParamValue(const ParamKey& key, const IVariant& value) override
    {
        if (!connected)
            return E_FAIL;
        values[key.m_id] = value.GetInt16();
        writes.push_back({key.m_id, value.GetInt16()});
        return S_OK;
    }
    int32_t PublishParamStates(const ParamDescriptorsT<VariantFast>& descriptors) override
    {
        ++announcements;
        for (uint32_t i = 0; i < descriptors.GetElementCount(); ++i) {
            const uint32_t id = static_cast<uint32_t>(descriptors.GetElement(i).GetElement(0).GetInt32());
            announcedIds.push_back(id);
            if (root && values.count(id))
                root->ApplyParamValue(id, values[id]);
        }
        return 0;
    }
    std::map<uint32_t, int16_t> values;
    std::vector<std::pair<uint32_t, int16_t>> writes;
    std::vector<uint32_t> announcedIds;
    int announcements = 0;
    bool connected = true;
    KXTest::TestRootControl* root = nullptr;
};

} // namespace KX::Testing
