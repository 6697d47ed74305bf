// Context menus of any control: a right click opens the skin's "contextMenu" with the control's
// menu at the mouse, commands that have hot keys act as those keys, the string table's
// CONTEXT_MENU entries give menus, and the picture of one open over its control.

#include "MenuTestSupport.h"

#include "KXFramework/ControlBase/Windowing/KeyNames.h"
#include "tests/support/Screenshot.h"
#include "tests/support/JudgedPicture.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace KX::Testing {
namespace {

// MakeOwner builds a plain panel, RightClick plays a full click on it, and OpenMenu looks for the
// popup among the panel's children. The panel covers x 20 to 220 and y 20 to 120, so the points
// the tests click must lie inside that area.
class ContextMenuTest : public MenuWindowFixture {
protected:
    // The flag decides whether the skin offers a "contextMenu" at all, and the table goes into the
    // panel's own descriptor, where GetContextMenus finds its entries.
    RCPtr<LControl> MakeOwner(bool withContextMenu = true, const RCPtr<LStringTable>& table = {})
    {
        Build({Described(kPanelClassName, u"owner", FixedLayout(20, 20, 200, 100), TextLooks(0xFF2A2D33u, 0), table)},
            {0, 0, 400, 300}, withContextMenu);
        return main_->GetChildControl(WideString(u"owner"));
    }
    // The simulated button state is set before each event to match it, so code that asks the
    // services during the event sees the same buttons as the event reports.
    void RightClick(PointT<int32_t> point)
    {
        Move(point);
        services.mouseButtons = 4;
        window->OnMouseButton(MouseButtonKinds::kDown, 4, 0, point);
        services.mouseButtons = 0;
        window->OnMouseButton(MouseButtonKinds::kUp, 4, 0, point);
    }
    // The cast gives an empty pointer both when there is no such child and when it is not a popup
    // menu, so one check covers both.
    RCPtr<LPopupMenu> OpenMenu(const LControl& owner) const
    {
        return RCPtr<LPopupMenu>(dynamic_cast<LPopupMenu*>(owner.GetChildControl(WideString(u"contextMenu")).Get()));
    }
    // Builds the text "Ctrl+VKEY_C" for 'C' and has it parsed. The letter goes through a
    // one-character string because the text is built from a terminated buffer.
    static KeyCode CtrlKey(char letter)
    {
        return ParseKeyCombination(WideString(u"Ctrl+VKEY_") + WideString(std::u16string(1, char16_t(letter)).c_str()));
    }
};

TEST_F(ContextMenuTest, ARightClickOpensTheMenuAtTheMouse)
{
    const RCPtr<LControl> owner = MakeOwner();
    ASSERT_TRUE(owner);
    owner->SetContextMenu(MakeMenu({u"Cut", u"Copy", u"Paste"}));
    RightClick({60, 50});
    const RCPtr<LPopupMenu> popup = OpenMenu(*owner);
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->IsDisplayed(true));
    EXPECT_EQ(popup->GetItemCount(), 3);
    // The position is in root coordinates. The panel starts at (20, 20), so a position relative to
    // it would read (40, 30) instead.
    EXPECT_EQ(popup->GetRootPosition().x, 60);
    EXPECT_EQ(popup->GetRootPosition().y, 50);

    // The command goes to the control, which has no hot key for it: nothing else happens.
    const RCPtr<CommandLog> log(new CommandLog());
    // The popup itself is watched here, not the window: it reports the activation even when the
    // command leads to nothing further.
    log->Watch(RCPtr<LNotificationDistributor>(popup.Get()), {NID_ITEM_ACTIVATED});
    Move(RowCentre(*popup, 1));
    Press(RowCentre(*popup, 1));
    Release(RowCentre(*popup, 1));
    EXPECT_EQ(log->entries, (std::vector<std::string>{"NID_ITEM_ACTIVATED"}));
    EXPECT_FALSE(popup->IsDisplayed(false));
}

TEST_F(ContextMenuTest, WithoutAMenuOrASkinDescriptorNothingOpens)
{
    const RCPtr<LControl> owner = MakeOwner(false);
    ASSERT_TRUE(owner);
    RightClick({60, 50});
    EXPECT_FALSE(OpenMenu(*owner)) << "no menu";
    owner->SetContextMenu(MakeMenu({u"Cut"}));
    // The menu is valid now, so the missing skin descriptor is what fails. The next call passes no
    // menu and gets a different error, which shows that the argument is judged before the skin is
    // consulted.
    EXPECT_EQ(owner->ShowContextMenu(owner->GetContextMenu()), E_FAIL) << "no contextMenu in the skin";
    EXPECT_EQ(owner->ShowContextMenu(RCPtr<LMenuDescriptor>()), E_INVALIDARG);
}

TEST_F(ContextMenuTest, ACommandWithAHotKeyActsAsTheKeyUntilTheMenuIsReplaced)
{
    const RCPtr<LControl> owner = MakeOwner();
    ASSERT_TRUE(owner);
    // The key is in the map before the menu is set, so the command of "Copy" finds its hot key
    // when the control takes the menu over.
    app->GetGlobalHotKeyManager()->GetHotKeyMap().AddKeyCode(CtrlKey('C'), u"NID_Copy");
    const RCPtr<LNotificationCenter> center = LFrameworkApp::GetApplicationNotificationCenter();
    const RCPtr<CommandLog> log(new CommandLog());
    log->Watch(RCPtr<LNotificationDistributor>(center.Get()), {u"NID_Copy"});

    owner->SetContextMenu(MakeMenu({u"Cut", u"Copy"}));
    // Sends the command straight to the control, as a choice in the menu would, so no popup has to
    // be opened.
    LControl::SendDirectNotification(RCPtr<LNotificationReceiver>(owner.Get()), u"NID_Copy", ConstRCPtr<LRefCountedObject>());
    // The command arrives through the application's notification center, so that queue has to run
    // and not the window's.
    center->ProcessQueue(false);
    EXPECT_EQ(log->entries, (std::vector<std::string>{"NID_Copy"})) << "delivered where Ctrl+C goes";

    owner->SetContextMenu(MakeMenu({u"Paste"}));
    LControl::SendDirectNotification(RCPtr<LNotificationReceiver>(owner.Get()), u"NID_Copy", ConstRCPtr<LRefCountedObject>());
    // Run again although nothing should be waiting: a command still routed by the old menu would
    // appear in the log only now.
    center->ProcessQueue(false);
    EXPECT_EQ(log->entries.size(), 1u) << "the old menu's command is no longer routed";
}

TEST_F(ContextMenuTest, TheEventTargetReceivesTheCommands)
{
    const RCPtr<LControl> owner = MakeOwner();
    ASSERT_TRUE(owner);
    // The target posts into the window's queue, so the command shows up there after ProcessQueue.
    // It is set before the menu is assigned.
    owner->SetEventTarget(RCPtr<LNotificationReceiver>(window->m_postingReceiver.Get()));
    owner->SetContextMenu(MakeMenu({u"Cut", u"Copy"}));
    const RCPtr<CommandLog> log(new CommandLog());
    log->Watch(RCPtr<LNotificationDistributor>(window.Get()), {u"NID_Cut"});
    RightClick({60, 50});
    const RCPtr<LPopupMenu> popup = OpenMenu(*owner);
    ASSERT_TRUE(popup);
    Move(RowCentre(*popup, 0));
    Press(RowCentre(*popup, 0));
    Release(RowCentre(*popup, 0));
    window->ProcessQueue(false);
    EXPECT_EQ(log->entries, (std::vector<std::string>{"NID_Cut 0"}));
}

TEST_F(ContextMenuTest, TheStringTableGivesOneMenuOrOnePerName)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char16_t*, const char16_t*>> rows;
        std::vector<uint32_t> itemCounts;
    };
    // In the first case the keys under the plain prefix make one menu of 2 items, and the named
    // menu "Edit" next to them is left out. In the second, "Edit" is written first but "Alpha"
    // sorts before it, so the counts read 2, 1 and not 1, 2.
    const Case cases[] = {
        {"entries directly under the prefix make one menu",
            {{u"CONTEXT_MENU.1.NID_CUT", u"Cut"}, {u"CONTEXT_MENU.0.NID_COPY", u"Copy"}, {u"CONTEXT_MENUEdit.0.X", u"X"}},
            {2}},
        {"named menus, sorted by name",
            {{u"CONTEXT_MENUEdit.0.NID_CUT", u"Cut"}, {u"CONTEXT_MENUAlpha.0.NID_A", u"A"},
                {u"CONTEXT_MENUAlpha.1.NID_B", u"B"}}, {2, 1}},
        {"no entries, no menus", {{u"LABEL", u"Owner"}}, {}},
    };
    for (const Case& c : cases) {
        StringTableEntries entries;
        for (const auto& [id, text] : c.rows)
            entries[WideString(id)].strings[9] = WideString(text);
        const RCPtr<LControl> owner = MakeOwner(false, LStringTable::Create(entries));
        ASSERT_TRUE(owner) << c.what;
        RCPtrArray<LMenuDescriptor> menus;
        // The result is true in the last case too: finding no menus counts as success with an
        // empty array.
        EXPECT_TRUE(owner->GetContextMenus(menus));
        ASSERT_EQ(menus.GetCount(), c.itemCounts.size()) << c.what;
        for (uint32_t index = 0; index < menus.GetCount(); ++index)
            EXPECT_EQ((*menus.GetAt(index))->GetItemCount(), c.itemCounts[index]) << c.what;
        // Takes the panel out of the window so that the next case starts with an empty one.
        window->SetRootControl(RCPtr<LControl>());
    }
}

class ContextMenuScreenshot : public ContextMenuTest {
protected:
    // Replaces the window made by the base fixture with one that draws through GDI. The renderer
    // is declared below but is already made here, because members are initialised before the
    // constructor's body runs.
    ContextMenuScreenshot() { window = RCPtr<LRootWindow>(new LRootWindow(RCPtr<LRenderer>(gdi.Get()), &services)); }
    RCPtr<LGDIRenderer> gdi{new LGDIRenderer()};
};

TEST_F(ContextMenuScreenshot, OpenOverItsControl)
{
    const RCPtr<LControl> owner = MakeOwner();
    ASSERT_TRUE(owner);
    RCPtr<LMenuDescriptor> menu = MakeMenu({u"Cut", u"Copy", u"Paste", u"-", u"Select all"});
    menu->GetItem(0)->SetEnabled(false);
    // Registered before the menu is set. The menu itself never names a hot key; the "Ctrl+C"
    // checked further down comes from this map by way of NID_Copy.
    app->GetGlobalHotKeyManager()->GetHotKeyMap().AddKeyCode(CtrlKey('C'), u"NID_Copy");
    owner->SetContextMenu(menu);
    RightClick({120, 60});
    const RCPtr<LPopupMenu> popup = OpenMenu(*owner);
    ASSERT_TRUE(popup);
    // Puts the pointer on "Paste", so the picture shows a highlighted row beside the disabled
    // "Cut" and the separator.
    Move(RowCentre(*popup, 2));
    EXPECT_EQ(Narrow(popup->GetMenuDescriptor()->GetItem(1)->GetHotKeyText()), "Ctrl+C");
    std::filesystem::create_directories(std::filesystem::path(KXTest::BuildPaths::screenshotFolder) / "shell-2");
    RCPtr<LRenderContextInfo> context;
    gdi->InitRenderContextInfo({0, 0, 400, 300}, nullptr, true, context);
    // The context was made by the GDI renderer, which makes the unchecked cast valid.
    auto* target = static_cast<LGDIRenderContextInfo*>(context.Get());
    gdi->RenderStart(context);
    RectList dirty;
    // Painting is limited to the dirty area, so the list has to cover the whole picture or parts
    // of it would stay blank.
    dirty.AddRect(PixelRect{0, 0, 400, 300});
    window->PaintTree(*main_, dirty, false);
    gdi->RenderFinish(context);
    WriteJudgedPng(target->GetGraphics(), ScreenshotPath("shell-2/context-menu"));
}

} // namespace
} // namespace KX::Testing
