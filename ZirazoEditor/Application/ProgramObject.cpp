#include "Application/ProgramObject.h"

#include "Application/ProgramFolders.h"
#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/Application/Version.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Platform/Windows/DisplayReach.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Platform/Windows/MessageLoop.h"
#include "KXFramework/Platform/Files/ProfileStore.h"
#include "KXFramework/Platform/Files/ResourceTable.h"
#include "KXFramework/Utilities/Graphics/ResourceImagePrefetch.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Platform/System/UserLocale.h"
#include "KXFramework/System/DebugLog.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <clocale>
#include <exception>
#include <iostream>
#include <string>

namespace KX {
namespace {

CProgramObject* g_current = nullptr;

WideString& MainWindowClassName()
{
    static WideString name;
    return name;
}

std::string QuoteArgument(const std::string& argument)
{
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos)
        return argument;
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// The language id (low 16 bits) of the user's locale, as the Windows default locale gives it.
int32_t UserLanguageId()
{
    return LanguageIdFromLocaleName(Platform::GetUserLocaleName());
}

} // namespace

const WideString& GetMainWindowClassName() { return MainWindowClassName(); }
void SetMainWindowClassName(const WideString& name) { MainWindowClassName() = name; }

WideString JoinCommandLine(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 0; i < argc; ++i)
        line += (i > 0 ? " " : "") + QuoteArgument(argv[i]);
    return FromUtf8(line);
}

CProgramObject* CProgramObject::GetCurrent() { return g_current; }

CProgramObject::CProgramObject() { g_current = this; }

CProgramObject::~CProgramObject()
{
    if (g_current == this)
        g_current = nullptr;
}

int CProgramObject::RunProgram(int argc, const char* const* argv)
{
    m_commandLine = JoinCommandLine(argc, argv);
    // The user's letters are printable and the input method speaks UTF-8 only once the character
    // classification is his; the display is opened after it, so its input method is made for it.
    Platform::TakeUserCharacterClassification();
    // A log-out, Ctrl+C or a closed terminal ends the editor as a close does, at any moment.
    Platform::MessageLoop::CatchEndSignals();
    // Without a display the editor would run unseen and hold the lock, and every later start
    // would hand over to it: it ends before it takes the lock.
    std::string noDisplay;
    if (!Platform::ReachDisplay(noDisplay)) {
        std::cerr << "no display: " << noDisplay << std::endl;
        return kExitStartupFailed;
    }
    // One editor per user: the lock comes before anything else, and a second editor ends here.
    if (!TakeSingleInstanceLock())
        return m_startupFailed ? kExitStartupFailed : kExitSuccess;
    if (!Platform::MessageLoop::Initialize()) {
        ReportStartupFailure("The message loop cannot start.");
        return kExitStartupFailed;
    }
    m_languageId = UserLanguageId();
    m_splashImageName = u"Splash.png";
    if (InitApplication()) {
        if (InitInstance())
            Run();
        else
            ExitInstance();
    }
    CloseSplash();
    ResourceImagePrefetch::Stop();
    ReleaseProgramObjects();
    Platform::MessageLoop::Shutdown();
    return m_startupFailed ? kExitStartupFailed : kExitSuccess;
}

void CProgramObject::ReleaseProgramObjects()
{
    m_controlFactory = nullptr;
    m_stringTable = nullptr;
}

bool CProgramObject::InitApplication()
{
    try {
        // The embedded images decode on other threads while the descriptors are read.
        if (GetFolder(kResourcesFolder).StartsWith(WideString(u"::")))
            ResourceImagePrefetch::Start();
        ShowSplash();
        InitApplicationSteps();
    } catch (...) {
        CloseSplash();
        ShowStartupErrorBox();
        m_startupFailed = true;
        return false;
    }
    return true;
}

void CProgramObject::InitApplicationSteps()
{
    const WideString product = Version().GetProductName();
    m_controlFactory = LControlFactory::Create(product);
    const HRESULT loaded = LoadApplicationDescriptor(GetFolder(kResourcesFolder));
    if (Failed(loaded))
        ThrowFailedResult("Failed Result : " + FormatFailedResult(loaded) +
                          " : KX::MFCFrameworkApp<LApplication>::InitApplication : ApplicationBaseWin : Line 169");
    m_stringTable = m_controlFactory->GetFrameworkStringTable();
    SetMainWindowClassName(kMainWindowClassName);
}

HRESULT CProgramObject::LoadApplicationDescriptor(const WideString& location)
{
    return m_controlFactory->Load(location, static_cast<uint32_t>(m_languageId));
}

bool CProgramObject::TakeSingleInstanceLock()
{
    m_instanceLock = std::make_unique<Platform::SingleInstanceLock>(ToUtf8(WideString(kMainWindowClassName) + kSingleInstanceSuffix));
    m_isFirstInstance = m_instanceLock->IsFirstInstance();
    // Without a private folder there is no lock to take: the editor still starts, and says so.
    if (!m_instanceLock->GetError().empty())
        ReportStartupFailure("The editor cannot make sure that it runs only once: " + m_instanceLock->GetError() + ".");
    if (m_isFirstInstance)
        return true;
    // The running editor takes the command line and comes to the front itself; one that is still
    // starting listens once its main window exists, and one that ends meanwhile leaves the lock.
    switch (Platform::HandOverOrTakeLock(*m_instanceLock, Platform::kHandOverCode, ToUtf8(m_commandLine), kHandOverWaitMs)) {
    case Platform::HandOverOutcome::HandedOver:
        return false;
    case Platform::HandOverOutcome::NowFirst:
        m_isFirstInstance = true;
        return true;
    case Platform::HandOverOutcome::GaveUp:
        break;
    }
    ReportStartupFailure("Another editor is running and does not answer.");
    m_startupFailed = true;
    return false;
}

bool CProgramObject::InitInstance()
{
    DebugLog::Instance().ConfigureFromCommandLine(ToUtf8(m_commandLine));
    m_registryCompany = Version().GetStringFileInfo("CompanyName");
    return true;
}

WideString CProgramObject::GetFolder(int32_t id)
{
    const Version version;
    return GetProgramFolderById(id, version.GetStringFileInfo("CompanyName"), version.GetProductName());
}

std::string CProgramObject::GetProfileKey(const WideString& section) const
{
    return Platform::ProfileStore::CurrentUserKey(ToUtf8(m_registryCompany), ToUtf8(Version().GetProductName()),
                                                  ToUtf8(section));
}

std::string CProgramObject::GetHandOverSocketPath() const
{
    return m_instanceLock ? m_instanceLock->GetSocketPath() : std::string();
}

WideString CProgramObject::GetSplashImage()
{
    if (m_splashImageName == nullptr)
        return WideString();
    const WideString imageName(m_splashImageName);
    const WideString folder = GetFolder(kResourcesFolder);
    if (!folder.StartsWith(WideString(u"::"))) {
        const WideString path = folder + u"/" + imageName;
        return FileExists(path) ? path : WideString();
    }
    std::u16string resource(imageName.GetConstBuffer());
    for (char16_t& c : resource) {
        if (c == u'.' || c == u' ')
            c = u'_';
        else if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
    }
    Platform::ResourceEntry entry{};
    if (!Platform::FindResource(u"GDIPLUS", resource.c_str(), entry))
        return WideString();
    return WideString(u"::") + imageName;
}

void CProgramObject::ShowSplash()
{
    const WideString location = GetSplashImage();
    if (location.IsEmpty())
        return;
    const ConstRCPtr<LBitmap> picture = LBitmap::Load(location);
    if (m_splash)
        return;
    m_splash = std::make_unique<SplashThread>();
    m_splash->SetImage(picture);
    m_splash->Start();
    m_splash->PostProgress(0, 100, 8);
}

void CProgramObject::CloseSplash()
{
    if (!m_splash)
        return;
    m_splash->SetProgress(100);
    m_splash.reset();
}

void CProgramObject::ShowStartupErrorBox()
{
    WideString text, caption;
    LFrameworkApp::GetStartupErrorTexts(ConstRCPtr<LStringTable>(m_stringTable), text, caption);
    Platform::ShowMessageBoxAndWriteToStandardError({ToUtf8(text), ToUtf8(caption), Platform::MessageBoxType::kIconError});
}

void CProgramObject::ReportStartupFailure(const std::string& text)
{
    Platform::ShowMessageBoxAndWriteToStandardError({text, "Error", Platform::MessageBoxType::kIconError});
}

} // namespace KX
