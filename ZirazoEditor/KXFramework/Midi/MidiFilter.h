#pragma once
// An input filter a client of the MIDI service may set: true lets a capture through to it.

#include "KXFramework/ObjectBase/RefCountedObject.h"

#include <cstddef>
#include <cstdint>

namespace KX {

class LIMidiFilter : public virtual LRefCountedObject {
public:
    virtual bool Filter(const int8_t* bytes, uint32_t count) const = 0;
};

} // namespace KX
