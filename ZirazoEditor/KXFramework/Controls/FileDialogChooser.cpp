#include "KXFramework/Controls/FileDialogChooser.h"

#include "KXFramework/Application/ApplicationWindows.h"
#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Windowing/ModalLoop.h"
#include "KXFramework/Platform/Windows/NativeWindow.h"

#include <atomic>
#include <thread>

namespace KX {

namespace {

// The OS window of the active root window, else of the first; null when there is none.
OSWindow* OwnerWindow(LFrameworkApp& app)
{
    return ApplicationWindows::FindOSWindow(ApplicationWindows::GetReferenceRootWindow(app));
}

} // namespace

Platform::FileChooserResult RunModalFileChooser(const Platform::FileChooserRequest& request)
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    OSWindow* owner = app != nullptr ? OwnerWindow(*app) : nullptr;
    if (owner == nullptr)
        return Platform::RunFileChooser(request);
    ModalLoop loop(owner);
    // The chooser stands over its owner as the owner's dialog.
    Platform::FileChooserRequest attached = request;
    attached.ownerWindow = Platform::GetNativeX11Window(owner->GetNativeHandle());
    Platform::FileChooserResult result;
    std::atomic<bool> done{false};
    std::thread chooser([&] {
        result = Platform::RunFileChooser(attached);
        done = true;
    });
    int32_t quitCode = 0;
    // A quit inside the loop (an end signal) is the main loop's to act on; the chooser is closed
    // so that nothing waits for the player, and counts as cancelled.
    const bool quit = loop.Run([&] { return !done.load(); }, quitCode);
    if (quit)
        Platform::EndRunningFileChoosers();
    chooser.join();
    if (quit)
        return Platform::FileChooserResult{Platform::FileChooserOutcome::Cancelled, {}};
    return result;
}

} // namespace KX
