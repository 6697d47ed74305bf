/*
 * Reads and writes preset files through a manager made for each call, and edits or repacks the
 * value lists in between. A usual change reads a file, replaces values with SetFirst and writes
 * the list back.
 */
#include "Panel/Engine/Librarian/ZirazoFileValues.h"

#include <vector>

namespace KX::ZirazoFileValues {

namespace {

RCPtr<LZirazoManager> MakeManager()
{
    RCPtr<LZirazoManager> manager;
    LZirazoManager::Create(manager, nullptr); // files only, no live preset
    return manager;
}

} // namespace

WideString ZirazoPath(const WideString& folder, const WideString& name) { return folder + u"/" + name + kZirazoFileExtension; }

int32_t Read(const WideString& path, ValueArray& values) { return MakeManager()->ReadZirazoFile(path, values); }

HRESULT Write(const WideString& path, const ValueArray& values) { return MakeManager()->WriteZirazoFile(path, values); }

// Later elements with the same id keep their values, and a missing id is not appended.
bool SetFirst(ValueArray& values, uint32_t id, const VariantFast& value)
{
    for (uint32_t i = 0; i < values.GetCount(); ++i)
        if (values.GetAt(i)->m_id == id) {
            values.GetAt(i)->m_value = value;
            return true;
        }
    return false;
}

ParamValuesT<VariantFast> AsParamValueSet(const ValueArray& values)
{
    std::vector<VariantFast> entries;
    entries.reserve(values.GetCount());
    for (uint32_t i = 0; i < values.GetCount(); ++i) {
        const LZirazoManager::ParamValue& value = *values.GetAt(i);
        // The order is fixed: value, id as a signed number, descriptor.
        const VariantFast entry[] = {value.m_value, VariantFast(static_cast<int32_t>(value.m_id)), value.m_descriptor};
        entries.emplace_back(entry, 3);
    }
    return ParamValuesT<VariantFast>(VariantFast(entries.data(), static_cast<uint32_t>(entries.size())));
}

VariantFast Tag(const IArray<uint8_t>& tags, uint32_t slot)
{
    VariantFast value;
    // A slot past the last tag gives 0, so with tags 5, 9 slot 1 gives 9 and slot 2 gives 0, which
    // overwrites an old tag there.
    value.Set(slot < tags.GetCount() ? *tags.GetAt(slot) : uint8_t{0});
    return value;
}

} // namespace KX::ZirazoFileValues
