// The suite's own judge of a settled screen, on an editor that stops running for a while as a
// loaded machine stops it: a picture taken then matches the one before, and the screen must not
// count as settled until the editor took what it was sent and drew it.

#include "PlayerTest.h"

#include <csignal>
#include <thread>

#include <sys/types.h>

namespace KXAcceptance {
namespace {

const char* const kEditorButton = "mainControl/viewDevice/topPanel/editorViewModePanel/editorButton";
const char* const kSettingsButton = "mainControl/viewDevice/topPanel/settingsButton";
// The middle of the window, which the settings panel covers.
constexpr WindowRect kMiddle{440, 300, 400, 200};

// The editor's process stopped from here on and let run again after a while, from another thread,
// as the scheduler of a busy machine does; let run at the latest when the pause ends.
class EditorPause {
public:
    explicit EditorPause(pid_t editor) : m_editor(editor)
    {
        kill(m_editor, SIGSTOP);
        m_waker = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            kill(m_editor, SIGCONT);
        });
    }
    ~EditorPause()
    {
        m_waker.join();
        kill(m_editor, SIGCONT);
    }
    EditorPause(const EditorPause&) = delete;
    EditorPause& operator=(const EditorPause&) = delete;

private:
    pid_t m_editor;
    std::thread m_waker;
};

class StillScreenScenarios : public PlayerTest {
protected:
    static void ClickControl(const char* path)
    {
        const WindowRect rect = ControlRect(path);
        Click(rect.CentreX(), rect.CentreY());
    }
};

TEST_F(StillScreenScenarios, AClickOnAStoppedEditorIsDrawnBeforeTheScreenCountsAsStill)
{
    ClickControl(kEditorButton);
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage closed = Capture();
    {
        const EditorPause pause(pid_t(Session().GetEditorPid()));
        ClickControl(kSettingsButton);
        ASSERT_TRUE(WaitForStillScreen());
        EXPECT_GT(ChangedPixels(closed, Screenshot("still-after-a-stopped-editor"), kMiddle), size_t(kMiddle.width * kMiddle.height / 10))
            << "the screen counted as still before the stopped editor showed the settings panel";
    }
    ClickControl(kSettingsButton);
    // The page drawn again where the panel lay may differ from the first drawing in the odd edge
    // pixel of a knob's arc; the panel itself covers all of the middle.
    const size_t fewPixels = size_t(kMiddle.width * kMiddle.height / 100);
    EXPECT_TRUE(WaitUntil([&] { return ChangedPixels(closed, Capture(), kMiddle) < fewPixels; }))
        << "the settings panel stayed";
    Screenshot("still-panel-closed");
}

} // namespace
} // namespace KXAcceptance
