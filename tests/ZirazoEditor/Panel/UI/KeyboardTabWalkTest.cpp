// The main window from the keyboard alone: the first key press of a fresh window reaches a
// control, Tab walks every stop of the focus control's section and comes back round, Shift+Tab
// walks the same stops backwards, and Ctrl+Tab climbs from section to section. Every stop draws
// its focus once Tab walks it: its picture changes when the focus comes and when it goes. The walks are written to
// the test's output, one stop a line, for who reads the tab orders.

#include "DeviceViewTestSupport.h"

#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/ControlBase/Windowing/KeyParam.h"
#include "Panel/UI/Librarian/LibrarianPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace KX::Testing {
namespace {

RCPtr<LKeyParam> TabKey(uint32_t modifierBits)
{
    KeyCode code = KeyCode::FromKey(VirtualKeys::kTab, true, false, 0);
    code.code |= modifierBits;
    return RCPtr<LKeyParam>(new LKeyParam(code, 1));
}

constexpr uint32_t kCtrl = KeyCode::kCtrlBit;
constexpr uint32_t kShift = KeyCode::kShiftBit;

// What Ctrl+Tab meets on the editor page from the first stop of the window on: the top bar, its
// mode buttons, then each section of the page, and round to the top bar again.
const std::vector<std::string> kEditorPageSections = {
    "topPanel/showLibraryButton",
    "editorPanel/filter/cutoffKnob",
    "editorPanel/envelopes/filterEnvelope/attackKnob",
    "editorPanel/envelopes/fEnvVelButton",
    "editorPanel/lfo1/rate",
    "editorPanel/lfo2/rateKnob",
    "editorPanel/oscilators/osc1/octave",
    "editorPanel/oscilators/osc2/octave",
    "editorPanel/output/volumeKnob",
    "editorPanel/zirazoSettings/legatoGlideButton",
    "editorPanel/mixerSettings/osc1Knob",
    "editorPanel/modWheel/modWheel",
    "editorPanel/modulations/modSource1/destinationComboBox",
    "editorPanel/modulations/modSource2/destinationComboBox",
};

class KeyboardTabWalkTest : public DeviceViewFixture {
protected:
    void SetUp() override
    {
        DeviceViewFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeMainControl());
        main->SetRect({0, 0, double(width), double(height)});
        SizeLooks(*main);
    }
    // The focus control's names from below the device view down to it.
    std::string FocusPath() const
    {
        const RCPtr<LControl> focus = window->GetFocusControl();
        if (!focus)
            return "(none)";
        std::string path;
        for (const LControl* control = focus.Get(); control && control != view.Get(); control = control->GetParent())
            path = Text8(WideString(control->GetName())) + (path.empty() ? "" : "/" + path);
        return path;
    }
    void Press(uint32_t modifierBits) { window->DispatchKey(TabKey(modifierBits)); }
    // Return on a focused button shows its press for a moment and clicks as the press ends.
    void PressReturnOn(LControl& button)
    {
        window->DispatchKey(RCPtr<LKeyParam>(new LKeyParam(KeyCode::FromKey(VirtualKeys::kReturn, true, false, 0), 1)));
        app->Advance(1000);
        button.OnIdle();
    }
    // The stops met from the focus control on, pressing the key until the walk meets a stop again.
    std::vector<std::string> Walk(uint32_t modifierBits, size_t limit = 200)
    {
        std::vector<std::string> stops{FocusPath()};
        for (size_t press = 0; press < limit; ++press) {
            Press(modifierBits);
            const std::string now = FocusPath();
            if (std::find(stops.begin(), stops.end(), now) != stops.end())
                break;
            stops.push_back(now);
        }
        return stops;
    }
    // The window painted as the program paints it, and the pixels of one control's rectangle.
    std::vector<uint32_t> PictureOf(const LControl& control)
    {
        RCPtr<LRenderContextInfo> context;
        gdi->InitRenderContextInfo({0, 0, width, height}, nullptr, true, context);
        auto* target = static_cast<LGDIRenderContextInfo*>(context.Get());
        gdi->RenderStart(context);
        gdi->FillRect({0, 0, width, height}, ColorF().SetARGB(0xFF000000u), false);
        RectList dirty;
        dirty.AddRect(PixelRect{0, 0, width, height});
        window->PaintTree(*main, dirty, false);
        gdi->RenderFinish(context);
        const PointT<double> at = control.GetRootPosition();
        const int32_t x = std::clamp(int32_t(at.x), 0, width - 1), y = std::clamp(int32_t(at.y), 0, height - 1);
        const int32_t w = std::clamp(int32_t(control.GetSize().x), 1, width - x);
        const int32_t h = std::clamp(int32_t(control.GetSize().y), 1, height - y);
        return target->GetGraphics().ReadRows(x, y, w, h);
    }
    static size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        size_t count = 0;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            count += a[i] != b[i] ? 1 : 0;
        return count;
    }
    // Tab from the focus control round its section: each stop's picture while it has the focus
    // differs from its picture once Tab took the focus on. The stops, in order.
    std::vector<std::string> WalkSectionJudgingPictures()
    {
        std::vector<std::string> stops{FocusPath()};
        for (size_t press = 0; press < 60; ++press) {
            const RCPtr<LControl> focus = window->GetFocusControl();
            if (!focus)
                break;
            const std::vector<uint32_t> focused = PictureOf(*focus);
            Press(0);
            // A section of one stop keeps the focus where it is.
            if (window->GetFocusControl() == focus)
                break;
            EXPECT_GT(Differing(focused, PictureOf(*focus)), size_t(8)) << stops.back() << " shows no focus";
            const std::string now = FocusPath();
            if (std::find(stops.begin(), stops.end(), now) != stops.end())
                break;
            stops.push_back(now);
        }
        return stops;
    }
    // Tab came round to a stop it met (the first, or the first of a nested panel it entered,
    // whose own stops it then cycles through); Shift+Tab meets that cycle's stops backwards.
    void ExpectShiftTabWalksBack(const std::vector<std::string>& forwards, const std::string& where)
    {
        const auto cycleStart = std::find(forwards.begin(), forwards.end(), FocusPath());
        ASSERT_NE(cycleStart, forwards.end()) << "Tab from " << where << " left the stops it walked";
        std::vector<std::string> backwards = Walk(kShift);
        std::reverse(backwards.begin() + 1, backwards.end());
        EXPECT_EQ(backwards, std::vector<std::string>(cycleStart, forwards.end())) << "Shift+Tab is not the reverse of Tab from " << where;
    }
    // Ctrl+Tab from the focus control until it comes round; the stops met, the first again last.
    std::vector<std::string> WalkSections(size_t limit = 60)
    {
        std::vector<std::string> met{FocusPath()};
        for (size_t press = 0; press < limit; ++press) {
            Press(kCtrl);
            met.push_back(FocusPath());
            if (met.back() == met.front())
                break;
        }
        return met;
    }
    static void Print(const char* title, const std::vector<std::string>& stops)
    {
        std::cout << title << " (" << stops.size() << " stops)\n";
        for (const std::string& stop : stops)
            std::cout << "  " << stop << "\n";
    }
};

TEST_F(KeyboardTabWalkTest, TheFirstKeyOfAFreshWindowReachesTheFirstTabStop)
{
    EXPECT_EQ(FocusPath(), "(none)") << "a control held the focus before the window was activated";
    window->RestoreFocus();
    EXPECT_EQ(FocusPath(), "topPanel/showLibraryButton");
}

// A click hides the frames again: the player who points sees the control he pressed.
TEST_F(KeyboardTabWalkTest, TheFramesShowFromATabUntilAMousePress)
{
    window->RestoreFocus();
    EXPECT_FALSE(window->ShowsFocusFrame()) << "a frame before any Tab";
    Press(0);
    EXPECT_TRUE(window->ShowsFocusFrame());
    window->OnMouseButton(0, 1, 0, {5, 5});
    EXPECT_FALSE(window->ShowsFocusFrame()) << "the frame stayed after a press";
}

TEST_F(KeyboardTabWalkTest, CtrlTabClimbsFromSectionToSectionAndComesRound)
{
    window->RestoreFocus();
    std::vector<std::string> met{FocusPath()};
    // The top bar's nested mode buttons take one Ctrl+Tab of their own to leave.
    for (size_t press = 0; press < 80 && met.size() < 40; ++press) {
        Press(kCtrl);
        met.push_back(FocusPath());
        if (met.back() == met.front())
            break;
    }
    Print("Ctrl+Tab from the first stop", met);
    for (const std::string& section : kEditorPageSections)
        EXPECT_NE(std::find(met.begin(), met.end(), section), met.end()) << "Ctrl+Tab never reaches " << section;
    EXPECT_EQ(met.back(), met.front()) << "Ctrl+Tab does not come round to the first stop";
}

TEST_F(KeyboardTabWalkTest, TabWalksEachSectionRoundAndShiftTabWalksItBack)
{
    window->RestoreFocus();
    // The frames show from the first Tab on; there and back again to start at the first stop.
    Press(0);
    Press(kShift);
    for (const std::string& section : kEditorPageSections) {
        while (FocusPath() != section) {
            Press(kCtrl);
            ASSERT_NE(FocusPath(), "(none)");
        }
        const std::vector<std::string> forwards = WalkSectionJudgingPictures();
        Print(("Tab from " + section).c_str(), forwards);
        ExpectShiftTabWalksBack(forwards, section);
    }
}

// The settings panel shows over the editor page: Ctrl+Tab goes from the top bar into the panel,
// past the page it covers, and out again to the top bar. Each tab's page is walked from its tab
// button, which Return chooses and which hands the focus to the page's first control.
TEST_F(KeyboardTabWalkTest, TheSettingsPanelIsWalkedTabByTabAndCoversThePageBelow)
{
    window->RestoreFocus();
    Press(0);
    Press(kShift);
    view->GetSettingsButton()->SetChecked(true);
    view->GetGlobalSettingsPanel()->EnableDeviceSettings(true);
    Press(kCtrl);
    ASSERT_EQ(FocusPath(), "globalSettingsPanel/tabControl/buttonHolder/global") << "Ctrl+Tab went under the panel";
    const std::vector<std::string> tabs = WalkSectionJudgingPictures();
    Print("Tab along the settings' tabs", tabs);
    ExpectShiftTabWalksBack(tabs, "the settings' tabs");
    EXPECT_EQ(tabs.size(), 5u);
    const RCPtr<LControl> buttons = Child(*Child(*view->GetGlobalSettingsPanel(), u"tabControl"), u"buttonHolder");
    const std::pair<const char16_t*, size_t> pages[] = {{u"global", 12}, {u"sequencer", 4}, {u"midi", 15}, {u"manual", 3},
                                                         {u"about", 1}};
    for (const auto& [page, stops] : pages) {
        const RCPtr<LControl> tab = Child(*buttons, page);
        ASSERT_TRUE(tab);
        tab->SetFocus(true);
        PressReturnOn(*tab);
        const std::string name = Text8(WideString(page));
        EXPECT_NE(FocusPath().find("pageHolder/" + name + "/"), std::string::npos) << "Return on the tab left the focus at " << FocusPath();
        const std::vector<std::string> walked = WalkSectionJudgingPictures();
        Print(("Tab through the settings page " + name).c_str(), walked);
        ExpectShiftTabWalksBack(walked, "the settings page " + name);
        EXPECT_EQ(walked.size(), stops) << name;
    }
    Press(kCtrl);
    EXPECT_EQ(FocusPath(), "topPanel/showLibraryButton") << "Ctrl+Tab does not climb out of the panel to the top bar";
    Press(kCtrl | kShift);
    EXPECT_EQ(FocusPath().rfind("globalSettingsPanel/", 0), 0u) << "Ctrl+Shift+Tab went under the panel: " << FocusPath();
    view->GetSettingsButton()->SetChecked(false);
    view->GetShowLibraryButton()->SetFocus(true);
    Press(kCtrl);
    EXPECT_EQ(FocusPath(), "editorPanel/filter/cutoffKnob") << "with the panel closed the page is reached again";
}

// The sequencer page in place of the editor's: Ctrl+Tab meets each of its sections and comes
// round to the top bar; each section is walked by Tab with its focus seen, and Shift+Tab walks it back.
TEST_F(KeyboardTabWalkTest, TheSequencerPageIsWalkedSectionBySection)
{
    window->RestoreFocus();
    Press(0);
    Press(kShift);
    view->SelectView(1);
    const std::vector<std::string> met = WalkSections();
    Print("Ctrl+Tab through the sequencer page", met);
    ASSERT_EQ(met.back(), met.front()) << "Ctrl+Tab does not come round to the top bar";
    size_t sections = 0;
    for (const std::string& section : met) {
        if (section.rfind("editorPanel/", 0) != 0)
            continue;
        ++sections;
        while (FocusPath() != section)
            Press(kCtrl);
        const std::vector<std::string> forwards = WalkSectionJudgingPictures();
        Print(("Tab from " + section).c_str(), forwards);
        ExpectShiftTabWalksBack(forwards, section);
    }
    EXPECT_GT(sections, 2u) << "Ctrl+Tab meets too few of the sequencer's sections";
    // Inside the sequencer, past its step-page buttons: Ctrl+Tab meets each step's panel, then
    // the note pool, each of them walked by Tab.
    const std::string sequencer = "editorPanel/sequencerEditorPanel/";
    for (int press = 0; press < 40 && FocusPath() != sequencer + "numStepsNumUpDown/textBox"; ++press)
        Press(kCtrl);
    for (int press = 0; press < 3; ++press)
        Press(0);
    ASSERT_EQ(FocusPath(), sequencer + "stepsButtons/steps1to16Button");
    std::vector<std::string> inside{FocusPath()};
    for (int step = 1; step <= 17; ++step) {
        Press(kCtrl);
        inside.push_back(FocusPath());
        const std::vector<std::string> walked = WalkSectionJudgingPictures();
        ExpectShiftTabWalksBack(walked, inside.back());
        if (step <= 16) {
            EXPECT_EQ(walked.size(), 9u) << "the stops of step " << step;
        }
        if (step == 1 || step == 17)
            Print(("Tab from " + inside.back()).c_str(), walked);
    }
    Print("Ctrl+Tab inside the sequencer", inside);
    for (int step = 1; step <= 16; ++step)
        EXPECT_EQ(inside[size_t(step)], sequencer + "stepsPanel/step" + std::to_string(step) + "/stepRestButton");
    EXPECT_EQ(inside.back(), sequencer + "notePoolRecButton");
}

// The librarian in place of the editor page: Ctrl+Tab meets its tabs, the browser and the preset
// editor's toolbar and boxes; each is walked by Tab with its focus seen, the browser's search
// box, its list and its favourites switch among them.
TEST_F(KeyboardTabWalkTest, TheLibrarianIsWalkedSectionBySection)
{
    window->RestoreFocus();
    Press(0);
    Press(kShift);
    view->SelectView(2);
    const std::vector<std::string> met = WalkSections();
    Print("Ctrl+Tab through the librarian", met);
    ASSERT_EQ(met.back(), met.front()) << "Ctrl+Tab does not come round to the top bar";
    std::vector<std::string> stops;
    for (const std::string& section : met) {
        if (section.rfind("libarian/", 0) != 0)
            continue;
        while (FocusPath() != section)
            Press(kCtrl);
        const std::vector<std::string> walked = WalkSectionJudgingPictures();
        Print(("Tab from " + section).c_str(), walked);
        ExpectShiftTabWalksBack(walked, section);
        stops.insert(stops.end(), walked.begin(), walked.end());
    }
    const std::string browser = "libarian/tabControl/pageHolder/presets/presetsBrowserPanel/";
    for (const std::string& stop : {browser + "searchTextBox/textBox", browser + "presetsMultiColumnListBox/listboxNoScroll1",
                                    browser + "presetsMultiColumnListBox/favoriteButton"})
        EXPECT_NE(std::find(stops.begin(), stops.end(), stop), stops.end()) << "Tab never reaches " << stop;

    // The Libraries tab by Return on its button, which hands the focus to its page.
    const RCPtr<LControl> tabs = Child(*Child(*view->GetLibrarianPanel(), u"tabControl"), u"buttonHolder");
    const RCPtr<LControl> libraries = Child(*tabs, u"libraries");
    ASSERT_TRUE(libraries);
    libraries->SetFocus(true);
    PressReturnOn(*libraries);
    const std::string page = "libarian/tabControl/pageHolder/libraries/";
    ASSERT_EQ(FocusPath().rfind(page, 0), 0u) << "Return on the Libraries tab left the focus at " << FocusPath();
    const std::vector<std::string> packSections = WalkSections();
    Print("Ctrl+Tab through the Libraries tab", packSections);
    for (const std::string& section : std::vector<std::string>(packSections.begin(), packSections.end() - 1)) {
        if (section.rfind(page, 0) != 0)
            continue;
        while (FocusPath() != section)
            Press(kCtrl);
        const std::vector<std::string> walked = WalkSectionJudgingPictures();
        Print(("Tab from " + section).c_str(), walked);
        ExpectShiftTabWalksBack(walked, section);
    }
    EXPECT_NE(std::find(packSections.begin(), packSections.end(), page + "toolBarPanel/addLibraryComboMenu"), packSections.end())
        << "Ctrl+Tab never reaches the pack toolbar";
    EXPECT_NE(std::find(met.begin(), met.end(), "libarian/tabControl/buttonHolder/presets"), met.end());
    EXPECT_NE(std::find(met.begin(), met.end(), "libarian/tabControl/pageHolder/presets/presetsBrowserPanel/tagsFilterCheckedComboBox"), met.end());
}

} // namespace
} // namespace KX::Testing
