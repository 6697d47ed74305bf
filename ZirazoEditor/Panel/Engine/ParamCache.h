#pragma once
// One value per parameter index, kept beside the module tree and shared by every thread the root
// module runs on. A slot holds a plain value or a keyed set of sub-values; a non-empty key names
// a sub-value, an array key a path through nested keyed sets.

#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/System/FastMutex.h"
#include "KXFramework/Utilities/Storage/ParamValues.h"

#include <cstdint>
#include <memory>
#include <vector>

class LParamCache : public virtual KX::LRefCountedObject {
public:
    explicit LParamCache(uint32_t count = KX::kParamIDCount);

    // 0 changed, 1 unchanged (or nothing to remove), -1 bad index, refused key or broken set.
    virtual int32_t SetValue(const KX::ParamDescriptorEx& descriptor, const KX::VariantFast& value, bool notify);
    // 0 and the value; 1 and empty for a missing sub-value; -1 bad index, refused key, no set.
    virtual int32_t GetValue(const KX::ParamDescriptorEx& descriptor, KX::VariantFast& out);
    virtual int32_t GetValueInto(const KX::ParamDescriptorEx& descriptor, KX::IVariant& out);
    virtual void Configure(int32_t mode);
    // Runs under the cache lock after a change stored with notify; must not call the cache.
    virtual KX::HRESULT OnValueChanged(uint32_t index, const KX::IVariant& value);

    // The same operations without building a descriptor variant: the root module's path.
    int32_t SetValueAt(uint32_t index, const KX::VariantFast& key, const KX::VariantFast& value, bool notify);
    int32_t GetValueAt(uint32_t index, const KX::VariantFast& key, KX::VariantFast& out);

    uint32_t GetCount() const { return m_count; }

protected:
    ~LParamCache() override = default;

private:
    using Path = std::vector<KX::VariantFast>;

    static bool BuildPath(const KX::VariantFast& key, Path& path);
    static bool IsKeyedSet(const KX::VariantFast& slot, uint32_t index);
    static void ReadDescriptor(const KX::ParamDescriptorEx& descriptor, uint32_t& index, KX::VariantFast& key);
    int32_t SetKeyed(uint32_t index, const Path& path, const KX::VariantFast& value, bool notify);

    const uint32_t m_count;
    std::unique_ptr<KX::VariantFast[]> m_values;
    KX::FastMutex m_lock;
};
