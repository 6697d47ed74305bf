#pragma once
// What the librarian needs of the application and of the root module engine, until the shell and
// the engine provide it: parameter access, the settings manager and user settings document, named
// notification centers, the application folders and a message box.

#include "KXFramework/Notification/NotificationCenter.h"
#include "KXFramework/System/IIniFileManager.h"
#include "KXFramework/Utilities/Storage/IArray.h"
#include "KXFramework/Utilities/Storage/ParamValues.h"
#include "Panel/UI/DriverCommon/ParamRange.h"

namespace KX {

class LIniFileManager;

// The parameter access of the root module engine that preset files need.
class IZirazoParamEngine {
public:
    using ParamValue = ParamValueT<VariantFast>;

    virtual uint32_t GetFirstParamID() = 0;
    virtual HRESULT GetParamValue(uint32_t id, VariantFast& value) = 0;
    // Element start + k gets id first + k and the current value; a negative start empties first.
    virtual HRESULT GetParamValues(const ParamRange& range, IArray<ParamValue>& values, int32_t start) = 0;
    // E_FAIL while the instrument is not connected.
    virtual HRESULT SetParamValue(uint32_t id, const VariantFast& value) = 0;

protected:
    ~IZirazoParamEngine() = default;
};

namespace LibrarianHost {

inline constexpr int32_t kDocumentsProductFolder = 5;
inline constexpr int32_t kZirazosFolder = 6;

// Not owned; null until the engine exists.
void SetParamEngine(IZirazoParamEngine* engine);
IZirazoParamEngine* GetParamEngine();

LIniFileManager& GetSettingsManager();
// The open user settings document, or null when there is none.
void SetUserSettingsFile(IIniFileManager::Handle handle);
IIniFileManager::Handle GetUserSettingsFile();

// The center of that name, created on first use.
RCPtr<LNotificationCenter> GetNotificationCenter(const WideChar* name);
RCPtr<LNotificationCenter> GetApplicationNotificationCenter();

const WideString& GetProductName();
// Folder 5 (documents/company/product) and 6 (its "Zirazos"), from the XDG documents folder;
// any other id throws "Out of Range".
WideString GetFolder(int32_t id);

using MessageBoxSink = void (*)(const WideString& text, const WideString& caption, uint32_t type);
void SetMessageBoxSink(MessageBoxSink sink);
void ShowMessageBox(const WideString& text, const WideString& caption, uint32_t type);

} // namespace LibrarianHost
} // namespace KX
