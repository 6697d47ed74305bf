// What the preset browser lists: search, favourites, tags (any checked one) and missing files, in
// library order, with the tags' text.
#include "Panel/UI/Librarian/ZirazoBrowserFilter.h"

#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"

#include "tests/ZirazoEditor/Panel/UI/LibrarianPanelsTestSupport.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace KX::Testing {
namespace {

// Numbers go in as they come: the text cases below pass 0 and even the same number twice, and each
// still takes a place in the joined text.
ZirazoTags TagsOf(std::initializer_list<uint8_t> numbers)
{
    ZirazoTags tags;
    for (uint8_t number : numbers)
        tags.Add(number);
    return tags;
}

// Builds on the library of the base fixture, which already holds Bass and Keys, so the tests can
// filter entries that differ in name, tags and favourite flag.
class LibrarianBrowserFilterTest : public LibrarianPanelsTest {
protected:
    LibrarianBrowserFilterTest()
    {
        // Both presets must be in the library before Describe looks them up by name. They go in
        // after Bass and Keys, and the lists expected below rely on that order.
        AddPreset("CLASSIC BASS");
        AddPreset("Warm Pad");
        Describe(u"CLASSIC BASS", TagsOf({2}), true);
        Describe(u"Warm Pad", TagsOf({10, 3}), false);
        Describe(u"Keys", TagsOf({9}), true);
    }
    // Replaces an entry's descriptor but hands its file path on, so the entry still points at its
    // preset file. It returns void because ASSERT_GE needs that. A failed assertion leaves only
    // this helper, not the constructor calling it.
    void Describe(const char16_t* name, const ZirazoTags& tags, bool favourite)
    {
        // The name has to exist: Find gives -1 for a missing one, which the cast would turn into
        // 4294967295.
        const auto entry = library->GetAt(uint32_t(Find(name)));
        ASSERT_GE(library->ModifyEntry(name, LZirazoDescriptor::Create(entry->GetDescriptor()->GetFilePath(), u"Ann",
                                                                         u"", tags, favourite)),
                  0);
    }
    // Filters the library afresh on every call, so a test can delete files between two calls and
    // see the difference. The names keep the order in which the filter returned the entries.
    std::vector<std::string> Listed(const ZirazoBrowserFilter& filter) const
    {
        std::vector<std::string> names;
        for (const auto& entry : FilterZirazoEntries(*library, filter))
            names.push_back(Narrow(entry->GetName()));
        return names;
    }
    // Only the user presets: the factory ones are tagged too, so the tests look past them.
    static std::vector<std::string> UserOnes(std::vector<std::string> names)
    {
        // Erasing keeps the remaining names in their order, so comparing the result with a list
        // also checks library order.
        std::erase_if(names, [](const std::string& name) {
            return name != "Bass" && name != "Keys" && name != "CLASSIC BASS" && name != "Warm Pad";
        });
        return names;
    }
};

// A number without a name still gets its comma: 0, 0, 10 gives two empty names and then Pads,
// hence ",,Pads". An empty set gives an empty text.
TEST(ZirazoTagText, NamesJoinedByCommas)
{
    const struct {
        ZirazoTags tags;
        const char* text;
    } cases[] = {
        {TagsOf({3, 10}), "Modern Bass,Pads"}, {TagsOf({10}), "Pads"}, {TagsOf({0, 0, 10}), ",,Pads"},
        {TagsOf({}), ""},                      {TagsOf({24}), "User 8"}, {TagsOf({3, 25, 10}), "Modern Bass,,"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Narrow(ZirazoTagText(c.tags)), c.text);
}

TEST_F(LibrarianBrowserFilterTest, SearchFavouritesAndTags)
{
    ZirazoBrowserFilter filter;
    // A default filter holds nothing back: the 26 entries of the base library and the two added by
    // this fixture make 28.
    EXPECT_EQ(UserOnes(Listed(filter)), (std::vector<std::string>{"Bass", "Keys", "CLASSIC BASS", "Warm Pad"}));
    EXPECT_EQ(Listed(filter).size(), 28u);

    // Letter case does not matter, and only names count here: Warm Pad carries tag 3, whose text
    // is "Modern Bass", and yet it is not found.
    filter.search = u"bass";
    EXPECT_EQ(Listed(filter), (std::vector<std::string>{"Bass", "CLASSIC BASS"}));
    // The conditions add up. The search is still "bass", and of its two hits only CLASSIC BASS was
    // described as a favourite.
    filter.favouritesOnly = true;
    EXPECT_EQ(Listed(filter), (std::vector<std::string>{"CLASSIC BASS"}));

    // Clears the search and the favourites flag, which would otherwise narrow the tag checks
    // below.
    filter = {};
    // Tag numbers start at 1 and the array at 0, so tag 9 sits at index 8.
    filter.tags[9 - 1] = true;  // Keys
    filter.tags[10 - 1] = true; // Pads
    EXPECT_EQ(UserOnes(Listed(filter)), (std::vector<std::string>{"Keys", "Warm Pad"})) << "either tag suffices";
    // The two tags stay checked, so an entry needs one of them and the searched text as well.
    // "ARM" is found inside "Warm Pad", while Keys passes the tags but not the search.
    filter.search = u"ARM";
    EXPECT_EQ(Listed(filter), (std::vector<std::string>{"Warm Pad"}));
    filter.search = u"zzz";
    EXPECT_TRUE(Listed(filter).empty());
}

TEST_F(LibrarianBrowserFilterTest, EntriesWithoutTheirFileAreNeverListed)
{
    // Only the file goes; the library is not told, so its entry for Keys is still there when the
    // filter runs.
    std::filesystem::remove(PresetPath("Keys"));
    ZirazoBrowserFilter filter;
    const std::vector<std::string> listed = Listed(filter);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "Keys"), 0);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "Warm Pad"), 1);
}

// Many files of one folder (256 or more) are looked up in one read of the folder, few one by one; either way
// each answer is FileExists's: links followed, folders, fifos, missing and odd names included.
TEST(ZirazoFilesExist, AgreesWithEachFileAlone)
{
    namespace fs = std::filesystem;
    const KXTest::TempFolder folder;
    const fs::path root = folder.Path();
    fs::create_directories(root / "many" / "sub");
    fs::create_directories(root / "few");
    std::vector<WideString> paths;
    const auto add = [&](const fs::path& path) { paths.push_back(Wide(path.string())); };
    // 300 paths in one folder are above the limit of 256, so this folder takes the way of the
    // single read.
    for (int i = 0; i < 300; ++i) {
        const fs::path file = root / "many" / ("Preset " + std::to_string(i) + ".varnbrevandel");
        // Leaves out 3, 10, 17 and so on up to 297, which is 43 files, so 257 of the 300 exist.
        // The missing ones are still asked for.
        if (i % 7 != 3)
            std::ofstream(file.string()).put('x');
        add(file);
    }
    std::ofstream((root / "many" / "sub" / "inner").string()).put('x');
    std::ofstream((root / "few" / "alone").string()).put('x');
    fs::create_directory(root / "many" / "a folder");
    // Preset 0 was written, since 0 % 7 is not 3, so this link leads to a real file.
    fs::create_symlink(root / "many" / "Preset 0.varnbrevandel", root / "many" / "link to a file");
    fs::create_symlink(root / "many" / "gone", root / "many" / "dangling link");
    fs::create_directory_symlink(root / "many" / "sub", root / "many" / "link to a folder");
    // Opening a fifo for reading waits for a writer, and there is none here, so its existence has
    // to be found without such an open.
    ASSERT_EQ(::mkfifo((root / "many" / "fifo").c_str(), 0600), 0);
    // Of these only the link to a file, the fifo and sub/inner count as existing. The empty name
    // and "." both lead to the folder itself, and a folder is not a file. The name with the
    // upper-case extension differs from the written Preset 1, which takes a file system that tells
    // letter case apart.
    for (const char* name : {"a folder", "link to a file", "dangling link", "link to a folder", "fifo", "sub/inner",
                             "sub/none", "Preset 1.VARNBREVANDEL", "", "."})
        add(root / "many" / name);
    add(root / "many" / "Preset 1.varnbrevandel"); // twice
    // Two paths in this folder stay far below the limit, so they take the one-by-one way in the
    // same call.
    add(root / "few" / "alone");
    add(root / "few" / "none");
    add(root / "no folder" / "x");

    const std::vector<bool> exist = ZirazoFilesExist(paths);
    // Has to hold before the loop, which uses one index for both vectors.
    ASSERT_EQ(exist.size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(exist[i], FileExists(paths[i])) << Narrow(paths[i]);
    // Comparing with FileExists alone would pass if both were wrong in the same way, so the total
    // of 262 is fixed as well.
    EXPECT_EQ(std::count(exist.begin(), exist.end(), true), 257 + 3 + 1 + 1) << "257 presets, a link, the fifo, the inner file, one twice, the lone one";
    EXPECT_TRUE(ZirazoFilesExist({}).empty());
}

TEST_F(LibrarianBrowserFilterTest, InALargeLibraryAFileGoneBetweenWalksIsLeftOut)
{
    // Enough presets in the library's folder for the folder to be read at once.
    WideStringArray names, paths;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "Many " + std::to_string(i);
        names.Add(Wide(name));
        paths.Add(Wide(WritePresetFile("in/" + name + ".varnbrevandel")));
    }
    std::vector<int32_t> results;
    ASSERT_EQ(library->ImportZirazoFiles(names, paths, results), S_OK);
    ZirazoBrowserFilter filter;
    // This first walk sees all the files present. An answer kept from it would be out of date once
    // the two files below are removed.
    EXPECT_EQ(Listed(filter).size(), library->GetCount());
    std::filesystem::remove(PresetPath("Many 17"));
    std::filesystem::remove(PresetPath("Keys"));
    const std::vector<std::string> listed = Listed(filter);
    // The library still counts the two entries whose files are gone, so the list is shorter by
    // exactly 2.
    EXPECT_EQ(listed.size(), library->GetCount() - 2);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "Many 17"), 0);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "Keys"), 0);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "Many 18"), 1);
    // Library order, and the same entries as each one's own test.
    std::vector<std::string> alone;
    // Asks about each entry by itself in index order. An equal list shows that the bulk lookup
    // changes neither which entries pass nor their order.
    for (uint32_t i = 0; i < library->GetCount(); ++i)
        if (PassesZirazoBrowserFilter(*library->GetAt(i), filter, WideString()))
            alone.push_back(Narrow(library->GetAt(i)->GetName()));
    EXPECT_EQ(listed, alone);
}

} // namespace
} // namespace KX::Testing
