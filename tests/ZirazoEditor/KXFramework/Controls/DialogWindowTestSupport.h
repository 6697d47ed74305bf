#pragma once
// A real main window under Xvfb for the dialog tests: an application that makes root windows from
// descriptors by name as the program does, a shown main window with a grey panel, and screenshots
// of the screen written under build/screenshots/std-3.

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
#include <functional>
#include <map>

namespace KX::Testing {

inline constexpr int32_t kMainWidth = 400, kMainHeight = 300;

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
inline RCPtr<LookList> ButtonLooks()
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

// Writes build/screenshots/<folder>/<name>.png.
inline void WriteScreenshot(const std::vector<uint32_t>& pixels, int32_t width, int32_t height, const char* name,
    const char* folderName = "std-3")
{
    if (pixels.size() != size_t(width) * size_t(height))
        return;
    const std::filesystem::path folder = std::filesystem::path(KX_SCREENSHOT_DIR) / folderName;
    std::filesystem::create_directories(folder);
    Platform::DrawingSurface image(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            image.SetPixel(x, y, 0xFF000000 | pixels[size_t(y) * size_t(width) + size_t(x)]);
    image.WritePng((folder / (std::string(name) + ".png")).string());
}

// A shown main window of the application with a grey panel; null without a display.
inline OSWindow* OpenMainWindow(LFrameworkApp& app, int32_t x, int32_t y)
{
    OSWindow::CreateParams params;
    params.title = u"main window";
    params.style = MainWindowStyle(ConstRCPtr<LLayoutDescriptor>());
    params.rect = {x, y, kMainWidth, kMainHeight};
    OSWindow* window = OSWindow::New();
    if (!window->CreateEx(params)) {
        window->DestroyWindow();
        return nullptr;
    }
    if (Failed(window->InitRenderer(1)))
        return nullptr;
    const RCPtr<LControl> panel = app.GetControlFactory()->CreateControl(
        Described(kPanelClassName, u"mainPanel", FixedLayout(0, 0, kMainWidth, kMainHeight), TextLooks(0xFF404448, 0)), {});
    window->GetRootWindow()->SetRootControl(panel);
    window->Show(ShowCommands::kShowNormal);
    Platform::ReadShownPixels(window->GetNativeHandle(), 0, 0, 1, 1);
    return window;
}

class MainWindowTest : public ::testing::Test {
protected:
    // A shown main window with a grey panel; false without a display.
    bool Open(int32_t x, int32_t y)
    {
        window = OpenMainWindow(*app, x, y);
        return window != nullptr;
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
    void TearDown() override
    {
        Platform::MessageLoop::SetPaintHandler([] {
            OSWindowRegistry::Get().DeleteDestroyedWindows();
            OSWindowRegistry::Get().PaintInvalidWindows();
        });
        OSWindowRegistry::Get().DestroyAll();
    }
    DialogWindowApp* app = new DialogWindowApp();
    RCPtr<LFrameworkApp> appHolder{app};
    OSWindow* window = nullptr;
};

#define OPEN_OR_SKIP(x, y)   \
    if (!Open(x, y))         \
        GTEST_SKIP() << "no display for windows";

} // namespace KX::Testing
