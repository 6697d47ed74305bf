// The interning rules every kind of visual object shares: colorizers, part descriptors, docked
// parts, non-client lists and look descriptors. Each kind is asked through its own factories
// for a value numbered v; different numbers are different values.

#include "tests/ZirazoEditor/KXFramework/ControlBase/LookTestSupport.h"

#include <gtest/gtest.h>

namespace {
using KX::ConstRCPtr;
using KX::WideString;

// The kinds share one static interface, so the typed tests below can run unchanged on each: Type,
// Anonymous(v) and, where the kind has names, Named(name, v). The number v has to end up in a part
// of the value that interning compares.
struct ColorizerKind {
    using Type = KX::LColorizer;
    static KX::ColorF Color(int v)
    {
        KX::ColorF color;
        // The number is added to the low end of the colour, so 31 gives 0xFF5A001F. Up to 255 it
        // changes the blue byte alone.
        color.SetARGB(0xFF5A0000u + static_cast<uint32_t>(v));
        return color;
    }
    static ConstRCPtr<Type> Named(const WideString& name, int v)
    {
        return Type::GetColorizer(name, Color(v), Type::kSolid);
    }
    static ConstRCPtr<Type> Anonymous(int v) { return Type::GetAnonymousColorizer(Color(v), Type::kSolid); }
};

// Here v is the first number of the size pair; the colour, resize type and factor stay the same.
struct PartKind {
    using Type = KX::LVisualPartDescriptor;
    static ConstRCPtr<Type> Named(const WideString& name, int v)
    {
        return Type::CreateColorPart(name, KXTest::Solid(0xFF5A5A5A), {v, 2}, KX::ResizeType::Tile, 1.0f, {});
    }
    static ConstRCPtr<Type> Anonymous(int v)
    {
        return Type::GetAnonymousColorPart(KXTest::Solid(0xFF5A5A5A), {v, 2}, KX::ResizeType::Tile, 1.0f, {});
    }
};

// Docked parts have no Named factory here, which is why this kind is left out of the NamedKinds
// suite.
struct DockedKind {
    using Type = KX::LDockedPart;
    static ConstRCPtr<Type> Anonymous(int v)
    {
        // The inner part is asked for with the same name and values on each call, so v alone tells
        // two docked parts apart.
        return KXTest::Docked(KXTest::ColorPart(u"Kinds.Docked", 2, 2), {.left = v});
    }
};

// A list takes its number from its single docked part.
struct ListKind {
    using Type = KX::LNonClientList;
    static ConstRCPtr<Type> Named(const WideString& name, int v) { return Type::Create(name, {DockedKind::Anonymous(v)}); }
    static ConstRCPtr<Type> Anonymous(int v) { return Type::GetAnonymousList({DockedKind::Anonymous(v)}); }
};

// A look takes its number from the client part's first offset; the other two arguments stay null.
struct LookKind {
    using Type = KX::LLookDescriptorBase;
    static ConstRCPtr<KX::LDockedPart> ClientPart(int v)
    {
        return KXTest::Client(KXTest::ColorPart(u"Kinds.Client", 2, 2), v, 0, 0, 0);
    }
    static ConstRCPtr<Type> Named(const WideString& name, int v) { return Type::Create(name, ClientPart(v), nullptr, nullptr); }
    static ConstRCPtr<Type> Anonymous(int v) { return Type::GetAnonymousLook(ClientPart(v), nullptr, nullptr); }
};

// Two suites are needed because the tests on names call TypeParam::Named, which would not compile
// for DockedKind.
template <class Kind>
class NamedKinds : public testing::Test {};
using Named = testing::Types<ColorizerKind, PartKind, ListKind, LookKind>;
TYPED_TEST_SUITE(NamedKinds, Named);

template <class Kind>
class AllKinds : public testing::Test {};
using All = testing::Types<ColorizerKind, PartKind, DockedKind, ListKind, LookKind>;
TYPED_TEST_SUITE(AllKinds, All);

TYPED_TEST(AllKinds, EqualValuesAreOneObject)
{
    const auto first = TypeParam::Anonymous(31);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Get(), TypeParam::Anonymous(31).Get());
    EXPECT_NE(first.Get(), TypeParam::Anonymous(32).Get());
    // The table's entry is an internal reference.
    EXPECT_EQ(1, first->GetInternalReferenceCount());
    // The total of 2 is the table's reference plus the one held by first. The temporaries compared
    // above were released at the end of their statements.
    EXPECT_EQ(2, first->GetReferenceCount());
}

// Naming a value that already exists without a name renames the existing object in place. Whoever
// holds an anonymous object can therefore see its name change from one starting with "*" to a real
// one.
TYPED_TEST(NamedKinds, TakeOverKeepsTheObject)
{
    const auto anonymous = TypeParam::Anonymous(41);
    ASSERT_TRUE(anonymous->GetName().StartsWith(u"*"));
    const auto named = TypeParam::Named(u"Kinds.TakeOver", 41);
    EXPECT_EQ(anonymous.Get(), named.Get());
    EXPECT_EQ(WideString(u"Kinds.TakeOver"), anonymous->GetName());
}

TYPED_TEST(NamedKinds, ConflictGivesNull)
{
    const auto named = TypeParam::Named(u"Kinds.Conflict", 42);
    ASSERT_TRUE(named);
    // The name is bound to value 42, so asking for it with 43 is refused and the earlier binding
    // stays as it was.
    EXPECT_FALSE(TypeParam::Named(u"Kinds.Conflict", 43));
    EXPECT_EQ(named.Get(), TypeParam::Named(u"Kinds.Conflict", 42).Get());
    // Names starting with "*" mark anonymous objects and can't be asked for, even for a value that
    // exists. The empty name is refused as well.
    EXPECT_FALSE(TypeParam::Named(u"*Kinds.Conflict", 42));
    EXPECT_FALSE(TypeParam::Named(u"", 44));
}

// The reverse order of the take-over: the named object exists first, and an anonymous request for
// the same value returns it without touching its name.
TYPED_TEST(NamedKinds, AnonymousRequestFindsANamedEqual)
{
    const auto named = TypeParam::Named(u"Kinds.Found", 45);
    ASSERT_TRUE(named);
    EXPECT_EQ(named.Get(), TypeParam::Anonymous(45).Get());
    EXPECT_EQ(WideString(u"Kinds.Found"), named->GetName());
}

TYPED_TEST(NamedKinds, LastReleaseLeavesTheTable)
{
    // The result is dropped at once, so the object's last outside reference ends with this
    // statement.
    TypeParam::Named(u"Kinds.Leaving", 46);
    // Had the first object stayed, the name would still be bound to its values.
    EXPECT_TRUE(TypeParam::Named(u"Kinds.Leaving", 47));
}

} // namespace
