// A knob in a real window under Xvfb, turned by mouse events pushed into SDL's queue: the press,
// the moves and the release travel through the message loop, the OS window, the root window and
// the control base's press, capture and drag, and the knob reports as it does for a player.

#include "KnobTestSupport.h"

#include "KXFramework/Application/ApplicationWindows.h"
#include "KXFramework/ControlBase/Windowing/ModalLoop.h"
#include "KXFramework/ControlBase/Windowing/OSWindow.h"
#include "KXFramework/ControlBase/Windowing/OSWindowRegistry.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/Controls/Knob.h"
#include "KXFramework/Platform/Windows/MessageLoop.h"

#include <SDL.h>

#include <chrono>
#include <functional>

namespace KX::Testing {
namespace {

class KnobWindowTest : public ::testing::Test {
protected:
    static constexpr int32_t kWidth = 240, kHeight = 160;
    // The knob's place in the window.
    static constexpr int32_t kKnobX = 80, kKnobY = 40, kKnobSide = 64;

    void SetUp() override
    {
        const RCPtr<LControlFactory>& factory = app->GetControlFactory();
        factory->RegisterControlClass(WideString(u"Framework.Knob"), &CreateControlInstance<LKnob>);
        factory->RegisterControlClass(WideString(u"Test.Plain"), &CreateControlInstance<TestControl>);
    }
    void TearDown() override
    {
        SDL_SetEventFilter(nullptr, nullptr);
        OSWindowRegistry::Get().DestroyAll();
        knob = RCPtr<LKnob>();
        panel = RCPtr<LControl>();
    }
    // The suite's windows share one X server, so another test's window or pointer warp can reach
    // this window as a real focus change or a move with no button held, which would end a drag
    // the test is still making. The test's own input carries this mark; real input is dropped.
    static constexpr uint32_t kPushedMouse = 0x4b58;
    static int OnlyPushedInput(void*, SDL_Event* event)
    {
        switch (event->type) {
        case SDL_MOUSEMOTION: return event->motion.which == kPushedMouse;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return event->button.which == kPushedMouse;
        case SDL_MOUSEWHEEL: return 0;
        case SDL_WINDOWEVENT:
            switch (event->window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_ENTER:
            case SDL_WINDOWEVENT_LEAVE: return event->window.data1 == static_cast<Sint32>(kPushedMouse);
            default: return 1;
            }
        default: return 1;
        }
    }
    // A shown window whose root control holds a knob of 128 frames; false without a display.
    bool Open()
    {
        OSWindow::CreateParams params;
        params.title = u"knob";
        params.style = MainWindowStyle(ConstRCPtr<LLayoutDescriptor>());
        params.rect = {60, 60, kWidth, kHeight};
        window = OSWindow::New();
        if (!window->CreateEx(params)) {
            window->DestroyWindow();
            window = nullptr;
            return false;
        }
        if (Failed(window->InitRenderer(1)))
            return false;
        panel = app->GetControlFactory()->CreateControl(
            Sized(Descriptor(u"Test.Plain", u"panel", u"Test.Owner", u"Plain"), 0, 0, kWidth, kHeight), {});
        RCPtr<LControlDescriptor> descriptor =
            Sized(Descriptor(u"Framework.Knob", u"cutoff", u"Test.Owner", u"Plain"), kKnobX, kKnobY, kKnobSide, kKnobSide);
        descriptor->GetSkinDescriptor()->SetLookList(FrameLooks(128));
        knob = RCPtr<LKnob>(dynamic_cast<LKnob*>(app->GetControlFactory()->CreateControl(descriptor, panel).Get()));
        if (!knob)
            return false;
        window->GetRootWindow()->SetRootControl(panel);
        window->Show(ShowCommands::kShowNormal);
        // The X server's own pointer rests on the knob's centre, so that its motion events (the
        // window appearing under it) move nothing once the pushed drag begins.
        if (SDL_Window* sdlWindow = SDL_GetWindowFromID(window->GetWindowId()))
            SDL_WarpMouseInWindow(sdlWindow, kKnobX + kKnobSide / 2, kKnobY + kKnobSide / 2);
        for (int32_t pass = 0; pass < 5; ++pass) {
            SDL_Delay(10);
            RunPushedEvents();
        }
        SDL_SetEventFilter(&OnlyPushedInput, nullptr);
        recorder->Listen(RCPtr<LControl>(knob.Get()));
        return true;
    }
    void PushMotion(int32_t x, int32_t y, uint32_t buttons)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = window->GetWindowId();
        event.motion.which = kPushedMouse;
        event.motion.x = x;
        event.motion.y = y;
        event.motion.state = buttons;
        SDL_PushEvent(&event);
    }
    void PushButton(bool down, int32_t x, int32_t y)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = window->GetWindowId();
        event.button.which = kPushedMouse;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    void PushWindowEvent(uint8_t what)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window->GetWindowId();
        event.window.event = what;
        event.window.data1 = kPushedMouse;
        SDL_PushEvent(&event);
    }
    // Runs the message loop until every pushed event has been handled (two seconds at most).
    static void RunPushedEvents()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        int32_t quitCode = 0;
        Platform::MessageLoop::RunNested({}, [&] {
            SDL_PumpEvents();
            const bool pending = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
            return pending && std::chrono::steady_clock::now() < deadline;
        }, quitCode);
    }

    RCPtr<ValueTestApp> app{new ValueTestApp()};
    OSWindow* window = nullptr;
    RCPtr<LControl> panel;
    RCPtr<LKnob> knob;
    RCPtr<EventRecorder> recorder{new EventRecorder()};
};

TEST_F(KnobWindowTest, APushedDragTurnsTheKnobAndItReportsCaptureAndValues)
{
    if (!Open())
        GTEST_SKIP() << "no display for windows";
    ASSERT_EQ(knob->GetLinearFullRange(), 128);
    const int32_t x = kKnobX + kKnobSide / 2;
    const int32_t y = kKnobY + kKnobSide / 2;
    PushMotion(x, y, 0);
    PushButton(true, x, y);
    // Ten pixels right three times, then ten up: forty quanta of 127.
    for (int32_t step = 1; step <= 3; ++step)
        PushMotion(x + 10 * step, y, SDL_BUTTON_LMASK);
    PushMotion(x + 30, y - 10, SDL_BUTTON_LMASK);
    PushButton(false, x + 30, y - 10);
    RunPushedEvents();

    EXPECT_NEAR(knob->GetNormalizedValue(), 40.0 / 127, 1e-12);
    EXPECT_EQ(knob->GetActiveLookIndex(), 40);
    const std::vector<Event>& events = recorder->events;
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), (Event{"NID_VALUE_CHANGE_CAPTURE", "true"}));
    EXPECT_EQ(events.back(), (Event{"NID_VALUE_CHANGE_CAPTURE", "false"}));
    int32_t valueChanges = 0;
    for (const Event& event : events)
        valueChanges += event.first == "NID_VALUE_CHANGE";
    // The first move past the threshold may start the drag without a step of its own.
    EXPECT_GE(valueChanges, 3);
    EXPECT_EQ(events[events.size() - 2], (Event{"NID_VALUE_CHANGE", Position(40.0 / 127)}));
}

TEST_F(KnobWindowTest, AnOutsideValueDuringThePushedDragWaitsForTheRelease)
{
    if (!Open())
        GTEST_SKIP() << "no display for windows";
    const int32_t x = kKnobX + kKnobSide / 2;
    const int32_t y = kKnobY + kKnobSide / 2;
    PushMotion(x, y, 0);
    PushButton(true, x, y);
    PushMotion(x + 10, y, SDL_BUTTON_LMASK);
    PushMotion(x + 20, y, SDL_BUTTON_LMASK);
    RunPushedEvents();
    // The instrument echoes a value while the hand is on the knob.
    EXPECT_EQ(knob->SetNormalizedValue(0.75), knob->GetNormalizedValue());
    EXPECT_NEAR(knob->GetNormalizedValue(), 20.0 / 127, 1e-12);
    PushButton(false, x + 20, y);
    RunPushedEvents();
    EXPECT_EQ(knob->GetNormalizedValue(), 0.75);
    const std::vector<Event>& events = recorder->events;
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], (Event{"NID_VALUE_CHANGE", Position(0.75)}));
    EXPECT_EQ(events.back(), (Event{"NID_VALUE_CHANGE_CAPTURE", "false"}));
}

// Every way the window loses the capture in the middle of a drag ends the drag there: the knob
// follows no later move, takes the value held back meanwhile and says once that the drag is over.
TEST_F(KnobWindowTest, ADragEndsWhereverTheWindowLosesTheCapture)
{
    if (!Open())
        GTEST_SKIP() << "no display for windows";
    const int32_t x = kKnobX + kKnobSide / 2;
    const int32_t y = kKnobY + kKnobSide / 2;
    struct Loss {
        const char* name;
        double heldBack;
        std::function<void()> take;
    };
    const Loss losses[] = {
        {"the focus goes to another window", 0.75,
            [&] {
                PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
                RunPushedEvents();
                PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
            }},
        {"a modal window opens over it", 0.5, [&] { ModalLoop modal(window); }},
        {"the button is let go outside the window", 0.25,
            [&] {
                // The knob follows the mouse out of the window until the button is let go.
                PushMotion(-40, y, SDL_BUTTON_LMASK);
                RunPushedEvents();
                recorder->Take();
                PushButton(false, -40, y);
            }},
        {"the button is let go where the window cannot see it", 0.125,
            [&] { PushMotion(x + 20, y, 0); }},
    };
    for (const Loss& loss : losses) {
        SCOPED_TRACE(loss.name);
        PushMotion(x, y, 0);
        PushButton(true, x, y);
        PushMotion(x + 10, y, SDL_BUTTON_LMASK);
        PushMotion(x + 20, y, SDL_BUTTON_LMASK);
        RunPushedEvents();
        const std::vector<Event> started = recorder->Take();
        ASSERT_FALSE(started.empty());
        ASSERT_EQ(started.front(), (Event{"NID_VALUE_CHANGE_CAPTURE", "true"}));
        // The instrument echoes a value while the hand is on the knob.
        knob->SetNormalizedValue(loss.heldBack);
        loss.take();
        RunPushedEvents();
        // Moves as if the button were still down.
        PushMotion(x + 40, y - 30, SDL_BUTTON_LMASK);
        PushMotion(x + 60, y - 40, SDL_BUTTON_LMASK);
        RunPushedEvents();

        EXPECT_EQ(knob->GetNormalizedValue(), loss.heldBack);
        EXPECT_EQ(recorder->Take(), (std::vector<Event>{{"NID_VALUE_CHANGE", Position(loss.heldBack)},
                                        {"NID_VALUE_CHANGE_CAPTURE", "false"}}));
        // The release that may still come ends nothing more.
        PushButton(false, x + 60, y - 40);
        PushMotion(x, y, 0);
        RunPushedEvents();
        EXPECT_EQ(recorder->Take(), std::vector<Event>{});
    }
}

} // namespace
} // namespace KX::Testing
