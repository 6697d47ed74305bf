#pragma once
// KX::LStringTable: texts by string id, one text per language id.

#include "KXFramework/ObjectBase/RCPtr.h"

namespace KX {

class LStringTable : public LRefCountedObject {
public:
    // The private table a control makes of its descriptor's table.
    static RCPtr<LStringTable> CreateForControl(const ConstRCPtr<LStringTable>& descriptorTable);

protected:
    LStringTable() = default;
    ~LStringTable() override = default;
};

} // namespace KX
