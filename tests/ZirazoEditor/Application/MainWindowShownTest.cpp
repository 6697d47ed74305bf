// The editor's start as a player sees it: the main window is not on the screen until its main
// control is on it, and it is on the screen when the loop runs.

#include "Application/MFCFrameworkApp.h"
#include "KXFramework/Platform/Windows/NativeWindow.h"
#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace KX;

// Runs the whole editor on the test's display and checks at which point its main window becomes
// visible. ShowWatchingApplication takes three readings: before and after the main control is
// made, and in the first pass of the queues after that. They are kept in Observed(), a static,
// because the program makes the application itself and the test holds no pointer to it. An empty
// optional means that the run never got to that point.
struct ShownAt {
    std::optional<bool> beforeMainControl;
    std::optional<bool> afterMainControl;
    std::optional<bool> inTheLoop;
};

ShownAt& Observed()
{
    static ShownAt shown;
    return shown;
}

bool IsMainWindowShown(const LApplication& app)
{
    OSWindow* window = app.GetMainWindow();
    return window != nullptr && Platform::IsNativeWindowShown(window->GetNativeHandle());
}

class ShowWatchingApplication : public LApplication {
public:
    using LApplication::LApplication;
    HRESULT CreateMainControl() override
    {
        Observed().beforeMainControl = IsMainWindowShown(*this);
        const HRESULT result = LApplication::CreateMainControl();
        Observed().afterMainControl = IsMainWindowShown(*this);
        return result;
    }
    bool ProcessQueuedEvents(bool sendIdle) override
    {
        const bool more = LApplication::ProcessQueuedEvents(sendIdle);
        // A pass before the main control was made takes no reading. Once inTheLoop is set, later
        // passes neither overwrite it nor post a second exit request.
        if (!Observed().inTheLoop && Observed().afterMainControl) {
            Observed().inTheLoop = IsMainWindowShown(*this);
            LApplicationBase<LApplication>::PostExitRequest();
        }
        return more;
    }

protected:
    ~ShowWatchingApplication() override = default;
};

TEST(MainWindowShown, OnlyOnceItsMainControlExists)
{
    const std::string display = ShellTest::TestDisplay();
    if (display.empty())
        GTEST_SKIP() << "needs a display (scripts/with-display.sh)";
    const ShellTest::EditorOnDisplay editor(display);
    Observed() = {};
    {
        // The program has a block of its own, so it is destroyed before the readings are checked.
        MFCFrameworkApp<ShowWatchingApplication> program;
        const char* arguments[] = {"velmora"};
        program.RunProgram(1, arguments);
    }
    ASSERT_TRUE(Observed().beforeMainControl) << "the main control was never made";
    EXPECT_FALSE(*Observed().beforeMainControl) << "the main window was shown before its main control existed";
    // A missing reading, as after an exception in CreateMainControl, counts as shown and fails the
    // check.
    EXPECT_FALSE(Observed().afterMainControl.value_or(true)) << "the main control showed its window itself";
    ASSERT_TRUE(Observed().inTheLoop) << "the loop never ran";
    EXPECT_TRUE(*Observed().inTheLoop) << "the main window was never shown";
    EXPECT_TRUE(editor.boxes.boxes.empty()) << "the start showed a message box";
}

} // namespace
