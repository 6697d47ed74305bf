/*
 * Keeps one process-wide pointer to the application and answers folder and parameter requests
 * through it. Notification centers are reached separately, through the center manager, so they
 * need no installed application.
 */
#include "Panel/Engine/EngineApplication.h"

#include "KXFramework/Notification/NotificationCenterManager.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "Panel/Engine/RootModuleEngine.h"

#include <atomic>

namespace KX {
namespace {

// Not counted: the slot keeps nothing alive, so it has to be set back to null before the
// application is destroyed.
std::atomic<IEngineApplication*> g_application{nullptr};

} // namespace

IZirazoParamEngine* IEngineApplication::GetParamEngine()
{
    // The engine is null until start-up has made it, so callers must expect null here too.
    LRootModuleEngine* engine = GetEngine();
    return engine != nullptr ? engine->GetLibrarianParams() : nullptr;
}

IEngineApplication* GetEngineApplication() { return g_application.load(); }
void SetEngineApplication(IEngineApplication* application) { g_application.store(application); }

WideString GetApplicationFolder(int32_t id)
{
    IEngineApplication* application = GetEngineApplication();
    if (application == nullptr)
        ThrowRuntimeError("The application is not running.");
    return application->GetFolder(id);
}

RCPtr<LNotificationCenter> GetNamedNotificationCenter(const WideChar* name)
{
    return LNotificationCenterManager::GetInstance()->GetCenter(NotificationNameString(name));
}

RCPtr<LNotificationCenter> FindApplicationNotificationCenter()
{
    // Looks the center up without making it, so an early or late caller gets null, not a new
    // center.
    RCPtr<LNotificationCenterManager>& manager = LNotificationCenterManager::GetInstance();
    return manager ? RCPtr<LNotificationCenter>(manager->FindCenter(ApplicationCenterName)) : RCPtr<LNotificationCenter>();
}

} // namespace KX
