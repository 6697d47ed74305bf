#pragma once
// What the engine, the MIDI link and the librarian ask of the application object. The application
// lies above them, so they reach it through this interface: the editor's application class
// implements it and installs itself while it lives; engine tests install a double.

#include "KXFramework/Notification/NotificationCenter.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/System/IIniFileManager.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>

class LRootModuleEngine;

namespace KX {

class LIniFileManager;
class IZirazoParamEngine;

class IEngineApplication {
public:
    // Folders: documents/company/product, and its "Zirazos" beneath.
    static constexpr int32_t kDocumentsProductFolder = 5;
    static constexpr int32_t kZirazosFolder = 6;
    // Settings documents: AppSettings.ini and UserSettings.ini.
    static constexpr int32_t kApplicationSettings = 0;
    static constexpr int32_t kUserSettings = 1;

    virtual WideString GetProductName() = 0;
    // A folder by id; ids the application does not know raise "Out of Range".
    virtual WideString GetFolder(int32_t id) = 0;
    virtual RCPtr<LIniFileManager> GetSettingsManager() = 0;
    // The handle of a settings document, opened on first use; null when it cannot be opened.
    virtual IIniFileManager::Handle GetSettingsFiles(int32_t which) = 0;
    virtual int32_t ShowMessageBox(const WideString& text, const WideString& caption, uint32_t type) = 0;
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

// The installed application's parameter view; null without application or engine.
IZirazoParamEngine* GetApplicationParamEngine();
// The installed application's folder; a "Runtime Error" when no application is installed.
WideString GetApplicationFolder(int32_t id);

// The center of that name, made on first use.
RCPtr<LNotificationCenter> GetNamedNotificationCenter(const WideChar* name);
// The "application" center when it exists (the application makes it); null otherwise.
RCPtr<LNotificationCenter> FindApplicationNotificationCenter();

} // namespace KX
