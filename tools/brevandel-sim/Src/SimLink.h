#pragma once

#include <cstdint>
#include <span>

namespace BrevandelSim {

// The cable between the simulated instrument and whatever it is plugged into. What arrives from the
// other side the link hands to `LSimulatedInstrument::Receive`.
class ISimLink
{
public:
    virtual ~ISimLink() = default;

    // One write of bytes towards the other side; false when they could not be delivered (unplugged).
    virtual bool Write(std::span<const uint8_t> bytes) = 0;
    // The instrument disappears from the other side's device list, and comes back.
    virtual bool Unplug() = 0;
    virtual bool Replug() = 0;
};

} // namespace BrevandelSim
