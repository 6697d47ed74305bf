#include "Panel/Engine/Librarian/PackDescriptor.h"
#include "Panel/Engine/Librarian/PackSlots.h"

#include "tests/ZirazoEditor/Panel/Engine/Librarian/PackTestSupport.h"

using namespace KX;
using namespace KXTest;

TEST(PackDescriptor, HoldsExactly256Names)
{
    WideStringArray names = PackNames({"A", "B"});
    EXPECT_TRUE(LPackDescriptor::Create(u"Ann", names));
    names.Add(u"C");
    EXPECT_FALSE(LPackDescriptor::Create(u"Ann", names));
    EXPECT_FALSE(LPackDescriptor::Create(u"Ann", WideStringArray()));
}

TEST(PackDescriptor, NameKStandsInBankKDiv16SlotKMod16)
{
    WideStringArray names;
    for (uint32_t k = 0; k < kPackZirazoCount; ++k)
        names.Add(WideString::FromInt(static_cast<int32_t>(k)));
    const RCPtr<LPackDescriptor> pack = LPackDescriptor::Create(u"Ann", names);
    EXPECT_EQ(Narrow(pack->GetZirazoName(0, 15)), "15");
    EXPECT_EQ(Narrow(pack->GetZirazoName(1, 0)), "16");
    EXPECT_EQ(Narrow(pack->GetZirazoName(15, 15)), "255");
}

TEST(PackDescriptor, VariantFormRoundTrips)
{
    const RCPtr<LPackDescriptor> pack = LPackDescriptor::Create(u"Zoë", PackNames({"Bass 1", "Pad ö"}));
    VariantFast value;
    ASSERT_EQ(pack->ToVariant(value), S_OK);
    ASSERT_TRUE(value.IsArray());
    ASSERT_EQ(value.GetElementCount(), 3u);
    EXPECT_EQ(value.GetElement(0).GetType(), VariantUInt32);
    EXPECT_EQ(value.GetElement(0).GetUInt32(), 0u);
    EXPECT_STREQ(value.GetElement(1).GetStringA(), "Zo\xc3\xab");
    EXPECT_EQ(value.GetElement(2).GetElementCount(), 256u);
    const RCPtr<LPackDescriptor> back = LPackDescriptor::FromVariant(value);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->IsEqual(*pack));
    EXPECT_EQ(Narrow(back->GetZirazoName(0, 1)), "Pad \xc3\xb6");
}

TEST(PackDescriptor, FromVariantRefusesOtherShapes)
{
    VariantFast text;
    text.Set("x");
    VariantFast two[2] = {text, text};
    VariantFast shortList[3];
    shortList[0].Set(uint32_t{0});
    shortList[1] = text;
    shortList[2].SetArray(two, 2);
    for (const VariantFast& value : {text, VariantFast(two, 2), VariantFast(shortList, 3)})
        EXPECT_FALSE(LPackDescriptor::FromVariant(value));
}

TEST(PackDescriptor, EqualityIgnoresTheAuthorsLetterCaseOnly)
{
    const RCPtr<LPackDescriptor> pack = LPackDescriptor::Create(u"Ann", PackNames({"Bass", "Pad"}));
    EXPECT_TRUE(LPackDescriptor::Create(u"ANN", PackNames({"Bass", "Pad"}))->IsEqual(*pack));
    EXPECT_FALSE(LPackDescriptor::Create(u"Ann", PackNames({"Bass", "pad"}))->IsEqual(*pack));
    EXPECT_FALSE(LPackDescriptor::Create(u"Bob", PackNames({"Bass", "Pad"}))->IsEqual(*pack));
    EXPECT_TRUE(pack->Clone()->IsEqual(*pack));
}

// The slot rules the stored packs and the pack on show share.
TEST(PackSlots, WhereASlotStandsAsTheGridCountsIt)
{
    const struct {
        uint32_t slot;
        const char* text;
    } cases[] = {{0, "Bank 1 Slot 1"}, {15, "Bank 1 Slot 16"}, {16, "Bank 2 Slot 1"}, {255, "Bank 16 Slot 16"}};
    for (const auto& c : cases)
        EXPECT_EQ(Narrow(PackSlots::DescribeSlot(c.slot)), c.text) << c.slot;
}

TEST(PackSlots, MissingSlotsAreListedUpToALimitThenCounted)
{
    const std::vector<MissingPackSlot> three = {{2, u"Tuba"}, {17, u""}, {255, u"Horn"}};
    EXPECT_EQ(Narrow(PackSlots::DescribeMissing(three)), "\nBank 1 Slot 3: Tuba\nBank 2 Slot 2: (no name)\nBank 16 Slot 16: Horn");
    EXPECT_EQ(Narrow(PackSlots::DescribeMissing(three, 1)), "\nBank 1 Slot 3: Tuba\nand 2 more");
    EXPECT_EQ(Narrow(PackSlots::DescribeMissing({})), "");
}

TEST(PackSlots, ARenameTakesOnlyTheExactName)
{
    WideStringArray names = PackNames({"Tuba", "tuba", "Tuba Solo", "Horn"});
    EXPECT_TRUE(PackSlots::RenameZirazo(names, u"Tuba", u"Herald"));
    EXPECT_EQ(Narrow(*names.GetAt(0)), "Herald");
    EXPECT_EQ(Narrow(*names.GetAt(1)), "tuba") << "another letter case is another name here";
    EXPECT_EQ(Narrow(*names.GetAt(2)), "Tuba Solo");
    EXPECT_EQ(Narrow(*names.GetAt(4)), "Herald");
    EXPECT_FALSE(PackSlots::RenameZirazo(names, u"Tuba", u"Herald")) << "nothing left to rename";
}
