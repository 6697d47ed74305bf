#pragma once
// KX::RCPtrMap: a map from a counted key object, by its identity (the address of its counted
// base), to a counted value. A stored pair holds a reference to its key object, so a mapped key
// lives at least as long as its pair. Two key objects with equal contents are two keys.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/ObjectBase/RefCountedObject.h"
#include "KXFramework/Utilities/Storage/HashedList.h"

#include <cstdint>

namespace KX {

template <class K, class V>
struct RCPtrMapPair {
    ConstRCPtr<K> m_first;
    RCPtr<V> m_second;
};

template <class K, class V, unsigned B = 8>
class RCPtrMap {
public:
    using Pair = RCPtrMapPair<K, V>;

    static uintptr_t KeyOf(const LRefCountedObject* object) { return reinterpret_cast<uintptr_t>(object); }
    static uintptr_t KeyOfPair(const Pair& pair) { return KeyOf(pair.m_first.Get()); }

    int32_t GetCount() const { return m_list.GetCount(); }
    void RemoveAll() { m_list.RemoveAll(); }

    // The value stored for the key object, or a shared null value. Never adds an entry.
    const RCPtr<V>& Get(const ConstRCPtr<K>& key)
    {
        Pair* pair = m_list.Find(KeyOf(key.Get()), nullptr);
        return pair ? pair->m_second : NullValue();
    }
    const RCPtr<V>& Lookup(const ConstRCPtr<K>& key) { return Get(key); }

    // True when the key object was new; false when its pair was replaced.
    bool Set(const ConstRCPtr<K>& key, const RCPtr<V>& value) { return m_list.Add(Pair{key, value}); }

    // The pair of an identity key, or null.
    Pair* FindItem(uintptr_t key) { return m_list.Find(key, nullptr); }
    Pair* FindByKeyObject(const ConstRCPtr<LRefCountedObject>& keyObject) { return FindItem(KeyOf(keyObject.Get())); }
    bool RemoveKey(uintptr_t key) { return m_list.Remove(key); }
    bool RemoveByKeyObject(const ConstRCPtr<LRefCountedObject>& keyObject) { return RemoveKey(KeyOf(keyObject.Get())); }

private:
    static const RCPtr<V>& NullValue()
    {
        static const RCPtr<V> null;
        return null;
    }

    HashedList<Pair, uintptr_t, &RCPtrMap::KeyOfPair, B, &GetBits<B, 4, uintptr_t>> m_list;
};

} // namespace KX
