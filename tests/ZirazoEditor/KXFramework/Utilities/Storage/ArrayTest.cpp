/*
 * Checks a family of array containers against one shared set of expectations, then the points
 * where they differ. The typed suite runs the same body on four containers with a variable count,
 * using Fill to set the contents and Items to read them back as a vector. Separate tests cover
 * errors, growth, inline storage and fixed room, since some calls throw in one container and
 * return an error code in another. Sorting and pointer search come last. Mutating calls mostly
 * return a count, so the return values are checked along with the contents.
 */
#include "KXFramework/Utilities/Storage/Array.h"
#include "KXFramework/Utilities/Storage/ArrayBuffer.h"
#include "KXFramework/Utilities/Storage/ArrayBufferM.h"
#include "KXFramework/Utilities/Storage/ArrayUtils.h"
#include "KXFramework/Utilities/Storage/FixedCountArray.h"
#include "KXFramework/Utilities/Storage/IterableRange.h"
#include "KXFramework/Utilities/Storage/SimpleFixedArray.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Copies the contents out through GetCount and At alone, so the same comparison works for any of
// the containers.
template <class A>
std::vector<int> Items(const A& array)
{
    std::vector<int> items;
    for (uint32_t index = 0; index < array.GetCount(); ++index)
        items.push_back(*array.At(index));
    return items;
}

// Empties the array before adding, so earlier contents do not leak into a test. The values must
// fit the container, because the result of Add is not looked at here.
template <class A>
void Fill(A& array, std::initializer_list<int> values)
{
    array.SetCount(0);
    for (int value : values)
        array.Add(value);
}

// The implementations with a variable count share every behaviour below.
template <class A>
class VariableArray : public testing::Test {
protected:
    A m_array;
};

using VariableArrays = testing::Types<KX::Array<int>, KX::ArrayBuffer<int>, KX::ArrayBufferM<int, 3>,
                                      KX::SimpleFixedArray<int, 16>>;
// The inline variant has room for three items, so tests reaching four or more also cross from
// inline storage to a block. The fixed one has room for 16, which the shared tests do not reach.
TYPED_TEST_SUITE(VariableArray, VariableArrays);

} // namespace

TYPED_TEST(VariableArray, EmptyArrayHasNullLimitsAndNoMatch)
{
    EXPECT_EQ(this->m_array.Begin(), this->m_array.End());
    // The position itself is null on an empty array, not merely equal to the end, and that holds
    // for the fixed-room container as well.
    EXPECT_EQ(this->m_array.Begin().m_position, nullptr);
    EXPECT_EQ(this->m_array.ReverseBegin(), this->m_array.ReverseEnd());
}

TYPED_TEST(VariableArray, AddReturnsIndexAndInsertAtReturnsCount)
{
    EXPECT_EQ(this->m_array.Add(10), 0);
    EXPECT_EQ(this->m_array.Add(20), 1);
    // Add returns the index of the new item, whereas InsertAt returns the new count: inserting at
    // 1 into two items gives 3.
    EXPECT_EQ(this->m_array.InsertAt(1, 15), 3);
    EXPECT_EQ(this->m_array.InsertAt(3, 30), 4);  // at the count: appends
    EXPECT_EQ(this->m_array.InsertAt(5, 99), KX::E_INVALIDARG);
    EXPECT_EQ(Items(this->m_array), (std::vector<int>{10, 15, 20, 30}));
}

TYPED_TEST(VariableArray, InsertEmptyOpensZeroedOrKeptSlots)
{
    Fill(this->m_array, {1, 2, 3});
    // Opens slots 1 and 2 and returns the new count, so the old items 2 and 3 move to indexes 3
    // and 4. The contents of the opened slots are left unchecked in this shared test.
    EXPECT_EQ(this->m_array.InsertEmpty(1, 2), 5);
    EXPECT_EQ(this->m_array.GetCount(), 5u);
    EXPECT_EQ(*this->m_array.At(0), 1);
    EXPECT_EQ(*this->m_array.At(3), 2);
    EXPECT_EQ(*this->m_array.At(4), 3);
    EXPECT_EQ(this->m_array.InsertEmpty(6, 1), KX::E_INVALIDARG);
    EXPECT_EQ(this->m_array.InsertEmpty(2, 0), 5);
}

TYPED_TEST(VariableArray, RemoveChecksItsRange)
{
    Fill(this->m_array, {1, 2, 3, 4});
    // The arguments are start and number of items, and the result is the count that remains.
    EXPECT_EQ(this->m_array.Remove(1, 2), 2);
    EXPECT_EQ(Items(this->m_array), (std::vector<int>{1, 4}));
    // Two items are left, so start 1 with length 2 runs one past the end. The call is refused
    // whole and removes nothing, not even the item that was in range.
    EXPECT_EQ(this->m_array.Remove(1, 2), KX::E_INVALIDARG);
    EXPECT_EQ(this->m_array.Remove(3, 1), KX::E_INVALIDARG);
    EXPECT_EQ(Items(this->m_array), (std::vector<int>{1, 4}));
}

TYPED_TEST(VariableArray, SwapRejectsIndexAtCount)
{
    Fill(this->m_array, {1, 2, 3});
    EXPECT_EQ(this->m_array.Swap(0, 2), KX::S_OK);
    EXPECT_EQ(Items(this->m_array), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(this->m_array.Swap(0, 3), KX::E_INVALIDARG);
    EXPECT_EQ(this->m_array.Swap(3, 0), KX::E_INVALIDARG);
}

TYPED_TEST(VariableArray, RemoveItemAndTakeLastCopyOut)
{
    Fill(this->m_array, {5, 6, 7});
    int out = 0;
    // The item goes to the output argument, and the return value is the count afterwards: three
    // items become two.
    EXPECT_EQ(this->m_array.RemoveItem(1, out), 2);
    EXPECT_EQ(out, 6);
    EXPECT_EQ(this->m_array.TakeLast(out), 1);
    EXPECT_EQ(out, 7);
    EXPECT_EQ(this->m_array.RemoveAll(), KX::S_OK);
    EXPECT_EQ(this->m_array.GetCount(), 0u);
}

TYPED_TEST(VariableArray, AppendAssignAndAppendFromCopyValues)
{
    KX::Array<int> other;
    Fill(other, {8, 9});
    Fill(this->m_array, {1});
    EXPECT_EQ(this->m_array.Append(other), 3);
    EXPECT_EQ(this->m_array.AppendFrom(other), 5);
    EXPECT_EQ(Items(this->m_array), (std::vector<int>{1, 8, 9, 8, 9}));
    EXPECT_EQ(this->m_array.Append(KX::Array<int>()), 5);
    EXPECT_EQ(this->m_array.Assign(other), 2);
    // Assigning an array to itself must not clear the source before it is copied.
    EXPECT_EQ(this->m_array.Assign(this->m_array), 2);
    EXPECT_EQ(Items(this->m_array), (std::vector<int>{8, 9}));
    // Source and target are the same storage here, so growing must not lose the items still to be
    // read. In the variant with three inline slots, going from two items to four also moves the
    // storage midway.
    EXPECT_EQ(this->m_array.Append(this->m_array), 4);
    EXPECT_EQ(Items(this->m_array), (std::vector<int>{8, 9, 8, 9}));
}

TYPED_TEST(VariableArray, IteratorsStopAtTheLimits)
{
    Fill(this->m_array, {1, 2, 3});
    const auto& array = this->m_array;
    // Steps past either limit are clamped: five beyond the last item gives the end address, and
    // five before the first gives the position before the first.
    EXPECT_EQ(array.Advance(array.LastAddress(), 5), array.EndAddress());
    EXPECT_EQ(array.Advance(array.FirstAddress(), -5), array.BeforeFirstAddress());
    std::vector<int> backwards;
    for (auto at = array.ReverseBegin(); at != array.ReverseEnd(); ++at)
        backwards.push_back(*at);
    EXPECT_EQ(backwards, (std::vector<int>{3, 2, 1}));
    std::vector<int> skipped;
    // The second argument is the index to start from, so item 0 is skipped.
    for (int value : KX::IterableRange<int>(array, 1))
        skipped.push_back(value);
    EXPECT_EQ(skipped, (std::vector<int>{2, 3}));
    // With true as the second template argument the range hands out references that can be
    // written, and the changes reach the array itself.
    for (int& value : KX::IterableRange<int, true>(this->m_array))
        value *= 10;
    EXPECT_EQ(Items(array), (std::vector<int>{10, 20, 30}));
}

TEST(Array, GetAtAndTakeLastThrowStandardOutOfRange)
{
    KX::Array<int> array;
    int out = 42;
    EXPECT_THROW(array.TakeLast(out), std::out_of_range);
    EXPECT_THROW(array.GetAt(0), std::out_of_range);
    EXPECT_EQ(array.GetData(), nullptr);
    // Removing nothing at index 0 of an empty array is an error for this container, while
    // ArrayBuffer returns 0 for the same call.
    EXPECT_EQ(array.Remove(0, 0), KX::E_INVALIDARG);
    array.SetCount(2);
    EXPECT_EQ(Items(array), (std::vector<int>{0, 0}));
    KX::Array<std::string> texts;
    texts.SetCount(1);
    EXPECT_EQ(*texts.At(0), "");
}

TEST(ArrayBuffer, BadIndexIsRejectedWithoutTouchingOut)
{
    KX::ArrayBuffer<int> array;
    int out = 42;
    EXPECT_EQ(array.TakeLast(out), KX::E_INVALIDARG);
    EXPECT_EQ(out, 42);
    EXPECT_EQ(array.GetData(), nullptr);
    EXPECT_EQ(array.Remove(0, 0), 0);
}

TEST(ArrayBuffer, SetCountZeroesEveryAddedByteEvenForOddSizes)
{
    KX::ArrayBuffer<signed char> bytes;
    bytes.SetCountRaw(3);
    // The bytes are dirtied first so that a zero later has to come from clearing. The last of
    // three bytes is the one checked, since clearing in units of two or four bytes could miss it.
    std::memset(bytes.GetData(), 0x55, 3);
    bytes.SetCount(0);
    EXPECT_EQ(bytes.SetCount(3), 3);
    EXPECT_EQ(bytes.GetData()[2], 0);
    KX::ArrayBuffer<int> numbers;
    numbers.SetCount(3);
    EXPECT_EQ(Items(numbers), (std::vector<int>{0, 0, 0}));
}

TEST(ArrayBuffer, GrowsByExactStepsWithoutDoubling)
{
    KX::ArrayBuffer<int> plain;
    KX::ArrayBuffer<uint32_t, 16, 1600> table;
    for (int index = 0; index < 40; ++index) {
        plain.Add(index);
        table.Add(static_cast<uint32_t>(index));
    }
    // Capacity is in bytes. The plain buffer fits its 40 items exactly, while the table grows by
    // 16 items at a time and stops at 48; doubling from 16 would have given 64.
    EXPECT_EQ(plain.GetCapacity(), 40u * sizeof(int));
    EXPECT_EQ(table.GetCapacity(), 48u * sizeof(uint32_t));
}

TEST(ArrayBufferM, KeepsShortArraysInline)
{
    KX::ArrayBufferM<signed char, 3> bytes;
    for (signed char value : {1, 2, 3})
        bytes.Add(value);
    EXPECT_TRUE(bytes.IsInline());
    EXPECT_EQ(bytes.GetCapacity(), 0u);
    // The fourth item exceeds the three inline slots and moves the contents to a block. Capacity
    // counts only that block, so it goes from 0 to 4.
    bytes.Add(4);
    EXPECT_FALSE(bytes.IsInline());
    EXPECT_EQ(bytes.GetCapacity(), 4u);
    // With two items left the contents move back inline, so an address taken before the removal
    // must not be used afterwards.
    EXPECT_EQ(bytes.Remove(0, 2), 2);
    EXPECT_TRUE(bytes.IsInline());
    EXPECT_EQ(bytes.GetCapacity(), 0u);
    EXPECT_EQ(*bytes.At(0), 3);
    EXPECT_EQ(*bytes.At(1), 4);
    // The arguments are value, start and length, with -1 meaning up to the end; a start of 3 lies
    // past the two items and is refused.
    EXPECT_EQ(bytes.FillBytes(9, 1, -1), KX::S_OK);
    EXPECT_EQ(*bytes.At(1), 9);
    EXPECT_EQ(bytes.FillBytes(9, 3, -1), KX::E_INVALIDARG);
}

TEST(SimpleFixedArray, StopsAtItsRoomAndKeepsOldValues)
{
    KX::SimpleFixedArray<int, 3> array;
    EXPECT_EQ(array.GetMaxCount(), 3u);
    EXPECT_NE(array.GetData(), nullptr);
    Fill(array, {1, 2, 3});
    EXPECT_EQ(array.Add(4), KX::E_INVALIDARG);
    EXPECT_EQ(array.SetCount(1), 1);
    // Asking for 9 is cut to the room of 3. The old values 2 and 3 reappear because neither
    // shrinking nor growing clears the slots.
    EXPECT_EQ(array.SetCount(9), 3);
    EXPECT_EQ(Items(array), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(array.Remove(3, 0), 3);
}

TEST(FixedCountArray, AddPastItsRoomIsRejected)
{
    KX::FixedCountArray<int, 4> array;
    EXPECT_EQ(array.GetCount(), 4u);
    EXPECT_EQ(array.Add(7), KX::E_INVALIDARG);
    EXPECT_EQ(array.InsertAt(4, 7), KX::E_INVALIDARG);
    // The count is pinned at 4, so inserting stores the value without growing, and SetCount(1)
    // below still reports 4.
    EXPECT_EQ(array.InsertAt(2, 7), 4);
    EXPECT_EQ(array.SetCount(1), 4);
    int out = 0;
    // Copies the item out but leaves it in its slot, which is why 7 is still there in the final
    // comparison.
    EXPECT_EQ(array.RemoveItem(2, out), 4);
    EXPECT_EQ(out, 7);
    EXPECT_EQ(array.RemoveItem(4, out), KX::E_INVALIDARG);
    EXPECT_EQ(Items(array), (std::vector<int>{0, 0, 7, 0}));
}

TEST(ArrayUtils, SortChecksTheCount)
{
    KX::Array<int> array;
    // A count of 1 leaves nothing to order and is accepted even on an empty array, whereas a count
    // of 4 on three items throws.
    EXPECT_NO_THROW(KX::ArrayUtils::Sort(array, 1, std::less<int>()));
    Fill(array, {3, 1, 2});
    KX::ArrayUtils::Sort(array, 3, std::less<int>());
    EXPECT_EQ(Items(array), (std::vector<int>{1, 2, 3}));
    try {
        KX::ArrayUtils::Sort(array, 4, std::less<int>());
        FAIL() << "no throw";
    } catch (const std::out_of_range& error) {
        const std::string text = error.what();
        // The text is cut before the line number, so that edits to the sorting code do not break
        // the comparison.
        EXPECT_EQ(text.substr(0, text.rfind(" : Line ")),
                  "Out of Range : KX::ArrayUtils::Sort : ZirazoEditor/KXFramework/Utilities/Storage/ArrayUtils");
    }
}

TEST(ArrayUtils, SortIndeciesLeavesTheArray)
{
    KX::Array<int> array;
    Fill(array, {30, 10, 20});
    KX::ArrayBuffer<uint32_t> indexes;
    KX::ArrayUtils::SortIndecies(array, 3, indexes, std::less<int>());
    // Position n of the result holds the index of the n-th smallest item: 10 sits at 1, 20 at 2
    // and 30 at 0, giving 1, 2, 0.
    EXPECT_EQ(*indexes.At(0), 1u);
    EXPECT_EQ(*indexes.At(1), 2u);
    EXPECT_EQ(*indexes.At(2), 0u);
    EXPECT_EQ(Items(array), (std::vector<int>{30, 10, 20}));
    EXPECT_THROW(KX::ArrayUtils::SortIndecies(array, 4, indexes, std::less<int>()), std::out_of_range);
}

TEST(ArrayUtils, FindPointerGivesFirstMatchOrMinusOne)
{
    int a = 0, b = 0;
    KX::ArrayBuffer<int*> pointers;
    EXPECT_EQ(KX::FindPointer<int*>(pointers, &a), -1);
    pointers.Add(&a);
    pointers.Add(&b);
    pointers.Add(&b);
    // The pointer is stored at 1 and 2, and the search reports the first of them.
    EXPECT_EQ(KX::FindPointer<int*>(pointers, &b), 1);
    EXPECT_EQ(KX::FindPointer<int*>(pointers, nullptr), -1);
}
