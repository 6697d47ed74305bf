// Skin file lookup over folders of empty skin files: scores, prefixes and letter case, names that
// do not parse, and the application folder before the shared one.

#include "KXFramework/SkinEditor/SkinFileLookup.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "SkinEditorTestSupport.h"

namespace KX {
namespace {
using namespace Testing;

class SkinFileLookupTest : public SkinFolderTest {
protected:
    // Writes the files empty, since these tests depend on names and folders alone, and puts them
    // in the Knobs subfolder that the lookups ask for.
    void Files(const std::string& folderName, std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            folder.WriteFile(folderName + "/Knobs/" + name, "");
    }
    // The file name found for the skin and tags, or "" for none.
    std::string Find(const char16_t* skin, const std::vector<const char16_t*>& tags)
    {
        // The list is built afresh for each call because the lookup takes out empty tags in place.
        StringArrayT<char16_t, char> list;
        for (const char16_t* tag : tags)
            list.Add(WideString(tag));
        const WideString path = SkinUtils::FindControlSkinFile(WideString(u"Knobs"), WideString(skin), list);
        return path.IsEmpty() ? std::string() : Narrow(GetFileName(path));
    }
};

// With Wide and Gloss wanted, the file carrying both beats those carrying one. An empty tag counts
// for nothing, letter case is ignored, and an unmatched tag such as Dark falls back to the plain
// Knob.skn. Knobby, Knob-- and --Knob are there to be passed over.
TEST_F(SkinFileLookupTest, TheBestScoringVariantWins)
{
    Files("AppSkins", {"Knob.skn", "Knob--Gloss.skn", "Knob--Wide.skn", "Knob--Wide_Gloss.skn", "Knobby.skn",
                          "Knob--.skn", "--Knob.skn"});
    const std::pair<std::vector<const char16_t*>, const char*> cases[] = {
        {{u"Wide", u"Gloss"}, "Knob--Wide_Gloss.skn"},
        {{u"Gloss"}, "Knob--Gloss.skn"},
        {{u"gloss", u""}, "Knob--Gloss.skn"},
        {{}, "Knob.skn"},
        {{u"Dark"}, "Knob.skn"},
    };
    for (const auto& [tags, expected] : cases)
        EXPECT_EQ(Find(u"Knob", tags), expected);
}

// Each file matches exactly one wanted tag, so the order of the tags decides: the one listed first
// weighs more.
TEST_F(SkinFileLookupTest, HigherTagsOutweighLowerOnes)
{
    Files("AppSkins", {"Knob--Gloss.skn", "Knob--Wide.skn"});
    EXPECT_EQ(Find(u"Knob", {u"Wide", u"Gloss"}), "Knob--Wide.skn");
    EXPECT_EQ(Find(u"Knob", {u"Gloss", u"Wide"}), "Knob--Gloss.skn");
}

// Letter case is ignored in the skin name and tags but not in the extension: with no tags wanted,
// Knob.SKN is not taken, and neither is Knob--.skn, whose single tag is empty. A skin name that is
// empty or holds the "--" separator finds nothing.
TEST_F(SkinFileLookupTest, PrefixesLetterCaseAndBadNames)
{
    Files("AppSkins", {"KNOB--gloss.skn", "Knobby.skn", "Knob--.skn", "--Knob.skn", "Knob.SKN"});
    EXPECT_EQ(Find(u"Knob", {u"Gloss"}), "KNOB--gloss.skn");
    EXPECT_EQ(Find(u"Knob", {}), "");
    EXPECT_EQ(Find(u"Kn--ob", {u"Gloss"}), "");
    EXPECT_EQ(Find(u"", {}), "");
}

// Both folders hold a Gloss variant and neither has Wide, so the scores are equal and only the
// folder can decide.
TEST_F(SkinFileLookupTest, TheApplicationFolderWinsATie)
{
    Files("SharedComponents/Skins", {"Knob--Gloss.skn", "Knob.skn"});
    Files("AppSkins", {"Knob--Gloss.skn"});
    StringArrayT<char16_t, char> tags = Names({u"Gloss", u"Wide"});
    const WideString path = SkinUtils::FindControlSkinFile(WideString(u"Knobs"), WideString(u"Knob"), tags);
    EXPECT_NE(Narrow(path).find("/AppSkins/Knobs/Knob--Gloss.skn"), std::string::npos) << Narrow(path);
}

// The lookup changes the list it is given: three entries go in and only Gloss is left. Callers
// that need the original list must keep a copy.
TEST_F(SkinFileLookupTest, EmptyTagsLeaveTheCallersList)
{
    Files("AppSkins", {"Knob--Gloss.skn"});
    StringArrayT<char16_t, char> tags = Names({u"", u"Gloss", u""});
    SkinUtils::FindControlSkinFile(WideString(u"Knobs"), WideString(u"Knob"), tags);
    ASSERT_EQ(tags.GetCount(), 1u);
    EXPECT_EQ(*tags.GetAt(0), WideString(u"Gloss"));
}

TEST(ParseSkinFileNameTest, SplitsNameAndTags)
{
    struct Case {
        const char16_t* path;
        HRESULT result;
        const char* name;
        std::vector<std::string> tags;
    };
    // An underscore that opens a tag belongs to that tag. In A__B the first underscore ends A, and
    // the second starts the next tag, giving A and _B. Nothing after "--" still makes one tag, an
    // empty one.
    const Case cases[] = {
        {u"/x/Knob.skn", S_OK, "Knob", {}},
        {u"Knob--A_B.skn", S_OK, "Knob", {"A", "B"}},
        {u"Knob--.skn", S_OK, "Knob", {""}},
        {u"Knob--_A.skn", S_OK, "Knob", {"_A"}},
        {u"Knob--A__B.skn", S_OK, "Knob", {"A", "_B"}},
        {u"--Knob.skn", E_INVALIDARG, "", {}},
        {u".skn", E_INVALIDARG, "", {}},
        {u"Knob.lkd", E_INVALIDARG, "", {}},
    };
    for (const Case& c : cases) {
        // Both outputs start empty in each round, so the refused names show that a failed parse
        // puts nothing into them.
        WideString name;
        StringArrayT<char16_t, char> tags;
        EXPECT_EQ(SkinUtils::ParseSkinFileName(WideString(c.path), name, tags), c.result) << Narrow(WideString(c.path));
        EXPECT_EQ(Narrow(name), c.name);
        std::vector<std::string> got;
        for (uint32_t index = 0; index < tags.GetCount(); ++index)
            got.push_back(Narrow(*tags.GetAt(index)));
        EXPECT_EQ(got, c.tags) << Narrow(WideString(c.path));
    }
}

} // namespace
} // namespace KX
