#pragma once
// KX::MFCFrameworkApp<T>: the program object over the application class T that Run creates. The
// program makes one, for LApplication.

#include "Application/Application.h"
#include "Application/ProgramObject.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Platform/Midi/MidiLoopbackOptIn.h"
#include "KXFramework/Utilities/Graphics/ResourceImagePrefetch.h"

#include <exception>
#include <memory>
#include <string>

namespace KX {

template <class T>
class MFCFrameworkApp : public CProgramObject {
public:
    // The application's start-up, main window and main control, the loop, the shut-down and the
    // release. A start-up that fails shows the error box, still shuts down in order (the settings
    // are written) and marks the run as failed.
    int32_t Run() override
    {
        // The simulated instrument of another process attaches through this socket; it serves
        // before the engine looks for the instrument and goes after the application.
        const std::unique_ptr<Platform::MidiLoopbackServer> loopback = Platform::StartLoopbackServer();
        m_application = RCPtr<T>(new T(GetControlFactory(), GetStringTable(), GetCommandLine()));
        try {
            StartAndRun(*m_application.Get());
        } catch (...) {
            CloseSplash();
            ShowStartupErrorBox();
            MarkStartupFailed();
        }
        m_application->RunApplicationShutdown();
        m_application = nullptr;
        if (loopback)
            loopback->Stop();
        return 1;
    }

    // At most three passes (counts 0, 1, 2) after each message.
    bool OnIdle(int32_t count) override
    {
        if (!m_application || m_application->IsShuttingDown())
            return false;
        return m_application->ProcessQueuedEvents(count == 0) && count < 2;
    }

    // Whether Run still holds the application it made (only while it runs).
    bool HoldsApplication() const noexcept { return static_cast<bool>(m_application); }

private:
    // The application Run made; the idle step drains its queues while it runs.
    RCPtr<T> m_application;

    void StartAndRun(T& application)
    {
        application.OnBeforeStartup(GetCommandLine());
        CheckRun(application.RunApplicationStartup(), 380);
        application.OnAfterStartup(GetCommandLine());
        CheckRun(application.CreateMainWindow(application.GetRendererType()), 361);
        CheckRun(application.CreateMainControl(), 362);
        // The looks hold their images now; the images nothing asked for are dropped.
        ResourceImagePrefetch::Stop();
        // Shown only now that its main control is on it, so the player never sees an empty frame;
        // the splash goes once it is there.
        application.ShowMainWindow();
        CloseSplash();
        application.RunApplication();
    }

    static void CheckRun(HRESULT result, int line)
    {
        if (Failed(result))
            ThrowFailedResult("Failed Result : " + FormatFailedResult(result) +
                              " : KX::MFCFrameworkApp<LApplication>::Run : ApplicationBaseWin : Line " + std::to_string(line));
    }
};

} // namespace KX
