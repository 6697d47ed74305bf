// The preset editor page end to end: under the shared test root over the real engine, the
// loopback MIDI link and the simulated instrument.

#include "EditorPageTestSupport.h"
#include "PanelsOverMidiTestSupport.h"

#include "tests/support/TestEngineApplication.h"
#include "Panel/Engine/PatchCodec.h"
#include "Panel/Engine/PatchRecordConverters.h"
#include "tests/ZirazoEditor/Panel/Engine/PatchDumpSupport.h"
#include "tests/support/TempFolder.h"

namespace KX::Testing {
namespace {

// Drives the page against a simulated instrument and checks both ends of the link: the requests
// the page posts and the channel messages the instrument counts. Values travel asynchronously, so
// a test first polls with DrainUntil for the expected state, then drains a little longer to catch
// surplus messages. Message counts are compared with a figure taken beforehand, because the link
// may already have carried traffic. PostedRequests listeners are created before the action they
// observe and stopped at the end.
class EditorPageOverMidi : public PanelsOverMidi<EditorPageFixture> {
protected:
    void MakeViews() override { ASSERT_TRUE(MakePage()); }
    uint32_t ChannelMessages() { return instrument.Counters().channelMessages; }
};

TEST_F(EditorPageOverMidi, TheInstrumentsWheelMovesTheOnScreenOneAndTheReleaseSendsTheCentre)
{
    const RCPtr<PostedRequests> bends = PostedRequests::Create(NID_TRIGGER_PITCH_BEND_ON_DEVICE_REQ);
    const uint32_t before = ChannelMessages();
    // The wheel position is a 14-bit number, so 12000 becomes 12000 / 16383, about 0.7325, on the
    // knob.
    ASSERT_TRUE(instrument.BendPitch(12000));
    EXPECT_TRUE(DrainUntil([&] { return std::abs(page->GetPitchWheelKnob()->GetNormalizedValue() - 12000.0 / 16383) < 1e-9; }));
    // An echo would arrive late, so an immediate count would prove nothing; the extra wait gives
    // it time to show up.
    DrainFor(200);
    EXPECT_EQ(ChannelMessages(), before) << "no bend goes back";
    EXPECT_TRUE(bends->Take<TriggerPitchBendOnDeviceNotificationData>().empty());

    RCPtr<LNotification> up;
    LNotification::Create(up, NID_MOUSE_UP, ConstRCPtr<LRefCountedObject>());
    page->GetPitchWheelKnob()->SendNotification(up);
    const auto posted = bends->Take<TriggerPitchBendOnDeviceNotificationData>();
    ASSERT_EQ(posted.size(), 1u);
    // Half of 16383 is 8191.5, which goes out rounded up to 8192, the MIDI centre.
    EXPECT_DOUBLE_EQ(posted[0].position, 0.5) << "sent as 8192";
    EXPECT_TRUE(DrainUntil([&] { return ChannelMessages() == before + 1; }));
    DrainFor(200);
    EXPECT_EQ(ChannelMessages(), before + 1) << "exactly one";
    bends->Stop();
}

TEST_F(EditorPageOverMidi, TheInstrumentsHoldTurnsTheButtonOnAndOneHoldGoesBack)
{
    const RCPtr<PostedRequests> holds = PostedRequests::Create(NID_TRIGGER_HOLD_BUTTON_ON_DEVICE_REQ);
    ASSERT_FALSE(HoldButton()->IsChecked());
    const uint32_t before = ChannelMessages();
    ASSERT_TRUE(instrument.PressHold(true));
    std::vector<TriggerHoldOnDeviceNotificationData> posted;
    EXPECT_TRUE(DrainUntil([&] {
        // Take empties the listener, so what each poll finds is gathered in posted; otherwise a
        // request seen before the button turned on would be lost.
        for (const auto& request : holds->Take<TriggerHoldOnDeviceNotificationData>())
            posted.push_back(request);
        return HoldButton()->IsChecked() && !posted.empty();
    }));
    DrainFor(300);
    for (const auto& request : holds->Take<TriggerHoldOnDeviceNotificationData>())
        posted.push_back(request);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(posted[0].hold) << "control change 73, value 127";
    EXPECT_EQ(ChannelMessages(), before + 1);
    holds->Stop();
}

TEST_F(EditorPageOverMidi, ADroppedDumpReachesTheInstrumentsEditBuffer)
{
    PatchMainRecord main;
    PatchSequenceRecord sequence;
    const std::map<uint32_t, int16_t> values = {{51, 1234}, {6, 4321}, {52, 1}, {58, 7}, {156, 3}, {161, 2000}};
    KXTest::DeviceValues device(values.begin(), values.end());
    BuildPatchRecordFromParams(main, sequence, KXTest::ParamSet(device));
    std::vector<uint16_t> words(2048);
    uint16_t count = 0;
    ASSERT_EQ(EncodeSysexPatch(main, sequence, words.data(), count, uint16_t(words.size())), 0);
    std::string dump(23, '\0');
    dump.replace(0, 4, "\xF0\x04\x31\x02", 4); // the instrument's header for a patch dump
    dump[4] = static_cast<char>(PatchCodec::kEncodedVersion);
    // Each word is cut into 4, 6 and 6 bits, high part first, which keeps the bytes below 0x80 as
    // SysEx data must be: 0xABCD gives 0x0A, 0x2F, 0x0D.
    for (uint16_t i = 0; i < count; ++i)
        dump += {char(words[i] >> 12), char((words[i] >> 6) & 0x3F), char(words[i] & 0x3F)};
    KXTest::TempFolder folder;
    folder.WriteFile("dropped.syx", dump + '\xF7');
    WideString path;
    path.AssignNarrow((folder / "dropped.syx").c_str(), -1);
    WideStringArray files;
    files.Add(path);

    KXTest::TestEngineApplication::Instance().SetAnswers({6}); // Yes, through the services the page was handed
    ASSERT_TRUE(page->QueryDropFiles(files));
    EXPECT_EQ(page->DropFiles(files), 1);
    KXTest::TestEngineApplication::Instance().TakeBoxes();
    // The values arrive one after another over the link, so each parameter gets its own wait.
    for (const auto& [id, value] : values)
        EXPECT_TRUE(DrainUntil([&] { return instrument.GetParamValue(int(id)) == std::optional<int16_t>(value); }))
            << "parameter " << id;
}

} // namespace
} // namespace KX::Testing
