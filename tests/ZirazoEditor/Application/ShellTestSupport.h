#pragma once
// What the shell's tests share: a home of their own, recorded message boxes, an engine that does
// not start, and the application and program objects with the knobs the tests turn.

#include "Application/MFCFrameworkApp.h"
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Platform/Midi/MidiPlatform.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ShellTest {

// HOME, the XDG folders and a private runtime folder under a temporary folder; no display, and
// SDL's offscreen driver asked for by name, so that the program runs its windows unseen.
class UserHome {
public:
    UserHome()
    {
        const std::filesystem::path home = m_folder.Path() / "home";
        Point("HOME", home);
        Point("XDG_DATA_HOME", home / ".local/share");
        Point("XDG_CONFIG_HOME", home / ".config");
        Point("XDG_DOCUMENTS_DIR", home / "Documents");
        Point("XDG_RUNTIME_DIR", m_folder.Path() / "run");
        std::filesystem::permissions(m_folder.Path() / "run", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        m_environment.Unset("DISPLAY");
        m_environment.Unset("WAYLAND_DISPLAY");
        m_environment.Set("SDL_VIDEODRIVER", "offscreen");
    }
    std::string operator/(const std::string& name) const { return m_folder / name; }

private:
    void Point(const char* variable, const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        m_environment.Set(variable, folder.string());
    }

    KXTest::TempFolder m_folder;
    KXTest::ScopedEnvironment m_environment;
};

class BoxRecorder {
public:
    BoxRecorder()
        : m_sink([this](const KX::Platform::MessageBoxRequest& request) {
              boxes.push_back(request);
              return 0;
          })
    {
    }
    std::vector<KX::Platform::MessageBoxRequest> boxes;

private:
    KX::Platform::ScopedMessageBoxSink m_sink;
};

// The display the suite gives the test; empty without one.
inline std::string TestDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr ? display : "";
}

// The whole editor run as a player starts it, on the test's display (SDL's own choice of driver):
// a home of its own, its message boxes recorded, no loopback socket and no system MIDI ports.
class EditorOnDisplay {
public:
    explicit EditorOnDisplay(const std::string& display)
    {
        m_environment.Set("DISPLAY", display);
        m_environment.Unset("SDL_VIDEODRIVER");
        m_environment.Unset("VELMORA_LOOPBACK_SOCKET");
        KX::Platform::MidiUseSystemDevices(false);
    }
    UserHome home;
    BoxRecorder boxes;

private:
    KXTest::ScopedEnvironment m_environment;
};

// Creates nothing: the shell's tests do not need the instrument.
class QuietEngine : public LRootModuleEngine {
public:
    KX::HRESULT Initialize(int32_t) override { return KX::S_OK; }
};

class TestApplication : public LApplication {
public:
    using LApplication::LApplication;
    ~TestApplication() override = default;

    bool CanExit() override
    {
        ++exitQuestions;
        return canExit;
    }
    KX::WideString GetCompanyName() override { return company.IsEmpty() ? LApplication::GetCompanyName() : company; }
    KX::HRESULT CreateMainWindow(int32_t) override { return mainWindowResult; }
    KX::HRESULT CreateMainControl() override { return mainControlResult; }
    bool ProcessQueuedEvents(bool sendIdle) override
    {
        ++drains;
        if (onDrain)
            onDrain(*this);
        return LApplication::ProcessQueuedEvents(sendIdle) || alwaysBusy;
    }
    int32_t ShowMessageBox(const KX::WideString& text, const KX::WideString& caption, uint32_t style) override
    {
        return LApplication::ShowMessageBox(text, caption, style);
    }
    using LApplication::SetClockSource;

    bool canExit = true;
    int exitQuestions = 0;
    int drains = 0;
    bool alwaysBusy = false;
    KX::WideString company;
    KX::HRESULT mainWindowResult = KX::S_OK;
    KX::HRESULT mainControlResult = KX::S_OK;
    std::function<void(TestApplication&)> onDrain;

protected:
    KX::RCPtr<LRootModuleEngine> MakeEngine() override { return KX::RCPtr<LRootModuleEngine>(new QuietEngine()); }
};

// Settings for the next application the program makes.
struct ApplicationSetup {
    static std::function<void(TestApplication&)>& Get()
    {
        static std::function<void(TestApplication&)> setup;
        return setup;
    }
};

class ConfiguredApplication : public TestApplication {
public:
    ConfiguredApplication(const KX::RCPtr<KX::LControlFactory>& factory, const KX::RCPtr<KX::LStringTable>& strings,
                          const KX::WideString& commandLine)
        : TestApplication(factory, strings, commandLine)
    {
        if (ApplicationSetup::Get())
            ApplicationSetup::Get()(*this);
    }
};

// The program with a descriptor that loads: the real one needs the descriptor resources.
class TestProgram : public KX::MFCFrameworkApp<ConfiguredApplication> {
public:
    bool descriptorLoads = true;

protected:
    KX::HRESULT LoadApplicationDescriptor(const KX::WideString& location) override
    {
        // The embedded descriptor loads now: a folder without one stands for a descriptor that does not.
        (void)location;
        return descriptorLoads ? KX::S_OK
                               : KX::MFCFrameworkApp<ConfiguredApplication>::LoadApplicationDescriptor(
                                     KX::WideString(u"/nonexistent/velmora-skin"));
    }
};

inline void PostToApplicationCenter(const KX::WideChar* name)
{
    KX::RCPtr<KX::LNotification> notification;
    KX::LNotification::Create(notification, name, KX::ConstRCPtr<KX::LRefCountedObject>());
    KX::LFrameworkApp::GetApplicationNotificationCenter()->PostNotification(notification);
}

} // namespace ShellTest
