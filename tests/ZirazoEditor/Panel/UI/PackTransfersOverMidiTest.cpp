// Sending a pack to the instrument and building a pack from it, end to end over the loopback.

#include "PackTransfersTestSupport.h"

#include "KXFramework/Utilities/Storage/KXFile.h"
#include "Panel/UI/Librarian/LibrarianNotifications.h"
#include "tests/ZirazoEditor/Panel/Engine/Librarian/LibraryTestSupport.h"

#include <filesystem>
#include <fstream>

namespace KX::Testing {
namespace {

// Runs the send panel and the build panel against a simulated instrument whose stored presets can
// be read back, so results are checked at the far end as well as in the panels. SendPack fills the
// library with presets from a second simulated instrument, sends the pack from slot 255 down to 0
// and compares what was stored. BuildPack asks for the slots from 0 up, gathers the answers in a
// folder of its own and ends with new presets and one pack. The Run helpers keep the transfer
// moving, while Advance moves the clock that the time-outs go by.
constexpr uint32_t kSlots = 256;

using KXTest::Wide;

// Looks at the control's own layout only: a child of a hidden panel can still count as shown, and
// a control without a layout counts as hidden.
bool Shown(const LControl& control) { return control.GetLayout() && control.GetLayout()->visible; }

// Slots count from 0, banks and presets in names from 1: slot 37 is 37 / 16 + 1 = 3 and 37 % 16 +
// 1 = 6, so "Oct-B3P6", and slot 255 is "Oct-B16P16". The buffer belongs to a temporary and is
// copied into the returned string before that temporary goes.
std::u16string SlotName(const char* prefix, uint32_t slot)
{
    return Wide(std::string(prefix) + "-B" + std::to_string(slot / 16 + 1) + "P" + std::to_string(slot % 16 + 1)).GetConstBuffer();
}

class SendPack : public PackTransfers {
protected:
    // 256 distinct presets in the library, "Send 0" to "Send 255", each holding the stored preset
    // of another instrument's slot, and the pack "Send Test" naming them in slot order; one name
    // may be one the library lacks.
    void MakePack(int32_t missingSlot = -1)
    {
        // With contents of its own, a slot the send never wrote does not pass for a written one
        // when the stored presets are compared.
        BrevandelSim::LSimInstrumentState other;
        other.FillFactoryContents(7);
        WideStringArray names, paths, packNames;
        const WideString folder = GetApplicationFolder(IEngineApplication::kDocumentsProductFolder) + u"/sources";
        ASSERT_EQ(CreateFolderPath(folder), S_OK);
        for (uint32_t slot = 0; slot < kSlots; ++slot) {
            BrevandelSim::SimPreset preset = other.Stored(int(slot / 16), int(slot % 16));
            // The name is set before the preset is kept and written, since the later comparison
            // with the instrument takes in the whole preset.
            BrevandelSim::LSimInstrumentState::SetName(preset, "Send " + std::to_string(slot));
            sources.push_back(preset);
            const WideString name = Wide("Send " + std::to_string(slot));
            const WideString path = folder + u"/" + name + kZirazoFileExtension;
            ASSERT_EQ(KXTest::MakeManager()->WriteZirazoFile(path, EditorValuesOf(preset)), S_OK);
            names.Add(name);
            paths.Add(path);
            // Only the pack's list gets the unknown name; the slot's preset is still imported. The
            // default of -1 equals no slot, so the pack then names 256 presets the library holds.
            packNames.Add(int32_t(slot) == missingSlot ? WideString(u"Not In The Library") : name);
        }
        std::vector<int32_t> results;
        ASSERT_EQ(zirazos->ImportZirazoFiles(names, paths, results), S_OK);
        // The import also reports on each file by itself, and a negative entry means that one was
        // not taken.
        for (const int32_t result : results)
            ASSERT_GE(result, 0);
        ASSERT_GE(packs->AddPack(WideString(u"Send Test"), WideString(u"Ann"), packNames), 0);
        DrainFor(50);
    }
    // Indexed by slot: what the instrument must hold there after a complete send.
    std::vector<BrevandelSim::SimPreset> sources;
};

TEST_F(SendPack, EveryPresetGoesToItsSlotFromTheLastDown)
{
    // A fatal assert inside a helper only leaves the helper, so without this wrapper the test
    // would go on with half a pack.
    ASSERT_NO_FATAL_FAILURE(MakePack());
    // The probe is read as each send message arrives, so probes[k] is the progress before send k
    // has been stored.
    const RCPtr<CenterRecorder> sent(new CenterRecorder(VX21_IMPORT_PATCH_MESSAGE_NOTIFICATION, [this] { return send->GetProgressBar()->GetNormalizedValue(); }));
    // The instrument's counter is not reset for the run, so only the difference from this value
    // counts the run's stores.
    const uint32_t storesBefore = instrument.Counters().stores;
    ASSERT_EQ(send->Start(WideString(u"send test")), S_OK) << "the pack's name in any letter case";
    EXPECT_TRUE(Shown(*send));
    EXPECT_FALSE(Shown(*send->GetCloseButton()));
    // The label repeats the name as Start was given it, not the pack's own spelling "Send Test".
    EXPECT_EQ(Text8(send->GetInfoLabel()->GetText()), "Sending Zirazo Pack send test To Device");
    ASSERT_TRUE(RunUntilTheSendEnds(storesBefore, kSlots)) << instrument.Counters().stores - storesBefore << " stored";

    EXPECT_FALSE(Shown(*send));
    EXPECT_DOUBLE_EQ(send->GetProgressBar()->GetNormalizedValue(), 1.0);
    ASSERT_EQ(sent->slots.size(), kSlots);
    // Send 0 goes to slot 255 and send 255 to slot 0. Progress counts finished sends, so it reads
    // 64 / 256 = 0.25 before send 64 and reaches 1.0 only after the last.
    for (uint32_t k = 0; k < kSlots; ++k) {
        EXPECT_EQ(sent->slots[k], int32_t(255 - k)) << "send " << k;
        EXPECT_DOUBLE_EQ(sent->probes[k], double(k) / 256.0) << "progress before send " << k;
    }
    for (uint32_t slot = 0; slot < kSlots; ++slot)
        EXPECT_TRUE(Stored(slot) == sources[slot]) << "slot " << slot;
}

TEST_F(SendPack, APresetTheLibraryLacksLeavesOnlyItsSlotAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(MakePack(37));
    // Copied before the send, as the slot's own earlier contents are what it must still hold
    // afterwards.
    const BrevandelSim::SimPreset before = Stored(37);
    const uint32_t storesBefore = instrument.Counters().stores;
    ASSERT_EQ(send->Start(WideString(u"Send Test")), S_OK);
    // One store fewer, 255, ends the run: the unknown name is passed over and does not stop the
    // panel with an error.
    ASSERT_TRUE(RunUntilTheSendEnds(storesBefore, kSlots - 1)) << instrument.Counters().stores - storesBefore << " stored";
    EXPECT_FALSE(Shown(*send));
    EXPECT_TRUE(Stored(37) == before);
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        if (slot != 37) {
            EXPECT_TRUE(Stored(slot) == sources[slot]) << "slot " << slot;
        }
    }
}

TEST_F(SendPack, AnUnknownPackLeavesThePanelHiddenAndSendsNothing)
{
    const RCPtr<CenterRecorder> sent(new CenterRecorder(VX21_IMPORT_PATCH_MESSAGE_NOTIFICATION));
    EXPECT_EQ(send->Start(WideString(u"No Such Pack")), E_INVALIDARG);
    EXPECT_FALSE(Shown(*send));
    // Gives a send started by mistake the time to show itself; checked at once, the empty list
    // would prove little.
    RunFor(50);
    EXPECT_TRUE(sent->slots.empty());
}

TEST_F(SendPack, ThePackEditorsRequestStartsTheSendOnce)
{
    ASSERT_NO_FATAL_FAILURE(MakePack());
    // The refused request comes first, so the accepted one after it also shows that a refusal does
    // not leave the panel busy.
    EXPECT_EQ(RequestSendZirazoPackToDevice(WideString(u"No Such Pack")), E_INVALIDARG) << "the panel's answer";
    EXPECT_FALSE(Shown(*send));
    ASSERT_EQ(RequestSendZirazoPackToDevice(WideString(u"Send Test")), S_OK);
    EXPECT_TRUE(send->IsSending());
    EXPECT_TRUE(Shown(*send));
}

TEST_F(SendPack, NoResultWithinTheTimeOutEndsWithTheErrorAndClose)
{
    ASSERT_NO_FATAL_FAILURE(MakePack());
    ASSERT_EQ(send->Start(WideString(u"Send Test")), S_OK);
    // With the link gone nothing answers a send: the instrument is silent and no result comes.
    instrument.SetSilent(true);
    // The root, the application and the fixture are each made to let go of the engine, so that the
    // link goes with it.
    root->SetEngine(nullptr);
    KXTest::TestEngineApplication::Instance().SetEngine(nullptr);
    engine = nullptr;
    RunFor(30);
    ASSERT_TRUE(send->IsSendPending());
    // Stops one millisecond short of the limit, and the single millisecond further down crosses
    // it. RunFor after each step lets the panel act on the moved clock.
    app->Advance(LSendZirazoPackPanel::kSendResultTimeoutMs - 1);
    RunFor(10);
    EXPECT_TRUE(send->IsSendPending()) << "not before the time-out";
    app->Advance(1);
    RunFor(10);
    EXPECT_FALSE(send->IsSending());
    // The slot the run stopped at is named, and why.
    EXPECT_EQ(Text8(send->GetInfoLabel()->GetText()).rfind("Error Sending Pack\nBank 16 Slot 16 (", 0), 0u)
        << Text8(send->GetInfoLabel()->GetText());
    EXPECT_NE(Text8(send->GetInfoLabel()->GetText()).find("did not answer"), std::string::npos);
    EXPECT_TRUE(Shown(*send->GetCloseButton()));
    EXPECT_TRUE(Shown(*send));

    // A result that comes after the end counts for nothing.
    RCPtr<LHolder<int>> late(new LHolder<int>());
    **late = 0;
    ASSERT_TRUE(PostApplicationNotification(VX21_IMPORT_PATCH_RESULT_NOTIFICATION, ConstRCPtr<LRefCountedObject>(late)));
    RunFor(10);
    // Had the late result been counted as a finished send, the progress would have gone from 0 to
    // 1 / 256.
    EXPECT_EQ(send->GetFiles().size(), kSlots);
    EXPECT_DOUBLE_EQ(send->GetProgressBar()->GetNormalizedValue(), 0.0);

    send->GetCloseButton()->OnLeftClick(Click(0));
    EXPECT_FALSE(Shown(*send));
}

TEST_F(SendPack, AFailedSendStopsTheRunAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(MakePack());
    const RCPtr<CenterRecorder> sent(new CenterRecorder(VX21_IMPORT_PATCH_MESSAGE_NOTIFICATION));
    // Unplugged before the start, so the very first send fails. The clock is not advanced in this
    // test, which shows that the failure ends the run and not the time-out.
    ASSERT_TRUE(cable->Unplug());
    ASSERT_EQ(send->Start(WideString(u"Send Test")), S_OK);
    ASSERT_TRUE(Run([&] { return !send->IsSending(); }, 5000));
    // Running on after the end would bring out a second attempt, if there were one.
    RunFor(50);
    EXPECT_EQ(sent->slots, std::vector<int32_t>{255}) << "one attempt, then nothing more";
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with these words; the cause after the bracket is left open.
    EXPECT_EQ(Text8(send->GetInfoLabel()->GetText()).rfind("Error Sending Pack\nBank 16 Slot 16 (", 0), 0u)
        << Text8(send->GetInfoLabel()->GetText());
    EXPECT_TRUE(Shown(*send->GetCloseButton()));
}

// A preset file gone from the folder when its turn comes: the run stops there and names the
// slot and the cause.
TEST_F(SendPack, AMissingPresetFileStopsTheRunNamingItsSlot)
{
    ASSERT_NO_FATAL_FAILURE(MakePack());
    // "Send 255" belongs to slot 255, the first to be sent, so the run meets the missing file on
    // its first turn.
    const int32_t last = zirazos->FindEntryByName(u"Send 255");
    ASSERT_GE(last, 0);
    // Only the file goes. The library entry stays, so the name is still found and the failure
    // comes from the file alone.
    ASSERT_EQ(RemoveFile(zirazos->GetAt(uint32_t(last))->GetDescriptor()->GetFilePath()), S_OK);
    ASSERT_EQ(send->Start(WideString(u"Send Test")), S_OK);
    ASSERT_TRUE(Run([&] { return !send->IsSending(); }, 5000));
    EXPECT_EQ(Text8(send->GetInfoLabel()->GetText()), "Error Sending Pack\nBank 16 Slot 16 (Send 255): its file is missing");
    EXPECT_TRUE(Shown(*send->GetCloseButton()));
}

class BuildPack : public PackTransfers {
protected:
    void TypePrefix(const char16_t* prefix) { build->GetPrefixTextBox()->SetText(WideString(prefix)); }
    // Leaves the build waiting for its first answers. Next must be enabled before the click, so
    // the prefix has to be one the panel accepts; call this within ASSERT_NO_FATAL_FAILURE, as its
    // asserts end only the helper.
    void BeginBuild(const char16_t* packName, const char16_t* prefix)
    {
        ASSERT_EQ(build->Start(WideString(packName)), S_OK);
        TypePrefix(prefix);
        ASSERT_TRUE(build->GetNextButton()->IsEnabled(false));
        build->GetNextButton()->OnLeftClick(Click(0));
        ASSERT_TRUE(build->IsReceiving());
    }
};

TEST_F(BuildPack, ThePrefixMayNotMakeANameTheLibraryHolds)
{
    // "oct-B3P7" is the name slot 38 would get from the prefix "Oct", as 2 * 16 + 6 = 38. Bank 17
    // would begin at slot 256, past the last one, so "Cat-B17P1" blocks nothing.
    ASSERT_GE(zirazos->DuplicateEntry(WideString(kInitZirazoName), WideString(u"oct-B3P7"), WideString()), 0);
    ASSERT_GE(zirazos->DuplicateEntry(WideString(kInitZirazoName), WideString(u"Cat-B17P1"), WideString()), 0);
    ASSERT_EQ(build->Start(WideString(u"From Device")), S_OK);
    EXPECT_TRUE(Shown(*build->GetSetupPanel()));
    EXPECT_FALSE(Shown(*build->GetProgressPanel()));
    EXPECT_FALSE(build->GetNextButton()->IsEnabled(false)) << "an empty prefix";
    // The longest suffix, "-B16P16", has 7 characters: a prefix of 17 makes 24 and is accepted,
    // one of 18 makes 25 and is refused.
    const struct {
        const char16_t* prefix;
        bool next;
    } cases[] = {
        {u"Oct", false},                 // oct-B3P7, letter case aside
        {u"OCT", false},
        {u"Cat", true},                  // Cat-B17P1 stands at no slot
        {u"Bass Line's_2-x", true},
        {u"", false},
        {u"Oct%d", false},               // outside the preset-name rule
        {u"Seventeen Chars17", true},    // 17: the longest suffix fits in 24
        {u"Eighteen Chars 018", false},
    };
    // The cases run on one open panel, so Next has to follow each change of text: the empty prefix
    // after two accepted ones shows that it is disabled again.
    for (const auto& c : cases) {
        TypePrefix(c.prefix);
        EXPECT_EQ(build->GetNextButton()->IsEnabled(false), c.next) << Text8(WideString(c.prefix));
    }
    build->GetCancelButton()->OnLeftClick(Click(0));
    EXPECT_FALSE(Shown(*build));
}

TEST_F(BuildPack, OctMakesOnePackOfTheInstrumentsPresetsInBankOrder)
{
    const RCPtr<CenterRecorder> requests(new CenterRecorder(VX21_REMOTE_PATCH_REQUEST));
    const uint32_t before = zirazos->GetCount();
    ASSERT_NO_FATAL_FAILURE(BeginBuild(u"From Device", u"Oct"));
    // Read while the build runs, since the test needs the path afterwards to see that the folder
    // is gone.
    const WideString folder = build->GetBuildFolder();
    ASSERT_FALSE(folder.IsEmpty());
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_TRUE(Shown(*build->GetProgressPanel()));
    ASSERT_TRUE(RunUntilTheBuildEnds()) << BuildState();

    EXPECT_FALSE(Shown(*build));
    EXPECT_FALSE(PathExists(folder)) << "the build's folder is gone";
    EXPECT_TRUE(TakeMessages().empty());
    std::vector<int32_t> inOrder(kSlots);
    for (uint32_t k = 0; k < kSlots; ++k)
        inOrder[k] = int32_t(k);
    // Ascending, the opposite of the send's order.
    EXPECT_EQ(requests->slots, inOrder) << "one request a slot, bank 1 preset 1 first";

    EXPECT_EQ(zirazos->GetCount(), before + kSlots);
    const int32_t pack = packs->FindEntryByName(WideString(u"From Device"));
    ASSERT_GE(pack, 0);
    const ConstRCPtr<LPackDescriptor> descriptor = packs->GetAt(uint32_t(pack))->GetDescriptor();
    // Start takes only a name for the pack, and the author is then stored as "Unknown".
    EXPECT_EQ(Text8(descriptor->GetAuthor()), "Unknown");
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        const WideString name(SlotName("Oct", slot).c_str());
        EXPECT_EQ(Text8(*descriptor->GetZirazoNames().GetAt(slot)), Text8(name));
        const int32_t entry = zirazos->FindEntryByName(name);
        ASSERT_GE(entry, 0) << Text8(name);
        ZirazoValues values;
        // Read from the file the library's entry points to, after the build's own folder is gone,
        // so the presets must have been taken over and not merely referred to.
        ASSERT_GE(KXTest::MakeManager()->ReadZirazoFile(zirazos->GetAt(uint32_t(entry))->GetDescriptor()->GetFilePath(), values), 0);
        // The library names the preset after its entry; everything else is the instrument's.
        EXPECT_EQ(DifferingIds(values, EditorValuesOf(Stored(slot))), std::vector<uint32_t>{0}) << Text8(name);
        EXPECT_EQ(std::string(values.GetAt(0)->m_value.GetStringA()), Text8(name));
        EXPECT_EQ(std::string(values.GetAt(4)->m_value.GetStringA()), "") << "an empty author text";
    }
}

TEST_F(BuildPack, StrayAndRepeatedDumpsChangeNothing)
{
    // A dump as the link posts one: for a slot of the test's choice, with another preset's sound.
    BrevandelSim::LSimInstrumentState other;
    other.FillFactoryContents(99);
    // The dump carries a sound from other contents, so one that was wrongly accepted would show up
    // as differing values in its slot.
    const auto postDump = [&](int16_t bank, int16_t preset) {
        const std::vector<uint16_t> words = BrevandelSim::Codec::EncodePatch(other.Stored(0, 0));
        RCPtr<VX21Payload<VX21ImportPatchRecievedNotificationData>> dump(new VX21Payload<VX21ImportPatchRecievedNotificationData>());
        dump->bank = bank;
        dump->preset = preset;
        // Encoded and decoded again, so the payload has the form a dump from the wire would have.
        // The assert leaves only this lambda.
        ASSERT_EQ(DecodeSysexPatch(BrevandelSim::Wire::kPatchFormatVersion, words.data(), uint16_t(words.size()), dump->main,
                                   dump->sequence), PatchCodec::kDecoded);
        ASSERT_TRUE(PostApplicationNotification(VX21_IMPORT_PATCH_RECEIVED_FROM_DEVICE_NOTIFICATION, ConstRCPtr<LRefCountedObject>(dump)));
    };
    // Aimed at slot 1, which is compared at the end: nothing from before the build may be kept for
    // it.
    postDump(0, 1); // before any build
    RunFor(20);
    ASSERT_NO_FATAL_FAILURE(BeginBuild(u"From Device", u"Oct"));
    bool posted = false;
    ASSERT_TRUE(RunUntilTheBuildEnds([&] {
        // The flag lets the dumps go out once. Requests start at slot 0, so with one preset
        // received the dump for slot 0 is a repeat.
        if (!posted && build->GetReceivedCount() >= 1) {
            posted = true;
            postDump(0, 0);  // slot 0 again
            postDump(16, 0); // no such slot
            // Bank and preset each run from 0 to 15. Worked out as 0 * 16 + 16 this would be slot
            // 16, a real one, so the preset has to be checked by itself and not only the slot.
            postDump(0, 16);
        }
    })) << BuildState();
    ASSERT_GE(packs->FindEntryByName(WideString(u"From Device")), 0);
    // These are the slots the early and the repeated dump were aimed at; id 0, the name, may be
    // the only difference from the instrument's preset.
    for (const uint32_t slot : {0u, 1u}) {
        const int32_t entry = zirazos->FindEntryByName(WideString(SlotName("Oct", slot).c_str()));
        ASSERT_GE(entry, 0);
        ZirazoValues values;
        ASSERT_GE(KXTest::MakeManager()->ReadZirazoFile(zirazos->GetAt(uint32_t(entry))->GetDescriptor()->GetFilePath(), values), 0);
        EXPECT_EQ(DifferingIds(values, EditorValuesOf(Stored(slot))), std::vector<uint32_t>{0}) << slot;
    }
}

// Presets of the build that could not be written (as on a full disk): no pack of slots without
// presets is added, and the player learns which slots they are.
TEST_F(BuildPack, PresetsThatCouldNotBeKeptLeaveNoPackAndAreNamed)
{
    const uint32_t packsBefore = packs->GetCount();
    ASSERT_NO_FATAL_FAILURE(BeginBuild(u"From Device", u"Oct"));
    const std::string folder = Text8(build->GetBuildFolder());
    // Something in the build folder's place: no preset file can be written into it.
    std::filesystem::remove_all(folder);
    // A plain file now has the folder's path, so opening a preset file below it fails while the
    // instrument goes on answering.
    std::ofstream(folder) << "in the way";
    ASSERT_TRUE(RunUntilTheBuildEnds()) << BuildState();
    std::filesystem::remove(folder);
    EXPECT_EQ(packs->GetCount(), packsBefore) << "a pack of slots without presets was added";
    const std::vector<std::string> told = TakeMessages();
    ASSERT_EQ(told.size(), 1u);
    // The message lists the first 12 slots by name and sums up the rest: 256 - 12 = 244.
    for (const char* part : {"The pack From Device was not built", "the Zirazos of 256 slots", "\nBank 1 Slot 1: Oct-B1P1\n",
                             "and 244 more", "| Error Creating Pack"})
        EXPECT_NE(told[0].find(part), std::string::npos) << part << "\n" << told[0];
}

// A build whose presets the library document cannot take: no pack, none of its presets kept, and
// the message says so and why, rather than that the presets received whole are in the library.
TEST_F(BuildPack, ABuildTheLibraryDocumentCannotTakeSaysNoneOfItIsKept)
{
    const uint32_t packsBefore = packs->GetCount();
    const uint32_t presetsBefore = zirazos->GetCount();
    const WideString documents = GetApplicationFolder(IEngineApplication::kDocumentsProductFolder);
    // The library document is written by way of this ".saving" path, and a directory standing
    // there makes that write fail.
    const std::string blocker = Text8(documents) + "/ZirazoLibrary.xml.saving";
    ASSERT_NO_FATAL_FAILURE(BeginBuild(u"From Device", u"Oct"));
    std::filesystem::create_directory(blocker);
    const bool ended = RunUntilTheBuildEnds();
    // Removed before the result is asserted, so a build that does not end leaves no blocker
    // behind.
    std::filesystem::remove(blocker);
    ASSERT_TRUE(ended) << BuildState();
    EXPECT_EQ(packs->GetCount(), packsBefore);
    // The count is back where it was, so the presets are taken all together or not at all.
    EXPECT_EQ(zirazos->GetCount(), presetsBefore);
    EXPECT_EQ(zirazos->FindEntryByName(u"Oct-B1P1"), -1);
    const std::vector<std::string> told = TakeMessages();
    ASSERT_EQ(told.size(), 1u);
    for (const char* part : {"The pack From Device was not built", "the Zirazos of 256 slots",
                             "None of its Zirazos is in the library: the library document ZirazoLibrary.xml cannot be written"})
        EXPECT_NE(told[0].find(part), std::string::npos) << part << "\n" << told[0];
    // That sentence belongs to a build whose good presets were kept, and here it would be untrue.
    EXPECT_EQ(told[0].find("received whole are in the library"), std::string::npos) << told[0];
}

// Build folders a killed build left behind go when the editor starts again; other folders stay.
TEST_F(BuildPack, StaleBuildFoldersGoAtStart)
{
    const WideString documents = GetApplicationFolder(IEngineApplication::kDocumentsProductFolder);
    for (const char16_t* name : {u"/PackBuild-3", u"/PackBuild-12", u"/PackBuild-x", u"/Keep"})
        ASSERT_EQ(CreateFolderPath(documents + name), S_OK);
    // A file inside makes the folder non-empty, so the clean-up has to remove contents as well as
    // empty folders.
    WriteWholeFile(documents + u"/PackBuild-3/Oct-B1P1.varnbrevandel", "x", 1);
    LCreateLibraryPackFromDevicePanel::RemoveStaleBuildFolders(documents);
    EXPECT_FALSE(PathExists(documents + u"/PackBuild-3"));
    EXPECT_FALSE(PathExists(documents + u"/PackBuild-12"));
    EXPECT_TRUE(PathExists(documents + u"/PackBuild-x")) << "not a build folder's name";
    EXPECT_TRUE(PathExists(documents + u"/Keep"));
}

TEST_F(BuildPack, ASilentInstrumentEndsTheBuildAfterTheTimeOut)
{
    // Silenced before the build begins, so not even the first request is answered.
    instrument.SetSilent(true);
    const uint32_t before = zirazos->GetCount();
    const uint32_t packsBefore = packs->GetCount();
    ASSERT_NO_FATAL_FAILURE(BeginBuild(u"From Device", u"Oct"));
    // Taken before the time-out, because the path is needed once the build has ended.
    const WideString folder = build->GetBuildFolder();
    RunFor(30);
    // One millisecond short of the limit the build must still be receiving; the next Advance
    // completes it.
    app->Advance(LCreateLibraryPackFromDevicePanel::kAnswerTimeoutMs - 1);
    RunFor(10);
    EXPECT_TRUE(build->IsReceiving()) << "not before the time-out";
    app->Advance(1);
    RunFor(10);
    EXPECT_FALSE(build->IsReceiving());
    EXPECT_FALSE(Shown(*build));
    EXPECT_FALSE(PathExists(folder));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{Text8(WideString(LCreateLibraryPackFromDevicePanel::kTimeoutText)) +
                                                       " | Error Creating Pack"});
    // Neither presets nor a pack are left from a build that received nothing.
    EXPECT_EQ(zirazos->GetCount(), before);
    EXPECT_EQ(packs->GetCount(), packsBefore);
}

} // namespace
} // namespace KX::Testing
