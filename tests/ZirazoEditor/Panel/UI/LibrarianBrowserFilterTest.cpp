// What the preset browser lists: search, favourites, tags (any checked one) and missing files, in
// library order, with the tags' text.
#include "Panel/UI/Librarian/ZirazoBrowserFilter.h"

#include "tests/ZirazoEditor/Panel/UI/LibrarianPanelsTestSupport.h"

#include <filesystem>

namespace KX::Testing {
namespace {

ZirazoTags TagsOf(std::initializer_list<uint8_t> numbers)
{
    ZirazoTags tags;
    for (uint8_t number : numbers)
        tags.Add(number);
    return tags;
}

class LibrarianBrowserFilterTest : public LibrarianPanelsTest {
protected:
    LibrarianBrowserFilterTest()
    {
        AddPreset("CLASSIC BASS");
        AddPreset("Warm Pad");
        Describe(u"CLASSIC BASS", TagsOf({2}), true);
        Describe(u"Warm Pad", TagsOf({10, 3}), false);
        Describe(u"Keys", TagsOf({9}), true);
    }
    void Describe(const char16_t* name, const ZirazoTags& tags, bool favourite)
    {
        const auto entry = library->GetAt(uint32_t(Find(name)));
        ASSERT_GE(library->ModifyEntry(name, LZirazoDescriptor::Create(entry->GetDescriptor()->GetFilePath(), u"Ann",
                                                                         u"", tags, favourite)),
                  0);
    }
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
        std::erase_if(names, [](const std::string& name) {
            return name != "Bass" && name != "Keys" && name != "CLASSIC BASS" && name != "Warm Pad";
        });
        return names;
    }
};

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
    EXPECT_EQ(UserOnes(Listed(filter)), (std::vector<std::string>{"Bass", "Keys", "CLASSIC BASS", "Warm Pad"}));
    EXPECT_EQ(Listed(filter).size(), 28u);

    filter.search = u"bass";
    EXPECT_EQ(Listed(filter), (std::vector<std::string>{"Bass", "CLASSIC BASS"}));
    filter.favouritesOnly = true;
    EXPECT_EQ(Listed(filter), (std::vector<std::string>{"CLASSIC BASS"}));

    filter = {};
    filter.tags[9 - 1] = true;  // Keys
    filter.tags[10 - 1] = true; // Pads
    EXPECT_EQ(UserOnes(Listed(filter)), (std::vector<std::string>{"Keys", "Warm Pad"})) << "either tag suffices";
    filter.search = u"ARM";
    EXPECT_EQ(Listed(filter), (std::vector<std::string>{"Warm Pad"}));
    filter.search = u"zzz";
    EXPECT_TRUE(Listed(filter).empty());
}

TEST_F(LibrarianBrowserFilterTest, EntriesWithoutTheirFileAreNeverListed)
{
    std::filesystem::remove(PresetPath("Keys"));
    ZirazoBrowserFilter filter;
    const std::vector<std::string> listed = Listed(filter);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "Keys"), 0);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "Warm Pad"), 1);
}

} // namespace
} // namespace KX::Testing
