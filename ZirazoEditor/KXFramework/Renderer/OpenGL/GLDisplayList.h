#pragma once
// KX::LGLDisplayList: a block of consecutive GL display lists, made on the first recording and
// deleted with the object. The renderer records one list per cached polyline or rectangle list.

#include "KXFramework/ObjectBase/KXTypes.h"
#include "KXFramework/ObjectBase/RCPtr.h"

#include <cstdint>

namespace KX {

class LGLDisplayList : public LRefCountedObject {
public:
    explicit LGLDisplayList(int32_t count = 1) : m_count(count) {}

    // Starts compiling list index of the block; E_FAIL when GL gives no lists.
    HRESULT BeginList(int32_t index);
    HRESULT EndList();
    // E_INVALIDARG when the range passes the end of the block.
    HRESULT CallLists(int32_t first, int32_t number);

    int32_t GetBaseName() const { return m_name; }
    int32_t GetCount() const { return m_count; }

protected:
    ~LGLDisplayList() override;

private:
    bool IsList() const;

    int32_t m_name = -1;
    int32_t m_count;
};

} // namespace KX
