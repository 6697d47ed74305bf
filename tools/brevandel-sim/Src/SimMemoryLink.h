#pragma once

#include "SimLink.h"

#include <mutex>
#include <utility>
#include <vector>

namespace BrevandelSim {

// A link that keeps every write, for tests that drive the instrument in-process without a MIDI layer.
class LSimMemoryLink final : public ISimLink
{
public:
    using Bytes = std::vector<uint8_t>;

    bool Write(std::span<const uint8_t> bytes) override;
    bool Unplug() override;
    bool Replug() override;

    bool IsPlugged() const;
    // The writes so far, each as it was made, and forgets them.
    std::vector<Bytes> TakeWrites();
    // The same writes joined and cut into whole messages.
    std::vector<Bytes> TakeMessages();

private:
    mutable std::mutex m_lock;
    std::vector<Bytes> m_writes;
    bool m_plugged = true;
};

} // namespace BrevandelSim
