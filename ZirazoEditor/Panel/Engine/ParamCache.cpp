/*
 * Holds one variant per parameter index in a fixed array and reads or writes it under a single
 * lock. The descriptor calls split their argument into index and key and hand both to the At
 * calls, which treat the slot as a whole when the key is empty and otherwise turn the key into a
 * path. A read walks that path down through nested sets. A write fetches the levels, changes the
 * last one and stores each back into its parent before the slot is assigned and the change hook
 * runs.
 */
#include "Panel/Engine/ParamCache.h"

#include "Panel/Engine/ParamValueSet.h"

using KX::VariantFast;
using ValueSet = KX::ParamValueSetT<VariantFast>;

namespace {

bool IsRefusedKeyType(const VariantFast& key)
{
    const auto type = key.GetType();
    return type == KX::VariantReference12 || type == KX::VariantReference13;
}

} // namespace

LParamCache::LParamCache(uint32_t count) : m_count(count), m_values(new VariantFast[count]) {}

void LParamCache::ReadDescriptor(const KX::ParamDescriptorEx& descriptor, uint32_t& index, VariantFast& key)
{
    index = descriptor.GetElement(0).GetUInt32();
    key = descriptor.GetElement(1);
}

int32_t LParamCache::SetValue(const KX::ParamDescriptorEx& descriptor, const VariantFast& value, bool notify)
{
    uint32_t index = 0;
    VariantFast key;
    ReadDescriptor(descriptor, index, key);
    return SetValueAt(index, key, value, notify);
}

int32_t LParamCache::GetValue(const KX::ParamDescriptorEx& descriptor, VariantFast& out)
{
    uint32_t index = 0;
    VariantFast key;
    ReadDescriptor(descriptor, index, key);
    return GetValueAt(index, key, out);
}

int32_t LParamCache::GetValueInto(const KX::ParamDescriptorEx& descriptor, KX::IVariant& out)
{
    VariantFast value;
    const int32_t result = GetValue(descriptor, value);
    // Runs on failure too: GetValueAt clears its output first, so a bad index hands the caller an
    // empty variant along with -1.
    out.Set(static_cast<const KX::IVariant&>(value));
    return result;
}

void LParamCache::Configure(int32_t) {}

// Both callers discard the result and have already assigned the slot, so an override can observe a
// change but not veto it.
KX::HRESULT LParamCache::OnValueChanged(uint32_t, const KX::IVariant&)
{
    return KX::E_NOTIMPL;
}

// A plain key gives a path of one step, an array key [a, b] the steps a, then b. Success means at
// least one step, which the callers need for path.back().
bool LParamCache::BuildPath(const VariantFast& key, Path& path)
{
    path.clear();
    if (!key.IsArray()) {
        if (IsRefusedKeyType(key))
            return false;
        path.push_back(key);
        return true;
    }
    const uint32_t count = key.GetElementCount();
    if (count == 0)
        return false;
    path.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        VariantFast element = key.GetElement(i);
        if (element.IsEmpty() || IsRefusedKeyType(element))
            return false;
        path.push_back(std::move(element));
    }
    return true;
}

// An empty slot counts as a set with no entries yet. Otherwise each entry must have three elements
// with the slot's own index in the middle: in slot 7, an entry carrying id 8 makes the whole slot
// a plain value.
bool LParamCache::IsKeyedSet(const VariantFast& slot, uint32_t index)
{
    if (slot.IsEmpty())
        return true;
    if (!slot.IsArray())
        return false;
    const uint32_t count = slot.GetElementCount();
    for (uint32_t i = 0; i < count; ++i) {
        const VariantFast entry = slot.GetElement(i);
        if (!entry.IsArray() || entry.GetElementCount() != 3)
            return false;
        const VariantFast id = entry.GetElement(1);
        if (id.GetType() != KX::VariantInt32 || static_cast<uint32_t>(id.GetInt32()) != index)
            return false;
    }
    return true;
}

int32_t LParamCache::GetValueAt(uint32_t index, const VariantFast& key, VariantFast& out)
{
    out.Clear();
    if (index >= m_count)
        return -1;
    KX::FastMutexGuard guard(&m_lock);
    const VariantFast& slot = m_values[index];
    if (key.IsEmpty()) {
        out = slot;
        return 0;
    }
    if (!IsKeyedSet(slot, index))
        return -1;
    Path path;
    if (!BuildPath(key, path))
        return -1;
    VariantFast level = slot;
    for (size_t k = 0; k + 1 < path.size(); ++k) {
        // Fresh in each round, so a step that finds nothing cannot carry a value over from the
        // level before.
        VariantFast next;
        ValueSet::FindValue(level, index, path[k], next);
        level = std::move(next);
    }
    const int32_t found = ValueSet::FindValue(level, index, path.back(), out);
    return found < 0 ? -1 : found;
}

int32_t LParamCache::SetValueAt(uint32_t index, const VariantFast& key, const VariantFast& value, bool notify)
{
    if (index >= m_count)
        return -1;
    if (!key.IsEmpty()) {
        // The key is checked before the slot is touched, so a refused key never costs the slot
        // its plain value.
        Path path;
        if (!BuildPath(key, path))
            return -1;
        KX::FastMutexGuard guard(&m_lock);
        return SetKeyed(index, path, value, notify);
    }
    KX::FastMutexGuard guard(&m_lock);
    VariantFast& slot = m_values[index];
    // An equal value returns before the assignment, so it triggers no notification.
    if (slot == value)
        return 1;
    slot = value;
    if (notify)
        (void)OnValueChanged(index, slot);
    return 0;
}

int32_t LParamCache::SetKeyed(uint32_t index, const Path& path, const VariantFast& value, bool notify)
{
    VariantFast& slot = m_values[index];
    // A plain value cannot hold sub-values, so it gives way to a new set.
    if (!IsKeyedSet(slot, index))
        slot.Clear();
    std::vector<VariantFast> levels(path.size());
    levels[0] = slot;
    for (size_t k = 0; k + 1 < path.size(); ++k)
        ValueSet::FindValue(levels[k], index, path[k], levels[k + 1]);
    VariantFast& last = levels.back();
    // Storing an empty value under a key means removing that key's entry.
    const int32_t result = value.IsEmpty() ? ValueSet::RemoveValue(last, index, path.back())
                                           : ValueSet::SetValue(last, index, path.back(), value);
    if (result == 1)
        return 1;
    if (result != 0)
        return -1;
    // Works from the deepest level up: for path a, b, c, level 2 goes into level 1 under b, then
    // level 1 into level 0 under a.
    for (size_t k = path.size() - 1; k > 0; --k)
        if (ValueSet::SetValue(levels[k - 1], index, path[k - 1], levels[k]) < 0)
            return -1;
    slot = levels[0];
    if (notify)
        (void)OnValueChanged(index, slot);
    return 0;
}
