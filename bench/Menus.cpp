// The menus as the device view and the menu bar use them: handing the 550-item preset menu to a
// popup (a deep copy and its hot-key texts), opening an 18-row popup at the mouse, and building a
// menu from 1,000 string pairs.

#include "tests/ZirazoEditor/KXFramework/Controls/Menu/MenuTestSupport.h"

#include <benchmark/benchmark.h>

namespace {

using namespace KX;
using namespace KX::Testing;

// Measures handing a large menu to a popup, showing and hiding a small one, and building a menu
// from string pairs. The first two share MenuScene, which sets up a window with fake OS services
// and finds the popup inside it; they must check that popup for null before use. Menus and string
// pairs are built ahead of the loops, so their preparation stays out of the timings.
constexpr int32_t kSlots = 256;

struct MenuScene {
    // The order matters: control classes are registered and the descriptor and skin set before
    // CreateRootControl builds the tree from them, and the popup can be looked up only after that.
    MenuScene()
    {
        renderer.renderer->lineHeight = int32_t(kMenuRowHeight) - 1;
        RegisterMenuClasses(*app->GetControlFactory());
        RCPtr<LControlDescriptor> main =
            Described(kPanelClassName, u"main", FixedLayout(0, 0, 800, 600), TextLooks(0xFF15171Au, 0));
        WithChildren(main, {PopupDescriptor(u"popup", {10, 10, kMenuWidth, kMenuRowHeight})});
        app->GetControlFactory()->SetApplicationDescriptor(Application({AppSkin(u"Velmora", {main})}));
        app->GetControlFactory()->SetCurrentSkin(0);
        services.client = {0, 0, 800, 600};
        window->CreateRootControl(WideString(u"main"));
        window->GetRootControl()->SetRect({0, 0, 800, 600});
        // The cast gives null if the child is absent or of another type, and popup then stays
        // empty, which the benchmarks report as an error.
        popup = RCPtr<LPopupMenu>(dynamic_cast<LPopupMenu*>(window->GetRootControl()->GetChildControl(WideString(u"popup")).Get()));
        if (popup)
            popup->SetMenuReceiver(RCPtr<LNotificationQueue>(window.Get()));
        // Commands bound to keys, so that the copy's hot-key texts are looked up and found.
        for (uint32_t key = 0; key < 12; ++key) {
            KeyCode code;
            // Packs Ctrl with virtual keys 0x41 to 0x4C, that is Ctrl+A to Ctrl+L. Key 2 becomes
            // Ctrl+C and is bound to NID_COMMAND_2.
            code.code = KeyCode::kKeyDownBit | KeyCode::kCtrlBit | ((0x41u + key) << KeyCode::kVirtualKeyShift);
            window->GetGlobalHotKeyManager()->GetHotKeyMap().AddKeyCode(code, WideString::Format(u"NID_COMMAND_%u", key));
        }
    }
    // Detaches the control tree while the window, services, app and renderer members still exist.
    ~MenuScene() { window->SetRootControl(RCPtr<LControl>()); }

    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<MenuClockApp> app{new MenuClockApp()};
    KX::ControlTesting::FakeWindowOSServices services;
    // Takes the address of services, which must therefore stay declared above it: members are
    // built in order and destroyed in reverse.
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(), &services)};
    RCPtr<LPopupMenu> popup;
};

// Send to and fetch from any of 256 slots, save, export and the other commands: 550 items.
RCPtr<LMenuDescriptor> PresetMenu()
{
    RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
    for (const char16_t* title : {u"Send to slot", u"Fetch from slot"}) {
        RCPtr<LMenuItemDescriptor> slots(new LMenuItemDescriptor(title, {}, true, false, false));
        // Both submenus use the same ids, NID_SLOT_0 to NID_SLOT_255, while the titles count from
        // 001. None of these ids has a key bound in MenuScene.
        for (int32_t slot = 0; slot < kSlots; ++slot)
            slots->InsertItem(uint32_t(slot), WideString::Format(u"Slot %03d", slot + 1),
                WideString::Format(u"NID_SLOT_%d", slot), 1, 0);
        menu->InsertMenuItem(menu->GetItemCount(), slots);
    }
    // The 512 slot items are added to the count, so the loop stops at 38 top-level entries: the
    // two submenus, 30 commands and 6 separators. Ids repeat after 16, and those numbered 12 to 15
    // have no key, so the lookup also meets misses.
    for (uint32_t index = 0; menu->GetItemCount() + 2 * kSlots < 550; ++index) {
        if (index % 6 == 5)
            menu->InsertSeparator(menu->GetItemCount());
        else
            menu->InsertItem(menu->GetItemCount(), WideString::Format(u"Command %u", index),
                WideString::Format(u"NID_COMMAND_%u", index % 16), 1, 0);
    }
    return menu;
}

void BM_Menus_SetPresetMenu550(benchmark::State& state)
{
    MenuScene scene;
    if (!scene.popup) {
        state.SkipWithError("the popup was not built");
        return;
    }
    const RCPtr<LMenuDescriptor> menu = PresetMenu();
    for (auto _ : state) {
        // The same descriptor is handed over in each pass, so from the second pass on the call
        // also replaces the menu set before.
        scene.popup->SetMenuDescriptor(menu);
        benchmark::DoNotOptimize(scene.popup->GetItemCount());
    }
    state.counters["items"] = double(scene.popup->GetItemCount());
}
BENCHMARK(BM_Menus_SetPresetMenu550)->Unit(benchmark::kMillisecond);

void BM_Menus_Open18RowPopup(benchmark::State& state)
{
    MenuScene scene;
    if (!scene.popup) {
        state.SkipWithError("the popup was not built");
        return;
    }
    RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
    for (uint32_t index = 0; index < 18; ++index)
        menu->InsertItem(index, WideString::Format(u"Command %u", index), WideString::Format(u"NID_COMMAND_%u", index), 1, 0);
    scene.popup->SetMenuDescriptor(menu);
    scene.popup->SetAutoClose(false);
    scene.services.mouse = {300, 200};
    for (auto _ : state) {
        scene.popup->ShowAtMousePosition();
        // Hiding is part of the timed pass; it lets the next ShowAtMousePosition start from a
        // closed popup again.
        scene.popup->SetVisible(false);
    }
    state.counters["rows"] = double(scene.popup->GetRowCount());
}
BENCHMARK(BM_Menus_Open18RowPopup)->Unit(benchmark::kMicrosecond);

void BM_Menus_BuildFromStrings1000(benchmark::State& state)
{
    // Ten submenus of 99 items each below a top menu of ten, sorted as a string table gives them.
    MenuStringPairs pairs;
    // Keys such as "3.G3." place a group in the top menu and name the submenu that its items refer
    // to.
    for (int32_t group = 0; group < 10; ++group)
        pairs.Add(MenuStringPair{WideString::Format(u"%d.G%d.", group, group), WideString::Format(u"Group %d", group)});
    // Item keys start with the group's name, as in "G3.07.NID_ITEM_7". The two-digit number keeps
    // text order equal to numeric order, and 10 groups plus 990 items make 1,000 pairs.
    for (int32_t group = 0; group < 10; ++group)
        for (int32_t item = 0; item < 99; ++item)
            pairs.Add(MenuStringPair{WideString::Format(u"G%d.%02d.NID_ITEM_%d", group, item, item),
                WideString::Format(u"Item %d|Help for item %d", item, item)});
    for (auto _ : state) {
        const RCPtr<LMenuDescriptor> menu = BuildMenuFromStrings(pairs);
        benchmark::DoNotOptimize(menu.Get());
    }
    state.counters["pairs"] = double(pairs.GetCount());
}
BENCHMARK(BM_Menus_BuildFromStrings1000)->Unit(benchmark::kMicrosecond);

} // namespace
