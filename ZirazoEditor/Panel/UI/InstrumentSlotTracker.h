#pragma once
// Which stored slot the instrument's edit buffer came from, as far as the editor can tell: the
// slot the editor asked the instrument to load, once the instrument has answered with that patch.
// Any other patch the instrument sends (one its own preset buttons loaded, an answer to a plain
// request) and a lost connection make the slot unknown again, so that a store into "the current
// slot" never lands in a slot the player did not choose.

#include <cstdint>
#include <optional>

namespace KX {

class LInstrumentSlotTracker {
public:
    struct Slot {
        uint8_t bank = 0;
        uint8_t slot = 0;
        bool operator==(const Slot&) const = default;
    };

    // The editor asked the instrument to load the slot; its patch is still to come.
    void OnLoadRequested(Slot slot)
    {
        m_requested = slot;
        m_current.reset();
    }
    // The instrument sent its current patch: the requested slot's, or one the editor cannot place.
    void OnPatchReceived()
    {
        m_current = m_requested;
        m_requested.reset();
    }
    void Forget()
    {
        m_requested.reset();
        m_current.reset();
    }
    const std::optional<Slot>& Current() const noexcept { return m_current; }

private:
    std::optional<Slot> m_requested;
    std::optional<Slot> m_current;
};

} // namespace KX
