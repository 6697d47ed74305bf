#pragma once
// KX::LControlFactory: loads the application descriptor, registers control classes and creates
// controls from descriptors.

#include "KXFramework/ObjectBase/RCPtr.h"

namespace KX {

class LControlFactory : public LRefCountedObject {
protected:
    ~LControlFactory() override = default;
};

} // namespace KX
