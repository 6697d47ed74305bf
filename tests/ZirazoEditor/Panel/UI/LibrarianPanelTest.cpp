// The librarian as the shipped descriptor makes it: its two tabs and their pages, the operations
// the device view steps the presets with, and the packs tab's build from the instrument reaching
// the device view's build panel end to end over the loopback.
#include "Panel/UI/Librarian/LibrarianPanel.h"
#include "Panel/UI/Librarian/LibraryPacksPanel.h"

#include "LibrarianPresetsTestSupport.h"
#include "PackTransfersTestSupport.h"
#include "tests/ZirazoEditor/Panel/Engine/Librarian/PackTestSupport.h"

namespace KX::Testing {
namespace {

// Checks the librarian panel first by itself and then beside the build panel over a simulated MIDI
// link. LibrarianDescriptor gives the shipped skin a fixed place, or returns null when the skin is
// not registered, which MakeLibrarian reports. The tests on LibrarianPanelTest call MakeLibrarian
// first and then drive the tabs, the selection steps and the load requests, except the one that
// needs a librarian without children. LibrarianOverMidi gets its panels from MakeViews and checks
// when a build may start and under which name.
RCPtr<LControlDescriptor> LibrarianDescriptor(const RectT<double>& rect)
{
    const RCPtr<LSkinDescriptor> skin = LSkinDescriptor::Find(
        LSkinIdentifier::Intern(WideString(LLibrarianPanel::kSkinClassName), WideString(u"default")).Get());
    if (!skin)
        return {};
    RCPtr<LControlDescriptor> descriptor(new LControlDescriptor(WideString(LLibrarianPanel::kSkinClassName),
        WideString(u"libarian"), WideString(u"Test.Owner"), WideString(u"Plain")));
    descriptor->SetSkinDescriptor(skin);
    descriptor->SetLayout(FixedLayout(rect.x, rect.y, rect.width, rect.height));
    return descriptor;
}

// A null control counts as not displayed, so only a true result also proves that the control
// exists.
bool Displayed(const RCPtr<LControl>& control) { return control && control->IsDisplayed(false); }

class LibrarianPanelTest : public LibrarianPresetsTest {
protected:
    static constexpr RectT<double> kRect{0, 0, 1400, 700};

    void TearDown() override
    {
        page = nullptr; // the librarian's child: closed with it
        LibrarianPresetsTest::TearDown();
        if (librarian)
            librarian->Close();
        Drain();
    }
    // Points the inherited page and browser at the librarian's own presets tab, so that the
    // inherited helpers for searching and selecting rows act on the list inside the librarian.
    // Tests that use those members must call this first.
    void MakeLibrarian()
    {
        Drain();
        const RCPtr<LControlDescriptor> descriptor = LibrarianDescriptor(kRect);
        ASSERT_TRUE(descriptor) << "the librarian's skin";
        librarian = Make<LLibrarianPanel>(descriptor);
        ASSERT_TRUE(librarian);
        librarian->SetRect(kRect);
        page = librarian->GetPresetsTab();
        ASSERT_TRUE(page);
        browser = page->GetBrowser();
    }
    RCPtr<LControl> Tab(const char16_t* name) const { return librarian->GetTabControl()->GetTabButton(LControl::Text(name)); }
    RCPtr<LControl> Page(const char16_t* name) const { return librarian->GetTabControl()->GetPage(LControl::Text(name)); }

    RCPtr<LLibrarianPanel> librarian;
};

TEST_F(LibrarianPanelTest, TwoTabsThePresetsShownFirstAndTheirPages)
{
    MakeLibrarian();
    const RCPtr<LTabControl>& tabs = librarian->GetTabControl();
    ASSERT_EQ(tabs->GetTabCount(), 2u);
    EXPECT_EQ(Narrow(tabs->GetTabName(0)), "presets");
    EXPECT_EQ(Narrow(tabs->GetTabName(1)), "libraries");
    EXPECT_EQ(Narrow(Tab(u"presets")->GetText()), "Zirazos");
    EXPECT_EQ(Narrow(Tab(u"libraries")->GetText()), "Libraries");
    // A tab button's normalized value tells whether its tab is chosen: 0.5 or more for the chosen
    // one, less for the other.
    EXPECT_GE(Tab(u"presets")->GetNormalizedValue(), 0.5);
    EXPECT_LT(Tab(u"libraries")->GetNormalizedValue(), 0.5);
    EXPECT_TRUE(Displayed(Page(u"presets")));
    EXPECT_FALSE(Displayed(Page(u"libraries")));

    // The packs tab drags presets out of its browser; the presets tab loads them on a double click.
    const auto* packsTab = dynamic_cast<LLibraryPacksPanel*>(Page(u"libraries").Get());
    ASSERT_NE(packsTab, nullptr);
    // Each page has a preset browser of its own, and the personality is what sets the two apart.
    const auto* packsBrowser = dynamic_cast<LZirazoBrowserPanel*>(packsTab->GetChildControl(LControl::Text(u"presetsBrowserPanel")).Get());
    ASSERT_NE(packsBrowser, nullptr);
    EXPECT_EQ(packsBrowser->GetPersonality(), LZirazoBrowserPanel::kDragToSlots);
    EXPECT_EQ(browser->GetPersonality(), LZirazoBrowserPanel::kLoadOnDoubleClick);

    // Click takes a button, while the tab control hands out plain controls, hence the cast.
    Click(RCPtr<LButton>(dynamic_cast<LButton*>(Tab(u"libraries").Get())));
    EXPECT_EQ(Narrow(tabs->GetSelectedTabName()), "libraries");
    EXPECT_TRUE(Displayed(Page(u"libraries")));
    EXPECT_FALSE(Displayed(Page(u"presets")));
    EXPECT_LT(Tab(u"presets")->GetNormalizedValue(), 0.5);

    // The button for getting every preset is there, never shown.
    const RCPtr<LControl> getAll = librarian->GetChildControl(LControl::Text(u"getAllZirazosButton"));
    ASSERT_TRUE(getAll);
    EXPECT_FALSE(getAll->IsDisplayed(false));
    EXPECT_EQ(Narrow(getAll->GetText()), "Get All Zirazos From Device");
}

TEST_F(LibrarianPanelTest, TheFourOperationsReachThePresetsTab)
{
    MakeLibrarian();
    const RCPtr<LoadRequestLog> loads = ListenToLoadRequests();
    const int32_t last = browser->GetList()->GetItemCount() - 1;
    // At least four rows are needed: the step from row 1 to row 2 must not end on the last row, or
    // it could not be told from a step that stops at the end.
    ASSERT_GT(last, 2);
    // Goes from a row to its file by name, since a row number in the list need not be the preset's
    // index in the library: the row gives the name, Find gives the index, and the entry there
    // gives the path.
    const auto fileOf = [&](int32_t row) {
        return Narrow(library->GetAt(uint32_t(Find(Wide(Names()[size_t(row)]).GetConstBuffer())))->GetDescriptor()->GetFilePath());
    };
    struct Step {
        const char* what;
        // A pointer to member lets one loop run the different steps, which share the same
        // signature.
        HRESULT (LLibrarianPanel::*step)(bool);
        int32_t from; // -1: nothing selected
        bool load;
        HRESULT result;
        int32_t selected;
    };
    // With nothing selected, next goes to row 0 and previous to the last row; at either end the
    // selection stays where it is. The steps with load expect S_OK. Those without load expect 1,
    // which is the value of S_FALSE, both when the selection moves from 0 to 1 and when it stays
    // on the last row.
    const Step steps[] = {
        {"first", &LLibrarianPanel::SelectFirstZirazo, 2, true, S_OK, 0},
        {"next", &LLibrarianPanel::SelectNextZirazo, 1, true, S_OK, 2},
        {"next with none", &LLibrarianPanel::SelectNextZirazo, -1, true, S_OK, 0},
        {"previous with none", &LLibrarianPanel::SelectPreviousZirazo, -1, true, S_OK, last},
        {"next at the last", &LLibrarianPanel::SelectNextZirazo, last, true, S_OK, last},
        {"previous at the first", &LLibrarianPanel::SelectPreviousZirazo, 0, true, S_OK, 0},
        {"next without load", &LLibrarianPanel::SelectNextZirazo, 0, false, 1, 1},
        {"next at the last without load", &LLibrarianPanel::SelectNextZirazo, last, false, S_FALSE, last},
    };
    for (const Step& s : steps) {
        if (s.from < 0)
            ClearSelection();
        else
            SelectRow(s.from);
        // Whatever choosing the start row queued is delivered and then dropped from the log, so
        // that the paths compared below come from the step alone.
        Drain();
        loads->paths.clear();
        EXPECT_EQ((librarian.Get()->*s.step)(s.load), s.result) << s.what;
        EXPECT_EQ(browser->GetList()->GetSelectedIndex(), s.selected) << s.what;
        Drain();
        // With load the preset now selected goes to the live editor, the same one again at an end.
        EXPECT_EQ(loads->paths, s.load ? std::vector<std::string>{fileOf(s.selected)} : std::vector<std::string>{}) << s.what;
        // The fourth operation, reading the selection, is checked after each step: it must give
        // exactly one preset, the one named in the selected row.
        LLibrarianPanel::Selection selected;
        librarian->GetSelectedZirazos(selected);
        ASSERT_EQ(selected.GetCount(), 1u) << s.what;
        EXPECT_EQ(Narrow((*selected.GetAt(0))->GetName()), Names()[size_t(s.selected)]) << s.what;
    }
}

TEST_F(LibrarianPanelTest, WithAnEmptyListTheStepsFailAndLoadNothing)
{
    MakeLibrarian();
    const RCPtr<LoadRequestLog> loads = ListenToLoadRequests();
    Search(u"no preset is called this");
    ASSERT_EQ(browser->GetList()->GetItemCount(), 0);
    // Load is asked for here, yet an empty list has no row to move to, so the steps fail. The
    // queues are drained before the log is checked, since a request still waiting there would go
    // unnoticed.
    EXPECT_EQ(librarian->SelectFirstZirazo(true), E_FAIL);
    EXPECT_EQ(librarian->SelectNextZirazo(true), E_FAIL);
    EXPECT_EQ(librarian->SelectPreviousZirazo(true), E_FAIL);
    Drain();
    EXPECT_TRUE(loads->paths.empty());
    LLibrarianPanel::Selection selected;
    EXPECT_EQ(librarian->GetSelectedZirazos(selected).GetCount(), 0u);
}

TEST_F(LibrarianPanelTest, WithoutItsTabControlTheLibrarianNamesTheMissingChild)
{
    // The panel gets no children, so its creation must throw. The line after Make is reached only
    // when it did not.
    try {
        Make<LLibrarianPanel>(PanelOf(LLibrarianPanel::kSkinClassName, u"libarian", FixedLayout(0, 0, 400, 300), {}));
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        // The expected text may stand anywhere in the message, but it must match to the letter,
        // the line number in it included.
        EXPECT_NE(std::string(error.what()).find("Child Control Not Found : KX::LLibrarianPanel::Initialize : LibrarianPanel : Line 47"),
                  std::string::npos)
            << error.what();
    }
}

// The librarian and the build panel where the device view holds them, over the real engine, the
// loopback and the simulated instrument.
class LibrarianOverMidi : public PanelsOverMidi<PackTransfersFixture> {
protected:
    void MakeViews() override
    {
        librarian = MakeDeviceViewChild<LLibrarianPanel>(u"libarian");
        build = MakeDeviceViewChild<LCreateLibraryPackFromDevicePanel>(u"createLibraryPackFromDevicePanel");
        ASSERT_TRUE(librarian);
        ASSERT_TRUE(build);
        packsTab = RCPtr<LLibraryPacksPanel>(
            dynamic_cast<LLibraryPacksPanel*>(librarian->GetTabControl()->GetPage(LControl::Text(u"libraries")).Get()));
        ASSERT_TRUE(packsTab);
        packs = LibrarianLibraries::GetPackLibrary();
        ASSERT_TRUE(packs);
        // Takes the first two names a build would choose, which makes "New Device Pack 2" the next
        // free one. A name already in the library is not added again.
        for (const char16_t* name : {u"New Device Pack", u"New Device Pack 1"})
            if (packs->FindEntryByName(name) < 0) {
                ASSERT_GE(packs->AddPack(name, u"Ann", KXTest::PackNames({"Init Zirazo"})), 0);
            }
    }
    // The references to the panels and the library are dropped before the base fixture takes down
    // what they were made under.
    void TearDown() override
    {
        packsTab = nullptr;
        librarian = nullptr;
        build = nullptr;
        packs = nullptr;
        PanelsOverMidi<PackTransfersFixture>::TearDown();
    }
    // Reads the control's own visible flag and not those of its parents, unlike IsDisplayed as
    // used above. A control without a layout counts as not shown.
    static bool Shown(const LControl& control) { return control.GetLayout() && control.GetLayout()->visible; }

    RCPtr<LLibrarianPanel> librarian;
    RCPtr<LLibraryPacksPanel> packsTab;
    RCPtr<LCreateLibraryPackFromDevicePanel> build;
    RCPtr<LZirazoPackLibrary> packs;
};

TEST_F(LibrarianOverMidi, BuildingFromTheInstrumentWhileDisconnectedDoesNothing)
{
    // An engine that never reached the instrument stands in for the connected one.
    const RCPtr<LRootModuleEngine> unplugged(new LRootModuleEngine(&KXTest::TestEngineApplication::Instance()));
    root->SetEngine(unplugged.Get());
    ASSERT_NE(unplugged->GetConnectionState(), LRootModuleEngine::Connected);
    // An empty name is the sign that no build was started; the checks below confirm that the panel
    // stayed hidden and that no pack was added.
    EXPECT_EQ(Narrow(packsTab->CreatePackFromDevice()), "");
    // The fixture's engine is put back before the test ends, because unplugged lives no longer
    // than this test.
    root->SetEngine(engine.Get());
    EXPECT_FALSE(Shown(*build));
    EXPECT_FALSE(build->IsReceiving());
    EXPECT_EQ(packs->FindEntryByName(u"New Device Pack 2"), -1);
}

TEST_F(LibrarianOverMidi, BuildingFromTheInstrumentStartsTheBuildPanelWithTheNextFreeName)
{
    ASSERT_FALSE(Shown(*build));
    // The returned name is only proposed at this point: the panel opens on its setup page and
    // receives nothing yet.
    EXPECT_EQ(Narrow(packsTab->CreatePackFromDevice()), "New Device Pack 2");
    EXPECT_TRUE(Shown(*build));
    EXPECT_TRUE(Shown(*build->GetSetupPanel()));
    EXPECT_FALSE(build->IsReceiving()) << "the prefix is asked first";
    // Cancelling at the setup page hides the whole build panel again.
    build->GetCancelButton()->OnLeftClick(Click(0));
    EXPECT_FALSE(Shown(*build));
}

} // namespace
} // namespace KX::Testing
