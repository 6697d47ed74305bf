/*
 * Builds root windows from a skin's controls and replaces the modal loop with a callback, so a
 * dialog runs to its end inside the call that opens it. CreateRootWindowByName gives each window
 * its own ScriptedModal as OS services. When the window runs modally, RunModal finds it again by
 * that services pointer and hands its root control to onModal. A test therefore sets onModal
 * before the code that opens the dialog, and reads the names from shown afterwards.
 */
#pragma once
// The application the editors' panel and dialog tests run in: message boxes answer as told, the
// user settings file lives in a temporary folder, and each dialog of the editors' skin gets a
// window whose modal loop runs the test's step (which ends the dialog) and gives its result.

#include "ControlEditorPanelsTestSupport.h"

#include "KXFramework/Application/SkinSelection.h"
#include "KXFramework/ControlBase/RootWindow.h"
#include "KXFramework/Controls/Dialog.h"
#include "KXFramework/System/LIniFileManager.h"
#include "tests/support/FakeWindowOSServices.h"
#include "tests/support/TempFolder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KX::Testing {

class AppEditorTestApp : public EditorPanelsApp {
public:
    using ModalStep = std::function<void(const std::string& name, LDialog& dialog)>;

    AppEditorTestApp()
    {
        settings->OpenSettingsFile(WideString((folder / "UserSettings.ini").c_str()), WideString(u"1_0_0"),
                                   WideString(u"Velmora"), userSettings);
    }
    ~AppEditorTestApp() override
    {
        // Unregisters the windows while the members still exist; the base class is destroyed after
        // m_services, and would otherwise still hold windows whose services are gone.
        for (const RCPtr<LRootWindow>& window : m_windows) {
            window->ReleaseInternalReferences();
            RemoveRootWindow(window);
        }
    }
    RCPtr<LIniFileManager> GetSettingsManager() override { return settings; }
    IIniFileManager::Handle GetSettingsFiles(int32_t which) override
    {
        return which == kUserSettingsFileKind ? userSettings : nullptr;
    }
    HRESULT CreateRootWindowByName(const WideString& name, const RCPtr<LAppSkin>& skin, uint32_t,
                                   RCPtr<LRootWindow>& window) override
    {
        const int32_t index = skin ? skin->FindSubControlIndex(name) : -1;
        // A null skin or an unknown name fails before a service or window is made.
        if (index < 0)
            return E_FAIL;
        m_services.push_back(std::make_unique<ScriptedModal>(*this, Narrow(name)));
        window = RCPtr<LRootWindow>(new LRootWindow(RCPtr<LRenderer>(), m_services.back().get()));
        AddRootWindow(window);
        m_windows.push_back(window);
        window->SetRootControl(GetControlFactory()->CreateControl(
            ConstRCPtr<LControlDescriptor>(*skin->GetControls().GetAt(uint32_t(index))), RCPtr<LControl>()));
        return S_OK;
    }
    int32_t StoredSkinIndex()
    {
        // The start value and the default passed are both -100, so a missing key cannot be
        // mistaken for a stored index such as 0 or -1.
        int32_t value = -100;
        settings->GetInt(userSettings, WideString(kCurrentSkinIndexKey), -100, value);
        return value;
    }

    KXTest::TempFolder folder;
    RCPtr<LIniFileManager> settings{new LIniFileManager()};
    IIniFileManager::Handle userSettings = nullptr;
    ModalStep onModal;
    std::vector<std::string> shown;

private:
    class ScriptedModal : public testing::FakeWindowOSServices {
    public:
        ScriptedModal(AppEditorTestApp& app, std::string name) : m_app(app), m_name(std::move(name)) {}
        int32_t RunModal() override
        {
            // Recorded before the lookup, so a window whose root is not an LDialog is listed too.
            m_app.shown.push_back(m_name);
            LDialog* dialog = nullptr;
            for (const RCPtr<LRootWindow>& window : m_app.m_windows)
                if (window->GetOSServices() == this)
                    dialog = dynamic_cast<LDialog*>(window->GetRootControl().Get());
            if (dialog == nullptr)
                return E_FAIL;
            if (m_app.onModal)
                m_app.onModal(m_name, *dialog);
            return dialog->GetResult();
        }

    private:
        AppEditorTestApp& m_app;
        std::string m_name;
    };

    // Declared before m_windows and so destroyed after it: the windows hold raw pointers to these
    // services.
    std::vector<std::unique_ptr<ScriptedModal>> m_services;
    std::vector<RCPtr<LRootWindow>> m_windows;
};

} // namespace KX::Testing
