// Dialogs in real windows under Xvfb: made from a descriptor by name, shown modally over the main
// window, ended by a button, placed inside the owner; the screenshot std-3/dialog.png.

#include "BasicControlsTestSupport.h"
#include "DialogTestSupport.h"

#include "KXFramework/Application/ApplicationWindows.h"
#include "KXFramework/Application/WindowStyle.h"
#include "KXFramework/ControlBase/OSWindow.h"
#include "KXFramework/ControlBase/OSWindowRegistry.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Platform/Desktop.h"
#include "KXFramework/Platform/DrawingSurface.h"
#include "KXFramework/Platform/MessageLoop.h"
#include "KXFramework/Platform/ScreenReadBack.h"
#include "KXFramework/Platform/SurfaceWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace KX::Testing {
namespace {

constexpr int32_t kMainWidth = 400, kMainHeight = 300;

// Root windows by descriptor name, made as the application makes them.
class DialogWindowApp : public DialogApp {
public:
    DialogWindowApp() { GetControlFactory()->RegisterControlClass(WideString(LLabel::kSkinClassName), &LControl::Create<LLabel>); }
    HRESULT GetVirtualScreenRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) override
    {
        Platform::ScreenRect rect;
        Platform::GetVirtualScreenRect(rect);
        x = rect.x, y = rect.y, width = rect.width, height = rect.height;
        return S_OK;
    }
    HRESULT CreateRootWindowByName(const WideString& name, const RCPtr<LAppSkin>&, uint32_t options,
                                   RCPtr<LRootWindow>& window) override
    {
        const auto found = descriptors.find(ToUtf8(name));
        if (found == descriptors.end())
            return E_FAIL;
        window = ApplicationWindows::CreateRootWindow(*this, ConstRCPtr<LControlDescriptor>(found->second), options);
        return window ? S_OK : E_FAIL;
    }
    std::map<std::string, RCPtr<LControlDescriptor>> descriptors;
};

// Fourteen looks with the label centred, the hovered and pressed ones lighter and darker.
RCPtr<LookList> ButtonLooks()
{
    RCPtr<LookList> looks = LookList::Create();
    for (uint32_t index = 0; index < LButton::kLookCount; ++index) {
        const uint32_t state = index % 7;
        const uint32_t fill = state == LButton::kHover || state == LButton::kFocusedHover ? 0xFF6C7E96
                              : state == LButton::kPressed || state == LButton::kFocusedPressed ? 0xFF46546A
                              : 0xFF5A6A80;
        looks->Add(RCPtr<LLookDescriptor>(new LLookDescriptor(LLookDescriptorBase::GetAnonymousLook(
            LookTesting::ClientPart(fill), {}, LookTesting::CentredText(0xFFFFFFFF)))));
    }
    return looks;
}

RCPtr<LControlDescriptor> TextButton(const char16_t* name, const char16_t* label, double x, double y)
{
    return Described(kButtonClassName, name, FixedLayout(x, y, 80, 26), ButtonLooks(), Strings({{u"LABEL", label}}));
}

// A dialog of the size at (60, 40) of the main window with a line of text and Yes / No buttons.
RCPtr<LControlDescriptor> QuestionDialog(double width, double height)
{
    RCPtr<LControlDescriptor> dialog = Described(kDialogClassName, u"question", FixedLayout(60, 40, width, height),
                                                 TextLooks(0xFFE8E2D0, 0), Strings({{u"LABEL", u"Save changes?"}}));
    RCPtrArray<LControlDescriptor> children;
    children.Add(Described(LLabel::kSkinClassName, u"text", FixedLayout(16, 16, width - 32, 40), TextLooks(0xFFE8E2D0, 0xFF202020),
                           Strings({{u"LABEL", u"Keep the edited preset?"}})));
    children.Add(TextButton(u"buttonYes", u"Yes", width - 184, height - 42));
    children.Add(TextButton(u"buttonNo", u"No", width - 96, height - 42));
    dialog->GetSkinDescriptor()->SetSubControls(children);
    return dialog;
}

void WriteScreenshot(const std::vector<uint32_t>& pixels, int32_t width, int32_t height, const char* name)
{
    if (pixels.size() != size_t(width) * size_t(height))
        return;
    const std::filesystem::path folder = std::filesystem::path(KX_SCREENSHOT_DIR) / "std-3";
    std::filesystem::create_directories(folder);
    Platform::DrawingSurface image(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            image.SetPixel(x, y, 0xFF000000 | pixels[size_t(y) * size_t(width) + size_t(x)]);
    image.WritePng((folder / (std::string(name) + ".png")).string());
}

class DialogWindowTest : public ::testing::Test {
protected:
    // A shown main window with a grey panel; false without a display.
    bool Open(int32_t x, int32_t y)
    {
        OSWindow::CreateParams params;
        params.title = u"main window";
        params.style = MainWindowStyle(ConstRCPtr<LLayoutDescriptor>());
        params.rect = {x, y, kMainWidth, kMainHeight};
        window = OSWindow::New();
        if (!window->CreateEx(params)) {
            window->DestroyWindow();
            window = nullptr;
            return false;
        }
        if (Failed(window->InitRenderer(1)))
            return false;
        const RCPtr<LControl> panel = app->GetControlFactory()->CreateControl(
            Described(kPanelClassName, u"mainPanel", FixedLayout(0, 0, kMainWidth, kMainHeight), TextLooks(0xFF404448, 0)), {});
        window->GetRootWindow()->SetRootControl(panel);
        window->Show(ShowCommands::kShowNormal);
        Platform::ReadShownPixels(window->GetNativeHandle(), 0, 0, 1, 1);
        return true;
    }
    void TearDown() override
    {
        Platform::MessageLoop::SetPaintHandler([] {
            OSWindowRegistry::Get().DeleteDestroyedWindows();
            OSWindowRegistry::Get().PaintInvalidWindows();
        });
        OSWindowRegistry::Get().DestroyAll();
    }
    // Runs the dialog modally; once it has painted, step runs (and should end it).
    int32_t RunModal(const RCPtr<LDialog>& dialog, const std::function<void()>& step)
    {
        bool stepped = false;
        Platform::MessageLoop::SetPaintHandler([&] {
            OSWindowRegistry::Get().PaintInvalidWindows();
            if (stepped)
                return;
            stepped = true;
            step();
        });
        return dialog->ShowModal();
    }

    DialogWindowApp* app = new DialogWindowApp();
    RCPtr<LFrameworkApp> appHolder{app};
    OSWindow* window = nullptr;
};

#define OPEN_OR_SKIP(x, y)   \
    if (!Open(x, y))         \
        GTEST_SKIP() << "no display for windows";

TEST_F(DialogWindowTest, ShowModalReturnsTheResultEndDialogWasGiven)
{
    OPEN_OR_SKIP(40, 40);
    app->descriptors["question"] = QuestionDialog(280, 150);
    const RCPtr<LDialog> dialog = CreateSkinDialog(WideString(u"question"), true);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(ToUtf8(dialog->GetRootWindowRef()->GetTitle()), "Save changes?");
    const RCPtr<ClosingListener> listener(new ClosingListener(dialog));
    const int32_t result = RunModal(dialog, [&] {
        EXPECT_FALSE(window->IsWindowEnabled()) << "the owner takes no input meanwhile";
        EXPECT_EQ(LDialog::GetModalChild(*window->GetRootWindow()), dialog->GetRootWindowRef());
        const RectT<int32_t> owner = window->GetWindowRect();
        WriteScreenshot(Platform::ReadScreenPixels(window->GetNativeHandle(), owner.x, owner.y, kMainWidth, kMainHeight),
                        kMainWidth, kMainHeight, "dialog");
        dialog->GetChildControl(LControl::Text(u"buttonYes"))->OnLeftClick(LeftClickRelease());
    });
    EXPECT_EQ(result, DialogResults::kYes);
    EXPECT_EQ(listener->closed, 1);
    EXPECT_TRUE(window->IsWindowEnabled());
    EXPECT_EQ(app->GetRootWindowCount(), 1u) << "the dialog's window is gone";
}

TEST_F(DialogWindowTest, ADialogLargerThanTheMainWindowAlignsWithItsRightAndBottomEdges)
{
    OPEN_OR_SKIP(300, 200);
    app->descriptors["large"] = QuestionDialog(kMainWidth + 100, kMainHeight + 60);
    const RCPtr<LDialog> dialog = CreateSkinDialog(WideString(u"large"), false);
    ASSERT_TRUE(dialog);
    RectT<int32_t> placed{}, owner{};
    const int32_t result = RunModal(dialog, [&] {
        placed = dialog->GetRootWindowRef()->GetWindowRect();
        owner = window->GetRootWindow()->GetWindowRect();
        dialog->EndDialog(DialogResults::kNo);
    });
    EXPECT_EQ(result, DialogResults::kNo);
    EXPECT_EQ(placed.x + placed.width, owner.x + owner.width);
    EXPECT_EQ(placed.y + placed.height, owner.y + owner.height);
    EXPECT_LT(placed.x, owner.x) << "it reaches past the owner's left edge";
}

TEST_F(DialogWindowTest, ANameWithoutADialogDescriptorGivesNoDialog)
{
    OPEN_OR_SKIP(40, 400);
    EXPECT_FALSE(CreateSkinDialog(WideString(u"missing"), true));
    app->descriptors["panel"] = Described(kPanelClassName, u"panel", FixedLayout(10, 10, 100, 80), TextLooks(0xFF808080, 0));
    EXPECT_FALSE(CreateSkinDialog(WideString(u"panel"), true)) << "a window whose root control is no dialog";
    app->ProcessQueuedEvents(false);
    OSWindowRegistry::Get().DeleteDestroyedWindows();
    EXPECT_EQ(app->GetRootWindowCount(), 1u) << "and that window is closed again";
}

} // namespace
} // namespace KX::Testing
