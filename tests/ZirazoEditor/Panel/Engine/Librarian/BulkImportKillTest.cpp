// Bulk library operations killed by SIGKILL at a dozen moments each: the next start must open a
// readable library that holds everything it held before, every entry with its file, no stray or
// duplicate preset file, and each operation either whole or not there at all.
#include "tests/ZirazoEditor/Panel/Engine/Librarian/PackTestSupport.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace KXTest {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr char kFolderVariable[] = "KX_BULK_KILL_FOLDER";
constexpr char kSignalVariable[] = "KX_BULK_KILL_SIGNAL_FD";
constexpr char kOperationVariable[] = "KX_BULK_KILL_OPERATION";
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
// Every start of a child costs seconds under a sanitizer: fewer moments, still spread over the
// whole operation, keep the kill checks within the suite's time.
constexpr int kMoments = 4;
#else
constexpr int kMoments = 12;
#endif
constexpr int kPackSounds = 64;
constexpr int kImportFiles = 200;

// The child's side: the folder it works in, or nothing when this is not a child run.
const char* ChildFolder() { return std::getenv(kFolderVariable); }

// Tells the parent that the operation starts now.
void SignalStart()
{
    const int fd = std::atoi(std::getenv(kSignalVariable));
    const char byte = 1;
    (void)!::write(fd, &byte, 1);
    ::close(fd);
}

KX::RCPtr<KX::LZirazoLibrary> OpenZirazos()
{
    KX::RCPtr<KX::LZirazoLibrary> zirazos;
    KX::LZirazoLibrary::Create(zirazos, KXTest::TestEngineApplication::Instance());
    KX::LibrarianLibraries::SetZirazoLibrary(zirazos);
    return zirazos;
}

KX::RCPtr<KX::LZirazoPackLibrary> OpenPacks()
{
    KX::RCPtr<KX::LZirazoPackLibrary> packs;
    KX::LZirazoPackLibrary::Create(packs, KXTest::TestEngineApplication::Instance());
    KX::LibrarianLibraries::SetPackLibrary(packs);
    return packs;
}

void CloseLibraries()
{
    KX::LibrarianLibraries::SetPackLibrary(KX::RCPtr<KX::LZirazoPackLibrary>());
    KX::LibrarianLibraries::SetZirazoLibrary(KX::RCPtr<KX::LZirazoLibrary>());
}

std::string ArchivePath(const fs::path& root) { return (root / "Sounds.zip").string(); }

std::vector<std::string> ImportSources(const fs::path& root)
{
    std::vector<std::string> paths;
    for (int i = 0; i < kImportFiles; ++i)
        paths.push_back((root / "in" / ("Imported " + std::to_string(i) + ".varnbrevandel")).string());
    return paths;
}

// A run of this executable as a child doing one operation, killed after delay once it has
// signalled its start (never when delay is negative). Returns the time from the signal to the
// child's end.
Clock::duration RunChild(const std::string& test, const fs::path& documents, Clock::duration delay)
{
    int pipeFds[2];
    EXPECT_EQ(::pipe(pipeFds), 0);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string filter = "--gtest_filter=BulkKillTest.*";
    const std::string folder = std::string(kFolderVariable) + "=" + documents.string();
    const std::string signal = std::string(kSignalVariable) + "=" + std::to_string(pipeFds[1]);
    // A killed child never removes the temporary folders it made (the test program's home among
    // them): they go inside this one, which goes once the child has.
    const TempFolder childTemporary;
    const std::string temporary = "TMPDIR=" + childTemporary.Path().string();
    const std::string operation = std::string(kOperationVariable) + "=" + test;
    std::vector<std::string> environment{folder, signal, temporary, operation};
    for (char** entry = environ; *entry != nullptr; ++entry)
        environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    const pid_t child = ::fork();
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::close(pipeFds[0]);
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    char byte = 0;
    const bool started = ::read(pipeFds[0], &byte, 1) == 1;
    ::close(pipeFds[0]);
    const Clock::time_point start = Clock::now();
    if (started && delay >= Clock::duration::zero()) {
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(started) << test << " never started";
    if (delay < Clock::duration::zero()) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test << " failed on its own";
    }
    return Clock::now() - start;
}

// A dozen moments spread over the operation's own length, measured once without a kill.
std::vector<Clock::duration> Moments(const std::string& test, const fs::path& scratch,
                                     const std::function<void(const fs::path&)>& prepare)
{
    prepare(scratch);
    const Clock::duration whole = RunChild(test, scratch, Clock::duration(-1));
    fs::remove_all(scratch);
    std::vector<Clock::duration> moments;
    for (int k = 0; k < kMoments; ++k)
        moments.push_back(whole * (2 * k + 1) / (2 * kMoments));
    return moments;
}

struct LibraryState {
    std::set<std::string> zirazos;  // entry names
    std::set<std::string> packs;
};

std::set<std::string> FilesIn(const fs::path& folder)
{
    std::set<std::string> names;
    if (fs::exists(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
    return names;
}

// Opens both libraries the way a start does and checks what every start must find.
LibraryState CheckedStart(const fs::path& documents)
{
    setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
    const fs::path product = documents / "Varn" / "Velmora";
    LibraryState state;
    {
        const KX::RCPtr<KX::LZirazoLibrary> zirazos = OpenZirazos();
        const KX::RCPtr<KX::LZirazoPackLibrary> packs = OpenPacks();
        std::set<std::string> entryFiles;
        for (uint32_t i = 0; i < zirazos->GetCount(); ++i) {
            const auto entry = zirazos->GetAt(i);
            EXPECT_TRUE(entry) << "unreadable entry " << i;
            if (!entry)
                continue;
            EXPECT_TRUE(state.zirazos.insert(Narrow(entry->GetName()).c_str()).second) << "twice: " << Narrow(entry->GetName());
            const std::string file = Narrow(entry->GetDescriptor()->GetFilePath());
            EXPECT_TRUE(fs::exists(file)) << "entry without its file: " << file;
            entryFiles.insert(fs::path(file).filename().string());
        }
        // No orphans, no numbered factory copies, nothing half written. A document save cut off
        // by the kill leaves its ".saving" copy, which the next save of that document replaces.
        EXPECT_EQ(FilesIn(product / "Zirazos"), entryFiles);
        for (const std::string& name : FilesIn(product))
            EXPECT_TRUE(name == "ZirazoLibrary.xml" || name == "PacksLibrary.xml" || name == "FactoryLibrary.zip"
                        || name == "Zirazos" || name == "tmpLibImportExtract" || name == "ZirazoLibrary.xml.saving"
                        || name == "PacksLibrary.xml.saving")
                << "left in the documents folder: " << name;
        for (uint32_t i = 0; i < packs->GetCount(); ++i)
            if (const auto pack = packs->GetAt(i)) {
                state.packs.insert(Narrow(pack->GetName()));
            }
    }
    CloseLibraries();
    return state;
}

std::set<std::string> Numbered(const std::string& prefix, int count)
{
    std::set<std::string> names;
    for (int i = 0; i < count; ++i)
        names.insert(prefix + std::to_string(i));
    return names;
}

bool HoldsAll(const std::set<std::string>& held, const std::set<std::string>& wanted)
{
    return std::includes(held.begin(), held.end(), wanted.begin(), wanted.end());
}

bool HoldsNone(const std::set<std::string>& held, const std::set<std::string>& unwanted)
{
    for (const std::string& name : unwanted)
        if (held.count(name) != 0)
            return false;
    return true;
}

// Killing a process tests the same on any file system; a memory one keeps the dozens of starts
// fast and spares the disk.
fs::path MakeRoot()
{
    std::random_device random;
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path root = base / ("kxkill-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(root);
    return root;
}

class BulkKillTest : public PackFolderTest {
protected:
    ~BulkKillTest() override
    {
        CloseLibraries();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // Copies the prepared documents folder for one moment.
    fs::path Fresh(const fs::path& prepared, int moment)
    {
        const fs::path work = m_root / ("moment-" + std::to_string(moment));
        fs::remove_all(work);
        fs::create_directories(work);
        if (fs::exists(prepared))
            fs::copy(prepared, work, fs::copy_options::recursive);
        return work;
    }

    // A documents folder whose libraries hold the factory presets and three user presets.
    void PrepareUserLibrary(const fs::path& documents)
    {
        setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
        Start();
        AddZirazos("User ", 3);
        m_packs = nullptr;
        m_zirazos = nullptr;
        CloseLibraries();
    }

    const fs::path m_root = MakeRoot();
};

} // namespace

namespace {

// The children: each works in the folder its parent names and runs until done or killed; 0 when
// it was done.
int FirstStart()
{
    SignalStart();
    OpenZirazos();
    OpenPacks();
    CloseLibraries();
    return 0;
}

int PackCommit()
{
    OpenZirazos();
    const KX::RCPtr<KX::LZirazoPackLibrary> packs = OpenPacks();
    KX::RCPtr<KX::LPackLibaryImportData> data;
    if (KX::ReadLibraryPackArchive(Wide(ArchivePath(fs::path(ChildFolder()).parent_path())), data) != KX::S_OK)
        return 1;
    SignalStart();
    const bool committed = packs->CommitLibraryPackImport(data) >= 0;
    CloseLibraries();
    return committed ? 0 : 1;
}

int ImportFiles()
{
    const KX::RCPtr<KX::LZirazoLibrary> zirazos = OpenZirazos();
    KX::WideStringArray names, paths;
    int i = 0;
    for (const std::string& path : ImportSources(fs::path(ChildFolder()).parent_path())) {
        names.Add(Wide("Imported " + std::to_string(i++)));
        paths.Add(Wide(path));
    }
    std::vector<int32_t> results;
    SignalStart();
    const bool imported = zirazos->ImportZirazoFiles(names, paths, results) == KX::S_OK;
    CloseLibraries();
    return imported ? 0 : 1;
}

// A child run does its operation before any test runs and ends there, with its exit code; no
// test of its own stands in the list, so none is skipped in an ordinary run.
class BulkKillChildRun : public ::testing::Environment {
public:
    void SetUp() override
    {
        const char* operation = std::getenv(kOperationVariable);
        if (operation == nullptr || ChildFolder() == nullptr)
            return;
        setenv("XDG_DOCUMENTS_DIR", ChildFolder(), 1);
        const std::string name = operation;
        const int code = name == "FirstStart" ? FirstStart() : name == "PackCommit" ? PackCommit()
                         : name == "ImportFiles"                                    ? ImportFiles()
                                                                                    : 2;
        std::_Exit(code);
    }
};

[[maybe_unused]] ::testing::Environment* const kBulkKillChildRun = ::testing::AddGlobalTestEnvironment(new BulkKillChildRun());

} // namespace

TEST_F(BulkKillTest, KilledFirstStartIsDoneAgainWithoutDuplicates)
{
    const fs::path empty = m_root / "empty";
    const auto moments = Moments("FirstStart", m_root / "scratch", [](const fs::path&) {});
    std::set<std::string> factory;
    for (const KX::WideChar* name : KX::kFactoryZirazoNames)
        factory.insert(Narrow(name));
    for (int k = 0; k < kMoments; ++k) {
        SCOPED_TRACE("moment " + std::to_string(k));
        const fs::path work = Fresh(empty, k);
        RunChild("FirstStart", work, moments[k]);
        const LibraryState state = CheckedStart(work);
        EXPECT_TRUE(HoldsAll(state.zirazos, factory));
        EXPECT_EQ(state.zirazos.size(), factory.size() + 240);
        EXPECT_EQ(state.packs, std::set<std::string>{"Factory Library"});
        fs::remove_all(work);
    }
}

TEST_F(BulkKillTest, KilledPackCommitLeavesTheWholePackOrNone)
{
    // The archive: a pack of 64 distinct presets from another installation.
    const fs::path source = m_root / "source";
    setenv("XDG_DOCUMENTS_DIR", source.c_str(), 1);
    Start();
    std::vector<std::string> sounds;
    for (int i = 0; i < kPackSounds; ++i)
        sounds.push_back("Sound " + std::to_string(i));
    const KX::WideString init = m_zirazos->GetAt(0)->GetDescriptor()->GetFilePath();
    for (const std::string& sound : sounds)
        ASSERT_GE(m_zirazos->ImportZirazoFile(Wide(sound), init), 0);
    ASSERT_GE(m_packs->AddPack(u"Sounds", u"Ann", PackNames(sounds)), 0);
    ASSERT_EQ(KX::ExportLibraryPackArchive(u"Sounds", Wide(ArchivePath(m_root))), KX::S_OK);
    m_packs = nullptr;
    m_zirazos = nullptr;
    CloseLibraries();

    const fs::path prepared = m_root / "prepared";
    PrepareUserLibrary(prepared);
    const LibraryState before = CheckedStart(prepared);
    const auto moments = Moments("PackCommit", m_root / "scratch",
                                 [&](const fs::path& scratch) { fs::copy(prepared, scratch, fs::copy_options::recursive); });
    const std::set<std::string> pack = Numbered("Sound ", kPackSounds);
    for (int k = 0; k < kMoments; ++k) {
        SCOPED_TRACE("moment " + std::to_string(k));
        const fs::path work = Fresh(prepared, k);
        RunChild("PackCommit", work, moments[k]);
        const LibraryState state = CheckedStart(work);
        EXPECT_TRUE(HoldsAll(state.zirazos, before.zirazos));
        const bool packed = state.packs.count("Sounds") != 0;
        EXPECT_TRUE(packed ? HoldsAll(state.zirazos, pack) : HoldsNone(state.zirazos, pack));
        EXPECT_EQ(state.zirazos.size(), before.zirazos.size() + (packed ? pack.size() : 0));
        fs::remove_all(work);
    }
}

TEST_F(BulkKillTest, KilledImportOfManyFilesLeavesAllOrNone)
{
    const fs::path prepared = m_root / "prepared";
    PrepareUserLibrary(prepared);
    int i = 0;
    for (const std::string& path : ImportSources(m_root)) {
        const std::string name = "Imported " + std::to_string(i++);
        fs::create_directories(fs::path(path).parent_path());
        ASSERT_EQ(MakeManager()->WriteZirazoFile(Wide(path), MakePreset(name.c_str(), "Ann", "")), KX::S_OK);
    }
    const LibraryState before = CheckedStart(prepared);
    const auto moments = Moments("ImportFiles", m_root / "scratch",
                                 [&](const fs::path& scratch) { fs::copy(prepared, scratch, fs::copy_options::recursive); });
    const std::set<std::string> imported = Numbered("Imported ", kImportFiles);
    for (int k = 0; k < kMoments; ++k) {
        SCOPED_TRACE("moment " + std::to_string(k));
        const fs::path work = Fresh(prepared, k);
        RunChild("ImportFiles", work, moments[k]);
        const LibraryState state = CheckedStart(work);
        EXPECT_TRUE(HoldsAll(state.zirazos, before.zirazos));
        EXPECT_TRUE(HoldsAll(state.zirazos, imported) || HoldsNone(state.zirazos, imported));
        fs::remove_all(work);
    }
}

} // namespace KXTest
