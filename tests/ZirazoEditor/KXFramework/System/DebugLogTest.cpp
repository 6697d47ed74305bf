#include "KXFramework/System/DebugLog.h"

#include "KXFramework/Platform/DebugOutput.h"
#include "tests/support/UdpListener.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DebugLogToUdp : public ::testing::Test {
protected:
    void SetUp() override
    {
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
    DebugLog::Instance().Narrow() << std::flush;
    for (int i = 0; i < 3; ++i)
        m_listener.Receive();  // banner
    const std::string text(2500, 'x');
    DebugLog::Instance().Narrow() << text << std::flush;
    EXPECT_EQ(m_listener.Receive().size(), 1023u);
    EXPECT_EQ(m_listener.Receive().size(), 1023u);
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
    DebugLog& log = DebugLog::Instance();
    EXPECT_FALSE(log.ConfigureFromCommandLine("velmora --other"));
    EXPECT_TRUE(log.ConfigureFromCommandLine("velmora -DEBUG_CONSOLE:5000:example.invalid next"));
    EXPECT_EQ(log.GetPort(), 5000);
    EXPECT_EQ(log.GetHost(), "example.invalid");
    EXPECT_TRUE(log.ConfigureFromCommandLine("velmora -DEBUG_CONSOLE:6000"));
    EXPECT_EQ(log.GetPort(), 6000);
    log.SetPort(-1);
    log.SetHost("");
}
