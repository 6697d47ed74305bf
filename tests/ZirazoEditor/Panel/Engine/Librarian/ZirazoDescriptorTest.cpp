/*
 * Pins down how a preset descriptor treats its path, compares itself, turns into a variant and
 * back, and is filled from preset values. The descriptors are built through Make, whose defaults
 * let a test name only the fields it cares about. The last test covers the free readers that take
 * author, notes and tags out of a value array.
 */
#include "Panel/Engine/Librarian/ZirazoDescriptor.h"

#include "tests/ZirazoEditor/Panel/Engine/Librarian/LibraryTestSupport.h"

using namespace KX;
using namespace KXTest;

namespace {

ZirazoTags TagsOf(std::initializer_list<uint8_t> bytes)
{
    ZirazoTags tags;
    for (uint8_t b : bytes)
        tags.Add(b);
    return tags;
}

RCPtr<LZirazoDescriptor> Make(const char* path, const char* author = "A", const char* notes = "N",
                              std::initializer_list<uint8_t> tags = {}, bool favourite = false)
{
    return LZirazoDescriptor::Create(Wide(path), Wide(author), Wide(notes), TagsOf(tags), favourite);
}

using ZirazoDescriptorTest = LibraryFolderTest;

} // namespace

TEST_F(ZirazoDescriptorTest, PathIsRerootedIntoThePresetsFolder)
{
    // Only the file name survives, whether the folders are split by backslashes or slashes.
    EXPECT_EQ(Narrow(Make("D:\\Some\\Where\\Bass.varnbrevandel")->GetFilePath()), m_presets + "/Bass.varnbrevandel");
    EXPECT_EQ(Narrow(Make("/elsewhere/Lead.varnbrevandel")->GetFilePath()), m_presets + "/Lead.varnbrevandel");
}

TEST_F(ZirazoDescriptorTest, Equality)
{
    const auto base = Make("x/Bass.varnbrevandel", "Ann", "warm", {3, 7});
    // Folder, letter case and the favourite flag do not count towards equality, but the order of
    // the tags does: {3, 7} differs from {7, 3}.
    EXPECT_TRUE(base->IsEqual(*Make("y/BASS.varnbrevandel", "ANN", "Warm", {3, 7}, true)));
    EXPECT_FALSE(base->IsEqual(*Make("x/Bass.varnbrevandel", "Ann", "warm", {7, 3})));
    EXPECT_FALSE(base->IsEqual(*Make("x/Bass.varnbrevandel", "Ann", "warm", {3})));
    EXPECT_FALSE(base->IsEqual(*Make("x/Bass.varnbrevandel", "Bob", "warm", {3, 7})));
    EXPECT_FALSE(base->IsEqual(*Make("x/Lead.varnbrevandel", "Ann", "warm", {3, 7})));
}

TEST_F(ZirazoDescriptorTest, VariantFormRoundTrips)
{
    const auto original = Make("x/Bass.varnbrevandel", "Ann", "warm pad", {3, 7}, true);
    VariantFast form;
    original->ToVariant(form);
    ASSERT_EQ(form.GetElementCount(), 6u);
    EXPECT_EQ(form.GetElement(0).GetType(), VariantUInt32);
    EXPECT_EQ(form.GetElement(4).GetElement(1).GetType(), VariantUInt8);
    EXPECT_EQ(form.GetElement(5).GetType(), VariantBool);
    const auto back = LZirazoDescriptor::FromVariant(form);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->IsEqual(*original));
    // IsEqual ignores the favourite flag, so it needs its own check.
    EXPECT_TRUE(back->IsFavourite());

    // Despite its name this array has six elements, the length FromVariant needs; element 4 holds
    // five tags, of which three are kept. Passing only its first five elements is refused, as is a
    // variant that is no array.
    VariantFast five[6];
    const VariantFast tags[] = {ByteValue(1), ByteValue(2), ByteValue(3), ByteValue(4), ByteValue(5)};
    five[4].SetArray(tags, 5);
    VariantFast stored;
    stored.SetArray(five, 6);
    EXPECT_EQ(LZirazoDescriptor::FromVariant(stored)->GetTags().GetCount(), 3u);
    EXPECT_FALSE(LZirazoDescriptor::FromVariant(VariantFast(five, 5)));
    EXPECT_FALSE(LZirazoDescriptor::FromVariant(VariantFast(1)));
}

TEST_F(ZirazoDescriptorTest, ReadersOfPresetValues)
{
    // Tag values of 0 mean no tag, so 0, 7, 0 gives the single tag 7, and the 9 already in the
    // output is replaced.
    ValueArray values = MakePreset("P", "Ann", "soft", 0, 7, 0);
    ZirazoTags tags = TagsOf({9});
    ASSERT_EQ(ReadZirazoTags(values, tags), S_OK);
    ASSERT_EQ(tags.GetCount(), 1u);
    EXPECT_EQ(*tags.GetAt(0), 7);
    WideString author, notes;
    EXPECT_EQ(ReadZirazoAuthor(values, author), S_OK);
    EXPECT_EQ(ReadZirazoNotes(values, notes), S_OK);
    EXPECT_EQ(Narrow(author), "Ann");
    EXPECT_EQ(Narrow(notes), "soft");

    // A record of the wrong type counts as an empty author, while a missing record, as in the last
    // check, is an error.
    values.GetAt(kZirazoAuthorId)->m_value.Set(true);
    EXPECT_EQ(ReadZirazoAuthor(values, author), S_OK);
    EXPECT_TRUE(author.IsEmpty());

    // With the third tag record missing the read fails as a whole and leaves the caller's 9 in
    // place.
    ValueArray noTag3;
    noTag3.Add({kZirazoFirstTagId, VariantFast(), ByteValue(4)});
    noTag3.Add({kZirazoFirstTagId + 1, VariantFast(), ByteValue(4)});
    tags = TagsOf({9});
    EXPECT_EQ(ReadZirazoTags(noTag3, tags), E_INVALIDARG);
    EXPECT_EQ(*tags.GetAt(0), 9);
    EXPECT_EQ(ReadZirazoAuthor(ValueArray(), author), E_INVALIDARG);
}
