#pragma once
// KX::LMenuItemUpdater: the counted link through which menus ask a control whether their
// commands can run. The control makes it on first use and cuts it when it detaches, so a menu
// that outlives the control asks nobody.

#include "KXFramework/ObjectBase/RCPtr.h"

namespace KX {

class LControl;

class LMenuItemUpdater : public virtual LRefCountedObject {
public:
    explicit LMenuItemUpdater(LControl* control) : m_control(control) {}

    // The control; null once it detached.
    LControl* GetControl() const noexcept { return m_control; }
    void Cut() noexcept { m_control = nullptr; }

protected:
    ~LMenuItemUpdater() override = default;

private:
    LControl* m_control;
};

} // namespace KX
