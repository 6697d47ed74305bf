#pragma once
// KX::InternTable<T>: a process-wide table of interned objects, sorted by their text forms (UTF-16
// code units, a proper prefix first), one object per text. An entry is an internal reference: it
// does not keep its object alive, and the object leaves the table (Remove, from its
// ReleaseInternalReferences) when its last outside holder releases it. UI thread only.
//
// T provides GetText() (its cached text form).

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/RCPtrArray.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

template <class T>
class InternTable {
public:
    // The entry of the candidate's text, or the candidate itself, filed.
    RCPtr<T> Intern(const RCPtr<T>& candidate)
    {
        const uint32_t position = UpperBound(candidate->GetText());
        if (position > 0 && Entry(position - 1)->GetText() == candidate->GetText())
            return Entry(position - 1);
        m_entries.InsertAt(position, candidate);
        candidate->IncrementInternalReferences();
        return candidate;
    }

    // Takes that very object out of the table and drops its internal reference.
    void Remove(const T* object)
    {
        for (uint32_t index = LowerBound(object->GetText()); index < m_entries.GetCount(); ++index) {
            if (Entry(index).Get() != object)
                continue;
            Entry(index)->DecrementInternalReferences();
            RCPtr<T> removed;
            m_entries.RemoveItem(index, removed);
            return;
        }
    }

    uint32_t GetCount() const noexcept { return m_entries.GetCount(); }
    const RCPtr<T>& Entry(uint32_t index) const { return *m_entries.GetAt(index); }

private:
    // The first position whose text is greater than the given one.
    uint32_t UpperBound(const StringT<char16_t, char>& text) const
    {
        uint32_t low = 0, high = m_entries.GetCount();
        while (low < high) {
            const uint32_t middle = low + (high - low) / 2;
            if (text < Entry(middle)->GetText())
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    }
    // The first position whose text is not less than the given one.
    uint32_t LowerBound(const StringT<char16_t, char>& text) const
    {
        uint32_t low = 0, high = m_entries.GetCount();
        while (low < high) {
            const uint32_t middle = low + (high - low) / 2;
            if (Entry(middle)->GetText() < text)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }

    RCPtrArray<T> m_entries;
};

} // namespace KX
