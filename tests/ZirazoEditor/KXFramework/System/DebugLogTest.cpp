/*
 * Exercises the debug log's datagram output and its command line switch. The fixture points the
 * shared DebugLog instance at a local UDP listener, so text streamed into Narrow() or Wide() and
 * flushed comes back as datagrams that the tests read in order. The first flush after the
 * fixture's set-up also brings a three-datagram banner, which has to be read before the text.
 */
#include "KXFramework/System/DebugLog.h"

#include "KXFramework/Platform/System/DebugOutput.h"
#include "tests/support/UdpListener.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DebugLogToUdp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log and the sender outlive a single test, so both are put into a known state here;
        // the tests count on the banner coming again with their first flush.
        KX::Platform::ResetDebugDatagramSender();
        DebugLog::Instance().SetHost("127.0.0.1");
        DebugLog::Instance().SetPort(m_listener.Port());
    }
    void TearDown() override
    {
        DebugLog::Instance().SetPort(-1);
        DebugLog::Instance().SetHost("");
        KX::Platform::ResetDebugDatagramSender();
    }
    KXTest::UdpListener m_listener;
};

} // namespace

TEST_F(DebugLogToUdp, FirstFlushSendsTheBannerThenTheText)
{
    DebugLog::Instance().Narrow() << "hello" << std::flush;
    EXPECT_EQ(m_listener.Receive(), "*** APPLICATION Launched on ");
    EXPECT_EQ(m_listener.Receive(), "127.0.0.1");
    EXPECT_EQ(m_listener.Receive(), "***\n");
    EXPECT_EQ(m_listener.Receive(), "hello");
    DebugLog::Instance().Narrow() << "again" << std::flush;
    EXPECT_EQ(m_listener.Receive(), "again");
    DebugLog::Instance().Narrow() << std::flush;  // nothing pending: no datagram of its own
    DebugLog::Instance().Narrow() << "last" << std::flush;
    EXPECT_EQ(m_listener.Receive(), "last");
}

TEST_F(DebugLogToUdp, LongWritesArriveInPiecesOf1023)
{
    // Even an empty flush brings out the banner. Reading its three datagrams here leaves the text
    // alone to be measured.
    DebugLog::Instance().Narrow() << std::flush;
    for (int i = 0; i < 3; ++i)
        m_listener.Receive();  // banner
    const std::string text(2500, 'x');
    DebugLog::Instance().Narrow() << text << std::flush;
    EXPECT_EQ(m_listener.Receive().size(), 1023u);
    EXPECT_EQ(m_listener.Receive().size(), 1023u);
    // 2500 = 1023 + 1023 + 454, so the last piece carries just the rest.
    EXPECT_EQ(m_listener.Receive().size(), 454u);
}

TEST_F(DebugLogToUdp, WideTextArrivesAsUtf8)
{
    DebugLog::Instance().Wide() << std::flush;
    for (int i = 0; i < 3; ++i)
        m_listener.Receive();
    DebugLog::Instance().Wide() << L"Zirazo \u00e9\u20ac" << std::flush;
    EXPECT_EQ(m_listener.Receive(), "Zirazo \xc3\xa9\xe2\x82\xac");
}

TEST(DebugLog, CommandLineSwitches)
{
    struct Case {
        const char* commandLine;
        // The expected return value; it can be true while the port stays -1, as with a one-digit
        // port.
        bool held;
        int port;
        const char* host;
    };
    const Case cases[] = {
        {"velmora --other", false, -1, ""},
        {"velmora -debug_console:9000", true, 9000, ""},
        {"velmora -DEBUG_CONSOLE:5000:example.invalid next", true, 5000, "EXAMPLE.INVALID"},
        {"velmora -DEBUG_CONSOLE:9", true, -1, ""},             // one character: no port
        {"velmora -DEBUG_CONSOLE:9:host", true, -1, ""},
        {"velmora -DEBUG_CONSOLE:6000: next", true, 6000, ""},   // the blank ends the host
        {"a -DEBUG_CONSOLE:7000 b -DEBUG_CONSOLE:8000", true, 7000, ""}, // the first occurrence counts
        {"a -DEBUG_CONSOLE b -DEBUG_CONSOLE:8000:h", true, 8000, "H"},  // no console when a port is given
    };
    DebugLog& log = DebugLog::Instance();
    for (const Case& c : cases) {
        // The instance is shared, so without this reset a case that sets no port would see the
        // port of the case before.
        log.SetPort(-1);
        log.SetHost("");
        EXPECT_EQ(log.ConfigureFromCommandLine(c.commandLine), c.held) << c.commandLine;
        EXPECT_EQ(log.GetPort(), c.port) << c.commandLine;
        EXPECT_EQ(log.GetHost(), c.host) << c.commandLine;
    }
    log.SetPort(-1);
    log.SetHost("");
}
