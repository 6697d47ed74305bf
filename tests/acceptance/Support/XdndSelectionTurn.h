#pragma once
// A display has one XDND selection: two drags at once on one display hand each other's files over
// (or none). Tests that drag on a display shared with others take turns through a lock named after
// the display, held from construction to destruction.

#include <string>

namespace KXAcceptance {

class XdndSelectionTurn
{
public:
    explicit XdndSelectionTurn(const std::string& displayName);
    ~XdndSelectionTurn();
    XdndSelectionTurn(const XdndSelectionTurn&) = delete;
    XdndSelectionTurn& operator=(const XdndSelectionTurn&) = delete;

    bool Held() const { return m_held; }

private:
    int m_lock = -1;
    bool m_held = false;
};

} // namespace KXAcceptance
