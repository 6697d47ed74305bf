// The controls as the shipped descriptor and art dress them in the 1280 x 800 main window:
// pictures under build/screenshots/fid-2/:
//   menu-checks-and-submenu.png   the preset menu's popup with checked items and a submenu arrow;
//   menu-open-submenu-arrows.png  the preset menu with "Send Zirazo To" open: whole arrows in both;
//   long-popup-at-its-end.png     a popup of 60 items, taller than the window, scrolled to its end;
//   cut-caption-tip.png           a button whose caption is cut, with that caption as its tool tip;
//   log-view-with-bar.png         the log view of the shipped skin with its own bar;
// and under build/screenshots/fid-1/: tool-tip-sized-to-text.png, a tip grown to its long text;
//   framed-text-boxes.png  a text box, the log view and a number field with their whole frames.
// And the sequencer step's destination list, whose closed box is narrower than some names, shows
// the whole name as its tool tip.

#include "DeviceViewTestSupport.h"

#include "KXFramework/ControlBase/Looks/Look.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/SkinIdentifier.h"
#include "KXFramework/ControlBase/Looks/VisualPart.h"
#include "KXFramework/ControlBase/Looks/VisualPartDescriptor.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/Controls/FiFoTextPanel.h"
#include "KXFramework/Controls/NumericUpDown.h"
#include "KXFramework/Controls/ScrollView.h"
#include "KXFramework/Controls/TextBox.h"
#include "KXFramework/Controls/Scrollbar.h"
#include "KXFramework/Controls/ToolTip.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

class ShippedControlsLookTest : public DeviceViewFixture {
protected:
    void SetUp() override
    {
        DeviceViewFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeMainControl());
        combo = Child<LComboMenu>(*TopPanel(), u"comboMenu");
        ASSERT_TRUE(combo);
    }
    void TearDown() override
    {
        if (combo)
            combo->ShowMenu(false);
        combo = nullptr;
        DeviceViewFixture::TearDown();
    }
    // The preset menu's popup showing the menu, open below its button.
    RCPtr<LPopupMenu> OpenWith(const RCPtr<LMenuDescriptor>& menu)
    {
        const RCPtr<LPopupMenu> popup = PresetMenu();
        EXPECT_EQ(popup->SetMenuDescriptor(menu), S_OK);
        EXPECT_GE(combo->ShowMenu(true), 0);
        return popup;
    }
    // A control of the shipped skin's class record, placed in the main control.
    RCPtr<LControl> MakeShipped(const char16_t* className, const char16_t* name, double x, double y, double w, double h)
    {
        const RCPtr<LSkinDescriptor> skin =
            LSkinDescriptor::Find(LSkinIdentifier::Intern(WideString(className), WideString(u"default")).Get());
        EXPECT_TRUE(skin) << Text8(WideString(className));
        if (!skin)
            return {};
        RCPtr<LControlDescriptor> descriptor(
            new LControlDescriptor(WideString(className), WideString(name), WideString(u"Test.Owner"), WideString(u"default")));
        descriptor->SetSkinDescriptor(skin);
        RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
        layout->xPosition.absOffset = x;
        layout->yPosition.absOffset = y;
        layout->xSize.absOffset = w;
        layout->ySize.absOffset = h;
        layout->zOrder = 500;
        descriptor->SetLayout(layout);
        return factory->CreateControl(ConstRCPtr<LControlDescriptor>(descriptor), RCPtr<LControl>(main.Get()));
    }

    // The first control of that name below the control, depth first.
    static RCPtr<LControl> Find(const LControl& under, const char16_t* name)
    {
        for (uint32_t i = 0; i < under.GetChildCount(); ++i) {
            const RCPtr<LControl>& child = under.GetChildAt(i);
            if (!child)
                continue;
            if (child->GetName() == WideString(name))
                return child;
            if (RCPtr<LControl> found = Find(*child, name))
                return found;
        }
        return {};
    }

    RCPtr<LComboMenu> combo;
};

TEST_F(ShippedControlsLookTest, AMenuWithCheckedItemsAndASubmenuArrow)
{
    RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
    menu->InsertItem(0, WideString(u"Show Tool Tips"), WideString(u"NID_TEST_A"), 1, 1);
    menu->InsertItem(1, WideString(u"Follow The Instrument"), WideString(u"NID_TEST_B"), 1, 1);
    menu->InsertItem(2, WideString(u"Send On Every Change"), WideString(u"NID_TEST_C"), 1, 0);
    RCPtr<LMenuItemDescriptor> sub(new LMenuItemDescriptor(WideString(u"Zoom"), {}, true, false, false));
    sub->InsertItem(0, u"100 %", u"NID_TEST_ZOOM", 1, 1);
    menu->InsertMenuItem(3, sub);
    menu->GetItem(2)->SetHotKeyText(u"Ctrl+E");
    const RCPtr<LPopupMenu> popup = OpenWith(menu);
    ASSERT_TRUE(popup);
    popup->SetSelectedIndex(1, -1, true);
    const RCPtr<LControl> check = popup->GetRowControl(0)->GetChildControl(WideString(u"checkBox"));
    ASSERT_TRUE(check);
    const RCPtr<LLook>& mark = check->GetLook(-1);
    ASSERT_TRUE(mark);
    ASSERT_TRUE(mark->GetClientVisualPart());
    EXPECT_TRUE(mark->GetClientVisualPart()->GetDescriptor()->GetBitmap() ||
                !mark->GetClientVisualPart()->GetDescriptor()->GetImage().fileName.IsEmpty())
        << "the check mark is drawn art, not a solid square";
    Shoot("fid-2", "menu-checks-and-submenu");
}

// Every part a row's look docks (the submenu arrow, the separator line) lies inside the row, and
// the row inside the popup's client area: nothing of them is cut at the popup's right edge.
void ExpectRowsKeepTheirPartsInside(const LPopupMenu& popup, const char* which)
{
    const RectT<double> client = popup.GetClientSize();
    int32_t arrows = 0;
    for (uint32_t shown = 0; shown < popup.GetRowCount(); ++shown) {
        const RCPtr<LListBoxItem> row = popup.GetRowControl(int32_t(shown));
        const int32_t item = popup.GetFirstShownItem() + int32_t(shown);
        if (!row || item >= popup.GetItemCount())
            continue;
        const std::string where = std::string(which) + ", item " + std::to_string(item);
        EXPECT_LE(row->GetPosition().x + row->GetSize().x, client.x + client.width) << where;
        const RCPtr<LLook>& look = row->GetLook(-1);
        ASSERT_TRUE(look) << where;
        const PointT<int32_t> size = look->GetSize();
        for (uint32_t part = 0; part < look->GetPartRects().GetCount(); ++part) {
            const RectT<int32_t> rect = *look->GetPartRects().GetAt(part);
            EXPECT_GE(rect.x, 0) << where;
            EXPECT_GE(rect.y, 0) << where;
            EXPECT_LE(rect.x + rect.width, size.x) << where << ": a part runs past the row's right edge";
            EXPECT_LE(rect.y + rect.height, size.y) << where << ": a part runs past the row's bottom";
        }
        if (popup.GetMenuDescriptor()->GetItem(uint32_t(item))->HasItems()) {
            ++arrows;
            ASSERT_EQ(look->GetPartRects().GetCount(), 1u) << where << ": the arrow";
            const RectT<int32_t> arrow = *look->GetPartRects().GetAt(0);
            EXPECT_EQ(arrow.width, 12) << where;
            EXPECT_EQ(arrow.height, 12) << where << ": the arrow keeps its own shape";
        }
    }
    EXPECT_GT(arrows, 0) << which << " shows no submenu item";
}

TEST_F(ShippedControlsLookTest, ASubmenuArrowIsWholeInsideItsRow)
{
    const RCPtr<LPopupMenu> popup = PresetMenu();
    ASSERT_TRUE(popup);
    ASSERT_GE(combo->ShowMenu(true), 0);
    ASSERT_EQ(popup->OpenSubMenu(1), S_OK) << "Send Zirazo To";
    popup->SetSelectedIndex(1, -1, true);
    const RCPtr<LPopupMenu> submenu = popup->GetOpenSubMenu();
    ASSERT_TRUE(submenu);
    main->UpdateLayout();
    SizeLooks(*main);
    ExpectRowsKeepTheirPartsInside(*popup, "the preset menu");
    ExpectRowsKeepTheirPartsInside(*submenu, "Send Zirazo To");
    Shoot("fid-2", "menu-open-submenu-arrows");
}

TEST_F(ShippedControlsLookTest, APopupTallerThanTheWindowScrollsToItsEnd)
{
    RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
    for (uint32_t item = 0; item < 60; ++item)
        menu->InsertItem(item, WideString::Format(u"Zirazo %02d", int32_t(item + 1)), WideString(u"NID_TEST_ITEM"), 1, 0);
    const RCPtr<LPopupMenu> popup = OpenWith(menu);
    ASSERT_TRUE(popup);
    ASSERT_TRUE(LScrollView::IsBarShown(popup->GetVerticalBar().Get())) << "and shows its bar";
    for (int32_t notch = 0; notch < 200; ++notch)
        popup->OnMouseWheelHook(LMouseWheelParam::Create({10, 10}, 0, WheelDirections::kTowardUser));
    EXPECT_GT(popup->GetScrollOffset().y, 0.0);
    const int32_t last = popup->GetFirstShownItem() + int32_t(popup->GetRowCount()) - 1;
    EXPECT_GE(last, 59) << "the last item is reached";
    main->UpdateLayout();
    const double bottom = popup->GetRootPosition().y + popup->GetSize().y;
    EXPECT_LE(bottom, double(height)) << "the menu ends inside the window";
    const RCPtr<LListBoxItem> lastRow = popup->GetRowControl(59 - popup->GetFirstShownItem());
    ASSERT_TRUE(lastRow);
    const RectT<double> client = popup->GetClientSize();
    EXPECT_LE(lastRow->GetPosition().y - popup->GetScrollOffset().y + lastRow->GetSize().y, client.y + client.height)
        << "the last item shows whole, above the menu's bottom edge";
    // The bar shows where the menu is: its thumb at the channel's far end.
    const RCPtr<LScrollbar>& bar = popup->GetVerticalBar();
    EXPECT_EQ(bar->GetAxis(), LScrollbar::kVertical);
    EXPECT_EQ(bar->GetChannelEnd(), bar->GetChannel()->GetSize().y);
    EXPECT_EQ(bar->GetThumb()->GetPosition().y + bar->GetThumb()->GetSize().y, bar->GetChannelEnd());
    Shoot("fid-2", "long-popup-at-its-end");
}

TEST_F(ShippedControlsLookTest, ACutButtonCaptionIsItsToolTip)
{
    const RCPtr<LButton> button(dynamic_cast<LButton*>(MakeShipped(u"Framework.Button", u"cutButton", 520, 420, 90, 26).Get()));
    ASSERT_TRUE(button);
    button->SetText(WideString(u"Load On Hardware"));
    main->UpdateLayout();
    SizeLooks(*main);
    ASSERT_TRUE(button->IsTextClipped());
    EXPECT_EQ(Text8(WideString(button->GetToolTipText())), "Load On Hardware");
    services.mouse = {560, 432};
    button->ShowToolTip(true);
    auto* tip = dynamic_cast<LToolTip*>(button->GetChildControl(WideString(u"toolTip")).Get());
    ASSERT_TRUE(tip);
    // The half second of rest before a tip shows.
    tip->PlaceAtMouse();
    tip->SetVisible(true);
    Shoot("fid-2", "cut-caption-tip");
    button->ShowToolTip(false);
}

// A tip longer than the shipped tip's 160 x 20 grows to hold its whole text.
TEST_F(ShippedControlsLookTest, AToolTipGrowsToHoldItsText)
{
    const RCPtr<LButton> button(dynamic_cast<LButton*>(MakeShipped(u"Framework.Button", u"longTipButton", 520, 420, 90, 26).Get()));
    ASSERT_TRUE(button);
    button->SetText(WideString(u"Sends Every Preset Of The Pack To The Instrument"));
    main->UpdateLayout();
    SizeLooks(*main);
    ASSERT_TRUE(button->IsTextClipped());
    services.mouse = {540, 432};
    button->ShowToolTip(true);
    auto* tip = dynamic_cast<LToolTip*>(button->GetChildControl(WideString(u"toolTip")).Get());
    ASSERT_TRUE(tip);
    tip->PlaceAtMouse();
    tip->SetVisible(true);
    main->UpdateLayout();
    SizeLooks(*main);
    const RCPtr<LLook>& look = tip->GetLook(-1);
    ASSERT_TRUE(look && look->GetText());
    const int32_t measured = look->GetText()->GetMaxLineWidth();
    EXPECT_GT(tip->GetSize().x, 160.0) << "wider than the shipped tip";
    const RectT<float> box = look->GetTextRect(float(tip->GetSize().x), float(tip->GetSize().y));
    EXPECT_GE(box.width, float(measured)) << "the whole text fits across the tip";
    EXPECT_LE(tip->GetRootPosition().x + tip->GetSize().x, double(width)) << "and the tip stays in the window";
    Shoot("fid-1", "tool-tip-sized-to-text");
    button->ShowToolTip(false);
}

TEST_F(ShippedControlsLookTest, TheLogViewHasItsOwnBar)
{
    const RCPtr<LFiFoTextPanel> log(
        dynamic_cast<LFiFoTextPanel*>(MakeShipped(kFiFoTextPanelClassName, u"logView", 300, 380, 520, 200).Get()));
    ASSERT_TRUE(log);
    log->SetCapacity(100);
    for (int32_t line = 0; line < 40; ++line)
        log->AddLine(WideString::Format(u"12:%02d  Received preset A-%02d from the instrument", line, line % 16 + 1));
    for (int32_t pass = 0; pass < 4; ++pass)
        log->OnIdle();
    main->UpdateLayout();
    SizeLooks(*main);
    EXPECT_TRUE(LScrollView::IsBarShown(log->GetVerticalBar().Get()));
    Shoot("fid-2", "log-view-with-bar");
}

bool Overlaps(const RectT<int32_t>& a, const RectT<int32_t>& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The face (client part) of every look of the shipped text boxes, the log view and the number
// field leaves each line of the frame uncovered, and what the control draws inside its face
// (text, rows, the inner box) is clipped to it: the frame shows whole on all four sides.
TEST_F(ShippedControlsLookTest, TextBoxesTheLogViewAndTheNumberFieldKeepTheirFrameWhole)
{
    const struct {
        const char16_t* className;
        const char16_t* skin;
    } skins[] = {{LTextBox::kSkinClassName, u"default"}, {LTextBox::kSkinClassName, u"Framework.Skinning.MultiLineTextBox"},
        {kFiFoTextPanelClassName, u"default"}, {kNumericUpDownClassName, u"default"}};
    for (const auto& one : skins) {
        SCOPED_TRACE(Text8(WideString(one.className)) + "/" + Text8(WideString(one.skin)));
        const RCPtr<LSkinDescriptor> skin =
            LSkinDescriptor::Find(LSkinIdentifier::Intern(WideString(one.className), WideString(one.skin)).Get());
        ASSERT_TRUE(skin && skin->GetLookList() && skin->GetLookList()->GetCount() > 0);
        for (uint32_t index = 0; index < skin->GetLookList()->GetCount(); ++index) {
            const RCPtr<LLookDescriptor>& entry = *skin->GetLookList()->GetAt(index);
            ASSERT_TRUE(entry);
            const RCPtr<LLook> look = LLook::Create(ConstRCPtr<LLookDescriptor>(entry.Get()), false);
            ASSERT_TRUE(look);
            look->SetSize(160, 24);
            const RectT<int32_t> face = look->GetClientRect();
            ASSERT_GT(look->GetPartRects().GetCount(), 0u) << "look " << index << " has a frame";
            for (uint32_t part = 0; part < look->GetPartRects().GetCount(); ++part) {
                const RectT<int32_t>& line = *look->GetPartRects().GetAt(part);
                EXPECT_FALSE(Overlaps(face, line))
                    << "look " << index << ": the face " << face.x << "," << face.y << " " << face.width << " x "
                    << face.height << " covers frame line " << part << " at " << line.x << "," << line.y << " "
                    << line.width << " x " << line.height;
            }
        }
    }

    const RCPtr<LControl> box = MakeShipped(LTextBox::kSkinClassName, u"nameBox", 300, 380, 240, 24);
    ASSERT_TRUE(box);
    box->SetText(WideString(u"A name long enough to run into the right edge of its box"));
    const RCPtr<LFiFoTextPanel> log(
        dynamic_cast<LFiFoTextPanel*>(MakeShipped(kFiFoTextPanelClassName, u"logView", 300, 420, 520, 150).Get()));
    ASSERT_TRUE(log);
    log->SetCapacity(100);
    for (int32_t line = 0; line < 40; ++line)
        log->AddLine(WideString::Format(u"12:%02d  Received preset A-%02d from the instrument", line, line % 16 + 1));
    for (int32_t pass = 0; pass < 4; ++pass)
        log->OnIdle();
    ASSERT_TRUE(MakeShipped(kNumericUpDownClassName, u"numberField", 560, 380, 120, 24));
    // The page steps aside, so that the frames stand on the window's plain ground.
    view->GetEditorPanel()->SetVisible(false);
    main->UpdateLayout();
    SizeLooks(*main);
    Shoot("fid-1", "framed-text-boxes");
    view->GetEditorPanel()->SetVisible(true);
}

TEST_F(ShippedControlsLookTest, AStepDestinationCutByItsBoxShowsItsWholeNameAsTheTip)
{
    const RCPtr<LControl> step = Find(*main, u"step1");
    ASSERT_TRUE(step);
    auto* destination = dynamic_cast<LComboBox*>(step->GetChildControl(WideString(u"modDestinationComboBox")).Get());
    ASSERT_TRUE(destination);
    destination->SetSelectedIndex(4);
    main->UpdateLayout();
    SizeLooks(*main);
    ASSERT_EQ(Text8(WideString(destination->GetText())), "OSC 2 Wave Shape");
    ASSERT_TRUE(destination->IsTextClipped()) << "the name is wider than the closed box";
    EXPECT_EQ(Text8(WideString(destination->GetToolTipText())), "OSC 2 Wave Shape");
}

} // namespace
} // namespace KX::Testing
