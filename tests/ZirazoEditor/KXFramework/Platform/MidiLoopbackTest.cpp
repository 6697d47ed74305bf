/*
 * Drives the multimedia-style MIDI calls against peers attached in the same process, with no
 * socket between. Bytes a peer sends are cut into short messages and SysEx buffers that InputRig
 * records, and output written through OutputRig is read back with the peer's Receive. The tests
 * pin down the contract of the calls: result codes, who holds a buffer and when, and what becomes
 * of a handle once its device is unplugged. Several results are read with no wait, so those calls
 * must have done their callbacks by the time they return.
 */
#include "KXFramework/Platform/Midi/MidiLoopback.h"
#include "KXFramework/Platform/Midi/MidiPlatform.h"
#include "MidiTestRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>

using namespace KX::Platform;
using namespace KX::Platform::Testing;

namespace {

class MidiLoopbackFixture : public ::testing::Test {
protected:
    void SetUp() override { MidiUseSystemDevices(false); }
    void TearDown() override { MidiUseSystemDevices(true); }
};

// The body counts 1, 2, 3 and wraps at 0x80, so index 128 holds 0 and no body byte looks like a
// status. A length below 2 has no room for both end bytes.
std::vector<uint8_t> SysEx(size_t length)
{
    std::vector<uint8_t> message(length);
    for (size_t i = 1; i + 1 < length; ++i)
        message[i] = static_cast<uint8_t>(i % 0x80);
    message.front() = 0xF0;
    message.back() = 0xF7;
    return message;
}

// Takes only buffers that ended well: bytes from an InLongError event are left out, so a broken
// SysEx shows up as a shorter result.
std::vector<uint8_t> Joined(const std::vector<InputEvent>& events)
{
    std::vector<uint8_t> bytes;
    for (const InputEvent& event : events) {
        if (event.message == MidiMsg::InLongData)
            bytes.insert(bytes.end(), event.bytes.begin(), event.bytes.end());
    }
    return bytes;
}

} // namespace

using MidiLoopback = MidiLoopbackFixture;

TEST_F(MidiLoopback, DevicesAreListedWhileTheirPeerIsAttached)
{
    {
        auto a = MidiLoopbackPeer::Attach("Loop A");
        auto b = MidiLoopbackPeer::Attach("Loop B");
        EXPECT_EQ(MidiInGetNumDevs(), 2u);
        EXPECT_EQ(MidiOutGetNumDevs(), 2u);
        // Ids follow the order of attaching, from 0, so Loop A is 0 and Loop B is 1. With two
        // devices, id 2 is the first one out of range.
        EXPECT_EQ(FindInput("Loop B"), 1u);
        EXPECT_EQ(FindOutput("Loop A"), 0u);
        MidiDeviceCaps caps;
        EXPECT_EQ(MidiInGetDevCaps(2, caps), MidiResult::BadDeviceId);
    }
    EXPECT_EQ(MidiInGetNumDevs(), 0u);
}

TEST_F(MidiLoopback, ShortMessagesAlwaysCarryTheirStatusByte)
{
    auto peer = MidiLoopbackPeer::Attach("Loop Short");
    InputRig rig;
    ASSERT_EQ(rig.Open(*FindInput("Loop Short")), MidiResult::NoError);
    // Running status, a note-on with velocity 0, a timing clock between data bytes, pitch bend.
    const std::vector<uint8_t> stream = {0x90, 0x3C, 0x64, 0x3E, 0x00, 0x40, 0xF8, 0x7F, 0xE0, 0x01, 0x40, 0xC5, 0x10};
    ASSERT_TRUE(peer->Send(stream));
    ASSERT_TRUE(rig.WaitForEvents(6));
    // The rig unpacks three bytes from each short message, so the one-byte F8 and the two-byte C5
    // 10 are padded with zeros.
    const std::vector<std::vector<uint8_t>> expected = {
        {0x90, 0x3C, 0x64}, {0x90, 0x3E, 0x00}, {0xF8, 0, 0}, {0x90, 0x40, 0x7F}, {0xE0, 0x01, 0x40}, {0xC5, 0x10, 0}};
    const auto events = rig.Events();
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events[i].message, MidiMsg::InData);
        EXPECT_EQ(events[i].bytes, expected[i]) << "message " << i;
    }
}

TEST_F(MidiLoopback, TimeStampsCountMillisecondsFromStart)
{
    auto peer = MidiLoopbackPeer::Attach("Loop Time");
    InputRig rig;
    ASSERT_EQ(rig.Open(*FindInput("Loop Time")), MidiResult::NoError);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    peer->Send({0xF8});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    peer->Send({0xF8});
    ASSERT_TRUE(rig.WaitForEvents(2));
    const auto events = rig.Events();
    // sleep_for may overrun but does not return early, so the lower bounds are firm. The loose
    // upper bound shows that the time counts from the start of input and not from some older
    // clock.
    EXPECT_GE(events[0].time, 30u);
    EXPECT_LT(events[0].time, 1000u);
    EXPECT_GE(events[1].time, events[0].time + 20);
}

TEST_F(MidiLoopback, SysExFillsBuffersUntilFullOrEnd)
{
    auto peer = MidiLoopbackPeer::Attach("Loop SysEx");
    InputRig rig;
    ASSERT_EQ(rig.Open(*FindInput("Loop SysEx")), MidiResult::NoError);
    const auto message = SysEx(600);
    // Split over sends as a slow link would deliver it.
    ASSERT_TRUE(peer->Send(message.data(), 100));
    ASSERT_TRUE(peer->Send(message.data() + 100, 500));
    ASSERT_TRUE(peer->Send(SysEx(256)));
    ASSERT_TRUE(rig.WaitForEvents(4));
    const auto events = rig.Events();
    // 600 bytes come as 256 + 256 + 88, and the split after 100 bytes ends no buffer. The second
    // SysEx fills one buffer exactly and brings no empty one after it. The rig owns just three
    // buffers, so the fourth event depends on its requeueing.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].bytes.size(), 256u);
    EXPECT_EQ(events[1].bytes.size(), 256u);
    EXPECT_EQ(events[2].bytes.size(), 88u);
    EXPECT_EQ(events[3].bytes, SysEx(256));
    auto joined = Joined({events[0], events[1], events[2]});
    EXPECT_EQ(joined, message);
}

TEST_F(MidiLoopback, RealTimeBytesInsideSysExPassWithoutBreakingIt)
{
    auto peer = MidiLoopbackPeer::Attach("Loop RealTime");
    InputRig rig;
    ASSERT_EQ(rig.Open(*FindInput("Loop RealTime")), MidiResult::NoError);
    peer->Send({0xF0, 0x04, 0xF8, 0x31, 0xF7});
    ASSERT_TRUE(rig.WaitForEvents(2));
    const auto events = rig.Events();
    EXPECT_EQ(events[0].message, MidiMsg::InData);
    // The clock byte is reported at once, ahead of the SysEx it arrived in, and leaves no gap in
    // the recorded bytes.
    EXPECT_EQ(events[1].bytes, (std::vector<uint8_t>{0xF0, 0x04, 0x31, 0xF7}));
}

TEST_F(MidiLoopback, SysExCutByAStatusByteComesBackAsAnError)
{
    auto peer = MidiLoopbackPeer::Attach("Loop Cut");
    InputRig rig;
    ASSERT_EQ(rig.Open(*FindInput("Loop Cut")), MidiResult::NoError);
    peer->Send({0xF0, 0x04, 0x31, 0x90, 0x3C, 0x40});
    ASSERT_TRUE(rig.WaitForEvents(2));
    const auto events = rig.Events();
    // The 0x90 arrives before any F7, so the open buffer comes back as an error. The same byte
    // still starts the note-on, which must not be lost.
    EXPECT_EQ(events[0].message, MidiMsg::InLongError);
    EXPECT_EQ(events[1].bytes, (std::vector<uint8_t>{0x90, 0x3C, 0x40}));
}

TEST_F(MidiLoopback, ResetReturnsEveryBufferAndCloseNeedsThem)
{
    auto peer = MidiLoopbackPeer::Attach("Loop Reset");
    InputRig rig;
    ASSERT_EQ(rig.Open(*FindInput("Loop Reset")), MidiResult::NoError);
    // The rig's three buffers are still queued at this point, which is why closing is refused and
    // the handle stays usable.
    EXPECT_EQ(MidiInClose(rig.Handle()), MidiResult::StillPlaying);
    // This must come before the reset: the callback would otherwise queue each buffer again as it
    // is handed back.
    rig.SetClosing(true);
    EXPECT_EQ(MidiInReset(rig.Handle()), MidiResult::NoError);
    // Read without waiting, since the reset hands back the buffers before it returns. They arrive
    // as ordinary long data with zero bytes recorded.
    const auto events = rig.Events();
    ASSERT_EQ(events.size(), 3u);
    for (const auto& event : events) {
        EXPECT_EQ(event.message, MidiMsg::InLongData);
        EXPECT_TRUE(event.bytes.empty());
    }
    // Nothing was requeued, so no SysEx is taken any more.
    peer->Send(SysEx(10));
    EXPECT_EQ(rig.Events().size(), 3u);
}

TEST_F(MidiLoopback, NothingArrivesBeforeStartOrAfterStop)
{
    auto peer = MidiLoopbackPeer::Attach("Loop Stop");
    InputRig rig;
    ASSERT_EQ(rig.Open(*FindInput("Loop Stop")), MidiResult::NoError);
    MidiInStop(rig.Handle());
    // Input sent while stopped is dropped, not kept for later: after the restart the first and
    // only event is FA.
    peer->Send({0xF8});
    MidiInStart(rig.Handle());
    peer->Send({0xFA});
    ASSERT_TRUE(rig.WaitForEvents(1));
    EXPECT_EQ(rig.Events().size(), 1u);
    EXPECT_EQ(rig.Events()[0].bytes[0], 0xFA);
}

TEST_F(MidiLoopback, UnplugMakesHandlesStaleAndReplugListsTheDeviceAgain)
{
    auto peer = MidiLoopbackPeer::Attach("Loop Plug");
    InputRig rig;
    ASSERT_EQ(rig.Open(*FindInput("Loop Plug")), MidiResult::NoError);
    MidiDeviceCaps caps;
    EXPECT_EQ(MidiInGetDevCaps(rig.Handle(), caps), MidiResult::NoError);
    EXPECT_EQ(caps.name, "Loop Plug");

    peer->Unplug();
    EXPECT_FALSE(FindInput("Loop Plug"));
    EXPECT_NE(MidiInGetDevCaps(rig.Handle(), caps), MidiResult::NoError);
    EXPECT_FALSE(peer->Send({0xF8}));

    peer->Replug();
    ASSERT_TRUE(FindInput("Loop Plug"));
    // Plugging back in under the same name does not revive the handle; input has to be opened
    // anew, and only the fresh rig sees the next byte.
    EXPECT_NE(MidiInGetDevCaps(rig.Handle(), caps), MidiResult::NoError) << "an old handle stays stale";
    InputRig fresh;
    ASSERT_EQ(fresh.Open(*FindInput("Loop Plug")), MidiResult::NoError);
    peer->Send({0xF8});
    ASSERT_TRUE(fresh.WaitForEvents(1));
    EXPECT_TRUE(rig.Events().empty());
}

namespace {

// Counts finished long messages for one output. The layer holds the rig's address as its instance
// value, and the callback compares the address of the header, so a rig must not move while it is
// open.
struct OutputRig {
    static void Callback(MidiOutHandle, uint32_t message, uintptr_t instance, uintptr_t param1, uintptr_t)
    {
        auto* rig = reinterpret_cast<OutputRig*>(instance);
        if (message == MidiMsg::OutDone && param1 == reinterpret_cast<uintptr_t>(&rig->header))
            ++rig->done;
    }

    uint32_t Open(uint32_t id)
    {
        return MidiOutOpen(&handle, id, &OutputRig::Callback, reinterpret_cast<uintptr_t>(this),
                           MidiOpenFlag::CallbackFunction);
    }
    ~OutputRig()
    {
        if (handle) {
            // Closing is refused while a long message is held, so the reset comes first. Its
            // callback may still count in this rig, whose members live until the destructor body
            // has ended.
            MidiOutReset(handle);
            MidiOutClose(handle);
        }
    }

    MidiOutHandle handle{nullptr};
    MidiHeader header;
    std::atomic<int> done{0};
};

} // namespace

TEST_F(MidiLoopback, ShortAndLongOutputReachThePeer)
{
    auto peer = MidiLoopbackPeer::Attach("Loop Out");
    OutputRig rig;
    ASSERT_EQ(rig.Open(*FindOutput("Loop Out")), MidiResult::NoError);
    // The status sits in the lowest byte: 0x403C90 goes out as 90 3C 40. The value 0x3C has a data
    // byte in that place and is refused.
    EXPECT_EQ(MidiOutShortMsg(rig.handle, 0x403C90), MidiResult::NoError);
    EXPECT_EQ(MidiOutShortMsg(rig.handle, 0x3C), MidiResult::InvalidParam);

    auto message = SysEx(17);
    rig.header.data = message.data();
    rig.header.bufferLength = static_cast<uint32_t>(message.size());
    EXPECT_EQ(MidiOutLongMsg(rig.handle, &rig.header), MidiResult::Unprepared);
    ASSERT_EQ(MidiOutPrepareHeader(rig.handle, &rig.header), MidiResult::NoError);
    ASSERT_EQ(MidiOutLongMsg(rig.handle, &rig.header), MidiResult::NoError);
    // With nothing held back, the long message is finished inside the call, so the count and the
    // Done flag can be checked straight away.
    EXPECT_EQ(rig.done, 1);
    EXPECT_TRUE(rig.header.flags & MidiHeaderFlag::Done);

    std::vector<uint8_t> received;
    ASSERT_TRUE(peer->Receive(received, 1000));
    EXPECT_EQ(received, (std::vector<uint8_t>{0x90, 0x3C, 0x40}));
    ASSERT_TRUE(peer->Receive(received, 1000));
    EXPECT_EQ(received, message);
    // A timeout of 0 only looks at what is already there; finding nothing shows that the two
    // refused calls sent no bytes.
    EXPECT_FALSE(peer->Receive(received, 0));
}

TEST_F(MidiLoopback, AHeldLongMessageIsOwnedByTheLayerUntilReset)
{
    auto peer = MidiLoopbackPeer::Attach("Loop Held");
    OutputRig rig;
    ASSERT_EQ(rig.Open(*FindOutput("Loop Held")), MidiResult::NoError);
    // Keeps long messages unfinished, so the header stays with the layer: it can be neither
    // unprepared nor closed over until the reset completes it, exactly once.
    peer->HoldCompletion(true);
    {
        auto message = SysEx(300);
        rig.header.data = message.data();
        rig.header.bufferLength = static_cast<uint32_t>(message.size());
        MidiOutPrepareHeader(rig.handle, &rig.header);
        ASSERT_EQ(MidiOutLongMsg(rig.handle, &rig.header), MidiResult::NoError);
        EXPECT_EQ(rig.done, 0);
        EXPECT_EQ(MidiOutUnprepareHeader(rig.handle, &rig.header), MidiResult::StillPlaying);
        EXPECT_EQ(MidiOutClose(rig.handle), MidiResult::StillPlaying);
        std::fill(message.begin(), message.end(), 0xEE); // the caller's buffer may change or go
    }
    EXPECT_EQ(MidiOutReset(rig.handle), MidiResult::NoError);
    EXPECT_EQ(rig.done, 1);
    EXPECT_EQ(MidiOutUnprepareHeader(rig.handle, &rig.header), MidiResult::NoError);
}

TEST_F(MidiLoopback, OutputToAnUnpluggedDeviceFails)
{
    auto peer = MidiLoopbackPeer::Attach("Loop Gone");
    OutputRig rig;
    ASSERT_EQ(rig.Open(*FindOutput("Loop Gone")), MidiResult::NoError);
    peer->Unplug();
    MidiDeviceCaps caps;
    EXPECT_NE(MidiOutGetDevCaps(rig.handle, caps), MidiResult::NoError);
    EXPECT_NE(MidiOutShortMsg(rig.handle, 0xF8), MidiResult::NoError);
}

TEST_F(MidiLoopback, ForeignHandlesAreRefused)
{
    int notADevice = 0;
    // The address of a live int is neither null nor a handle the layer gave out, so the layer has
    // to recognise its own handles.
    auto* handle = reinterpret_cast<MidiInHandle>(&notADevice);
    EXPECT_EQ(MidiInStart(handle), MidiResult::InvalidHandle);
    EXPECT_EQ(MidiOutShortMsg(reinterpret_cast<MidiOutHandle>(&notADevice), 0xF8), MidiResult::InvalidHandle);
    // No device is attached here, yet the answer is InvalidParam and not BadDeviceId: the missing
    // place for the handle decides.
    EXPECT_EQ(MidiInOpen(nullptr, 0, nullptr, 0, 0), MidiResult::InvalidParam);
}

// Where the ALSA sequencer cannot be opened the system devices are simply absent.
TEST(MidiSystemDevices, ListingNeverFails)
{
    MidiUseSystemDevices(true);
    const uint32_t count = MidiInGetNumDevs();
    MidiDeviceCaps caps;
    for (uint32_t id = 0; id < count; ++id)
        EXPECT_EQ(MidiInGetDevCaps(id, caps), MidiResult::NoError);
    // Ids run from 0 to count - 1, so count itself is the first bad one; with no devices that is
    // id 0 and the loops do nothing.
    EXPECT_EQ(MidiInGetDevCaps(count, caps), MidiResult::BadDeviceId);
    for (const auto& name : {std::string("RtMidi"), std::string(":")}) {
        for (uint32_t id = 0; id < count; ++id) {
            MidiInGetDevCaps(id, caps);
            EXPECT_EQ(caps.name.find(name + " "), std::string::npos);
        }
    }
}

// Whoever watches is told of a device attached or plugged back (not of one that leaves), and no
// more once the watch has stopped.
TEST_F(MidiLoopback, ArrivalsAreAnnouncedToTheirWatchersUntilTheWatchStops)
{
    std::atomic<int> arrivals{0};
    // The callback refers to a local counter, so the watch has to be stopped before the test
    // returns. Counts are read right after each call, as arrivals are announced before Attach or
    // Replug returns.
    const uint64_t watch = MidiWatchArrivals([&] { ++arrivals; });
    auto peer = MidiLoopbackPeer::Attach("Loop A");
    EXPECT_EQ(arrivals.load(), 1) << "attached";
    peer->Unplug();
    EXPECT_EQ(arrivals.load(), 1) << "unplugged";
    peer->Replug();
    EXPECT_EQ(arrivals.load(), 2) << "plugged back";
    peer->Replug();
    EXPECT_EQ(arrivals.load(), 2) << "plugged already";
    MidiStopWatchingArrivals(watch);
    auto second = MidiLoopbackPeer::Attach("Loop B");
    EXPECT_EQ(arrivals.load(), 2) << "the watch had stopped";
}
