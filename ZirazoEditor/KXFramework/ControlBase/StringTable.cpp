/*
 * Makes a control its own string table; a null descriptor table gives null.
 */
#include "KXFramework/ControlBase/StringTable.h"

namespace KX {

RCPtr<LStringTable> LStringTable::CreateForControl(const ConstRCPtr<LStringTable>& descriptorTable)
{
    if (!descriptorTable)
        return RCPtr<LStringTable>();
    return RCPtr<LStringTable>(new LStringTable());
}

} // namespace KX
