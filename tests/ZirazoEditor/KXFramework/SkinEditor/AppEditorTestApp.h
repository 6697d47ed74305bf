/*
 * Puts the editor application on top of scripted modal dialogs with its own settings store, so a
 * test can drive code that opens windows or saves settings. The constructor opens the ini file
 * inside the temporary folder, and both settings getters then hand out that one manager and
 * handle. Windows asked for by name are looked up in the given skin and opened through the
 * scripting base class.
 */
#pragma once
// The application the editors' panel and dialog tests run in: message boxes answer as told, the
// user settings file lives in a temporary folder, and each dialog of the editors' skin runs
// scripted.

#include "ControlEditorPanelsTestSupport.h"

#include "KXFramework/Application/SkinSelection.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/Controls/Dialog.h"
#include "KXFramework/System/LIniFileManager.h"
#include "tests/support/ScriptedModalApp.h"
#include "tests/support/TempFolder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KX::Testing {

class AppEditorTestApp : public ControlTesting::ScriptedModalApp<EditorPanelsApp> {
public:
    AppEditorTestApp()
    {
        settings->OpenSettingsFile(WideString((folder / "UserSettings.ini").c_str()), WideString(u"1_0_0"),
                                   WideString(u"Velmora"), userSettings);
    }
    // Runs before the members are destroyed, so closing windows can still reach the settings and
    // the folder.
    ~AppEditorTestApp() override { CloseScriptedWindows(); }
    RCPtr<LIniFileManager> GetSettingsManager() override { return settings; }
    IIniFileManager::Handle GetSettingsFiles(int32_t which) override
    {
        return which == kUserSettingsFileKind ? userSettings : nullptr;
    }
    HRESULT CreateRootWindowByName(const WideString& name, const RCPtr<LAppSkin>& skin, uint32_t,
                                   RCPtr<LRootWindow>& window) override
    {
        // A null skin counts as an unknown name: both give -1, and the call fails without touching
        // window.
        const int32_t index = skin ? skin->FindSubControlIndex(name) : -1;
        if (index < 0)
            return E_FAIL;
        window = OpenScripted(Narrow(name), ConstRCPtr<LControlDescriptor>(*skin->GetControls().GetAt(uint32_t(index))));
        return S_OK;
    }
    int32_t StoredSkinIndex()
    {
        int32_t value = -100;
        settings->GetInt(userSettings, WideString(kCurrentSkinIndexKey), -100, value);
        return value;
    }

    // Declared first and so destroyed last, after the manager reference is released.
    KXTest::TempFolder folder;
    RCPtr<LIniFileManager> settings{new LIniFileManager()};
    IIniFileManager::Handle userSettings = nullptr;
};

} // namespace KX::Testing
