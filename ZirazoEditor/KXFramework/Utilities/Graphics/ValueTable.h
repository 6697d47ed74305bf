#pragma once
// KX::ValueTable<T>: a process-wide table of interned visual objects (colorizers, parts, docked
// parts, lists, looks), sorted by the value order of T. An entry holds a reference counted as
// an internal reference of its object, so the object leaves the table (Remove, from its
// ReleaseInternalReferences) when its last outside holder releases it. UI thread only.
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>
#include <vector>

namespace KX {

template <class T>
class ValueTable {
public:
    uint32_t GetCount() const { return static_cast<uint32_t>(m_entries.size()); }
    const RCPtr<T>& Entry(uint32_t index) const { return m_entries[index]; }

    // The number of leading entries e with atMost(e, key): the upper bound of the key.
    template <class AtMost>
    uint32_t UpperBound(const T& key, AtMost atMost) const
    {
        uint32_t low = 0, high = GetCount();
        while (low < high) {
            const uint32_t middle = low + (high - low) / 2;
            if (atMost(*m_entries[middle], key))
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }

    // The first entry whose name equals the name exactly; null when none.
    RCPtr<T> FindByName(const WideString& name) const
    {
        for (const RCPtr<T>& entry : m_entries)
            if (entry->GetName() == name)
                return entry;
        return {};
    }

    void Insert(uint32_t position, const RCPtr<T>& object)
    {
        m_entries.insert(m_entries.begin() + position, object);
        object->IncrementInternalReferences();
    }

    // Takes that very object out of the table and drops its internal reference.
    void Remove(const T* object)
    {
        for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
            if (entry->Get() != object)
                continue;
            (*entry)->DecrementInternalReferences();
            RCPtr<T> removed = std::move(*entry);
            m_entries.erase(entry);
            return;
        }
    }

private:
    std::vector<RCPtr<T>> m_entries;
};

// The rule shared by every table: a named request finds its name's entry when the values are
// equal; an anonymous neighbour of equal values at the upper bound is taken over.
template <class T, class AtMost, class Equal>
RCPtr<T> InternNamed(ValueTable<T>& table, const RCPtr<T>& candidate, AtMost atMost, Equal equal)
{
    if (RCPtr<T> existing = table.FindByName(candidate->GetName()))
        return equal(*existing, *candidate) ? existing : RCPtr<T>();
    const uint32_t position = table.UpperBound(*candidate, atMost);
    for (uint32_t index : {position - 1, position}) {
        if (index >= table.GetCount())
            continue;
        const RCPtr<T>& entry = table.Entry(index);
        if (entry->GetName().StartsWith(u"*") && equal(*entry, *candidate)) {
            entry->SetName(candidate->GetName());
            return entry;
        }
    }
    table.Insert(position, candidate);
    return candidate;
}

// An anonymous request: any neighbour of equal values, else the candidate named "*" + its text.
template <class T, class AtMost, class Equal>
RCPtr<T> InternAnonymous(ValueTable<T>& table, const RCPtr<T>& candidate, AtMost atMost, Equal equal)
{
    const uint32_t position = table.UpperBound(*candidate, atMost);
    for (uint32_t index : {position - 1, position})
        if (index < table.GetCount() && equal(*table.Entry(index), *candidate))
            return table.Entry(index);
    candidate->SetName(WideString(u"*") + candidate->ToString());
    const uint32_t named = table.UpperBound(*candidate, atMost);
    table.Insert(named, candidate);
    return candidate;
}

} // namespace KX
