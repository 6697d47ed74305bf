/*
 * Tests arrays of reference-counted pointers, with attention to who owns a reference after each
 * call. One array can be used through two faces, its own class and the base class for const
 * pointers, and their results and error texts differ in places. Each item records its ID in a
 * shared list when it is destroyed, so a test can check which objects died and in what order.
 * Reference counts show that nothing is left over or released too early.
 */
#include "KXFramework/Utilities/Storage/LRCPtrArray.h"

#include "tests/support/StringPrinter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace KXTest {

// IDs in order of destruction. It is global state, so the fixture clears it before each test.
std::vector<int> g_destroyed;

// The error texts expected below contain this type's qualified name, so renaming it or moving it
// to another namespace changes them.
class Item : public KX::LRefCountedObject {
public:
    explicit Item(int id) : m_id(id) {}
    int Id() const { return m_id; }
    KX::ConstRCPtr<KX::LRefCountedObject> CreateCopy() const override
    {
        // The added 100 makes a copy recognisable: a copy of item 1 has ID 101.
        return KX::ConstRCPtr<KX::LRefCountedObject>(new Item(m_id + 100));
    }

protected:
    // Not public, so an item cannot live on the stack or be deleted directly; it goes when its
    // last reference does.
    ~Item() override { g_destroyed.push_back(m_id); }

private:
    int m_id;
};

} // namespace KXTest

namespace {

using KXTest::Item;
using ConstArray = KX::ConstRCPtrArray<Item, 1, 0>;
using Array = KX::RCPtrArray<Item, 1, 0>;

class RCPtrArrayTest : public testing::Test {
protected:
    void SetUp() override { KXTest::g_destroyed.clear(); }
    static KX::RCPtr<Item> Make(int id) { return KX::RCPtr<Item>(new Item(id)); }
    static void Fill(Array& array, int count)
    {
        for (int i = 1; i <= count; ++i)
            array.Add(Make(i));
    }
    // An empty slot reads as 0, which is why the items here are numbered from 1.
    static std::vector<int> Ids(const Array& array)
    {
        std::vector<int> ids;
        for (uint32_t i = 0; i < array.GetCount(); ++i)
            ids.push_back(*array.At(i) ? (*array.At(i))->Id() : 0);
        return ids;
    }
};

TEST_F(RCPtrArrayTest, InsertAtAndAddResultsOnBothFaces)
{
    Array array;
    ConstArray& asConst = array;
    EXPECT_EQ(array.Add(Make(1)), 0);
    EXPECT_EQ(asConst.Add(KX::ConstRCPtr<Item>(Make(2))), 1);
    // An index equal to the count appends. This face returns the index of the new item.
    EXPECT_EQ(array.InsertAt(2, Make(3)), 2);
    // Through the const face the result is 4, the new count, although the item went to index 3.
    EXPECT_EQ(asConst.InsertAt(3, KX::ConstRCPtr<Item>(Make(4))), 4);
    // Index 5 is beyond the count of 4, so nothing is stored and the temporary item 9 dies at
    // once, as the destruction list shows.
    EXPECT_EQ(array.InsertAt(5, Make(9)), KX::E_INVALIDARG);
    EXPECT_EQ(array.InsertAt(0, Make(5)), 0);
    EXPECT_EQ(Ids(array), (std::vector<int> { 5, 1, 2, 3, 4 }));
    EXPECT_EQ(KXTest::g_destroyed, std::vector<int> { 9 });
}

TEST_F(RCPtrArrayTest, RemoveItemHandsTheReferenceOver)
{
    Array array;
    Fill(array, 3);
    KX::RCPtr<Item> out = Make(7);
    // Returns the count that remains. The item 7 held before is released, and a count of 1 on item
    // 2 shows that the array kept no reference.
    EXPECT_EQ(array.RemoveItem(1, out), 2);
    EXPECT_EQ(out->Id(), 2);
    EXPECT_EQ(out->GetReferenceCount(), 1);
    EXPECT_EQ(KXTest::g_destroyed, std::vector<int> { 7 });
    EXPECT_EQ(Ids(array), (std::vector<int> { 1, 3 }));
}

TEST_F(RCPtrArrayTest, RemovePastTheEndReleasesWhatItCouldThenThrows)
{
    Array array;
    Fill(array, 3);
    // Removing nothing at the end is valid and returns the count.
    EXPECT_EQ(array.Remove(3, 0), 3);
    try {
        // Five items from index 1 is more than there are. Items 2 and 3 are removed first and only
        // then does it throw, so the array is changed despite the exception.
        array.Remove(1, 5);
        FAIL() << "no throw";
    } catch (const std::out_of_range& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Out of Range : KX::RCPtrArray<class KXTest::Item,1,0>::RemoveItem : "
                                                  "ZirazoEditor/KXFramework/Utilities/Storage/RCPtrArray : Line ", 0), 0u)
            << error.what();
    }
    EXPECT_EQ(KXTest::g_destroyed, (std::vector<int> { 2, 3 }));
    EXPECT_EQ(Ids(array), std::vector<int> { 1 });
}

TEST_F(RCPtrArrayTest, ErrorsNameTheFaceTheyWereCalledThrough)
{
    Array array;
    Fill(array, 1);
    ConstArray& asConst = array;
    KX::ConstRCPtr<Item> constOut;
    KX::RCPtr<Item> out;
    // Calls through and returns the message, or a text that matches none of the expected prefixes
    // when nothing was thrown.
    const auto message = [](auto&& call) {
        try {
            call();
        } catch (const std::out_of_range& error) {
            return std::string(error.what());
        }
        return std::string("no throw");
    };
    const std::string constText = message([&] { asConst.RemoveItem(1, constOut); });
    const std::string constRange = message([&] { asConst.Remove(0, 2); });
    // Index 1 lies past the end of a one-item array, and still does if the call before has emptied
    // it.
    const std::string ownText = message([&] { array.RemoveItem(1, out); });
    EXPECT_EQ(constText.rfind("Out of Range : KX::ConstRCPtrArray<class KXTest::Item,1,0>::RemoveItem : "
                              "ZirazoEditor/KXFramework/Utilities/Storage/ConstRCPtrArray : Line ", 0), 0u) << constText;
    EXPECT_EQ(constRange.rfind("Out of Range : KX::ConstRCPtrArray<", 0), 0u) << constRange;
    EXPECT_EQ(ownText.rfind("Out of Range : KX::RCPtrArray<class KXTest::Item,1,0>::RemoveItem", 0), 0u) << ownText;
}

TEST_F(RCPtrArrayTest, SetCountInsertEmptyAndSwap)
{
    Array array;
    Fill(array, 2);
    // Growing adds empty slots, shown as 0.
    EXPECT_EQ(array.SetCount(4), 4);
    EXPECT_EQ(Ids(array), (std::vector<int> { 1, 2, 0, 0 }));
    EXPECT_EQ(array.InsertEmpty(1, 2), 6);
    EXPECT_EQ(array.InsertEmpty(7, 1), KX::E_INVALIDARG);
    // With a count of 0 the index is not checked: 9 is far past the end, yet the call just returns
    // the count.
    EXPECT_EQ(array.InsertEmpty(9, 0), 6);
    EXPECT_EQ(Ids(array), (std::vector<int> { 1, 0, 0, 2, 0, 0 }));
    EXPECT_EQ(array.Swap(0, 3), KX::S_OK);
    EXPECT_EQ(array.Swap(0, 6), KX::E_INVALIDARG);
    EXPECT_EQ(static_cast<ConstArray&>(array).Swap(6, 0), KX::E_INVALIDARG);
    EXPECT_EQ(Ids(array), (std::vector<int> { 2, 0, 0, 1, 0, 0 }));
    // Swapping must exchange the pointers without leaving an extra reference behind.
    EXPECT_EQ((*array.At(0))->GetReferenceCount(), 1);
    array.Add(Make(5));
    // Before the cut the array holds 2, 0, 0, 1, 0, 0, 5. Dropping all but the first destroys 1
    // and then 5, from front to back.
    EXPECT_EQ(array.SetCount(1), 1);
    EXPECT_EQ(KXTest::g_destroyed, (std::vector<int> { 1, 5 }));
}

TEST_F(RCPtrArrayTest, TakeLast)
{
    Array array;
    KX::RCPtr<Item> out = Make(9);
    EXPECT_EQ(array.TakeLast(out), KX::E_FAIL);
    // On an empty array the call fails, but it still clears the output, so a caller loses what it
    // held there.
    EXPECT_FALSE(out);
    array.Add(Make(1));
    EXPECT_EQ(array.TakeLast(out), 0);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->GetReferenceCount(), 1);
    EXPECT_EQ(array.GetCount(), 0u);
}

TEST_F(RCPtrArrayTest, StoringAnUnshareableObjectStoresAPrivateCopy)
{
    KX::RCPtr<Item> held = Make(1);
    // An object marked unshareable may not be held twice, so the array stores the result of
    // CreateCopy, and the caller's object keeps its single reference. A null pointer is stored as
    // it is.
    held->SetUnshareable(true);
    Array array;
    array.Add(held);
    array.Add(nullptr);
    EXPECT_EQ((*array.At(0))->Id(), 101);
    EXPECT_EQ(held->GetReferenceCount(), 1);
    EXPECT_FALSE(*array.At(1));
}

TEST_F(RCPtrArrayTest, CopiesAndDestructionCountReferences)
{
    KX::RCPtr<Item> one = Make(1);
    {
        Array array;
        array.Add(one);
        array.Add(Make(2));
        // Copying an array shares the items: the local pointer, the array and its copy make 3.
        const Array copy(array);
        EXPECT_EQ(one->GetReferenceCount(), 3);
        // The cast selects construction from the array interface, which shares the items too and
        // brings the count to 4.
        ConstArray fromInterface(static_cast<const KX::IArray<KX::ConstRCPtr<Item>>&>(array));
        EXPECT_EQ(one->GetReferenceCount(), 4);
    }
    EXPECT_EQ(one->GetReferenceCount(), 1);
    // Item 2 was held by three arrays and must die exactly once, with the last of them.
    EXPECT_EQ(KXTest::g_destroyed, std::vector<int> { 2 });
}

TEST_F(RCPtrArrayTest, IteratesOverElements)
{
    Array array;
    Fill(array, 3);
    int sum = 0;
    for (auto it = array.Begin(); it != array.End(); ++it)
        sum += (*it)->Id();
    EXPECT_EQ(sum, 6);
}

TEST_F(RCPtrArrayTest, CountedNamedForms)
{
    auto list = KX::LRCPtrArray<Item>::Create();
    list->SetName(KX::WideString(u"Looks"));
    list->Add(Make(1));
    EXPECT_EQ(list->ToString(), KX::WideString(u"Looks"));
    EXPECT_EQ(list->GetCount(), 1u);
    auto constList = KX::LConstRCPtrArray<Item>::Create(2);
    // Created with a count, the array starts with that many slots.
    EXPECT_EQ(constList->GetCount(), 2u);
    // Drops the only reference to the list, which must release its item in turn.
    list = nullptr;
    EXPECT_EQ(KXTest::g_destroyed, std::vector<int> { 1 });
}

} // namespace
