#pragma once
// KX::HashedList: a set of values, each under the key its key function gives, found through a
// fixed index of 2^B buckets that is never rehashed. A lookup scans one bucket from its newest
// pair back, so the search order is that of the framework's renderers and font code.
//
// Keys that stand for addresses or handles are uintptr_t, never cut to 32 bits.

#include "KXFramework/ObjectBase/KXTypes.h"

#include <array>
#include <typeinfo>
#include <utility>
#include <vector>

namespace KX {

// Bits S to S + B - 1 of a key: GetBits<8, 4, uintptr_t> for handles, ids and addresses,
// GetBits<8, 0, long> for glyph ids and character codes.
template <unsigned B, unsigned S, class K>
unsigned GetBits(const K& key)
{
    return static_cast<unsigned>((key >> S) & ((K{1} << B) - 1));
}

// The source itself is the key.
template <class T>
const T& GetSelf(const T& source)
{
    return source;
}

template <class T, class K>
class IHashedList {
public:
    virtual int32_t GetCount() const = 0;
    virtual void RemoveAll() = 0;
    // True when the key was new; false when the element of that key was replaced.
    virtual bool Add(const T& element) = 0;
    // The stored element of the key, or exactly the fallback that was passed.
    virtual T* Find(const K& key, T* fallback) = 0;
    virtual bool Remove(const K& key) = 0;
    virtual ~IHashedList() = default;
};

template <class T, class K, K (*GetKey)(const T&), unsigned B, unsigned (*GetBucket)(const K&)>
class HashedList : public IHashedList<T, K> {
public:
    static constexpr unsigned kBucketCount = 1u << B;

    int32_t GetCount() const override { return m_count; }

    void RemoveAll() override
    {
        for (auto& bucket : m_buckets)
            bucket.clear();
        m_count = 0;
    }

    bool Add(const T& element) override
    {
        const K key = GetKey(element);
        Bucket& bucket = m_buckets[GetBucket(key)];
        if (auto found = FindInBucket(bucket, key); found != bucket.rend()) {
            found->second = element;
            return false;
        }
        bucket.emplace_back(key, element);
        ++m_count;
        return true;
    }

    T* Find(const K& key, T* fallback) override
    {
        Bucket& bucket = m_buckets[GetBucket(key)];
        auto found = FindInBucket(bucket, key);
        return found == bucket.rend() ? fallback : &found->second;
    }

    bool Remove(const K& key) override
    {
        Bucket& bucket = m_buckets[GetBucket(key)];
        auto found = FindInBucket(bucket, key);
        if (found == bucket.rend())
            return false;
        bucket.erase(std::next(found).base());
        --m_count;
        return true;
    }

    // The text form of a stored pair: the name of the key type.
    static const char* KeyToString() { return typeid(K).name(); }

private:
    using Bucket = std::vector<std::pair<K, T>>;

    static typename Bucket::reverse_iterator FindInBucket(Bucket& bucket, const K& key)
    {
        for (auto it = bucket.rbegin(); it != bucket.rend(); ++it)
            if (it->first == key)
                return it;
        return bucket.rend();
    }

    int32_t m_count = 0;
    std::array<Bucket, kBucketCount> m_buckets;
};

} // namespace KX
