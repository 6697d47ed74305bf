/*
 * Tests how LZirazoManager reads, writes and loads Zirazo files, against a fake parameter engine
 * and a temporary folder. Small helpers build files byte by byte: a 12-byte header of three words,
 * then records that start with their own length. ReadZirazoFile fills a list and may leave it
 * partly filled on a damaged file, whereas LoadCurrentZirazoFile passes values to the engine only
 * after a complete read. Later tests cover the notifications around a load, the global load
 * request and the stored last folder.
 */
#include "Panel/UI/DriverCommon/ZirazoManager.h"

#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "KXFramework/ObjectBase/Pair.h"
#include "KXFramework/System/LIniFileManager.h"
#include "tests/ZirazoEditor/Panel/Engine/Librarian/FakeParamEngine.h"
#include "tests/support/StringPrinter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace KX;

namespace {

using ValueArray = Array<LZirazoManager::ParamValue>;

// Low byte first, whatever the host's byte order: Word(26) gives 1A 00 00 00.
std::string Word(uint32_t word)
{
    return std::string{static_cast<char>(word), static_cast<char>(word >> 8), static_cast<char>(word >> 16),
                       static_cast<char>(word >> 24)};
}

// The defaults make the one header the reader accepts in these tests: version 2 followed by two
// zero words.
std::string Header(uint32_t version = 2, uint32_t word1 = 0, uint32_t word2 = 0)
{
    return Word(version) + Word(word1) + Word(word2);
}

// A record of a signed 16-bit value.
std::string Int16Record(uint32_t id, int16_t value)
{
    // The length counts its own word: six words are 24 bytes, and the two value bytes make 26. The
    // third word is the parameter id.
    return Word(26) + Word(0) + Word(id) + Word(14) + Word(1) + Word(4)
           + std::string{static_cast<char>(value), static_cast<char>(value >> 8)};
}

WideString ManagerTestWide(const std::string& text)
{
    WideString wide;
    wide.AssignNarrow(text.c_str(), static_cast<int32_t>(text.size()));
    return wide;
}

RCPtr<LZirazoManager> MakeZirazoManager()
{
    RCPtr<LZirazoManager> manager;
    LZirazoManager::Create(manager, KXTest::TestEngineApplication::Instance().GetParamEngine());
    return manager;
}

VariantFast TextValue(const char* text)
{
    VariantFast value;
    value.Set(text);
    return value;
}

class ZirazoFileTest : public ::testing::Test {
protected:
    // Overwrites the same file on each call, so a test can run many byte strings through one
    // manager.
    int32_t Read(const std::string& bytes, ValueArray& values)
    {
        m_folder.WriteFile("p.varnbrevandel", bytes);
        return m_manager->ReadZirazoFile(Path(), values);
    }
    WideString Path(const std::string& name = "p.varnbrevandel") const { return ManagerTestWide(m_folder / name); }

    KXTest::TempFolder m_folder;
    // Declared before m_manager because members are built in this order: the engine must exist
    // when MakeZirazoManager asks the test application for it. Destruction runs the other way, so
    // the manager reference is dropped first.
    KXTest::FakeParamEngine m_engine;
    RCPtr<LZirazoManager> m_manager = MakeZirazoManager();
};

} // namespace

TEST(ZirazoFile, RecordIsByteExact)
{
    std::vector<uint8_t> record;
    ASSERT_EQ(LZirazoManager::EncodeZirazoRecord(6, VariantFast(int16_t{0x1FFF}), record), S_OK);
    // The value 0x1FFF sits at the end, low byte first, as FF 1F; the leading 0x1A is the full
    // record length of 26.
    const std::vector<uint8_t> expected = {0x1A, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0x0E, 0, 0, 0,
                                           1,    0, 0, 0, 4, 0, 0, 0, 0xFF, 0x1F};
    EXPECT_EQ(record, expected);
}

TEST_F(ZirazoFileTest, HeaderChecksInOrder)
{
    struct Case {
        std::string bytes;
        int32_t expected;
    };
    // The rows with two faults fix the order: Header(3, 1) and Header(1, 1) both give -4, so the
    // two zero words are checked before the version. Eleven bytes are one short of a header and
    // give -3.
    const Case cases[] = {
        {Header(2), 0},           {Header(1), -1},         {Header(0), -1},
        {Header(3), -2},          {Header(3, 1), -4},      {Header(2, 0, 7), -4},
        {Header(1, 1), -4},       {Header().substr(0, 11), -3}, {"", -3},
    };
    for (const Case& c : cases) {
        ValueArray values;
        // A marker entry that shows whether the list was touched: an accepted header without
        // records leaves 0 entries, a refused one leaves this entry in place.
        values.Add(LZirazoManager::ParamValue{9, VariantFast(), VariantFast(1)});
        EXPECT_EQ(Read(c.bytes, values), c.expected) << c.expected;
        // The list is emptied only once the header is accepted.
        EXPECT_EQ(values.GetCount(), c.expected == 0 ? 0u : 1u);
    }
    ValueArray values;
    EXPECT_EQ(m_manager->ReadZirazoFile(Path("missing.varnbrevandel"), values), -3);
}

TEST_F(ZirazoFileTest, BadRecordsAreCorruptAndKeepEarlierValues)
{
    const std::string good = Int16Record(1, 5);
    // The good record before each bad one ends at offset 12 + 26 = 38. Added to that in 32 bits,
    // the length 0xFFFFFFF0 wraps round to 22, so a bounds check must not rely on such a sum.
    const std::string cases[] = {
        Word(26) + Word(1) + Word(6) + Word(14) + Word(1) + Word(4) + "ab", // kind 1
        Word(12) + Word(0) + Word(6),                                        // length below 16
        Word(15) + Word(0) + Word(6) + "abc",
        Word(0xFFFFFFF0u) + Word(0) + Word(6),                               // length past the end
        Word(26) + Word(0) + Word(6) + Word(14) + Word(1),                   // cut short
        Word(3),                                                             // length below 4
        Word(24) + Word(0) + Word(6) + Word(40) + Word(1) + Word(4),         // blob larger than record
        "\x01\x02",                                                          // cut length word
    };
    for (const std::string& bad : cases) {
        ValueArray values;
        // The read fails as a whole, but the value 5 from the good record stays in the list;
        // callers must look at the result before they use the values.
        EXPECT_EQ(Read(Header() + good + bad, values), -3);
        ASSERT_EQ(values.GetCount(), 1u);
        EXPECT_EQ(values.GetAt(0)->m_value.GetInt16(), 5);
    }
}

TEST_F(ZirazoFileTest, ADamagedFileLoadsNothingIntoTheEngine)
{
    const std::string good = Int16Record(0, 9) + Int16Record(6, 5);
    const std::string cases[] = {
        good + Int16Record(7, 1).substr(0, 20),  // cut inside the last record
        good + Word(3),                          // a broken record after good ones
        good.substr(0, good.size() - 1),         // cut by one byte
    };
    for (const std::string& tail : cases) {
        // The engine is shared by the loop's rounds, so it is cleared to keep one round's values
        // from counting in the next.
        m_engine.m_values.clear();
        m_folder.WriteFile("p.varnbrevandel", Header() + tail);
        EXPECT_EQ(m_manager->LoadCurrentZirazoFile(Path(), Array<ParamRange>()), kZirazoLoadCorrupt);
        EXPECT_TRUE(m_engine.m_values.empty()) << m_engine.m_values.size() << " values reached the engine";
    }
    m_folder.WriteFile("p.varnbrevandel", Header() + good);
    // The same two records load once they are intact. An empty range list sets no limit on a load,
    // so both ids, 0 and 6, arrive.
    EXPECT_EQ(m_manager->LoadCurrentZirazoFile(Path(), Array<ParamRange>()), kZirazoLoadOk);
    EXPECT_EQ(m_engine.m_values.size(), 2u);
}

TEST_F(ZirazoFileTest, FullFileRoundTrips)
{
    ValueArray written;
    for (uint32_t id = 0; id < kParamIDCount; ++id) {
        // Mixes the value types: text for id 0, an unsigned 16-bit zero for id 158 and signed
        // values for the rest. Id 1 gives 7 - 900 = -893, so negative numbers make the trip too.
        VariantFast value = id == 0 ? TextValue("Name") : id == 158 ? VariantFast() : VariantFast(int16_t(id * 7 - 900));
        if (id == 158)
            value.Set(uint16_t{0});
        written.Add(LZirazoManager::ParamValue{id, VariantFast(), value});
    }
    written.Add(LZirazoManager::ParamValue{5, VariantFast(), VariantFast()}); // empty type: a 24-byte record
    ASSERT_EQ(m_manager->WriteZirazoFile(Path(), written), S_OK);
    ValueArray read;
    ASSERT_EQ(m_manager->ReadZirazoFile(Path(), read), 0);
    ASSERT_EQ(read.GetCount(), written.GetCount());
    for (uint32_t i = 0; i < read.GetCount(); ++i) {
        EXPECT_EQ(read.GetAt(i)->m_id, written.GetAt(i)->m_id);
        EXPECT_EQ(read.GetAt(i)->m_value.GetType(), written.GetAt(i)->m_value.GetType());
        EXPECT_EQ(read.GetAt(i)->m_value, written.GetAt(i)->m_value) << i;
        EXPECT_TRUE(read.GetAt(i)->m_descriptor.IsEmpty());
    }
    // 12 bytes of header, 801 records of 26 bytes, 29 for the text (24 plus 5) and 24 for the
    // record without a value: 20891 bytes.
    EXPECT_EQ(std::filesystem::file_size(m_folder / "p.varnbrevandel"), 12u + 801 * 26 + 29 + 24);
}

TEST_F(ZirazoFileTest, RepeatedIdsAreKeptInFileOrder)
{
    std::string bytes = Header();
    for (uint32_t id = 0; id < kPresetParamIDCount; ++id)
        bytes += Int16Record(id, 1);
    // Id 770 already has one record from the loop above. Nine more carry the values 2 to 10, which
    // makes 771 + 9 = 780 entries with 10 in the last; merging repeats would shrink the list.
    for (int k = 0; k < 9; ++k)
        bytes += Int16Record(770, static_cast<int16_t>(k + 2));
    ValueArray values;
    ASSERT_EQ(Read(bytes, values), 0);
    ASSERT_EQ(values.GetCount(), 780u);
    EXPECT_EQ(values.GetAt(779)->m_value.GetInt16(), 10);
}

TEST_F(ZirazoFileTest, ReadRangesAndExcludedIdsFilter)
{
    Array<ParamRange> ranges;
    // A range is a first id and a count: 771 ids from 0 on let 770 through and stop 771.
    ranges.Add(ParamRange{0, static_cast<int32_t>(kPresetParamIDCount)});
    m_folder.WriteFile("p.varnbrevandel", Header() + Int16Record(770, 1) + Int16Record(771, 2) + Int16Record(51, 3));
    EXPECT_EQ(m_manager->LoadCurrentZirazoFile(Path(), ranges), 0);
    EXPECT_EQ(m_engine.m_values.count(770), 1u);
    EXPECT_EQ(m_engine.m_values.count(771), 0u);

    Array<int32_t> excluded;
    excluded.Add(51);
    m_manager->SetExcludedParamIds(excluded, true);
    ValueArray values;
    // The read ranges of the load keep filtering later reads of the same manager.
    ASSERT_EQ(m_manager->ReadZirazoFile(Path(), values), 0);
    // Of the three records, 771 falls to the kept range and 51 to the exclusion list, which leaves
    // 770.
    ASSERT_EQ(values.GetCount(), 1u);
    EXPECT_EQ(values.GetAt(0)->m_id, 770u);
}

TEST_F(ZirazoFileTest, CurrentValuesOfTheWriteRanges)
{
    m_engine.m_values[3] = VariantFast(int16_t{42});
    Array<ParamRange> none;
    // For writing, an empty range list selects nothing, unlike for loading, so the file is just
    // the header.
    ASSERT_EQ(m_manager->WriteCurrentZirazoFile(Path(), none), S_OK);
    EXPECT_EQ(KXTest::TempFolder::ReadFile(m_folder / "p.varnbrevandel"), Header());

    Array<ParamRange> some;
    // Two ids from 2 on, that is 2 and 3. Id 2 gets a record although the test set no value for
    // it, so the 42 of id 3 is at index 1.
    some.Add(ParamRange{2, 2});
    ASSERT_EQ(m_manager->WriteCurrentZirazoFile(Path(), some), S_OK);
    ValueArray values;
    ASSERT_EQ(m_manager->ReadZirazoFile(Path(), values), 0);
    ASSERT_EQ(values.GetCount(), 2u);
    EXPECT_EQ(values.GetAt(1)->m_value.GetInt16(), 42);
}

TEST_F(ZirazoFileTest, FailedWriteIsReportedAndKeepsTheOldFile)
{
    ValueArray values;
    values.Add(LZirazoManager::ParamValue{0, VariantFast(), TextValue("x")});
    EXPECT_EQ(m_manager->WriteZirazoFile(Path("no/such/folder.varnbrevandel"), values), E_FAIL);

    // A folder in the way of the rename: the write fails and leaves nothing behind.
    std::filesystem::create_directories(m_folder.Path() / "busy.varnbrevandel" / "inside");
    // The new content goes to a neighbour named with ".writing" and is then renamed over the
    // target; that neighbour must be gone after a failure as well as after a success.
    EXPECT_EQ(m_manager->WriteZirazoFile(Path("busy.varnbrevandel"), values), E_FAIL);
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "busy.varnbrevandel.writing"));

    ASSERT_EQ(m_manager->WriteZirazoFile(Path(), values), S_OK);
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "p.varnbrevandel.writing"));
}

namespace {

// Records the notification names in order of arrival and keeps the result from the latest payload
// of the load type.
class LoadListener : public LNotificationClient {
public:
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        m_names.push_back(notification->GetName());
        ConstRCPtr<LZirazoFileLoadNotificationData> data(notification->GetPayload());
        if (data)
            m_result = data->m_result;
    }
    std::vector<WideString> m_names;
    // No load result has this value, so a missing payload shows up as 99.
    int32_t m_result = 99;
};

} // namespace

TEST_F(ZirazoFileTest, LoadIsAnnouncedBeforeAndAfterWithItsResult)
{
    RCPtr<LoadListener> listener(new LoadListener());
    RCPtr<LNotificationDistributor> distributor(m_manager);
    listener->RegisterNotification(distributor, NID_ZIRAZOFILE_PRE_LOAD);
    listener->RegisterNotification(distributor, NID_ZIRAZOFILE_POST_LOAD);
    // Version 3 is refused with -2, which shows that a failed load also sends the closing
    // notification, with its result.
    m_folder.WriteFile("p.varnbrevandel", Header(3));
    EXPECT_EQ(m_manager->LoadCurrentZirazoFile(Path(), Array<ParamRange>()), -2);
    ASSERT_EQ(listener->m_names.size(), 2u);
    EXPECT_EQ(listener->m_names[0], NID_ZIRAZOFILE_PRE_LOAD);
    EXPECT_EQ(listener->m_names[1], NID_ZIRAZOFILE_POST_LOAD);
    EXPECT_EQ(listener->m_result, -2);
    // Ends both registrations while the listener and the manager are still alive.
    listener->UnregisterAll();
}

TEST(ZirazoFile, LoadMessageIds)
{
    EXPECT_EQ(GetZirazoFileLoadMessageId(0), nullptr);
    // Wrapped in WideString so that the text is compared and not the pointer.
    EXPECT_EQ(WideString(GetZirazoFileLoadMessageId(-1)), u"SETTINGS_FILE_LOAD_OLDER_MESSAGE");
    EXPECT_EQ(WideString(GetZirazoFileLoadMessageId(-2)), u"SETTINGS_FILE_LOAD_NEWER_MESSAGE");
    EXPECT_EQ(WideString(GetZirazoFileLoadMessageId(-3)), u"SETTINGS_FILE_LOAD_CORRUPT_MESSAGE");
    EXPECT_EQ(WideString(GetZirazoFileLoadMessageId(-4)), u"SETTINGS_FILE_LOAD_WRONG_DEVICE_MESSAGE");
    EXPECT_EQ(WideString(GetZirazoFileLoadMessageId(-5)), u"SETTINGS_FILE_TRANSLATION_FAILURE_MESSAGE");
    EXPECT_EQ(GetZirazoFileLoadMessageId(-6), nullptr);
}

TEST_F(ZirazoFileTest, GlobalLoadRequestLoadsThePathIntoTheEngine)
{
    m_folder.WriteFile("p.varnbrevandel", Header() + Int16Record(7, 123));
    using PathPayload = LWrapperStringable<WideString, StringToString>;
    RCPtr<LNotification> notification;
    LNotification::Create(notification, NID_GLOBAL_LOAD_CONTROL_PANEL_SETTINGS,
                          ConstRCPtr<LRefCountedObject>(new PathPayload(Path())));
    // The test never calls the manager itself: creating it must be enough for it to hear this
    // request. The value is checked straight afterwards, so the load has to finish before
    // SendNotification returns.
    GetNamedNotificationCenter(ApplicationCenterName)->SendNotification(notification);
    ASSERT_EQ(m_engine.m_values.count(7), 1u);
    EXPECT_EQ(m_engine.m_values[7].GetInt16(), 123);
}

TEST_F(ZirazoFileTest, LastFolderGoesToTheUserSettings)
{
    auto& application = KXTest::TestEngineApplication::Instance();
    IIniFileManager& settings = *application.GetSettingsManager().Get();
    IIniFileManager::Handle document = nullptr;
    ASSERT_GE(settings.OpenSettingsFile(Path("UserSettings.ini"), u"1_0_0", u"Velmora", document), 0);
    // The manager writes through the application's user settings, so the document must be set
    // there before the folder is stored.
    application.SetUserSettingsFile(document);
    m_manager->SetZirazoLastFolderPath(application, u"/home/me/presets");
    WideString stored;
    settings.GetString(document, kZirazoLastFolderPathKey, WideString(), stored);
    EXPECT_EQ(stored, u"/home/me/presets");
    // The application object is shared between tests, so it must let go of the handle before the
    // document is closed.
    application.SetUserSettingsFile(nullptr);
    settings.CloseSettingsFile(document, false);
}
