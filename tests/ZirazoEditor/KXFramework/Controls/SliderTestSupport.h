#pragma once
// A slider under test: a window whose mouse the test places, a plain top control in it, and
// sliders built through the factory from markers given as rectangles; the thumb's drag as the
// control base reports it through the thumb's own notifications.

#include "KnobTestSupport.h"

#include "KXFramework/Controls/Slider.h"

#include <optional>

namespace KX::Testing {

class SliderMouseWindow : public LRootWindow {
public:
    PointT<int32_t> GetMousePosition() const override { return mouse; }
    PointT<int32_t> mouse{0, 0};
};

class SliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const RCPtr<LControlFactory> factory = app->GetControlFactory();
        factory->RegisterControlClass(WideString(u"Framework.Slider"), &CreateControlInstance<LSlider>);
        factory->RegisterControlClass(WideString(u"ZirazoEditor.EditorSlider"), &CreateControlInstance<LSlider>);
        factory->RegisterControlClass(WideString(u"Test.Plain"), &CreateControlInstance<TestControl>);
        top = factory->CreateControl(Sized(Descriptor(u"Test.Plain", u"top", u"Test.Owner", u"Plain"), 0, 0, 400, 300), {});
        top->SetRect({0, 0, 400, 300});
        LControl::SetRootWindow(top, window);
    }
    void TearDown() override { LControl::SetRootWindow(top, {}); }

    static RCPtr<LControlDescriptor> Marker(const char16_t* name, RectT<double> rect)
    {
        return Sized(Descriptor(u"Test.Plain", name, u"Test.Owner", u"Plain"), rect.x, rect.y, rect.width, rect.height);
    }
    // The markers' rectangles in the slider (none: that marker is missing); the slider is 200 x 120
    // at (0, 0) with three solid looks (normal, focused, disabled).
    RCPtr<LControlDescriptor> SliderDescriptor(std::optional<RectT<double>> start, std::optional<RectT<double>> end,
        const char16_t* className = u"Framework.Slider")
    {
        const WideString name = WideString(u"slider") + WideString::FromInt(int32_t(top->GetChildCount()));
        RCPtr<LControlDescriptor> descriptor = Sized(Descriptor(className, name.GetConstBuffer(), u"Test.Owner", u"Plain"), 0, 0, 200, 120);
        descriptor->GetSkinDescriptor()->SetLookList(FrameLooks(3));
        RCPtrArray<LControlDescriptor> markers;
        if (start)
            markers.Add(Marker(u"thumbStart", *start));
        if (end)
            markers.Add(Marker(u"thumbEnd", *end));
        descriptor->GetSkinDescriptor()->SetSubControls(markers);
        return descriptor;
    }
    template <class T = LSlider>
    RCPtr<T> Make(const RCPtr<LControlDescriptor>& descriptor)
    {
        RCPtr<T> slider(dynamic_cast<T*>(app->GetControlFactory()->CreateControl(descriptor, top).Get()));
        EXPECT_TRUE(slider);
        if (slider)
            recorder->Listen(RCPtr<LControl>(slider.Get()));
        return slider;
    }
    // A horizontal track from x 0 to x 100 at y 10, thumb 20 x 10.
    RCPtr<LSlider> Horizontal() { return Make(SliderDescriptor(RectT<double>{0, 10, 20, 10}, RectT<double>{100, 10, 20, 10})); }

    static PointT<int32_t> ThumbAt(const LSlider& slider)
    {
        return {int32_t(slider.GetThumb()->GetPosition().x), int32_t(slider.GetThumb()->GetPosition().y)};
    }
    static void SendThumbNotification(const LSlider& slider, const WideChar* name, const ConstRCPtr<LRefCountedObject>& payload)
    {
        RCPtr<LNotification> notification;
        LNotification::Create(notification, name, payload);
        slider.GetThumb()->SendNotification(notification);
    }
    // Presses the thumb at a point of it and begins its drag.
    static void GrabThumb(const LSlider& slider, PointT<int32_t> inThumb)
    {
        const RCPtr<LConditionsParam> conditions(new LConditionsParam());
        conditions->m_previousConditions = int32_t(kPressed);
        conditions->m_currentConditions = int32_t(kDragging);
        const PointT<double> thumb = slider.GetThumb()->GetPosition();
        conditions->m_pressPosition = {thumb.x + inThumb.x, thumb.y + inThumb.y};
        SendThumbNotification(slider, NID_LEFT_DRAG_CONDITION_CHANGE, ConstRCPtr<LRefCountedObject>(conditions));
    }
    // The pointer at a point of the slider's client area, as the thumb sees it.
    static void MovePointer(const LSlider& slider, PointT<int32_t> inSlider)
    {
        const PointT<int32_t> thumb = ThumbAt(slider);
        SendThumbNotification(slider, NID_MOUSE_MOVE,
            ConstRCPtr<LRefCountedObject>(PointerAt(inSlider.x - thumb.x, inSlider.y - thumb.y)));
    }
    static void ReleaseThumb(const LSlider& slider)
    {
        const RCPtr<LConditionsParam> conditions(new LConditionsParam());
        conditions->m_previousConditions = int32_t(kDragging);
        conditions->m_currentConditions = int32_t(kIdle);
        SendThumbNotification(slider, NID_LEFT_DRAG_CONDITION_CHANGE, ConstRCPtr<LRefCountedObject>(conditions));
    }
    static void Click(LSlider& slider, PointT<int32_t> point)
    {
        slider.OnLeftClickHook(LMouseButtonParam::Create(MouseButtons::kLeft, point, 0, 0, 0, 0));
    }

    RCPtr<ValueTestApp> app{new ValueTestApp()};
    RCPtr<SliderMouseWindow> window{new SliderMouseWindow()};
    RCPtr<LControl> top;
    RCPtr<EventRecorder> recorder{new EventRecorder()};
};

} // namespace KX::Testing
