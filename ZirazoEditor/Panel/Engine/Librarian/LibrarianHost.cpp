/*
 * Holds the librarian's process-wide state and builds its folder paths from the environment and
 * the version strings. The engine, settings document and message sink are borrowed pointers that
 * stay null until their setters run. The settings manager and the two names are made on first use
 * and then kept.
 */
#include "Panel/Engine/Librarian/LibrarianHost.h"

#include "KXFramework/Application/Version.h"
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "KXFramework/System/LIniFileManager.h"

#include <cstdlib>

namespace KX::LibrarianHost {

namespace {

IZirazoParamEngine* g_engine = nullptr;
IIniFileManager::Handle g_userSettings = nullptr;
MessageBoxSink g_messageSink = nullptr;

WideString FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    WideString text;
    // A variable set to nothing counts as unset, so both cases give an empty string and the
    // caller's fallback applies.
    if (value != nullptr && *value != 0)
        text.AssignNarrow(value, -1);
    return text;
}

WideString GetDocumentsFolder()
{
    WideString folder = FromEnvironment("XDG_DOCUMENTS_DIR");
    if (!folder.IsEmpty())
        return folder;
    // With XDG_DOCUMENTS_DIR unset and HOME at /home/ann this gives /home/ann/Documents.
    return FromEnvironment("HOME") + u"/Documents";
}

const WideString& GetCompanyName()
{
    static const WideString name = Version().GetStringFileInfo("CompanyName");
    return name;
}

} // namespace

void SetParamEngine(IZirazoParamEngine* engine) { g_engine = engine; }
IZirazoParamEngine* GetParamEngine() { return g_engine; }

LIniFileManager& GetSettingsManager()
{
    // The static pointer holds a reference until the program exits, so the returned reference
    // stays good between calls.
    static RCPtr<LIniFileManager> manager(new LIniFileManager());
    return *manager.Get();
}

void SetUserSettingsFile(IIniFileManager::Handle handle) { g_userSettings = handle; }
IIniFileManager::Handle GetUserSettingsFile() { return g_userSettings; }

RCPtr<LNotificationCenter> GetNotificationCenter(const WideChar* name)
{
    return LNotificationCenterManager::GetInstance()->GetCenter(NotificationNameString(name));
}

RCPtr<LNotificationCenter> GetApplicationNotificationCenter() { return GetNotificationCenter(kApplicationCenterName); }

const WideString& GetProductName()
{
    static const WideString name = Version().GetProductName();
    return name;
}

WideString GetFolder(int32_t id)
{
    // Only the path text is put together; no folder is created here.
    const WideString product = GetDocumentsFolder() + u"/" + GetCompanyName() + u"/" + GetProductName();
    if (id == kDocumentsProductFolder)
        return product;
    if (id == kZirazosFolder)
        return product + u"/Zirazos";
    ThrowOutOfRange("Unknown Path ID.");
}

void SetMessageBoxSink(MessageBoxSink sink) { g_messageSink = sink; }

void ShowMessageBox(const WideString& text, const WideString& caption, uint32_t type)
{
    // Without a sink the message is dropped and the caller is not told.
    if (g_messageSink != nullptr)
        g_messageSink(text, caption, type);
}

} // namespace KX::LibrarianHost
