// Pictures of the packs page as the shipped descriptor and art make it, written to
// build/screenshots/libui-2/:
//   pack-editor.png     the packs list beside the pack editor showing a pack;
//   bank-slot-drop.png  a preset dragged from the browser over a slot, which lights up; the drop
//                       then names the slot.
// The drag runs through the window as the mouse would move it, so the slot is found and lit by
// the control base and the window shows the drop cursor.
#include "LibraryPacksTestSupport.h"
#include "PanelsScreenshotSupport.h"

#include "KXFramework/ControlBase/Control/EventParams.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "Panel/Engine/Librarian/BankNames.h"

namespace KX::Testing {
namespace {

constexpr int32_t kWidth = 1262;
constexpr int32_t kHeight = 660;

class LibraryPacksScreenshot : public PanelsScreenshot<LibraryPacksFixture> {
protected:
    void SetUp() override
    {
        PanelsScreenshot::SetUp();
        services.client = {0, 0, kWidth, kHeight};
        window->SetRootControl(RCPtr<LControl>(root.Get()));
        root->SetRect({0, 0, double(kWidth), double(kHeight)});
        WideStringArray names;
        for (uint32_t k = 0; k < kPackZirazoCount; ++k)
            names.Add(k % 16 == 15 ? WideString() : WideString::Format(u"%s %d", BankNames[(k / 16) % 24], int32_t(k % 16 + 1)));
        for (const char16_t* pack : {u"Factory Classics", u"Live Set 2026", u"Bass Night", u"Ambient Sketches"})
            ASSERT_GE(packs->AddPack(WideString(pack), WideString(u"Varn Sound Team"), names), 0);
        Drain();
        // A plain panel stands in for the packs page and lays its two children out.
        const RCPtr<LControlDescriptor> pageDescriptor =
            Described(kPanelClassName, u"packsPage", FixedLayout(12, 12, kWidth - 24, kHeight - 24));
        page = factory->CreateControl(ConstRCPtr<LControlDescriptor>(pageDescriptor), RCPtr<LControl>(root.Get()));
        ASSERT_TRUE(page);
        list = MakePageChild<LLibrariesListPanel>(u"libariesListPanel", page);
        editor = MakePageChild<LLibraryPackEditPanel>(u"libaryEditPanel", page);
        ASSERT_TRUE(list && editor);
        page->UpdateLayout();
        SizeLooks(*root);
        editor->SetEntry(list->GetSelectedEntry());
    }
    void TearDown() override
    {
        window->SetRootControl(RCPtr<LControl>());
        PanelsScreenshot::TearDown();
    }
    // The pointer pressed, moved and released on the token, at points of the window.
    void Press(LControl& token, PointT<double> at)
    {
        services.mouseButtons = 1;
        services.mouse = at.Round();
        token.OnMouseEnter(LPointWithModifiersParam::Create(Local(token, at), 0, 0));
        token.OnMouseDown(LMouseButtonParam::Create(MouseButtons::kLeft, Local(token, at), 0, 0, 1, 0));
    }
    void MoveTo(LControl& token, PointT<double> at)
    {
        services.mouse = at.Round();
        token.OnMouseMove(LPointWithModifiersParam::Create(Local(token, at), 0, 0));
    }
    void Release(LControl& token, PointT<double> at)
    {
        services.mouseButtons = 0;
        services.mouse = at.Round();
        token.OnMouseUp(LMouseButtonParam::Create(MouseButtons::kLeft, Local(token, at), 0, 0, 0, 0));
    }
    static PointT<int32_t> Local(const LControl& control, PointT<double> at)
    {
        const PointT<double> origin = control.GetRootPosition();
        return PointT<double>{at.x - origin.x, at.y - origin.y}.Round();
    }
    static PointT<double> CentreOf(const LControl& control)
    {
        const PointT<double> origin = control.GetRootPosition();
        return {origin.x + control.GetSize().x / 2, origin.y + control.GetSize().y / 2};
    }

    RCPtr<LControl> page;
    RCPtr<LLibrariesListPanel> list;
    RCPtr<LLibraryPackEditPanel> editor;
};

TEST_F(LibraryPacksScreenshot, PackEditorShowingAPack)
{
    EXPECT_EQ(Text8(editor->GetNameTextBox()->GetText()), "Factory Classics");
    EXPECT_EQ(Text8(editor->GetBanksPanel()->GetSlot(2, 3, "test", 0, 0)->GetZirazoName()), "Classic Bass 3");
    Shoot("libui-2", "pack-editor", kWidth, kHeight);
}

TEST_F(LibraryPacksScreenshot, ASlotLightsUnderADraggedPreset)
{
    int moveCursor = 0, noDropCursor = 0;
    app->cursors["UI_CURSOR_DROP_MOVE"] = &moveCursor;
    app->cursors["UI_CURSOR_NO_DROP"] = &noDropCursor;
    const RCPtr<LLibraryBankZirazoPanel> slot = editor->GetBanksPanel()->GetSlot(1, 6, "test", 0, 0);
    const RCPtr<LDropper> token = TokenOf({"Glass Bells", "Bass"});
    ASSERT_TRUE(token);
    token->SetText(LControl::Text(u"Glass Bells"));
    // Taken from the list's side, by its left end, so that it hangs beside the pointer.
    Place(*token, 40, 300);
    const PointT<double> start{token->GetRootPosition().x + 12, token->GetRootPosition().y + 10};
    Press(*token, start);
    MoveTo(*token, {start.x + 40, start.y + 60});
    EXPECT_EQ(services.currentCursor, &noDropCursor) << "over the list nothing lands";
    const PointT<double> over = CentreOf(*slot);
    MoveTo(*token, {over.x - 10, over.y - 6});
    MoveTo(*token, over);
    EXPECT_EQ(token->GetDropTarget().Get(), static_cast<LControl*>(slot.Get()));
    EXPECT_EQ(slot->GetLookWeight(LLibraryBankZirazoPanel::kLookLit), 1.0f);
    EXPECT_EQ(services.currentCursor, &moveCursor);
    Shoot("libui-2", "bank-slot-drop", kWidth, kHeight);
    Release(*token, over);
    EXPECT_EQ(Text8(slot->GetZirazoName()), "Glass Bells");
    EXPECT_EQ(slot->GetLookWeight(LLibraryBankZirazoPanel::kLookOff), 1.0f) << "dark again after the drop";
    app->cursors.clear();
}

} // namespace
} // namespace KX::Testing
