#pragma once
// KX::CProgramObject: the program object in place of MFC's application object. RunProgram drives
// the program's whole life: first the single-instance lock (a second editor hands its command line
// over to the running one and ends there), then in the order of the Windows entry InitApplication
// (the control factory and its descriptor, the string table), InitInstance (the debug log's
// command-line switches, the profile key), Run (the
// application, its start-up, main window and loop, its release), then the release of the factory
// and the string table.
//
// The exit code is 0 after a normal run and after a hand-over to the running editor, and 1 when
// start-up failed ("no display: ..." before the lock, or the error box, written to standard error
// too): a caller must not take the run for a success.

#include "Application/SplashThread.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Platform/Processes/SingleInstance.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <memory>
#include <string>

namespace KX {

inline constexpr WideChar kMainWindowClassName[] = u"KXFrameworkVarnBrevandelEditorMainWindowClass";
inline constexpr WideChar kSingleInstanceSuffix[] = u"Prevent";

// The process-wide main window class name: it names the main window's class, the single-instance
// lock and hand-over socket (with "Prevent"), and the profile section of the placement "WP".
const WideString& GetMainWindowClassName();
void SetMainWindowClassName(const WideString& name);

// The program's command line as one text, each argument that holds a blank or a quote quoted.
WideString JoinCommandLine(int argc, const char* const* argv);

class CProgramObject {
public:
    static constexpr int kExitSuccess = 0;
    static constexpr int kExitStartupFailed = 1;
    // How long a second editor waits for the running one to take its command line: the running
    // one may be starting still, and listens only once its main window exists (well under a
    // second after its start); a user who started it from the menu waits this long for a word.
    static constexpr int kHandOverWaitMs = 10000;

    // The program object of the process; null while there is none.
    static CProgramObject* GetCurrent();

    CProgramObject();
    virtual ~CProgramObject();
    CProgramObject(const CProgramObject&) = delete;
    CProgramObject& operator=(const CProgramObject&) = delete;

    // The program entry; the process exit code.
    int RunProgram(int argc, const char* const* argv);

    // True to go on; false when a running editor took over or start-up failed.
    virtual bool InitApplication();
    // True to go on.
    virtual bool InitInstance();
    // Creates, starts, shows and runs the application and releases it; 1.
    virtual int32_t Run() = 0;
    // Whether more idle time is wanted.
    virtual bool OnIdle(int32_t count) = 0;
    virtual int32_t ExitInstance() { return 1; }

    // Folders 0 to 4.
    WideString GetFolder(int32_t id);
    const WideString& GetCommandLine() const noexcept { return m_commandLine; }
    int32_t GetLanguageId() const noexcept { return m_languageId; }
    bool IsFirstInstance() const noexcept { return m_isFirstInstance; }
    bool HasStartupFailed() const noexcept { return m_startupFailed; }
    const RCPtr<LControlFactory>& GetControlFactory() const noexcept { return m_controlFactory; }
    const RCPtr<LStringTable>& GetStringTable() const noexcept { return m_stringTable; }
    // The profile key of a section: the current user's software key, the company name given at
    // InitInstance, the product name, the section.
    std::string GetProfileKey(const WideString& section) const;
    // The path of the running editor's hand-over socket (the main window listens there).
    std::string GetHandOverSocketPath() const;
    // The single-instance lock this program holds (or waited for); null before RunProgram.
    const Platform::SingleInstanceLock* GetInstanceLock() const noexcept { return m_instanceLock.get(); }

    // The one start-up error box: the string table's texts once it exists, else English. Like
    // every start-up failure it goes to standard error too: a desktop user sees the box, whoever
    // started the editor from a terminal or a script reads the line.
    void ShowStartupErrorBox();
    // A start-up failure of the editor's own (no answer from the running editor, no message loop,
    // no private folder for the lock): an error box with the English text, and the line on
    // standard error.
    void ReportStartupFailure(const std::string& text);

    // --- the splash ---
    // Where the splash picture is: a file beside the resources when they are a folder, else
    // "::" and the image name when the program carries that GDIPLUS resource; empty when there
    // is none (the shipped program carries none).
    virtual WideString GetSplashImage();
    // Starts the splash when there is a picture and no splash yet: the bar runs from 0 towards
    // 100 in eight seconds.
    virtual void ShowSplash();
    // The bar to 100, the thread stopped, the splash gone; nothing without a splash.
    virtual void CloseSplash();
    SplashThread* GetSplash() const noexcept { return m_splash.get(); }

protected:
    // Step 7 of InitApplication: the descriptor from the program's resources.
    virtual HRESULT LoadApplicationDescriptor(const WideString& location);
    void MarkStartupFailed() { m_startupFailed = true; }

    RCPtr<LControlFactory> m_controlFactory;
    RCPtr<LStringTable> m_stringTable;
    bool m_isFirstInstance = true;
    int32_t m_languageId = 0;
    const WideChar* m_splashImageName = nullptr;

private:
    void InitApplicationSteps();
    // True for the editor that holds the lock; false when the running editor took the command line
    // or never answered.
    bool TakeSingleInstanceLock();
    void ReleaseProgramObjects();

    WideString m_commandLine;
    WideString m_registryCompany;
    std::unique_ptr<Platform::SingleInstanceLock> m_instanceLock;
    std::unique_ptr<SplashThread> m_splash;
    bool m_startupFailed = false;
};

} // namespace KX
