/*
 * Covers three keyed containers: a hashed list of values, a cache with a fixed number of slots,
 * and a map keyed by reference-counted objects. The list and the cache get their key and their
 * bucket from functions passed as template arguments, so the small types below supply just those.
 * The cache hands out a reference to a slot, which the caller fills after a miss; its tests then
 * look at slots by index to see which one was reused. Those tests depend on the order in which a
 * fresh cache is filled.
 */
#include "KXFramework/Utilities/Storage/HashedList.h"
#include "KXFramework/Utilities/Storage/PurgableObjectCache.h"
#include "KXFramework/Utilities/Storage/RCPtrMap.h"

#include "KXFramework/ObjectBase/TaggableObject.h"

#include <gtest/gtest.h>

namespace {

struct Glyph {
    long id;
    int advance;
    // Only the id makes the key, so two glyphs with the same id are one entry whatever their
    // advance.
    static long GetUniqueID(const Glyph& glyph) { return glyph.id; }
};
using GlyphList = KX::HashedList<Glyph, long, &Glyph::GetUniqueID, 8, &KX::GetBits<8, 0, long>>;

// Stand-in for a cached renderer object and its source (a bitmap with a handle).
class CachedThing : public KX::LTaggableObject {
public:
    explicit CachedThing(int value) : m_value(value) {}
    int m_value;
};
// The bucket skips the low four bits of the handle, so handles 0x10 apart fall into neighbouring
// buckets: 0x10 into 1, 0x20 into 2.
struct Source {
    uintptr_t handle;
    static uintptr_t GetHandle(const Source& source) { return source.handle; }
};
using Cache = KX::PurgableObjectCache<CachedThing, Source, uintptr_t, &Source::GetHandle, 8, &KX::GetBits<8, 4, uintptr_t>>;

struct Keyed {
    uintptr_t key;
    static uintptr_t Key(const Keyed& k) { return k.key; }
};

KX::RCPtr<CachedThing> Make(int value) { return KX::RCPtr<CachedThing>(new CachedThing(value)); }

// Fills a cache so that every entry is live, in key order 0x10, 0x20, ...
void FillLive(Cache& cache)
{
    // A fresh cache hands out its slots in order, so slot i ends up with key 0x10 * (i + 1) and
    // value i. The tests rely on this when they look for 0x20 in entry 1 or 0x60 in entry 5.
    for (int i = 0; i < cache.GetCapacity(); ++i)
        cache.GetEntry({static_cast<uintptr_t>(0x10 * (i + 1))}, false) = Make(i);
}

} // namespace

TEST(HashedList, AddFindRemoveWithSharedBuckets)
{
    GlyphList list;
    EXPECT_TRUE(list.Add({1, 10}));
    EXPECT_TRUE(list.Add({257, 20}));  // same bucket as 1
    EXPECT_FALSE(list.Add({1, 11}));  // replaced, count unchanged
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.Find(1, nullptr)->advance, 11);
    EXPECT_EQ(list.Find(257, nullptr)->advance, 20);
    Glyph fallback{0, 0};
    EXPECT_EQ(list.Find(2, &fallback), &fallback);
    EXPECT_FALSE(list.Remove(2));
    EXPECT_TRUE(list.Remove(1));
    EXPECT_EQ(list.Find(1, nullptr), nullptr);
    EXPECT_EQ(list.GetCount(), 1);
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(HashedList, AddressKeysKeepAllTheirBits)
{
    // Bits 4 to 11 are 1 in both keys, so they share a bucket.
    EXPECT_EQ((KX::GetBits<8, 4, uintptr_t>(0x10)), (KX::GetBits<8, 4, uintptr_t>(0x1010)));
    KX::HashedList<Keyed, uintptr_t, &Keyed::Key, 8, &KX::GetBits<8, 4, uintptr_t>> list;
    // Both fall into bucket 0x23, so only a comparison of the whole key tells them apart. Cut to
    // 32 bits they would be equal, and the second Add would replace the first.
    const uintptr_t low = 0x1230, high = (uintptr_t{1} << 40) | 0x1230;  // equal in their low 32 bits
    EXPECT_TRUE(list.Add({low}));
    EXPECT_TRUE(list.Add({high}));
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(PurgableObjectCache, HitsShareTheSlotAndCountUses)
{
    Cache cache(4);
    // A miss takes a slot, counts one use and returns the slot empty. It must be held by
    // reference, or the assignment below would not reach the cache.
    KX::RCPtr<CachedThing>& slot = cache.GetEntry({0x10}, false);
    EXPECT_FALSE(slot);
    slot = Make(1);
    EXPECT_EQ(&cache.GetEntry({0x10}, false), &slot);
    EXPECT_EQ(cache.EntryAt(0).m_useCount, 2u);
    // Passing true empties the slot even though the key matches, and its count starts again at 1.
    EXPECT_FALSE(cache.GetEntry({0x10}, true));  // invalidated on a hit
    EXPECT_EQ(cache.EntryAt(0).m_useCount, 1u);
}

TEST(PurgableObjectCache, FullCacheReusesThePurgedEntryFirst)
{
    Cache cache(8);
    FillLive(cache);
    cache.GetEntry({0x20}, false);  // entry 1 recent again; entry 0 is the oldest
    EXPECT_EQ(cache.Remove({0x60}), KX::S_OK);  // entry 5 purged
    cache.GetEntry({0x999}, false) = Make(99);
    EXPECT_EQ(cache.EntryAt(5).m_key, 0x999u);
    EXPECT_EQ(cache.EntryAt(0).m_key, 0x10u);
    // The key 0x60 was overwritten when its slot was reused, so there is nothing left to remove.
    EXPECT_EQ(cache.Remove({0x60}), KX::S_FALSE);
}

TEST(PurgableObjectCache, FullCacheEvictsTheLeastRecentlyUsed)
{
    Cache cache(4);
    FillLive(cache);
    // Using 0x10 again separates least recently used from first inserted: by age alone entry 0
    // would go, by use it is entry 1.
    for (uintptr_t key : {0x10u, 0x30u, 0x40u})
        cache.GetEntry({key}, false);
    cache.GetEntry({0x50}, false) = Make(5);  // 0x20 was least recently used
    EXPECT_EQ(cache.EntryAt(1).m_key, 0x50u);
    EXPECT_EQ(cache.GetTakenCount(), 4);
}

TEST(PurgableObjectCache, PurgeEmptiesEntriesUnusedSinceThePreviousPurge)
{
    Cache cache(4);
    EXPECT_EQ(cache.Purge(), 0u);  // nothing to release right after construction
    FillLive(cache);
    // The result here equals the number of entries still live: 0 for the new cache, 4 now.
    EXPECT_EQ(cache.Purge(), 4u);  // all used since the first purge: all survive
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(cache.EntryAt(i).IsPurged());
    cache.GetEntry({0x20}, false);
    // Only 0x20 was used since the purge before, so the others are emptied.
    cache.Purge();
    EXPECT_TRUE(cache.EntryAt(0).IsPurged());
    EXPECT_FALSE(cache.EntryAt(1).IsPurged());
    EXPECT_EQ(cache.EntryAt(0).m_key, 0x10u);  // keys stay
    EXPECT_FALSE(cache.GetEntry({0x10}, false));  // hit on the empty slot
    // The use count starts over when a purged entry is hit again.
    EXPECT_EQ(cache.EntryAt(0).m_useCount, 1u);
}

TEST(RCPtrMap, KeysAreObjectIdentities)
{
    KX::RCPtrMap<CachedThing, CachedThing> map;
    // Both hold the value 1 but are different objects, so they must be two keys.
    KX::ConstRCPtr<CachedThing> a(Make(1)), b(Make(1));
    EXPECT_TRUE(map.Set(a, Make(10)));
    EXPECT_TRUE(map.Set(b, Make(20)));
    EXPECT_EQ(map.GetCount(), 2);
    EXPECT_FALSE(map.Set(a, Make(11)));
    EXPECT_EQ(map.Get(a)->m_value, 11);
    KX::ConstRCPtr<CachedThing> stranger(Make(1));
    EXPECT_FALSE(map.Get(stranger));
    EXPECT_EQ(map.GetCount(), 2);
    EXPECT_GE(a->GetReferenceCount(), 2);  // the pair holds its key
    // Removal works through a pointer to the base class, as only the identity of the object
    // matters.
    EXPECT_TRUE(map.RemoveByKeyObject(KX::ConstRCPtr<KX::LRefCountedObject>(a)));
    EXPECT_EQ(map.GetCount(), 1);
}
