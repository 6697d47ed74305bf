// The OS window under Xvfb: a small tree in a real SDL window, its messages, paints read back from
// the X server, a modal dialog, drops, the stored placement and the hand-over.
#include "KXFramework/Application/ApplicationWindows.h"
#include "KXFramework/Application/WaitCursor.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Windowing/WindowPlacement.h"
#include "KXFramework/ControlBase/Windowing/OSWindow.h"
#include "KXFramework/ControlBase/Windowing/OSWindowRegistry.h"
#include "KXFramework/Platform/Windows/Desktop.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Platform/Windows/MessageBoxWindow.h"
#include "KXFramework/Platform/Windows/MessageLoop.h"
#include "KXFramework/Platform/Windows/NativeWindow.h"
#include "KXFramework/Platform/Processes/SingleInstance.h"
#include "KXFramework/Platform/Windows/SurfaceWindow.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowScreenshot.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

using namespace KX;
using Platform::WindowMessage;
using Platform::WindowMessageKind;

namespace {

// Colours are written as 0xRRGGBB without alpha, the form in which the pixels read back are
// compared. The box adds full alpha when it draws.
constexpr uint32_t kGrey = 0x404448, kRed = 0xC03030, kBlue = 0x3050C0, kGreen = 0x30A040;

// The application behind the test windows. It answers questions about the screen and the cursors
// from the platform, and keeps the command lines it is handed so that a test can look at them.
class WindowTestApp : public LFrameworkApp {
public:
    WindowTestApp()
    {
        SetControlFactory(LControlFactory::Create(WideString(u"Velmora")));
        // Without this registration the exit request that a closing main window posts would not
        // reach the application, and the close test would see no shutdown.
        RegisterNotification(RCPtr<LNotificationDistributor>(GetApplicationNotificationCenter()), NID_APP_EXIT_REQ, 0);
    }
    HRESULT GetVirtualScreenRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) override
    {
        Platform::ScreenRect rect;
        Platform::GetVirtualScreenRect(rect);
        x = rect.x, y = rect.y, width = rect.width, height = rect.height;
        return S_OK;
    }
    void* GetCursor(const WideString& name) override
    {
        // Any name other than the wait cursor's gives the arrow.
        return Platform::GetSystemCursor(name == WideString(u"UI_CURSOR_WAIT") ? Platform::SystemCursor::Wait : Platform::SystemCursor::Arrow);
    }
    int32_t OnCommandLine(const WideString& line) override
    {
        commandLines.push_back(ToUtf8(line));
        return 0;
    }
    std::vector<std::string> commandLines;
};

// A box of one colour that counts its paints and records what reaches it.
class Box : public LControl {
public:
    Box(const char* name, RectT<double> rect, uint32_t rgb, LControl* parent) : LControl(nullptr, WideString(FromUtf8(name))), color(rgb)
    {
        RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
        // The relative part is 0 and the absolute offset is the box's own coordinate, so a layout
        // run puts the box where SetRect below has already put it.
        layout->xPosition = {0.0f, kPositionClient, {}, 0.0f, rect.x};
        layout->yPosition = {0.0f, kPositionClient, {}, 0.0f, rect.y};
        layout->xSize = {kSizeSelf, {}, 0.0f, rect.width};
        layout->ySize = {kSizeSelf, {}, 0.0f, rect.height};
        SetLayout(layout);
        if (parent)
            AttachToParent(RCPtr<LControl>(parent));
        SetRect(rect);
    }
    HRESULT DrawContent(LRenderer& renderer) override
    {
        // The tests compare this count before and after a repaint to tell whether a box was drawn
        // or left out.
        ++paints;
        const PointT<double> size = GetSize();
        // Blended: an unblended fill would replace surface pixels, ignoring the control's origin.
        renderer.FillRect({0, 0, int32_t(size.x), int32_t(size.y)}, ColorF().SetARGB(0xFF000000 | color), true);
        return S_OK;
    }
    // The whole box counts as solid, so a click or a drop anywhere inside it finds the box and
    // doesn't fall through to the panel.
    bool IsTransparentAt(PointT<double>) override { return false; }
    HRESULT OnKey(const RCPtr<LKeyParam>& key) override
    {
        // Key downs, key ups and characters all go into this one list in the order they arrive, so
        // the tests pick them by index.
        keys.push_back(key->GetKeyCode());
        return 1;
    }
    HRESULT OnMouseWheel(const RCPtr<LMouseWheelParam>&) override
    {
        // Counts calls and not steps: a turn of several steps that arrives as one event adds 1.
        ++wheels;
        return 0;
    }
    // Any file is accepted, so where a drop ends up depends only on the position of the pointer.
    bool QueryDropFiles(const WideStringArray&) override { return true; }
    HRESULT DropFiles(const WideStringArray& files) override
    {
        for (uint32_t i = 0; i < files.GetCount(); ++i)
            dropped.push_back(ToUtf8(*files.GetAt(i)));
        return 0;
    }
    uint32_t color;
    int paints = 0;
    int wheels = 0;
    std::vector<KeyCode> keys;
    std::vector<std::string> dropped;
};

RCPtr<Box> MakeBox(const char* name, RectT<double> rect, uint32_t rgb, LControl* parent = nullptr)
{
    return RCPtr<Box>(new Box(name, rect, rgb, parent));
}

// Opens one real window per test and feeds it messages. Open returns false when the window or its
// renderer can't be made, and the test then skips. TearDown destroys the windows before it
// releases the boxes they show, and the application, held by a member, outlives both.
class OSWindowTest : public ::testing::Test {
protected:
    static constexpr int32_t kWidth = 320, kHeight = 200;

    // A shown window with a grey panel holding a red and a blue box; false without a display.
    bool Open(int32_t x, int32_t y, int32_t rendererType = 1)
    {
        OSWindow::CreateParams params;
        params.title = u"test window";
        params.style = MainWindowStyle(ConstRCPtr<LLayoutDescriptor>());
        params.rect = {x, y, kWidth, kHeight};
        // The window has to be created for OpenGL from the start; renderer type 0, set up further
        // down, depends on it.
        params.openGL = rendererType == 0;
        window = OSWindow::New();
        if (!window->CreateEx(params)) {
            // The half-made window is given up here and the pointer cleared, so that nothing uses
            // it after the skip.
            window->DestroyWindow();
            window = nullptr;
            return false;
        }
        // The window stays registered in this case, and DestroyAll in TearDown ends it.
        if (Failed(window->InitRenderer(rendererType)))
            return false;
        panel = MakeBox("panel", {0, 0, kWidth, kHeight}, kGrey);
        // In window coordinates red covers x 20 to 119 and y 20 to 79, and blue covers x 160 to
        // 223 and y 100 to 163. The sample points and mouse positions in the tests rely on these
        // ranges.
        red = MakeBox("red", {20, 20, 100, 60}, kRed, panel.Get());
        blue = MakeBox("blue", {160, 100, 64, 64}, kBlue, panel.Get());
        root()->SetRootControl(RCPtr<LControl>(panel));
        window->Show(ShowCommands::kShowNormal);
        // The focus message is sent by hand, so the keyboard tests don't depend on a window
        // manager giving the window the focus.
        Send(WindowMessageKind::SetFocus);
        Platform::ReadShownPixels(window->GetNativeHandle(), 0, 0, 1, 1);
        return true;
    }
    void TearDown() override
    {
        OSWindowRegistry::Get().DestroyAll();
        panel = red = blue = nullptr;
    }
    // A plain pointer that is good only as long as the window keeps its root window, so it should
    // not be stored across a destroy.
    LRootWindow* root() { return window->GetRootWindow().Get(); }
    // Builds a message by hand and dispatches it through the registry at once, past the SDL queue.
    // The handlers have therefore run when this returns. The optional callback fills in the fields
    // beyond kind and position.
    void Send(WindowMessageKind kind, int32_t x = 0, int32_t y = 0, std::function<void(WindowMessage&)> more = {})
    {
        WindowMessage message;
        message.kind = kind;
        message.windowId = window->GetWindowId();
        message.x = x;
        message.y = y;
        if (more)
            more(message);
        OSWindowRegistry::Get().DispatchMessage(message);
    }
    std::vector<uint32_t> Shown() { return Platform::ReadShownPixels(window->GetNativeHandle(), 0, 0, kWidth, kHeight); }
    // Uses the checked at, so a failed read that returns too few pixels throws instead of reading
    // past the end.
    static uint32_t At(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) { return pixels.at(size_t(y) * kWidth + size_t(x)); }

    // Must be declared before its holder: members are initialised in this order, and the holder
    // takes over the pointer.
    WindowTestApp* app = new WindowTestApp();
    RCPtr<LFrameworkApp> appHolder{app};
    OSWindow* window = nullptr;
    RCPtr<Box> panel, red, blue;
};

// This has to be a macro, because GTEST_SKIP returns from the function it stands in and would only
// leave a helper, not the test.
#define OPEN_OR_SKIP(x, y)                              \
    if (!Open(x, y))                                    \
        GTEST_SKIP() << "no display for windows";

} // namespace

// A step is 120 units, and smaller turns add up until one is complete. Three times 40 gives one
// event and leaves 0, and 360 is three whole steps in a single event. -130 gives one event for
// -120 and keeps -10 for the next turn.
TEST_F(OSWindowTest, WheelDeltasCountInWholeSteps)
{
    OPEN_OR_SKIP(400, 40);
    // With the capture set, the wheel goes to the red box.
    root()->SetCaptureControl(RCPtr<LControl>(red));
    auto wheel = [&](int32_t delta) { Send(WindowMessageKind::MouseWheel, 30, 30, [delta](WindowMessage& m) { m.wheelDelta = delta; }); };
    wheel(40);
    wheel(40);
    EXPECT_EQ(red->wheels, 0);
    wheel(40);
    EXPECT_EQ(red->wheels, 1) << "one event, on the third";
    EXPECT_EQ(window->GetWheelRemainder(0), 0);
    wheel(360);
    EXPECT_EQ(red->wheels, 2) << "360 is one event";
    EXPECT_EQ(window->GetWheelRemainder(0), 0);
    wheel(-130);
    EXPECT_EQ(red->wheels, 3);
    EXPECT_EQ(window->GetWheelRemainder(0), -10);
}

TEST_F(OSWindowTest, KeysCarryRepeatFlagsAndAltF4ClosesNothing)
{
    OPEN_OR_SKIP(760, 40);
    root()->SetFocusReference(RCPtr<LControl>(red));
    auto key = [&](WindowMessageKind kind, uint32_t vk, bool repeat, uint32_t modifiers = 0, bool alt = false) {
        Send(kind, 0, 0, [=](WindowMessage& m) {
            m.virtualKey = vk;
            m.repeat = repeat;
            m.modifiers = modifiers;
            m.altHeld = alt;
        });
    };
    // The first press has the repeat flag clear. The held key and the release are sent with it
    // set, and the key codes must carry it through unchanged.
    key(WindowMessageKind::KeyDown, 'A', false);
    key(WindowMessageKind::KeyDown, 'A', true);
    key(WindowMessageKind::KeyUp, 'A', true);
    ASSERT_EQ(red->keys.size(), 3u);
    EXPECT_EQ(red->keys[0].repeat, 0);
    EXPECT_EQ(red->keys[1].repeat, 1);
    EXPECT_EQ(red->keys[2].repeat, 1);
    EXPECT_TRUE(red->keys[0].IsKeyDown());
    EXPECT_FALSE(red->keys[2].IsKeyDown());
    // A character arrives through the same handler as the keys, so it becomes the fourth entry.
    Send(WindowMessageKind::Char, 0, 0, [](WindowMessage& m) { m.character = 13; });
    ASSERT_EQ(red->keys.size(), 4u);
    EXPECT_EQ(red->keys[3].GetCharacter(), u'\r');

    // 0x73 is the virtual key of F4. The press and the release each reach the control as an
    // ordinary key, which brings the list from four entries to six, with the press at index 4.
    key(WindowMessageKind::SysKeyDown, 0x73, false, 0xC0, true);
    key(WindowMessageKind::SysKeyUp, 0x73, true, 0xC0, true);
    EXPECT_FALSE(window->IsDestroyed()) << "Alt+F4 is a key like any other";
    EXPECT_EQ(red->keys.size(), 6u);
    EXPECT_NE(red->keys[4].code & KeyCode::kAltBit, 0u);
}

TEST_F(OSWindowTest, MainWindowCloseAsksToExitAndMinimisingKeepsTheRootControlsSize)
{
    OPEN_OR_SKIP(40, 300);
    const PointT<double> size = panel->GetSize();
    // Size type 1 stands for a minimised window; such a message must not resize the root control.
    Send(WindowMessageKind::Size, kWidth, kHeight, [](WindowMessage& m) { m.sizeType = 1; });
    EXPECT_EQ(panel->GetSize().x, size.x);
    EXPECT_EQ(panel->GetSize().y, size.y);

    ASSERT_TRUE(window->IsMainWindow());
    EXPECT_FALSE(app->IsShuttingDown());
    // Closing the main window destroys nothing by itself. It posts a request, and the application
    // starts to shut down only when its queued events are processed below.
    Send(WindowMessageKind::Close);
    EXPECT_FALSE(window->IsDestroyed()) << "the application decides";
    app->ProcessQueuedEvents(true);
    EXPECT_TRUE(app->IsShuttingDown()) << "NID_APP_EXIT_REQ was posted";
}

// RunModal doesn't return until the dialog ends, so everything that happens meanwhile is done from
// the paint handler, which the loop calls when idle. The first call checks both windows and ends
// the dialog; its result of 7 must come out of RunModal.
TEST_F(OSWindowTest, ModalDialogReturnsItsResultWhileTheOwnerTakesNoInput)
{
    OPEN_OR_SKIP(400, 300);
    // The owner is painted beforehand so that its own pixels are there when the picture of both
    // windows is taken.
    window->PaintIfInvalid();
    root()->SetFocusReference(RCPtr<LControl>(red));
    const RCPtr<Box> dialogBox = MakeBox("dialog", {60, 40, 180, 100}, 0xE0C040);
    OSWindow* dialog = OSWindow::New();
    OSWindow::CreateParams params;
    params.title = u"dialog";
    params.style = RootWindowStyle(false, true, false, false, false);
    // The dialog's rectangle is in screen coordinates. Placed at client point (60, 40) with 180 ×
    // 100 pixels it covers x 60 to 239 and y 40 to 139, and so hides part of the red box but not
    // its left side.
    const PointT<int32_t> origin = window->ClientToScreen({60, 40});
    params.rect = {origin.x, origin.y, 180, 100};
    params.parent = window;
    ASSERT_TRUE(dialog->CreateEx(params));
    // The dialog draws with its owner's renderer instead of one of its own.
    ASSERT_EQ(dialog->AttachRenderer(window->GetRenderer()), S_OK);
    dialog->GetRootWindow()->SetRootControl(RCPtr<LControl>(dialogBox));

    // While the dialog runs, a key for the owner arrives; the dialog ends at the next idle step,
    // after the screenshot of both.
    bool shot = false;
    Platform::MessageLoop::SetPaintHandler([&] {
        OSWindowRegistry::Get().PaintInvalidWindows();
        if (shot)
            return;
        // Set before the checks, so any later call only paints and the dialog is ended just once.
        shot = true;
        EXPECT_FALSE(window->IsWindowEnabled());
        // Goes straight to the dispatcher while the owner is disabled. That the red box, which has
        // the focus, saw no key is checked after the loop.
        Send(WindowMessageKind::KeyDown, 0, 0, [](WindowMessage& m) { m.virtualKey = 'B'; });
        const RectT<int32_t> owner = window->GetWindowRect();
        // Both windows from their own pixels, the dialog over its owner.
        const Testing::WindowPicture both =
            Testing::ReadWindowsPicture({window->GetNativeHandle(), dialog->GetNativeHandle()}, {owner.x, owner.y, kWidth, kHeight});
        ASSERT_EQ(both.pixels.size(), size_t(kWidth * kHeight));
        EXPECT_EQ(At(both.pixels, 5, 5), kGrey);
        EXPECT_EQ(At(both.pixels, 30, 30), kRed) << "the owner's red box beside the dialog";
        EXPECT_EQ(At(both.pixels, 100, 60), 0xE0C040u) << "the dialog over the owner's red box";
        EXPECT_EQ(At(both.pixels, 239, 139), 0xE0C040u) << "the dialog's last pixel";
        // One pixel beyond the dialog's last one at (239, 139), so the owner's panel shows again.
        EXPECT_EQ(At(both.pixels, 240, 140), kGrey);
        Testing::WriteScreenshot(both, "dialog", "win-1");
        dialog->GetRootWindow()->EndModalLoop(7);
    });
    const int32_t result = dialog->RunModal();
    // The registry's own idle paint again, for the tests that follow.
    Platform::MessageLoop::SetPaintHandler([] {
        OSWindowRegistry::Get().DeleteDestroyedWindows();
        OSWindowRegistry::Get().PaintInvalidWindows();
    });
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(shot);
    EXPECT_TRUE(red->keys.empty()) << "the owner took no input meanwhile";
    EXPECT_TRUE(window->IsWindowEnabled());
    EXPECT_EQ(app->GetRootWindowCount(), 1u);
}

// A message box over the window runs a dialog's modal loop: the window goes on painting, and the
// key and the click it is given meanwhile are not carried out, then or after the box has closed.
TEST_F(OSWindowTest, AMessageBoxKeepsItsOwnerPaintingAndTakingNoInput)
{
    // The paint handler below works in three stages across its calls: it queues input for the
    // owner once the box is open, waits until the owner has painted again, and then answers the
    // box with Return.
    OPEN_OR_SKIP(40, 300);
    root()->SetFocusReference(RCPtr<LControl>(red));
    const uint32_t windowId = window->GetWindowId();
    int paintsWhileOpen = -1;
    bool answered = false;
    Platform::MessageLoop::SetPaintHandler([&] {
        OSWindowRegistry::Get().PaintInvalidWindows();
        // Null before the box has been made and again once it has closed; the handler then only
        // paints.
        Platform::MessageBoxWindow* box = Platform::MessageBoxWindow::Newest();
        if (box == nullptr || answered)
            return;
        // -1 marks that the input has not been sent yet. The paint count stored at the end of this
        // branch replaces it, so the branch runs once.
        if (paintsWhileOpen < 0) {
            EXPECT_FALSE(window->IsWindowEnabled());
            // These events go through the SDL queue and not through Send, because the loop of the
            // message box has to be the one that takes them out and turns them away.
            SDL_Event key{};
            key.type = SDL_KEYDOWN;
            key.key.windowID = windowId;
            key.key.keysym.sym = SDLK_b;
            SDL_PushEvent(&key);
            for (const uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                SDL_Event click{};
                click.type = type;
                click.button.windowID = windowId;
                click.button.button = SDL_BUTTON_LEFT;
                click.button.x = 40;
                click.button.y = 40;
                SDL_PushEvent(&click);
            }
            // The count is noted after the window is marked invalid, so only a later paint, made
            // with the box still open, can exceed it.
            root()->InvalidateAll();
            paintsWhileOpen = red->paints;
            return;
        }
        if (red->paints <= paintsWhileOpen)
            return;
        // Set before the event is queued, so Return is pushed only once even if the handler runs
        // again before the box closes.
        answered = true;
        SDL_Event enter{};
        enter.type = SDL_KEYDOWN;
        enter.key.windowID = box->GetWindowId();
        enter.key.keysym.sym = SDLK_RETURN;
        SDL_PushEvent(&enter);
    });
    const int32_t answer = Platform::ShowMessageBox(
        {"Remove the preset?", "Remove Preset", Platform::MessageBoxType::kYesNo, window->GetNativeHandle()});
    // The handler above refers to local variables of this test, so it has to be replaced before
    // the test returns.
    Platform::MessageLoop::SetPaintHandler([] {
        OSWindowRegistry::Get().DeleteDestroyedWindows();
        OSWindowRegistry::Get().PaintInvalidWindows();
    });
    // Return was the only key sent to the box, so Yes is the button it presses in a yes/no box.
    EXPECT_EQ(answer, Platform::MessageBoxResult::kYes);
    EXPECT_TRUE(answered) << "the owner painted while the box was open";
    // Whatever is still queued is handled as the main loop would.
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1)
        OSWindowRegistry::Get().DispatchEvent(event);
    EXPECT_TRUE(red->keys.empty()) << "the owner took no input while the box was open";
    EXPECT_TRUE(window->IsWindowEnabled());
    EXPECT_EQ(Platform::MessageBoxWindow::Newest(), nullptr);
}

TEST_F(OSWindowTest, QuitInsideTheModalLoopGivesMinusOneAndIsPostedAgain)
{
    OPEN_OR_SKIP(760, 300);
    OSWindow* dialog = OSWindow::New();
    OSWindow::CreateParams params;
    params.style = RootWindowStyle(false, true, false, false, false);
    params.rect = {800, 320, 100, 80};
    params.parent = window;
    ASSERT_TRUE(dialog->CreateEx(params));
    ASSERT_EQ(dialog->AttachRenderer(window->GetRenderer()), S_OK);
    // The quit is posted before the dialog runs, so the modal loop meets it at once. It gives up
    // with -1 and posts the quit again with its code, which is how the Run below comes to return
    // 4.
    Platform::MessageLoop::PostQuitMessage(4);
    EXPECT_EQ(dialog->RunModal(), -1);
    EXPECT_EQ(Platform::MessageLoop::Run({}), 4) << "the outer loop sees the quit";
}

TEST_F(OSWindowTest, DroppedFilesReachTheControlWhole)
{
    OPEN_OR_SKIP(1100, 40);
    // 5 + 300 = 305 characters, more than the 260 of the classic Windows path limit, so a fixed
    // buffer of that size on the way would cut the name.
    const std::string longName = "/tmp/" + std::string(300, 'x');
    // Only this message carries the files. The drop itself has just a position, so the names must
    // be kept from the entry until then. The point (170, 110) lies inside the blue box.
    Send(WindowMessageKind::DropEnter, 170, 110, [&](WindowMessage& m) { m.files = {"/tmp/a.syx", longName}; });
    Send(WindowMessageKind::DropOver, 170, 110);
    Send(WindowMessageKind::Drop, 170, 110);
    Send(WindowMessageKind::DropLeave);
    EXPECT_EQ(blue->dropped, (std::vector<std::string>{"/tmp/a.syx", longName}));
    EXPECT_EQ(blue->dropped.at(1).size(), 305u);
    EXPECT_TRUE(red->dropped.empty());
    // Once the drag has left, the root window holds no files that a later drop could deliver
    // again.
    EXPECT_FALSE(root()->GetDropFiles());
}

TEST(OSWindowHandOver, TextIsReadWithinTheReceivedBytes)
{
    EXPECT_EQ(ToUtf8(OSWindow::HandOverText(std::string("velmora -x"))), "velmora -x") << "no NUL: bounded by the length";
    // The length of 12 is given because the literal has a NUL after five characters. The text ends
    // there, although more bytes were received.
    EXPECT_EQ(ToUtf8(OSWindow::HandOverText(std::string("first\0second", 12))), "first");
    EXPECT_EQ(ToUtf8(OSWindow::HandOverText(std::string())), "");
}


TEST_F(OSWindowTest, OneInvalidatedControlIsAllThatIsDrawnAndAnExposeDrawsNothing)
{
    OPEN_OR_SKIP(40, 40);
    ASSERT_TRUE(window->PaintIfInvalid());
    const std::vector<uint32_t> first = Shown();
    ASSERT_EQ(first.size(), size_t(kWidth * kHeight));
    EXPECT_EQ(At(first, 5, 5), kGrey);
    EXPECT_EQ(At(first, 30, 30), kRed);
    EXPECT_EQ(At(first, 170, 110), kBlue);
    Testing::WriteScreenshot(first, kWidth, kHeight, "main", "win-1");

    const int redPaints = red->paints, panelPaints = panel->paints;
    // Changing the colour marks nothing by itself. The Invalidate call, in the box's own
    // coordinates, is what makes the next paint draw it.
    blue->color = kGreen;
    blue->Invalidate({0, 0, 64, 64}, true);
    ASSERT_TRUE(window->PaintIfInvalid());
    EXPECT_EQ(red->paints, redPaints) << "the red box lies outside the dirty rectangle";
    const std::vector<uint32_t> partial = Shown();
    Testing::WriteScreenshot(partial, kWidth, kHeight, "partial", "win-1");
    EXPECT_EQ(At(partial, 170, 110), kGreen);
    EXPECT_EQ(At(partial, 30, 30), kRed);
    EXPECT_EQ(At(partial, 5, 5), kGrey);
    int changed = 0;
    for (size_t i = 0; i < first.size(); ++i)
        changed += first[i] != partial[i] ? 1 : 0;
    // The box is 64 × 64; 66 × 66 = 4356 allows a margin of one pixel on each side.
    EXPECT_LE(changed, 66 * 66) << "only about the blue box's pixels changed";

    const int all = panel->paints + red->paints + blue->paints;
    (void)panelPaints;
    // Nothing is invalid at this point. The window shows its last presented picture again, so no
    // paint count moves and the pixels stay the same.
    Send(WindowMessageKind::Expose);
    EXPECT_FALSE(window->PaintIfInvalid()) << "an expose is shown again from what was presented";
    EXPECT_EQ(panel->paints + red->paints + blue->paints, all);
    EXPECT_EQ(Shown(), partial);
}

// Through OpenGL (type 0) only the invalidated control is drawn too; the rest of the window keeps
// what the frame before showed, and an expose draws the whole window again (a swap keeps no
// back buffer).
TEST_F(OSWindowTest, OpenGLWindowRepaintsOnlyTheInvalidatedControl)
{
    // Type 0 is passed by hand because the skip macro opens the window with the default renderer
    // type.
    if (!Open(40, 300, 0))
        GTEST_SKIP() << "no display or no OpenGL for windows";
    ASSERT_TRUE(window->PaintIfInvalid());
    const std::vector<uint32_t> first = Shown();
    ASSERT_EQ(first.size(), size_t(kWidth * kHeight));
    EXPECT_EQ(At(first, 30, 30), kRed);
    EXPECT_EQ(At(first, 170, 110), kBlue);

    const int redPaints = red->paints;
    blue->color = kGreen;
    blue->Invalidate({0, 0, 64, 64}, true);
    ASSERT_TRUE(window->PaintIfInvalid());
    EXPECT_EQ(red->paints, redPaints) << "the red box lies outside the dirty rectangle";
    const std::vector<uint32_t> partial = Shown();
    EXPECT_EQ(At(partial, 170, 110), kGreen);
    EXPECT_EQ(At(partial, 30, 30), kRed);
    EXPECT_EQ(At(partial, 5, 5), kGrey);

    // Here the expose does lead to a paint: the red box is drawn again although it was not
    // invalidated, and the picture comes out as before.
    Send(WindowMessageKind::Expose);
    EXPECT_TRUE(window->PaintIfInvalid());
    EXPECT_GT(red->paints, redPaints);
    EXPECT_EQ(Shown(), partial);
}

TEST_F(OSWindowTest, WaitCursorSetsTheCursorAndPutsItBack)
{
    OPEN_OR_SKIP(1100, 300);
    void* arrow = Platform::GetSystemCursor(Platform::SystemCursor::Arrow);
    // Gives the window a known cursor, so that the last check can tell whether it was put back.
    window->SetCursor(arrow);
    {
        WaitCursor wait(WideString(u"Loading"));
        // Setting a cursor answers the one shown before: the wait cursor, then put back.
        void* shown = window->SetCursor(nullptr);
        window->SetCursor(shown);
        EXPECT_EQ(shown, Platform::GetSystemCursor(Platform::SystemCursor::Wait));
        EXPECT_EQ(GetNamedCursor(WideString(u"UI_CURSOR_WAIT")), Platform::GetSystemCursor(Platform::SystemCursor::Wait));
    }
    // Setting a cursor returns the previous one, so this sees what the wait cursor restored when
    // its block ended.
    EXPECT_EQ(window->SetCursor(arrow), arrow);
}

TEST_F(OSWindowTest, HandOverReachesOnCommandLine)
{
    OPEN_OR_SKIP(40, 560);
    KXTest::TempFolder folder;
    // The listener takes only a folder no other user can enter.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    KXTest::ScopedEnvironment environment;
    // Set before the lock is made, so that the socket path asked of it below belongs to the
    // temporary folder. The environment object must outlive both the lock and the listener.
    environment.Set("XDG_RUNTIME_DIR", folder.Path().string());
    const Platform::SingleInstanceLock lock("handover");
    const std::string socket = lock.GetSocketPath();
    auto listener = std::make_unique<Platform::HandOverListener>(lock);
    ASSERT_TRUE(listener->IsListening()) << listener->GetError();
    // The window takes over the listener, so the test can't ask it anything after this line.
    window->ListenForHandOver(std::move(listener));
    bool sent = false;
    // Sending runs on its own thread because this thread has to receive in the meantime. The flag
    // is read only after the join, so the two threads never touch it at the same time.
    std::thread sender([&] { sent = Platform::SendHandOver(socket, Platform::kHandOverCode, "velmora /tmp/x.syx"); });
    // Waits at most 200 × 10 ms, about two seconds of sleep, and stops as soon as a command line
    // has arrived, so a lost message fails the test instead of hanging it.
    for (int i = 0; i < 200 && app->commandLines.empty(); ++i) {
        window->ReceiveHandOver();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    sender.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(app->commandLines, (std::vector<std::string>{"velmora /tmp/x.syx"}));
}

TEST_F(OSWindowTest, MainWindowPlacementIsRestoredAndStored)
{
    // A first window starts the display; the main window comes after it.
    OPEN_OR_SKIP(40, 40);
    OSWindowRegistry::Get().DestroyAll();
    Platform::ScreenRect screen;
    ASSERT_TRUE(Platform::GetVirtualScreenRect(screen));
    RCPtr<LControlDescriptor> descriptor(new LControlDescriptor(WideString(u"Framework.Panel"), WideString(u"mainControl"),
                                                                WideString(), WideString()));
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
    // These four values are the fallback rectangle, seen only when no stored placement is applied.
    layout->xPosition.absOffset = 60;
    layout->yPosition.absOffset = 50;
    layout->xSize.absOffset = 400;
    layout->ySize.absOffset = 300;
    descriptor->SetLayout(layout);

    std::vector<uint8_t> saved;
    MainWindowSetup setup;
    setup.descriptor = ConstRCPtr<LControlDescriptor>(descriptor);
    // Writes into a local variable, so the window must be destroyed before the test returns and
    // that variable goes.
    setup.savePlacement = [&saved](const std::vector<uint8_t>& bytes) { saved = bytes; };
    // A placement on a monitor far to the right: the window comes back inside at its size.
    WindowPlacementRecord record;
    record.SetNormalRect({screen.x + screen.width + 500, 100, 420, 310});
    setup.storedPlacement = record.ToBytes();
    ASSERT_EQ(ApplicationWindows::CreateMainWindow(*app, 1, setup, window), S_OK);
    RectT<int32_t> placed = window->GetWindowRect();
    EXPECT_EQ(placed.width, 420);
    EXPECT_EQ(placed.height, 310);
    // The stored left edge lay 500 pixels past the screen. The window is moved left only until its
    // right edge meets the screen's, so x is the screen's right edge minus 420. The y of 100
    // already fits and stays.
    EXPECT_EQ(placed.x + placed.width, screen.x + screen.width);
    EXPECT_EQ(placed.y, 100);

    // Destroying the main window is what calls the saver; the bytes are checked right after it.
    window->DestroyWindow();
    ASSERT_EQ(saved.size(), 44u);
    const std::optional<WindowPlacementRecord> back = WindowPlacementRecord::FromBytes(saved);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->showState, ShowState::kNormal);
    EXPECT_EQ(back->left, placed.x);
    // The record stores edges and not a size, so the width is the difference of the two.
    EXPECT_EQ(back->right - back->left, 420);

    // 43 bytes are not applied: the layout's rectangle stays.
    setup.storedPlacement = std::vector<uint8_t>(saved.begin(), saved.end() - 1);
    // Clears away the destroyed first window before a second main window is made in its place.
    OSWindowRegistry::Get().DeleteDestroyedWindows();
    ASSERT_EQ(ApplicationWindows::CreateMainWindow(*app, 1, setup, window), S_OK);
    placed = window->GetWindowRect();
    EXPECT_EQ(placed.x, 60);
    EXPECT_EQ(placed.y, 50);
    EXPECT_EQ(placed.width, 400);
    // Destroyed while the saver's target still exists.
    window->DestroyWindow();
}
