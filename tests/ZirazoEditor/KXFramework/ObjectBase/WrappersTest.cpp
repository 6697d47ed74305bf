/*
 * Tests the small class templates that give plain values a reference count: a wrapper, a holder
 * and a pair with an optional tag. Values go in by constructor or dereference and are read back
 * through a second pointer to show that they are shared. Text forms come from a function given as
 * a template argument.
 */
#include "KXFramework/ObjectBase/Holder.h"
#include "KXFramework/ObjectBase/Pair.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/ObjectBase/Wrapper.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Payload {
    int m_key = 0;
    std::string m_name;
};

using WideString = KX::StringT<char16_t, char>;

// Matches the signature the pair expects: it takes the first value by const reference and returns
// the wide text.
WideString IndexText(const int& index) { return WideString(std::to_string(index).c_str()); }
WideString NameText(const Payload& payload) { return WideString(payload.m_name.c_str()); }

} // namespace

TEST(Wrapper, MakesAValueCountedAndShared)
{
    KX::RCPtr<KX::LWrapper<Payload>> payload(new KX::LWrapper<Payload>(Payload{3, "three"}));
    KX::ConstRCPtr<KX::LWrapper<Payload>> reader(payload);
    payload->m_key = 4;
    EXPECT_EQ(reader->m_key, 4);
    EXPECT_EQ(reader->m_name, "three");
    EXPECT_EQ(payload->GetReferenceCount(), 2);
    KX::ConstRCPtr<KX::LRefCountedObject> asBase(payload);
    // The way through the base pointer and back must end at the same object, not at a copy.
    KX::ConstRCPtr<KX::LWrapper<Payload>> back(asBase);
    EXPECT_EQ(back.Get(), reader.Get());
}

TEST(Holder, OwnsOneValueInitialisedValue)
{
    KX::RCPtr<KX::LHolder<int>> holder(new KX::LHolder<int>);
    // A plain int would be indeterminate; the holder starts it at zero.
    EXPECT_EQ(*holder->Get(), 0);
    **holder = 12;
    KX::RCPtr<KX::LHolder<int>> other(holder);
    EXPECT_EQ(**other, 12);
}

TEST(Pair, TextFormIsThatOfTheFirstValue)
{
    using IndexPair = KX::LPair<int, bool, &IndexText>;
    KX::RCPtr<IndexPair> pair(new IndexPair(7, true));
    // The buffer belongs to a temporary string, so it is copied into a u16string within the same
    // expression, which also compares characters instead of addresses.
    EXPECT_EQ(std::u16string(pair->ToString().GetConstBuffer()), u"7");
    EXPECT_TRUE(pair->m_second);
    // The tag is null until one is set.
    EXPECT_EQ(pair->GetTag().Get(), nullptr);
    pair->SetTag(KX::RCPtr<KX::LRefCountedObject>(new KX::LHolder<int>));
    EXPECT_NE(pair->GetTag().Get(), nullptr);

    using Named = KX::LWrapperStringable<Payload, &NameText>;
    KX::RCPtr<Named> named(new Named(Payload{1, "one"}));
    EXPECT_EQ(std::u16string(named->ToString().GetConstBuffer()), u"one");
}
