// The shipped vertical scroll bar paged through a window's input: a press on the channel below
// the thumb pages at once, again after 0.4 s and then every 0.2 s while the pointer stays below
// the thumb; above the thumb the count stands still (that time is not counted); the release ends it and the channel shows
// its plain look again.

#include "ShippedSkins.h"

#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "tests/support/FakeWindowOSServices.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

TEST(ScrollbarPaging, APressOnTheChannelPagesRepeatsPausesAboveTheThumbAndEndsAtTheRelease)
{
    const RCPtr<ClockedApp> app(new ClockedApp());
    ShippedSkins skins;
    ASSERT_TRUE(skins.Load());
    KX::ControlTesting::FakeWindowOSServices services;
    services.client = {0, 0, 100, 240};
    const RCPtr<LRootWindow> window(new LRootWindow(RCPtr<LRenderer>(), &services));
    ControlSpec spec;
    spec.name = u"top";
    spec.place = {0, 0, 100, 240};
    const RCPtr<LControl> top = Create(*app, spec);
    window->SetRootControl(top);
    top->SetRect({0, 0, 100, 240});
    // A 17 x 200 bar: its step buttons are hidden, so the channel is the bar's whole length.
    const RCPtr<LControl> made = app->GetControlFactory()->CreateControl(
        skins.Descriptor(kScrollBarClassName, u"vBar", u"vBar", {0, 0, 17, 200}), top);
    const RCPtr<LScrollbar> bar(dynamic_cast<LScrollbar*>(made.Get()));
    ASSERT_TRUE(bar && bar->GetThumb() && bar->GetChannel());
    ASSERT_EQ(bar->GetChannelEnd(), 200.0);
    bar->m_thumbProportion = 0.25;
    bar->UpdateThumbSize();
    ASSERT_EQ(bar->GetThumbLength(), 50.0);
    LControl& channel = *bar->GetChannel().Get();
    const RCPtr<NotificationLog> log = MakeLog();
    log->Watch(RCPtr<LControl>(bar.Get()), {NID_VALUE_CHANGE});

    auto moveTo = [&](PointT<int32_t> point) {
        services.mouse = point;
        window->OnMouseMove(point, 0);
    };
    auto idleAt = [&](double now) {
        app->now = now;
        bar->OnIdle();
        return bar->GetNormalizedValue();
    };

    app->now = 10.0;
    moveTo({8, 190});
    ASSERT_EQ(window->GetHoverControl().Get(), &channel);
    services.mouseButtons = MouseButtons::kLeft;
    window->OnMouseButton(MouseButtonKinds::kDown, MouseButtons::kLeft, 0, {8, 190});
    EXPECT_EQ(bar->GetPagingZone(), 2);
    EXPECT_DOUBLE_EQ(bar->GetNormalizedValue(), 0.2) << "one page at the press";
    EXPECT_EQ(log->entries.size(), 1u);
    EXPECT_EQ(channel.GetLookWeight(1), 1.0f) << "the paging look below the thumb";
    EXPECT_EQ(bar->GetIdleRequestCount(), 1);

    EXPECT_DOUBLE_EQ(idleAt(10.39), 0.2);
    EXPECT_DOUBLE_EQ(idleAt(10.41), 0.4) << "after 0.4 s";
    EXPECT_DOUBLE_EQ(idleAt(10.55), 0.4);
    EXPECT_DOUBLE_EQ(idleAt(10.62), 0.6) << "then every 0.2 s";

    // The thumb now covers 90 to 140: above it the count stands still.
    app->now = 10.7;
    moveTo({8, 40});
    EXPECT_DOUBLE_EQ(idleAt(10.9), 0.6) << "paused while the pointer is above the thumb";
    EXPECT_DOUBLE_EQ(idleAt(11.4), 0.6);
    app->now = 11.5;
    moveTo({8, 190});
    EXPECT_DOUBLE_EQ(idleAt(11.5), 0.6) << "the time above the thumb did not count";
    EXPECT_DOUBLE_EQ(idleAt(11.61), 0.8) << "0.2 s of counting since the last step";
    EXPECT_DOUBLE_EQ(idleAt(11.75), 0.8);
    EXPECT_DOUBLE_EQ(idleAt(11.82), 1.0);
    EXPECT_DOUBLE_EQ(idleAt(12.1), 1.0) << "clamped at the end";

    services.mouseButtons = 0;
    window->OnMouseButton(MouseButtonKinds::kUp, MouseButtons::kLeft, 0, {8, 190});
    EXPECT_EQ(bar->GetPagingZone(), 0);
    EXPECT_EQ(bar->GetIdleRequestCount(), 0) << "the release ends the repeat";
    EXPECT_EQ(channel.GetLookWeight(1), 0.0f) << "the plain channel again";
    EXPECT_EQ(channel.GetLookWeight(0), 1.0f);
    const size_t changes = log->entries.size();
    EXPECT_DOUBLE_EQ(idleAt(13.0), 1.0);
    EXPECT_EQ(log->entries.size(), changes);
    window->SetRootControl(RCPtr<LControl>());
    window->ReleaseInternalReferences();
}

} // namespace
} // namespace KX::Testing
