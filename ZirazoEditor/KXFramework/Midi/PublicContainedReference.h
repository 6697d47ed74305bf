#pragma once
// Contained references: a container's reference to a counted object that counts as the object's
// internal (registry) reference. When the last reference from outside goes, the object's
// OnLastExternalRelease takes it out of its container; until then the container hands out
// ordinary counted references, but never once the object has been retired.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/ObjectBase/Wrapper.h"
#include "KXFramework/System/FastMutex.h"
#include "KXFramework/System/Mutex.h"

#include <atomic>
#include <vector>

namespace KX {

using LSharedFastMutex = LWrapper<FastMutex, LRefCountedObject>;

template <class T, class C>
class PublicContainedReference {
public:
    PublicContainedReference() : m_sharedLock(RCPtr<LSharedFastMutex>(new LSharedFastMutex)) {}
    PublicContainedReference(const PublicContainedReference& other)
        : m_object(other.m_object.Get()), m_sharedLock(other.m_sharedLock)
    {
    }
    PublicContainedReference& operator=(const PublicContainedReference& other)
    {
        if (m_object.Get() != other.m_object.Get())
            m_object = other.m_object.Get();
        if (m_sharedLock.Get() != other.m_sharedLock.Get())
            m_sharedLock = other.m_sharedLock;
        return *this;
    }
    // Leaves the object's registry flag alone: the container's Remove or the object's hook clears it.
    virtual ~PublicContainedReference()
    {
        m_sharedLock = nullptr;
        m_object = nullptr;
    }

    // 0 when out holds the object, 1 when there is none (or it is being released).
    int Get(RCPtr<T>& out) const
    {
        out = nullptr;
        FastMutexGuard guard(m_sharedLock.Get());
        T* object = m_object.Get();
        if (object && static_cast<LRefCountedObject*>(object)->TryAddRefFromRegistry()) {
            out = object;
            static_cast<LRefCountedObject*>(object)->Release(); // the temporary reference
        }
        return out ? 0 : 1;
    }

    // Single-object use: records object unless one is held already; true when recorded.
    bool StoreIfEmpty(const RCPtr<T>& object)
    {
        FastMutexGuard guard(m_sharedLock.Get());
        if (m_object.Get() || !object)
            return false;
        m_object = object;
        static_cast<LRefCountedObject*>(object.Get())->AddRegistryReference();
        return true;
    }

    // The hook side: empties the reference when it holds object; true when it did.
    bool ClearIf(const T* object)
    {
        RCPtr<T> released;
        {
            FastMutexGuard guard(m_sharedLock.Get());
            T* held = m_object.Get();
            if (!held || held != object)
                return false;
            static_cast<LRefCountedObject*>(held)->RemoveRegistryReference();
            released = held;
            m_object = nullptr;
        }
        return true; // released drops the container's reference outside the lock
    }

    T* Peek() const { return m_object.Get(); }
    void SetSharedLock(const RCPtr<LSharedFastMutex>& lock) { m_sharedLock = lock; }
    LSharedFastMutex* SharedLock() const { return m_sharedLock.Get(); }
    void Hold(T* object)
    {
        m_object = object;
        static_cast<LRefCountedObject*>(object)->AddRegistryReference();
    }
    RCPtr<T> TakeObject()
    {
        RCPtr<T> taken = m_object.Get();
        m_object = nullptr;
        return taken;
    }

private:
    RCPtr<T, std::atomic<T*>> m_object;
    RCPtr<LSharedFastMutex> m_sharedLock;
};

template <class T>
class PublicContainedReferenceArray {
public:
    using Entry = PublicContainedReference<T, PublicContainedReferenceArray<T>>;

    PublicContainedReferenceArray() : m_sharedLock(RCPtr<LSharedFastMutex>(new LSharedFastMutex)) {}
    PublicContainedReferenceArray(const PublicContainedReferenceArray&) = delete;
    PublicContainedReferenceArray& operator=(const PublicContainedReferenceArray&) = delete;
    // Owners destroy their arrays only once empty; remaining entries just drop their references.
    virtual ~PublicContainedReferenceArray() { m_sharedLock = nullptr; }

    size_t Add(const RCPtr<T>& object)
    {
        MutexGuard guard(&m_lock);
        const size_t index = m_entries.size();
        m_entries.emplace_back();
        Entry& entry = m_entries.back();
        if (m_sharedLock)
            entry.SetSharedLock(m_sharedLock);
        if (!entry.Peek() && object)
            entry.Hold(object.Get());
        return index;
    }

    // Every held object, whether or not its last outside release has begun (its Remove follows).
    size_t GetAll(std::vector<RCPtr<T>>& out) const
    {
        out.clear();
        MutexGuard guard(&m_lock);
        for (const Entry& entry : m_entries)
            out.emplace_back(entry.Peek());
        return out.size();
    }

    bool Remove(const T* object)
    {
        RCPtr<T> released;
        MutexGuard guard(&m_lock);
        for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
            if (entry->Peek() != object)
                continue;
            {
                FastMutexGuard shared(entry->SharedLock());
                if (T* held = entry->Peek())
                    static_cast<LRefCountedObject*>(held)->RemoveRegistryReference();
                released = entry->TakeObject();
            }
            m_entries.erase(entry);
            return true;
        }
        return false;
    }

    size_t GetCount() const
    {
        MutexGuard guard(&m_lock);
        return m_entries.size();
    }

private:
    std::vector<Entry> m_entries;
    mutable Mutex m_lock;
    RCPtr<LSharedFastMutex> m_sharedLock;
};

} // namespace KX
