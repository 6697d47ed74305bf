/*
 * Runs the loopback MIDI server over a real socket, with peers inside this process or in a
 * separate program. The fixture gives each test a temporary folder and a socket path in it; a
 * server starts there, a peer connects under a name, and the ordinary device calls then find it by
 * that name. Devices appear and vanish some time after the peer acts, so the tests poll for them.
 */
#include "KXFramework/Platform/Midi/MidiLoopback.h"
#include "KXFramework/Platform/Midi/MidiPlatform.h"
#include "MidiTestRig.h"
#include "tests/support/TempFolder.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

using namespace KX::Platform;
using namespace KX::Platform::Testing;
namespace fs = std::filesystem;

namespace {

class MidiLoopbackSocket : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With the system devices off, hardware on the machine cannot affect a search by name.
        // TearDown turns them on again, since the setting outlives the fixture.
        MidiUseSystemDevices(false);
        fs::permissions(m_root.Path(), fs::perms::owner_all, fs::perm_options::replace);
        m_socket = (m_root.Path() / "run" / "midi-loopback").string();
    }
    void TearDown() override
    {
        MidiUseSystemDevices(true);
    }

    // The modulus keeps the body bytes below 0x80, so none reads as a status byte: with step 7,
    // index 19 gives 133 % 128 = 5. The length must be at least 2 to hold both F0 and F7.
    static std::vector<uint8_t> SysEx(size_t length, int step)
    {
        std::vector<uint8_t> message(length);
        for (size_t i = 1; i + 1 < length; ++i)
            message[i] = static_cast<uint8_t>((i * step) % 0x80);
        message.front() = 0xF0;
        message.back() = 0xF7;
        return message;
    }

    // Runs the peer program on a thread of its own; its exit code lands in exitCode.
    std::thread RunPeer(const std::string& name, std::atomic<int>& exitCode)
    {
#ifdef KX_HAVE_MIDI_PEER
        const std::string command = std::string("'") + KXTest::BuildPaths::midiPeerProgram + "' '" + m_socket + "' '" + name + "' 700";
        // The command is copied because the thread outlives this call, while exitCode is only
        // referenced and must stay alive until the thread is joined.
        return std::thread([command, &exitCode] {
            const int status = std::system(command.c_str());
            // std::system returns a wait status, not the exit code itself; a shell that did not
            // exit normally is reported as -1.
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        });
#else
        (void)name;
        exitCode = -1;
        return std::thread();
#endif
    }

    KXTest::TempFolder m_root;
    std::string m_socket;
};

} // namespace

TEST_F(MidiLoopbackSocket, APeerInAnotherProcessExchangesWholeSysEx)
{
#ifndef KX_HAVE_MIDI_PEER
    GTEST_SKIP() << "the peer program is not built";
#endif
    MidiLoopbackServer server(m_socket);
    ASSERT_TRUE(server.Start());
    EXPECT_EQ(fs::status(m_root.Path() / "run").permissions() & fs::perms::all, fs::perms::owner_all);
    std::atomic<int> exitCode{-100};
    std::thread peer = RunPeer("Remote Brevandel", exitCode);
    ASSERT_TRUE(WaitUntil([] { return FindInput("Remote Brevandel") && FindOutput("Remote Brevandel"); }, 10000));

    InputRig input;
    ASSERT_EQ(input.Open(*FindInput("Remote Brevandel")), MidiResult::NoError);
    MidiOutHandle output = nullptr;
    ASSERT_EQ(MidiOutOpen(&output, *FindOutput("Remote Brevandel"), nullptr, 0, 0), MidiResult::NoError);
    auto sent = SysEx(600, 3);
    MidiHeader header;
    header.data = sent.data();
    header.bufferLength = static_cast<uint32_t>(sent.size());
    MidiOutPrepareHeader(output, &header);
    ASSERT_EQ(MidiOutLongMsg(output, &header), MidiResult::NoError);

    // The peer answers with its own 700-byte message, then echoes ours: 3 + 3 buffers.
    ASSERT_TRUE(input.WaitForEvents(6, 10000));
    // 700 bytes take buffers of 256, 256 and 188, and 600 bytes take 256, 256 and 88. Joining them
    // drops the buffer borders, so only the 1300 bytes and their order count.
    std::vector<uint8_t> received;
    for (const auto& event : input.Events())
        received.insert(received.end(), event.bytes.begin(), event.bytes.end());
    auto expected = SysEx(700, 7);
    expected.insert(expected.end(), sent.begin(), sent.end());
    EXPECT_EQ(received, expected);

    MidiOutUnprepareHeader(output, &header);
    MidiOutClose(output);
    input.Close();
    server.Stop();
    // The join makes sure exitCode has been stored; before that it may still hold -100, which no
    // exit gives.
    peer.join();
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(FindInput("Remote Brevandel")) << "the device goes with its peer";
}

TEST_F(MidiLoopbackSocket, AFolderOthersCanEnterIsRefused)
{
    MidiLoopbackServer server(m_socket);
    ASSERT_TRUE(server.Start());
    // The folder is widened to 0755 only after the server has started, so the refusal has to come
    // from the connecting peer, with a server there to answer.
    fs::permissions(m_root.Path() / "run", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::replace);
    std::string error;
    EXPECT_EQ(MidiLoopbackPeer::Connect(m_socket, "Varn Brevandel", &error), nullptr);
    EXPECT_NE(error.find("not private"), std::string::npos) << error;
#ifdef KX_HAVE_MIDI_PEER
    std::atomic<int> exitCode{-100};
    RunPeer("Varn Brevandel", exitCode).join();
    EXPECT_EQ(exitCode, 2);
#endif
    EXPECT_FALSE(FindInput("Varn Brevandel"));

    server.Stop();
    // Nothing here has narrowed the folder again, so a new server on the same path must refuse to
    // start.
    MidiLoopbackServer again(m_socket);
    EXPECT_FALSE(again.Start(&error));
}

TEST_F(MidiLoopbackSocket, UnplugAndReplugTravelOverTheSocket)
{
    MidiLoopbackServer server(m_socket);
    ASSERT_TRUE(server.Start());
    auto peer = MidiLoopbackPeer::Connect(m_socket, "Socket Plug");
    ASSERT_NE(peer, nullptr);
    ASSERT_TRUE(WaitUntil([] { return FindInput("Socket Plug").has_value(); }));
    EXPECT_EQ(server.PeerCount(), 1u);
    peer->Unplug();
    ASSERT_TRUE(WaitUntil([] { return !FindInput("Socket Plug"); }));
    peer->Replug();
    ASSERT_TRUE(WaitUntil([] { return FindInput("Socket Plug").has_value(); }));
    peer.reset();
    ASSERT_TRUE(WaitUntil([] { return !FindInput("Socket Plug"); }));
}

// Looks without sleeping, so that the first moment the condition holds is the one seen.
template <class Condition>
bool SpinUntil(Condition condition, int timeoutMs = 5000)
{
    // The condition is tested before the clock, so it gets at least one look even with a timeout
    // of 0. The steady clock is not moved by changes to the system time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition())
        if (std::chrono::steady_clock::now() > end)
            return false;
    return true;
}

TEST_F(MidiLoopbackSocket, AConnectionIsCountedBeforeItsDeviceIsVisible)
{
    MidiLoopbackServer server(m_socket);
    ASSERT_TRUE(server.Start());
    // Whoever sees the device must find its peer counted: looked at the moment the device shows,
    // over and over, while other threads keep the server's count busy.
    std::atomic<bool> stop{false};
    std::vector<std::thread> counters;
    for (int i = 0; i < 3; ++i)
        counters.emplace_back([&] {
            while (!stop)
                server.PeerCount();
        });
    int uncounted = 0;
    for (int round = 0; round < 200; ++round) {
        auto peer = MidiLoopbackPeer::Connect(m_socket, "Counted Plug");
        ASSERT_NE(peer, nullptr);
        ASSERT_TRUE(SpinUntil([] { return FindInput("Counted Plug").has_value(); }));
        // Exactly 1 is right because each round ends by waiting for a count of 0, so no earlier
        // peer can be mixed in.
        uncounted += server.PeerCount() == 1 ? 0 : 1;
        peer.reset();
        ASSERT_TRUE(SpinUntil([&] { return server.PeerCount() == 0; }));
        EXPECT_FALSE(FindInput("Counted Plug")) << "a device goes before its peer stops being counted";
    }
    stop = true;
    for (auto& counter : counters)
        counter.join();
    EXPECT_EQ(uncounted, 0);
}
