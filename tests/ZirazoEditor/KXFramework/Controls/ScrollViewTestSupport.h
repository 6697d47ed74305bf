#pragma once
// A scroll view as the skins build it: a corner docked at the bottom right whose size is the
// bar thickness, a vertical bar as wide as the corner and a horizontal bar as high as it (so
// sizing the corner shows and hides them), each bar with its step buttons, channel and thumb.

#include "ButtonTestSupport.h"

#include "KXFramework/Controls/ScrollView.h"

#include <gtest/gtest.h>

namespace KX::Testing {

// Exposes the stepped ranging that list boxes use.
class SteppedScrollView : public LScrollView {
public:
    static constexpr char16_t kClassName[] = u"Test.SteppedScrollView";
    SteppedScrollView(LControl* parent, const Text& name) : LScrollView(parent, name) {}
    using LScrollView::SetStepScroll;
};

inline constexpr double kBarThickness = 16;

struct AxisPlace {
    float anchor = 0.0f;
    float relPosition = 0.0f;
    double position = 0;
    int32_t sizeReference = kSizeSelf;
    const char16_t* sizeName = u"";
    float relSize = 0.0f;
    double size = 0;
};

inline RCPtr<LLayoutDescriptor> DockedLayout(const AxisPlace& x, const AxisPlace& y, bool docked, int32_t order)
{
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
    layout->layoutOrder = order;
    layout->xDocked = layout->yDocked = docked;
    layout->zOrder = docked ? 10 : 0;
    layout->xPosition = {x.anchor, kPositionParent, {}, x.relPosition, x.position};
    layout->yPosition = {y.anchor, kPositionParent, {}, y.relPosition, y.position};
    layout->xSize = {x.sizeReference, WideString(x.sizeName), x.relSize, x.size};
    layout->ySize = {y.sizeReference, WideString(y.sizeName), y.relSize, y.size};
    return layout;
}

inline RCPtr<LControlDescriptor> Part(const char16_t* className, const char16_t* name, const RCPtr<LLayoutDescriptor>& layout,
    std::initializer_list<RCPtr<LControlDescriptor>> children = {})
{
    RCPtr<LControlDescriptor> descriptor = Descriptor(className, name, u"", u"Plain");
    descriptor->SetLayout(layout);
    if (children.size() > 0) {
        RCPtrArray<LControlDescriptor> list;
        for (const RCPtr<LControlDescriptor>& child : children)
            list.Add(child);
        descriptor->GetSkinDescriptor()->SetSubControls(list);
    }
    return descriptor;
}

// A bar filling its own rectangle: hidden 0-size step buttons at its two ends (they give the axis),
// a channel over the whole bar and a 30-unit thumb.
inline RCPtr<LControlDescriptor> BarDescriptor(const char16_t* name, bool horizontal, const RCPtr<LLayoutDescriptor>& layout)
{
    const AxisPlace fill{0, 0, 0, kSizeParent, u"", 1.0f, 0};
    const AxisPlace atStart{};
    const AxisPlace atEnd{1.0f, 1.0f, 0};
    const AxisPlace thumbAlong{0, 0, 0, kSizeSelf, u"", 0, 30};
    return Part(kScrollBarClassName, name, layout,
        {Part(kButtonClassName, u"dec", DockedLayout(atStart, atStart, false, 0)),
            Part(kButtonClassName, u"inc", horizontal ? DockedLayout(atEnd, atStart, false, 1) : DockedLayout(atStart, atEnd, false, 1)),
            Part(kScrollChannelClassName, u"channel", DockedLayout(fill, fill, false, 2),
                {Part(kButtonClassName, u"thumb",
                    horizontal ? DockedLayout(thumbAlong, fill, false, 0) : DockedLayout(fill, thumbAlong, false, 0))})});
}

// The view at (0, 0) of its parent with the corner, the two bars and the given content children.
// barsDocked false gives bars and a corner that a skin left undocked.
inline RCPtr<LControlDescriptor> ScrollViewDescriptor(const char16_t* className, double width, double height,
    std::initializer_list<RCPtr<LControlDescriptor>> content = {}, bool withBars = true, bool barsDocked = true)
{
    const AxisPlace farEnd{1.0f, 1.0f, 0, kSizeSelf, u"", 0, kBarThickness};
    const AxisPlace alongX{0, 0, 0, kSizeParent, u"", 1.0f, 0};
    const AxisPlace acrossV{1.0f, 1.0f, 0, kSizeNamedWidth, u"corner", 1.0f, 0};
    const AxisPlace acrossH{1.0f, 1.0f, 0, kSizeNamedHeight, u"corner", 1.0f, 0};
    RCPtrArray<LControlDescriptor> children;
    if (withBars) {
        children.Add(Part(kPanelClassName, u"corner", DockedLayout(farEnd, farEnd, barsDocked, 100)));
        children.Add(BarDescriptor(u"vBar", false, DockedLayout(acrossV, alongX, barsDocked, 101)));
        children.Add(BarDescriptor(u"hBar", true, DockedLayout(alongX, acrossH, barsDocked, 102)));
    }
    for (const RCPtr<LControlDescriptor>& child : content)
        children.Add(child);
    RCPtr<LControlDescriptor> view = Descriptor(className, u"view", u"", u"Plain");
    view->SetLayout(PlacedLayout({0, 0, width, height}));
    view->GetSkinDescriptor()->SetSubControls(children);
    return view;
}

inline RCPtr<LControlDescriptor> ContentChild(const char16_t* name, Place place, int32_t order)
{
    RCPtr<LControlDescriptor> child = Part(kPanelClassName, name, PlacedLayout(place));
    child->GetLayout()->layoutOrder = order;
    return child;
}

// The application with the scroll views registered, a window and a top control holding the view.
class ScrollViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const RCPtr<LControlFactory>& factory = app->GetControlFactory();
        factory->RegisterControlClass(WideString(LScrollView::kSkinClassName), &LControl::Create<LScrollView>);
        factory->RegisterControlClass(WideString(SteppedScrollView::kClassName), &LControl::Create<SteppedScrollView>);
        ControlSpec spec;
        spec.name = u"top";
        spec.place = {0, 0, 640, 480};
        top = Create(*app, spec);
        top->SetRect({0, 0, 640, 480});
    }
    template <class T = LScrollView>
    RCPtr<T> MakeView(double width, double height, std::initializer_list<RCPtr<LControlDescriptor>> content = {},
        const char16_t* className = LScrollView::kSkinClassName, bool withBars = true, bool barsDocked = true)
    {
        // One view at a time: the top control refuses a second child of the same name.
        if (const RCPtr<LControl> previous = top->GetChildControl(WideString(u"view")))
            previous->AttachToParent(RCPtr<LControl>());
        const RCPtr<LControl> view =
            app->GetControlFactory()->CreateControl(ScrollViewDescriptor(className, width, height, content, withBars, barsDocked), top);
        return RCPtr<T>(dynamic_cast<T*>(view.Get()));
    }
    static bool Shown(const RCPtr<LScrollbar>& bar) { return LScrollView::IsBarShown(bar.Get()); }

    RCPtr<ClockedApp> app{new ClockedApp()};
    RCPtr<LControl> top;
};

} // namespace KX::Testing
