#pragma once
// A log view under test: rows 20 high ("TextBox0000" as the skins give it, as wide as the client
// area, docked on y), a corner and bars 16 thick, the application's clocks standing still until
// the test moves them, and the panel inside a top control of a window whose mouse and buttons
// the test sets. Line k of a log reads "line k".

#include "ScrollViewTestSupport.h"
#include "TextBoxTestSupport.h"

#include "KXFramework/Controls/FiFoTextPanel.h"
#include "KXFramework/Notification/NotificationClient.h"

#include <string>
#include <vector>

namespace KX::Testing {

inline constexpr double kFifoRowHeight = 20;

// Both clocks of the application on one time line, in seconds.
class FiFoApp : public ClockedApp {
public:
    FiFoApp()
    {
        const RCPtr<LControlFactory>& factory = GetControlFactory();
        factory->RegisterControlClass(WideString(LTextBox::kSkinClassName), &LControl::Create<LTextBox>);
        factory->RegisterControlClass(WideString(kFiFoTextPanelClassName), &LControl::Create<LFiFoTextPanel>);
    }
    uint32_t GetTimeMs() override { return uint32_t(std::llround(now * 1000.0)); }
    void AdvanceMs(double ms) { now += ms / 1000.0; }
};

// The first row: text looks without a fill, so that the selection shows through.
inline RCPtr<LControlDescriptor> RowDescriptor(uint32_t textColour = 0xFF000000u)
{
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
    layout->tabStop = -1;
    layout->yDocked = true;
    layout->xPosition = {0.0f, kPositionClient, {}, 0.0f, 0.0};
    layout->yPosition = {0.0f, kPositionClient, {}, 0.0f, 0.0};
    layout->xSize = {kSizeClient, {}, 1.0f, 0.0};
    layout->ySize = {kSizeSelf, {}, 0.0f, kFifoRowHeight};
    RCPtr<LControlDescriptor> row = Part(LTextBox::kSkinClassName, LFiFoTextPanel::kFirstRowName, layout);
    row->GetSkinDescriptor()->SetLookList(TextBoxLooks(0x00000000u, textColour));
    return row;
}

// The panel with its bars and, unless told otherwise, its first row.
inline RCPtr<LControlDescriptor> FiFoPanelDescriptor(double width, double height, bool withRow = true,
    const char16_t* className = kFiFoTextPanelClassName)
{
    RCPtr<LControlDescriptor> panel = withRow ? ScrollViewDescriptor(className, width, height, {RowDescriptor()})
                                              : ScrollViewDescriptor(className, width, height);
    return panel;
}

// Every notification of one name that the panel sends.
class NotificationCounter : public LNotificationClient {
public:
    NotificationCounter(const RCPtr<LControl>& source, const WideChar* name)
    {
        RegisterNotification(RCPtr<LNotificationDistributor>(source.Get()), name, 0);
    }
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&) override { ++count; }
    int count = 0;

protected:
    ~NotificationCounter() override = default;
};

class FiFoTextPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        top = app->GetControlFactory()->CreateControl(
            Part(kPanelClassName, u"top", PlacedLayout({0, 0, 400, 600})), {});
        top->SetRect({0, 0, 400, 600});
        LControl::SetRootWindow(top, window);
    }
    void TearDown() override
    {
        if (panel)
            panel->Close();
        LControl::SetRootWindow(top, {});
    }

    // A panel of that size at the top left, its first row laid out; lines lines stored, capacity
    // slots in the ring, and refreshed once.
    RCPtr<LFiFoTextPanel> MakePanel(double width, double height, int32_t lines = 0, uint32_t capacity = 100)
    {
        if (panel)
            panel->Close();
        panel = RCPtr<LFiFoTextPanel>(dynamic_cast<LFiFoTextPanel*>(
            app->GetControlFactory()->CreateControl(FiFoPanelDescriptor(width, height), top).Get()));
        EXPECT_TRUE(panel);
        panel->SetCapacity(capacity);
        AddLines(0, lines);
        Refresh();
        return panel;
    }
    void AddLines(int32_t first, int32_t count)
    {
        for (int32_t line = first; line < first + count; ++line)
            panel->AddLine(WideString(u"line ") + WideString::FromInt(line));
    }
    // An idle pass long after the last change: the rows show the lines.
    void Refresh()
    {
        app->AdvanceMs(1000);
        panel->OnIdle();
    }
    // The row texts from the top row down to row 0.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> texts;
        const RCPtrArray<LTextBox>& rows = panel->GetRows();
        for (uint32_t index = rows.GetCount(); index-- > 0;)
            texts.push_back(Narrow((*rows.GetAt(index))->GetText()));
        return texts;
    }
    std::vector<uint32_t> Selection() const
    {
        const Array<uint32_t>& selection = panel->GetSelection();
        return std::vector<uint32_t>(selection.GetData(), selection.GetData() + selection.GetCount());
    }
    // The pointer at (x, y) of the panel.
    void PointAt(int32_t x, int32_t y)
    {
        const PointT<double> origin = panel->GetRootPosition();
        window->mouse = {int32_t(origin.x) + x, int32_t(origin.y) + y};
    }
    void Press(int32_t y, int32_t modifiers = 0, int32_t doubleClick = 0)
    {
        PointAt(20, y);
        services.mouseButtons = MouseButtons::kLeft;
        panel->OnMouseDown(LMouseButtonParam::Create(MouseButtons::kLeft, {20, y}, modifiers, doubleClick, MouseButtons::kLeft, 0));
    }
    void MoveTo(int32_t y, int32_t modifiers = 0)
    {
        PointAt(30, y);
        panel->OnMouseMove(LPointWithModifiersParam::Create({30, y}, modifiers, 0));
    }
    void Release(int32_t y)
    {
        services.mouseButtons = 0;
        panel->OnMouseUp(LMouseButtonParam::Create(MouseButtons::kLeft, {30, y}, 0, 0, 0, 0));
    }
    void Click(int32_t y, int32_t modifiers = 0, int32_t doubleClick = 0)
    {
        Press(y, modifiers, doubleClick);
        Release(y);
    }
    static std::string ClipboardText()
    {
        const RCPtr<LRefCountedObject> contents = LFrameworkApp::GetFrameworkApp()->GetClipboard()->GetText();
        return contents ? Narrow(contents->ToString()) : std::string("<none>");
    }

    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<FiFoApp> app{new FiFoApp()};
    KX::ControlTesting::FakeWindowOSServices services;
    RCPtr<TextBoxWindow> window{new TextBoxWindow(&services)};
    RCPtr<LControl> top;
    RCPtr<LFiFoTextPanel> panel;
};

} // namespace KX::Testing
