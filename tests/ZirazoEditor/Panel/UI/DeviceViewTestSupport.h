#pragma once
// The main control as the program makes it: the shipped descriptor's "mainControl" in a window of
// the GDI renderer, with its device view and the panels below it. Shoot paints the window into
// build/screenshots/<folder>/<name>.png. DeviceViewOverMidi adds the real engine on the loopback
// with the simulated instrument, and makes the main control once the engine is connected.

#include "EditorPanelsTestSupport.h"
#include "PanelsOverMidiTestSupport.h"

#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/Controls/Menu/ComboMenu.h"
#include "KXFramework/Controls/Menu/PopupMenu.h"
#include "KXFramework/Renderer/Gdi/GDIRenderer.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "Panel/UI/DeviceView.h"
#include "Panel/UI/EditorPanel.h"
#include "Panel/UI/DriverCommon/MainControl.h"
#include "Panel/UI/ZirazoMenu.h"
#include "tests/support/FakeWindowOSServices.h"
#include "tests/support/Screenshot.h"
#include "tests/support/JudgedPicture.h"
#include "tests/support/BuildPaths.h"

#include <filesystem>
#include <string>
#include <vector>

namespace KX::Testing {

// What was posted on the application center under one name, in order.
class PostedOnCenter : public LNotificationClient {
public:
    static RCPtr<PostedOnCenter> Create(const WideChar* name)
    {
        RCPtr<PostedOnCenter> recorder(new PostedOnCenter());
        recorder->m_name = name;
        recorder->RegisterNotification(RCPtr<LNotificationDistributor>(KXTest::TestRootControl::ApplicationCenter().Get()), name);
        return recorder;
    }
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        payloads.push_back(notification->GetPayload());
    }
    template <class Record>
    std::vector<Record> Take()
    {
        std::vector<Record> taken;
        for (const auto& payload : payloads)
            if (const auto* record = dynamic_cast<const VX21Payload<Record>*>(payload.Get()))
                taken.push_back(*record);
        payloads.clear();
        return taken;
    }
    void Stop() { UnregisterNotification(RCPtr<LNotificationDistributor>(KXTest::TestRootControl::ApplicationCenter().Get()), m_name); }
    std::vector<ConstRCPtr<LRefCountedObject>> payloads;

private:
    const WideChar* m_name = nullptr;
};

class DeviceViewFixture : public EditorPanelsFixture {
protected:
    static constexpr int32_t kWidth = 1280;
    static constexpr int32_t kHeight = 800;

    void SetUp() override
    {
        EditorPanelsFixture::SetUp();
        SetApplicationRendererSource([gdi = gdi] { return RCPtr<LRenderer>(gdi.Get()); });
        window->SetWindowRect({0, 0, width, height});
    }
    // The window's size for a main control made after this call.
    void SizeWindow(int32_t w, int32_t h)
    {
        width = w;
        height = h;
        window->SetWindowRect({0, 0, width, height});
    }
    void TearDown() override
    {
        if (main) {
            window->SetRootControl(RCPtr<LControl>());
            main->ReleaseInternalReferences();
        }
        view = RCPtr<LDeviceView>();
        main = RCPtr<LMainControl>();
        EditorPanelsFixture::TearDown();
    }
    // The main control of the shipped descriptor as the program makes it: the root control of
    // the window, laid out at the window's size.
    void MakeMainControl()
    {
        ASSERT_EQ(window->CreateRootControl(WideString(u"mainControl")), S_OK);
        main = RCPtr<LMainControl>(dynamic_cast<LMainControl*>(window->GetRootControl().Get()));
        ASSERT_TRUE(main) << "the main control";
        main->SetRect({0, 0, double(width), double(height)});
        view = main->GetDeviceView();
        ASSERT_TRUE(view) << "its device view";
    }
    template <class C = LControl>
    RCPtr<C> Child(const LControl& parent, const char16_t* name) const
    {
        return RCPtr<C>(dynamic_cast<C*>(parent.GetChildControl(WideString(name)).Get()));
    }
    RCPtr<LControl> TopPanel() const { return Child(*view, u"topPanel"); }
    RCPtr<LPopupMenu> PresetMenu() const
    {
        const RCPtr<LComboMenu> combo = Child<LComboMenu>(*TopPanel(), u"comboMenu");
        return combo ? combo->GetPopupMenu() : RCPtr<LPopupMenu>();
    }
    // The preset item of the menu the popup shows: in "Send Zirazo To" (send) or "Receive
    // Zirazo From", bank and slot counted from 1; chosen as the popup posts it on the window.
    void ChooseFromPresetMenu(bool send, uint32_t bank, uint32_t slot)
    {
        const RCPtr<LMenuDescriptor>& menu = PresetMenu()->GetMenuDescriptor();
        const RCPtr<LMenuItemDescriptor> submenu = menu->GetItem(send ? 1 : 2);
        const RCPtr<LMenuItemDescriptor> bankMenu = submenu->GetItem((send ? kSendMenuLeadingItems : 0) + bank - 1);
        Activate(RCPtr<LMenuDescriptor>(bankMenu.Get()), int32_t(slot - 1), bankMenu->GetItem(slot - 1)->GetNotificationName());
    }
    // "Save To Current Zirazo Slot", chosen in "Send Zirazo To" itself.
    void ChooseSaveToCurrentSlot()
    {
        const RCPtr<LMenuItemDescriptor> send = PresetMenu()->GetMenuDescriptor()->GetItem(1);
        Activate(RCPtr<LMenuDescriptor>(send.Get()), 0, send->GetItem(0)->GetNotificationName());
    }
    void Activate(const RCPtr<LMenuDescriptor>& chosenIn, int32_t index, const WideString& name)
    {
        RCPtr<LNotification> notification;
        LNotification::Create(notification, name.GetConstBuffer(),
            ConstRCPtr<LRefCountedObject>(LMenuActivationParam::Create(chosenIn, index)));
        window->PostNotification(notification);
        window->ProcessQueue(false);
    }
    void Shoot(const std::string& folder, const std::string& name)
    {
        std::filesystem::create_directories(std::filesystem::path(KXTest::BuildPaths::screenshotFolder) / folder);
        main->SetRect({0, 0, double(width), double(height)});
        SizeLooks(*main);
        RCPtr<LRenderContextInfo> context;
        gdi->InitRenderContextInfo({0, 0, width, height}, nullptr, true, context);
        auto* target = static_cast<LGDIRenderContextInfo*>(context.Get());
        gdi->RenderStart(context);
        gdi->FillRect({0, 0, width, height}, ColorF().SetARGB(0xFF000000u), false);
        RectList dirty;
        dirty.AddRect(PixelRect{0, 0, width, height});
        window->PaintTree(*main, dirty, false);
        gdi->RenderFinish(context);
        WriteJudgedPng(target->GetGraphics(), ScreenshotPath(folder + "/" + name));
    }

    RCPtr<LGDIRenderer> gdi{new LGDIRenderer()};
    KX::ControlTesting::FakeWindowOSServices services;
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(gdi.Get()), &services)};
    RCPtr<LMainControl> main;
    RCPtr<LDeviceView> view;
    int32_t width = kWidth;
    int32_t height = kHeight;
};

class DeviceViewOverMidi : public PanelsOverMidi<DeviceViewFixture> {
protected:
    void MakeViews() override { MakeMainControl(); }
};

} // namespace KX::Testing
