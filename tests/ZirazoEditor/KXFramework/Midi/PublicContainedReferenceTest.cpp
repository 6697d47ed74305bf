/*
 * Checks how the reference a container keeps on an object works together with the references held
 * outside it. The test object gets a hook call when its last outside reference goes and asks its
 * owning array to drop it, which ends its life; a counter in the test records each destruction.
 * Objects made without an owner skip that step, so the reference counts and the single-object
 * holder can be tried alone.
 */
#include "KXFramework/Midi/PublicContainedReference.h"

#include <gtest/gtest.h>

using namespace KX;

namespace {

class Contained : public virtual LRefCountedObject {
public:
    static RCPtr<Contained> Create(PublicContainedReferenceArray<Contained>* owner, int* destroyed)
    {
        return RCPtr<Contained>(new Contained(owner, destroyed));
    }
    // The array's own reference still keeps the object alive on entry. Remove can give up that
    // last one, so no member is touched after it.
    void OnLastExternalRelease() override
    {
        ++hooks;
        if (m_owner)
            m_owner->Remove(this);
    }
    int hooks = 0;

protected:
    // The counter must outlive the object, which is why the tests declare it before the array and
    // the pointers.
    ~Contained() override { ++*m_destroyed; }

private:
    Contained(PublicContainedReferenceArray<Contained>* owner, int* destroyed) : m_owner(owner), m_destroyed(destroyed) {}
    PublicContainedReferenceArray<Contained>* m_owner;
    int* m_destroyed;
};

} // namespace

TEST(ContainedReference, EmptyReferenceGivesNothing)
{
    PublicContainedReference<Contained, Contained> reference;
    RCPtr<Contained> out;
    // Get answers 1 when there is nothing to hand out and 0 when it fills the pointer.
    EXPECT_EQ(reference.Get(out), 1);
    EXPECT_FALSE(out);
}

TEST(ContainedReference, LastOutsideReleaseRemovesAndDestroysOnce)
{
    int destroyed = 0;
    PublicContainedReferenceArray<Contained> array;
    {
        RCPtr<Contained> object = Contained::Create(&array, &destroyed);
        EXPECT_EQ(array.Add(object), 0u);
        EXPECT_EQ(object->GetInternalReferenceCount(), 1);
        std::vector<RCPtr<Contained>> all;
        EXPECT_EQ(array.GetAll(all), 1u);
        // The vector is an outside holder as well. It goes first at the end of the block, so the
        // hook runs when object is released.
        EXPECT_EQ(all[0].Get(), object.Get());
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(array.GetCount(), 0u);
    std::vector<RCPtr<Contained>> all;
    EXPECT_EQ(array.GetAll(all), 0u);
}

TEST(ContainedReference, RemovingAnUnheldObjectChangesNothing)
{
    int destroyed = 0;
    PublicContainedReferenceArray<Contained> array;
    RCPtr<Contained> held = Contained::Create(&array, &destroyed);
    RCPtr<Contained> other = Contained::Create(nullptr, &destroyed);
    array.Add(held);
    EXPECT_FALSE(array.Remove(other.Get()));
    EXPECT_EQ(array.GetCount(), 1u);
}

TEST(ContainedReference, RegistryReferenceCountsOnce)
{
    int destroyed = 0;
    RCPtr<Contained> object = Contained::Create(nullptr, &destroyed);
    // Taking away a registry reference that was never added leaves the count at 0, not below it.
    object->RemoveRegistryReference();
    EXPECT_EQ(object->GetInternalReferenceCount(), 0);
    object->AddRegistryReference();
    object->AddRegistryReference();
    EXPECT_EQ(object->GetInternalReferenceCount(), 1);
    object->RemoveRegistryReference();
    EXPECT_EQ(object->GetInternalReferenceCount(), 0);
}

TEST(ContainedReference, CopiesKeepTheObjectContained)
{
    int destroyed = 0;
    PublicContainedReferenceArray<Contained> array;
    RCPtr<Contained> first = Contained::Create(&array, &destroyed);
    array.Add(first);
    std::vector<RCPtr<Contained>> more;
    for (int i = 0; i < 20; ++i) { // grows the entries' storage several times
        more.push_back(Contained::Create(&array, &destroyed));
        array.Add(more.back());
    }
    EXPECT_EQ(first->GetInternalReferenceCount(), 1);
    // One reference is the test's pointer and one is the array's, however often the entries were
    // moved to larger storage.
    EXPECT_EQ(first->GetReferenceCount(), 2);
    // Each of the 20 objects loses its last outside reference here and removes itself; first is
    // still held outside and stays.
    more.clear();
    EXPECT_EQ(destroyed, 20);
    EXPECT_EQ(array.GetCount(), 1u);
}

TEST(ContainedReference, SingleObjectReferenceEmptiesThroughTheHook)
{
    PublicContainedReference<Contained, Contained> reference;
    int destroyed = 0;
    {
        RCPtr<Contained> object = Contained::Create(nullptr, &destroyed);
        EXPECT_TRUE(reference.StoreIfEmpty(object));
        // An occupied reference refuses even the object it already holds.
        EXPECT_FALSE(reference.StoreIfEmpty(object));
        RCPtr<Contained> again;
        EXPECT_EQ(reference.Get(again), 0);
        EXPECT_EQ(again.Get(), object.Get());
        // With no owner the hook removes nothing, so the reference is emptied by hand. The two
        // pointers keep the object until the block ends.
        EXPECT_TRUE(reference.ClearIf(object.Get()));
    }
    EXPECT_EQ(destroyed, 1);
    RCPtr<Contained> out;
    EXPECT_EQ(reference.Get(out), 1);
}
