#pragma once
// KX::LDockedPart: a visual part docked at one side of a control's client area. Only the type
// is declared so far; its contents come with the looks.

#include "KXFramework/ObjectBase/RCPtr.h"

namespace KX {

class LDockedPart : public virtual LRefCountedObject {
protected:
    LDockedPart() = default;
    ~LDockedPart() override = default;
};

} // namespace KX
