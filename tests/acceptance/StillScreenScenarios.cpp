// The suite's own judge of a settled screen, on an editor that stops running for a while as a
// loaded machine stops it: a picture taken then matches the one before, and the screen must not
// count as settled until the editor took what it was sent and drew it.

#include "EditorRoundTrip.h"
#include "PlayerTest.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <sys/types.h>

namespace KXAcceptance {
namespace {

const char* const kEditorButton = "mainControl/viewDevice/topPanel/editorViewModePanel/editorButton";
const char* const kSettingsButton = "mainControl/viewDevice/topPanel/settingsButton";
// The middle of the window, which the settings panel covers.
constexpr WindowRect kMiddle{440, 300, 400, 200};

// The editor's process stopped from here on, as the scheduler of a busy machine stops it, and let
// run again from another thread once the suite has asked it for a round trip: until then a picture
// shows what it showed before the stop. A suite that judged the screen by its pictures alone would
// find it still while the editor is stopped, and take its screenshot before the editor runs again.
class EditorPause {
public:
    explicit EditorPause(pid_t editor) : m_editor(editor), m_pingsBefore(EditorPingsSent())
    {
        kill(m_editor, SIGSTOP);
        m_waker = std::thread([this] {
            // Far above the moment the round trip takes to send its ping; only a suite that sends
            // none waits it out.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!m_ended.load() && EditorPingsSent() == m_pingsBefore && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            kill(m_editor, SIGCONT);
        });
    }
    ~EditorPause()
    {
        m_ended = true;
        m_waker.join();
        kill(m_editor, SIGCONT);
    }
    EditorPause(const EditorPause&) = delete;
    EditorPause& operator=(const EditorPause&) = delete;

private:
    pid_t m_editor;
    unsigned m_pingsBefore;
    std::atomic<bool> m_ended{false};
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
