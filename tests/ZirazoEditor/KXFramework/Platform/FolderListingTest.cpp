#include "KXFramework/Platform/Files/FolderListing.h"

#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace KX::Platform;
namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& file) { std::ofstream(file) << "x"; }

// The folder's last change is far enough in the past that the listing keeps what it reads.
bool Settled(const fs::path& folder)
{
    struct stat info {};
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return stat(folder.c_str(), &info) == 0 && now.tv_sec - std::max(info.st_ctim.tv_sec, info.st_mtim.tv_sec) >= 3;
}

std::vector<std::string> Names() { return {"a.preset", "b.preset", "link.preset", "none.preset"}; }

struct Folder {
    KXTest::TempFolder temp;
    fs::path path = temp.Path() / "presets";
    fs::path elsewhere = temp.Path() / "elsewhere.preset";
    Folder()
    {
        fs::create_directories(path);
        Touch(path / "a.preset");
        Touch(path / "b.preset");
        Touch(elsewhere);
        fs::create_symlink(elsewhere, path / "link.preset");
    }
};

TEST(FolderListing, KindsOfAFreshFolderAsTheFolderHoldsThem)
{
    Folder folder;
    FolderListing listing;
    size_t listed = 0;
    const std::vector<PathKind> kinds = listing.KindsOf(folder.path.string(), Names(), &listed);
    EXPECT_EQ(kinds, (std::vector<PathKind>{PathKind::File, PathKind::File, PathKind::File, PathKind::Missing}));
    EXPECT_EQ(listed, 3u);
}

// Once settled, the folder's listing is kept: a removal changes the folder and is seen, and a
// link's target that goes (its folder unchanged) is seen too.
TEST(FolderListing, ASettledFolderKeepsItsListingAndStillSeesRemovalsAndLinksGone)
{
    Folder folder;
    // The change time is the real clock's: the folder settles as time goes by.
    ASSERT_TRUE(KXTest::WaitUntil([&] { return Settled(folder.path); }, 10'000));
    FolderListing listing;
    ASSERT_EQ(listing.KindsOf(folder.path.string(), Names())[0], PathKind::File);
    fs::remove(folder.elsewhere);
    EXPECT_EQ(listing.KindsOf(folder.path.string(), Names())[2], PathKind::Missing) << "a link's vanished target";
    fs::remove(folder.path / "a.preset");
    EXPECT_EQ(listing.KindsOf(folder.path.string(), Names())[0], PathKind::Missing) << "a removed file";
    Touch(folder.path / "none.preset");
    EXPECT_EQ(listing.KindsOf(folder.path.string(), Names())[3], PathKind::File) << "a file added";
}

TEST(FolderListing, AFolderThatIsNotThereAnswersAsTheFilesAlone)
{
    KXTest::TempFolder temp;
    FolderListing listing;
    EXPECT_EQ(listing.KindsOf((temp.Path() / "gone").string(), {"a"}), std::vector<PathKind>{PathKind::Missing});
}

} // namespace
