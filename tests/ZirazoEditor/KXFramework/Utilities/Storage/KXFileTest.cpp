/*
 * Exercises the path functions, the File class and the folder helpers against a real file system.
 * The path functions work on text alone and run from a table in which each row names the function
 * to call. The other tests each make their own temporary folder, act on it through the framework,
 * and check the outcome through the test helper or the standard library, so the code under test
 * does not vouch for itself. Ordinary failures are expected as result codes, while an empty path
 * or a write to a read-only file is expected as an exception whose text names the method.
 */
#include "KXFramework/Utilities/Storage/KXFile.h"

#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Utilities/Storage/Array.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

using KX::WideString;

namespace {

// Runs the action and hands back the message of a framework exception. When nothing is thrown the
// text is empty, so a caller's check for a prefix fails; an exception of another type passes
// through and fails the test.
std::string ErrorText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const KX::ExceptionBase& error) {
        return error.What();
    }
    return "";
}

} // namespace

// One call of a path function. A case prints as the function and what it checks, and CTest names
// the test after that print, so the name stays the same from build to build.
struct PathCase {
    // Selects the branch in the test body, so it must match one of the names compared there; with
    // another name no function is called and the result stays empty.
    const char* function;
    const char* checks;
    const char* input;
    const char* expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as PathCase.
void PrintTo(const PathCase& c, std::ostream* out) { *out << c.function << "_" << c.checks; }

class PathFunctions : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathFunctions, SplitAsTheCallersExpect)
{
    const PathCase& c = GetParam();
    // Held as a std::string so that == compares the characters and not two pointers.
    const std::string function = c.function;
    WideString result;
    if (function == "GetFileExtension")
        result = KX::GetFileExtension(KX::FromUtf8(c.input));
    else if (function == "RemoveFileExtension")
        result = KX::RemoveFileExtension(KX::FromUtf8(c.input));
    else if (function == "GetFileName")
        result = KX::GetFileName(KX::FromUtf8(c.input));
    else if (function == "GetFolderPath")
        result = KX::GetFolderPath(KX::FromUtf8(c.input));
    else if (function == "MakeValidFileName")
        result = KX::MakeValidFileName(KX::FromUtf8(c.input));
    EXPECT_EQ(KX::ToUtf8(result), c.expected) << function << "(" << c.input << ")";
}

// Several rows pin results that are easy to break by tidying up. GetFileExtension goes by the last
// dot of the whole path, so /a.b/file gives b/file, and without a usable dot it returns its input,
// so a non-empty result does not prove an extension. GetFileName accepts both slashes, but
// GetFolderPath splits at the forward slash alone. MakeValidFileName puts one underscore in place
// of each refused character, so the length stays the same.
INSTANTIATE_TEST_SUITE_P(Table, PathFunctions, ::testing::Values(
    PathCase{"GetFileExtension", "DotInAFolderName", "/a.b/file", "b/file"},
    PathCase{"GetFileExtension", "NoDotGivesThePath", "/dir/file", "/dir/file"},
    PathCase{"GetFileExtension", "AfterTheDot", "x.txt", "txt"},
    PathCase{"GetFileExtension", "TrailingDotGivesThePath", "name.", "name."},
    PathCase{"RemoveFileExtension", "LeadingDotIsNoExtension", ".profile", ".profile"},
    PathCase{"RemoveFileExtension", "OnlyTheLastExtension", "a.tar.gz", "a.tar"},
    PathCase{"RemoveFileExtension", "NoExtension", "plain", "plain"},
    PathCase{"GetFileName", "TrailingSlashGivesThePath", "/dir/", "/dir/"},
    PathCase{"GetFileName", "AfterEitherSeparator", "a/b\\c", "c"},
    PathCase{"GetFileName", "NoFolder", "name", "name"},
    PathCase{"GetFolderPath", "BackslashIsNoSeparator", "a\\b", "a\\b"},
    PathCase{"GetFolderPath", "BeforeTheLastSlash", "a/b/c.txt", "a/b"},
    PathCase{"GetFolderPath", "NoFolderGivesThePath", "c.txt", "c.txt"},
    PathCase{"GetFolderPath", "AFileAtTheRootIsInTheRoot", "/c.txt", "/"},
    PathCase{"MakeValidFileName", "SlashAndColon", "Varn/Zuvav: Brevandel", "Varn_Zuvav_ Brevandel"},
    PathCase{"MakeValidFileName", "EveryRefusedCharacter", "\\/:*?\"<>|&;,^()x", "_______________x"}));

// The extension must be the end of the last path part, with its dot and in the same letter case:
// /d/syx lacks the dot, and in /d.syx/a the match sits in a folder name.
TEST(PathFunctions, HasFileExtensionComparesExactlyWithLetterCase)
{
    const struct {
        const char* path;
        bool has;
    } cases[] = {
        {"/d/a.syx", true},  {"/d/a.SYX", false},  {"/d/a.SyX", false}, {"/d/A.syx", true},  {"/d/syx", false},
        {"/d.syx/a", false}, {"/d/a.syx.txt", false}, {"/d/a.", false}, {"/d/a.sy", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KX::HasFileExtension(KX::FromUtf8(c.path), WideString(u"syx")), c.has) << c.path;
    // An empty extension matches nothing, not even a path that ends in a dot.
    EXPECT_FALSE(KX::HasFileExtension(KX::FromUtf8("/d/a."), WideString()));
}

TEST(File, OpensOnceAndKeepsTheFirstPath)
{
    KXTest::TempFolder temp;
    KX::File file;
    // Folder and name are passed apart and joined by Open, as the path on the next line shows.
    EXPECT_EQ(file.Open(KX::FromUtf8(temp.Path().string()), KX::FromUtf8("y.txt"), KX::kFileReadWriteCreate), KX::S_OK);
    EXPECT_EQ(KX::ToUtf8(file.GetPath()), temp / "y.txt");
    // A second Open on an open file is not an error: it answers S_FALSE, and the object stays with
    // its first file.
    EXPECT_EQ(file.Open(KX::FromUtf8(temp / "other"), WideString(), KX::kFileReadWriteCreate), KX::S_FALSE);
    EXPECT_EQ(KX::ToUtf8(file.GetPath()), temp / "y.txt");
}

TEST(File, RefusesMissingFilesAndEmptyPaths)
{
    KXTest::TempFolder temp;
    KX::File file;
    // Without the create flag a missing file gives a result code, while the empty path below
    // throws.
    EXPECT_EQ(file.Open(KX::FromUtf8(temp / "missing"), WideString(), KX::kFileRead), KX::E_FAIL);
    EXPECT_FALSE(file.IsOpen());
    const std::string text = ErrorText([&] { file.Open(WideString(), WideString(), KX::kFileRead); });
    // rfind with position 0 is a starts-with test. It stops before the line number, so moving code
    // in the source does not break it.
    EXPECT_EQ(text.rfind("Runtime Error : invalid pathname : KX::File::Open : "
                         "ZirazoEditor/KXFramework/Utilities/Storage/KXFile : Line ", 0), 0u) << text;
}

TEST(File, ReadsToTheEndAndRefusesWritesWhenReadOnly)
{
    KXTest::TempFolder temp;
    temp.WriteFile("ten", "0123456789");
    KX::File file(KX::FromUtf8(temp / "ten"), WideString(), KX::kFileRead);
    char buffer[100];
    // Asking for more than the file holds is allowed; the result is the number of bytes read, here
    // 10 of 100.
    EXPECT_EQ(file.Read(buffer, 100, 0), 10);
    // Offset -1 means the current position. The first read left it at the end, so 0 bytes remain.
    EXPECT_EQ(file.Read(buffer, 100, -1), 0);
    EXPECT_EQ(file.GetLength(), 10u);
    const std::string text = ErrorText([&] { file.Write("x", 1, 0); });
    EXPECT_EQ(text.rfind("Runtime Error : file is read only : KX::File::Write : ", 0), 0u) << text;
    // The refused write must also have left the content alone.
    EXPECT_EQ(KXTest::TempFolder::ReadFile(temp / "ten"), "0123456789");
}

TEST(File, WritesAtOffsetsAndTruncates)
{
    KXTest::TempFolder temp;
    {
        // The inner scope closes the file before its content is read back below.
        KX::File file(KX::FromUtf8(temp / "f"), WideString(), KX::kFileReadWriteCreate);
        EXPECT_EQ(file.Write("abcdef", 6, -1), 6);
        // Offset 1 overwrites in place: abcdef becomes aXYdef, and cutting to 4 bytes leaves aXYd.
        EXPECT_EQ(file.Write("XY", 2, 1), 2);
        EXPECT_EQ(file.Trunc(4), KX::S_OK);
        // Origin 2 counts from the end of the file, so seeking by 0 returns the new length.
        EXPECT_EQ(file.Seek(0, 2), 4);
    }
    EXPECT_EQ(KXTest::TempFolder::ReadFile(temp / "f"), "aXYd");
}

TEST(File, DeleteOnCloseRemovesTheFile)
{
    KXTest::TempFolder temp;
    {
        KX::File file(KX::FromUtf8(temp / "scratch"), WideString(), KX::kFileReadWriteCreate | KX::kFileDeleteOnClose);
        // Has to stop the test on failure: a file that was never created would also pass the check
        // for its absence.
        ASSERT_TRUE(file.IsOpen());
    }
    EXPECT_FALSE(std::filesystem::exists(temp / "scratch"));
}

TEST(Folders, CreateFolderPathMakesTheMissingPart)
{
    KXTest::TempFolder temp;
    const WideString deep = KX::FromUtf8(temp / "a/b/c");
    // One call makes all three levels, a, a/b and a/b/c.
    EXPECT_EQ(KX::CreateFolderPath(deep), KX::S_OK);
    EXPECT_TRUE(KX::FolderExists(deep));
    EXPECT_TRUE(KX::FolderExists(KX::FromUtf8(temp / "a/b/")));
    // A folder that is already there counts as success with nothing done, so the answer is
    // S_FALSE. A regular file in its place, tested below, is a failure.
    EXPECT_EQ(KX::CreateFolderPath(deep), KX::S_FALSE);
    temp.WriteFile("file", "x");
    EXPECT_EQ(KX::CreateFolderPath(KX::FromUtf8(temp / "file")), KX::E_FAIL);
    EXPECT_TRUE(KX::FolderExists(KX::FromUtf8("/")));
}

TEST(Folders, ListFilesAndSubfolders)
{
    KXTest::TempFolder temp;
    temp.WriteFile("one.txt", "1");
    temp.WriteFile(".hidden", "2");
    temp.WriteFile("two.bin", "3");
    temp.WriteFile("sub/inner.txt", "4");
    std::filesystem::create_directories(temp.Path() / ".dot");
    KX::Array<WideString> files;
    // Counts one.txt, .hidden and two.bin: hidden files are included, but sub/inner.txt is not,
    // since the listing does not descend.
    EXPECT_EQ(KX::GetFolderContents(KX::FromUtf8(temp.Path().string()), KX::FromUtf8("*.*"), files), 3);
    EXPECT_EQ(KX::GetFolderContents(KX::FromUtf8(temp.Path().string()), KX::FromUtf8("*.txt"), files), 1);
    EXPECT_EQ(KX::ToUtf8(*files.GetAt(0)), temp / "one.txt");
    KX::Array<WideString> folders;
    // Unlike the file listing, this one leaves out names that start with a dot, so .dot is not
    // counted. The slash at the end of the input must not be doubled in the paths returned.
    EXPECT_EQ(KX::GetSubfolders(KX::FromUtf8(temp.Path().string() + "/"), folders), 1);
    EXPECT_EQ(KX::ToUtf8(*folders.GetAt(0)), temp / "sub");
    // The two listings report a missing folder with different codes, so a caller cannot test both
    // in the same way.
    EXPECT_EQ(KX::GetFolderContents(KX::FromUtf8(temp / "none"), KX::FromUtf8("*.*"), files), KX::E_NOTIMPL);
    EXPECT_EQ(KX::GetSubfolders(KX::FromUtf8(temp / "none"), folders), KX::E_INVALIDARG);
}

TEST(Folders, DeleteFolderNeverFollowsALinkOutOfIt)
{
    KXTest::TempFolder outside;
    outside.WriteFile("keep.txt", "precious");
    KXTest::TempFolder temp;
    temp.WriteFile("tree/a/b.txt", "x");
    temp.WriteFile("tree/.hidden", "y");
    // The link sits inside the tree but points to another folder. Deletion must remove the link
    // itself; descending through it would destroy keep.txt.
    std::filesystem::create_directory_symlink(outside.Path(), temp.Path() / "tree/a/link");
    EXPECT_EQ(KX::DeleteFolder(KX::FromUtf8(temp / "tree")), KX::S_OK);
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "tree"));
    EXPECT_EQ(KXTest::TempFolder::ReadFile(outside / "keep.txt"), "precious");
    // The tree is gone by now, and deleting a missing folder is a failure, not a success with
    // nothing to do.
    EXPECT_EQ(KX::DeleteFolder(KX::FromUtf8(temp / "tree")), KX::E_FAIL);
}

TEST(Files, CopyRemoveAndModificationTime)
{
    KXTest::TempFolder temp;
    temp.WriteFile("src", "content");
    // Longer than the source on purpose: a copy that did not shorten the target would leave the
    // tail of the old text behind.
    temp.WriteFile("dst", "a much longer old content");
    // The last argument permits replacing an existing target; with false the copy is refused.
    EXPECT_EQ(KX::CopyFileTo(KX::FromUtf8(temp / "src"), KX::FromUtf8(temp / "dst"), false), KX::E_FAIL);
    EXPECT_EQ(KX::CopyFileTo(KX::FromUtf8(temp / "src"), KX::FromUtf8(temp / "dst"), true), KX::S_OK);
    EXPECT_EQ(KXTest::TempFolder::ReadFile(temp / "dst"), "content");
    KX::FileDateTime time;
    EXPECT_EQ(KX::GetFileModificationTime(KX::FromUtf8(temp / "dst"), time), KX::S_OK);
    // The year is the full number. A count from 1900, as in the C tm structure, would fail here.
    EXPECT_GE(time.year, 2024);
    EXPECT_EQ(KX::GetFileModificationTime(KX::FromUtf8(temp / "none"), time), KX::E_INVALIDARG);
    EXPECT_EQ(KX::RemoveFile(KX::FromUtf8(temp / "dst")), KX::S_OK);
    EXPECT_EQ(KX::RemoveFile(KX::FromUtf8(temp / "dst")), KX::E_FAIL);
}
