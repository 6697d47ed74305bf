#pragma once
// KX::LNonClientList: the parts drawn around a control's client area. Only the type is declared
// so far; its contents come with the looks.

#include "KXFramework/ObjectBase/RCPtr.h"

namespace KX {

class LNonClientList : public virtual LRefCountedObject {
protected:
    LNonClientList() = default;
    ~LNonClientList() override = default;
};

} // namespace KX
