// Files dropped on the presets tab: which drops are taken, and every dropped file imported,
// reported or offered for a new name.
#include "Panel/UI/Librarian/ZirazoFileDrop.h"

#include "tests/ZirazoEditor/Panel/Engine/PatchDumpSupport.h"
#include "tests/ZirazoEditor/Panel/UI/LibrarianPanelsTestSupport.h"

#include <cstdlib>
#include <filesystem>

namespace KX::Testing {
namespace {

namespace fs = std::filesystem;
using LibrarianFileDropTest = LibrarianPanelsTest;

std::vector<WideString> Paths(std::initializer_list<std::string> paths)
{
    std::vector<WideString> wide;
    for (const std::string& path : paths)
        wide.push_back(Wide(path));
    return wide;
}

TEST_F(LibrarianFileDropTest, WhichDropsAreTaken)
{
    const std::string presets = m_presets;
    const std::string in = m_folder / "in";
    fs::create_directories(in);
    const struct {
        std::vector<WideString> paths;
        bool taken;
    } cases[] = {
        {Paths({in + "/a.varnbrevandel", in + "/b.syx"}), true},
        {Paths({in + "/a.varnbrevandel", in + "/notes.txt"}), false},
        {Paths({in + "/a.SYX"}), false},
        {Paths({in + "/b.VarnBrevandel"}), false},
        {Paths({in + "/a.varnbrevandel", in + "/b.SYX"}), false},
        {Paths({in + "/noextension"}), false},
        {Paths({presets + "/Bass.varnbrevandel"}), false},
        {Paths({in + "/../" + fs::path(presets).lexically_relative(m_folder.Path()).string() + "/x.syx"}), false},
        {{}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CanDropZirazoFiles(c.paths, Wide(presets)), c.taken) << (c.paths.empty() ? "" : Narrow(c.paths[0]));
    fs::create_directory_symlink(presets, m_folder / "link");
    EXPECT_FALSE(CanDropZirazoFiles(Paths({m_folder / "link/x.syx"}), Wide(presets))) << "the same folder by a link";
}

TEST_F(LibrarianFileDropTest, TenFilesThreeClashingAnsweredNo)
{
    std::vector<WideString> paths;
    for (int i = 1; i <= 6; ++i)
        paths.push_back(Wide(WritePresetFile("drop/Sound " + std::to_string(i) + ".varnbrevandel")));
    PatchMainRecord main{};
    PatchSequenceRecord sequence{};
    m_folder.WriteFile("drop/From Dump.syx", KXTest::DumpOf(KXTest::EncodedWords(main, sequence)));
    paths.push_back(Wide(m_folder / "drop/From Dump.syx"));
    paths.push_back(Wide(WritePresetFile("drop/bass.varnbrevandel")));                      // "Bass" is there
    paths.push_back(Wide(WritePresetFile("drop/ABCDEFGHIJKLMNOPQRSTUVWXY.varnbrevandel"))); // 25 characters
    paths.push_back(Wide(WritePresetFile("other/SOUND 1.varnbrevandel")));                  // as an earlier file
    const ZirazoFileDropResult result = ImportZirazoFiles(KXTest::TestEngineApplication::Instance(), paths);
    EXPECT_EQ(result.imported.size(), 7u);
    EXPECT_EQ(result.renamed.size(), 3u);
    EXPECT_TRUE(result.invalid.empty());
    EXPECT_EQ(library->GetCount(), 26u + 7u);
    EXPECT_GE(Find(u"From Dump"), 0);
    EXPECT_EQ(Find(u"ABCDEFGHIJKLMNOPQRSTUVWXY"), -1);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{
        "Therre were 3 Varn Brevandel Zirazo Files that need new names before they can be imported.  You will be asked "
        "to rename each entry one by one.  Would you like to continue ? | Import Zirazo Files | 4"});
}

// The rename dialog a drop opens reports through the services the drop was handed: its file gone
// by the time the new name is typed, the failure is told after the question.
TEST_F(LibrarianFileDropTest, TheRenameDialogOfADropTellsItsFailureThroughTheDropsServices)
{
    app->dialogs[Narrow(kRenameImportFileDialogName)] = RenameDialogDescriptor();
    const std::string clash = WritePresetFile("drop/bass.varnbrevandel"); // "Bass" is there
    app->onModal = [&](const std::string&, LDialog& dialog) {
        auto& rename = dynamic_cast<LRenameImportFileDialog&>(dialog);
        Replace(*rename.GetNameTextBox(), u"Other");
        fs::remove(clash);
        Click(rename.GetOKButton());
    };
    KXTest::TestEngineApplication::Instance().SetAnswers({6});
    const ZirazoFileDropResult result = ImportZirazoFiles(KXTest::TestEngineApplication::Instance(), {Wide(clash)});
    EXPECT_EQ(result.renamed.size(), 1u);
    EXPECT_EQ(app->shown, std::vector<std::string>{Narrow(kRenameImportFileDialogName)});
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{
        "Therre were 1 Varn Brevandel Zirazo Files that need new names before they can be imported.  You will be asked "
        "to rename each entry one by one.  Would you like to continue ? | Import Zirazo Files | 4",
        "The Selected File no longer exists. | Erorr Importing File | 16"}));
    EXPECT_EQ(Find(u"Other"), -1);
}

TEST_F(LibrarianFileDropTest, InvalidFilesAreReportedByCountOrByPath)
{
    m_folder.WriteFile("drop/short.syx", std::string(16, '\0'));
    m_folder.WriteFile("drop/broken.varnbrevandel", "\x01");
    const std::string good = WritePresetFile("drop/Exactly Twenty Four Char.varnbrevandel");
    ASSERT_EQ(fs::path(good).stem().string().size(), 24u);
    ImportZirazoFiles(KXTest::TestEngineApplication::Instance(), {Wide(m_folder / "drop/short.syx"), Wide(m_folder / "drop/broken.varnbrevandel"), Wide(good)});
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{
        "Therre were 2 invalid Varn Brevandel Zirazo Files that could not be imported.\n\n" + (m_folder / "drop/short.syx")
        + "\n" + (m_folder / "drop/broken.varnbrevandel") + " | Import File Error | 16"});
    EXPECT_GE(Find(u"Exactly Twenty Four Char"), 0);

    // A long batch names its first ten and counts the rest.
    std::vector<WideString> many;
    std::string named;
    for (int i = 1; i <= 12; ++i) {
        const std::string path = m_folder / ("drop/bad " + std::to_string(i) + ".syx");
        m_folder.WriteFile("drop/bad " + std::to_string(i) + ".syx", "x");
        many.push_back(Wide(path));
        if (i <= 10)
            named += "\n" + path;
    }
    ImportZirazoFiles(KXTest::TestEngineApplication::Instance(), many);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Therre were 12 invalid Varn Brevandel Zirazo Files that could not "
                                                       "be imported.\n" + named + "\nand 2 more. | Import File Error | 16"});

    ImportZirazoFiles(KXTest::TestEngineApplication::Instance(), {Wide(m_folder / "drop/short.syx")});
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"The Zirazo File " + (m_folder / "drop/short.syx") +
                                                       " is not a valid Varn Brevandel Zirazo File and could not be "
                                                       "imported | Import File Error | 16"});
}

TEST_F(LibrarianFileDropTest, AFileTheLibraryRefusesIsCountedWithTheInvalidOnes)
{
    // A stray file of the name in the presets folder: the library will not write over it.
    m_folder.WriteFile("Varn/Velmora/Zirazos/Stray.varnbrevandel", "someone's");
    m_folder.WriteFile("drop/short.syx", std::string(20, '\0'));
    const ZirazoFileDropResult result =
        ImportZirazoFiles(KXTest::TestEngineApplication::Instance(), {Wide(WritePresetFile("drop/Stray.varnbrevandel")), Wide(m_folder / "drop/short.syx")});
    EXPECT_EQ(result.invalid.size(), 2u);
    // Named in drop order, though the library refused the first only after the second was read.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{
        "Therre were 2 invalid Varn Brevandel Zirazo Files that could not be imported.\n\n"
        + (m_folder / "drop/Stray.varnbrevandel") + "\n" + (m_folder / "drop/short.syx") + " | Import File Error | 16"});
    EXPECT_EQ(KXTest::TempFolder::ReadFile(PresetPath("Stray")), "someone's");
}

// A bank of dumps in one file comes in dump by dump, named after the file and the dump's place; a
// damaged dump among them is named by its file and place, and the pieces leave no files behind.
TEST_F(LibrarianFileDropTest, ABankFileImportsEachOfItsDumps)
{
    PatchMainRecord main{};
    PatchSequenceRecord sequence{};
    const std::string dump = KXTest::DumpOf(KXTest::EncodedWords(main, sequence));
    const std::string damaged = std::string("\xF0\x00\x20\x32\x01", 5) + std::string(40, '\x11') + "\xF7";
    m_folder.WriteFile("drop/Bank.syx", dump + dump + damaged + dump);
    // The pieces go to a temporary folder of this test's own.
    const fs::path temporary = m_folder / "tmp";
    fs::create_directories(temporary);
    const char* const before = std::getenv("TMPDIR");
    const std::string kept = before != nullptr ? before : "";
    setenv("TMPDIR", temporary.c_str(), 1);
    const ZirazoFileDropResult result = ImportZirazoFiles(KXTest::TestEngineApplication::Instance(), {Wide(m_folder / "drop/Bank.syx")});
    EXPECT_EQ(result.imported, (std::vector<WideString>{u"Bank 1", u"Bank 2", u"Bank 4"}));
    EXPECT_EQ(Find(u"Bank"), -1);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"The Zirazo File " + (m_folder / "drop/Bank.syx") +
                                                       ", dump 3 is not a valid Varn Brevandel Zirazo File and could "
                                                       "not be imported | Import File Error | 16"});
    EXPECT_TRUE(fs::is_empty(temporary)) << "the pieces stayed";
    if (before != nullptr)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");

    // One dump in the file is the file itself.
    m_folder.WriteFile("drop/Single.syx", dump);
    EXPECT_EQ(ImportZirazoFiles(KXTest::TestEngineApplication::Instance(), {Wide(m_folder / "drop/Single.syx")}).imported, std::vector<WideString>{u"Single"});
}

} // namespace
} // namespace KX::Testing

namespace KX::Testing {
namespace {

// A name no file can have waits for a new name; it is never blamed on the folder.
TEST_F(LibrarianFileDropTest, ANameNoFileCanHaveAsksForANewName)
{
    const std::string colon = WritePresetFile("drop/a:b.varnbrevandel");
    const ZirazoFileDropResult result = ImportZirazoFiles(KXTest::TestEngineApplication::Instance(), {Wide(colon)});
    EXPECT_EQ(result.renamed, std::vector<WideString>{Wide(colon)});
    EXPECT_TRUE(result.notStored.empty());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{
        "Therre were 1 Varn Brevandel Zirazo Files that need new names before they can be imported.  You will be asked "
        "to rename each entry one by one.  Would you like to continue ? | Import Zirazo Files | 4"});
}

// A drop whose library document cannot be saved keeps none of its files, names them and says why.
TEST_F(LibrarianFileDropTest, ADropTheDocumentDoesNotTakeIsToldAndKeepsNothing)
{
    const std::string one = WritePresetFile("drop/Kept One.varnbrevandel");
    const std::string two = WritePresetFile("drop/Kept Two.varnbrevandel");
    const uint32_t before = library->GetCount();
    const fs::path blocker = fs::path(m_presets).parent_path() / "ZirazoLibrary.xml.saving";
    fs::create_directory(blocker);
    const ZirazoFileDropResult result = ImportZirazoFiles(KXTest::TestEngineApplication::Instance(), {Wide(one), Wide(two)});
    fs::remove(blocker);
    EXPECT_TRUE(result.imported.empty());
    EXPECT_EQ(result.notSaved, (std::vector<WideString>{Wide(one), Wide(two)}));
    EXPECT_EQ(library->GetCount(), before);
    EXPECT_FALSE(fs::exists(PresetPath("Kept One")));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{
        "2 Zirazo Files could not be imported: the library document ZirazoLibrary.xml cannot be written (its folder is "
        "read-only or the disk is full). None of them was kept.\n\n" + one + "\n" + two + " | Error Saving Zirazo | 16"});
}

// Overwrite in a drop's rename dialog while the library document cannot be written: told, and the
// preset in place keeps its file and its entry.
TEST_F(LibrarianFileDropTest, AnOverwriteTheDocumentDoesNotTakeLeavesThePresetInPlace)
{
    app->dialogs[Narrow(kRenameImportFileDialogName)] = RenameDialogDescriptor();
    const std::string clash = m_folder / "drop/bass.varnbrevandel"; // "Bass" is there
    m_folder.WriteFile("drop/bass.varnbrevandel", "");
    ASSERT_EQ(KXTest::MakeManager()->WriteZirazoFile(Wide(clash), KXTest::MakePreset("Other", "Bob", "bright", 9)), S_OK);
    const std::string file = KXTest::TempFolder::ReadFile(PresetPath("Bass"));
    const RCPtr<LZirazoDescriptor> entry = library->GetAt(uint32_t(Find(u"Bass")))->GetDescriptor()->Clone();
    app->onModal = [&](const std::string&, LDialog& dialog) {
        auto& rename = dynamic_cast<LRenameImportFileDialog&>(dialog);
        Replace(*rename.GetNameTextBox(), u"Bass");
        Click(rename.GetOverwriteButton());
    };
    const fs::path blocker = fs::path(m_presets).parent_path() / "ZirazoLibrary.xml.saving";
    fs::create_directory(blocker);
    KXTest::TestEngineApplication::Instance().SetAnswers({6});
    ImportZirazoFiles(KXTest::TestEngineApplication::Instance(), {Wide(clash)});
    fs::remove(blocker);
    const std::vector<std::string> told = TakeMessages();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1], "There was an error overwriting the existing Zirazo. | Erorr Importing File | 16");
    EXPECT_TRUE(library->GetAt(uint32_t(Find(u"Bass")))->GetDescriptor()->IsEqual(*entry)) << "the entry stayed overwritten";
    EXPECT_TRUE(KXTest::TempFolder::ReadFile(PresetPath("Bass")) == file) << "the file stayed overwritten";
}

// A bank's dump whose name is taken goes to the rename dialog as it was read: no file of it is
// written anywhere while the dialog waits, so ending the editor then leaves nothing behind. The
// dialog imports it under the typed name, or overwrites an entry with it.
TEST_F(LibrarianFileDropTest, ABanksDumpWithATakenNameIsRenamedFromMemory)
{
    app->dialogs[Narrow(kRenameImportFileDialogName)] = RenameDialogDescriptor();
    PatchMainRecord main{};
    PatchSequenceRecord sequence{};
    const std::string dump = KXTest::DumpOf(KXTest::EncodedWords(main, sequence));
    m_folder.WriteFile("drop/Bass.syx", dump + dump);
    ASSERT_GE(library->AddEntry(u"Bass 2", LZirazoDescriptor::Create(Wide(PresetPath("Bass")), u"x", u"", ZirazoTags(), false)), 0);
    const fs::path temporary = m_folder / "tmp";
    fs::create_directories(temporary);
    const char* const before = std::getenv("TMPDIR");
    const std::string kept = before != nullptr ? before : "";
    setenv("TMPDIR", temporary.c_str(), 1);
    std::string offered;
    bool written = false;
    const char16_t* typed = u"Bass Second";
    app->onModal = [&](const std::string&, LDialog& dialog) {
        auto& rename = dynamic_cast<LRenameImportFileDialog&>(dialog);
        offered = Narrow(rename.GetNameTextBox()->GetText());
        written = written || !fs::is_empty(temporary);
        Replace(*rename.GetNameTextBox(), typed);
        Click(WideString(typed) == u"Bass Second" ? rename.GetOKButton() : rename.GetOverwriteButton());
    };
    KXTest::TestEngineApplication::Instance().SetAnswers({6});
    const ZirazoFileDropResult result = ImportZirazoFiles(KXTest::TestEngineApplication::Instance(), {Wide(m_folder / "drop/Bass.syx")});
    // Again, the second dump now over the entry "Bass 2" (author "x"), whose author it replaces.
    typed = u"Bass 2";
    KXTest::TestEngineApplication::Instance().SetAnswers({6});
    ImportZirazoFiles(KXTest::TestEngineApplication::Instance(), {Wide(m_folder / "drop/Bass.syx")});
    if (before != nullptr)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_EQ(result.imported, std::vector<WideString>{u"Bass 1"});
    EXPECT_EQ(result.renamed, std::vector<WideString>{Wide(m_folder / "drop/Bass.syx") + u", dump 2"});
    EXPECT_EQ(offered, "Bass 2");
    EXPECT_GE(Find(u"Bass Second"), 0);
    ASSERT_GE(Find(u"Bass 2"), 0);
    EXPECT_NE(Narrow(library->GetAt(uint32_t(Find(u"Bass 2")))->GetDescriptor()->GetAuthor()), "x")
        << "the dump did not overwrite the entry";
    EXPECT_FALSE(written) << "the dump waited in a file a kill would leave";
    EXPECT_TRUE(fs::is_empty(temporary)) << "a file of the dump stayed";
}

} // namespace
} // namespace KX::Testing
