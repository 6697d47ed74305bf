#pragma once
// The payload of NID_SIBLING_KEY: a key a control passes on to its siblings (arrow-key
// navigation), with the control that passed it.

#include "KXFramework/ControlBase/Control/Control.h"

namespace KX {

class LSiblingKeyParam : public virtual LRefCountedObject {
public:
    LSiblingKeyParam(const LKeyParam& key, const RCPtr<LControl>& sender);
    static RCPtr<LSiblingKeyParam> Create(const LKeyParam& key, const RCPtr<LControl>& sender);

    uint32_t m_code = 0;
    uint32_t m_sides = 0;
    uint32_t m_repeat = 0;
    RCPtr<LControl> m_sender;
    // -1 until a sibling handles the key.
    int32_t m_pending = -1;

protected:
    ~LSiblingKeyParam() override;
};

} // namespace KX
