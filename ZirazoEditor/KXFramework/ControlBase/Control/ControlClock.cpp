#include "KXFramework/ControlBase/Control/ControlClock.h"

#include "KXFramework/ControlBase/Control/ControlApplication.h"
#include "KXFramework/System/Timing.h"

namespace KX::ControlClock {

// The application's clocks, so that every control of the process runs on one time line (and a
// test application can set it); the platform's clock while there is no application.
double GetTime()
{
    if (IControlApplication* app = GetControlApplication())
        return app->GetTime();
    return static_cast<double>(GetHighResolutionTime()) / 1e6;
}

int32_t GetTimeMs()
{
    if (IControlApplication* app = GetControlApplication())
        return static_cast<int32_t>(app->GetTimeMs());
    return static_cast<int32_t>(GetHighResolutionTime() / 1000);
}

} // namespace KX::ControlClock
