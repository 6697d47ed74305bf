#pragma once
// KX::ValueTable<T>: a process-wide table of interned visual objects (colorizers, parts, docked
// parts, lists, looks), sorted by the value order of T. An entry holds a reference counted as
// an internal reference of its object, so the object leaves the table (Remove, from its
// ReleaseInternalReferences) when its last outside holder releases it. UI thread only.
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace KX {

// Hashes a name by its code units up to the first NUL, as names compare.
struct NameHash {
    size_t operator()(const WideString& name) const noexcept
    {
        const char16_t* text = name.GetConstBuffer();
        return std::hash<std::u16string_view>{}(std::u16string_view(text, BoundedLength(text, name.GetLength())));
    }
};

// Whether a name is an anonymous entry's ("*" and the entry's text); without the temporary
// string that StartsWith would make of the "*".
inline bool IsAnonymousEntryName(const WideString& name) noexcept
{
    return name.GetConstBuffer()[0] == u'*';
}

template <class T>
class ValueTable {
public:
    // Tables of named objects know their entries by name as well as by value.
    static constexpr bool kNamed = requires(const T& object) { object.GetName(); };

    uint32_t GetCount() const { return static_cast<uint32_t>(m_entries.size()); }
    const RCPtr<T>& Entry(uint32_t index) const { return *m_entries[index]; }

    // The number of leading entries e with atMost(e, key): the upper bound of the key.
    template <class AtMost>
    uint32_t UpperBound(const T& key, AtMost atMost) const
    {
        uint32_t low = 0, high = GetCount();
        while (low < high) {
            const uint32_t middle = low + (high - low) / 2;
            if (atMost(**m_entries[middle], key))
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }

    // The first entry whose name equals the name exactly; null when none.
    RCPtr<T> FindByName(const WideString& name) const
        requires kNamed
    {
        const auto holders = m_byName.find(name);
        if (holders == m_byName.end())
            return {};
        if (holders->second.size() == 1)
            return RCPtr<T>(holders->second.front());
        // Several entries share the name: the first in table order.
        for (const RCPtr<T>* entry : m_entries)
            if ((*entry)->GetName() == name)
                return *entry;
        return {};
    }

    // The object must not be in the table yet.
    void Insert(uint32_t position, const RCPtr<T>& object)
    {
        const RCPtr<T>& held = m_members.emplace(object.Get(), object).first->second;
        m_entries.insert(m_entries.begin() + position, &held);
        if constexpr (kNamed)
            m_byName[object->GetName()].push_back(object.Get());
        object->IncrementInternalReferences();
    }

    // Takes that very object out of the table and drops its internal reference.
    void Remove(const T* object)
    {
        const auto member = m_members.find(object);
        if (member == m_members.end())
            return;
        if constexpr (kNamed)
            Unname(object, object->GetName());
        m_entries.erase(std::find(m_entries.begin(), m_entries.end(), &member->second));
        member->second->DecrementInternalReferences();
        RCPtr<T> removed = std::move(member->second);
        m_members.erase(member);
    }

    // Gives the object its new name; an entry is then found by it.
    void Rename(T& object, const WideString& name)
        requires kNamed
    {
        const bool member = m_members.count(&object) != 0;
        if (member)
            Unname(&object, object.GetName());
        object.SetName(name);
        if (member)
            m_byName[object.GetName()].push_back(&object);
    }

private:
    void Unname(const T* object, const WideString& name)
    {
        const auto holders = m_byName.find(name);
        if (holders == m_byName.end())
            return;
        std::vector<T*>& list = holders->second;
        list.erase(std::remove(list.begin(), list.end(), object), list.end());
        if (list.empty())
            m_byName.erase(holders);
    }

    // The table's references, one per member; the sorted entries point at them, so that filing
    // an object among thousands moves plain pointers, not counted ones.
    std::unordered_map<const T*, RCPtr<T>> m_members;
    std::vector<const RCPtr<T>*> m_entries;
    // The entries holding each name, in no order.
    std::unordered_map<WideString, std::vector<T*>, NameHash> m_byName;
};

// Fills names with the table's names (those beginning with "*" only when includeAnonymous),
// then the storage's names not yet among them, sorted by UTF-16 code unit; the count.
template <class T>
uint32_t GatherNames(const ValueTable<T>& table, StringArrayT<char16_t, char>& names, bool includeAnonymous,
    const StringArrayT<char16_t, char>& storageNames)
{
    std::vector<WideString> found;
    for (uint32_t index = 0; index < table.GetCount(); ++index) {
        const WideString& name = table.Entry(index)->GetName();
        if (includeAnonymous || !IsAnonymousEntryName(name))
            found.push_back(name);
    }
    for (uint32_t index = 0; index < storageNames.GetCount(); ++index) {
        const WideString& name = *storageNames.GetAt(index);
        if (std::find(found.begin(), found.end(), name) == found.end())
            found.push_back(name);
    }
    std::sort(found.begin(), found.end(), [](const WideString& a, const WideString& b) { return a.Compare(b, true) < 0; });
    names.RemoveAll();
    for (const WideString& name : found)
        names.Add(name);
    return names.GetCount();
}

// The rule shared by every renaming: the new name must be a free descriptor name; the old one
// must name an entry.
template <class T, class Find>
HRESULT RenameEntry(ValueTable<T>& table, const StringArrayT<char16_t, char>& takenNames, const WideString& oldName,
    const WideString& newName, Find find)
{
    if (newName.IsEmpty() || IsAnonymousEntryName(newName))
        return E_INVALIDARG;
    for (uint32_t index = 0; index < takenNames.GetCount(); ++index)
        if (*takenNames.GetAt(index) == newName)
            return E_INVALIDARG;
    const ConstRCPtr<T> entry = find(oldName);
    if (!entry)
        return E_FAIL;
    table.Rename(*entry.GetPointee(), newName);
    return S_OK;
}

// Two values that may be absent, in the order the descriptors compare their members: absent
// first; -1, 0, 1, or 2 for present values neither ordered nor equal.
template <class T>
int ComparePresent(const ConstRCPtr<T>& a, const ConstRCPtr<T>& b, bool (T::*less)(const T*) const,
    bool (T::*equal)(const T*) const)
{
    if (!a || !b)
        return a ? 1 : (b ? -1 : 0);
    if (((*a).*less)(b.Get()))
        return -1;
    return ((*a).*equal)(b.Get()) ? 0 : 2;
}

// Both absent, or both present and equal.
template <class T>
bool EqualPresent(const ConstRCPtr<T>& a, const ConstRCPtr<T>& b)
{
    return !a || !b ? !a && !b : a->IsEqual(b.Get());
}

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
        if (IsAnonymousEntryName(entry->GetName()) && equal(*entry, *candidate)) {
            table.Rename(*entry, candidate->GetName());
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
    table.Rename(*candidate, WideString(u"*") + candidate->ToString());
    const uint32_t named = table.UpperBound(*candidate, atMost);
    table.Insert(named, candidate);
    return candidate;
}

} // namespace KX
