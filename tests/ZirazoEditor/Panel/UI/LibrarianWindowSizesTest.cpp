// The librarian in windows smaller than its layout, as the shipped descriptor builds it: at
// 1024 x 640 it fits the window and the preset entry editor shows its last tag row; in the
// smallest window the main control allows (960 x 540) the entry editor scrolls down to that row;
// at 1280 x 800 the pack editor's banks grid shows every slot of a bank without scrolling
// sideways; at 1280 x 800 every column of both tabs' preset lists shows whole. Pictures:
// build/screenshots/fid-2/librarian-1024x640.png,
// build/screenshots/fid-2/librarian-960x540-entry-editor-bottom.png,
// build/screenshots/fid-2/librarian-1280x800-banks-grid.png and
// build/screenshots/fid-1/librarian-1280x800-{presets,packs-tab}-columns.png.

#include "DeviceViewTestSupport.h"

#include "KXFramework/ControlBase/Control/EventParams.h"
#include "KXFramework/Controls/List/MultiColumnListBox.h"
#include "KXFramework/Controls/ScrollView.h"
#include "KXFramework/Controls/Scrollbar.h"
#include "KXFramework/Controls/TabControl.h"
#include "Panel/UI/Librarian/LibrarianPanel.h"
#include "Panel/UI/Librarian/LibrarianZirazosPanel.h"
#include "Panel/UI/Librarian/LibraryBanksPanel.h"
#include "Panel/UI/Librarian/LibraryZirazoEntryEditorPanel.h"
#include "Panel/UI/Librarian/ZirazoBrowserPanel.h"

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
    // The tab chosen as a player chooses it, by a click on its button (which also lights it).
    void ClickTab(const char16_t* name)
    {
        const RCPtr<LControl> tab = librarian->GetTabControl()->GetTabButton(LControl::Text(name));
        ASSERT_TRUE(tab);
        tab->OnLeftClick(LMouseButtonParam::Create(MouseButtons::kLeft, {4, 4}, 0, 0, 0, 0));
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
        const PointT<double> at = main->GetPositionRelativeTo(control, {0.0, 0.0});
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
    ASSERT_NO_FATAL_FAILURE(ClickTab(u"libraries"));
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

// The preset browsers of both tabs: every column and its header inside the list, clear of its
// bar, inside the window; no header caption cut, and the Author column as wide as the factory
// presets' author needs.
TEST_F(LibrarianWindowSizesTest, At1280x800EveryColumnOfThePresetListsShowsWhole)
{
    ASSERT_NO_FATAL_FAILURE(ShowLibrarian(1280, 800));
    const RCPtr<LLibrarianZirazosPanel> presets = librarian->GetPresetsTab();
    ASSERT_TRUE(presets);
    const RCPtr<LControl> packsPage = librarian->GetTabControl()->GetPage(LControl::Text(u"libraries"));
    ASSERT_TRUE(packsPage);
    auto* packsBrowser = dynamic_cast<LZirazoBrowserPanel*>(packsPage->GetChildControl(WideString(u"presetsBrowserPanel")).Get());
    ASSERT_TRUE(packsBrowser);
    for (int32_t tab = 0; tab < 2; ++tab) {
        ASSERT_NO_FATAL_FAILURE(ClickTab(tab == 0 ? u"presets" : u"libraries"));
        const RCPtr<LMultiColumnListBox>& list = (tab == 0 ? presets->GetBrowser().Get() : packsBrowser)->GetList();
        ASSERT_TRUE(list);
        const std::string where = tab == 0 ? "the presets tab" : "the packs tab";
        const RectT<double> inWindow = InMain(*list);
        EXPECT_GE(inWindow.x, 0.0) << where;
        EXPECT_LE(inWindow.x + inWindow.width, 1280.0) << where << ": the list ends inside the window";
        const double room = list->GetClientSize().x + list->GetClientSize().width;
        ASSERT_EQ(list->GetColumnCount(), 3u);
        for (int32_t column = 0; column < 3; ++column) {
            const std::string which = where + ", column " + std::to_string(column + 1);
            const RCPtr<LListBox> cells = list->GetColumn(column);
            const RCPtr<LButton> header = list->GetColumnHeader(column);
            ASSERT_TRUE(cells && header) << which;
            for (const LControl* part : {static_cast<const LControl*>(cells.Get()), static_cast<const LControl*>(header.Get())}) {
                EXPECT_GE(part->GetPosition().x, 0.0) << which;
                EXPECT_GT(part->GetSize().x, 0.0) << which;
                EXPECT_LE(part->GetPosition().x + part->GetSize().x, room) << which << ": past the list's bar";
            }
            EXPECT_FALSE(header->IsTextClipped()) << which << ": its header caption is cut";
        }
        Shoot("fid-1", tab == 0 ? "librarian-1280x800-presets-columns" : "librarian-1280x800-packs-tab-columns");
        // The author of every factory preset, in the Author column's own font and margins.
        RCPtrArray<LRefCountedObject> author;
        author.Add(CreateStringable(WideString(u"Varn Sound Team")));
        const RCPtr<LListBox> authors = list->GetColumn(2);
        ASSERT_EQ(authors->SetItemTexts(&author), S_OK);
        EXPECT_LE(authors->MeasureItemWidth(0), authors->GetSize().x) << where << ": the author's name is cut";
    }
}

} // namespace
} // namespace KX::Testing

