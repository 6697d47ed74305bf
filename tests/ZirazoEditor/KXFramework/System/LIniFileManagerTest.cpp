/*
 * Checks the settings manager against real files in a temporary folder: documents are opened to a
 * handle, read and written by key, then saved or closed, and the tests look at both the return
 * codes and the bytes on disk. A document is written when it has been modified, and opening a path
 * that is already open gives the same handle again. The damage tests cut documents short and
 * follow what was read whole, the copy kept aside and the note naming that copy through later
 * opens. To make a test read from disk again, the handle has to be closed first.
 */
#include "KXFramework/System/LIniFileManager.h"

#include "tests/support/StringPrinter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "KXFramework/System/StartupErrorText.h"

using namespace KX;
namespace fs = std::filesystem;
using WString = IIniFileManager::WString;

namespace {

using KXTest::TempFolder;

WString W(const fs::path& path) { return WString(path.string().c_str()); }

// Compared byte for byte with saved files, so the CRLF line ends count. The damage tests also use
// it as the sound beginning of a broken document.
const std::string kDocumentHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                  "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                                  "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\r\n"
                                  "<plist version=\"1.0\">\r\n";

// Gives each test its own folder and its own manager, so no open document or file carries over
// from one test to the next.
class SettingsManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_manager = RCPtr<LIniFileManager>(new LIniFileManager());
    }
    void TearDown() override
    {
        // Runs before the members are destroyed, so documents still open and modified are saved
        // while m_temp exists.
        m_manager->CloseAll();
    }

    IIniFileManager::Handle Open(const fs::path& path)
    {
        IIniFileManager::Handle handle = nullptr;
        // Both 0, a newly opened document, and 1, one that was already open, pass here. The
        // version is given with dots, while the key in the document has underscores: 1.0.0 becomes
        // 1_0_0.
        EXPECT_GE(m_manager->OpenSettingsFile(W(path), u"1.0.0", u"Velmora", handle), 0);
        return handle;
    }

    // Has to be declared before m_folder, which is initialised from it; members are initialised in
    // order of declaration.
    TempFolder m_temp;
    const fs::path m_folder = m_temp.Path();
    RCPtr<LIniFileManager> m_manager;
};

} // namespace

TEST_F(SettingsManager, MissingFileGivesTheDefaultDocumentAndWritesNothing)
{
    const fs::path path = m_folder / "UserSettings.ini";
    IIniFileManager::Handle handle = nullptr;
    EXPECT_EQ(m_manager->OpenSettingsFile(W(path), u"1_0_0", u"Velmora", handle), 0);
    ASSERT_NE(handle, nullptr);
    IIniFileManager::Handle again = nullptr;
    // The path alone decides that this is the same document: another application name still gives
    // the first handle, and 1 reports that it was open already.
    EXPECT_EQ(m_manager->OpenSettingsFile(W(path), u"1_0_0", u"Other", again), 1);
    EXPECT_EQ(again, handle);
    // Saving an unmodified document succeeds without touching the disk, so the default document
    // alone never creates a file.
    EXPECT_EQ(m_manager->SaveSettingsFile(handle), 0);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(m_manager->CloseSettingsFile(handle, true), 0);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(SettingsManager, SavedDefaultDocumentLayout)
{
    const fs::path path = m_folder / "UserSettings.ini";
    auto handle = Open(path);
    EXPECT_EQ(m_manager->SetString(handle, u"InputPortName", u"Varn Brevandel"), 0);
    EXPECT_EQ(m_manager->SaveSettingsFile(handle), 0);
    EXPECT_EQ(TempFolder::ReadFile(path), kDocumentHead + "<dict>\r\n"
                                                         "\t<key>Application</key><string>Velmora</string>\r\n"
                                                         "\t<key>1_0_0</key><dict>\r\n"
                                                         "\t\t<key>InputPortName</key><string>Varn Brevandel</string>\r\n"
                                                         "\t</dict>\r\n"
                                                         "</dict>\r\n"
                                                         "</plist>\r\n");
}

TEST_F(SettingsManager, TypedReadings)
{
    const fs::path path = m_folder / "values.ini";
    m_temp.WriteFile("values.ini", "<dict><key>1_0_0</key><dict><key>Up</key><real>2.9</real><key>Down</key><real>-2.9</real>"
                                   "<key>Text</key><string>abc</string><key>On</key><true/><key>N</key><integer>12</integer>"
                                   "</dict></dict>");
    auto handle = Open(path);
    // Reals are cut towards zero (2.9 gives 2, -2.9 gives -2), text reads as 0 and true as 1. The
    // key "n" finds "N", so case does not matter, and 77 comes back for the key that is absent.
    struct Case { const char16_t* key; int32_t expected; } cases[] = {
        {u"Up", 2}, {u"Down", -2}, {u"Text", 0}, {u"On", 1}, {u"n", 12}, {u"Missing", 77}};
    for (const auto& c : cases) {
        int32_t value = -1;
        EXPECT_EQ(m_manager->GetInt(handle, c.key, 77, value), 0);
        EXPECT_EQ(value, c.expected);
    }
    WString text;
    m_manager->GetString(handle, u"Text", u"default", text);
    EXPECT_EQ(text, u"abc");
    m_manager->GetString(handle, u"N", u"default", text);
    // The default stands in for a missing key, not for a value of another type: N exists as an
    // integer, so its text is empty rather than "default".
    EXPECT_TRUE(text.IsEmpty());
    m_manager->GetString(handle, u"Missing", u"default", text);
    EXPECT_EQ(text, u"default");
    int32_t count = -1;
    EXPECT_EQ(m_manager->GetChildCount(handle, u"", count), 0);
    // The five are the entries of the version dictionary: Up, Down, Text, On and N. Indices follow
    // document order from 0, so 2 is Text and 9 is out of range.
    EXPECT_EQ(count, 5);
    WString name;
    EXPECT_EQ(m_manager->GetKeyAt(handle, u"", 2, name), 0);
    EXPECT_EQ(name, u"Text");
    EXPECT_EQ(m_manager->GetKeyAt(handle, u"", 9, name), -1);
}

TEST_F(SettingsManager, Arrays)
{
    auto handle = Open(m_folder / "arrays.ini");
    // Writing past the end creates the array and fills the gap: index 3 makes four elements, of
    // which 0 to 2 read as empty text.
    EXPECT_EQ(m_manager->SetArrayString(handle, u"Entries", 3, u"last"), 0);
    int32_t count = 0;
    EXPECT_EQ(m_manager->GetArrayCount(handle, u"Entries", count), 0);
    EXPECT_EQ(count, 4);
    WString text;
    EXPECT_EQ(m_manager->GetArrayString(handle, u"Entries", 0, text), 0);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(m_manager->GetArrayString(handle, u"Entries", 3, text), 0);
    EXPECT_EQ(text, u"last");
    EXPECT_EQ(m_manager->SetArrayCount(handle, u"Entries", 5), 0);
    m_manager->SetArrayString(handle, u"Entries", 1, u"second");
    // Shrinking from five to two drops elements from the end, so "second" at index 1 survives.
    EXPECT_EQ(m_manager->SetArrayCount(handle, u"Entries", 2), 0);
    m_manager->GetArrayCount(handle, u"Entries", count);
    EXPECT_EQ(count, 2);
    m_manager->GetArrayString(handle, u"Entries", 1, text);
    EXPECT_EQ(text, u"second");
    // Later elements move down: "second" goes from index 1 to 0, and one element is left, which is
    // why removing index 1 fails next.
    EXPECT_EQ(m_manager->RemoveArrayElement(handle, u"Entries", 0), 0);
    m_manager->GetArrayString(handle, u"Entries", 0, text);
    EXPECT_EQ(text, u"second");
    EXPECT_EQ(m_manager->RemoveArrayElement(handle, u"Entries", 1), -1);
    EXPECT_EQ(m_manager->GetArrayCount(handle, u"Nothing", count), -1);
    // The count is set to 0 even when the call fails; it still held 2 from the earlier reading.
    EXPECT_EQ(count, 0);
}

TEST_F(SettingsManager, EveryWriteMarksTheDocumentModified)
{
    const fs::path path = m_folder / "modified.ini";
    auto handle = Open(path);
    m_manager->SetInt(handle, u"Index", 3);
    ASSERT_EQ(m_manager->SaveSettingsFile(handle), 0);
    // Deleting the file shows whether a save writes: it reappears if so. The save before cleared
    // the modified mark, so the next one succeeds and leaves the file absent.
    fs::remove(path);
    EXPECT_EQ(m_manager->SaveSettingsFile(handle), 0);
    EXPECT_FALSE(fs::exists(path));
    // The same value as before still marks the document; writes are not compared with what is
    // stored.
    m_manager->SetInt(handle, u"Index", 3);
    EXPECT_EQ(m_manager->SaveSettingsFile(handle), 0);
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(SettingsManager, HandlesThatAreNotOpen)
{
    int dummy = 0;
    // The address of a local variable is a handle the manager never gave out, so it must be turned
    // away by lookup.
    IIniFileManager::Handle stale = &dummy;
    int32_t value = 5;
    EXPECT_EQ(m_manager->GetInt(stale, u"x", 9, value), IIniFileManager::NotOpen);
    // The output receives the caller's default even when the handle is refused, so it does not
    // keep its old 5.
    EXPECT_EQ(value, 9);
    EXPECT_FALSE(m_manager->HasKey(stale, u"x"));
    EXPECT_EQ(m_manager->SaveSettingsFile(stale), IIniFileManager::NotOpen);
    EXPECT_EQ(m_manager->CloseSettingsFile(stale, true), IIniFileManager::NotOpen);
}

TEST_F(SettingsManager, FailedSaveStillClosesAndReports)
{
    // Opening succeeds although the parent folder is absent. The save is what fails, as it does
    // not create the folder.
    auto handle = Open(m_folder / "no-such-folder" / "doc.ini");
    m_manager->SetInt(handle, u"k", 1);
    EXPECT_EQ(m_manager->SaveSettingsFile(handle), -1);
    // The failed save left the document modified, so closing tries again and reports -1, but the
    // handle is gone afterwards, as the lookup of k shows.
    EXPECT_EQ(m_manager->CloseSettingsFile(handle, true), -1);
    EXPECT_FALSE(m_manager->HasKey(handle, u"k"));
}

TEST_F(SettingsManager, DamagedDocumentIsKeptAside)
{
    const fs::path path = m_folder / "ZirazoLibrary.xml";
    // The text breaks off inside the opening tag of the array, so no part of Entries can be kept.
    const std::string damaged = kDocumentHead + "<dict>\r\n\t<key>1_0_0</key><dict>\r\n\t\t<key>Entries</key><arr";
    m_temp.WriteFile("ZirazoLibrary.xml", damaged);
    auto handle = Open(path);
    EXPECT_EQ(TempFolder::ReadFile(m_folder / "ZirazoLibrary.xml.damaged"), damaged);
    EXPECT_FALSE(m_manager->HasKey(handle, u"Entries"));
    m_manager->SetInt(handle, u"k", 1);
    EXPECT_EQ(m_manager->CloseSettingsFile(handle, true), 0);

    // The earlier close released the handle, so the next open reads this new text from disk. The
    // first copy must not be overwritten; the second one gets the suffix .1 instead.
    m_temp.WriteFile("ZirazoLibrary.xml", "second damage");
    handle = Open(path);
    EXPECT_EQ(TempFolder::ReadFile(m_folder / "ZirazoLibrary.xml.damaged"), damaged);
    EXPECT_EQ(TempFolder::ReadFile(m_folder / "ZirazoLibrary.xml.damaged.1"), "second damage");
}

// A library document cut short anywhere after its second entry: the two entries read whole are
// the document, the copy kept aside is named, and the next save writes them back.
TEST_F(SettingsManager, DamagedDocumentKeepsTheValuesReadWhole)
{
    const std::string entries = kDocumentHead + "<dict>\r\n\t<key>1_0_0</key><dict>\r\n\t\t<key>Entries</key><array>\r\n"
                                "\t\t\t<string>one</string>\r\n\t\t\t<string>two</string>";
    const fs::path path = m_folder / "ZirazoLibrary.xml";
    // The cuts fall after the second entry, inside a tag, inside the third entry's text, inside
    // its closing tag, and after a key without a value. A partial entry such as "thr" must not be
    // counted.
    for (const std::string cut : {"", "\r\n\t\t\t<str", "\r\n\t\t\t<string>thr", "\r\n\t\t\t<string>three</str",
                                  "\r\n\t\t</array>\r\n\t\t<key>Other</key>"}) {
        SCOPED_TRACE(cut);
        // A copy left from the previous cut would push the new one to another name, and the check
        // for ".damaged" would then read the wrong text.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_temp.WriteFile("ZirazoLibrary.xml", entries + cut);
        auto handle = Open(path);
        int32_t count = 0;
        EXPECT_EQ(m_manager->GetArrayCount(handle, u"Entries", count), 0);
        EXPECT_EQ(count, 2);
        WString second;
        m_manager->GetArrayString(handle, u"Entries", 1, second);
        EXPECT_EQ(second, u"two");
        EXPECT_EQ(m_manager->GetDamagedCopy(handle), W(m_folder / "ZirazoLibrary.xml.damaged"));
        EXPECT_EQ(TempFolder::ReadFile(m_folder / "ZirazoLibrary.xml.damaged"), entries + cut);
        // Written back unchanged: the file on disk is the readable part now.
        EXPECT_EQ(m_manager->CloseSettingsFile(handle, true), 0);
        handle = Open(path);
        EXPECT_EQ(m_manager->GetArrayCount(handle, u"Entries", count), 0);
        EXPECT_EQ(count, 2);
        // Named again until the player has seen it, then no more.
        EXPECT_EQ(m_manager->GetDamagedCopy(handle), W(m_folder / "ZirazoLibrary.xml.damaged"));
        // The next open must find the note gone although the close asks for no save, so forgetting
        // has to outlast the handle by itself.
        m_manager->ForgetDamagedCopy(handle);
        m_manager->CloseSettingsFile(handle, false);
        handle = Open(path);
        EXPECT_TRUE(m_manager->GetDamagedCopy(handle).IsEmpty());
        m_manager->CloseSettingsFile(handle, false);
    }
}

// The process ends before anything saves, at each point after the damage was found: the next
// start reads the entries read whole at the first, and names the damaged copy.
TEST_F(SettingsManager, ASalvageOutlivesAProcessThatEndsBeforeItsNextSave)
{
    const std::string entries = kDocumentHead + "<dict>\r\n\t<key>1_0_0</key><dict>\r\n\t\t<key>Entries</key><array>\r\n"
                                "\t\t\t<string>one</string>\r\n\t\t\t<string>two</string>\r\n\t\t\t<str";
    const fs::path path = m_folder / "PacksLibrary.xml";
    const fs::path copy = m_folder / "PacksLibrary.xml.damaged";
    struct Ending {
        const char* name;
        std::function<void()> leave;   // what the ended process left on disk
    };
    // The second ending removes the salvaged file and leaves the copy, so the next open has to
    // recover the entries from the copy.
    const std::vector<Ending> endings = {
        {"after the salvage was written", [] {}},
        {"after the copy was kept aside", [&] { fs::remove(path); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_temp.WriteFile("PacksLibrary.xml", entries);
        {
            // Opened, never saved nor closed: the process that found the damage ended here.
            RCPtr<LIniFileManager> ended(new LIniFileManager());
            // A manager of its own, so that m_manager knows nothing of this open and has to work
            // from what is on disk.
            IIniFileManager::Handle handle = nullptr;
            ASSERT_EQ(ended->OpenSettingsFile(W(path), u"1.0.0", u"Velmora", handle), 0);
            // Checked while that manager is still alive: the open itself must have written the
            // salvage, not a later release.
            ASSERT_TRUE(fs::exists(path)) << "the salvage waits for a save";
        }
        ending.leave();
        auto handle = Open(path);
        int32_t count = 0;
        EXPECT_EQ(m_manager->GetArrayCount(handle, u"Entries", count), 0);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(m_manager->GetDamagedCopy(handle), W(copy));
        EXPECT_EQ(TempFolder::ReadFile(copy), entries);
        EXPECT_FALSE(fs::exists(m_folder / "PacksLibrary.xml.damaged.1")) << "a whole document kept aside as damaged";
        m_manager->CloseSettingsFile(handle, false);
    }
}

// A note left for a copy that is gone (the player removed it) names nothing.
TEST_F(SettingsManager, ACopyRemovedByThePlayerIsNotNamed)
{
    const fs::path path = m_folder / "UserSettings.ini";
    m_temp.WriteFile("UserSettings.ini", kDocumentHead + "<dict><key>1_0_0</key><dict><key>k</key><integ");
    auto handle = Open(path);
    EXPECT_FALSE(m_manager->GetDamagedCopy(handle).IsEmpty());
    m_manager->CloseSettingsFile(handle, false);
    // The first open already replaced the damaged file with a readable one, so the next open makes
    // no new copy that could be named.
    fs::remove(m_folder / "UserSettings.ini.damaged");
    handle = Open(path);
    EXPECT_TRUE(m_manager->GetDamagedCopy(handle).IsEmpty());
    m_manager->CloseSettingsFile(handle, false);
}

TEST_F(SettingsManager, CloseAllSavesModifiedDocuments)
{
    const fs::path a = m_folder / "a.ini", b = m_folder / "b.ini";
    // The & and < would break the XML if written as they are, so the text only comes back equal if
    // it is escaped on saving and restored on reading.
    m_manager->SetString(Open(a), u"Name", u"Ä & <b>");
    Open(b);
    EXPECT_EQ(m_manager->CloseAll(), 0);
    EXPECT_TRUE(fs::exists(a));
    // Opened but never written to, so there was nothing to save.
    EXPECT_FALSE(fs::exists(b));
    // CloseAll released the earlier handle, so this reads the saved file.
    auto handle = Open(a);
    WString text;
    m_manager->GetString(handle, u"Name", u"", text);
    EXPECT_EQ(text, u"Ä & <b>");
}

TEST(StartupErrorText, FixedTextWithoutAStringTable)
{
    EXPECT_TRUE(GetStartupErrorText(901) ==
                u"The application encountered problems during startup and will now close.  (Error code = 901)");
}
