#pragma once
// A real main window under Xvfb for the dialog tests: an application that makes root windows from
// descriptors by name as the program does, and a shown main window with a grey panel.

#include "BasicControlsTestSupport.h"
#include "DialogTestSupport.h"

#include "KXFramework/Application/ApplicationWindows.h"
#include "KXFramework/ControlBase/Windowing/WindowStyle.h"
#include "KXFramework/ControlBase/Windowing/OSWindow.h"
#include "KXFramework/ControlBase/Windowing/OSWindowRegistry.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Platform/Windows/Desktop.h"
#include "KXFramework/Platform/Drawing/DrawingSurface.h"
#include "KXFramework/Platform/Windows/MessageLoop.h"
#include "KXFramework/Platform/Windows/SurfaceWindow.h"
#include "tests/support/WindowScreenshot.h"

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
