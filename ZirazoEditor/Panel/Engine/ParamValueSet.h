#pragma once
// The operations of a keyed value set held in one variant: an array of entries, each the array
// [value, id (signed 32-bit), key]. SetValue and RemoveValue keep the entries sorted by (id, key)
// with at most one entry per (id, key); the parameter cache keeps the sub-values of a parameter
// this way. V is the variant class that holds the set (its typed interface IVariantT<V>).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace KX {

template <class V>
class ParamValueSetT {
public:
    static constexpr int32_t kNoSuchEntry = -4;

    // 0 with the entry's parts; kNoSuchEntry past the end.
    static int32_t GetEntry(const V& set, uint32_t index, V& value, uint32_t& id, V& key);
    // 0 and the value of the entry naming (id, key); 1 and an empty value when none does.
    static int32_t FindValue(const V& set, uint32_t id, const V& key, V& value);
    // 0 when a value was replaced or an entry inserted; 1 when the entry already held the value.
    static int32_t SetValue(V& set, uint32_t id, const V& key, const V& value);
    // 0 when the entry was removed; 1 when there was none.
    static int32_t RemoveValue(V& set, uint32_t id, const V& key);

    static V MakeEntry(const V& value, uint32_t id, const V& key);

private:
    struct Pair {
        uint32_t id;
        V key;
        V value;
    };

    static bool Less(uint32_t aId, const V& aKey, uint32_t bId, const V& bKey)
    {
        return aId != bId ? aId < bId : aKey < bKey;
    }
    static int32_t ReadPairs(const V& set, std::vector<Pair>& pairs);
    static void WritePairs(V& set, const std::vector<Pair>& pairs);
};

template <class V>
V ParamValueSetT<V>::MakeEntry(const V& value, uint32_t id, const V& key)
{
    V items[3];
    items[0] = value;
    items[1].Set(static_cast<int32_t>(id));
    items[2] = key;
    V entry;
    entry.SetArray(items, 3);
    return entry;
}

template <class V>
int32_t ParamValueSetT<V>::GetEntry(const V& set, uint32_t index, V& value, uint32_t& id, V& key)
{
    V entry;
    if (index >= set.GetElementCount() || set.GetElement(index, entry) != 0)
        return kNoSuchEntry;
    V idValue;
    entry.GetElement(0, value);
    entry.GetElement(1, idValue);
    entry.GetElement(2, key);
    id = static_cast<uint32_t>(idValue.GetInt32());
    return 0;
}

template <class V>
int32_t ParamValueSetT<V>::FindValue(const V& set, uint32_t id, const V& key, V& value)
{
    const uint32_t count = set.GetElementCount();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t entryId = 0;
        V entryKey;
        const int32_t result = GetEntry(set, i, value, entryId, entryKey);
        if (result < 0) {
            value.Clear();
            return result;
        }
        if (entryId == id && entryKey == key)
            return 0;
    }
    value.Clear();
    return 1;
}

template <class V>
int32_t ParamValueSetT<V>::ReadPairs(const V& set, std::vector<Pair>& pairs)
{
    const uint32_t count = set.GetElementCount();
    pairs.reserve(count + 1);
    for (uint32_t i = 0; i < count; ++i) {
        Pair p{0, V(), V()};
        if (GetEntry(set, i, p.value, p.id, p.key) < 0)
            return kNoSuchEntry;
        pairs.push_back(p);
    }
    return 0;
}

template <class V>
void ParamValueSetT<V>::WritePairs(V& set, const std::vector<Pair>& pairs)
{
    std::vector<V> entries;
    entries.reserve(pairs.size());
    for (const Pair& p : pairs)
        entries.push_back(MakeEntry(p.value, p.id, p.key));
    set.SetArray(entries.data(), static_cast<uint32_t>(entries.size()));
}

template <class V>
int32_t ParamValueSetT<V>::SetValue(V& set, uint32_t id, const V& key, const V& value)
{
    std::vector<Pair> pairs;
    if (ReadPairs(set, pairs) < 0)
        return kNoSuchEntry;
    // An existing entry is replaced wherever it stands, so that a set that arrived unsorted
    // never ends up with two entries for one (id, key).
    for (Pair& p : pairs)
        if (p.id == id && p.key == key) {
            if (p.value == value)
                return 1;
            p.value = value;
            WritePairs(set, pairs);
            return 0;
        }
    auto at = pairs.begin();
    while (at != pairs.end() && Less(at->id, at->key, id, key))
        ++at;
    pairs.insert(at, Pair{id, key, value});
    WritePairs(set, pairs);
    return 0;
}

template <class V>
int32_t ParamValueSetT<V>::RemoveValue(V& set, uint32_t id, const V& key)
{
    std::vector<Pair> pairs;
    if (ReadPairs(set, pairs) < 0)
        return kNoSuchEntry;
    for (std::size_t i = pairs.size(); i-- > 0;)
        if (pairs[i].id == id && pairs[i].key == key) {
            pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
            WritePairs(set, pairs);
            return 0;
        }
    return 1;
}

} // namespace KX
