// The librarian in windows smaller than its layout, as the shipped descriptor builds it: at
// 1024 x 640 it fits the window and the preset entry editor shows its last tag row; in the
// smallest window the main control allows (960 x 540) the entry editor scrolls down to that row;
// at 1280 x 800 the pack editor's banks grid shows every slot of a bank without scrolling
// sideways. Pictures: build/screenshots/fid-2/librarian-1024x640.png,
// build/screenshots/fid-2/librarian-960x540-entry-editor-bottom.png and
// build/screenshots/fid-2/librarian-1280x800-banks-grid.png.

#include "DeviceViewTestSupport.h"

#include "KXFramework/ControlBase/EventParams.h"
#include "KXFramework/Controls/ScrollView.h"
#include "KXFramework/Controls/Scrollbar.h"
#include "KXFramework/Controls/TabControl.h"
#include "Panel/UI/Librarian/LibrarianPanel.h"
#include "Panel/UI/Librarian/LibrarianZirazosPanel.h"
#include "Panel/UI/Librarian/LibraryBanksPanel.h"
#include "Panel/UI/Librarian/LibraryZirazoEntryEditorPanel.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

class LibrarianWindowSizesTest : public DeviceViewFixture {
protected:
    void ShowLibrarian(int32_t w, int32_t h)
    {
        SizeWindow(w, h);
        ASSERT_NO_FATAL_FAILURE(MakeMainControl());
        ASSERT_EQ(view->SelectView(LDeviceView::kLibrarianView), S_OK);
        librarian = RCPtr<LLibrarianPanel>(dynamic_cast<LLibrarianPanel*>(view->GetLibrarianPanel().Get()));
        ASSERT_TRUE(librarian);
        window->RunPendingLayouts();
        SizeLooks(*main);
    }
    // Wheel notches over the view until it moves no further.
    static void WheelToTheEnd(LControl& scrolled)
    {
        for (int32_t notch = 0; notch < 500; ++notch) {
            const double before = scrolled.GetScrollOffset().y;
            scrolled.OnMouseWheelHook(LMouseWheelParam::Create({10, 10}, 0, WheelDirections::kTowardUser));
            if (scrolled.GetScrollOffset().y == before)
                return;
        }
    }
    static bool Shown(const RCPtr<LScrollbar>& bar) { return LScrollView::IsBarShown(bar.Get()); }
    // The control's rectangle in the main control's (the window's) coordinates.
    RectT<double> InMain(const LControl& control) const
    {
        const PointT<double> at = control.GetPositionRelativeTo(*main, {0.0, 0.0});
        return {at.x, at.y, control.GetSize().x, control.GetSize().y};
    }
    void FindEntryEditor()
    {
        const RCPtr<LLibrarianZirazosPanel> presets = librarian->GetPresetsTab();
        ASSERT_TRUE(presets);
        editor = presets->GetEntryEditor();
        ASSERT_TRUE(editor);
        tags = editor->GetChildControl(WideString(u"tagsEditPanel"));
        ASSERT_TRUE(tags);
    }
    // The bottom of the lowest shown tag button, in the tags editor.
    double LastTagBottom() const
    {
        double lastBottom = 0.0;
        for (uint32_t i = 0; i < tags->GetChildCount(); ++i) {
            const RCPtr<LControl> child = tags->GetChildAt(i);
            if (child && child->GetLayout() && child->GetLayout()->visible)
                lastBottom = std::max(lastBottom, child->GetPosition().y + child->GetSize().y);
        }
        return lastBottom;
    }

    RCPtr<LLibrarianPanel> librarian;
    RCPtr<LLibraryZirazoEntryEditorPanel> editor;
    RCPtr<LControl> tags;
};

TEST_F(LibrarianWindowSizesTest, At1024x640TheLibrarianFitsTheWindowAndShowsTheLastTagRow)
{
    ASSERT_NO_FATAL_FAILURE(ShowLibrarian(1024, 640));
    const RectT<double> inWindow = InMain(*librarian);
    EXPECT_LE(inWindow.y + inWindow.height, 640.0) << "the librarian ends inside the window";
    EXPECT_LE(inWindow.x + inWindow.width, 1024.0);
    ASSERT_NO_FATAL_FAILURE(FindEntryEditor());
    const RectT<double> editorInWindow = InMain(*editor);
    EXPECT_LE(editorInWindow.y + editorInWindow.height, 640.0);
    EXPECT_LE(tags->GetPosition().y + LastTagBottom() - editor->GetScrollOffset().y, editor->GetClientSize().height)
        << "the last tag row shows";
    Shoot("fid-2", "librarian-1024x640");
}

TEST_F(LibrarianWindowSizesTest, InTheSmallestWindowTheEntryEditorScrollsToItsLastTagRow)
{
    ASSERT_NO_FATAL_FAILURE(ShowLibrarian(960, 540));
    const RectT<double> inWindow = InMain(*librarian);
    EXPECT_LE(inWindow.y + inWindow.height, 540.0) << "the librarian ends inside the window";
    ASSERT_NO_FATAL_FAILURE(FindEntryEditor());
    const double visible = editor->GetClientSize().height;
    ASSERT_GT(tags->GetPosition().y + tags->GetSize().y, visible) << "the editor is shorter than its layout here";
    EXPECT_TRUE(Shown(editor->GetVerticalBar())) << "so it shows its bar";
    WheelToTheEnd(*editor);
    const double offset = editor->GetScrollOffset().y;
    EXPECT_GT(offset, 0.0);
    EXPECT_LE(tags->GetPosition().y + LastTagBottom() - offset, visible) << "the last tag row is reached";
    Shoot("fid-2", "librarian-960x540-entry-editor-bottom");
}

TEST_F(LibrarianWindowSizesTest, At1280x800TheBanksGridShowsWholeBanks)
{
    ASSERT_NO_FATAL_FAILURE(ShowLibrarian(1280, 800));
    ASSERT_EQ(librarian->GetTabControl()->SelectTab(LControl::Text(u"libraries")), S_OK);
    main->UpdateLayout();
    const RCPtr<LControl> page = librarian->GetTabControl()->GetPage(LControl::Text(u"libraries"));
    ASSERT_TRUE(page);
    const RCPtr<LControl> editor = page->GetChildControl(WideString(u"libaryEditPanel"));
    ASSERT_TRUE(editor);
    const RCPtr<LControl> grid = editor->GetChildControl(WideString(u"banksPanel"));
    auto* banks = dynamic_cast<LLibraryBanksPanel*>(grid.Get());
    ASSERT_TRUE(banks);
    const double room = banks->GetClientSize().width;
    for (const RCPtr<LPanel>& bank : banks->GetBankPanels())
        EXPECT_LE(bank->GetPosition().x + bank->GetSize().x, room) << Text8(WideString(bank->GetName()));
    EXPECT_FALSE(Shown(banks->GetHorizontalBar())) << "nothing to scroll sideways";
    auto* editorView = dynamic_cast<LScrollView*>(editor.Get());
    ASSERT_TRUE(editorView);
    EXPECT_FALSE(Shown(editorView->GetHorizontalBar())) << "the pack editor fits too";
    Shoot("fid-2", "librarian-1280x800-banks-grid");
}

} // namespace
} // namespace KX::Testing

