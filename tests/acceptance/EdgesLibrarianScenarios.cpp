// The librarian at its edges: a Cancel, a closed window, a damaged library document. Nothing the
// player typed is lost and the editor lives on. Driven by the X server's mouse and keys only;
// judged by the library documents in HOME and by the screen.

#include "DroppedFiles.h"
#include "PlayerSteps.h"
#include "PlayerTest.h"
#include "StoredZip.h"

#include "tests/support/BuildPaths.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace KXAcceptance {
namespace {

namespace fs = std::filesystem;

const char* const kLibrarian = "mainControl/viewDevice/libarian";
const std::string kPresetsPage = std::string(kLibrarian) + "/tabControl/pageHolder/presets";
const std::string kList = kPresetsPage + "/presetsBrowserPanel/presetsMultiColumnListBox";
const std::string kNotesBox = kPresetsPage + "/zirazoEditPanel/notesTextBox";
const std::string kCountLabel = kPresetsPage + "/presetsBrowserPanel/zirazoCountLabel";
constexpr int kHeaderHeight = 22;
constexpr int kRowHeight = 22;
// The packs tab's places, as the shipped layout draws them at 1280 x 800.
const WindowRect kPacksFirstRow{12, 189, 210, 22};
const WindowRect kPackNameBox{346, 164, 300, 24};
const WindowRect kDuplicatePackButton{125, 118, 24, 24};
const WindowRect kAddPackMenuButton{16, 118, 30, 24};
// A message box's foot: its buttons' height and the padding below them.
constexpr int kButtonHeight = 28, kBoxPadding = 16;
// The entry editor's first tag toggle, "Brevandel".
const WindowRect kFirstTagToggle{842, 380, 128, 18};
// The add menu's second item, "New From Init Zirazos", below "Build From Device Zirazos".
constexpr int kNewFromInitItemY = 118 + 24 + 12 + 22;
constexpr int kBuildFromDeviceItemY = 118 + 24 + 12;
const WindowRect kImportPackButton{56, 118, 24, 24};
// The shown pack's banks, which the build's panel covers once it opens.
const WindowRect kBanksArea{240, 236, 490, 480};

class EdgesLibrarianScenarios : public PlayerTest {
protected:
    static std::string Packs() { return ReadLibraryDocument(Documents() / "PacksLibrary.xml"); }
    // The first pack shown and its name box holding the typed name, not saved; unedited is the
    // window before the typing.
    static void EditFirstPacksName(const std::string& name, KXTest::RgbImage& unedited)
    {
        ShowLibrarian();
        ShowLibrarianTab(kPacksTabX);
        Click(kPacksFirstRow.x + 100, kPacksFirstRow.CentreY());
        ASSERT_TRUE(WaitForStillScreen());
        unedited = Capture();
        Click(kPackNameBox.CentreX(), kPackNameBox.CentreY());
        Key("ctrl+a");
        Type(name);
        ASSERT_TRUE(WaitUntil([&] { return ChangedPixels(unedited, Capture(), kPackNameBox) > 50; }))
            << "the typed name does not show";
        ASSERT_TRUE(WaitForStillScreen());
    }
    // The editor again after the player closed it, in the sitting's 1280 x 800 window: the
    // placement the closed window stored is forgotten first, as a placement stored with the
    // window manager's frame would start a larger window.
    static void StartAgainAfterClose()
    {
        const fs::path profile = Home() / ".config" / "KXProfile.reg";
        std::ifstream in(profile);
        std::string kept;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("\"WP\"=", 0) != 0)
                kept += line + "\n";
        in.close();
        std::ofstream(profile, std::ios::trunc) << kept;
        RestartEditor();
    }
    // The "Save Changes" question, once it shows, answered by keys: Escape is Cancel, Return Yes
    // (the default button), Right and Return No. False when no question came.
    static bool AnswerSaveChanges(const std::vector<std::string>& keys, const std::string& screenshot)
    {
        const std::optional<ShownWindow> question = WaitForWindowTitled("Save Changes");
        if (!question)
            return false;
        EXPECT_TRUE(WaitUntilFocused(*question));
        WaitForStillWholeScreen();
        ScreenScreenshot(screenshot);
        for (const std::string& key : keys)
            Key(key);
        return WaitUntilClosed(*question);
    }
    // The editor still there a while after an answer: its window drawn to the end and no box of
    // its own left open (an ended editor shows none, a failing one its last words).
    static bool EditorLivesOn()
    {
        if (!WaitForStillScreen())
            return false;
        return Session().EditorRuns() && EditorDialogs().empty();
    }
};

// Unsaved edits of the shown pack and a new pack asked for: Cancel to "Save Changes" makes no pack,
// keeps the edit in the box, and the editor goes on; No then makes the pack.
TEST_F(EdgesLibrarianScenarios, CancelToSaveChangesBeforeANewPackMakesNoPackAndKeepsTheEdit)
{
    KXTest::RgbImage unedited;
    EditFirstPacksName("Kept Edit", unedited);
    const std::string packsBefore = Packs();

    Click(kAddPackMenuButton.CentreX(), kAddPackMenuButton.CentreY());
    ASSERT_TRUE(WaitForStillScreen());
    Click(kAddPackMenuButton.x + 60, kNewFromInitItemY);
    ASSERT_TRUE(AnswerSaveChanges({"Escape"}, "edges-new-pack-save-changes")) << "no question before the new pack";
    ASSERT_TRUE(EditorLivesOn()) << "the editor ended after Cancel\n" << Session().LogTail("velmora");
    const KXTest::RgbImage afterCancel = Screenshot("edges-new-pack-cancelled");
    EXPECT_EQ(Packs(), packsBefore) << "Cancel still made a pack";
    EXPECT_GT(ChangedPixels(unedited, afterCancel, kPackNameBox), 50u) << "the typed name went";

    // The duplicate button asks the same.
    Click(kDuplicatePackButton.CentreX(), kDuplicatePackButton.CentreY());
    ASSERT_TRUE(AnswerSaveChanges({"Escape"}, "edges-duplicate-save-changes")) << "no question before the duplicate";
    ASSERT_TRUE(EditorLivesOn()) << "the editor ended after Cancel\n" << Session().LogTail("velmora");
    EXPECT_EQ(Packs(), packsBefore) << "Cancel still duplicated the pack";

    // No lets the edit go, and the pack is made.
    Click(kAddPackMenuButton.CentreX(), kAddPackMenuButton.CentreY());
    ASSERT_TRUE(WaitForStillScreen());
    Click(kAddPackMenuButton.x + 60, kNewFromInitItemY);
    ASSERT_TRUE(AnswerSaveChanges({"Right", "Return"}, "edges-new-pack-not-saved")) << "no question before the new pack";
    EXPECT_TRUE(WaitUntil([&] { return Packs().find("New Init Pack") != std::string::npos; })) << "No made no pack";
    ASSERT_TRUE(EditorLivesOn()) << Session().LogTail("velmora");
    EXPECT_EQ(Packs().find("Kept Edit"), std::string::npos) << "No saved the edit";
    Screenshot("edges-new-pack-made");
    ShowLibrarianTab(kPresetsTabX);
}

// Unsaved edits of the shown pack and the window closed: the editor asks first. Cancel keeps it
// open with the edit; Yes saves the edit and the editor ends.
TEST_F(EdgesLibrarianScenarios, ClosingTheWindowAsksToSaveThePacksEdits)
{
    KXTest::RgbImage unedited;
    EditFirstPacksName("Saved On Close", unedited);
    ASSERT_TRUE(KXTest::SendCloseRequest(Session().GetDisplay(), Session().GetWindow()));
    ASSERT_TRUE(AnswerSaveChanges({"Escape"}, "edges-close-save-changes")) << "the window closed without a question";
    ASSERT_TRUE(EditorLivesOn()) << "Cancel closed the editor";
    EXPECT_GT(ChangedPixels(unedited, Screenshot("edges-close-cancelled"), kPackNameBox), 50u) << "the typed name went";

    ASSERT_TRUE(KXTest::SendCloseRequest(Session().GetDisplay(), Session().GetWindow()));
    ASSERT_TRUE(AnswerSaveChanges({"Return"}, "edges-close-save-changes-yes")) << "no question at the second close";
    EXPECT_TRUE(WaitUntil([&] { return !Session().EditorRuns(); }, std::chrono::seconds(30))) << "Yes did not close the editor";
    EXPECT_NE(Packs().find("Saved On Close"), std::string::npos) << "the edit was not saved";
    StartAgainAfterClose();
}

// Notes typed into a preset's box and the window closed while the box still has the focus: the
// notes are in the library afterwards.
TEST_F(EdgesLibrarianScenarios, NotesStillBeingTypedAreKeptWhenTheWindowCloses)
{
    ShowLibrarian();
    const WindowRect list = ControlRect(kList);
    Click(list.x + 120, list.y + kHeaderHeight + 2 * kRowHeight + kRowHeight / 2);
    ASSERT_TRUE(WaitForStillScreen());
    const WindowRect notes = ControlRect(kNotesBox);
    const KXTest::RgbImage before = Capture();
    Click(notes.CentreX(), notes.CentreY());
    Key("ctrl+a");
    const std::string typed = "Played loud at the gig";
    Type(typed);
    ASSERT_TRUE(WaitUntil([&] { return ChangedPixels(before, Capture(), notes) > 50; })) << "the typed notes do not show";
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("edges-notes-typed");
    ASSERT_TRUE(Session().CloseEditor()) << "the editor did not end at the close";
    EXPECT_NE(ReadLibraryDocument(Documents() / "ZirazoLibrary.xml").find(typed), std::string::npos)
        << "the notes being typed were lost";
    StartAgainAfterClose();
}

// The names of the preset files in the presets folder.
std::set<std::string> PresetFiles()
{
    std::set<std::string> names;
    for (const fs::directory_entry& file : fs::directory_iterator(PlayerTest::Documents() / "Zirazos"))
        if (file.path().extension() == ".varnbrevandel")
            names.insert(file.path().stem().string());
    return names;
}

// The entries of a library document as stored, one string each in its array of entries; those
// cut short by the end of the file are not counted.
size_t StoredEntries(const fs::path& document)
{
    const std::string text = PlayerTest::ReadFile(document);
    size_t count = 0;
    for (size_t at = text.find("<string>", text.find("<key>Entries</key>")); at != std::string::npos;
         at = text.find("<string>", at + 1))
        if (text.find("</string>", at) != std::string::npos)
            ++count;
    return count;
}

// ZirazoLibrary.xml cut in half between two starts: the editor says so once, naming where the
// damaged file is kept; the presets of the intact half are kept, the others are taken back in
// from their files, and no preset file is doubled or lost.
TEST_F(EdgesLibrarianScenarios, ALibraryDocumentCutInHalfKeepsItsPresetsAndSaysSo)
{
    const fs::path document = Documents() / "ZirazoLibrary.xml";
    // The list's count of presets as it reads before the cut.
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    const WindowRect countLabel = ControlRect(kCountLabel);
    const KXTest::RgbImage whole = Screenshot("edges-library-before-the-cut");
    const size_t entries = StoredEntries(document);
    ASSERT_TRUE(Session().CloseEditor()) << "the editor did not end at the close";
    const std::set<std::string> files = PresetFiles();
    ASSERT_GT(files.size(), 10u);
    const std::string text = ReadFile(document);
    ASSERT_FALSE(text.empty());
    {
        std::ofstream cut(document, std::ios::binary | std::ios::trunc);
        cut.write(text.data(), std::streamsize(text.size() / 2));
    }
    // The presets whose entries lie whole in the first half.
    const size_t firstHalf = StoredEntries(document);
    StartAgainAfterClose();
    LeftLibrarian();

    const std::optional<ShownWindow> told = WaitForWindowTitled("Damaged Library File");
    ASSERT_TRUE(told) << "the damage was not told";
    WaitForStillWholeScreen();
    ScreenScreenshot("edges-damaged-library-told");
    Key("Return");
    ASSERT_TRUE(WaitUntilClosed(*told));
    EXPECT_FALSE(WaitForWindowTitled("Damaged Library File", std::chrono::seconds(2))) << "told twice";
    int damagedCopies = 0;
    for (const fs::directory_entry& file : fs::directory_iterator(Documents()))
        if (file.path().filename().string().rfind("ZirazoLibrary.xml.damaged", 0) == 0)
            ++damagedCopies;
    EXPECT_EQ(damagedCopies, 1) << "the damaged file is not kept beside the library";

    ShowLibrarian();
    const KXTest::RgbImage after = Screenshot("edges-damaged-library-presets");
    // The count the list shows reads as it did before the cut, and the document holds as many.
    EXPECT_EQ(ChangedPixels(whole, after, countLabel), 0u) << "the list counts other presets than before the cut";
    EXPECT_GT(PixelsBrighterThan(after, countLabel, 150), 20u) << "no count shows";
    const size_t shown = StoredEntries(document);
    std::printf("presets before the cut: %zu; read from the first half: %zu; shown after the restart: %zu; files: %zu\n",
                entries, firstHalf, shown, files.size());
    EXPECT_EQ(shown, entries) << "presets shown after the cut";
    EXPECT_EQ(PresetFiles(), files) << "preset files were doubled or lost";
    const std::string library = ReadLibraryDocument(document);
    for (const std::string& name : files)
        EXPECT_NE(library.find(name), std::string::npos) << name << " is not in the library";
    EXPECT_GT(firstHalf, 0u);
}

// A bank of sixteen dumps in one SysEx file, dropped on the presets list: sixteen presets, named
// after the file and their place in the bank.
TEST_F(EdgesLibrarianScenarios, ABankDumpDroppedOnTheListImportsItsSixteenPresets)
{
    ShowLibrarian();
    const std::string dump = ReadFile(fs::path(KXTest::BuildPaths::testDataFolder) / "acceptance/Dropped Dump.SYX");
    ASSERT_FALSE(dump.empty());
    std::string bank;
    for (int n = 0; n < 16; ++n)
        bank += dump;
    const fs::path folder = Home() / "Downloads";
    fs::create_directories(folder);
    const fs::path file = folder / "Stage Bank.syx";
    std::ofstream(file, std::ios::binary) << bank;
    const WindowRect list = ControlRect(kList);
    ASSERT_TRUE(DropFiles({file.string()}, list.x + 300, list.y + 200).accepted);
    const fs::path document = Documents() / "ZirazoLibrary.xml";
    EXPECT_TRUE(WaitUntil([&] { return PresetFiles().count("Stage Bank 16") == 1; })) << "the bank's last preset is missing";
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("edges-bank-dump-imported");
    const std::set<std::string> files = PresetFiles();
    const std::string library = ReadLibraryDocument(document);
    for (int n = 1; n <= 16; ++n) {
        const std::string name = "Stage Bank " + std::to_string(n);
        EXPECT_EQ(files.count(name), 1u) << name << " has no file";
        EXPECT_NE(library.find(name), std::string::npos) << name << " is not in the library";
    }
    EXPECT_EQ(files.count("Stage Bank"), 0u) << "the bank came in as one preset";
    EXPECT_TRUE(EditorDialogs().empty()) << "a message came with the import";
}

// The same bank dropped on the editor page: the page opens one preset, after its question, and
// the file's first dump is what the instrument gets.
TEST_F(EdgesLibrarianScenarios, ABankDumpDroppedOnTheEditorPageOpensItsFirstPreset)
{
    const WindowRect editorButton = ControlRect("mainControl/viewDevice/topPanel/editorViewModePanel/editorButton");
    Click(editorButton.CentreX(), editorButton.CentreY());
    LeftLibrarian();
    ASSERT_TRUE(WaitForStillScreen());
    const std::string dump = ReadFile(fs::path(KXTest::BuildPaths::testDataFolder) / "acceptance/Dropped Dump.SYX");
    std::string bank;
    for (int n = 0; n < 16; ++n)
        bank += dump;
    const fs::path file = Home() / "Downloads" / "Editor Bank.syx";
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bank;
    SimCommand("knob 6 100");
    ASSERT_TRUE(WaitUntil([] { return SimCommand("get 6").rfind("204", 0) != 0; }));
    const XdndDropResult drop = DropFiles({file.string()}, 640, 300);
    EXPECT_TRUE(drop.accepted) << "the editor page refused the bank";
    const std::optional<ShownWindow> question = WaitForWindowTitled("Open Zirazo File");
    ASSERT_TRUE(question) << "no question before the bank's preset is sent";
    WaitForStillWholeScreen();
    ScreenScreenshot("edges-bank-on-editor-page-question");
    Key("Return");
    EXPECT_TRUE(WaitUntilClosed(*question));
    // The dump kept with the tests holds the cutoff at 2048.
    EXPECT_TRUE(WaitUntil([] { return SimCommand("get 6").rfind("204", 0) == 0; })) << "cutoff " << SimCommand("get 6");
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("edges-bank-on-editor-page-opened");
}

// The presets folder made read-only for as long as the object lives, by mounting it over itself
// read-only (a folder's mode alone binds no one who may write anywhere).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const fs::path& folder) : m_folder(folder)
    {
        const std::string path = "'" + folder.string() + "'";
        m_mounted = std::system(("mount --bind " + path + " " + path + " 2>/dev/null").c_str()) == 0;
        if (m_mounted && std::system(("mount -o remount,bind,ro " + path + " 2>/dev/null").c_str()) != 0) {
            std::system(("umount " + path).c_str());
            m_mounted = false;
        }
    }
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            std::system(("umount '" + m_folder.string() + "'").c_str());
    }
    bool IsReadOnly() const { return m_mounted; }

private:
    fs::path m_folder;
    bool m_mounted = false;
};

// On a read-only presets folder a star, a tag toggle and a rename of a preset are not stored:
// each is told, naming the preset, and every preset file stays as it was.
TEST_F(EdgesLibrarianScenarios, ChangesAReadOnlyLibraryCannotStoreAreToldAndLeaveTheFilesWhole)
{
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    const WindowRect list = ControlRect(kList);
    // The second row, clear of its star: its preset shows in the entry editor.
    Click(list.x + 120, list.y + kHeaderHeight + kRowHeight + kRowHeight / 2);
    ASSERT_TRUE(WaitForStillScreen());
    const std::map<std::string, std::string> before = PresetFileBytes();
    const std::string document = ReadFile(Documents() / "ZirazoLibrary.xml");
    const ReadOnlyFolder readOnly(Documents() / "Zirazos");
    if (!readOnly.IsReadOnly())
        GTEST_SKIP() << "the presets folder cannot be mounted read-only here";

    const WindowRect nameBox = ControlRect(kPresetsPage + "/zirazoEditPanel/zirazoNameTextBox");
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"star", [&] { Click(list.x + 11, list.y + kHeaderHeight + kRowHeight + kRowHeight / 2); }},
        {"tag", [&] { Click(kFirstTagToggle.CentreX(), kFirstTagToggle.CentreY()); }},
        {"rename", [&] {
             Click(nameBox.CentreX(), nameBox.CentreY());
             Key("ctrl+a");
             Type("Not Stored Name");
             Key("Return");
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        c.make();
        const std::optional<ShownWindow> told = WaitForWindowTitled("Error Saving Zirazo");
        EXPECT_TRUE(told) << "the " << c.change << " that was not stored was not told";
        if (!told)
            continue;
        WaitForStillWholeScreen();
        ScreenScreenshot(std::string("edges-read-only-") + c.change + "-told");
        // Its one button, OK, in the middle of its foot.
        Click(told->rect.CentreX(), told->rect.Bottom() - kBoxPadding - kButtonHeight / 2);
        EXPECT_TRUE(WaitUntilClosed(*told));
        ASSERT_TRUE(WaitForStillScreen());
    }
    // A good preset file dropped on the list: the folder's refusal is told as such, not as a file
    // that is no preset.
    const fs::path dropped = Home() / "Downloads" / "Good Preset.varnbrevandel";
    fs::create_directories(dropped.parent_path());
    std::ofstream(dropped, std::ios::binary) << before.begin()->second;
    ASSERT_TRUE(DropFiles({dropped.string()}, list.x + 300, list.y + 200).accepted);
    const std::optional<ShownWindow> refused = WaitForWindowTitled("Error Saving Zirazo");
    EXPECT_TRUE(refused) << "the file the folder did not take was not told as one";
    EXPECT_TRUE(EditorDialogs().size() == 1 && !WaitForWindowTitled("Import File Error", std::chrono::seconds(1)))
        << "the good file was called invalid";
    if (refused) {
        WaitForStillWholeScreen();
        ScreenScreenshot("edges-read-only-drop-told");
        Click(refused->rect.CentreX(), refused->rect.Bottom() - kBoxPadding - kButtonHeight / 2);
        EXPECT_TRUE(WaitUntilClosed(*refused));
    }
    ASSERT_TRUE(WaitForStillScreen());
    EXPECT_EQ(PresetFileBytes(), before) << "a preset file changed or went";
    EXPECT_EQ(ReadFile(Documents() / "ZirazoLibrary.xml"), document) << "the library holds a change no file holds";
    Screenshot("edges-read-only-after");
}

// The other two ways of adding a pack, with unsaved edits of the shown pack: Cancel to "Save
// Changes" builds nothing from the instrument, the editor goes on and the typed name stays in the
// box. The import asks only once a file is chosen: a chooser cancelled asks nothing and keeps the
// edit.
struct AddPackWay
{
    const char* name;
    std::function<void()> ask;
};

TEST_F(EdgesLibrarianScenarios, CancelToSaveChangesBeforeABuildOrAnImportKeepsTheEdit)
{
    KXTest::RgbImage unedited;
    EditFirstPacksName("Kept Edit", unedited);
    const std::string packsBefore = Packs();
    const KXTest::RgbImage edited = Capture();
    const std::vector<AddPackWay> ways = {
        {"build", [] {
             Click(kAddPackMenuButton.CentreX(), kAddPackMenuButton.CentreY());
             ASSERT_TRUE(WaitForStillScreen());
             Click(kAddPackMenuButton.x + 60, kBuildFromDeviceItemY);
         }},
    };
    for (const AddPackWay& way : ways) {
        way.ask();
        ASSERT_TRUE(AnswerSaveChanges({"Escape"}, std::string("edges-") + way.name + "-save-changes"))
            << way.name << ": no question before the new pack";
        ASSERT_TRUE(EditorLivesOn()) << way.name << ": the editor ended after Cancel\n" << Session().LogTail("velmora");
        EXPECT_FALSE(WaitForOtherProgramWindow(std::chrono::seconds(3))) << way.name << ": a file chooser opened after Cancel";
        const KXTest::RgbImage afterCancel = Screenshot(std::string("edges-") + way.name + "-cancelled");
        EXPECT_EQ(Packs(), packsBefore) << way.name << ": Cancel still changed the packs";
        EXPECT_GT(ChangedPixels(unedited, afterCancel, kPackNameBox), 50u) << way.name << ": the typed name went";
        EXPECT_LT(ChangedPixels(edited, afterCancel, kBanksArea), 50u) << way.name << ": something opened over the pack";
    }

    Click(kImportPackButton.CentreX(), kImportPackButton.CentreY());
    const std::optional<ShownWindow> chooser = WaitForOtherProgramWindow();
    ASSERT_TRUE(chooser) << "import: no file chooser";
    EXPECT_TRUE(EditorDialogs().empty()) << "import: a question came before the file was chosen";
    EXPECT_TRUE(WaitUntilFocused(*chooser));
    WaitForStillWholeScreen();
    Key("Escape");
    ASSERT_TRUE(WaitUntilClosed(*chooser)) << "import: the chooser stayed open";
    EXPECT_FALSE(WaitForWindowTitled("Save Changes", std::chrono::seconds(3))) << "import: a cancelled chooser asked";
    ASSERT_TRUE(EditorLivesOn()) << Session().LogTail("velmora");
    const KXTest::RgbImage afterChooser = Screenshot("edges-import-chooser-cancelled");
    EXPECT_EQ(Packs(), packsBefore) << "import: a cancelled chooser changed the packs";
    EXPECT_GT(ChangedPixels(unedited, afterChooser, kPackNameBox), 50u) << "import: the typed name went";
}

// A stored value as the editor writes it: its size (the header of twelve bytes included), the
// format 1, its type, then what it holds.
std::string StoredValue(uint32_t type, const std::string& held)
{
    std::string value;
    for (const uint32_t word : {uint32_t(12 + held.size()), 1u, type})
        for (int i = 0; i < 4; ++i)
            value += static_cast<char>((word >> (8 * i)) & 0xFFu);
    return value + held;
}
std::string StoredText(const std::string& text) { return StoredValue(0x0F, text + '\0'); }
std::string StoredWord(uint32_t word) { return StoredValue(0x07, std::string(reinterpret_cast<const char*>(&word), 4)); }

// A pack archive's manifest: its format, the pack's name, then the pack: [0, author, [256 slots]].
std::string PackManifest(const std::string& name, const std::vector<std::string>& slots)
{
    std::string names;
    for (const std::string& slot : slots)
        names += StoredText(slot);
    const std::string pack = StoredWord(0) + StoredText("Archive") + StoredValue(0x10, names);
    return StoredValue(0x10, StoredWord(1) + StoredText(name) + StoredValue(0x10, pack));
}

// A pack archive the import refuses: one of its files unpacks to more than any preset file can be,
// as an archive bomb's does. The import says the file is no valid export and adds no pack: the
// list of packs and the packs document stay as they were, and nothing of the archive is left in
// the documents folder.
TEST_F(EdgesLibrarianScenarios, ARefusedPackArchiveIsToldAndAddsNoPack)
{
    ShowLibrarian();
    ShowLibrarianTab(kPacksTabX);
    MoveTo(kPacksFirstRow.CentreX(), kPacksFirstRow.y - 60);
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage before = Capture();
    const std::string packsBefore = Packs();
    const fs::path archive = Home() / "Downloads" / "Bomb Pack.zip";
    fs::create_directories(archive.parent_path());
    // Eight slots of its own presets, the rest the init preset; the first preset is the bomb.
    std::vector<std::string> slots(256, "Init Zirazo");
    std::vector<std::pair<std::string, std::string>> entries{{"Init Zirazo.varnbrevandel", FactoryPreset()}};
    for (int n = 1; n <= 8; ++n) {
        slots[size_t(n - 1)] = "Bomb " + std::to_string(n);
        const std::string bytes = n == 1 ? std::string(size_t{17} << 20, '\0') : FactoryPreset();
        entries.push_back({slots[size_t(n - 1)] + ".varnbrevandel", bytes});
    }
    entries.push_back({"libraryInfo.brevandelLibrary", PackManifest("Bomb Pack", slots)});
    ASSERT_TRUE(WriteStoredZip(archive, entries));
    std::set<std::string> documentsBefore;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(Documents()))
        documentsBefore.insert(file.path().string());

    Click(kImportPackButton.CentreX(), kImportPackButton.CentreY());
    ASSERT_TRUE(AnswerFileChooser("ctrl+o", archive, "edges-refused-archive-chosen")) << "no file chooser";
    const std::optional<ShownWindow> told = WaitForWindowTitled("Erorr Importing File", std::chrono::seconds(30));
    ASSERT_TRUE(told) << "the refused archive was not told";
    EXPECT_FALSE(WaitForWindowTitled("Save Changes", std::chrono::seconds(1))) << "a refused archive asked to save";
    WaitForStillWholeScreen();
    ScreenScreenshot("edges-refused-archive-told");
    Key("Return");
    ASSERT_TRUE(WaitUntilClosed(*told));
    MoveTo(kPacksFirstRow.CentreX(), kPacksFirstRow.y - 60);
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage after = Screenshot("edges-refused-archive-after");
    const WindowRect packsList{kPacksFirstRow.x, kPacksFirstRow.y, kPacksFirstRow.width, 400};
    EXPECT_LT(ChangedPixels(before, after, packsList), 50u) << "the list of packs changed";
    EXPECT_EQ(Packs(), packsBefore) << "the packs document changed";
    std::set<std::string> documentsAfter;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(Documents()))
        documentsAfter.insert(file.path().string());
    EXPECT_EQ(documentsAfter, documentsBefore) << "the import left files behind";
}

} // namespace
} // namespace KXAcceptance
