// The look panels on the control editor's look-list page, in a real window under Xvfb: every row
// of the page can be brought into the dialog (the look editor scrolls), an original look never
// shows its override switches, and the part editors take the height of what they show. The
// edited control is a button of the shipped main window (its looks have image parts).

#include "ControlEditorWindowTestSupport.h"

#include "KXFramework/ControlBase/Looks/LookDescriptor.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/SkinEditor/ControlEditDlg.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/List/ListBox.h"
#include "KXFramework/SkinEditor/LookEditPanel.h"
#include "KXFramework/Controls/NumericUpDown.h"
#include "KXFramework/Controls/Scrollbar.h"
#include "KXFramework/Controls/TabControl.h"
#include "KXFramework/Controls/TextBox.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace KX::Testing {
namespace {

// A clock the test moves on, so that the sections' animations finish when the test says.
class LookPageApp : public SkinEditorWindowApp {
public:
    uint32_t GetTimeMs() override { return ms; }
    HRESULT GetDefaultFont(WideString& family, float& size, int32_t& style) const override
    {
        family = WideString(u"DejaVu Sans");
        size = 10.0f;
        style = 0;
        return S_OK;
    }
    int32_t ShowMessageBox(const WideString&, const WideString&, uint32_t) override { return DialogResults::kNo; }
    uint32_t ms = 1000;
};

std::string PathOf(const LControl& control, const LControl& top)
{
    std::string path;
    for (const LControl* at = &control; at != nullptr && at != &top; at = at->GetParent())
        path = ToUtf8(WideString(at->GetName())) + (path.empty() ? "" : "/" + path);
    return path;
}

// What the player reads or works: labels, buttons, boxes. Their insides are theirs.
bool IsRow(const LControl& control)
{
    return dynamic_cast<const LLabel*>(&control) || dynamic_cast<const LButton*>(&control) ||
           dynamic_cast<const LComboBox*>(&control) || dynamic_cast<const LNumericUpDown*>(&control) ||
           dynamic_cast<const LTextBox*>(&control);
}

void CollectRows(LControl& control, std::vector<RCPtr<LControl>>& rows)
{
    for (uint32_t index = 0; index < control.GetChildCount(); ++index) {
        const RCPtr<LControl> child = control.GetChildAt(index);
        if (!child || !child->IsDisplayed(false) || dynamic_cast<LScrollbar*>(child.Get()))
            continue;
        if (IsRow(*child))
            rows.push_back(child);
        else
            CollectRows(*child, rows);
    }
}

// The part of the control its children show in, in the root's coordinates.
RectT<double> ShownArea(const LControl& control)
{
    const PointT<double> at = control.GetRootPosition();
    if (const auto* view = dynamic_cast<const LScrollView*>(&control)) {
        const RectT<double> client = view->GetClientSize();
        return {at.x + client.x, at.y + client.y, client.width, client.height};
    }
    return {at.x, at.y, control.GetSize().x, control.GetSize().y};
}

bool Inside(const RectT<double>& inner, const RectT<double>& outer)
{
    constexpr double kSlack = 0.5;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// Scrolls each view between the row and the top so that the row comes into it, innermost first,
// as the player would with the bars.
void BringIntoView(const LControl& row, const LControl& top)
{
    for (LControl* owner = row.GetParent(); owner != nullptr && owner != top.GetParent(); owner = owner->GetParent()) {
        auto* view = dynamic_cast<LScrollView*>(owner);
        if (view == nullptr || !LScrollView::IsBarShown(view->GetVerticalBar().Get()))
            continue;
        const RectT<double> shown = ShownArea(*view);
        const double top = row.GetRootPosition().y - shown.y;
        const double bottom = top + row.GetSize().y;
        double offset = view->GetScrollOffset().y;
        if (top < 0.0)
            offset += top;
        else if (bottom > shown.height)
            offset += std::min(top, bottom - shown.height);
        offset = std::clamp(offset, 0.0, view->GetClientInsets().height);
        view->SetScrollOffset({view->GetScrollOffset().x, offset});
    }
}

// The rows under the page that cannot be brought whole into every owner up to the dialog.
std::vector<std::string> UnreachableRows(LControl& page, LControl& dialog)
{
    std::vector<RCPtr<LControl>> rows;
    CollectRows(page, rows);
    std::vector<std::string> unreachable;
    for (const RCPtr<LControl>& row : rows) {
        BringIntoView(*row, dialog);
        const PointT<double> at = row->GetRootPosition();
        const RectT<double> rect{at.x, at.y, row->GetSize().x, row->GetSize().y};
        for (const LControl* owner = row->GetParent(); owner != nullptr; owner = owner->GetParent()) {
            if (!Inside(rect, ShownArea(*owner))) {
                unreachable.push_back(PathOf(*row, page) + " (outside " + ToUtf8(WideString(owner->GetName())) + ")");
                break;
            }
            if (owner == &dialog)
                break;
        }
    }
    return unreachable;
}

class LookEditPanelDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr || OpenMainWindow(*app, 20, 20) == nullptr)
            GTEST_SKIP() << "no display for windows";
        int32_t skinIndex = -1;
        const RCPtr<LAppSkin> programSkin = LoadProgramSkin(*app->GetControlFactory(), skinIndex);
        ASSERT_TRUE(programSkin);
        app->CreateRootWindowByName(WideString(u"mainControl"), programSkin, RootWindowOptions::kTopLevel, mainWindow);
        ASSERT_TRUE(mainWindow);
        RCPtr<LControl> button = mainWindow->GetRootControl();
        for (const char16_t* name : {u"viewDevice", u"topPanel", u"settingsButton"})
            button = button ? button->GetOrCreateChildControl(LControl::Text(name)) : RCPtr<LControl>();
        ASSERT_TRUE(button);
        editor = LControlEditDlg::ShowDialog(button);
        ASSERT_TRUE(editor);
        pages = Child<LTabControl>(RCPtr<LControl>(editor.Get()), u"tabControl");
        ASSERT_TRUE(pages);
        page = pages->GetPage(LControl::Text(u"looklist"));
        ASSERT_TRUE(page);
        lookTabs = Child<LTabControl>(page, u"tabControl");
        ASSERT_TRUE(lookTabs);
        original = RCPtr<LLookEditPanel>(editor->GetOriginalLookPanel());
        overrides = RCPtr<LLookEditPanel>(editor->GetOverrideLookPanel());
        ASSERT_TRUE(original && overrides);
    }
    void TearDown() override
    {
        LControlEditDlg::CloseAllEditors();
        for (int round = 0; round < 4; ++round) {
            app->ProcessQueuedEvents(false);
            OSWindowRegistry::Get().DeleteDestroyedWindows();
        }
        OSWindowRegistry::Get().DestroyAll();
    }
    template <class T>
    static RCPtr<T> Child(const RCPtr<LControl>& parent, const char16_t* name)
    {
        return RCPtr<T>(dynamic_cast<T*>(parent ? parent->GetChildControl(LControl::Text(name)).Get() : nullptr));
    }
    void ShowPage(const char16_t* lookTab)
    {
        ASSERT_EQ(pages->SelectTab(LControl::Text(u"looklist")), S_OK);
        ASSERT_EQ(lookTabs->SelectTab(LControl::Text(lookTab)), S_OK);
        for (const RCPtr<LTabControl>& tabs : {pages, lookTabs})
            if (auto* button = dynamic_cast<LButton*>(tabs->GetTabButtonAt(uint32_t(tabs->GetSelectedIndex())).Get()))
                button->SetChecked(true);
        Settle();
    }
    // Runs the window's idle steps with the clock moving on until the sections are still.
    void Settle()
    {
        for (int round = 0; round < 40; ++round) {
            app->ms += 50;
            app->ProcessQueuedEvents(true);
        }
    }
    // The look with the most to show: each override on, the non-client list open with its part
    // editor, and both part editors open.
    void OpenEverything(LLookEditPanel& panel)
    {
        for (const RCPtr<LButton>& button : {panel.GetClientOverrideButton(), panel.GetTextOverrideButton(),
                                             panel.GetTextEnabledButton(), panel.GetNonClientListPanel()->GetOverrideButton(),
                                             panel.GetNonClientListPanel()->GetExpandButton(),
                                             panel.GetPartPanel()->GetExpandButton()})
            if (button && !button->IsChecked())
                button->SetChecked(true);
        if (const RCPtr<LPartEditPanel>& dockedPart = panel.GetNonClientListPanel()->GetPartPanel())
            dockedPart->GetExpandButton()->SetChecked(true);
        Settle();
    }
    void Screenshot(const char* name)
    {
        const RCPtr<LRootWindow> window = editor->GetRootWindowRef();
        IWindowOSServices* services = window->GetOSServices();
        ASSERT_TRUE(services);
        services->Show(1);
        services->BringToTop();
        window->InvalidateAll();
        for (int round = 0; round < 3; ++round) {
            app->ProcessQueuedEvents(true);
            OSWindowRegistry::Get().PaintInvalidWindows();
        }
        const RectT<int32_t> rect = window->GetWindowRect();
        WriteScreenshot(ReadWindowPicture(services->GetNativeHandle(), {0, 0, rect.width, rect.height}), name, "skined-3");
    }

    LookPageApp* app = new LookPageApp();
    RCPtr<LFrameworkApp> appHolder{app};
    RCPtr<LRootWindow> mainWindow;
    RCPtr<LControlEditDlg> editor;
    RCPtr<LTabControl> pages, lookTabs;
    RCPtr<LControl> page;
    RCPtr<LLookEditPanel> original, overrides;
};

TEST_F(LookEditPanelDialogTest, EveryRowOfTheLookPageCanBeBroughtIntoTheDialog)
{
    const struct {
        const char16_t* tab;
        bool openEverything;
    } states[] = {{u"originalLook", false}, {u"originalLook", true}, {u"overrideLook", false}, {u"overrideLook", true}};
    for (const auto& state : states) {
        ShowPage(state.tab);
        LLookEditPanel& panel = std::u16string_view(state.tab) == u"overrideLook" ? *overrides : *original;
        if (state.openEverything)
            OpenEverything(panel);
        const std::string label = ToUtf8(WideString(state.tab)) + (state.openEverything ? " opened" : " as loaded");
        ASSERT_TRUE(panel.IsDisplayed(true)) << label;
        EXPECT_EQ(UnreachableRows(*page, *editor), std::vector<std::string>()) << label;
        // The view the look editor scrolls in keeps within the page, its bar included.
        const LControl& view = *panel.GetParent();
        const PointT<double> at = view.GetRootPosition();
        EXPECT_TRUE(Inside({at.x, at.y, view.GetSize().x, view.GetSize().y}, ShownArea(*page))) << label;
    }
}

TEST_F(LookEditPanelDialogTest, AnOriginalLookShowsNoOverrideSwitchesEvenBeforeAnIdleStep)
{
    ShowPage(u"originalLook");
    const RCPtr<LComboBox> looks = Child<LComboBox>(Child<LControl>(page, u"panelAddRemoveSelectLook"), u"comboBoxSelectedLook");
    ASSERT_TRUE(looks && looks->GetListBox());
    ASSERT_GE(looks->GetListBox()->GetItemCount(), 2);
    // Another look chosen while the page shows: no idle step runs before the check.
    looks->SetSelectedIndex(looks->GetSelectedIndex() == 0 ? 1 : 0);
    for (const RCPtr<LButton>& button : {original->GetClientOverrideButton(), original->GetTextOverrideButton()}) {
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->IsChecked());
        EXPECT_EQ(button->GetSize().x, 0.0) << ToUtf8(WideString(button->GetName()));
        EXPECT_FALSE(button->IsShrinking(0)) << "nothing is left to animate";
    }
    EXPECT_EQ(original->GetNonClientListPanel()->GetOverrideButton()->GetSize().x, 0.0);
    for (const RCPtr<LButton>& button : {overrides->GetClientOverrideButton(), overrides->GetTextOverrideButton()})
        EXPECT_GT(button->GetSize().x, 0.0) << "the override look keeps its switches";
}

TEST_F(LookEditPanelDialogTest, ThePartEditorsTakeTheHeightOfWhatTheyShow)
{
    ShowPage(u"originalLook");
    const RCPtr<LPartEditPanel>& part = original->GetPartPanel();
    ASSERT_TRUE(part);
    const auto farEdge = [](const LControl& control) {
        double edge = 0.0;
        for (uint32_t index = 0; index < control.GetChildCount(); ++index) {
            const RCPtr<LControl> child = control.GetChildAt(index);
            if (child && child->IsDisplayed(false))
                edge = std::max(edge, child->GetPosition().y + child->GetSize().y);
        }
        return edge;
    };
    // Closed: the header and name row, nothing below them.
    EXPECT_LE(part->GetSize().y, farEdge(*part) + 8.0);
    EXPECT_LT(part->GetSize().y, 80.0);
    const RCPtr<LControl>& area = original->GetClientAreaPanel();
    EXPECT_LE(area->GetSize().y, part->GetPosition().y + part->GetSize().y + 8.0) << "the section ends with the part editor";
    // Open: down to the colorizer's last row and no further.
    part->GetExpandButton()->SetChecked(true);
    Settle();
    EXPECT_GT(part->GetSize().y, 150.0);
    EXPECT_LE(part->GetSize().y, farEdge(*part) + 8.0);
    EXPECT_LE(area->GetSize().y, part->GetPosition().y + part->GetSize().y + 8.0);
    // Collapsed whole (the override look without a client override): nothing of it shows, its
    // colorizer's alpha row included.
    ShowPage(u"overrideLook");
    ASSERT_FALSE(overrides->GetClientOverrideButton()->IsChecked());
    std::vector<RCPtr<LControl>> shown;
    CollectRows(*overrides->GetPartPanel(), shown);
    std::vector<std::string> names;
    for (const RCPtr<LControl>& row : shown)
        names.push_back(PathOf(*row, *overrides->GetPartPanel()));
    EXPECT_EQ(names, std::vector<std::string>());
    EXPECT_LT(overrides->GetPartPanel()->GetSize().y, 12.0);
}

TEST_F(LookEditPanelDialogTest, Screenshots)
{
    ShowPage(u"originalLook");
    Screenshot("skined-looklist-original");
    OpenEverything(*overrides);
    ShowPage(u"overrideLook");
    Screenshot("skined-looklist-override-open");
    // Scrolled to the end, where the text section's font rows are.
    auto* view = dynamic_cast<LScrollView*>(overrides->GetParent());
    ASSERT_NE(view, nullptr);
    view->SetScrollOffset({0.0, view->GetClientInsets().height});
    Screenshot("skined-looklist-override-end");
}

} // namespace
} // namespace KX::Testing
