/*
 * Scales one high-resolution time source: a reading of 2500000 gives 2.5 from GetTime and 2500
 * from GetTimeMs.
 */
#include "KXFramework/ControlBase/ControlClock.h"

#include "KXFramework/System/Timing.h"

namespace KX::ControlClock {

double GetTime()
{
    return static_cast<double>(GetHighResolutionTime()) / 1e6;
}

int32_t GetTimeMs()
{
    return static_cast<int32_t>(GetHighResolutionTime() / 1000);
}

} // namespace KX::ControlClock
