#pragma once
// What the engine, the MIDI link and the librarian ask of the application object. The application
// lies above them, so they reach it through this interface, handed down by whoever makes them: the
// application hands itself to the engine it makes, the engine to its link and its libraries. The
// views are handed only its services, by the main control (IRootModule::GetServices). The one slot
// below stays for what is made by name with no maker to hand it (the main control, which the control
// factory makes from the descriptor) and for the librarian's free functions that name folders.

#include "KXFramework/Notification/NotificationCenter.h"
#include "Panel/Engine/ApplicationServices.h"

class LRootModuleEngine;

namespace KX {

class IZirazoParamEngine;

class IEngineApplication : public IApplicationServices {
public:
    virtual WideString GetProductName() = 0;
    // The instrument engine; null until start-up has made it.
    virtual LRootModuleEngine* GetEngine() = 0;
    // The preset files' view of the engine's parameters; by default that of GetEngine.
    virtual IZirazoParamEngine* GetParamEngine();

protected:
    ~IEngineApplication() = default;
};

// The installed application; null when none is.
IEngineApplication* GetEngineApplication();
void SetEngineApplication(IEngineApplication* application);

// The installed application's folder; a "Runtime Error" when no application is installed.
WideString GetApplicationFolder(int32_t id);

// The center of that name, made on first use.
RCPtr<LNotificationCenter> GetNamedNotificationCenter(const WideChar* name);
// The "application" center when it exists (the application makes it); null otherwise.
RCPtr<LNotificationCenter> FindApplicationNotificationCenter();

} // namespace KX
