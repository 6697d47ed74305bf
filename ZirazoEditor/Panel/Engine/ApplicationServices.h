#pragma once
// What the views and the librarian's helpers ask of the application object: its message boxes,
// its folders and its settings documents. The main control is handed them with the engine and
// passes them down to the views of its window; the engine's own road to the application,
// IEngineApplication, is this and more.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/System/IIniFileManager.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>

namespace KX {

class LIniFileManager;

class IApplicationServices {
public:
    // Folders: documents/company/product, and its "Zirazos" beneath.
    static constexpr int32_t kDocumentsProductFolder = 5;
    static constexpr int32_t kZirazosFolder = 6;
    // Settings documents: AppSettings.ini and UserSettings.ini.
    static constexpr int32_t kApplicationSettings = 0;
    static constexpr int32_t kUserSettings = 1;

    // A folder by id; ids the application does not know raise "Out of Range".
    virtual WideString GetFolder(int32_t id) = 0;
    virtual RCPtr<LIniFileManager> GetSettingsManager() = 0;
    // The handle of a settings document, opened on first use; null when it cannot be opened.
    virtual IIniFileManager::Handle GetSettingsFiles(int32_t which) = 0;
    // The box's answer (the platform's message-box results).
    virtual int32_t ShowMessageBox(const WideString& text, const WideString& caption, uint32_t type) = 0;

protected:
    ~IApplicationServices() = default;
};

} // namespace KX
