/*
 * Ties the editor's own parts to the framework application: its document folders, its two settings
 * files, its start-up steps and the question whether it may quit. The constructor registers the
 * object as the engine's application and the destructor withdraws it. Start-up runs the base, the
 * hot keys and the engine in that order and stops at the first failure, but the user guide and the
 * folder check follow in either case. Questions about the status bar and quitting go to the main
 * control once there is one.
 */
#include "Application/Application.h"
#include "Application/ApplicationControlClasses.h"
#include "Application/KnownFolders.h"
#include "Panel/UI/DriverCommon/MainControl.h"

#include "KXFramework/Application/ClassRegistry/FrameworkClassRegistry.h"
#include "KXFramework/ControlBase/Windowing/GlobalHotKeyManager.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/StatusBar.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Platform/Files/PosixFiles.h"
#include "KXFramework/Platform/Files/ResourceTable.h"
#include "KXFramework/System/LIniFileManager.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"


using namespace KX;

namespace {

constexpr WideChar kZirazosFolderName[] = u"Zirazos";
constexpr WideChar kUserGuideFolderName[] = u"User Guide";
constexpr WideChar kPartialSuffix[] = u".partial";
constexpr char16_t kStatusBarName[] = u"statusBar";

// The path is returned whether or not the folder could be made; for the product folder,
// ReportUnusableFolders tells the user of a failure.
WideString Beneath(const WideString& folder, const WideString& name)
{
    const WideString path = folder + u"/" + name;
    CreateFolderPath(path);
    return path;
}

} // namespace

LApplication::LApplication(const RCPtr<LControlFactory>& factory, const RCPtr<LStringTable>& strings,
                           const WideString& commandLine)
    : LApplicationBase(factory, strings, commandLine), m_knownFolders(std::make_unique<KnownFolders>())
{
    UseFrameworkClasses();
    SetEngineApplication(this);
}

LApplication::~LApplication()
{
    m_engine = nullptr;
    // Withdraws only its own registration, so an application registered since stays in place.
    if (GetEngineApplication() == this)
        SetEngineApplication(nullptr);
}

WideString LApplication::GetFolder(int32_t id)
{
    switch (id) {
    case kDocumentsProductFolder:
    case kZirazosFolder:
    case kUserGuideFolder:
        // The lambda refers to the local id, so it may run only during this call. Folders 6 and 7
        // ask GetFolder for folder 5 from inside it, so KnownFolders has to bear a nested Get.
        return m_knownFolders->Get(id, [&] { return FindDocumentsFolder(id); });
    default:
        return LApplicationBase::GetFolder(id);
    }
}

// Unlike folders 2 and 3, the names are used as they are here.
WideString LApplication::FindDocumentsFolder(int32_t id)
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
    // Refers to the member itself, so the handle that OpenSettingsFile fills in is the one kept
    // for the next call.
    IIniFileManager::Handle& handle = which == kApplicationSettings ? m_applicationSettings : m_userSettings;
    if (handle != nullptr)
        return handle;
    const WideString folder = GetFolder(which == kApplicationSettings ? kCommonDataFolder : kLocalDataFolder);
    const WideString path = folder + u"/" + (which == kApplicationSettings ? kApplicationSettingsFile : kUserSettingsFile);
    GetSettingsManager()->OpenSettingsFile(path, GetSettingsVersion(), GetProductName(), handle);
    return handle;
}

LMainControl* LApplication::FindMainControl() const
{
    if (GetRootWindowCount() == 0)
        return nullptr;
    const RCPtr<LRootWindow>& window = GetRootWindowAt(0);
    // The cast gives null for a root control of another class and for none at all, which callers
    // take as no main control yet.
    return window ? dynamic_cast<LMainControl*>(window->GetRootControl().Get()) : nullptr;
}

RCPtr<LControl> LApplication::GetStatusBar()
{
    LMainControl* main = FindMainControl();
    const RCPtr<LControl> bar = main ? main->GetChildControl(LControl::Text(kStatusBarName)) : RCPtr<LControl>();
    // A missing bar and a child of another class both fail the cast and give an empty pointer.
    return dynamic_cast<LStatusBar*>(bar.Get()) != nullptr ? bar : RCPtr<LControl>();
}

bool LApplication::CanExit()
{
    LMainControl* main = FindMainControl();
    return main ? main->CanExit() : true;
}

HRESULT LApplication::RunApplicationStartup()
{
    HRESULT result = LApplicationBase::RunApplicationStartup();
    if (!Failed(result))
        result = GetGlobalHotKeyManager()->GetHotKeyMap().AddFromStringTable(GetWindowsHotKeyStrings(), WideString(u"GHK_WIN"));
    if (!Failed(result)) {
        RegisterApplicationControlClasses(GetControlFactory());
        m_engine = MakeEngine();
        // E_FAIL also covers an engine that was not made; one that fails to initialise stays in
        // m_engine.
        result = m_engine ? m_engine->Initialize(0) : E_FAIL;
    }
    // Neither call changes the result: a guide that cannot be written is not a failed start.
    WriteUserGuide();
    ReportUnusableFolders();
    return result;
}

void LApplication::ReportUnusableFolders()
{
    const struct {
        int32_t id;
        const char* what;
    } folders[] = {
        {kLocalDataFolder, "The settings folder"},
        {kCommonDataFolder, "The application settings folder"},
        {kDocumentsProductFolder, "The library folder"},
    };
    for (const auto& folder : folders) {
        // GetFolder has tried to make the library folder by now, so what is judged is the state
        // after that attempt. An unusable folder gets a box of its own.
        const std::string path = ToUtf8(GetFolder(folder.id));
        const std::string reason = Platform::DescribeUnusableFolder(path);
        if (!reason.empty())
            Platform::ShowMessageBoxAndWriteToStandardError({std::string(folder.what) + " \"" + path + "\" cannot be used (" +
                                                                 reason + "): what is changed there is not kept.",
                                                             "Warning", Platform::MessageBoxType::kIconWarning});
    }
}

RCPtr<LRootModuleEngine> LApplication::MakeEngine() { return RCPtr<LRootModuleEngine>(new LRootModuleEngine(this)); }

// Written once: an existing file, even a user's edited copy, is never replaced. The bytes go to a
// file beside it that takes the guide's name only when every byte is written, so a failed write
// leaves no guide and the next start tries again.
void LApplication::WriteUserGuide()
{
    const WideString path = GetFolder(kUserGuideFolder) + u"/" + kUserGuideFile;
    Platform::ResourceEntry guide{};
    // An absent or empty resource leaves no file behind, and the next start looks again.
    if (FileExists(path) || !Platform::FindResource(u"USER_GUIDE", u"SOFTWARE_USER_GUIDE_ENGLISH", guide) || guide.size == 0)
        return;
    const WideString partial = path + kPartialSuffix;
    if (!WriteWholeFile(partial, guide.data, guide.size))
        return;
    // The rename fails when the name was taken after the test above, so that file is kept and the
    // partial copy is removed.
    if (Platform::RenameWithoutReplacing(ToUtf8(partial), ToUtf8(path)) != 0)
        RemoveFile(partial);
}
