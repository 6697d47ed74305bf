/*
 * Drives a root window through fake OS services and checks what it hands on to them, to its
 * renderer and to the focus control. Invalidations are collected in a dirty region and passed to
 * the OS, layouts wait in a queue, and a close request waits for the key queue to be processed.
 * The fakes count calls, so tests also see when the window must stay silent or ask just once.
 * Windows built without services cover the fallback results. In each test the services are
 * declared before the window that uses their address.
 */
#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "tests/support/FakeWindowOSServices.h"
#include "tests/support/RecordingRenderer.h"

#include <gtest/gtest.h>

namespace KX::ControlTesting {
namespace {

// Accepts any edit command and records its number, so a test can see which requests arrived. It
// also serves as a plain control where editing plays no part.
class EditControl : public LControl {
public:
    EditControl() : LControl(nullptr, u"edit") {}
    bool CanPerformEdit(int32_t) override { return true; }
    int32_t PerformEdit(int32_t command) override
    {
        performed.push_back(command);
        return 0;
    }
    std::vector<int32_t> performed;
};

class BareApp : public LFrameworkApp {};

TEST(RootWindow, InvalidationsAreCutToTheClientArea)
{
    struct Case {
        RectT<int32_t> rect;
        bool added;
        PixelRect expected;
    };
    // The input is x, y, width and height, the expected cut left, top, right and bottom. The first
    // covers -10 to 10 and keeps 0 to 10. The second would reach 1030,770 and stops at the client
    // area's 1024,768. The third ends at -10 and the fourth starts at 2000, so nothing is left of
    // them.
    const Case cases[] = {
        {{-10, -10, 20, 20}, true, {0, 0, 10, 10}},
        {{1020, 760, 10, 10}, true, {1020, 760, 1024, 768}},
        {{-30, -30, 20, 20}, false, {}},
        {{2000, 10, 5, 5}, false, {}},
    };
    for (const Case& c : cases) {
        // New for each case, so the count of OS invalidations starts at zero.
        FakeWindowOSServices services;
        const RCPtr<LRootWindow> window(new LRootWindow(RCPtr<LRenderer>(), &services));
        window->Invalidate(c.rect);
        RectList region;
        window->TakeDirtyRegion(region);
        // Stops the test on a mismatch, before GetFirst is used on an empty region.
        ASSERT_EQ(region.IsEmpty(), !c.added);
        EXPECT_EQ(services.invalidatedRects.size(), c.added ? 1u : 0u) << "no OS invalidation for an empty cut";
        if (c.added) {
            EXPECT_EQ(region.GetFirst()->rect, c.expected);
        }
    }
}

TEST(RootWindow, APaintInsideAPaintInvalidatesAll)
{
    FakeWindowOSServices services;
    const RCPtr<KXTest::RecordingRenderer> renderer(new KXTest::RecordingRenderer());
    const RCPtr<LRootWindow> window(new LRootWindow(RCPtr<LRenderer>(renderer.Get()), &services));
    window->SetRootControl(RCPtr<LControl>(new EditControl()));
    RCPtr<LRenderContextInfo> context;
    renderer->InitRenderContextInfo({0, 0, 100, 100}, nullptr, true, context);
    renderer->RenderStart(context);
    // The open clip is what marks a paint as still running: Paint then draws nothing, returns
    // S_FALSE and asks for a full invalidation, so the area is painted later.
    renderer->PushClip();
    RectList region;
    region.AddRect(PixelRect{0, 0, 10, 10});
    // Forgets what setting the root control may have recorded, so the count below belongs to
    // Paint.
    services.ClearRecords();
    EXPECT_EQ(window->Paint(region), S_FALSE);
    EXPECT_EQ(services.invalidateAllCount, 1);
    renderer->PopClip();
    renderer->RenderFinish(context);
    window->SetRootControl({});
}

TEST(RootWindow, LayoutQueueKeepsOneEntryForTheSameLastControl)
{
    const RCPtr<LRootWindow> window(new LRootWindow());
    const RCPtr<LControl> a(new EditControl()), b(new EditControl());
    EXPECT_EQ(window->QueueLayout(nullptr), E_INVALIDARG);
    // The result is the length of the queue. A repeat of a is dropped while a is the last entry,
    // but after b it is queued again, giving 3. Two entries are then processed, and one remains
    // for RunPendingLayouts.
    EXPECT_EQ(window->QueueLayout(a.Get()), 1);
    EXPECT_EQ(window->QueueLayout(a.Get()), 1);
    EXPECT_EQ(window->QueueLayout(b.Get()), 2);
    EXPECT_EQ(window->QueueLayout(a.Get()), 3);
    EXPECT_EQ(window->ProcessLayoutQueue(2), 2u);
    EXPECT_EQ(window->RunPendingLayouts(), 1u);
}

TEST(RootWindow, ScaleFactorFollowsTheMonitorDpi)
{
    FakeWindowOSServices services;
    // The factor is the DPI divided by 96: 144 / 96 = 1.5. A window without services has no
    // monitor to ask and uses 1.0.
    services.dpiX = services.dpiY = 144;
    const RCPtr<LRootWindow> window(new LRootWindow(RCPtr<LRenderer>(), &services));
    EXPECT_DOUBLE_EQ(window->GetScaleFactor(), 1.5);
    EXPECT_DOUBLE_EQ(window->GetScaleFactor(), 1.5);
    EXPECT_EQ(services.dpiQueries, 1) << "asked once, then cached";
    const RCPtr<LRootWindow> detached(new LRootWindow());
    EXPECT_DOUBLE_EQ(detached->GetScaleFactor(), 1.0);
}

TEST(RootWindow, ACopyRequestReachesTheFocusControl)
{
    const RCPtr<BareApp> app(new BareApp());
    FakeWindowOSServices services;
    const RCPtr<LRootWindow> window(new LRootWindow(RCPtr<LRenderer>(), &services));
    app->AddRootWindow(window);
    const RCPtr<EditControl> edit(new EditControl());
    // The control is in no window tree. The focus reference alone has to lead the request from the
    // clipboard through the active window to it.
    window->SetFocusReference(RCPtr<LControl>(edit.Get()));
    EXPECT_EQ(app->GetClipboard()->ForwardEditRequest(2), 0);
    ASSERT_EQ(edit->performed.size(), 1u);
    EXPECT_EQ(edit->performed[0], 2);
    // The focus reference is still set, so the result 1 comes from the missing active window
    // alone.
    services.active = false;
    EXPECT_EQ(app->GetClipboard()->ForwardEditRequest(2), 1) << "no active root window";
    window->ClearFocusReference();
    app->RemoveRootWindow(window);
}

TEST(RootWindow, CloseRequestEndsTheModalLoopAtTheNextIdleStep)
{
    FakeWindowOSServices services;
    const RCPtr<LRootWindow> window(new LRootWindow(RCPtr<LRenderer>(), &services));
    // The request is just noted here. Processing the key queue then ends the modal loop with
    // result 0.
    window->OnCloseRequest();
    EXPECT_TRUE(services.endModalResults.empty());
    window->ProcessKeyQueue(false);
    ASSERT_EQ(services.endModalResults.size(), 1u);
    EXPECT_EQ(services.endModalResults[0], 0);
    const RCPtr<LRootWindow> detached(new LRootWindow());
    EXPECT_EQ(detached->EndModalLoop(1), E_FAIL);
}

} // namespace
} // namespace KX::ControlTesting
