#include "Application/Application.h"
#include "Application/ApplicationControlClasses.h"

#include "KXFramework/ControlBase/GlobalHotKeyManager.h"
#include "KXFramework/Platform/ResourceTable.h"
#include "KXFramework/System/LIniFileManager.h"
#include "KXFramework/Utilities/Storage/KXFile.h"


using namespace KX;

namespace {

constexpr WideChar kZirazosFolderName[] = u"Zirazos";
constexpr WideChar kUserGuideFolderName[] = u"User Guide";

WideString Beneath(const WideString& folder, const WideString& name)
{
    const WideString path = folder + u"/" + name;
    CreateFolderPath(path);
    return path;
}

} // namespace

RCPtr<LApplication>& KX::GetApplicationPointer()
{
    static RCPtr<LApplication> application;
    return application;
}

LApplication::LApplication(const RCPtr<LControlFactory>& factory, const RCPtr<LStringTable>& strings,
                           const WideString& commandLine)
    : LApplicationBase(factory, strings, commandLine)
{
    SetEngineApplication(this);
}

LApplication::~LApplication()
{
    m_engine = nullptr;
    if (GetEngineApplication() == this)
        SetEngineApplication(nullptr);
}

// Unlike folders 2 and 3, the names are used as they are here.
WideString LApplication::GetFolder(int32_t id)
{
    switch (id) {
    case kDocumentsProductFolder: {
        const WideString company = Beneath(LApplicationBase::GetFolder(kDocumentsFolder), GetCompanyName());
        return Beneath(company, GetProductName());
    }
    case kZirazosFolder:
        return Beneath(GetFolder(kDocumentsProductFolder), kZirazosFolderName);
    case kUserGuideFolder:
        return Beneath(GetFolder(kDocumentsProductFolder), kUserGuideFolderName);
    default:
        return LApplicationBase::GetFolder(id);
    }
}

IIniFileManager::Handle LApplication::GetSettingsFiles(int32_t which)
{
    if (which != kApplicationSettings && which != kUserSettings)
        return nullptr;
    IIniFileManager::Handle& handle = which == kApplicationSettings ? m_applicationSettings : m_userSettings;
    if (handle != nullptr)
        return handle;
    const WideString folder = GetFolder(which == kApplicationSettings ? kCommonDataFolder : kLocalDataFolder);
    const WideString path = folder + u"/" + (which == kApplicationSettings ? kApplicationSettingsFile : kUserSettingsFile);
    GetSettingsManager()->OpenSettingsFile(path, GetSettingsVersion(), GetProductName(), handle);
    return handle;
}

HRESULT LApplication::RunApplicationStartup()
{
    HRESULT result = LApplicationBase::RunApplicationStartup();
    if (!Failed(result))
        result = GetGlobalHotKeyManager()->GetHotKeyMap().AddFromStringTable(GetSkinStringTable(), WideString(u"GHK_WIN"));
    if (!Failed(result)) {
        RegisterApplicationControlClasses(GetControlFactory());
        m_engine = MakeEngine();
        result = m_engine ? m_engine->Initialize(0) : E_FAIL;
    }
    WriteUserGuide();
    return result;
}

RCPtr<LRootModuleEngine> LApplication::MakeEngine() { return RCPtr<LRootModuleEngine>(new LRootModuleEngine()); }

// Written once: an existing file, even a user's edited copy, is never replaced.
void LApplication::WriteUserGuide()
{
    const WideString path = GetFolder(kUserGuideFolder) + u"/" + kUserGuideFile;
    Platform::ResourceEntry guide{};
    if (FileExists(path) || !Platform::FindResource(u"USER_GUIDE", u"SOFTWARE_USER_GUIDE_ENGLISH", guide) || guide.size == 0)
        return;
    WriteWholeFile(path, guide.data, guide.size, true);
}
