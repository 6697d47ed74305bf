/*
 * Exercises a cache of parameter slots, each holding either a plain value or a set of sub-values
 * reached by a key. An empty key addresses the whole slot, and an array key walks through nested
 * sets. The tests tell three results apart: 0 for done, 1 for nothing changed or found, -1 for
 * refused. A counting subclass records the notifications, which the last argument of a write turns
 * on or off.
 */
#include "Panel/Engine/ParamCache.h"

#include "tests/support/StringPrinter.h"

#include <gtest/gtest.h>

using KX::VariantFast;

namespace {

class CountingCache : public LParamCache {
public:
    KX::HRESULT OnValueChanged(uint32_t index, const KX::IVariant&) override
    {
        ++m_changes;
        m_lastIndex = index;
        // The writes below still answer 0, so this failure code does not reach the caller of
        // SetValueAt.
        return KX::E_NOTIMPL;
    }
    int m_changes = 0;
    uint32_t m_lastIndex = 0;
};

VariantFast Int(int32_t value)
{
    return VariantFast(value);
}

VariantFast ArrayOf(std::initializer_list<VariantFast> items)
{
    return VariantFast(items.begin(), static_cast<uint32_t>(items.size()));
}

KX::RCPtr<CountingCache> MakeCache()
{
    return KX::RCPtr<CountingCache>(new CountingCache);
}

} // namespace

TEST(ParamCache, IndexOutOfRangeAndUnwrittenSlots)
{
    auto cache = MakeCache();
    // Starting from 3 proves that the failed read clears the output instead of leaving it alone.
    VariantFast out = Int(3);
    EXPECT_EQ(cache->GetValueAt(KX::kParamIDCount, VariantFast(), out), -1);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(cache->SetValueAt(KX::kParamIDCount, VariantFast(), Int(1), true), -1);
    EXPECT_EQ(cache->GetValueAt(KX::kParamIDCount - 1, VariantFast(), out), 0);
    EXPECT_TRUE(out.IsEmpty());
    // The descriptor form reads the same slot.
    EXPECT_EQ(cache->SetValue(KX::ParamDescriptorEx(801), Int(9), false), 0);
    EXPECT_EQ(cache->GetValue(KX::ParamDescriptorEx(801), out), 0);
    EXPECT_EQ(out.GetInt32(), 9);
}

TEST(ParamCache, PlainValueChangesNotifyOnceAndEqualValuesDoNothing)
{
    auto cache = MakeCache();
    EXPECT_EQ(cache->SetValueAt(7, VariantFast(), Int(100), true), 0);
    EXPECT_EQ(cache->m_changes, 1);
    EXPECT_EQ(cache->m_lastIndex, 7u);
    EXPECT_EQ(cache->SetValueAt(7, VariantFast(), Int(100), true), 1);
    EXPECT_EQ(cache->m_changes, 1);
    // With the flag false the value is stored but no notification is sent, so the counter stays at
    // 1.
    EXPECT_EQ(cache->SetValueAt(7, VariantFast(), Int(101), false), 0);
    EXPECT_EQ(cache->m_changes, 1);
}

TEST(ParamCache, KeyedSubValues)
{
    auto cache = MakeCache();
    const VariantFast k = Int(5);
    // A key on a plain number: the read is refused, the write turns the slot into a keyed set.
    cache->SetValueAt(3, VariantFast(), Int(42), false);
    VariantFast out;
    EXPECT_EQ(cache->GetValueAt(3, k, out), -1);
    EXPECT_EQ(cache->SetValueAt(3, k, Int(11), true), 0);
    EXPECT_EQ(cache->GetValueAt(3, k, out), 0);
    EXPECT_EQ(out.GetInt32(), 11);
    VariantFast slot;
    cache->GetValueAt(3, VariantFast(), slot);
    ASSERT_EQ(slot.GetElementCount(), 1u);
    // Element 1 of the entry is 3, which matches the slot index and is neither the key 5 nor the
    // sub-value 11.
    EXPECT_EQ(slot.GetElement(0).GetElement(1).GetInt32(), 3);
    // Missing sub-value, removal, removal of what is absent.
    EXPECT_EQ(cache->GetValueAt(3, Int(6), out), 1);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(cache->SetValueAt(3, k, Int(11), true), 1);
    // Writing an empty value removes the sub-value. Repeating it finds nothing to remove and
    // answers 1.
    EXPECT_EQ(cache->SetValueAt(3, k, VariantFast(), true), 0);
    EXPECT_EQ(cache->SetValueAt(3, k, VariantFast(), true), 1);
    // The two changes are the write of 11 and its removal. The first write was silent, and the
    // repeated ones changed nothing.
    EXPECT_EQ(cache->m_changes, 2);
}

TEST(ParamCache, ArrayKeyIsAPathThroughNestedSets)
{
    auto cache = MakeCache();
    const VariantFast path = ArrayOf({Int(1), Int(2)});
    EXPECT_EQ(cache->SetValueAt(9, path, Int(77), false), 0);
    VariantFast out;
    EXPECT_EQ(cache->GetValueAt(9, path, out), 0);
    EXPECT_EQ(out.GetInt32(), 77);
    // The outer level holds the inner set under the first element.
    EXPECT_EQ(cache->GetValueAt(9, Int(1), out), 0);
    ASSERT_TRUE(out.IsArray());
    EXPECT_EQ(out.GetElementCount(), 1u);
    // The second path shares the outer key 1, so the inner set must be extended, not replaced, for
    // 77 to survive.
    EXPECT_EQ(cache->SetValueAt(9, ArrayOf({Int(1), Int(3)}), Int(78), false), 0);
    EXPECT_EQ(cache->GetValueAt(9, path, out), 0);
    EXPECT_EQ(out.GetInt32(), 77);
}

TEST(ParamCache, RefusedKeysChangeNothing)
{
    struct Case {
        const char* name;
        VariantFast key;
    };
    const Case cases[] = {
        {"empty array", ArrayOf({})},
        {"array with an empty element", ArrayOf({Int(1), VariantFast()})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cache = MakeCache();
        // The silent write keeps the counter at 0, so a later count can only come from the refused
        // write. Key 1 also begins the second case's path, so the before and after comparison
        // would show damage done before the empty element was noticed.
        cache->SetValueAt(4, Int(1), Int(10), false);
        VariantFast before;
        cache->GetValueAt(4, VariantFast(), before);
        EXPECT_EQ(cache->SetValueAt(4, c.key, Int(5), true), -1);
        VariantFast after;
        cache->GetValueAt(4, VariantFast(), after);
        EXPECT_EQ(after, before);
        VariantFast out;
        EXPECT_EQ(cache->GetValueAt(4, c.key, out), -1);
        EXPECT_EQ(cache->m_changes, 0);
    }
}

TEST(ParamCache, RefusedKeyKeepsAPlainValue)
{
    auto cache = MakeCache();
    cache->SetValueAt(12, VariantFast(), Int(4000), false);
    // A valid key would turn the plain number into a keyed set. A refused key must be caught
    // before that conversion, or 4000 would be lost.
    EXPECT_EQ(cache->SetValueAt(12, ArrayOf({}), Int(1), true), -1);
    VariantFast out;
    cache->GetValueAt(12, VariantFast(), out);
    EXPECT_EQ(out.GetInt32(), 4000);
}
