// Pictures of the librarian as the shipped descriptor and art make it, showing its packs tab,
// written to build/screenshots/libui-3/:
//   librarian-packs-tab.png  the tabs, the toolbar, the packs list, the pack editor showing the
//                            selected pack and the preset browser beside it;
//   add-pack-menu.png        the same with the add menu open below its button.
#include "LibraryPacksTestSupport.h"
#include "PanelsScreenshotSupport.h"

#include "KXFramework/Controls/Menu/PopupMenu.h"
#include "Panel/Engine/Librarian/BankNames.h"
#include "Panel/UI/Librarian/LibrarianPanel.h"
#include "Panel/UI/Librarian/LibraryPacksPanel.h"

namespace KX::Testing {
namespace {

// Builds the librarian over a library of four packs, opens its packs tab and saves two pictures of
// it. SetUp fills the library before the panel is made, chooses the tab by a click and then
// settles the layout. The tests check the state that the picture should show before they shoot it,
// and the second one opens the add menu first. Both work on the librarian and packsTab that SetUp
// leaves behind and TearDown lets go.
constexpr int32_t kPacksTabWidth = 1480;
constexpr int32_t kPacksTabHeight = 760;

class LibrarianPacksTabScreenshot : public PanelsScreenshot<LibraryPacksFixture> {
protected:
    void SetUp() override
    {
        PanelsScreenshot::SetUp();
        services.client = {0, 0, kPacksTabWidth, kPacksTabHeight};
        window->SetRootControl(RCPtr<LControl>(root.Get()));
        root->SetRect({0, 0, double(kPacksTabWidth), double(kPacksTabHeight)});
        WideStringArray names;
        // One slot in sixteen stays unnamed: k = 15 and k = 31 give empty names, while k = 17
        // gives BankNames[1] with the number 2. The % 24 keeps the bank index from 0 to 23.
        for (uint32_t k = 0; k < kPackZirazoCount; ++k)
            names.Add(k % 16 == 15 ? WideString() : WideString::Format(u"%s %d", BankNames[(k / 16) % 24], int32_t(k % 16 + 1)));
        // A negative result means the pack was not added. The ASSERT then leaves SetUp early, yet
        // TearDown still runs, which is why it tests librarian for null.
        for (const char16_t* pack : {u"Factory Classics", u"Live Set 2026", u"Bass Night", u"Ambient Sketches"})
            ASSERT_GE(packs->AddPack(WideString(pack), WideString(u"Varn Sound Team"), names), 0);
        Drain();
        const RCPtr<LSkinDescriptor> skin = LSkinDescriptor::Find(
            LSkinIdentifier::Intern(WideString(LLibrarianPanel::kSkinClassName), WideString(u"default")).Get());
        ASSERT_TRUE(skin);
        RCPtr<LControlDescriptor> descriptor(new LControlDescriptor(WideString(LLibrarianPanel::kSkinClassName),
            WideString(u"libarian"), WideString(u"Test.Owner"), WideString(u"Plain")));
        descriptor->SetSkinDescriptor(skin);
        descriptor->SetLayout(FixedLayout(0, 0, kPacksTabWidth, kPacksTabHeight));
        librarian = RCPtr<LLibrarianPanel>(dynamic_cast<LLibrarianPanel*>(
            factory->CreateControl(ConstRCPtr<LControlDescriptor>(descriptor), RCPtr<LControl>(root.Get())).Get()));
        ASSERT_TRUE(librarian);
        librarian->SetRect({0, 0, double(kPacksTabWidth), double(kPacksTabHeight)});
        // The packs tab chosen as the player chooses it: a click on its tab.
        const RCPtr<LControl> tab = librarian->GetTabControl()->GetTabButton(LControl::Text(u"libraries"));
        ASSERT_TRUE(tab);
        tab->OnLeftClick(LeftClickRelease());
        packsTab = RCPtr<LLibraryPacksPanel>(
            dynamic_cast<LLibraryPacksPanel*>(librarian->GetTabControl()->GetPage(LControl::Text(u"libraries")).Get()));
        ASSERT_TRUE(packsTab);
        Drain();
        // Layout waits for the click, which decides the page on show.
        root->UpdateLayout();
        SizeLooks(*root);
    }
    void TearDown() override
    {
        packsTab = nullptr;
        if (librarian)
            librarian->Close();
        librarian = nullptr;
        window->SetRootControl(RCPtr<LControl>());
        PanelsScreenshot::TearDown();
    }

    RCPtr<LLibrarianPanel> librarian;
    RCPtr<LLibraryPacksPanel> packsTab;
};

TEST_F(LibrarianPacksTabScreenshot, ThePacksTab)
{
    EXPECT_TRUE(packsTab->IsDisplayed(false));
    // Nothing in the test selects a pack, so an enabled export button shows that the list did so
    // by itself.
    EXPECT_TRUE(packsTab->GetExportButton()->IsEnabled(false)) << "the list selected its first pack";
    Shoot("libui-3", "librarian-packs-tab", kPacksTabWidth, kPacksTabHeight);
}

TEST_F(LibrarianPacksTabScreenshot, TheAddMenuOpen)
{
    const RCPtr<LComboMenu>& menu = packsTab->GetAddMenu();
    const RCPtr<LPopupMenu> popup = menu->GetPopupMenu();
    ASSERT_TRUE(popup);
    ASSERT_GE(menu->ShowDropDown(true), 0);
    EXPECT_TRUE(menu->IsDroppedDown());
    EXPECT_TRUE(popup->IsDisplayed(false));
    EXPECT_EQ(popup->GetItemCount(), 2);
    // The popup was not open when SetUp sized the looks, so they are sized again before the
    // picture.
    SizeLooks(*root);
    Shoot("libui-3", "add-pack-menu", kPacksTabWidth, kPacksTabHeight);
    menu->ShowDropDown(false);
}

} // namespace
} // namespace KX::Testing
