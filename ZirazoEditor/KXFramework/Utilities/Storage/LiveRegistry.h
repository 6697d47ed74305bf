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

    // Takes that very object out. An object is listed once, so the search may run from both
    // ends at once: releasing a whole population oldest first or newest first then finds each
    // entry at once instead of walking the list.
    void Remove(const T* object)
    {
        const int32_t index = Find(object);
        if (index < 0)
            return;
        Entry(static_cast<uint32_t>(index))->DecrementInternalReferences();
        RCPtr<T> removed;
        m_entries.RemoveItem(static_cast<uint32_t>(index), removed);
    }

    // The position of that very object, or -1.
    int32_t Find(const T* object) const
    {
        const RCPtr<T>* entries = m_entries.GetData();
        for (int64_t low = 0, high = static_cast<int64_t>(m_entries.GetCount()) - 1; low <= high; ++low, --high) {
            if (entries[low].Get() == object)
                return static_cast<int32_t>(low);
            if (entries[high].Get() == object)
                return static_cast<int32_t>(high);
        }
        return -1;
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
