// Pictures of the menus, written to build/screenshots/list-2/: a popup with a checked item, a
// hot key, a separator and an open submenu; a menu bar with its first menu open; a context menu
// shown at the window's corner; a checked list whose skin gives three icons; hot keys on a plain, a
// highlighted and a disabled row.

#include "MenuTestSupport.h"

#include "KXFramework/Controls/List/CheckedListBox.h"
#include "tests/support/Screenshot.h"
#include "tests/support/JudgedPicture.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace KX::Testing {
namespace {

// Each picture goes the same way: the test builds its controls in a window that draws through GDI,
// brings the menus into the wanted state and calls Shoot, which paints the whole tree and writes
// the file. Tests that judge colours then read pixels from the context Shoot returns.
class MenuScreenshot : public MenuWindowFixture {
protected:
    MenuScreenshot() { window = RCPtr<LRootWindow>(new LRootWindow(RCPtr<LRenderer>(gdi.Get()), &services)); }
    RCPtr<LGDIRenderContextInfo> Shoot(const char* name, int32_t width, int32_t height)
    {
        std::filesystem::create_directories(std::filesystem::path(KXTest::BuildPaths::screenshotFolder) / "list-2");
        SizeLooks(*main_);
        RCPtr<LRenderContextInfo> context;
        gdi->InitRenderContextInfo({0, 0, width, height}, nullptr, true, context);
        auto* target = static_cast<LGDIRenderContextInfo*>(context.Get());
        gdi->RenderStart(context);
        // Fills the picture with opaque white first, so areas that no control covers have a known
        // colour.
        gdi->FillRect({0, 0, width, height}, ColorF().SetARGB(0xFFFFFFFFu), false);
        RectList dirty;
        dirty.AddRect(PixelRect{0, 0, width, height});
        window->PaintTree(*main_, dirty, false);
        // Rendering has to be finished before the pixels are written out or read.
        gdi->RenderFinish(context);
        WriteJudgedPng(target->GetGraphics(), ScreenshotPath(std::string("list-2/") + name));
        // The new reference is taken while the local one still holds the context, so the drawn
        // pixels stay readable for the caller.
        return RCPtr<LGDIRenderContextInfo>(target);
    }
    RCPtr<LGDIRenderer> gdi{new LGDIRenderer()};
};

// The items are inserted in ascending order, as each position must exist when it is used. The
// separator takes position 3 like any item, which puts "Save" at 4 and the submenu at 5; the tests
// use these numbers.
RCPtr<LMenuDescriptor> PresetMenu()
{
    RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
    menu->InsertItem(0, u"Fetch from instrument", u"NID_FETCH", 1, 0);
    menu->InsertItem(1, u"Send to instrument", u"NID_SEND", 1, 0);
    // The last value sets the check mark, which the popup picture checks at row 2.
    menu->InsertItem(2, u"Follow instrument", u"NID_FOLLOW", 1, 1);
    menu->InsertSeparator(3);
    menu->InsertItem(4, u"Save", u"NID_SAVE", 1, 0);
    menu->GetItem(4)->SetHotKeyText(u"Ctrl+S");
    // A submenu is an ordinary item that has items of its own. It is filled with "Slot 001" to
    // "Slot 004", which share one notification name, so only their position tells them apart.
    RCPtr<LMenuItemDescriptor> slots(new LMenuItemDescriptor(u"Send to slot", {}, true, false, false));
    for (int32_t slot = 0; slot < 4; ++slot)
        slots->InsertItem(uint32_t(slot), WideString::Format(u"Slot %03d", slot + 1), u"NID_SLOT", 1, 0);
    menu->InsertMenuItem(5, slots);
    menu->InsertItem(6, u"Export...", u"NID_EXPORT", 0, 0);
    return menu;
}

TEST_F(MenuScreenshot, PopupWithAnOpenSubmenu)
{
    Build({PopupDescriptor(u"popup", {20, 20, 200, kMenuRowHeight})}, {0, 0, 400, 240});
    const RCPtr<LPopupMenu> popup = Child<LPopupMenu>(u"popup");
    ASSERT_TRUE(popup);
    popup->SetMenuReceiver(RCPtr<LNotificationQueue>(window.Get()));
    popup->SetMenuDescriptor(PresetMenu());
    popup->SetVisible(true);
    // Opening comes first, because the submenu that the next line reaches through GetOpenSubMenu
    // exists only from here on.
    ASSERT_EQ(popup->OpenSubMenu(5), S_OK);
    popup->GetOpenSubMenu()->SetSelectedIndex(1, -1, true);
    // The row that owns the submenu is selected as well, so the picture shows both levels
    // highlighted; the submenu has to stay open through this.
    popup->SetSelectedIndex(5, -1, true);
    EXPECT_TRUE(popup->IsItemChecked(2));
    EXPECT_EQ(Narrow(popup->GetRowControl(4)->GetChildControl(WideString(u"hotKeyLabel"))->GetText()), "Ctrl+S");
    Shoot("popup-submenu", 400, 240);
}

TEST_F(MenuScreenshot, MenuBarWithItsFirstMenuOpen)
{
    RCPtr<LControlDescriptor> templateMenu = ComboMenuDescriptor(u"templateMenu", {0, 0, 60, 20});
    RCPtr<LControlDescriptor> bar = Described(LMainMenu::kSkinClassName, u"mainMenu", FixedLayout(0, 0, 400, 20),
        TextLooks(0xFF202226u, 0));
    Build({WithChildren(bar, {templateMenu})}, {0, 0, 400, 200});
    const RCPtr<LMainMenu> mainMenu = Child<LMainMenu>(u"mainMenu");
    ASSERT_TRUE(mainMenu);
    mainMenu->InsertMenu(0, u"file", u"File", PresetMenu());
    mainMenu->InsertMenu(1, u"edit", u"Edit", MakeMenu({u"Cut", u"Copy", u"Paste"}));
    mainMenu->InsertMenu(2, u"view", u"View", MakeMenu({u"Zoom in", u"Zoom out"}));
    // (30, 10) is the centre of the first entry, which spans 60 by 20 from the window's corner.
    Press({30, 10});
    Release({30, 10});
    ASSERT_TRUE(mainMenu->GetMenuEntry(0)->IsMenuOpen());
    // Highlights a row of the open menu for the picture.
    Move(RowCentre(*mainMenu->GetMenuEntry(0)->GetPopupMenu(), 1));
    Shoot("menubar-open", 400, 200);
}

TEST_F(MenuScreenshot, ContextMenuAtTheWindowsCorner)
{
    Build({PopupDescriptor(u"popup", {0, 0, 150, kMenuRowHeight})}, {0, 0, 300, 200});
    const RCPtr<LPopupMenu> popup = Child<LPopupMenu>(u"popup");
    ASSERT_TRUE(popup);
    popup->SetMenuReceiver(RCPtr<LNotificationQueue>(window.Get()));
    popup->SetMenuDescriptor(MakeMenu({u"Cut", u"Copy", u"Paste", u"-", u"Select all"}));
    // The mouse position is set in the services and no move event is sent, because the popup asks
    // for it there when it opens.
    services.mouse = {290, 190};
    popup->ShowAtMousePosition();
    // Only 10 pixels remain to the right and below the mouse, so the popup has to move both ways
    // until it ends at 300 and 200. The sums hold for any popup bigger than that gap.
    EXPECT_EQ(popup->GetRootPosition().x + popup->GetSize().x, 300);
    EXPECT_EQ(popup->GetRootPosition().y + popup->GetSize().y, 200);
    Shoot("context-menu-at-edge", 300, 200);
}

// Row looks whose highlighted rows write dark text on the accent, the others the light text.
constexpr uint32_t kHighlightedText = 0xFF101820u;
RCPtr<LookList> HighlightedDarkTextLooks()
{
    RCPtr<LookList> looks = LookList::Create();
    for (int32_t look = 0; look < LListBoxItem::kLookCount; ++look) {
        // Takes in the selected looks up to, but not including, the disabled one, so a selected
        // row that is disabled keeps the light text. This depends on the order in which the look
        // constants are declared.
        const bool highlighted = look >= LListBoxItem::kSelected && look < LListBoxItem::kSelectedDisabled;
        const ConstRCPtr<LLookTextDescriptor> text = LookTesting::Text(LookTesting::Axis(0, 20, 1, -4, 0.0f),
            LookTesting::Axis(0, 0, 1, 0, 0.5f), LookTesting::ColorPart(highlighted ? kHighlightedText : RowTextColour(look)));
        looks->Add(RCPtr<LLookDescriptor>(new LLookDescriptor(
            LLookDescriptorBase::GetAnonymousLook(LookTesting::ClientPart(RowFill(look)), {}, text))));
    }
    return looks;
}

// The pixel of the area farthest from the background colour: where a glyph covers it whole.
uint32_t InkColour(const LGDIRenderContextInfo& shot, const RectT<double>& area, uint32_t background)
{
    // Adds the differences of the three colour channels and leaves out the alpha in the top byte.
    // Black against white gives 3 * 255 = 765.
    const auto distance = [](uint32_t a, uint32_t b) {
        int32_t sum = 0;
        for (int32_t shift : {0, 8, 16})
            sum += std::abs(int32_t((a >> shift) & 0xFFu) - int32_t((b >> shift) & 0xFFu));
        return sum;
    };
    // Starting from the background means that an area without any ink returns the background
    // itself, so a label that was not drawn fails the colour comparison.
    uint32_t ink = background;
    // Smoothed glyph edges are blends of text and background and so lie nearer to the background
    // than a fully covered pixel. The alpha is set to opaque so that the result can be compared
    // with the full colour constants.
    for (uint32_t pixel : shot.GetGraphics().ReadRows(int32_t(area.x), int32_t(area.y), int32_t(area.width), int32_t(area.height)))
        if (distance(pixel | 0xFF000000u, background) > distance(ink, background))
            ink = pixel | 0xFF000000u;
    return ink;
}

TEST_F(MenuScreenshot, AHotKeyIsDrawnInItsRowsTextColourOnAHighlightedAndADisabledRow)
{
    RCPtr<LControlDescriptor> row = MenuRowTemplate();
    // The looks are replaced before the template goes into the list's descriptor, from which the
    // rows are made.
    row->GetSkinDescriptor()->SetLookList(HighlightedDarkTextLooks());
    RCPtr<LControlDescriptor> descriptor = ListDescriptor(u"popup", {20, 20, 200, kMenuRowHeight}, {}, row);
    // The helper describes a plain list; the class name turns it into a popup menu that keeps the
    // row template given here.
    descriptor->SetClassName(WideString(LPopupMenu::kSkinClassName));
    Build({descriptor}, {0, 0, 300, 140});
    const RCPtr<LPopupMenu> popup = Child<LPopupMenu>(u"popup");
    ASSERT_TRUE(popup);
    popup->SetMenuReceiver(RCPtr<LNotificationQueue>(window.Get()));
    RCPtr<LMenuDescriptor> menu = MakeMenu({u"Open", u"Save", u"Revert"});
    menu->GetItem(0)->SetHotKeyText(u"F2");
    menu->GetItem(1)->SetHotKeyText(u"Ctrl+S");
    menu->GetItem(2)->SetHotKeyText(u"Ctrl+R");
    menu->GetItem(2)->SetEnabled(false);
    popup->SetMenuDescriptor(menu);
    popup->SetVisible(true);
    // The pointer gives row 1 the look kSelectedHover, whose text is dark, while rows 0 and 2 keep
    // the light text of a plain and a disabled row.
    Move(RowCentre(*popup, 1));
    ASSERT_EQ(popup->GetCurrentItem(), 1) << "the pointer highlights the row under it";
    const RCPtr<LGDIRenderContextInfo> shot = Shoot("popup-hot-key-colours", 300, 140);
    struct Case {
        int32_t item;
        int32_t look;
        uint32_t text;
    };
    // The look is checked before the colour, so a failure tells a row in the wrong state from a
    // hot key drawn in the wrong colour.
    for (const Case& c : {Case{0, LListBoxItem::kUnselected, RowTextColour(LListBoxItem::kUnselected)},
             Case{1, LListBoxItem::kSelectedHover, kHighlightedText},
             Case{2, LListBoxItem::kUnselectedDisabled, RowTextColour(LListBoxItem::kUnselectedDisabled)}}) {
        const RCPtr<LControl>& label = popup->GetRowControl(c.item)->GetChildControl(WideString(u"hotKeyLabel"));
        ASSERT_TRUE(label);
        EXPECT_EQ(popup->GetRowControl(c.item)->GetActiveLookIndex(), c.look) << "row " << c.item;
        // The root is painted at the picture's corner, so the label's root position can be used
        // directly as a pixel position.
        const PointT<double> at = label->GetRootPosition();
        const PointT<double> size = label->GetSize();
        EXPECT_EQ(InkColour(*shot, {at.x, at.y, size.x, size.y}, RowFill(c.look)), c.text)
            << "row " << c.item << ": its hot key is not drawn in the row's text colour";
    }
}

// The bitmap is one solid colour and is stretched over the whole part, so any pixel inside the
// icon gives its colour.
ConstRCPtr<LDockedPart> IconPart(uint32_t argb)
{
    const ConstRCPtr<LBitmap> image = LBitmap::CreateFilledBitmap({8, 8}, ColorF().SetARGB(argb));
    return LDockedPart::Create(LVisualPartDescriptor::GetAnonymousBitmapPart(image, ResizeType::Stretch, 1.0f,
        ImageReference()), DockedPartPlacement::AllEdges(0, 0, 0, 0));
}

TEST_F(MenuScreenshot, CheckedListWithThreeIcons)
{
    // The class is registered under each of its names before Build, which needs it to turn the
    // descriptor into a control.
    for (const char16_t* name : LCheckedListBox::kSkinClassNames)
        app->GetControlFactory()->RegisterControlClass(WideString(name), &LControl::Create<LCheckedListBox>);
    RCPtr<LControlDescriptor> box = Described(kButtonClassName, u"checkBox", FixedLayout(4, 4, 12, 12),
        TextLooks(0xFF606060u, 0, LButton::kLookCount));
    RCPtr<LControlDescriptor> row = TemplateItem(u"Framework.CheckedListBoxItem", {box}, kMenuRowHeight);
    row->GetSkinDescriptor()->SetLookList(MenuRowLooks());
    RCPtr<LControlDescriptor> list = ListDescriptor(u"list", {20, 20, 200, 9 * kMenuRowHeight}, {}, row);
    list->SetClassName(WideString(LCheckedListBox::kSkinClassName));
    RCPtr<LookList> looks = TextLooks(0xFF202020u, 0, 3);
    // The icons are the parts of the look appended after the list's three own looks: the client
    // part is the first and the two parts in its list are the others, which makes the count of
    // three checked below.
    looks->Add(RCPtr<LLookDescriptor>(new LLookDescriptor(LLookDescriptorBase::GetAnonymousLook(IconPart(0xFFE05050u),
        LookTesting::List({IconPart(0xFF50C050u), IconPart(0xFF5080F0u)}), {}))));
    list->GetSkinDescriptor()->SetLookList(looks);
    Build({list}, {0, 0, 240, 220});
    const RCPtr<LCheckedListBox> checked = Child<LCheckedListBox>(u"list");
    ASSERT_TRUE(checked);
    // Nine rows for three icons make the sequence run through three times, enough to show that it
    // repeats.
    checked->SetItems(NumberedTexts(9, u"Tag "));
    // Row 4 is highlighted in the picture, and its icon must still match that of row 1.
    checked->SetSelectedIndex(4, -1, true);
    ASSERT_EQ(checked->GetIconCount(), 3u);
    const RCPtr<LGDIRenderContextInfo> shot = Shoot("checked-list-icons", 240, 220);
    const auto pixel = [&shot](int32_t x, int32_t y) { return shot->GetGraphics().ReadRows(x, y, 1, 1).front() | 0xFF000000u; };
    // The list starts at (20, 20), so this reads a pixel 10 to the right and 10 down inside the
    // row; for row 0 that is (30, 30).
    const auto iconPixel = [&pixel](int32_t item) { return pixel(30, int32_t(20 + item * kMenuRowHeight + 10)); };
    EXPECT_NE(iconPixel(0), iconPixel(1));
    EXPECT_NE(iconPixel(1), iconPixel(2));
    EXPECT_NE(iconPixel(0), iconPixel(2));
    // Rows past the third take the icon of their index modulo 3, so row 7 repeats row 1.
    for (int32_t item = 3; item < 9; ++item)
        EXPECT_EQ(iconPixel(item), iconPixel(item % 3)) << "item " << item;
    // Asks only that each colour occurs among the first three rows. As those were found to differ,
    // this proves that each icon is used once, whatever their order.
    for (uint32_t colour : {0xFFE05050u, 0xFF50C050u, 0xFF5080F0u})
        EXPECT_TRUE(iconPixel(0) == colour || iconPixel(1) == colour || iconPixel(2) == colour);
}

} // namespace
} // namespace KX::Testing
