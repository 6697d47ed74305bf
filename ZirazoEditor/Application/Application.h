#pragma once
// LApplication: the editor's application class. It answers which settings documents the program
// keeps (AppSettings.ini in folder 2, UserSettings.ini in folder 3), its own folders (5 documents/
// company/product, 6 its "Zirazos", 7 its "User Guide"), the settings version, the main control's
// name, the renderer kind, whether the user may quit, and its part of start-up: the Windows hot
// keys, the instrument engine and the user guide. It is also the application object the engine,
// the MIDI link and the librarian reach through their interface.
//
// Until the main control exists the program has no status bar and may always quit; then the main
// control says whether it may.

#include "Application/ApplicationBase.h"
#include "KXFramework/System/IIniFileManager.h"
#include "Panel/Engine/EngineApplication.h"
#include "Panel/Engine/RootModuleEngine.h"

#include <memory>

namespace KX {
class LMainControl;
}
class KnownFolders;

class LApplication : public KX::LApplicationBase<LApplication>, public KX::IEngineApplication {
public:
    static constexpr KX::WideChar kSettingsVersion[] = u"1_0_0";
    static constexpr KX::WideChar kMainControlName[] = u"mainControl";
    static constexpr KX::WideChar kApplicationSettingsFile[] = u"AppSettings.ini";
    static constexpr KX::WideChar kUserSettingsFile[] = u"UserSettings.ini";
    static constexpr KX::WideChar kUserGuideFile[] = u"Brevandel Zirazo Editor Manual - v1.0.pdf";
    static constexpr int32_t kUserGuideFolder = 7;
    static constexpr int32_t kGdiPlusRenderer = 1;

    LApplication(const KX::RCPtr<KX::LControlFactory>& factory, const KX::RCPtr<KX::LStringTable>& strings,
                 const KX::WideString& commandLine);

    KX::WideString GetSettingsVersion() override { return kSettingsVersion; }
    KX::WideString GetMainControlName() override { return kMainControlName; }
    // Folders 5 to 7 here, the others from the base.
    KX::WideString GetFolder(int32_t id) override;
    // The handle of AppSettings.ini (0) or UserSettings.ini (1), opened on first use; null for any
    // other value or when the document cannot be opened (the next call tries again).
    KX::IIniFileManager::Handle GetSettingsFiles(int32_t which) override;
    int32_t GetRendererType() override { return kGdiPlusRenderer; }
    // The program's two drop cursors and six names without a cursor; the others from the base.
    void* GetCursor(const KX::WideString& name) override
    {
        void* cursor = nullptr;
        return KX::FindProgramCursor(name, cursor) ? cursor : LApplicationBase::GetCursor(name);
    }
    // The main control's "statusBar" child when it is a status bar; empty otherwise and without a
    // main control.
    KX::RCPtr<KX::LControl> GetStatusBar() override;
    KX::HRESULT RunApplicationStartup() override;
    // The main control's answer (not while a pack is being sent or built); true without one.
    bool CanExit() override;

    // The engine interface, answered by the base.
    KX::WideString GetProductName() override { return LApplicationBase::GetProductName(); }
    KX::RCPtr<KX::LIniFileManager> GetSettingsManager() override { return LApplicationBase::GetSettingsManager(); }
    int32_t ShowMessageBox(const KX::WideString& text, const KX::WideString& caption, uint32_t type) override
    {
        return LApplicationBase::ShowMessageBox(text, caption, type);
    }
    LRootModuleEngine* GetEngine() override { return m_engine.Get(); }

protected:
    // The engine goes first, then the base writes every changed settings document.
    ~LApplication() override;

    // The engine the start-up makes; tests may give a stand-in.
    virtual KX::RCPtr<LRootModuleEngine> MakeEngine();
    // The string table the "GHK_WIN" hot keys come from: the skin's.
    virtual KX::ConstRCPtr<KX::LStringTable> GetWindowsHotKeyStrings() { return GetSkinStringTable(); }

private:
    // The root control of the first root window, the main window's, when it is the main control.
    KX::LMainControl* FindMainControl() const;
    // Folder 5, 6 or 7 looked for (and made) level by level.
    KX::WideString FindDocumentsFolder(int32_t id);
    void WriteUserGuide();
    // A folder the editor keeps its settings or library in that it cannot write is told at start
    // (a box, and the line on standard error): otherwise nothing the user changes is kept, and
    // nothing says why.
    void ReportUnusableFolders();

    KX::RCPtr<LRootModuleEngine> m_engine;
    KX::IIniFileManager::Handle m_applicationSettings = nullptr;
    KX::IIniFileManager::Handle m_userSettings = nullptr;
    std::unique_ptr<KnownFolders> m_knownFolders;
};
