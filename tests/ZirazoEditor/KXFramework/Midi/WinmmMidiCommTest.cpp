/*
 * Drives the MIDI service against loopback peers that stand in for devices, so both ends of the
 * connection are under the test's control. Bytes sent by a peer go through an open capture port to
 * the recording clients, and bytes sent through a render port are read back from the peer. Most
 * capture tests register their client before opening the port, so that nothing delivered early is
 * missed. Deliveries may come later than the send that caused them, hence the waits before the
 * lists are compared.
 */
#include "KXFramework/Platform/Midi/MidiLoopback.h"
#include "MidiServiceRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace KX;
using namespace KX::Testing;
using KX::Platform::MidiLoopbackPeer;

namespace {

class MidiService : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the service is created, so that real devices of the machine cannot
        // change names, counts or matches.
        Platform::MidiUseSystemDevices(false);
        m_service = LWinmmMidiComm::Create();
    }
    void TearDown() override
    {
        // The service goes first, while the system devices are still switched off.
        m_service = nullptr;
        Platform::MidiUseSystemDevices(true);
    }

    RCPtr<LWinmmMidiComm> m_service;
};

} // namespace

TEST_F(MidiService, OneServiceLivesWhileReferenced)
{
    RCPtr<LWinmmMidiComm> again = LWinmmMidiComm::Create();
    EXPECT_EQ(again.Get(), m_service.Get());
    // Both sides are brought to the interface type, since a base class can lie at another address
    // within the object.
    EXPECT_EQ(LMidiCommInterface::Create().Get(), static_cast<LMidiCommInterface*>(m_service.Get()));
    const LWinmmMidiComm* old = m_service.Get();
    // Both pointers have to be cleared, because one remaining reference would make the next Create
    // return the old service.
    again = nullptr;
    m_service = nullptr;
    m_service = LWinmmMidiComm::Create();
    EXPECT_NE(m_service.Get(), nullptr);
    (void)old; // the address may be reused; the service is new when the old one was destroyed
    // The registry's reference, and the service's own pointer that deliveries hand to its clients.
    EXPECT_EQ(m_service->GetInternalReferenceCount(), 2);
    EXPECT_TRUE((m_service->ToString() == StringT<char16_t, char>(u"LWinmmMidiComm")));
}

TEST_F(MidiService, OpeningTheSameNameTwiceGivesTheSamePort)
{
    auto peer = MidiLoopbackPeer::Attach("Varn Brevandel");
    MidiPortRef first, second, output;
    EXPECT_EQ(m_service->OpenCapturePort(u"Varn Brevandel", first, false), S_OK);
    // Names match without regard to letter case, so this finds the port already open and does not
    // open the device a second time.
    EXPECT_EQ(m_service->OpenCapturePort(u"varn BREVANDEL", second, false), S_OK);
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(RCPtr<LWinmmMidiCapturePort>(second)->GetName(), u"Varn Brevandel") << "the device's own letter case";
    EXPECT_EQ(m_service->OpenRenderPort(u"Varn Brevandel", output, false), S_OK);
    // Two capture opens list one port, and the render port of the same name is counted in its own
    // list.
    EXPECT_EQ(m_service->GetListedCapturePortCount(), 1u);
    EXPECT_EQ(m_service->GetListedRenderPortCount(), 1u);
    // The second pointer still holds the port after this, so the port is unlisted at the next step
    // and not here.
    first = nullptr;
    second = nullptr;
    EXPECT_EQ(m_service->GetListedCapturePortCount(), 0u) << "the last outside release unlists the port";
    MidiPortRef third;
    EXPECT_EQ(m_service->OpenCapturePort(u"Varn Brevandel", third, false), S_OK);
    EXPECT_EQ(m_service->GetListedCapturePortCount(), 1u);
}

TEST_F(MidiService, OpenResultsForExactAndPartialNames)
{
    auto a = MidiLoopbackPeer::Attach("Varn Brevandel MIDI 1");
    auto b = MidiLoopbackPeer::Attach("USB Brevandel");
    auto c = MidiLoopbackPeer::Attach("Other");
    struct Case {
        std::u16string name;
        bool partial;
        HRESULT result;
        std::u16string opened;
    };
    // Two attached names contain "Brevandel", so the partial search opens one of them and answers
    // S_FALSE to tell that the choice was not unique. "midi 1" fits one name and gives S_OK.
    // Without partial matching "Brevandel" equals no name, so the open fails and the port stays
    // empty.
    const Case cases[] = {
        {u"Brevandel", true, S_FALSE, u"USB Brevandel"},
        {u"midi 1", true, S_OK, u"Varn Brevandel MIDI 1"},
        {u"OTHER", true, S_OK, u"Other"},
        {u"Brevandel", false, E_FAIL, u""},
        {u"Nothing", true, E_FAIL, u""},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that each case releases its port before the next one; the
        // count of 0 afterwards relies on it.
        MidiPortRef port;
        EXPECT_EQ(m_service->OpenCapturePort(c.name.c_str(), port, c.partial), c.result);
        if (c.opened.empty())
            EXPECT_FALSE(port);
        else
            EXPECT_EQ(RCPtr<LWinmmMidiCapturePort>(port)->GetName(), c.opened);
    }
    EXPECT_EQ(m_service->GetListedCapturePortCount(), 0u);
    // Now three names contain the text, but this one equals it apart from letter case. That makes
    // the result S_OK and not S_FALSE, although the device was attached last.
    auto equal = MidiLoopbackPeer::Attach("brevandel");
    MidiPortRef port;
    EXPECT_EQ(m_service->OpenRenderPort(u"Brevandel", port, true), S_OK) << "an equal name wins wherever it stands";
    EXPECT_EQ(RCPtr<LWinmmMidiRenderPort>(port)->GetName(), u"brevandel");
}

TEST_F(MidiService, DuplicateDevicesAreTellApartByNumber)
{
    auto first = MidiLoopbackPeer::Attach("Twin");
    auto second = MidiLoopbackPeer::Attach("Twin");
    Array<MidiPortName> names;
    Array<int32_t> entries;
    EXPECT_EQ(m_service->GetCapturePortNames(names, entries), S_OK);
    ASSERT_EQ(names.GetCount(), 2u);
    // The number is added to the listed name to tell the twins apart and is accepted when opening;
    // the port itself reports plain "Twin".
    EXPECT_TRUE((*names.GetAt(0) == MidiPortName(u"Twin (1)")));
    EXPECT_TRUE((*names.GetAt(1) == MidiPortName(u"Twin (2)")));
    EXPECT_EQ(entries.GetCount(), 2u);
    auto client = RecordingClient::Create(*m_service, NID_MIDI_DATA_CAPTURED);
    MidiPortRef port;
    ASSERT_EQ(m_service->OpenCapturePort(u"Twin (2)", port, false), S_OK);
    EXPECT_EQ(RCPtr<LWinmmMidiCapturePort>(port)->GetName(), u"Twin");
    // The two devices send different bytes, so the captured byte tells which one the port listens
    // to. The wrong device speaks first, and its F8 would show up in place of FA.
    first->Send({0xF8});
    second->Send({0xFA});
    ASSERT_TRUE(client->WaitForCaptures(1));
    EXPECT_EQ(client->Captures()[0], MidiBytes({0xFA}));
}

TEST_F(MidiService, ShortMessagesArriveWithTheirLengthsAndTime)
{
    auto peer = MidiLoopbackPeer::Attach("Varn Brevandel");
    auto client = RecordingClient::Create(*m_service, NID_MIDI_DATA_CAPTURED);
    MidiPortRef port;
    ASSERT_EQ(m_service->OpenCapturePort(u"Varn Brevandel", port, false), S_OK);
    // Gives the time stamp a known lower bound: it counts in seconds from about when the port was
    // opened, so the first message must carry at least 0.02.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Seventeen bytes in one send must come apart into seven messages, cut by status byte: F8
    // stands alone, C5 and F3 take one data byte, and F2, 90, B0 and E0 take two. The zero data
    // bytes must be kept.
    peer->Send({0xC5, 0x10, 0xF8, 0xF2, 0x01, 0x02, 0xF3, 0x05, 0x90, 0x3C, 0x00, 0xB0, 0x49, 0x7F, 0xE0, 0x00, 0x40});
    ASSERT_TRUE(client->WaitForCaptures(7));
    const std::vector<std::vector<int8_t>> expected = {MidiBytes({0xC5, 0x10}), MidiBytes({0xF8}), MidiBytes({0xF2, 0x01, 0x02}),
        MidiBytes({0xF3, 0x05}), MidiBytes({0x90, 0x3C, 0x00}), MidiBytes({0xB0, 0x49, 0x7F}), MidiBytes({0xE0, 0x00, 0x40})};
    EXPECT_EQ(client->Captures(), expected);
    EXPECT_GE(client->Times()[0], 0.02);
    EXPECT_LT(client->Times()[0], 1.0);
}

TEST_F(MidiService, SysExSplitOverBuffersArrivesAsOneCapture)
{
    auto peer = MidiLoopbackPeer::Attach("Varn Brevandel");
    auto client = RecordingClient::Create(*m_service, NID_MIDI_DATA_CAPTURED);
    MidiPortRef port;
    ASSERT_EQ(m_service->OpenCapturePort(u"Varn Brevandel", port, false), S_OK);
    // Sent back to back, so the end of one message and the start of the next may meet in the
    // port's buffers. The lengths and the counting bytes show whether a piece was lost, repeated
    // or joined to its neighbour.
    peer->Send(Unsigned(SysExBytes(600)));
    peer->Send(Unsigned(SysExBytes(256)));
    peer->Send(Unsigned(SysExBytes(978)));
    ASSERT_TRUE(client->WaitForCaptures(3));
    const auto captures = client->Captures();
    EXPECT_EQ(captures[0], SysExBytes(600));
    EXPECT_EQ(captures[1], SysExBytes(256));
    EXPECT_EQ(captures[2], SysExBytes(978));
    // A system exclusive capture carries the time 0.0, unlike the short messages, whose time is
    // measured.
    EXPECT_EQ(client->Times()[0], 0.0);
}

TEST_F(MidiService, EndlessSysExIsCappedAndInputRecovers)
{
    auto peer = MidiLoopbackPeer::Attach("Varn Brevandel");
    auto client = RecordingClient::Create(*m_service, NID_MIDI_DATA_CAPTURED);
    MidiPortRef port;
    ASSERT_EQ(m_service->OpenCapturePort(u"Varn Brevandel", port, false), S_OK);
    // 71680 bytes that start a message and never end it, enough to pass the port's limit.
    std::vector<uint8_t> endless(70 * 1024, 0x11);
    endless.front() = 0xF0;
    peer->Send(endless);
    // These bytes must be swallowed with the message they belong to; a capture made of them would
    // take the first place in the list.
    peer->Send({0x22, 0x33, 0xF7}); // the end of the dropped message
    peer->Send(Unsigned(SysExBytes(17)));
    ASSERT_TRUE(client->WaitForCaptures(1));
    // The wait above ends at the first capture. The pause gives a wrong second one time to arrive
    // before the count is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(client->Captures().size(), 1u);
    EXPECT_EQ(client->Captures()[0], SysExBytes(17));
}

// A message that overran the length limit or never ended, and how it ended (if it did): the
// dump after it and a last short message are taken whole, and nothing else is.
struct BrokenSysExCase {
    const char* name;
    size_t length;                 // bytes from F0 on, no F7
    std::vector<uint8_t> ending;   // what follows them before the dump
};

class BrokenSysExIsDroppedAlone : public MidiService, public ::testing::WithParamInterface<BrokenSysExCase> {};

TEST_P(BrokenSysExIsDroppedAlone, TheNextMessageArrivesWhole)
{
    auto peer = MidiLoopbackPeer::Attach("Varn Brevandel");
    auto client = RecordingClient::Create(*m_service, NID_MIDI_DATA_CAPTURED);
    MidiPortRef port;
    ASSERT_EQ(m_service->OpenCapturePort(u"Varn Brevandel", port, false), S_OK);
    // Data bytes of 0x11 cannot be mistaken for a status byte, so nothing inside the broken
    // message ends it.
    std::vector<uint8_t> broken(GetParam().length, 0x11);
    broken.front() = 0xF0;
    peer->Send(broken);
    if (!GetParam().ending.empty())
        peer->Send(GetParam().ending);
    // With no F7 before it, the F0 of this dump is what has to end the broken message and begin a
    // new one.
    peer->Send(Unsigned(SysExBytes(978)));
    peer->Send(Unsigned(SysExBytes(17)));
    ASSERT_TRUE(client->WaitForCaptures(2)) << client->Captures().size() << " captures";
    const auto captures = client->Captures();
    // The wait is satisfied by two or more, so the exact count is checked apart; a piece of the
    // broken message delivered as a capture would make it three.
    ASSERT_EQ(captures.size(), 2u);
    EXPECT_EQ(captures[0], SysExBytes(978));
    EXPECT_EQ(captures[1], SysExBytes(17));
}

// Each kind of break is tried with nothing after it and with a lone 0x80. That status byte would
// need two data bytes, and F0 follows instead, so it must not become a capture of its own. 64 *
// 1024 + 256 is 65792 bytes, less far beyond 64 KiB than the 71680 of the other long cases.
INSTANTIATE_TEST_SUITE_P(
    MidiService, BrokenSysExIsDroppedAlone,
    ::testing::Values(BrokenSysExCase{"OverrunNeverEnded", 70 * 1024, {}},
                      BrokenSysExCase{"OverrunCutByAStatusByte", 70 * 1024, {0x80}},
                      BrokenSysExCase{"OverrunByExactBuffers", 64 * 1024 + 256, {}},
                      BrokenSysExCase{"ShortNeverEnded", 1000, {}},
                      BrokenSysExCase{"ShortCutByAStatusByte", 1000, {0x80}}),
    [](const ::testing::TestParamInfo<BrokenSysExCase>& info) { return std::string(info.param.name); });

// The driver's buffers as they come back: a message past the length limit that the driver never
// cut off, then a dump whose first buffer starts with F0. The dump is taken whole.
TEST_F(MidiService, ADumpStartingABufferAfterAnOverrunIsTakenWhole)
{
    auto peer = MidiLoopbackPeer::Attach("Varn Brevandel");
    auto client = RecordingClient::Create(*m_service, NID_MIDI_DATA_CAPTURED);
    MidiPortRef reference;
    ASSERT_EQ(m_service->OpenCapturePort(u"Varn Brevandel", reference, false), S_OK);
    // The port is called directly here, in place of the driver, so that the test decides where
    // each buffer begins and ends.
    RCPtr<LWinmmMidiCapturePort> port(reference);
    std::vector<int8_t> buffer(LWinmmMidiCapturePort::kSysExBufferSize, 0x11);
    buffer.front() = static_cast<int8_t>(0xF0);
    // The last argument tells whether the message ends with this buffer; false leaves it open.
    port->OnSysExData(buffer.data(), buffer.size(), false);
    // Later buffers must be plain continuation, since an F0 at the front would start a new
    // message.
    buffer.front() = 0x11;
    // The variable sent equals the bytes fed so far, and the loop stops once they exceed the limit
    // by more than one buffer. With a buffer of 100 and a limit of 1000, for example, it would
    // stop at 1200.
    for (size_t sent = buffer.size(); sent <= LWinmmMidiCapturePort::kMaxSysExLength + buffer.size(); sent += buffer.size())
        port->OnSysExData(buffer.data(), buffer.size(), false);
    const std::vector<int8_t> dump = SysExBytes(978);
    for (size_t at = 0; at < dump.size(); at += buffer.size()) {
        // The last piece is shorter unless the buffer size divides 978. It is also the one flagged
        // as the end, because there at + length reaches the full size.
        const size_t length = std::min(buffer.size(), dump.size() - at);
        port->OnSysExData(dump.data() + at, length, at + length == dump.size());
    }
    ASSERT_TRUE(client->WaitForCaptures(1)) << "the dump after the overrun was lost";
    EXPECT_EQ(client->Captures()[0], dump);
}

TEST_F(MidiService, ClosingDoesNotRequeueBuffers)
{
    auto peer = MidiLoopbackPeer::Attach("Varn Brevandel");
    auto client = RecordingClient::Create(*m_service, NID_MIDI_DATA_CAPTURED);
    MidiPortRef reference;
    ASSERT_EQ(m_service->OpenCapturePort(u"Varn Brevandel", reference, false), S_OK);
    RCPtr<LWinmmMidiCapturePort> port(reference);
    peer->Send({0xF0, 0x01, 0x02}); // a message in progress while the port closes
    // Kept aside because Close clears the port's handle, and the old value is needed to ask the
    // device layer about it.
    const Platform::MidiInHandle handle = port->GetHandle();
    port->Close();
    EXPECT_EQ(port->GetHandle(), nullptr);
    // The device refuses to close while buffers are queued, so a closed handle shows none was requeued.
    EXPECT_EQ(Platform::MidiInStart(handle), Platform::MidiResult::InvalidHandle);
    // Sent while the port is closed. Neither these bytes nor the F0 01 02 from before may be
    // joined to what arrives after reopening.
    peer->Send({0x03, 0xF7});
    EXPECT_EQ(port->Open(), 0u);
    // Open alone does not start input on the port; opening through the service does, which is why
    // other tests need no such call.
    EXPECT_EQ(Platform::MidiInStart(port->GetHandle()), 0u);
    peer->Send(Unsigned(SysExBytes(10)));
    ASSERT_TRUE(client->WaitForCaptures(1));
    EXPECT_EQ(client->Captures()[0], SysExBytes(10)) << "nothing of the cut message survives";
}

TEST_F(MidiService, UnplugAndReplugAreReportedOnceEach)
{
    auto peer = MidiLoopbackPeer::Attach("Varn Brevandel");
    auto inputs = RecordingClient::Create(*m_service, NID_MIDI_INPUT_CONNECTION_STATUS_CHANGED);
    auto outputs = RecordingClient::Create(*m_service, NID_MIDI_OUTPUT_CONNECTION_STATUS_CHANGED);
    auto data = RecordingClient::Create(*m_service, NID_MIDI_DATA_CAPTURED);
    MidiPortRef input, output;
    ASSERT_EQ(m_service->OpenCapturePort(u"Varn Brevandel", input, false), S_OK);
    ASSERT_EQ(m_service->OpenRenderPort(u"Varn Brevandel", output, false), S_OK);
    EXPECT_EQ(m_service->RefreshPortStatus(), S_OK);
    // A look that finds nothing changed must stay silent, or clients would be told about every
    // refresh.
    EXPECT_TRUE(inputs->Statuses().empty());

    peer->Unplug();
    EXPECT_EQ(m_service->RefreshPortStatus(), S_OK);
    // The second look finds the device still gone and must add nothing, so each list holds a
    // single 0.
    EXPECT_EQ(m_service->RefreshPortStatus(), S_OK);
    EXPECT_EQ(inputs->Statuses(), std::vector<int>{0});
    EXPECT_EQ(outputs->Statuses(), std::vector<int>{0});
    EXPECT_EQ(m_service->SendBuffer(output, Message(MidiBytes({0xF8}))), E_FAIL);

    peer->Replug();
    // Looking at one port reports its change at once and answers S_FALSE. The full look that
    // follows must not tell the input again, but still finds the output, which gives 0, 1 in both
    // lists.
    EXPECT_EQ(m_service->RefreshCapturePortStatus(input), S_FALSE);
    EXPECT_EQ(m_service->RefreshPortStatus(), S_OK);
    EXPECT_EQ(inputs->Statuses(), (std::vector<int>{0, 1}));
    EXPECT_EQ(outputs->Statuses(), (std::vector<int>{0, 1}));

    peer->Send({0x90, 0x3C, 0x40});
    ASSERT_TRUE(data->WaitForCaptures(1)) << "the capture port was started again";
    EXPECT_EQ(m_service->SendBuffer(output, Message(MidiBytes({0xF8}))), 1);
    std::vector<uint8_t> received;
    EXPECT_TRUE(peer->Receive(received, 1000));
}

// Two devices of one name: the ports opened on the second stay with it at every look (the first
// hears nothing of what goes to the second), and when it goes the first takes its place, told
// as a port that came back, so that whoever uses the port asks who is there now.
TEST_F(MidiService, APortStaysWithItsDeviceAndTellsWhenAnotherOfTheNameTakesItsPlace)
{
    auto first = MidiLoopbackPeer::Attach("Twin");
    auto second = MidiLoopbackPeer::Attach("Twin");
    auto inputs = RecordingClient::Create(*m_service, NID_MIDI_INPUT_CONNECTION_STATUS_CHANGED);
    auto outputs = RecordingClient::Create(*m_service, NID_MIDI_OUTPUT_CONNECTION_STATUS_CHANGED);
    auto data = RecordingClient::Create(*m_service, NID_MIDI_DATA_CAPTURED);
    MidiPortRef input, output;
    ASSERT_EQ(m_service->OpenCapturePort(u"Twin (2)", input, false), S_OK);
    ASSERT_EQ(m_service->OpenRenderPort(u"Twin (2)", output, false), S_OK);
    std::vector<uint8_t> received;
    // Looks twice because a refresh that searched by name alone could settle on the first twin, at
    // once or at a later look.
    for (int look = 0; look < 2; ++look) {
        EXPECT_EQ(m_service->RefreshPortStatus(), S_OK);
        EXPECT_EQ(m_service->SendBuffer(output, Message(MidiBytes({0xF8}))), 1);
        EXPECT_TRUE(second->Receive(received, 1000)) << "look " << look;
        // Silence can be shown only by letting the time run out, so this wait is kept to 50 ms.
        EXPECT_FALSE(first->Receive(received, 50)) << "look " << look << ": the port moved to the first device";
    }
    first->Send({0xF8});
    second->Send({0xFA});
    ASSERT_TRUE(data->WaitForCaptures(1));
    EXPECT_EQ(data->Captures()[0], MidiBytes({0xFA}));
    EXPECT_TRUE(inputs->Statuses().empty());
    EXPECT_TRUE(outputs->Statuses().empty());

    // Releasing the peer takes the second device away. The next look finds the first twin under
    // the same name and records one 1, with no 0 before it.
    second = nullptr;
    EXPECT_EQ(m_service->RefreshPortStatus(), S_OK);
    EXPECT_EQ(inputs->Statuses(), std::vector<int>{1}) << "the first device took the port's place unannounced";
    EXPECT_EQ(outputs->Statuses(), std::vector<int>{1});
    EXPECT_EQ(m_service->RefreshPortStatus(), S_OK);
    EXPECT_EQ(inputs->Statuses(), std::vector<int>{1}) << "told once";
    EXPECT_EQ(m_service->SendBuffer(output, Message(MidiBytes({0xF8}))), 1);
    EXPECT_TRUE(first->Receive(received, 1000));
}

// Pulled out and plugged back between two looks, a device may be another instrument: told as come back.
TEST_F(MidiService, ADevicePluggedBackBetweenTwoLooksIsToldAsComeBack)
{
    auto peer = MidiLoopbackPeer::Attach("Varn Brevandel");
    auto inputs = RecordingClient::Create(*m_service, NID_MIDI_INPUT_CONNECTION_STATUS_CHANGED);
    MidiPortRef input;
    ASSERT_EQ(m_service->OpenCapturePort(u"Varn Brevandel", input, false), S_OK);
    peer->Unplug();
    peer->Replug();
    // The device is present at both ends of the gap, so presence alone would show no change. The
    // first look still answers S_FALSE and records 1; the second answers S_OK and adds nothing.
    EXPECT_EQ(m_service->RefreshCapturePortStatus(input), S_FALSE);
    EXPECT_EQ(m_service->RefreshCapturePortStatus(input), S_OK);
    EXPECT_EQ(inputs->Statuses(), std::vector<int>{1});
}

TEST_F(MidiService, PortsOfTheWrongKindAreInvalid)
{
    auto peer = MidiLoopbackPeer::Attach("Varn Brevandel");
    MidiPortRef input, output;
    ASSERT_EQ(m_service->OpenCapturePort(u"Varn Brevandel", input, false), S_OK);
    ASSERT_EQ(m_service->OpenRenderPort(u"Varn Brevandel", output, false), S_OK);
    auto client = RecordingClient::Create(*m_service, NID_MIDI_INPUT_CONNECTION_STATUS_CHANGED);
    // A port of the other direction and a null port are both refused as arguments, and the client
    // must hear of no status change from the refused calls.
    EXPECT_EQ(m_service->RefreshCapturePortStatus(output), E_INVALIDARG);
    EXPECT_EQ(m_service->RefreshRenderPortStatus(input), E_INVALIDARG);
    EXPECT_EQ(m_service->RefreshRenderPortStatus(nullptr), E_INVALIDARG);
    EXPECT_EQ(m_service->SendBuffer(input, Message(MidiBytes({0xF8}))), E_INVALIDARG);
    // The port is right here; it is the empty message that is refused, as there is no status byte
    // to go by.
    EXPECT_EQ(m_service->SendBuffer(output, Array<signed char>()), E_INVALIDARG);
    EXPECT_TRUE(client->Statuses().empty());
}

TEST_F(MidiService, SendResultsFollowTheStatusByte)
{
    auto peer = MidiLoopbackPeer::Attach("Varn Brevandel");
    MidiPortRef output;
    ASSERT_EQ(m_service->OpenRenderPort(u"Varn Brevandel", output, false), S_OK);
    // Success is the number of bytes sent, not S_OK, so a caller has to compare with E_FAIL or
    // test for a negative value.
    EXPECT_EQ(m_service->SendBuffer(output, Message(MidiBytes({0x90, 0x3C, 0x40}))), 3);
    EXPECT_EQ(m_service->SendBuffer(output, Message(MidiBytes({0xC1, 0x05}))), 2);
    EXPECT_EQ(m_service->SendBuffer(output, Message(MidiBytes({0xF8}))), 1);
    const auto sysEx = SysExBytes(17);
    EXPECT_EQ(m_service->SendBuffer(output, Message(sysEx)), 17);
    const auto dump = SysExBytes(978);
    // The same kind of dump goes through the buffer overload, which must give the same count and
    // the same bytes as the array one.
    ConstRCPtr<LIBuffer> buffer = LIBuffer::Create(978);
    std::copy(dump.begin(), dump.end(), buffer->GetData());
    EXPECT_EQ(m_service->SendMessage(output, buffer), 978);
    const std::vector<std::vector<uint8_t>> expected = {{0x90, 0x3C, 0x40}, {0xC1, 0x05}, {0xF8}, Unsigned(sysEx),
                                                        Unsigned(SysExBytes(978))};
    // One Receive gives one message, so this checks the order and the boundaries as well as the
    // bytes.
    for (const auto& message : expected) {
        std::vector<uint8_t> received;
        ASSERT_TRUE(peer->Receive(received, 1000));
        EXPECT_EQ(received, message);
    }
}

TEST_F(MidiService, ATimedOutLongMessageFailsOnceWithoutASecondWait)
{
    auto peer = MidiLoopbackPeer::Attach("Varn Brevandel");
    MidiPortRef output;
    ASSERT_EQ(m_service->OpenRenderPort(u"Varn Brevandel", output, false), S_OK);
    EXPECT_EQ(m_service->GetSendTimeoutMs(), LWinmmMidiComm::kSendTimeoutMs);
    EXPECT_EQ(LWinmmMidiComm::kSendTimeoutMs, 10000u);
    // The wait is the service's time-out, shortened so that the test does not wait ten seconds.
    constexpr uint32_t kTimeoutMs = 300;
    m_service->SetSendTimeoutMs(kTimeoutMs);
    // While completion is held, the long message is not reported as done, and the send has to run
    // into its time-out.
    peer->HoldCompletion(true);
    const auto start = std::chrono::steady_clock::now();
    {
        const auto sysEx = SysExBytes(300); // gone once the send returns: the layer keeps its own copy
        EXPECT_EQ(m_service->SendBuffer(output, Message(sysEx)), E_FAIL);
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    // The lower bound allows 10 ms for timer steps. The upper one, 2300 ms, leaves room for a busy
    // machine yet lies far below the default of 10000, so it shows that the shortened time was
    // used.
    EXPECT_GE(waited, std::chrono::milliseconds(kTimeoutMs - 10));
    EXPECT_LT(waited, std::chrono::milliseconds(kTimeoutMs + 2000));
    peer->HoldCompletion(false);
    const auto next = std::chrono::steady_clock::now();
    // With completion released, a short message must go through again; the failed long one may not
    // leave the port blocked.
    EXPECT_EQ(m_service->SendBuffer(output, Message(MidiBytes({0xF8}))), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - next, std::chrono::milliseconds(500));
    m_service->SetSendTimeoutMs(LWinmmMidiComm::kSendTimeoutMs);
}
