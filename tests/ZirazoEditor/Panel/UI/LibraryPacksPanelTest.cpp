// The packs tab over real preset and pack libraries: new, duplicated, exported and removed packs,
// and pack archives imported through the scripted conflict and rename dialogs, each mode with the
// library and the pack slots it leaves.
#include "Panel/Engine/Librarian/PackArchive.h"
#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"
#include "Panel/UI/Librarian/LibraryPackArchiveImport.h"
#include "KXFramework/Controls/Menu/PopupMenu.h"
#include "Panel/UI/Librarian/LibraryPacksPanel.h"

#include "tests/ZirazoEditor/Panel/Engine/Librarian/PackTestSupport.h"
#include "tests/ZirazoEditor/Panel/UI/LibrarianPanelsTestSupport.h"
#include "tests/support/TestRootControl.h"
#include "KXFramework/Platform/Midi/MidiPlatform.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "SimLoopbackLink.h"
#include "SimulatedInstrument.h"
#include "tests/support/FileChooserStandIn.h"
#include "tests/support/ScopedUserHome.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace KX::Testing {
namespace {

namespace fs = std::filesystem;
using KXTest::TempFolder;

// Expected message text for two different titles: "Erorr Importing File" when the archive as a
// whole is turned down, and "Erorr Importing Zirazo Library" when a single preset does not read
// while overwriting. The tests append title and number after " | ", so the constant must hold the
// message alone.
constexpr char kNotAnExport[] = "The Selected File is not a valid Library Export file.";

// A packs tab whose selection the test sets and whose build from the instrument is recorded.
class SelectingPacksPanel : public LLibraryPacksPanel {
public:
    using LLibraryPacksPanel::LLibraryPacksPanel;
    // Stands for the list's selection; null means nothing is selected. Setting it does not refresh
    // the buttons: a test that checks their enabled state has to call OnPackSelectionChanged
    // afterwards, while the click handlers ask for the selection when they run.
    RCPtr<Entry> selected;
    // Names passed to StartBuildFromDevice, in order. An empty vector proves that no build was
    // started.
    std::vector<std::string> builds;
    // Packs handed to ShowPack, in order. The last entry is the one the panel would be showing
    // now.
    std::vector<RCPtr<Entry>> shown;

private:
    // Replaces the list's answer, so a plain panel can stand where the packs list would be and a
    // test needs no list box to select something.
    RCPtr<Entry> GetSelectedPack() override { return selected; }
    void ShowPack(const RCPtr<Entry>& pack) override { shown.push_back(pack); }
    // Records the name instead of reading presets from an instrument, so CreatePackFromDevice can
    // be tested up to the moment the build would start.
    void StartBuildFromDevice(const WideString& name) override { builds.push_back(Narrow(name)); }
};

// Fixture joining a preset library, a pack library and scripted dialogs. A test builds an archive
// with Slots and Archive, sets choice and renames, then calls Import; when the import opens a
// dialog, onModal passes it to Step, which presses what was scripted. The result is read back
// through SlotsOf, AuthorOf, PackNamesInLibrary and TakeMessages. The pack library is installed in
// LibrarianLibraries, so the panel and the import work on the same object the test inspects.
class LibraryPacksPanelTest : public LibrarianPanelsTest {
protected:
    // The order matters: the unreadable factory archive must lie in the product folder before the
    // pack library is created, otherwise the library could start with a pack and the counts in the
    // tests, which begin at zero, would be off. The dialog descriptors are registered under the
    // names the import asks for, and Step tells the dialogs apart by those same names.
    LibraryPacksPanelTest()
    {
        fs::create_directories(m_product);
        std::ofstream(m_product + "/FactoryLibrary.zip") << "not an archive"; // no factory pack
        LZirazoPackLibrary::Create(packs, KXTest::TestEngineApplication::Instance());
        LibrarianLibraries::SetPackLibrary(packs);
        app->dialogs[Narrow(kImportLibraryPacksZirazosExistDialogName)] = PackConflictsDialogDescriptor();
        app->dialogs[Narrow(kRenameImportFileDialogName)] = RenameDialogDescriptor();
        app->onModal = [this](const std::string& name, LDialog& dialog) { Step(name, dialog); };
    }
    // The application object and LibrarianLibraries outlive the fixture. Unused answers would be
    // taken by the next test's questions, and the installed library would stay reachable there, so
    // both are cleared.
    ~LibraryPacksPanelTest() override
    {
        KXTest::TestEngineApplication::Instance().SetAnswers({});
        LibrarianLibraries::SetPackLibrary(RCPtr<LZirazoPackLibrary>());
    }

    // What the dialogs are to do: the conflict question's button, then one action per rename
    // dialog: a name typed and OK, "=" for Overwrite, "" for Cancel.
    std::string choice = "buttonCancel";
    // Consumed from the front, one entry per rename dialog. When the list has run out, a further
    // dialog is cancelled just as with "", so an unexpected dialog ends the import and does not
    // hang the test.
    std::vector<std::string> renames;
    // Step appends to it and never clears it, so a test that imports more than once has to empty
    // it between imports.
    std::vector<std::string> listed;   // the conflict question's list
    // State of the Cancel button in the last rename dialog that was opened; it stays false when
    // none was.
    bool cancelHidden = false;

    // Runs while the dialog is modal and has to press a button that closes it. The name decides
    // the cast: whatever is not the conflict question is treated as the rename dialog, which holds
    // because the constructor registers these two only. Registering a third dialog needs its own
    // branch before the second cast.
    void Step(const std::string& name, LDialog& dialog)
    {
        if (name == Narrow(kImportLibraryPacksZirazosExistDialogName)) {
            const auto& list = static_cast<LImportLibraryPacksZirazosExistDialog&>(dialog).GetListBox();
            for (int32_t row = 0; row < list->GetItemCount(); ++row)
                listed.push_back(Narrow(list->GetItemText(row)));
            Press(dialog, choice);
            return;
        }
        auto& rename = static_cast<LRenameImportFileDialog&>(dialog);
        // Read before any button is pressed, while the dialog is still open.
        // AutoRenameOfALongNameAsksFirst relies on it.
        cancelHidden = !dialog.GetChildControl(LControl::Text(u"buttonCancel"))->IsDisplayed(false);
        const std::string action = renames.empty() ? "" : renames.front();
        if (!renames.empty())
            renames.erase(renames.begin());
        if (action.empty()) {
            Press(dialog, "buttonCancel");
        } else if (action == "=") {
            Click(rename.GetOverwriteButton());
        } else {
            // The name has to be in the text box before OK is clicked, since OK is what takes it
            // over.
            Replace(*rename.GetNameTextBox(), Wide(action).GetConstBuffer());
            Click(rename.GetOKButton());
        }
    }
    // Finds the button by its control name and hands it a finished left click directly, so buttons
    // without a getter on the dialog can be pressed too. The name has to exist in the dialog's
    // descriptor, as the result of the lookup is used unchecked.
    static void Press(LDialog& dialog, const std::string& button)
    {
        dialog.GetChildControl(LControl::Text(Wide(button)))->OnLeftClick(LeftClickRelease());
    }

    // The bytes of a preset file holding the name and author.
    std::string Bytes(const std::string& name, const char* author)
    {
        // The empty file written first puts the bytes folder and the path in place before the
        // manager writes the real preset over it. The file name follows the preset name, so asking
        // twice for one name rewrites the same file.
        const std::string path = m_folder / ("bytes/" + name + ".varnbrevandel");
        m_folder.WriteFile("bytes/" + name + ".varnbrevandel", "");
        EXPECT_EQ(KXTest::MakeManager()->WriteZirazoFile(Wide(path), KXTest::MakePreset(name.c_str(), author, "")), S_OK);
        return TempFolder::ReadFile(path);
    }
    // 256 slots of "Init Zirazo" but for the ones given.
    static WideStringArray Slots(const std::map<uint32_t, std::string>& named)
    {
        // PackNames repeats its list over the 256 slots, so a single name fills them all. The
        // named slots are then overwritten in place; a slot number has to be below 256. Slots({{0,
        // "Pad"}}) gives "Pad" once and "Init Zirazo" 255 times.
        WideStringArray names = KXTest::PackNames({"Init Zirazo"});
        for (const auto& [slot, name] : named)
            *names.GetAt(slot) = Wide(name);
        return names;
    }
    // An archive of the pack with one preset file per distinct name, by the author "Archive";
    // the names in bad get bytes that are no preset.
    std::string Archive(const std::string& packName, const WideStringArray& names, const std::set<std::string>& bad = {})
    {
        // Two views of the names go into the archive: one file per name regardless of case, and
        // the manifest with all 256 slots as spelled. For "Pad", "Pad", "PAD" that is one file
        // Pad.varnbrevandel, while the manifest still says "PAD" in the third slot. The init
        // preset gets a file as well whenever a slot names it.
        std::vector<std::pair<std::string, std::string>> entries;
        std::set<std::string> written;
        for (uint32_t k = 0; k < names.GetCount(); ++k) {
            const std::string name = Narrow(*names.GetAt(k));
            // Upper-cases a copy, so the names that go into the manifest keep their spelling. The
            // first spelling met becomes the file name.
            if (!written.insert(Narrow(WideString(*names.GetAt(k)).ToUpper())).second)
                continue;
            // The lookup in bad is case-sensitive and sees just the first spelling of a name, so
            // bad has to use that spelling.
            entries.push_back({name + ".varnbrevandel", bad.count(name) != 0 ? "not a preset" : Bytes(name, "Archive")});
        }
        entries.push_back({"libraryInfo.brevandelLibrary", KXTest::ManifestBlob(packName, names)});
        // The counter keeps archives of the same pack name apart: the first "Set" becomes
        // Set1.zip, the next Set2.zip, and no import reads a file left by an earlier case.
        const std::string path = m_folder / ("archives/" + packName + std::to_string(++m_archives) + ".zip");
        fs::create_directories(m_folder / "archives");
        KXTest::WriteZip(path, entries);
        return path;
    }
    // Goes straight to the import without panel or file chooser. kAdded means a pack was added;
    // kEnded covers both cancelling and failing, so tests tell those apart by the messages.
    PackImportOutcome Import(const std::string& path) { return ImportLibraryPackArchive(KXTest::TestEngineApplication::Instance(), Wide(path)); }

    // An empty result means that no pack has this name; a pack that exists gives one entry per
    // slot, 256 in these tests.
    std::vector<std::string> SlotsOf(const char16_t* pack) const
    {
        std::vector<std::string> slots;
        const int32_t index = packs->FindEntryByName(pack);
        if (index < 0)
            return slots;
        const WideStringArray& names = packs->GetAt(uint32_t(index))->GetDescriptor()->GetZirazoNames();
        for (uint32_t k = 0; k < names.GetCount(); ++k)
            slots.push_back(Narrow(*names.GetAt(k)));
        return slots;
    }
    // "(none)" marks a missing preset. The author is how tests see whose preset is in place:
    // AddPreset makes presets by "Ann", Archive makes them by "Archive", so an overwrite shows as
    // a change from one to the other.
    std::string AuthorOf(const char16_t* preset) const
    {
        const int32_t index = Find(preset);
        return index < 0 ? "(none)" : Narrow(library->GetAt(uint32_t(index))->GetDescriptor()->GetAuthor());
    }
    std::vector<std::string> PackNamesInLibrary() const
    {
        std::vector<std::string> names;
        for (uint32_t k = 0; k < packs->GetCount(); ++k)
            names.push_back(Narrow(packs->GetAt(k)->GetName()));
        return names;
    }
    // Null when no pack has the name. Tests that dereference the result add the pack first.
    RCPtr<LLibraryPacksPanel::Entry> Pack(const char16_t* name) const
    {
        const int32_t index = packs->FindEntryByName(name);
        return index < 0 ? RCPtr<LLibraryPacksPanel::Entry>() : packs->GetAt(uint32_t(index));
    }
    // The parent matters only to tests that need the panel to reach a root control; without one
    // the panel stands alone. The class has to be registered before Make, because the descriptor
    // refers to it by name.
    RCPtr<SelectingPacksPanel> MakePanel(const RCPtr<LControl>& parent = {})
    {
        // The shipped class name makes the plain panel; the test's own name this one.
        factory->RegisterControlClass(WideString(u"Test.SelectingPacksPanel"), &LControl::Create<SelectingPacksPanel>);
        return Make<SelectingPacksPanel>(TabDescriptor(u"Test.SelectingPacksPanel", Plain(u"libariesListPanel", 0)), parent);
    }
    static RCPtr<LControlDescriptor> Plain(const char16_t* name, double x)
    {
        return Described(kPanelClassName, name, FixedLayout(x, 40, 200, 400), TextLooks(0xFF303030, 0));
    }
    // The packs tab of the class with the toolbar, the given packs list and stand-ins of the
    // editor and the browser.
    static RCPtr<LControlDescriptor> TabDescriptor(const char16_t* className, const RCPtr<LControlDescriptor>& list)
    {
        const auto plain = Plain;
        // The panel looks up its children by these names and throws when one is not found, so the
        // spellings, "libariesListPanel" and "libaryEditPanel" included, must stay as the panel
        // asks for them. The list is a parameter, so a test can pass a plain panel or a real packs
        // list.
        return PanelOf(className, u"libraries", FixedLayout(0, 0, 800, 460),
            {PanelOf(u"Varn.Brevandel.Libraries.LibrariesListPanel.ToolBarPanel", u"toolBarPanel", FixedLayout(0, 0, 800, 36),
                     {WithChildren(Described(LComboMenu::kSkinClassName, u"addLibraryComboMenu", FixedLayout(4, 4, 60, 28), ButtonLooks()),
                                   {Described(LPopupMenu::kSkinClassName, u"popupMenu", FixedLayout(0, 28, 200, 60),
                                              TextLooks(0xFFFFFFFF, 0xFF000000))}),
                      Button(u"importLibraryPackButton", u"Import", 70, 4), Button(u"exportLibraryPackButton", u"Export", 170, 4),
                      Button(u"duplicateLibraryPackButton", u"Duplicate", 270, 4),
                      Button(u"removeLibraryPackButton", u"Remove", 370, 4)}),
             list, plain(u"libaryEditPanel", 200), plain(u"presetsBrowserPanel", 400)});
    }

    // The same object that LibrarianLibraries hands to the panel and the import, so packs added
    // here are seen there at once.
    RCPtr<LZirazoPackLibrary> packs;
    int m_archives = 0;
};

// Pins the naming rule: a taken name gets a space and the lowest free number, counted from 1,
// after the whole name. Duplicating "Bass Set" twice gives "Bass Set 1" and "Bass Set 2", but
// duplicating "Bass Set 1" gives "Bass Set 1 1", because the number already in the name is not
// counted on.
TEST_F(LibraryPacksPanelTest, NewAndDuplicatedPacksTakeTheNextFreeName)
{
    const RCPtr<SelectingPacksPanel> panel = MakePanel();
    ASSERT_TRUE(panel);
    EXPECT_GE(panel->AddNewInitPack(), 0);
    EXPECT_GE(panel->AddNewInitPack(), 0);
    EXPECT_EQ(SlotsOf(u"New Init Pack 1"), std::vector<std::string>(256, "Init Zirazo"));
    EXPECT_EQ(Narrow(Pack(u"New Init Pack 1")->GetDescriptor()->GetAuthor()), "Unknown");

    ASSERT_GE(packs->AddPack(u"Bass Set", u"Ann", KXTest::PackNames({"Bass", "Keys"})), 0);
    EXPECT_GE(panel->DuplicatePack(Pack(u"Bass Set")), 0);
    EXPECT_GE(panel->DuplicatePack(Pack(u"Bass Set")), 0);
    EXPECT_GE(panel->DuplicatePack(Pack(u"Bass Set 1")), 0);
    EXPECT_EQ(PackNamesInLibrary(), (std::vector<std::string>{"New Init Pack", "New Init Pack 1", "Bass Set", "Bass Set 1",
                                                              "Bass Set 2", "Bass Set 1 1"}));
    // A copy of a copy still holds the same 256 names, and the author travels with the duplicate
    // as well.
    EXPECT_EQ(SlotsOf(u"Bass Set 1 1"), SlotsOf(u"Bass Set"));
    EXPECT_EQ(Narrow(Pack(u"Bass Set 2")->GetDescriptor()->GetAuthor()), "Ann");

    // The handlers act on the selection only.
    Click(panel->GetDuplicateButton());
    // Six is two init packs, "Bass Set" and its three copies; the click without a selection added
    // none.
    EXPECT_EQ(packs->GetCount(), 6u) << "nothing selected";
    panel->selected = Pack(u"Bass Set 2");
    Click(panel->GetDuplicateButton());
    EXPECT_GE(packs->FindEntryByName(u"Bass Set 2 1"), 0);
}

// Follows one pack through selecting, refusing removal, removing and deselecting. Export and
// Remove need a selection, Import does not.
TEST_F(LibraryPacksPanelTest, ExportAndRemoveFollowTheSelection)
{
    const RCPtr<SelectingPacksPanel> panel = MakePanel();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->GetExportButton()->IsEnabled(false));
    EXPECT_FALSE(panel->GetRemoveButton()->IsEnabled(false));
    EXPECT_TRUE(panel->GetImportButton()->IsEnabled(false));
    ASSERT_GE(packs->AddPack(u"Keep", u"Ann", KXTest::PackNames({"Bass"})), 0);
    panel->selected = Pack(u"Keep");
    panel->OnPackSelectionChanged(RCPtr<LNotificationDistributor>(), RCPtr<LNotification>());
    EXPECT_TRUE(panel->GetExportButton()->IsEnabled(false));
    EXPECT_TRUE(panel->GetRemoveButton()->IsEnabled(false));
    ASSERT_FALSE(panel->shown.empty());
    EXPECT_EQ(panel->shown.back(), Pack(u"Keep"));

    // Answers are used up one per question: 7 is No for the first click, 6 is Yes for the second.
    // Both questions are then expected in the messages, although the first removed nothing.
    KXTest::TestEngineApplication::Instance().SetAnswers({7, 6});
    Click(panel->GetRemoveButton());
    EXPECT_EQ(packs->GetCount(), 1u) << "answered No";
    Click(panel->GetRemoveButton());
    EXPECT_EQ(packs->GetCount(), 0u) << "answered Yes";
    EXPECT_EQ(TakeMessages(), std::vector<std::string>(2, "Are you sure you would like to remove the Library: Keep | "
                                                          "Remove From Library | 4"));
    EXPECT_GE(Find(u"Bass"), 0) << "the pack's presets stay";

    panel->selected = nullptr;
    panel->OnPackSelectionChanged(RCPtr<LNotificationDistributor>(), RCPtr<LNotification>());
    EXPECT_FALSE(panel->GetExportButton()->IsEnabled(false));
    // No answer is set for the chooser: the clicks that follow must not run it. With nothing
    // selected, Export asks for no file and Remove asks no question.
    KXTest::FileChooserStandIn chooser;
    Click(panel->GetExportButton());
    Click(panel->GetRemoveButton());
    EXPECT_FALSE(chooser.WasRun());
    EXPECT_TRUE(TakeMessages().empty());
}

// Checks what the chooser is asked for and that a failing write is reported, while cancelling is
// not. The pack names "Bass", which the library holds, so the missing folder is the sole reason
// for the failure.
TEST_F(LibraryPacksPanelTest, TheSaveDialogAndAFailedExport)
{
    const RCPtr<SelectingPacksPanel> panel = MakePanel();
    ASSERT_GE(packs->AddPack(u"Kept", u"Ann", KXTest::PackNames({"Bass"})), 0);
    panel->selected = Pack(u"Kept");
    KXTest::FileChooserStandIn chooser;
    // A folder that is not there: the archive cannot be written.
    chooser.Answer((m_folder / "no-such-folder/Kept") + "\n");
    Click(panel->GetExportButton());
    const std::vector<std::string> arguments = chooser.Arguments();
    // Looks for whole arguments, not parts of them, so titles and filters have to match to the
    // last character.
    const auto has = [&](const std::string& argument) {
        return std::find(arguments.begin(), arguments.end(), argument) != arguments.end();
    };
    EXPECT_TRUE(has("--save"));
    EXPECT_TRUE(has("--title=Export File Location"));
    EXPECT_TRUE(has("--file-filter=Brevandel Library (*.zip) | *.zip"));
    EXPECT_TRUE(has("--file-filter=All Files (*.*) | *"));
    // The pack's name is proposed, in the library's documents folder.
    const std::string documents = Narrow(KXTest::TestEngineApplication::Instance().GetFolder(IApplicationServices::kDocumentsProductFolder));
    EXPECT_TRUE(has("--filename=" + documents + "/Kept.zip")) << ::testing::PrintToString(arguments);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{
        "There was an error exporting the Library. | Error Exporting Library | 16"}) << "the folder is missing";

    // Cancelled: nothing.
    chooser.Answer("", 1);
    // TakeMessages has emptied the list before, so an empty list now shows that this second click
    // reported nothing.
    Click(panel->GetExportButton());
    EXPECT_TRUE(TakeMessages().empty());
}

// A pack naming presets the library does not hold (from an older document) cannot go out whole:
// before any file is chosen the player learns which slots they are.
TEST_F(LibraryPacksPanelTest, APackNamingMissingPresetsIsNotExportedAndItsSlotsAreNamed)
{
    const RCPtr<SelectingPacksPanel> panel = MakePanel();
    // The two names alternate over 256 slots, so the missing one stands in 128 of them: slots 2,
    // 4, 6 and so on. The message names the first 12 and sums up the rest, hence "and 116 more".
    ASSERT_GE(packs->AddPack(u"Gone", u"Ann", KXTest::PackNames({"Bass", "No Such Preset"})), 0);
    panel->selected = Pack(u"Gone");
    KXTest::FileChooserStandIn chooser;
    fs::create_directories(m_folder / "out");
    // The chooser gets an answer that would work, in a folder that exists. If the check for
    // missing presets did not come before the file question, the archive would appear and the last
    // expectation would fail.
    chooser.Answer((m_folder / "out/Gone") + "\n");
    Click(panel->GetExportButton());
    EXPECT_FALSE(chooser.WasRun()) << "a file was asked for an export that cannot be made";
    const std::vector<std::string> told = TakeMessages();
    ASSERT_EQ(told.size(), 1u);
    for (const char* part : {"The Library Gone was not exported", "\nBank 1 Slot 2: No Such Preset\nBank 1 Slot 4: No Such Preset",
                             "and 116 more", "| Error Exporting Library | 16"})
        EXPECT_NE(told[0].find(part), std::string::npos) << part << "\n" << told[0];
    EXPECT_FALSE(fs::exists(m_folder / "out/Gone.zip"));
}

// Round trip through the panel's own Export and Import buttons. Twenty names over 256 slots make
// 12 full rounds and a rest of 16, so comparing all slots also checks that the repeats come back
// in their places.
TEST_F(LibraryPacksPanelTest, ATwentyPresetPackGoesOutAndComesBackEqual)
{
    const RCPtr<SelectingPacksPanel> panel = MakePanel();
    std::vector<std::string> twenty;
    for (int i = 1; i <= 20; ++i) {
        twenty.push_back("Sound " + std::to_string(i));
        AddPreset(twenty.back());
    }
    ASSERT_GE(packs->AddPack(u"Twenty", u"Ann", KXTest::PackNames(twenty)), 0);
    const std::vector<std::string> before = SlotsOf(u"Twenty");
    panel->selected = Pack(u"Twenty");
    KXTest::FileChooserStandIn chooser;
    fs::create_directories(m_folder / "out");
    // The chosen path has no extension; the archive is expected as Twenty.zip.
    chooser.Answer((m_folder / "out/Twenty") + "\n");
    Click(panel->GetExportButton());
    ASSERT_TRUE(fs::exists(m_folder / "out/Twenty.zip")) << "the save adds the extension";
    EXPECT_TRUE(TakeMessages().empty());

    // A fresh start: the pack and its presets are gone, then the archive is imported.
    RCPtr<LPackDescriptor> removed;
    // Both the pack and its presets have to go before the import. A pack left behind would make
    // the imported one "Twenty 1", and presets left behind would bring up the conflict question,
    // which this test expects not to see.
    packs->RemoveEntry(u"Twenty", removed);
    for (const std::string& name : twenty) {
        RCPtr<LZirazoDescriptor> gone;
        ASSERT_GE(library->RemoveEntry(Wide(name), gone), 0);
    }
    chooser.Answer((m_folder / "out/Twenty.zip") + "\n");
    Click(panel->GetImportButton());
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_TRUE(app->shown.empty()) << "no conflicts, no dialog";
    EXPECT_EQ(SlotsOf(u"Twenty"), before);
    EXPECT_EQ(Narrow(Pack(u"Twenty")->GetDescriptor()->GetAuthor()), "Ann");
    // The author read back is "Ann", so the presets came from the exported files with their data
    // and not just as names.
    for (const std::string& name : twenty)
        EXPECT_EQ(AuthorOf(Wide(name).GetConstBuffer()), "Ann") << name;
    // These are the arguments of the last run, the one for the import: without "--save" the
    // chooser opens an existing file.
    const std::vector<std::string> open = chooser.Arguments();
    EXPECT_EQ(std::count(open.begin(), open.end(), "--save"), 0);
    EXPECT_EQ(std::count(open.begin(), open.end(), "--title=Export File Location"), 1);
}

// The cases run one after another on the same libraries, so presets and packs are counted as
// differences. "Init Zirazo" is in every archive and in the library, yet it must never raise the
// conflict question.
TEST_F(LibraryPacksPanelTest, ImportWithoutConflicts)
{
    struct Case {
        const char* what;
        std::map<uint32_t, std::string> slots;
        std::set<std::string> bad;
        std::vector<std::string> messages;
        uint32_t presetsAdded;
        // True unless a case says otherwise, which is why just the last case writes it out.
        bool added = true;
    };
    // Read before the first import. The archives carry an init preset by "Archive", so a replaced
    // one would show in the author.
    const std::string initAuthor = AuthorOf(u"Init Zirazo");
    // In the first case three slots share one file, so one preset is added. In the last case
    // "Lead" reads and stays in the library although no pack is added, and the message goes by
    // slot, so "Broken" is named twice, for slots 2 and 4.
    const Case cases[] = {
        {"clashes only with the init preset, one name in three slots", {{0, "Pad"}, {1, "Pad"}, {2, "PAD"}}, {}, {}, 1},
        {"only the init preset", {}, {}, {}, 0},
        {"two presets that do not read: their slots named, the readable preset kept, no pack",
         {{0, "Lead"}, {1, "Broken"}, {2, "Worse"}, {3, "Broken"}}, {"Broken", "Worse"},
         {"The Library Set was not added: the Zirazos of these slots could not be imported:\nBank 1 Slot 2: Broken\n"
          "Bank 1 Slot 3: Worse\nBank 1 Slot 4: Broken | Error Importing File | 16"},
         1, false},
    };
    for (const Case& c : cases) {
        const uint32_t presets = library->GetCount();
        const uint32_t packCount = packs->GetCount();
        EXPECT_EQ(Import(Archive("Set", Slots(c.slots), c.bad)), c.added ? PackImportOutcome::kAdded : PackImportOutcome::kEnded)
            << c.what;
        EXPECT_TRUE(app->shown.empty()) << c.what;
        EXPECT_EQ(TakeMessages(), c.messages) << c.what;
        EXPECT_EQ(library->GetCount(), presets + c.presetsAdded) << c.what;
        EXPECT_EQ(packs->GetCount(), packCount + (c.added ? 1 : 0)) << c.what;
    }
    EXPECT_EQ(PackNamesInLibrary(), (std::vector<std::string>{"Set", "Set 1"})) << "a taken name gets a number";
    // The slot keeps the spelling of the manifest, although the file and the preset are called
    // "Pad".
    EXPECT_EQ(SlotsOf(u"Set")[2], "PAD");
    EXPECT_EQ(AuthorOf(u"Init Zirazo"), initAuthor) << "the init preset is never replaced";

    // An init pack exported and imported again: no message, no preset, the pack numbered.
    ASSERT_GE(LLibraryPacksPanel::AddPackWithUniqueName(u"Plain", u"Ann", KXTest::PackNames({"Init Zirazo"})), 0);
    ASSERT_EQ(ExportLibraryPackArchive(u"Plain", Wide(m_folder / "plain.zip")), S_OK);
    const uint32_t presets = library->GetCount();
    EXPECT_EQ(Import(m_folder / "plain.zip"), PackImportOutcome::kAdded);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(library->GetCount(), presets);
    EXPECT_EQ(SlotsOf(u"Plain 1"), std::vector<std::string>(256, "Init Zirazo"));
    // An absent folder and an empty one both pass: the import may leave the folder itself, but
    // nothing in it.
    const std::string temporary = m_product + "/tmpLibImportExtract";
    EXPECT_TRUE(!fs::exists(temporary) || KXTest::TreeOf(temporary).empty()) << "no temporary files stay";
}

// Each archive breaks one rule: not a zip, not there, a path leading upwards, an absolute path, a
// subfolder, a slot name of dots, a slot name with a separator, two files of one name, names
// differing in case only, and two manifests. All must end with the same message and leave no
// trace.
TEST_F(LibraryPacksPanelTest, WhatIsNotAPackArchiveAddsNothing)
{
    // The first write into the archives folder; the WriteZip calls below use that folder without
    // creating it.
    m_folder.WriteFile("archives/text.zip", "just text");
    const std::string escape = m_folder / "archives/escape.zip";
    const WideStringArray dotted = Slots({{0, ".."}});
    const WideStringArray separated = Slots({{0, "a/b"}});
    // Bytes of a preset that reads, so an archive is turned down for its entry names or its
    // manifest and not for its contents.
    const std::string bytes = Bytes("x", "Archive");
    KXTest::WriteZip(escape, {{"../escaped.varnbrevandel", bytes}, {"libraryInfo.brevandelLibrary", KXTest::ManifestBlob("E", Slots({{0, "escaped"}}))}});
    const std::string rooted = m_folder / "archives/rooted.zip";
    KXTest::WriteZip(rooted, {{"/tmp/rooted.varnbrevandel", bytes}, {"libraryInfo.brevandelLibrary", KXTest::ManifestBlob("R", Slots({{0, "rooted"}}))}});
    const std::string nested = m_folder / "archives/nested.zip";
    KXTest::WriteZip(nested, {{"sub/nested.varnbrevandel", bytes}, {"libraryInfo.brevandelLibrary", KXTest::ManifestBlob("N", Slots({{0, "nested"}}))}});
    const std::string manifestDots = m_folder / "archives/dots.zip";
    // The entry name is ".." followed by the extension, so it matches the slot name ".." exactly;
    // the name itself is what has to be refused.
    KXTest::WriteZip(manifestDots, {{"...varnbrevandel", bytes}, {"libraryInfo.brevandelLibrary", KXTest::ManifestBlob("D", dotted)}});
    const std::string manifestSlash = m_folder / "archives/slash.zip";
    KXTest::WriteZip(manifestSlash, {{"b.varnbrevandel", bytes}, {"libraryInfo.brevandelLibrary", KXTest::ManifestBlob("S", separated)}});
    // Two files of one name, the second of other sounds: neither may win unseen.
    const std::string twice = m_folder / "archives/twice.zip";
    const std::string manifest = KXTest::ManifestBlob("T", Slots({{0, "Twice"}}));
    KXTest::WriteZip(twice, {{"Init Zirazo.varnbrevandel", bytes}, {"Twice.varnbrevandel", bytes}, {"Twice.varnbrevandel", Bytes("y", "Other")},
                             {"libraryInfo.brevandelLibrary", manifest}});
    const std::string cased = m_folder / "archives/cased.zip";
    KXTest::WriteZip(cased, {{"Init Zirazo.varnbrevandel", bytes}, {"Twice.varnbrevandel", bytes}, {"TWICE.varnbrevandel", bytes},
                             {"libraryInfo.brevandelLibrary", manifest}});
    const std::string manifests = m_folder / "archives/manifests.zip";
    KXTest::WriteZip(manifests, {{"Init Zirazo.varnbrevandel", bytes}, {"Twice.varnbrevandel", bytes}, {"libraryInfo.brevandelLibrary", manifest},
                                 {"libraryInfo.brevandelLibrary", KXTest::ManifestBlob("U", Slots({{0, "Twice"}}))}});
    // Taken after all archives and preset files are written and before the first import, so any
    // file an import leaves in the test's folder shows as a difference.
    const std::set<std::string> tree = KXTest::TreeOf(m_folder.Path());
    for (const std::string& path : {m_folder / "archives/text.zip", m_folder / "archives/none.zip", escape, rooted, nested,
                                    manifestDots, manifestSlash, twice, cased, manifests}) {
        EXPECT_EQ(Import(path), PackImportOutcome::kEnded) << path;
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{std::string(kNotAnExport) + " | Erorr Importing File | 16"}) << path;
    }
    EXPECT_EQ(packs->GetCount(), 0u);
    // 26 is the number of presets the fixture's library starts with;
    // EachAnswerToTheConflictQuestion resets to the same number.
    EXPECT_EQ(library->GetCount(), 26u);
    EXPECT_EQ(KXTest::TreeOf(m_folder.Path()), tree) << "nothing written anywhere";
    // This path lies outside the folder compared above, so it needs a check of its own.
    EXPECT_FALSE(fs::exists("/tmp/rooted.varnbrevandel"));
}

// Runs the same archive against each button of the conflict question. Of its names "Pad" is new,
// while "Bass" and "keys" are taken, the latter matching "Keys" regardless of case.
TEST_F(LibraryPacksPanelTest, EachAnswerToTheConflictQuestion)
{
    // Slots: "Pad" (new), "Bass" and "Keys" (taken), the rest the init preset.
    const WideStringArray slots = Slots({{0, "Pad"}, {1, "Bass"}, {2, "keys"}});
    struct Case {
        const char* button;
        std::vector<std::string> renames;
        PackImportOutcome outcome;
        std::vector<std::string> firstSlots; // of the new pack, or empty when none is added
        // Authors found under "Bass" and "Keys" after the import: "Ann" means the preset in place
        // was kept, "Archive" that it was overwritten.
        std::string bassAuthor, keysAuthor;
        std::vector<std::string> messages;
        uint32_t presets;
    };
    const std::string e = "There was an error importing the libray. | Error Importing File | 16";
    // The preset counts start from 26. Overwriting none or all adds just "Pad", 27; auto rename
    // adds "Pad" and two renamed copies, 29; asking for each adds "Pad" and "Deep Bass" and
    // overwrites "Keys", 28. Cancelling a rename dialog leaves "Pad" behind, 27, and reports an
    // error, whereas cancelling the question itself leaves 26 and says nothing.
    const Case cases[] = {
        {"buttonOverwriteNone", {}, PackImportOutcome::kAdded, {"Pad", "Bass", "keys"}, "Ann", "Ann", {}, 27},
        {"buttonOverwriteAll", {}, PackImportOutcome::kAdded, {"Pad", "Bass", "keys"}, "Archive", "Archive", {}, 27},
        {"buttonAutoRename", {}, PackImportOutcome::kAdded, {"Pad", "Bass (2)", "keys (2)"}, "Ann", "Ann", {}, 29},
        {"buttonAskAll", {"Deep Bass", "="}, PackImportOutcome::kAdded, {"Pad", "Deep Bass", "keys"}, "Ann", "Archive", {}, 28},
        {"buttonAskAll", {""}, PackImportOutcome::kEnded, {}, "Ann", "Ann", {e}, 27},
        {"buttonCancel", {}, PackImportOutcome::kEnded, {}, "Ann", "Ann", {}, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.renames.empty() ? "" : " " + c.renames.front()));
        // Each case from the same two libraries.
        for (uint32_t k = library->GetCount(); k-- > 26;) {
            RCPtr<LZirazoDescriptor> gone;
            library->RemoveEntry(library->GetAt(k)->GetName(), gone);
        }
        // An earlier case may have overwritten these two, so they are removed and added again,
        // which makes their author "Ann" once more and keeps the count at 26.
        for (const char* name : {"Bass", "Keys"}) {
            RCPtr<LZirazoDescriptor> gone;
            library->RemoveEntry(Wide(name), gone);
            AddPreset(name);
        }
        while (packs->GetCount() > 0) {
            RCPtr<LPackDescriptor> gone;
            packs->RemoveEntry(packs->GetAt(0)->GetName(), gone);
        }
        // Step and the application add to these lists, so what an earlier case left would spoil
        // the comparison below.
        listed.clear();
        app->shown.clear();
        choice = c.button;
        renames = c.renames;
        EXPECT_EQ(Import(Archive("Set", slots)), c.outcome);
        // The list keeps the archive's spelling, "keys", and not that of the library's "Keys", and
        // it follows the slots. It is the same for every button, since it is filled before the
        // choice is made.
        EXPECT_EQ(listed, (std::vector<std::string>{"Bass", "keys"})) << "the init preset is no conflict";
        EXPECT_EQ(TakeMessages(), c.messages);
        EXPECT_EQ(library->GetCount(), c.presets);
        EXPECT_EQ(AuthorOf(u"Bass"), c.bassAuthor);
        EXPECT_EQ(AuthorOf(u"Keys"), c.keysAuthor);
        EXPECT_EQ(AuthorOf(u"Init Zirazo"), "Unknown");
        const std::vector<std::string> pack = SlotsOf(u"Set");
        if (c.firstSlots.empty()) {
            EXPECT_TRUE(pack.empty());
            continue;
        }
        ASSERT_EQ(pack.size(), 256u);
        EXPECT_EQ(std::vector<std::string>(pack.begin(), pack.begin() + 3), c.firstSlots);
        // The three named slots leave 253 of 256 on the init preset, so no answer renamed or moved
        // the others.
        EXPECT_EQ(std::count(pack.begin(), pack.end(), "Init Zirazo"), 253);
        for (const std::string& name : c.firstSlots)
            EXPECT_GE(Find(Wide(name).GetConstBuffer()), 0) << name << " stands in the library";
    }
    const std::string temporary = m_product + "/tmpLibImportExtract";
    EXPECT_TRUE(!fs::exists(temporary) || KXTest::TreeOf(temporary).empty()) << "the rename dialogs' files went with the imports";
}

// Imports the same archive twice, first refusing and then accepting to pick a name by hand. "Lead"
// shows how auto rename treats a repeated name: its two slots get "Lead (2)" and "Lead (3)", one
// preset per slot.
TEST_F(LibraryPacksPanelTest, AutoRenameOfALongNameAsksFirst)
{
    AddPreset("ABCDEFGHIJKLMNOPQRSTUVWXY"); // 25 characters: no free name can be made from it
    AddPreset("Lead");
    const WideStringArray slots = Slots({{0, "ABCDEFGHIJKLMNOPQRSTUVWXY"}, {1, "Lead"}, {2, "Lead"}});
    const std::string question = "A New name could not be auto generated. Would you like to manually pick a new name? "
                                 "Choosing No will cancel import. | Erorr Importing File | 4";
    choice = "buttonAutoRename";
    KXTest::TestEngineApplication::Instance().SetAnswers({7});
    EXPECT_EQ(Import(Archive("Long", slots)), PackImportOutcome::kEnded);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{question});
    EXPECT_EQ(packs->GetCount(), 0u);

    KXTest::TestEngineApplication::Instance().SetAnswers({6});
    // Used by the one rename dialog that opens for the long name; both "Lead" slots are renamed
    // without asking. That the first gets "Lead (2)" also shows that the refused import left no
    // preset of that name.
    renames = {"Short Name"};
    EXPECT_EQ(Import(Archive("Long", slots)), PackImportOutcome::kAdded);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{question});
    // Cancel is not offered in this rename dialog, unlike a choice already made in the question
    // before it.
    EXPECT_TRUE(cancelHidden);
    const std::vector<std::string> pack = SlotsOf(u"Long");
    ASSERT_EQ(pack.size(), 256u);
    EXPECT_EQ(std::vector<std::string>(pack.begin(), pack.begin() + 3),
              (std::vector<std::string>{"Short Name", "Lead (2)", "Lead (3)"})) << "once per slot, successive names";
    EXPECT_EQ(AuthorOf(u"Short Name"), "Archive");
}

// An import whose presets the library document cannot take, on every road: told with its cause,
// no preset of it kept, no file of it left, no pack added.
TEST_F(LibraryPacksPanelTest, AnImportTheLibraryDocumentCannotTakeKeepsNothingAndSaysWhy)
{
    // One text for all roads, so the cause is told the same way whichever button led to the
    // failure.
    const std::string told = "The Library Set was not added: the library document ZirazoLibrary.xml cannot be written (its "
                             "folder is read-only or the disk is full). None of its Zirazos was kept. | Error Importing File | 16";
    struct Case {
        const char* road;
        const char* button;
        std::vector<std::string> renames;
    };
    const Case cases[] = {{"no conflict", ""},
                          {"overwrite none", "buttonOverwriteNone"},
                          {"overwrite all", "buttonOverwriteAll"},
                          {"auto rename", "buttonAutoRename"},
                          {"ask for each, overwritten in the dialog", "buttonAskAll", {"="}}};
    // A folder put where the library document's ".saving" file would be written: a file cannot be
    // opened for writing there, so saving the document fails while the preset files themselves can
    // still be written.
    const fs::path blocker = fs::path(m_product) / "ZirazoLibrary.xml.saving";
    // The cases share one library without a reset. That works because each import has to leave it
    // exactly as it was, so one that kept something would upset the cases after it as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        // The road with no button needs an archive without "Bass", or the conflict question would
        // open.
        const WideStringArray slots = *c.button == 0 ? Slots({{0, "Fresh"}, {1, "Other"}})
                                                     : Slots({{0, "Fresh"}, {1, "Bass"}, {2, "Other"}});
        const std::string archive = Archive("Set", slots);
        const uint32_t presets = library->GetCount();
        // File and library entry are both recorded, as an overwrite could change either one. The
        // entry is cloned so that the comparison does not look at an object the import may have
        // changed.
        const std::string bassFile = TempFolder::ReadFile(PresetPath("Bass"));
        const ConstRCPtr<LZirazoDescriptor> bassEntry = library->GetAt(uint32_t(Find(u"Bass")))->GetDescriptor()->Clone();
        choice = c.button;
        renames = c.renames;
        // In place for the import alone: the checks and the next case need a library that can save
        // again.
        fs::create_directory(blocker);
        EXPECT_EQ(Import(archive), PackImportOutcome::kEnded);
        fs::remove(blocker);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{told});
        EXPECT_EQ(library->GetCount(), presets);
        EXPECT_EQ(Find(u"Fresh"), -1);
        EXPECT_FALSE(fs::exists(PresetPath("Fresh"))) << "a file of the batch stayed";
        // Only auto rename would make this name; on the other roads the check passes by itself.
        EXPECT_FALSE(fs::exists(PresetPath("Bass (2)"))) << "a file of the batch stayed";
        EXPECT_EQ(AuthorOf(u"Bass"), "Ann") << "a preset in place was overwritten";
        EXPECT_TRUE(library->GetAt(uint32_t(Find(u"Bass")))->GetDescriptor()->IsEqual(*bassEntry));
        // Compared inside EXPECT_TRUE, so a failure does not print the bytes of the preset file.
        EXPECT_TRUE(TempFolder::ReadFile(PresetPath("Bass")) == bassFile) << "the file of a preset in place was overwritten";
        EXPECT_EQ(packs->GetCount(), 0u);
    }
}

// Overwriting goes on past a preset that does not read: "Bass" before it is replaced and "Pad"
// after it is added, and both stay although no pack is made. Unlike an import without conflicts,
// the message comes once and names no slots.
TEST_F(LibraryPacksPanelTest, OverwriteAllReportsAPresetThatDoesNotReadAndAddsNoPack)
{
    choice = "buttonOverwriteAll";
    EXPECT_EQ(Import(Archive("Set", Slots({{0, "Bass"}, {1, "Broken"}, {2, "Broken"}, {3, "Pad"}}), {"Broken"})),
              PackImportOutcome::kEnded);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{std::string(kNotAnExport) + " | Erorr Importing Zirazo Library | 16"})
        << "once, though two slots name it";
    EXPECT_EQ(packs->GetCount(), 0u);
    EXPECT_EQ(AuthorOf(u"Bass"), "Archive");
    EXPECT_GE(Find(u"Pad"), 0) << "the loop went on";
}

} // namespace
} // namespace KX::Testing

namespace KX::Testing {
namespace {

// Building a pack from the instrument: the real engine on the loopback, the simulated instrument
// on its other end.
TEST_F(LibraryPacksPanelTest, BuildingFromTheInstrumentStartsOnlyWhenConnected)
{
    // The panel reaches the engine through the root of its window, as under the main control.
    factory->RegisterControlClass(WideString(KXTest::TestRootControl::kSkinClassName),
                                  &CreateControlInstance<KXTest::TestRootControl>);
    // The panel is made as a child of this root, so it finds the running engine by going up to the
    // root. The class has to be registered with the factory before Create.
    const RCPtr<KXTest::TestRootControl> root = KXTest::TestRootControl::Create(*factory);
    ASSERT_TRUE(root);
    const RCPtr<SelectingPacksPanel> panel = MakePanel(RCPtr<LControl>(root.Get()));
    ASSERT_TRUE(panel);
    KXTest::ScopedUserHome home;
    // Keeps real MIDI devices out of the test, so the simulated instrument is the only one an
    // engine can find. It is a process-wide switch, turned back on at the end.
    Platform::MidiUseSystemDevices(false);
    const auto run = [&](bool withInstrument) {
        // The instrument is declared before the cable and so is destroyed after it: the cable
        // never outlives what it is attached to. Without an instrument the cable stays null and
        // the engine finds nothing to connect to.
        BrevandelSim::LSimulatedInstrument instrument;
        std::unique_ptr<BrevandelSim::LSimLoopbackLink> cable;
        if (withInstrument)
            cable = BrevandelSim::LSimLoopbackLink::Attach(instrument, "Varn Brevandel");
        const RCPtr<LRootModuleEngine> engine(new LRootModuleEngine(&KXTest::TestEngineApplication::Instance()));
        KXTest::ScopedTestEngine scoped(engine.Get());
        engine->Initialize(0);
        EXPECT_EQ(engine->GetConnectionState() == LRootModuleEngine::Connected, withInstrument);
        // The library is fetched again because initializing the engine may have installed another
        // than the fixture's. The names are added only when absent, since run is called twice.
        const RCPtr<LZirazoPackLibrary> engines = LibrarianLibraries::GetPackLibrary();
        for (const char16_t* name : {u"New Device Pack", u"new device pack 1"})
            if (engines && engines->FindEntryByName(name) < 0)
                engines->AddPack(name, u"Ann", KXTest::PackNames({"Init Zirazo"}));
        // With "New Device Pack" and "new device pack 1" both taken, the next free name is "New
        // Device Pack 2"; the lower-case entry shows that the search ignores case. The call has to
        // come before Uninitialize, while the engine is still connected.
        const std::string started = Narrow(panel->CreatePackFromDevice());
        engine->Uninitialize();
        return started;
    };
    // An empty name is the answer when no instrument is connected, and the recorded builds confirm
    // that nothing was started.
    EXPECT_EQ(run(false), "");
    EXPECT_TRUE(panel->builds.empty()) << "not connected: nothing starts";
    EXPECT_EQ(run(true), "New Device Pack 2");
    EXPECT_EQ(panel->builds, std::vector<std::string>{"New Device Pack 2"});
    Platform::MidiUseSystemDevices(true);
}

} // namespace
} // namespace KX::Testing

namespace KX::Testing {
namespace {

// The menu sends notification names, not positions, and OnAddLibraryMenuItem picks the action by
// them. The expected strings therefore tie each label to the request it has to send.
TEST_F(LibraryPacksPanelTest, TheAddMenuOffersTwoItemsAndDispatchesByName)
{
    const RCPtr<SelectingPacksPanel> panel = MakePanel();
    ASSERT_TRUE(panel);
    const RCPtr<LPopupMenu> popup = panel->GetAddMenu()->GetPopupMenu();
    ASSERT_TRUE(popup);
    const RCPtr<LMenuDescriptor>& menu = popup->GetMenuDescriptor();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->GetItemCount(), 2u);
    EXPECT_EQ(Narrow(menu->GetItem(0)->GetLabel()), "Build From Device Zirazos");
    EXPECT_EQ(Narrow(menu->GetItem(0)->GetNotificationName()), "NID_CREATE_NEW_LIBRARY_FROM_DEVICE_ZIRAZOS_REQ");
    EXPECT_EQ(Narrow(menu->GetItem(1)->GetLabel()), "New From Init Zirazos");
    EXPECT_EQ(Narrow(menu->GetItem(1)->GetNotificationName()), "NID_ADD_NEW_INIT_LIBRARY_REQ");

    // Builds a notification with no payload and passes it straight to the handler, skipping the
    // popup.
    const auto send = [&](const WideChar* name) {
        RCPtr<LNotification> notification;
        LNotification::Create(notification, name, ConstRCPtr<LRefCountedObject>());
        return panel->OnAddLibraryMenuItem(RCPtr<LNotificationDistributor>(), notification);
    };
    EXPECT_EQ(send(NID_ADD_NEW_INIT_LIBRARY_REQ), 1);
    EXPECT_EQ(PackNamesInLibrary(), std::vector<std::string>{"New Init Pack"});
    // An unknown name returns 1 as well, so the return value does not tell whether anything was
    // done; the pack count and the recorded builds do.
    EXPECT_EQ(send(u"NID_SOMETHING_ELSE"), 1);
    EXPECT_EQ(send(NID_CREATE_NEW_LIBRARY_FROM_DEVICE_ZIRAZOS_REQ), 1);
    EXPECT_EQ(packs->GetCount(), 1u);
    EXPECT_TRUE(panel->builds.empty()) << "no instrument";
}

// The tab here has the list panel only, without toolbar, editor or browser, so Initialize must
// throw. The expected text includes the place in the source where the lookup failed, so edits in
// LLibraryPacksPanel that move it change this string too.
TEST_F(LibraryPacksPanelTest, AMissingChildIsNamedInTheError)
{
    factory->RegisterControlClass(WideString(u"Test.SelectingPacksPanel"), &LControl::Create<SelectingPacksPanel>);
    try {
        Make<SelectingPacksPanel>(PanelOf(u"Test.SelectingPacksPanel", u"libraries", FixedLayout(0, 0, 800, 460),
                                          {Described(kPanelClassName, u"libariesListPanel", FixedLayout(0, 0, 10, 10),
                                                     TextLooks(0xFF303030, 0))}));
        // Reached only if Make returns, which would mean the panel accepted a tab without its
        // children.
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("Child Control Not Found : KX::LLibraryPacksPanel::Initialize : "
                                                 "LibraryPacksPanel : Line 46"),
                  std::string::npos)
            << error.what();
    }
}

} // namespace
} // namespace KX::Testing

namespace KX::Testing {
namespace {

// The shipped packs tab class over a real packs list: the list's selection reaches the buttons.
TEST_F(LibraryPacksPanelTest, ThePacksListsSelectionEnablesExportAndRemove)
{
    const RCPtr<LControlDescriptor> list = WithChildren(
        Described(u"ZirazoEditor.LibarianPanel.Libaries.LibariesListPanel", u"libariesListPanel", FixedLayout(0, 40, 200, 400),
                  TextLooks(0xFF303030, 0)),
        {Described(LListBox::kSkinClassName, u"librariesListBox", FixedLayout(0, 0, 200, 400), TextLooks(0xFFFFFFFF, 0xFF000000))});
    const RCPtr<LLibraryPacksPanel> panel = Make<LLibraryPacksPanel>(TabDescriptor(LLibraryPacksPanel::kSkinClassName, list));
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->GetExportButton()->IsEnabled(false));
    ASSERT_GE(packs->AddPack(u"Alpha", u"Ann", KXTest::PackNames({"Bass"})), 0);
    ASSERT_GE(packs->AddPack(u"Beta", u"Ann", KXTest::PackNames({"Keys"})), 0);
    // Notifications wait in queues until they are processed. Without this call the list would not
    // have heard of the new packs and the buttons would still be disabled.
    LNotificationCenterManager::GetInstance()->ProcessAllQueues(false);
    EXPECT_TRUE(panel->GetExportButton()->IsEnabled(false)) << "the list selected the added pack";
    EXPECT_TRUE(panel->GetRemoveButton()->IsEnabled(false));

    // Yes removes the selected pack; the list then selects the one left.
    KXTest::TestEngineApplication::Instance().SetAnswers({6});
    // "Beta", added last, is the selected pack, as the question's text confirms below.
    Click(panel->GetRemoveButton());
    EXPECT_EQ(PackNamesInLibrary(), std::vector<std::string>{"Alpha"});
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Are you sure you would like to remove the Library: Beta | "
                                                       "Remove From Library | 4"});
    // Lets the list learn of the removal and select "Alpha"; only then does Duplicate have the
    // right pack to copy, giving "Alpha 1".
    LNotificationCenterManager::GetInstance()->ProcessAllQueues(false);
    Click(panel->GetDuplicateButton());
    EXPECT_EQ(PackNamesInLibrary(), (std::vector<std::string>{"Alpha", "Alpha 1"}));

    // Removed directly from the library and not through the button, so the panel can learn of it
    // only by the notifications processed next.
    for (const char16_t* name : {u"Alpha 1", u"Alpha"}) {
        RCPtr<LPackDescriptor> gone;
        packs->RemoveEntry(name, gone);
    }
    LNotificationCenterManager::GetInstance()->ProcessAllQueues(false);
    EXPECT_FALSE(panel->GetExportButton()->IsEnabled(false)) << "nothing left to select";
    EXPECT_FALSE(panel->GetRemoveButton()->IsEnabled(false));
}

} // namespace
} // namespace KX::Testing
