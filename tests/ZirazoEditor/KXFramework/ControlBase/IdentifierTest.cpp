// Interned skin and control identifiers: one object per text, ordered by UTF-16 code unit, gone
// from the table with the last outside holder.

#include "KXFramework/ControlBase/Descriptors/ControlIdentifier.h"
#include "KXFramework/Utilities/Storage/InternTable.h"

#include <gtest/gtest.h>

namespace KX {
namespace {

// The position of the identifier of that text in the skin table, or -1.
int32_t SkinTablePosition(const WideString& text)
{
    // The position holds only until the table changes: interning or releasing an identifier can
    // shift the entries after it. Take positions to be compared once all identifiers involved are
    // held.
    const InternTable<LSkinIdentifier>& table = LSkinIdentifier::GetTable();
    for (uint32_t index = 0; index < table.GetCount(); ++index)
        if (table.Entry(index)->GetText() == text)
            return static_cast<int32_t>(index);
    return -1;
}

// Equality of two RCPtr values here means the same object, not equal text. The first pointer is
// held throughout, since an identifier without an outside holder would leave the table and the
// second request would make a new one.
TEST(Identifiers, OneObjectPerText)
{
    const RCPtr<LSkinIdentifier> first = LSkinIdentifier::Intern(WideString(u"Framework.Button"), WideString(u"Plain"));
    EXPECT_EQ(LSkinIdentifier::Intern(WideString(u"Framework.Button"), WideString(u"Plain")), first);
    EXPECT_EQ(first->GetText(), WideString(u"Framework.Button:Plain"));
    const RCPtr<LControlIdentifier> label = LControlIdentifier::Intern(WideString(u"Framework.Button"),
        WideString(u"Button.BorderedTabButton"), WideString(u"label"));
    EXPECT_EQ(label->ToString(), WideString(u"Framework.Button:Button.BorderedTabButton:label"));
    EXPECT_EQ(LControlIdentifier::Intern(WideString(u"Framework.Button"), WideString(u"Button.BorderedTabButton"),
                  WideString(u"label")), label);
}

// An empty class name is written as "-App-" in the text form, so the empty name and the literal
// "-App-" both give "-App-:ZirazoEditor" and thus one object.
TEST(Identifiers, EmptyAndAppClassNamesMeetInOneObject)
{
    const RCPtr<LSkinIdentifier> app = LSkinIdentifier::Intern(WideString(), WideString(u"ZirazoEditor"));
    EXPECT_EQ(app->GetText(), WideString(u"-App-:ZirazoEditor"));
    const RCPtr<LSkinIdentifier> named = LSkinIdentifier::Intern(WideString(u"-App-"), WideString(u"ZirazoEditor"));
    EXPECT_EQ(named, app);
    // The class name comes back empty even though this request spelled it "-App-".
    EXPECT_TRUE(named->GetClassName().IsEmpty());
    const RCPtr<LControlIdentifier> dialog
        = LControlIdentifier::Intern(WideString(), WideString(u"ZirazoEditor"), WideString(u"dialogAbout"));
    EXPECT_EQ(dialog->GetText(), WideString(u"-App-:ZirazoEditor:dialogAbout"));
    // The owner skin of a control identifier is itself interned, so it can be compared by pointer
    // with a skin identifier asked for directly.
    EXPECT_EQ(dialog->GetOwnerSkin(), app);
}

// The joined text is the key, not the pair. "A:B" with "C" and "A" with "B:C" both join to
// "A:B:C", so the second request gets the first object, and its class name stays "A:B". A caller
// can't count on reading back the pair it passed in.
TEST(Identifiers, PairsSharingATextFormShareTheFirstObject)
{
    const RCPtr<LSkinIdentifier> first = LSkinIdentifier::Intern(WideString(u"A:B"), WideString(u"C"));
    const RCPtr<LSkinIdentifier> second = LSkinIdentifier::Intern(WideString(u"A"), WideString(u"B:C"));
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->GetClassName(), WideString(u"A:B"));
}

TEST(Identifiers, EmptyControlNameInternsNothing)
{
    // The control name is empty but the owner names are new, so an unchanged count shows that the
    // refused request left no entry for the skin Owner.Class:NeverSeen behind.
    const uint32_t skins = LSkinIdentifier::GetTable().GetCount();
    EXPECT_FALSE(LControlIdentifier::Intern(WideString(u"Owner.Class"), WideString(u"NeverSeen"), WideString()));
    EXPECT_EQ(LSkinIdentifier::GetTable().GetCount(), skins);
}

TEST(Identifiers, TableIsSortedByCodeUnitNotByCodePoint)
{
    // Interned in the order C, A, B, so that a table which merely appended would fail the position
    // checks below.
    const RCPtr<LSkinIdentifier> c = LSkinIdentifier::Intern(WideString(u"Sort"), WideString(u"C:x"));
    const RCPtr<LSkinIdentifier> a = LSkinIdentifier::Intern(WideString(u"Sort"), WideString(u"A:x"));
    const RCPtr<LSkinIdentifier> b = LSkinIdentifier::Intern(WideString(u"Sort"), WideString(u"B:x"));
    const int32_t at = SkinTablePosition(a->GetText());
    EXPECT_EQ(SkinTablePosition(b->GetText()), at + 1);
    EXPECT_EQ(SkinTablePosition(c->GetText()), at + 2);
    EXPECT_EQ(LSkinIdentifier::Intern(WideString(u"Sort"), WideString(u"A:x")), a);

    // U+1F600 is the surrogate pair D83D DE00, which sorts before U+E000 by code unit.
    const RCPtr<LSkinIdentifier> privateUse = LSkinIdentifier::Intern(WideString(u"Sort"), WideString(u"\uE000"));
    // By code point U+E000 would come first, as 0xE000 is less than 0x1F600. By code unit the
    // emoji does, as 0xD83D is less than 0xE000.
    const RCPtr<LSkinIdentifier> emoji = LSkinIdentifier::Intern(WideString(u"Sort"), WideString(u"\U0001F600"));
    EXPECT_LT(SkinTablePosition(emoji->GetText()), SkinTablePosition(privateUse->GetText()));

    const InternTable<LSkinIdentifier>& table = LSkinIdentifier::GetTable();
    // The comparison is strict, so it rules out two neighbours with equal text as well as a wrong
    // order.
    for (uint32_t index = 1; index < table.GetCount(); ++index)
        EXPECT_TRUE(table.Entry(index - 1)->GetText() < table.Entry(index)->GetText());
}

TEST(Identifiers, LastReleaseLeavesTheTableAndTheTextMakesANewObject)
{
    RCPtr<LControlIdentifier> id
        = LControlIdentifier::Intern(WideString(u"Gone.Class"), WideString(u"Gone"), WideString(u"knob"));
    // Copied by value, because it is compared after the identifier it came from has been let go.
    const WideString text = id->GetText();
    const LControlIdentifier* before = id.Get();
    const uint32_t controls = LControlIdentifier::GetTable().GetCount();
    // The one internal reference is the table's entry; it does not keep the object alive once
    // outside holders are gone.
    EXPECT_EQ(id->GetInternalReferenceCount(), 1);
    id = nullptr;
    EXPECT_EQ(LControlIdentifier::GetTable().GetCount(), controls - 1);
    // Nobody else held the owner skin, so it has to leave its table together with the control
    // identifier.
    EXPECT_EQ(SkinTablePosition(WideString(u"Gone.Class:Gone")), -1);
    id = LControlIdentifier::Intern(WideString(u"Gone.Class"), WideString(u"Gone"), WideString(u"knob"));
    EXPECT_EQ(id->GetText(), text);
    (void)before; // the address may be reused; the count above shows the old one left
    EXPECT_EQ(LControlIdentifier::GetTable().GetCount(), controls);
}

} // namespace
} // namespace KX
