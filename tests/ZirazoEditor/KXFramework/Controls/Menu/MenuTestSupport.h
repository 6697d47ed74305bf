#pragma once
// Fixtures for the popup menu, the combo menu and the main menu: the classes registered with the
// factory, a popup descriptor as the skins build it (corner, bars, a "templateItem" menu row with
// its "checkBox" and "hotKeyLabel"), combo menus holding such a popup, and a window on the fake OS
// services whose millisecond clock, mouse and buttons the test drives.

#include "../ListBoxTestSupport.h"

#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/Menu/ComboMenu.h"
#include "KXFramework/Controls/Menu/MainMenu.h"
#include "KXFramework/Controls/Menu/PopupMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KX::Testing {

inline constexpr double kMenuRowHeight = 20;
inline constexpr double kMenuWidth = 160;

// The application's millisecond clock stands still until the test moves it.
class MenuClockApp : public ClockedApp {
public:
    uint32_t GetTimeMs() override { return timeMs; }
    uint32_t timeMs = 5000;
};

inline void RegisterMenuClasses(LControlFactory& factory)
{
    RegisterListClasses(factory);
    factory.RegisterControlClass(WideString(LPopupMenu::kSkinClassName), &LControl::Create<LPopupMenu>);
    factory.RegisterControlClass(WideString(LMenuListBoxItem::kSkinClassName), &LControl::Create<LMenuListBoxItem>);
    factory.RegisterControlClass(WideString(LComboMenu::kSkinClassName), &LControl::Create<LComboMenu>);
    factory.RegisterControlClass(WideString(LMainMenu::kSkinClassName), &LControl::Create<LMainMenu>);
    factory.RegisterControlClass(WideString(LLabel::kSkinClassName), &LControl::Create<LLabel>);
}

// The row looks of the lists with the text after the check box.
inline RCPtr<LookList> MenuRowLooks()
{
    RCPtr<LookList> looks = LookList::Create();
    for (int32_t look = 0; look < LListBoxItem::kLookCount; ++look) {
        const ConstRCPtr<LLookTextDescriptor> text = LookTesting::Text(LookTesting::Axis(0, 20, 1, -4, 0.0f),
            LookTesting::Axis(0, 0, 1, 0, 0.5f), LookTesting::ColorPart(RowTextColour(look)));
        looks->Add(RCPtr<LLookDescriptor>(new LLookDescriptor(
            LLookDescriptorBase::GetAnonymousLook(LookTesting::ClientPart(RowFill(look)), {}, text))));
    }
    return looks;
}

// The check mark: nothing while off, an accent square while on.
inline RCPtr<LookList> CheckMarkLooks()
{
    RCPtr<LookList> looks = LookList::Create();
    for (int32_t look = 0; look < static_cast<int32_t>(LButton::kLookCount); ++look)
        looks->Add(RCPtr<LLookDescriptor>(new LLookDescriptor(LLookDescriptorBase::GetAnonymousLook(
            LookTesting::ClientPart(look >= LButton::kOnGroup ? 0xFFF0A030u : 0x00000000u, 2, 2, 2, 2), {}, {}))));
    return looks;
}

// A menu row: check box at the left, hot-key label at the right.
inline RCPtr<LControlDescriptor> MenuRowTemplate()
{
    RCPtr<LLayoutDescriptor> box = FixedLayout(2, 4, 12, 12);
    RCPtr<LLayoutDescriptor> label = Layout(0);
    label->xPosition = {1.0f, kPositionClient, {}, 1.0f, -4.0};
    label->yPosition = {0.0f, kPositionClient, {}, 0.0f, 0.0};
    label->xSize = {kSizeSelf, {}, 0.0f, 50.0};
    label->ySize = {kSizeClient, {}, 1.0f, 0.0};
    RCPtr<LControlDescriptor> row = TemplateItem(LMenuListBoxItem::kSkinClassName,
        {Described(kButtonClassName, u"checkBox", box, CheckMarkLooks()),
            Described(LLabel::kSkinClassName, u"hotKeyLabel", label, TextLooks(0x00000000u, 0xFFC0C0C0u))},
        kMenuRowHeight);
    row->GetSkinDescriptor()->SetLookList(MenuRowLooks());
    CreateParamEntries entries;
    entries[WideString(u"NOT_FOCUSABLE")] = {WideString(u"true"), WideString(u"bool")};
    row->SetCreateParams(LCreateParamTable::Create(entries));
    return row;
}

inline RCPtr<LControlDescriptor> PopupDescriptor(const char16_t* name, Place place, const RCPtr<LStringTable>& table = {})
{
    RCPtr<LControlDescriptor> popup = ListDescriptor(name, place, table, MenuRowTemplate());
    popup->SetClassName(WideString(LPopupMenu::kSkinClassName));
    return popup;
}

inline RCPtr<LControlDescriptor> ComboMenuDescriptor(const char16_t* name, Place place, int32_t order = 0)
{
    RCPtr<LControlDescriptor> combo = Described(LComboMenu::kSkinClassName, name, FixedLayout(place.x, place.y,
        place.width, place.height, order), TextLooks(0xFF303030u, 0xFFE0E0E0u, 4));
    return WithChildren(combo, {PopupDescriptor(u"popupMenu", {0, 0, kMenuWidth, kMenuRowHeight})});
}

// A menu of plain items, "-" making separators, "name>" an item whose submenu holds X and Y.
inline RCPtr<LMenuDescriptor> MakeMenu(std::initializer_list<const char16_t*> labels)
{
    RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
    for (const char16_t* label : labels) {
        const WideString text(label);
        if (text == u"-") {
            menu->InsertSeparator(menu->GetItemCount());
        } else if (text.EndsWith(WideString(u">"))) {
            RCPtr<LMenuItemDescriptor> sub(new LMenuItemDescriptor(text.Mid(0, text.GetLength() - 1), {}, true, false, false));
            sub->InsertItem(0, u"X", u"NID_X", 1, 0);
            sub->InsertItem(1, u"Y", u"NID_Y", 1, 0);
            menu->InsertMenuItem(menu->GetItemCount(), sub);
        } else {
            menu->InsertItem(menu->GetItemCount(), text, WideString(u"NID_") + text, 1, 0);
        }
    }
    return menu;
}

// The window of the list fixtures, with a millisecond clock.
class MenuWindowFixture : public ::testing::Test {
protected:
    MenuWindowFixture() { renderer.renderer->lineHeight = int32_t(kMenuRowHeight) - 1; }
    // The skin holds "main" with the controls, and the skin's "contextMenu" with withContextMenu.
    void Build(std::initializer_list<RCPtr<LControlDescriptor>> controls, Place mainPlace = {0, 0, 400, 300},
        bool withContextMenu = false)
    {
        RegisterMenuClasses(*app->GetControlFactory());
        RCPtr<LControlDescriptor> main = Described(kPanelClassName, u"main",
            FixedLayout(0, 0, mainPlace.width, mainPlace.height), TextLooks(0xFF15171Au, 0));
        WithChildren(main, controls);
        RCPtr<LControlDescriptor> contextMenu = PopupDescriptor(u"contextMenu", {0, 0, kMenuWidth, kMenuRowHeight});
        app->GetControlFactory()->SetApplicationDescriptor(Application({withContextMenu
                ? AppSkin(u"Velmora", {main, contextMenu}) : AppSkin(u"Velmora", {main})}));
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
    RCPtr<T> Child(const char16_t* name, const RCPtr<LControl>& parent = {}) const
    {
        const RCPtr<LControl>& in = parent ? parent : main_;
        return RCPtr<T>(dynamic_cast<T*>(in->GetChildControl(WideString(name)).Get()));
    }
    void Move(PointT<int32_t> point)
    {
        services.mouse = point;
        window->OnMouseMove(point, 0);
    }
    void Press(PointT<int32_t> point)
    {
        Move(point);
        services.mouseButtons = 1;
        window->OnMouseButton(MouseButtonKinds::kDown, 1, 0, point);
    }
    void Release(PointT<int32_t> point)
    {
        services.mouse = point;
        services.mouseButtons = 0;
        window->OnMouseButton(MouseButtonKinds::kUp, 1, 0, point);
    }
    void Key(uint32_t code)
    {
        KeyCode key;
        key.code = code;
        window->DispatchKey(RCPtr<LKeyParam>(new LKeyParam(key, 1)));
    }
    // The centre of an item's row in window coordinates.
    static PointT<int32_t> RowCentre(const LPopupMenu& popup, int32_t item)
    {
        const RectT<double> row = popup.GetItemRect(item);
        const PointT<double> root = popup.GetRootPosition();
        const RectT<double> client = popup.GetVisualPartRect(-1);
        return {int32_t(root.x + client.x + row.x + row.width / 2), int32_t(root.y + client.y + row.y + row.height / 2)};
    }
    // Lets time pass and gives the popup its idle step.
    void Wait(LPopupMenu& popup, uint32_t ms)
    {
        app->timeMs += ms;
        popup.RunIdleStep();
    }

    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<MenuClockApp> app{new MenuClockApp()};
    KX::ControlTesting::FakeWindowOSServices services;
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(), &services)};
    RCPtr<LControl> main_;
};

// The names and menu indexes that reach the root window's distributor, in order.
class CommandLog : public LNotificationClient {
public:
    void Watch(const RCPtr<LNotificationDistributor>& source, std::initializer_list<const WideChar*> names)
    {
        for (const WideChar* name : names)
            RegisterNotification(source, name, 0);
    }
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        std::string entry = Narrow(WideString(notification->GetName().GetConstBuffer()));
        if (const auto* param = dynamic_cast<const LMenuActivationParam*>(notification->GetPayload().Get()))
            entry += " " + std::to_string(param->m_index);
        entries.push_back(entry);
    }
    std::vector<std::string> entries;

protected:
    ~CommandLog() override = default;
};

} // namespace KX::Testing
