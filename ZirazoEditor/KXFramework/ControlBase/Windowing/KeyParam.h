#pragma once
// The key event record that the OS window, the root window and the controls pass along.

#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/ObjectBase/RefCountedObject.h"
#include "KXFramework/Utilities/Storage/RCPtrArray.h"

namespace KX {

class LControl;

class LKeyParam : public LRefCountedObject {
public:
    // fromKeyboard is 1 for events of the OS window and the hot-key managers, 0 for those that
    // tab navigation passes on.
    LKeyParam(const KeyCode& key, int32_t fromKeyboard);

    // The text of the key code.
    StringT<char16_t, char> ToString() const override;

    const KeyCode& GetKeyCode() const noexcept { return m_key; }
    int32_t IsFromKeyboard() const noexcept { return m_fromKeyboard; }

    KeyCode m_key;
    int32_t m_fromKeyboard = 1;
    // The controls the event has visited on its way, so none handles it twice.
    RCPtrArray<LControl> m_visited;

protected:
    ~LKeyParam() override;
};

} // namespace KX
