/*
 * Checks how a second start of the editor finds the running one and passes its text to it. The
 * first lock taken on a name marks the running editor, and only a lock holder can open a listener
 * on the socket. A later start sends a code and a text there, or takes the lock once it is free.
 * The socket path depends on XDG_RUNTIME_DIR, so the variable is set before the path is asked for.
 * Tests that need both sides at once put one on a second thread.
 */
#include "KXFramework/Platform/Processes/SingleInstance.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace KX::Platform;
namespace fs = std::filesystem;

namespace {

const std::string kName = "KXFrameworkVarnBrevandelEditorMainWindowClassPrevent";

// Each test gets a runtime folder of its own, so its socket path is not that of an editor running
// in the same session.
class SingleInstanceTest : public ::testing::Test {
protected:
    SingleInstanceTest()
    {
        // The listener turns down a folder that others may enter, so access is narrowed to the
        // owner before anything listens.
        fs::permissions(m_folder.Path(), fs::perms::owner_all, fs::perm_options::replace);
        m_environment.Set("XDG_RUNTIME_DIR", m_folder.Path().string());
        m_socket = GetHandOverSocketPath(kName);
    }
    // A folder the socket had to go to because the temporary folder is deep goes with the test.
    ~SingleInstanceTest() override
    {
        const fs::path folder = fs::path(m_socket).parent_path();
        std::error_code ignored;
        if (!m_socket.empty() && folder != m_folder.Path())
            fs::remove_all(folder, ignored);
    }

    KXTest::TempFolder m_folder;
    KXTest::ScopedEnvironment m_environment;
    std::string m_socket;   // where the editors of this test meet
};

TEST_F(SingleInstanceTest, TheLockIsHeldUntilItsHolderGoes)
{
    auto first = std::make_unique<SingleInstanceLock>(kName);
    EXPECT_TRUE(first->IsFirstInstance());
    EXPECT_EQ(first->GetSocketPath(), m_socket);
    // This second lock lives in the same process, so the lock is held per object and not per
    // process.
    EXPECT_FALSE(SingleInstanceLock(kName).IsFirstInstance());
    first.reset();
    EXPECT_TRUE(SingleInstanceLock(kName).IsFirstInstance());
}

// However deep the runtime folder, the socket fits a socket's address, every start of the session
// finds the same one, and another session's (another runtime folder) is another.
TEST_F(SingleInstanceTest, ARuntimeFolderTooDeepForASocketStillHandsOver)
{
    // A socket address on Linux has room for 108 bytes of path. A folder name of 200 letters is
    // past that on its own, while 20 and 60 may fit or not, depending on the temporary folder.
    for (const size_t depth : {size_t(20), size_t(60), size_t(200)}) {
        SCOPED_TRACE(depth);
        const fs::path deep = m_folder.Path() / std::string(depth, 'd');
        fs::create_directories(deep);
        fs::permissions(deep, fs::perms::owner_all, fs::perm_options::replace);
        KXTest::ScopedEnvironment runtime;
        runtime.Set("XDG_RUNTIME_DIR", deep.string());
        SingleInstanceLock first(kName);
        ASSERT_TRUE(first.IsFirstInstance()) << first.GetError();
        EXPECT_LE(first.GetSocketPath().size(), kLongestSocketPath);
        EXPECT_NE(first.GetSocketPath(), m_socket) << "two runtime folders share a socket";
        HandOverListener listener(first);
        ASSERT_TRUE(listener.IsListening()) << listener.GetError();
        SingleInstanceLock second(kName);
        EXPECT_FALSE(second.IsFirstInstance());
        auto handing = std::async(std::launch::async, [&] { return HandOverOrTakeLock(second, kHandOverCode, "velmora", 5000); });
        EXPECT_EQ(listener.Receive([](uint32_t, const std::string&) {}, 5000), 1);
        EXPECT_EQ(handing.get(), HandOverOutcome::HandedOver);
        // The socket went to another folder, which the fixture's destructor would not remove
        // because it looks only at m_socket.
        if (fs::path(first.GetSocketPath()).parent_path() != deep) {
            std::error_code ignored;
            fs::remove_all(fs::path(first.GetSocketPath()).parent_path(), ignored);
        }
    }
}

TEST_F(SingleInstanceTest, HandOverCarriesCodeAndTextWithItsTerminator)
{
    SingleInstanceLock lock(kName);
    HandOverListener listener(lock);
    ASSERT_TRUE(listener.IsListening()) << listener.GetError();
    std::vector<std::pair<uint32_t, std::string>> received;
    auto receiving = std::async(std::launch::async, [&] {
        return listener.Receive([&](uint32_t code, const std::string& data) { received.emplace_back(code, data); }, 2000);
    });
    EXPECT_TRUE(SendHandOver(m_socket, kHandOverCode, "velmora \xc3\xa9t\xc3\xa9 -DEBUG_CONSOLE"));
    // Waiting for the receiving thread comes before reading the vector it fills, so the two never
    // touch it at once.
    EXPECT_EQ(receiving.get(), 1);
    ASSERT_EQ(received.size(), 1u);
    // Written as a number and not as kHandOverCode, so a change to the constant fails here.
    EXPECT_EQ(received[0].first, 1125u);
    EXPECT_EQ(received[0].second, "velmora \xc3\xa9t\xc3\xa9 -DEBUG_CONSOLE");
}

TEST_F(SingleInstanceTest, WithoutAListenerNothingIsSent)
{
    EXPECT_FALSE(SendHandOver(m_socket, kHandOverCode, "x", 200));
    // A socket file left behind by an editor that crashed is no listener either, and the next
    // listener replaces it.
    {
        // bind creates the socket file and close does not remove it, so the path stays with nobody
        // accepting on it.
        const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", m_socket.c_str());
        ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(stale);
    }
    EXPECT_FALSE(SendHandOver(m_socket, kHandOverCode, "x", 200));
    SingleInstanceLock lock(kName);
    HandOverListener listener(lock);
    EXPECT_TRUE(listener.IsListening()) << listener.GetError();
}

TEST_F(SingleInstanceTest, ListenerRefusesAFolderOthersMayEnter)
{
    SingleInstanceLock lock(kName);
    // The lock is already held here, so a missing lock is not what stops the listener.
    fs::permissions(fs::path(m_socket).parent_path(), fs::perms::all, fs::perm_options::replace);
    HandOverListener listener(lock);
    EXPECT_FALSE(listener.IsListening());
    EXPECT_NE(listener.GetError().find("not private"), std::string::npos);
}

TEST_F(SingleInstanceTest, MalformedFramesAreDropped)
{
    SingleInstanceLock lock(kName);
    HandOverListener listener(lock);
    ASSERT_TRUE(listener.IsListening());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", m_socket.c_str());
    // The system queues the connection on the listening socket, so connect and write can finish
    // before Receive is called, and one thread is enough.
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Two little-endian words: the code 0x0465, which is 1125, and a length of 0x7FFFFFFF, or
    // 2147483647 bytes, of which none follow.
    const uint8_t tooLong[8] = {0x65, 0x04, 0, 0, 0xff, 0xff, 0xff, 0x7f};
    ASSERT_EQ(::write(fd, tooLong, sizeof tooLong), 8);
    int calls = 0;
    EXPECT_EQ(listener.Receive([&](uint32_t, const std::string&) { ++calls; }, 1000), 0);
    EXPECT_EQ(calls, 0);
    ::close(fd);
}

} // namespace

// A second editor that made a listener would take the socket from the running one.
TEST_F(SingleInstanceTest, OnlyTheLockHolderListens)
{
    SingleInstanceLock first(kName);
    HandOverListener running(first);
    ASSERT_TRUE(running.IsListening()) << running.GetError();
    SingleInstanceLock second(kName);
    ASSERT_FALSE(second.HoldsLock());
    HandOverListener intruder(second);
    EXPECT_FALSE(intruder.IsListening());
    int taken = 0;
    auto receiving = std::async(std::launch::async, [&] {
        return running.Receive([&](uint32_t, const std::string&) { ++taken; }, 2000);
    });
    // The path must still lead to the running listener after the refused one, or this message
    // would not arrive there.
    EXPECT_TRUE(SendHandOver(m_socket, kHandOverCode, "velmora"));
    EXPECT_EQ(receiving.get(), 1);
}

// The running editor listens only once its main window exists; a second editor started meanwhile
// waits for it, or takes the lock when the running one ends first, or gives up after its time.
TEST_F(SingleInstanceTest, ASecondEditorWaitsForTheListenerOfTheOneStarting)
{
    // Declarators run left to right, so first gets the lock and second finds it taken.
    SingleInstanceLock first(kName), second(kName);
    auto handing = std::async(std::launch::async, [&] { return HandOverOrTakeLock(second, kHandOverCode, "velmora", 10000); });
    // The pause gives the other thread time to find no listener; the zero wait below then only
    // asks whether it is still trying.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(handing.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "it gave up before anyone listened";
    HandOverListener listener(first);
    std::string received;
    EXPECT_EQ(listener.Receive([&](uint32_t, const std::string& data) { received = data; }, 5000), 1);
    EXPECT_EQ(handing.get(), HandOverOutcome::HandedOver);
    EXPECT_EQ(received, "velmora");
    EXPECT_FALSE(second.HoldsLock());
}

TEST_F(SingleInstanceTest, ASecondEditorTakesTheLockWhenTheRunningOneEnds)
{
    auto first = std::make_unique<SingleInstanceLock>(kName);
    SingleInstanceLock second(kName);
    auto handing = std::async(std::launch::async, [&] { return HandOverOrTakeLock(second, kHandOverCode, "velmora", 10000); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    first.reset();
    EXPECT_EQ(handing.get(), HandOverOutcome::NowFirst);
    EXPECT_TRUE(second.HoldsLock());
    // A third try is refused, which shows that second really holds the lock and does not only
    // report it.
    EXPECT_FALSE(SingleInstanceLock(kName).IsFirstInstance());
}

TEST_F(SingleInstanceTest, ASecondEditorGivesUpOnARunningOneThatNeverListens)
{
    SingleInstanceLock first(kName), second(kName);
    // first keeps the lock and opens no listener, so neither way out comes up and the wait runs to
    // its limit.
    EXPECT_EQ(HandOverOrTakeLock(second, kHandOverCode, "velmora", 300), HandOverOutcome::GaveUp);
    EXPECT_FALSE(second.HoldsLock());
}
