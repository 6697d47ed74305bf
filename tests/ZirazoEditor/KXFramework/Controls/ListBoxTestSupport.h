#pragma once
// Fixtures for the list box, its rows, the drop-down control and the combo box: the classes
// registered with the factory, a list descriptor as the skins build it (corner, both bars and a
// "templateItem" with the 14 row looks), a combo box holding such a list, and a window without an
// OS window whose mouse, buttons and client size the test sets.

#include "BasicControlsTestSupport.h"
#include "ScrollViewTestSupport.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/Controls/List/CheckedListBoxItem.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/Controls/List/ListBox.h"
#include "KXFramework/Controls/List/ListBoxItem.h"
#include "KXFramework/Controls/TextBox.h"
#include "KXFramework/ObjectBase/Holder.h"
#include "tests/support/FakeWindowOSServices.h"
#include "tests/support/ScopedApplicationRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KX::Testing {

inline constexpr double kRowHeight = 14;

inline void RegisterListClasses(LControlFactory& factory)
{
    for (const char16_t* name : LListBox::kSkinClassNames)
        factory.RegisterControlClass(WideString(name), &LControl::Create<LListBox>);
    for (const char16_t* name : LListBoxItem::kSkinClassNames)
        factory.RegisterControlClass(WideString(name), &LControl::Create<LListBoxItem>);
    for (const char16_t* name : LCheckedListBoxItem::kSkinClassNames)
        factory.RegisterControlClass(WideString(name), &LControl::Create<LCheckedListBoxItem>);
    for (const char16_t* name : LComboBox::kSkinClassNames)
        factory.RegisterControlClass(WideString(name), &LControl::Create<LComboBox>);
    factory.RegisterControlClass(WideString(LTextBox::kSkinClassName), &LControl::Create<LTextBox>);
}

// The row colours of the 14 looks: unselected greys, alternates blue-grey, selected accent.
inline uint32_t RowFill(int32_t look)
{
    static const uint32_t fills[LListBoxItem::kLookCount] = {0xFF24272Cu, 0xFF30343Bu, 0xFF1A1C20u, 0xFF26303Cu,
        0xFF313E4Eu, 0xFF1B2430u, 0xFF1E1F22u, 0xFF3D6FBFu, 0xFF4E82D4u, 0xFF2E5A9Eu, 0xFF5A64B8u, 0xFF6B75CCu,
        0xFF474F99u, 0xFF3A3D44u};
    return fills[look];
}

inline uint32_t RowTextColour(int32_t look)
{
    return look == LListBoxItem::kUnselectedDisabled || look == LListBoxItem::kSelectedDisabled ? 0xFF6A6E75u : 0xFFE8EAEDu;
}

// The text starts textLeft in from the row's left edge.
inline RCPtr<LookList> RowLooks(int32_t textLeft = 6)
{
    RCPtr<LookList> looks = LookList::Create();
    for (int32_t look = 0; look < LListBoxItem::kLookCount; ++look) {
        const ConstRCPtr<LLookTextDescriptor> text = LookTesting::Text(LookTesting::Axis(0, textLeft, 1, -4, 0.0f),
            LookTesting::Axis(0, 0, 1, 0, 0.5f), LookTesting::ColorPart(RowTextColour(look)));
        looks->Add(RCPtr<LLookDescriptor>(new LLookDescriptor(
            LLookDescriptorBase::GetAnonymousLook(LookTesting::ClientPart(RowFill(look)), {}, text))));
    }
    return looks;
}

// A row as wide as the client area less the vertical bar, kRowHeight high.
inline RCPtr<LControlDescriptor> TemplateItem(const char16_t* className = u"Framework.ListBoxItem",
    std::initializer_list<RCPtr<LControlDescriptor>> children = {}, double height = kRowHeight)
{
    RCPtr<LLayoutDescriptor> layout = Layout(50);
    layout->xPosition = {0.0f, kPositionClient, {}, 0.0f, 0.0};
    layout->yPosition = {0.0f, kPositionClient, {}, 0.0f, 0.0};
    layout->xSize = {kSizeClient, {}, 1.0f, -kBarThickness};
    layout->ySize = {kSizeSelf, {}, 0.0f, height};
    RCPtr<LControlDescriptor> item = Described(className, u"templateItem", layout, RowLooks());
    if (children.size() > 0)
        WithChildren(item, children);
    return item;
}

inline RCPtr<LControlDescriptor> ListDescriptor(const char16_t* name, Place place, const RCPtr<LStringTable>& table = {},
    const RCPtr<LControlDescriptor>& templateItem = TemplateItem(), const char16_t* className = LListBox::kSkinClassName)
{
    const AxisPlace farEnd{1.0f, 1.0f, 0, kSizeSelf, u"", 0, kBarThickness};
    const AxisPlace alongX{0, 0, 0, kSizeParent, u"", 1.0f, 0};
    const AxisPlace acrossV{1.0f, 1.0f, 0, kSizeNamedWidth, u"corner", 1.0f, 0};
    const AxisPlace acrossH{1.0f, 1.0f, 0, kSizeNamedHeight, u"corner", 1.0f, 0};
    RCPtr<LControlDescriptor> list = Descriptor(className, name, u"Test.Owner", u"Plain");
    list->SetLayout(FixedLayout(place.x, place.y, place.width, place.height, 1));
    list->GetLayout()->tabStop = 1;
    RCPtrArray<LControlDescriptor> children;
    children.Add(Part(kPanelClassName, u"corner", DockedLayout(farEnd, farEnd, true, 100)));
    children.Add(BarDescriptor(u"vBar", false, DockedLayout(acrossV, alongX, true, 101)));
    children.Add(BarDescriptor(u"hBar", true, DockedLayout(alongX, acrossH, true, 102)));
    if (templateItem)
        children.Add(templateItem);
    list->GetSkinDescriptor()->SetSubControls(children);
    if (table)
        list->SetStringTable(table);
    return list;
}

inline std::vector<WideString> NumberedTexts(int32_t count, const char16_t* prefix = u"Item ")
{
    std::vector<WideString> texts;
    texts.reserve(size_t(count));
    for (int32_t index = 0; index < count; ++index)
        texts.push_back(WideString(prefix) + WideString::Format(u"%d", index));
    return texts;
}

// The application with the list classes, a window on the fake OS services, and its root control
// "main" holding whatever the test adds.
class ListWindowFixture : public ::testing::Test {
protected:
    // Rows measure one line of text and the pixel a look adds to it.
    ListWindowFixture() { renderer.renderer->lineHeight = int32_t(kRowHeight) - 1; }
    void Build(std::initializer_list<RCPtr<LControlDescriptor>> controls, Place mainPlace = {0, 0, 400, 300})
    {
        RegisterListClasses(*app->GetControlFactory());
        RCPtr<LControlDescriptor> main = Described(kPanelClassName, u"main",
            FixedLayout(0, 0, mainPlace.width, mainPlace.height), TextLooks(0xFF15171Au, 0));
        WithChildren(main, controls);
        app->GetControlFactory()->SetApplicationDescriptor(Application({AppSkin(u"Velmora", {main})}));
        app->GetControlFactory()->SetCurrentSkin(0);
        services.client = {0, 0, int32_t(mainPlace.width), int32_t(mainPlace.height)};
        window->CreateRootControl(WideString(u"main"));
        main_ = window->GetRootControl();
        main_->SetRect({0, 0, mainPlace.width, mainPlace.height});
    }
    void TearDown() override
    {
        if (window)
            window->SetRootControl(RCPtr<LControl>());
    }
    template <class T>
    RCPtr<T> Child(const char16_t* name) const
    {
        return RCPtr<T>(dynamic_cast<T*>(main_->GetChildControl(WideString(name)).Get()));
    }
    // A press and release of the left button at a window point, as the OS window gives them.
    void Press(PointT<int32_t> point, int32_t button = 1, int32_t modifiers = 0)
    {
        services.mouse = point;
        window->OnMouseMove(point, modifiers);
        services.mouseButtons = uint32_t(button);
        window->OnMouseButton(MouseButtonKinds::kDown, button, modifiers, point);
    }
    void Release(PointT<int32_t> point, int32_t button = 1, int32_t modifiers = 0)
    {
        services.mouse = point;
        services.mouseButtons = 0;
        window->OnMouseButton(MouseButtonKinds::kUp, button, modifiers, point);
    }
    void Click(PointT<int32_t> point, int32_t button = 1, int32_t modifiers = 0)
    {
        Press(point, button, modifiers);
        Release(point, button, modifiers);
    }
    void Key(uint32_t code)
    {
        KeyCode key;
        key.code = code;
        window->DispatchKey(RCPtr<LKeyParam>(new LKeyParam(key, 1)));
    }

    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<ClockedApp> app{new ClockedApp()};
    KX::ControlTesting::FakeWindowOSServices services;
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(), &services)};
    RCPtr<LControl> main_;
};

// The names and the item-index payloads a list sends, in order.
class ListLog : public LNotificationClient {
public:
    void Watch(const RCPtr<LControl>& source)
    {
        for (const WideChar* name : {NID_SELECTION_CHANGE, NID_ITEM_ACTIVATED, NID_ITEM_DOUBLE_CLICKED,
                 NID_ITEM_RIGHT_CLICK, NID_ITEM_EDITED, NID_DROPDOWN_OPENING})
            RegisterNotification(RCPtr<LNotificationDistributor>(source.Get()), name, 0);
    }
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        std::string entry = Narrow(WideString(notification->GetName().GetConstBuffer()));
        if (const auto* index = dynamic_cast<const LHolder<int>*>(notification->GetPayload().Get()))
            entry += " " + std::to_string(**index);
        entries.push_back(entry);
    }
    std::vector<std::string> entries;

protected:
    ~ListLog() override = default;
};

inline RCPtr<ListLog> MakeListLog(const RCPtr<LControl>& source)
{
    RCPtr<ListLog> log(new ListLog());
    log->Watch(source);
    return log;
}

} // namespace KX::Testing
