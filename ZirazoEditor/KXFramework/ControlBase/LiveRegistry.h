#pragma once
// KX::LiveRegistry<T>: every live object of a class, in order of construction. An entry is an
// internal reference: it does not keep its object alive, and the object takes itself out
// (Remove, from its ReleaseInternalReferences) when its last outside holder releases it.
// UI thread only.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/RCPtrArray.h"

namespace KX {

template <class T>
class LiveRegistry {
public:
    // Called at the end of T's constructor.
    void Add(T* object)
    {
        m_entries.Add(RCPtr<T>(object));
        object->IncrementInternalReferences();
    }

    // Takes that very object out, searching from the oldest entry.
    void Remove(const T* object)
    {
        const uint32_t count = m_entries.GetCount();
        const RCPtr<T>* entries = m_entries.GetData();
        for (uint32_t index = 0; index < count; ++index) {
            if (entries[index].Get() != object)
                continue;
            entries[index]->DecrementInternalReferences();
            RCPtr<T> removed;
            m_entries.RemoveItem(index, removed);
            return;
        }
    }

    const RCPtrArray<T>& GetEntries() const noexcept { return m_entries; }
    uint32_t GetCount() const noexcept { return m_entries.GetCount(); }
    const RCPtr<T>& Entry(uint32_t index) const { return *m_entries.GetAt(index); }

private:
    RCPtrArray<T> m_entries;
};

// What a registered object's ReleaseInternalReferences reports once its entry is gone.
inline HRESULT ReportInternalRelease(const LRefCountedObject& object)
{
    return object.GetInternalReferenceCount() == 0 && object.GetReferenceCount() == 1 ? S_OK : E_FAIL;
}

} // namespace KX
