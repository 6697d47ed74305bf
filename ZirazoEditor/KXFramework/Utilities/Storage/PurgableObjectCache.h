#pragma once
// KX::PurgableObjectCache: a fixed number of counted objects, each made by the caller from a
// source and found again by the source's key. A miss on a full cache reuses the first empty
// entry, else the least recently used one (fewer uses break a tie, then the lower number);
// Purge empties the entries not used since the previous purge. The cache never creates objects:
// a caller that gets an empty slot makes the object and stores it there.
//
// The renderers spell the operations two ways; both are here: GetEntry/Lookup,
// Remove/Invalidate, IsPurged/IsEmpty.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/HashedList.h"

#include <memory>

namespace KX {

template <class T, class K>
struct PurgableCacheEntry {
    K m_key{};
    RCPtr<T> m_object;
    uint32_t m_lastUse = 0;
    uint32_t m_useCount = 0;

    bool IsPurged() const { return !m_object; }
    bool IsEmpty() const { return IsPurged(); }
    void Reset()
    {
        m_object = nullptr;
        m_lastUse = 0;
        m_useCount = 0;
    }
};

template <class T, class S, class K, K (*GetKey)(const S&), unsigned B, unsigned (*GetBucket)(const K&)>
class PurgableObjectCache {
public:
    using Entry = PurgableCacheEntry<T, K>;

    explicit PurgableObjectCache(int32_t capacity)
        : m_capacity(capacity < 1 ? 1 : capacity), m_entries(std::make_unique<Entry[]>(static_cast<size_t>(m_capacity)))
    {
    }
    virtual ~PurgableObjectCache() = default;
    PurgableObjectCache(const PurgableObjectCache&) = delete;
    PurgableObjectCache& operator=(const PurgableObjectCache&) = delete;

    // The object slot of the source's entry; invalidate empties it on a hit.
    RCPtr<T>& GetEntry(const S& source, bool invalidate)
    {
        const K key = GetKey(source);
        Entry* entry = FindEntry(key);
        if (entry && invalidate)
            entry->Reset();
        if (!entry)
            entry = TakeEntry(key);
        if (entry->m_useCount != 0xFFFFFFFFu)
            ++entry->m_useCount;
        entry->m_lastUse = ++m_useClock;
        return entry->m_object;
    }
    RCPtr<T>& Lookup(const S& source, bool reset) { return GetEntry(source, reset); }

    // S_OK when the source had an entry (its object is released; the key stays), S_FALSE if not.
    HRESULT Remove(const S& source)
    {
        Entry* entry = FindEntry(GetKey(source));
        if (!entry)
            return S_FALSE;
        entry->Reset();
        return S_OK;
    }
    int32_t Invalidate(const S& source) { return Remove(source) == S_OK ? 0 : 1; }

    // Empties every entry last used before the previous purge; returns the new purge mark.
    uint32_t Purge()
    {
        for (int32_t i = 0; i < m_capacity; ++i)
            if (static_cast<int32_t>(m_entries[i].m_lastUse - m_purgeMark) < 0)
                m_entries[i].Reset();
        m_purgeMark = m_useClock;
        return m_purgeMark;
    }

    int32_t GetCapacity() const { return m_capacity; }
    int32_t GetTakenCount() const { return m_index.GetCount(); }
    const Entry& EntryAt(int32_t index) const { return m_entries[index]; }

protected:
    static K GetEntryID(Entry* const& entry) { return entry->m_key; }

private:
    Entry* FindEntry(const K& key)
    {
        Entry** found = m_index.Find(key, nullptr);
        return found ? *found : nullptr;
    }

    Entry* TakeEntry(const K& key)
    {
        Entry* entry;
        if (m_index.GetCount() < m_capacity) {
            entry = &m_entries[m_index.GetCount()];
        } else {
            entry = ChooseReusedEntry();
            m_index.Remove(entry->m_key);
        }
        entry->Reset();
        entry->m_key = key;
        m_index.Add(entry);
        return entry;
    }

    Entry* ChooseReusedEntry()
    {
        int32_t candidate = 0;
        uint32_t candidateAge = 0, candidateUses = 0xFFFFFFFFu;
        for (int32_t i = 0; i < m_capacity; ++i) {
            const Entry& entry = m_entries[i];
            if (entry.IsPurged())
                return &m_entries[i];
            const uint32_t age = m_useClock - entry.m_lastUse;
            if (age > candidateAge || (age == candidateAge && entry.m_useCount < candidateUses)) {
                candidate = i;
                candidateAge = age;
                candidateUses = entry.m_useCount;
            }
        }
        return &m_entries[candidate];
    }

    int32_t m_capacity;
    uint32_t m_useClock = 0;
    uint32_t m_purgeMark = 0;
    std::unique_ptr<Entry[]> m_entries;
    HashedList<Entry*, K, &PurgableObjectCache::GetEntryID, B, GetBucket> m_index;
};

} // namespace KX
