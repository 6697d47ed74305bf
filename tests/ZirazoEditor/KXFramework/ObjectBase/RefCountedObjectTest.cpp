/*
 * Exercises the counted base object and its pointers: sharing, copying on store, casts, internal
 * references and use from several threads. A pointer adds one reference when it stores an object
 * and gives it back when it lets go. An object may count some of those references as internal;
 * once only internal ones remain, it is asked to drop them. Live-instance counters and request
 * counters make destruction and that request visible. The helper classes each override one part of
 * this behaviour, so their order of counting and releasing matters to the tests.
 */
#include "KXFramework/ObjectBase/InternalReference.h"
#include "KXFramework/ObjectBase/RCPtr.h"

#include "tests/support/StringPrinter.h"
#include "tests/support/WithoutLine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Counts live instances so tests see exactly when an object is destroyed.
class Counted : public virtual KX::LRefCountedObject {
public:
    explicit Counted(int value = 0) : m_value(value) { ++s_alive; }
    // A copy constructor must name the virtual base itself, or the base would be
    // default-constructed. The copy is a new live instance, so it is counted too.
    Counted(const Counted& other) : KX::LRefCountedObject(other), m_value(other.m_value) { ++s_alive; }
    KX::ConstRCPtr<KX::LRefCountedObject> CreateCopy() const override { return new Counted(*this); }

    int m_value;
    static inline std::atomic<int> s_alive{0};

protected:
    ~Counted() override { --s_alive; }
};

// Keeps the base class's CreateCopy and Undo, which throw.
class NotCopyable : public virtual KX::LRefCountedObject {};

using KXTest::WithoutLine;

} // namespace

TEST(RefCountedObject, CopiesShareOnePointeeAndDestroyItOnce)
{
    {
        // A new object starts without references; the pointer adds the first, so the count is 1.
        // The inner scope ends both pointers before the final check for live instances.
        KX::RCPtr<Counted> first(new Counted(7));
        EXPECT_EQ(first->GetReferenceCount(), 1);
        KX::RCPtr<Counted> second(first);
        EXPECT_EQ(second.Get(), first.Get());
        EXPECT_EQ(first->GetReferenceCount(), 2);
        second = first; // same pointee: nothing changes
        // Self-assignment must not release the only reference before taking it again.
        first = first;
        EXPECT_EQ(first->GetReferenceCount(), 2);
        EXPECT_EQ(Counted::s_alive, 1);
    }
    EXPECT_EQ(Counted::s_alive, 0);
}

// An unshareable object stays with its one holder: storing it in a second pointer stores the
// result of CreateCopy instead.
TEST(RefCountedObject, UnshareableObjectIsCopiedOnStore)
{
    KX::RCPtr<Counted> writer(new Counted(3));
    writer->SetUnshareable(true);
    KX::RCPtr<Counted> reader(writer);
    EXPECT_NE(reader.Get(), writer.Get());
    EXPECT_EQ(reader->m_value, 3);
    // Neither the count nor the unshareable mark travels with the copy.
    EXPECT_EQ(reader->GetReferenceCount(), 1);
    EXPECT_TRUE(reader->IsShareable());
    EXPECT_EQ(writer->GetReferenceCount(), 1);
    EXPECT_FALSE(writer->IsShareable());
    EXPECT_FALSE(writer->IsSameObject(reader.Get()));
    EXPECT_TRUE(writer->IsSameObject(writer.Get()));
    // Converting to a base pointer is a store as well, so it also copies.
    KX::ConstRCPtr<KX::LRefCountedObject> asBase(writer);
    EXPECT_NE(asBase.Get(), static_cast<const KX::LRefCountedObject*>(writer.Get()));
}

TEST(RefCountedObject, ShareableObjectIsShared)
{
    KX::RCPtr<Counted> writer(new Counted(3));
    writer->SetUnshareable(true);
    // Lifting the mark brings plain sharing back; nothing of the earlier state remains.
    writer->SetUnshareable(false);
    KX::ConstRCPtr<Counted> reader(writer);
    EXPECT_EQ(reader.Get(), writer.Get());
}

// An object that already has two holders cannot become unshareable, as one of them would then be
// sharing it. The refusal leaves it shareable.
TEST(RefCountedObject, SetUnshareableWithTwoHoldersThrows)
{
    KX::RCPtr<Counted> first(new Counted);
    KX::RCPtr<Counted> second(first);
    try {
        first->SetUnshareable(true);
        FAIL() << "no throw";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(WithoutLine(error.what()), "Runtime Error : KX::LRefCountedObject::SetUnshareable"
                                             " : ZirazoEditor/KXFramework/ObjectBase/RefCountedObject");
    }
    EXPECT_TRUE(first->IsShareable());
}

TEST(RefCountedObject, DefaultOperationsThrowTheirLogicErrors)
{
    KX::RCPtr<NotCopyable> only(new NotCopyable);
    try {
        only->Undo();
        FAIL() << "no throw";
    } catch (const std::logic_error& error) {
        EXPECT_EQ(WithoutLine(error.what()), "Logic Error : Undo() not implemented for RefCountedObject"
                                             " : KX::LRefCountedObject::Undo : ZirazoEditor/KXFramework/ObjectBase/RefCountedObject");
    }
    only->SetUnshareable(true);
    try {
        // The mark makes this store call CreateCopy, whose default throws out of the pointer's
        // constructor.
        KX::RCPtr<NotCopyable> second(only);
        FAIL() << "no throw";
    } catch (const KX::ExceptionBase& error) {
        EXPECT_EQ(WithoutLine(error.What()), "Logic Error : CreateCopy() not implemented for RefCountedObject"
                                             " : KX::LRefCountedObject::CreateCopy : ZirazoEditor/KXFramework/ObjectBase/RefCountedObject");
    }
    EXPECT_EQ(only->GetReferenceCount(), 1); // the failed store took no reference
    KX::RCPtr<NotCopyable> target;
    // Assignment takes the same path as construction: the target stays null and the source keeps
    // its single reference.
    EXPECT_THROW(target = only, std::logic_error);
    EXPECT_EQ(target.Get(), nullptr);
    EXPECT_EQ(only->GetReferenceCount(), 1);
}

// Assignment gives up the old pointee even when the copy for the new one fails. Here old falls
// from 2 references to 1 and target ends null, so a caller that catches the exception must not
// expect the previous value.
TEST(RefCountedObject, FailedCopyOnAssignmentLeavesThePointerNullAndReleasesItsOldPointee)
{
    KX::RCPtr<NotCopyable> only(new NotCopyable);
    only->SetUnshareable(true);
    KX::RCPtr<NotCopyable> old(new NotCopyable);
    KX::RCPtr<NotCopyable> target(old);
    ASSERT_EQ(old->GetReferenceCount(), 2);
    EXPECT_THROW(target = only, std::logic_error);
    EXPECT_EQ(target.Get(), nullptr);
    EXPECT_EQ(old->GetReferenceCount(), 1);
    EXPECT_EQ(only->GetReferenceCount(), 1);
}

namespace {
// Copies into a different class, so the cast after CreateCopy finds no target type.
class WrongCopy : public virtual KX::LRefCountedObject {
public:
    KX::ConstRCPtr<KX::LRefCountedObject> CreateCopy() const override { return new NotCopyable; }
};
} // namespace

TEST(RefCountedObject, CopyOfWrongTypeNamesPointeeAndPointer)
{
    KX::RCPtr<WrongCopy> only(new WrongCopy);
    only->SetUnshareable(true);
    try {
        KX::RCPtr<WrongCopy> second(only);
        FAIL() << "no throw";
    } catch (const std::logic_error& error) {
        // The text names first the pointee, then the pointer class with both its template
        // arguments; the second is the plain pointer type used by default.
        EXPECT_EQ(WithoutLine(error.what()),
                  "Logic Error : class (anonymous namespace)::WrongCopy : KX::ConstRCPtr<class (anonymous namespace)::WrongCopy,"
                  "class (anonymous namespace)::WrongCopy *>::Unshare : ZirazoEditor/KXFramework/ObjectBase/RCPtr");
    }
    // The failed store left the source with its one holder.
    EXPECT_EQ(only->GetReferenceCount(), 1);
}

TEST(RefCountedObject, AtomicPointerFormClosesNestedTemplate)
{
    // A type name that itself ends in ">" is closed with " >", as here; one ending in "*" gets a
    // bare ">", as in the wrong-type text above.
    EXPECT_EQ(KX::CloseTemplateArguments(KX::TypeNameOf<std::atomic<KX::LRefCountedObject*>>()),
              "struct std::atomic<class KX::LRefCountedObject *> >");
    // The second argument selects an atomic pointer as storage; counting works as with the plain
    // form.
    KX::ConstRCPtr<Counted, std::atomic<Counted*>> shared(new Counted(1));
    KX::ConstRCPtr<Counted, std::atomic<Counted*>> other(shared);
    EXPECT_EQ(shared->GetReferenceCount(), 2);
    other = nullptr;
    EXPECT_EQ(shared->GetReferenceCount(), 1);
}

// Building a pointer from one of another type casts at run time. A failed cast gives null and
// takes no reference, so the count of 3 comes from counted, base and back.
TEST(RefCountedObject, CastToUnrelatedTypeGivesNull)
{
    KX::RCPtr<Counted> counted(new Counted);
    KX::RCPtr<KX::LRefCountedObject> base(counted);
    KX::RCPtr<NotCopyable> other(base);
    EXPECT_EQ(other.Get(), nullptr);
    KX::RCPtr<Counted> back(base);
    EXPECT_EQ(back.Get(), counted.Get());
    EXPECT_EQ(counted->GetReferenceCount(), 3);
}

namespace {
// Holds a counted reference back to itself, counted as internal, like a registration would.
class SelfHolder : public virtual KX::LRefCountedObject {
public:
    explicit SelfHolder(bool dropsOnRequest) : m_dropsOnRequest(dropsOnRequest) { ++s_alive; }
    // The reference is taken before it is counted as internal. The other way round, the internal
    // count would briefly equal the total while an outside holder still exists, and a passing
    // release could look like the last outside one.
    void HoldSelf()
    {
        m_self = this;
        IncrementInternalReferences();
    }
    KX::HRESULT ReleaseInternalReferences() override
    {
        ++m_requests;
        if (m_dropsOnRequest && m_self) {
            // Uncounted first, released second, the reverse of HoldSelf. With one outside holder
            // the numbers go from 2 total and 1 internal to 2 and 0, then 1 and 0; releasing first
            // would pass through 1 and 1, which reads as no outside holder left.
            DecrementInternalReferences();
            m_self = nullptr;
        }
        return KX::LRefCountedObject::ReleaseInternalReferences();
    }
    // The last reference goes inside this call, so nothing of the object is touched after it.
    void DropSelf()
    {
        DecrementInternalReferences();
        m_self = nullptr;
    }
    int m_requests = 0;
    static inline int s_alive = 0;

protected:
    ~SelfHolder() override { --s_alive; }

private:
    KX::RCPtr<SelfHolder> m_self;
    bool m_dropsOnRequest;
};
} // namespace

// Outside and self-held references make 2, one of them internal. When outside goes, 1 remains and
// equals the internal count, so the object is asked to drop its own reference and is destroyed.
TEST(RefCountedObject, ObjectHeldOnlyByItselfFreesWithLastOutsideReference)
{
    {
        KX::RCPtr<SelfHolder> outside(new SelfHolder(true));
        outside->HoldSelf();
        EXPECT_EQ(outside->GetReferenceCount(), 2);
    }
    EXPECT_EQ(SelfHolder::s_alive, 0);
}

TEST(RefCountedObject, ObjectKeepingInternalReferencesSurvivesAndCanFinalizeAgain)
{
    // The raw pointer allows a look at the object after the outside pointer is gone; it stays
    // valid because the object still holds itself.
    SelfHolder* raw = new SelfHolder(false);
    {
        KX::RCPtr<SelfHolder> outside(raw);
        raw->HoldSelf();
    }
    EXPECT_EQ(SelfHolder::s_alive, 1);
    EXPECT_EQ(raw->m_requests, 1);
    // Every reference left is an internal one, yet the object refused to drop it and lives on.
    EXPECT_EQ(raw->GetReferenceCount(), raw->GetInternalReferenceCount());
    // The finalizing state must end after a refused request, or the next outside release could not
    // ask again.
    EXPECT_FALSE(raw->IsFinalizing());
    {
        // A fresh outside reference comes and goes, which starts a second request.
        KX::RCPtr<SelfHolder> again(raw);
    }
    EXPECT_EQ(raw->m_requests, 2);
    // Needed to end the test cleanly: this gives up the last reference and destroys the object, so
    // raw is invalid from here on.
    raw->DropSelf();
    EXPECT_EQ(SelfHolder::s_alive, 0);
}

namespace {
// A singleton-style registry whose own pointer does not keep the object alive.
class Registered;
// Holds a real reference, which AddRegistryReference then marks as internal.
KX::ConstRCPtr<Registered, std::atomic<Registered*>> g_registry;

class Registered : public virtual KX::LRefCountedObject {
public:
    Registered() { ++s_alive; }
    // Called when the registry's reference is the only one left. The mark is removed before the
    // pointer is cleared, and clearing it destroys the object, so it has to be the last step.
    void OnLastExternalRelease() override
    {
        RemoveRegistryReference();
        g_registry = nullptr;
    }
    static inline int s_alive = 0;

protected:
    ~Registered() override { --s_alive; }
};
} // namespace

TEST(RefCountedObject, RegistryObjectRetiresWithLastOutsideReference)
{
    Registered* raw = new Registered;
    {
        KX::RCPtr<Registered> outside(raw);
        g_registry = raw;
        raw->AddRegistryReference();
        // Repeating the call must not raise the internal count to 2, because the registry holds
        // just one reference.
        raw->AddRegistryReference(); // counts once
        EXPECT_EQ(raw->GetInternalReferenceCount(), 1);
        // Success adds a real reference that the caller must return, hence the Release below. That
        // release goes from 3 to 2 with 1 internal, so it does not retire the object; the end of
        // outside goes from 2 to 1 and does.
        ASSERT_TRUE(raw->TryAddRefFromRegistry());
        raw->Release();
    }
    EXPECT_EQ(g_registry.Get(), nullptr);
    EXPECT_EQ(Registered::s_alive, 0);
}

// Copying, assigning and destroying null pointers must touch no count.
TEST(RefCountedObject, NullPointerReleasesNothing)
{
    KX::RCPtr<Counted> empty;
    KX::RCPtr<Counted> copy(empty);
    empty = copy;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty, nullptr);
}

TEST(RefCountedObject, ThreadsCopyAndDropReferencesSafely)
{
    KX::ConstRCPtr<Counted, std::atomic<Counted*>> shared(new Counted(1));
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&shared, thread] {
            for (int round = 0; round < 5000; ++round) {
                // The copy keeps its object alive for the rest of the round, even if shared is
                // replaced meanwhile.
                KX::ConstRCPtr<Counted> copy(shared);
                // One thread alone replaces the object, 50 times in its 5000 rounds; the other
                // three just read.
                if (thread == 0 && round % 100 == 0)
                    shared = new Counted(round); // replaced while others read it
                EXPECT_NE(copy.Get(), nullptr);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // With all threads joined, each passing copy has returned its reference and shared is the sole
    // holder.
    EXPECT_EQ(shared->GetReferenceCount(), 1);
    shared = nullptr;
    EXPECT_EQ(Counted::s_alive, 0);
}

namespace {
// Counts every call of the last-outside-release protocol; never drops anything itself.
class InternallyHeld : public virtual KX::LRefCountedObject {
public:
    // Takes the reference and its internal mark through one helper, where SelfHolder does it in
    // two steps.
    void HoldSelf() { m_self = KX::TakeInternalReference(this); }
    void DropSelf()
    {
        // The internal mark goes first, for the same reason as in SelfHolder.
        DecrementInternalReferences();
        m_self = nullptr;
    }
    KX::HRESULT ReleaseInternalReferences() override
    {
        m_requests.fetch_add(1);
        return KX::LRefCountedObject::ReleaseInternalReferences();
    }
    // Atomic because a release on either thread could raise it.
    std::atomic<int> m_requests{0};

private:
    KX::RCPtr<InternallyHeld> m_self;
};
} // namespace

// One thread takes and gives up a reference it counts as internal (as a worker or a registration
// does), another copies and drops passing references, while an owner holds on throughout: no
// release may be taken for the owner's last, or the object would drop its registrations under it.
TEST(RefCountedObject, AnInternalReferenceTakenMeanwhileNeverMakesAPassingReleaseLookLast)
{
    KX::RCPtr<InternallyHeld> owner(new InternallyHeld());
    std::atomic<bool> done{false};
    std::thread internal([&] {
        for (int round = 0; round < 2000000; ++round) {
            owner->HoldSelf();
            owner->DropSelf();
        }
        done.store(true);
    });
    // Read once up front, so the loop below builds its pointers from the bare address and its only
    // effect on the object is a reference taken and returned.
    InternallyHeld* raw = owner.Get();
    while (!done.load()) {
        KX::RCPtr<InternallyHeld> passing(raw);
    }
    internal.join();
    // Checked while owner still holds on: any request up to here came from a release wrongly taken
    // for the last outside one.
    EXPECT_EQ(owner->m_requests.load(), 0);
}
