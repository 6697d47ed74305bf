// The device view's view scale and zoom: the editor page scaled to the view's width for a design
// width of 1920, resizes applied once at the next idle call under the wait cursor, and the zoom
// commands that change the application's scale at once. The pictures show the editor at three
// zoom levels and in two window sizes.

#include "DeviceViewTestSupport.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "tests/support/JudgedPicture.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

void* const kWaitCursor = reinterpret_cast<void*>(0x5A17);
void* const kArrowCursor = reinterpret_cast<void*>(0xA770);

class DeviceViewScaleTest : public DeviceViewFixture {
protected:
    void SetUp() override
    {
        DeviceViewFixture::SetUp();
        app->cursors["UI_CURSOR_WAIT"] = kWaitCursor;
        app->cursors["UI_CURSOR_ARROW"] = kArrowCursor;
        ASSERT_NO_FATAL_FAILURE(MakeMainControl());
    }
    void TearDown() override
    {
        app->SetUIScale(1.0f);
        app->cursors.clear();
        DeviceViewFixture::TearDown();
    }
    float EditorScale() const { return view->GetEditorPanel()->GetOwnScaleFactor(); }
    void Command(const char16_t* name)
    {
        RCPtr<LNotification> notification;
        LNotification::Create(notification, name, ConstRCPtr<LRefCountedObject>());
        window->PostNotification(notification);
        window->ProcessQueue(false);
    }
    // The whole main control painted at the window's size.
    void ShootAt(int32_t width, int32_t height, const std::string& name)
    {
        window->SetWindowRect({0, 0, width, height});
        main->SetRect({0, 0, double(width), double(height)});
        view->OnIdle();
        window->RunPendingLayouts();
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
        std::filesystem::create_directories(std::filesystem::path(KXTest::BuildPaths::screenshotFolder) / "view-3");
        WriteJudgedPng(target->GetGraphics(), ScreenshotPath("view-3/" + name));
    }
};

TEST_F(DeviceViewScaleTest, TheViewScaleIsTheWidthOverTheDesignWidth)
{
    EXPECT_FLOAT_EQ(view->GetZoom()->GetViewScale(960), 0.5f);
    EXPECT_FLOAT_EQ(view->GetZoom()->GetViewScale(1920), 1.0f);
    // In the window, the page is scaled for the view's width from the start.
    EXPECT_FLOAT_EQ(EditorScale(), float(kWidth) / 1920.0f);
    EXPECT_EQ(view->GetIdleRequestCount(), 0);
}

TEST_F(DeviceViewScaleTest, SeveralResizesRescaleOnceAtTheNextIdleCallWithTheLastWidth)
{
    const float before = EditorScale();
    for (int32_t width : {800, 1000, 1440}) {
        view->SyncWindowRect(width, 700);
        EXPECT_EQ(view->GetIdleRequestCount(), 1);
    }
    EXPECT_FLOAT_EQ(EditorScale(), before) << "a resize only records the scale";
    services.cursors.clear();
    view->OnIdle();
    EXPECT_FLOAT_EQ(EditorScale(), 0.75f);
    EXPECT_EQ(view->GetIdleRequestCount(), 0);
    EXPECT_FALSE(view->GetZoom()->IsRescalePending());
    ASSERT_GE(services.cursors.size(), 2u);
    EXPECT_EQ(services.cursors.front(), kWaitCursor);
    EXPECT_EQ(services.cursors.back(), kArrowCursor);
    // Nothing is left to apply: a later idle call does not rescale again.
    view->GetEditorPanel()->SetScaleFactor(0.3);
    view->OnIdle();
    EXPECT_FLOAT_EQ(EditorScale(), 0.3f);
}

// Each resize lays the page out for its own width at the idle call that follows it, not only at the
// next resize: the page fills the view's width every time.
TEST_F(DeviceViewScaleTest, EachResizeLaysThePageOutForItsOwnWidthAtTheIdleCallAfterIt)
{
    for (const int32_t width : {1024, 1920, 1280, 1600}) {
        window->SetWindowRect({0, 0, width, 800});
        main->SetRect({0, 0, double(width), 800.0});
        view->OnIdle();
        window->RunPendingLayouts();
        const double viewWidth = view->GetVisualPartRect(-1).width;
        EXPECT_FLOAT_EQ(EditorScale(), float(viewWidth / 1920.0)) << width;
        EXPECT_NEAR(view->GetEditorPanel()->GetSize().x, viewWidth, 2.0) << "the page laid out at " << width;
    }
}

TEST_F(DeviceViewScaleTest, AZoomCommandSetsTheApplicationScaleAndRescalesAtOnce)
{
    struct Case {
        const char16_t* command;
        float scale;
    };
    for (const Case& row : {Case{u"NID_ZOOM_LEVEL_150_PERCENT_REQ", 1.5f}, Case{u"NID_ZOOM_LEVEL_50_PERCENT_REQ", 0.5f},
                            Case{u"NID_ZOOM_LEVEL_200_PERCENT_REQ", 2.0f}, Case{u"NID_ZOOM_LEVEL_100_PERCENT_REQ", 1.0f}}) {
        Command(row.command);
        EXPECT_FLOAT_EQ(app->GetUIScale(), row.scale) << Text8(WideString(row.command));
        EXPECT_FLOAT_EQ(EditorScale(), float(view->GetVisualPartRect(-1).width) / (row.scale * 1920.0f));
        EXPECT_EQ(view->GetIdleRequestCount(), 0);
    }
}

TEST_F(DeviceViewScaleTest, AZoomNameNotInTheTableChangesNothing)
{
    const float before = EditorScale();
    RCPtr<LNotification> notification;
    LNotification::Create(notification, u"NID_ZOOM_LEVEL_110_PERCENT_REQ", ConstRCPtr<LRefCountedObject>());
    EXPECT_EQ(view->GetZoom()->OnZoomLevelRequest(RCPtr<LNotificationDistributor>(window.Get()), notification), 1);
    EXPECT_FLOAT_EQ(app->GetUIScale(), 1.0f);
    EXPECT_FLOAT_EQ(EditorScale(), before);
}

// The zoom and the preset files are owners of their own: when the view goes, their commands go
// with it, and a command posted later reaches nothing of the view.
TEST_F(DeviceViewScaleTest, TheViewsOwnersLetGoOfTheirCommandsWithTheView)
{
    const RCPtr<LDeviceViewZoom> zoom = view->GetZoom();
    const RCPtr<LDeviceViewZirazoFiles> files = view->GetZirazoFiles();
    ASSERT_TRUE(zoom && files);
    EXPECT_GT(zoom->GetRegistrationCount(), 0);
    EXPECT_GT(files->GetRegistrationCount(), 0);
    LControl::SetRootWindow(RCPtr<LControl>(main.Get()), RCPtr<LRootWindow>());
    main->ReleaseInternalReferences();
    view = RCPtr<LDeviceView>();
    main = RCPtr<LMainControl>();
    EXPECT_EQ(zoom->GetRegistrationCount(), 0);
    EXPECT_EQ(files->GetRegistrationCount(), 0);
    Command(u"NID_ZOOM_LEVEL_150_PERCENT_REQ");
    EXPECT_FLOAT_EQ(app->GetUIScale(), 1.0f);
}

TEST_F(DeviceViewScaleTest, Pictures)
{
    ShootAt(1920, 1080, "window-1920x1080");
    EXPECT_FLOAT_EQ(EditorScale(), 1.0f);
    ShootAt(960, 540, "window-960x540");
    EXPECT_FLOAT_EQ(EditorScale(), 0.5f);
    struct Case {
        const char16_t* command;
        const char* file;
    };
    for (const Case& row : {Case{u"NID_ZOOM_LEVEL_50_PERCENT_REQ", "zoom-50"}, Case{u"NID_ZOOM_LEVEL_150_PERCENT_REQ", "zoom-150"},
                            Case{u"NID_ZOOM_LEVEL_100_PERCENT_REQ", "zoom-100"}}) {
        Command(row.command);
        ShootAt(1600, 900, row.file);
    }
}

} // namespace
} // namespace KX::Testing
