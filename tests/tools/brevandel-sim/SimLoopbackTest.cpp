/*
 * Connects a simulated instrument to an editor's end through the MIDI loopback and checks the
 * traffic in both directions. The first tests attach the instrument inside this process, the next
 * goes through a loopback server's socket, and the last starts the simulator program as a process
 * of its own. In each, the device has to be present before the editor opens it, and the link has
 * to outlive the exchange. Delivery is asynchronous, so the tests poll with a timeout before they
 * look at messages or state.
 */
#include "SimEditorEnd.h"
#include "SimLoopbackLink.h"
#include "SimParamKeys.h"
#include "SimPatchCodec.h"
#include "SimulatedInstrument.h"

#include "KXFramework/Platform/Midi/MidiLoopback.h"
#include "tests/support/TempFolder.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace BrevandelSim;
using BrevandelSim::Testing::SimEditorEnd;
using Bytes = std::vector<uint8_t>;
using Wire::Command;

namespace {

// The standard universal identity request: 7E is non-real-time, 7F addresses all devices, 06 01
// asks for the identity.
const Bytes kIdentityRequest { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };

// In these tests kind 0 fetches the edit buffer, 1 the stored preset at bank and preset (both from
// 0), and 4 the globals.
Bytes DataRequest(uint8_t kind, uint8_t bank = 0, uint8_t preset = 0)
{
    return Wire::BuildCommand(Command::DataRequest, { kind, bank, preset });
}

class SimLoopback : public ::testing::Test
{
protected:
    // The setting lies outside the fixture, so TearDown has to turn system devices back on for
    // later tests.
    void SetUp() override { KX::Platform::MidiUseSystemDevices(false); }
    void TearDown() override { KX::Platform::MidiUseSystemDevices(true); }

    // Each test plugs a device of its own name, so that tests never see each other's instrument.
    std::string DeviceName() const
    {
        return std::string("Sim ") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    LSimulatedInstrument m_instrument { 3 };
};

} // namespace

TEST_F(SimLoopback, ConnectExchangeIdentityPatchAndGlobals)
{
    auto link = LSimLoopbackLink::Attach(m_instrument, DeviceName());
    SimEditorEnd editor;
    ASSERT_TRUE(editor.Open(DeviceName()));
    ASSERT_TRUE(editor.Send(kIdentityRequest));
    ASSERT_TRUE(editor.Send(DataRequest(0)));
    ASSERT_TRUE(editor.Send(DataRequest(4)));
    // Three requests, three replies; the checks below rely on their arriving in the order of the
    // requests.
    ASSERT_TRUE(editor.WaitForMessages(3));

    const auto messages = editor.Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], Wire::BuildIdentityReply(0, m_instrument.GetFirmwareVersion()));
    ASSERT_EQ(messages[1].size(), 978u);   // across four of the editor's 256-byte buffers
    SimPreset current;
    ASSERT_EQ(Codec::DecodePatch(Wire::DumpWords(messages[1]), current), Codec::Status::Ok);
    EXPECT_EQ(current, m_instrument.Snapshot().Current());
    SimGlobalRecord globals;
    ASSERT_EQ(Codec::DecodeGlobals(Wire::DumpWords(messages[2]), globals), Codec::Status::Ok);
    EXPECT_EQ(globals, m_instrument.Snapshot().Globals());
}

TEST_F(SimLoopback, EditsBothWays)
{
    auto link = LSimLoopbackLink::Attach(m_instrument, DeviceName());
    SimEditorEnd editor;
    ASSERT_TRUE(editor.Open(DeviceName()));

    // 1C 1B is the key of parameter 6 in two seven-bit halves: 28 * 128 + 27 = 3611.
    Bytes change { 0xF0, 0x04, 0x31, 0x11, 0x1C, 0x1B };
    Wire::AppendWord(change, static_cast<uint16_t>(-4000));
    // Zeros pad the message to 16 bytes, and F7 makes it 17, the length the burst test expects of
    // a parameter message.
    change.resize(16, 0);
    change.push_back(0xF7);
    ASSERT_TRUE(editor.Send(change));
    // Send returns before the instrument has necessarily handled the bytes, so the value is
    // polled.
    ASSERT_TRUE(KX::Platform::Testing::WaitUntil([&] { return m_instrument.GetParamValue(6) == -4000; }));

    ASSERT_TRUE(m_instrument.TurnKnob(7, 1234));
    ASSERT_TRUE(m_instrument.PlayNote(60, 100, true));
    ASSERT_TRUE(m_instrument.PressHold(true));
    ASSERT_TRUE(m_instrument.BendPitch(0x3FFF));
    ASSERT_TRUE(editor.WaitForMessages(4));
    // The whole list is compared, so an echo of the editor's own change would fail the test. The
    // full bend 3FFF travels as two seven-bit halves, 7F 7F.
    const std::vector<Bytes> expected { Wire::BuildParameterValue(*ParamKeys::KeyForParam(7), 1234),
                                        { 0x90, 0x3C, 0x64 }, { 0xB0, 0x49, 0x7F }, { 0xE0, 0x7F, 0x7F } };
    EXPECT_EQ(editor.Messages(), expected);
}

TEST_F(SimLoopback, BurstAndSplitDumpArriveWhole)
{
    auto link = LSimLoopbackLink::Attach(m_instrument, DeviceName());
    SimEditorEnd editor;
    ASSERT_TRUE(editor.Open(DeviceName()));

    ASSERT_EQ(m_instrument.TurnKnobBurst(6), 8191);
    // In chunks of 100, the 978-byte dump goes out as nine full pieces and one of 78.
    m_instrument.SetSplitChunk(100, std::chrono::microseconds(200));
    m_instrument.InjectFault(SimFault::SplitSysex);
    ASSERT_TRUE(editor.Send(DataRequest(1, 2, 7)));
    // One thousand knob messages and then the dump, which therefore sits at index 1000.
    ASSERT_TRUE(editor.WaitForMessages(1001));

    const auto messages = editor.Messages();
    for (size_t i = 0; i < 1000; ++i)
        ASSERT_EQ(messages[i].size(), 17u) << i;
    EXPECT_EQ(messages[999], Wire::BuildParameterValue(3611, 8191));
    SimPreset stored;
    ASSERT_EQ(Codec::DecodePatch(Wire::DumpWords(messages[1000]), stored), Codec::Status::Ok);
    EXPECT_EQ(stored, m_instrument.Snapshot().Stored(2, 7));
}

TEST_F(SimLoopback, UnplugAndReplug)
{
    auto link = LSimLoopbackLink::Attach(m_instrument, DeviceName());
    ASSERT_TRUE(m_instrument.Unplug());
    EXPECT_FALSE(KX::Platform::Testing::FindInput(DeviceName()).has_value());
    // With the device unplugged the note is refused, and the call reports it.
    EXPECT_FALSE(m_instrument.PlayNote(60, 1, true));

    ASSERT_TRUE(m_instrument.Replug());
    // The editor opens only after the replug, since Open looks the device up by name.
    SimEditorEnd editor;
    ASSERT_TRUE(editor.Open(DeviceName()));
    ASSERT_TRUE(editor.Send(kIdentityRequest));
    ASSERT_TRUE(editor.WaitForMessages(1));
    EXPECT_EQ(editor.Messages()[0].size(), 35u);
}

TEST_F(SimLoopback, AcrossTheSocket)
{
    const KXTest::TempFolder root;
    std::filesystem::permissions(root.Path(), std::filesystem::perms::owner_all);
    // The test does not create the "run" folder itself; Start has to succeed without it.
    const std::string socketPath = (root.Path() / "run" / "midi-loopback").string();
    {
        KX::Platform::MidiLoopbackServer server(socketPath);
        ASSERT_TRUE(server.Start());
        std::string error;
        auto link = LSimLoopbackLink::Connect(m_instrument, socketPath, DeviceName(), &error);
        ASSERT_TRUE(link) << error;
        // A successful Connect does not yet mean that the device is listed on this side, so its
        // appearance is awaited.
        ASSERT_TRUE(KX::Platform::Testing::WaitUntil([&] { return KX::Platform::Testing::FindInput(DeviceName()).has_value(); }));
        SimEditorEnd editor;
        ASSERT_TRUE(editor.Open(DeviceName()));
        ASSERT_TRUE(editor.Send(DataRequest(0)));
        ASSERT_TRUE(editor.WaitForMessages(1));
        EXPECT_EQ(editor.Messages()[0].size(), 978u);
        editor.Close();
        server.Stop();
        // The link learns of the stopped server on its own time, hence the wait.
        EXPECT_TRUE(KX::Platform::Testing::WaitUntil([&] { return !link->IsConnected(); }));
    }
}

TEST_F(SimLoopback, TheProgramServesAnEditorInAnotherProcess)
{
    const KXTest::TempFolder root;
    std::filesystem::permissions(root.Path(), std::filesystem::perms::owner_all);
    const std::string socketPath = (root.Path() / "run" / "midi-loopback").string();
    {
        KX::Platform::MidiLoopbackServer server(socketPath);
        ASSERT_TRUE(server.Start());
        // Written by the program's thread; -1 can't be mistaken for the clean exit expected below.
        std::atomic<int> exitCode { -1 };
        // The single quotes keep the space in the device name from splitting the argument.
        const std::string command = std::string("'") + KXTest::BuildPaths::simulatorProgram + "' --socket '" + socketPath
            + "' --device '" + DeviceName() + "' --firmware 1.2.3.4 --exit-with-editor < /dev/null 2>/dev/null";
        // std::system blocks until the program ends, so it needs a thread of its own.
        std::thread program([&] { exitCode = std::system(command.c_str()); });
        const bool attached = KX::Platform::Testing::WaitUntil(
            [&] { return KX::Platform::Testing::FindInput(DeviceName()).has_value(); }, 10000);
        // A failed ASSERT returns from the enclosing function. The lambda confines that return, so
        // the server is still stopped and the thread joined; destroying a joinable thread would
        // terminate the test program.
        if (attached) [&] {
            SimEditorEnd editor;
            ASSERT_TRUE(editor.Open(DeviceName()));
            ASSERT_TRUE(editor.Send(kIdentityRequest));
            ASSERT_TRUE(editor.Send(DataRequest(1, 15, 15)));
            ASSERT_TRUE(editor.WaitForMessages(2));
            const auto messages = editor.Messages();
            // Bytes 9 to 12 of the identity reply carry the firmware version given on the command
            // line.
            EXPECT_EQ((Bytes { messages[0].begin() + 9, messages[0].begin() + 13 }), (Bytes { 1, 2, 3, 4 }));
            SimPreset stored;
            ASSERT_EQ(Codec::DecodePatch(Wire::DumpWords(messages[1]), stored), Codec::Status::Ok);
            // The request counts from 0 and the preset's name from 1, so 15, 15 is "Sim 16-16".
            EXPECT_EQ(LSimInstrumentState::NameOf(stored), "Sim 16-16");
        }();
        server.Stop();   // the editor goes; the program ends with it
        program.join();
        // Checked only after the join, for the same reason as the lambda above.
        ASSERT_TRUE(attached);
        EXPECT_EQ(exitCode, 0);
    }
}
