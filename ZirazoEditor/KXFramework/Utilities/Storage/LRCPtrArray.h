/*
 * Both classes join a plain pointer array to LTaggableObject, so a list is counted like other
 * shared objects. Constructors and destructors are protected: outside code gets a list from
 * Create, and the list goes away through its count, not by a direct delete.
 */
#pragma once
// The counted, taggable forms of the pointer arrays, for lists that several owners share.
// LRCPtrArray carries a name, which is its text form.

#include "KXFramework/ObjectBase/TaggableObject.h"
#include "KXFramework/Utilities/Storage/RCPtrArray.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

template <class T, uint32_t N = 1, uint32_t M = 0>
class LRCPtrArray : public RCPtrArray<T, N, M>, public LTaggableObject {
public:
    static RCPtr<LRCPtrArray> Create(uint32_t count = 0, uint32_t reserve = 0)
    {
        return RCPtr<LRCPtrArray>(new LRCPtrArray(count, reserve));
    }

    // Until SetName is called this is the default-constructed string.
    StringT<char16_t, char> ToString() const override { return m_name; }
    const StringT<char16_t, char>& GetName() const noexcept { return m_name; }
    void SetName(const StringT<char16_t, char>& name) { m_name = name; }

protected:
    LRCPtrArray(uint32_t count, uint32_t reserve) : RCPtrArray<T, N, M>(count, reserve) {}
    ~LRCPtrArray() override = default;

private:
    StringT<char16_t, char> m_name;
};

// Holds its elements through ConstRCPtrArray and, unlike LRCPtrArray, has no name and no ToString
// of its own.
template <class T, uint32_t N = 1, uint32_t M = 0>
class LConstRCPtrArray : public ConstRCPtrArray<T, N, M>, public LTaggableObject {
public:
    static RCPtr<LConstRCPtrArray> Create(uint32_t count = 0, uint32_t reserve = 0)
    {
        return RCPtr<LConstRCPtrArray>(new LConstRCPtrArray(count, reserve));
    }

protected:
    LConstRCPtrArray(uint32_t count, uint32_t reserve) : ConstRCPtrArray<T, N, M>(count, reserve) {}
    ~LConstRCPtrArray() override = default;
};

} // namespace KX
