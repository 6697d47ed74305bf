/*
 * Checks when a raw buffer rounds, keeps, shrinks or frees its block, and how the
 * reference-counted buffer built for sharing copies. Most cases run a list of size changes on one
 * buffer, so each result depends on the capacity left by the step before. The first template
 * argument sets the rounding of capacities and the second the slack tolerated before a block is
 * given up. The remaining tests cover range-checked fills, partial copies and copying on sharing.
 */
#include "KXFramework/Utilities/Storage/BufferT.h"
#include "KXFramework/Utilities/Storage/LBufferT.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

template <uint32_t E, uint32_t G>
using Bytes = KX::BufferT<E, G, 8, char*>;

// One size change on a buffer of the given starting capacity: the capacity and data that follow.
struct SizeStep {
    // The size is what the step requests; capacity and hasBlock describe the buffer after it.
    // Without a block SetSize is expected to return 0.
    uint32_t size;
    uint32_t capacity;
    bool hasBlock;
};

template <uint32_t E, uint32_t G>
void RunSteps(const std::vector<SizeStep>& steps)
{
    // One buffer serves the whole list, so reordering the steps changes the expected capacities.
    Bytes<E, G> buffer;
    for (const SizeStep& step : steps) {
        SCOPED_TRACE("E=" + std::to_string(E) + " G=" + std::to_string(G) + " size " + std::to_string(step.size));
        EXPECT_EQ(buffer.SetSize(step.size), step.hasBlock ? step.size : 0u);
        EXPECT_EQ(buffer.GetCapacity(), step.capacity);
        EXPECT_EQ(buffer.GetData() != nullptr, step.hasBlock);
    }
}

} // namespace

TEST(BufferT, KeepThresholdIsGreaterOfSlackAndRoundingLessOne)
{
    EXPECT_EQ((Bytes<1, 128>::kKeepThreshold), 128u);
    // Rounding to 4 can leave up to 3 spare bytes, so the threshold must be at least 3 even with
    // no slack. With 8192 and 6400 the rounding wins in the same way, giving 8191.
    EXPECT_EQ((Bytes<4, 0>::kKeepThreshold), 3u);
    EXPECT_EQ((Bytes<64, 64>::kKeepThreshold), 64u);
    EXPECT_EQ((Bytes<8192, 6400>::kKeepThreshold), 8191u);
    EXPECT_EQ((Bytes<400, 6400>::RoundUp(1)), 400u);
    EXPECT_EQ((Bytes<400, 6400>::RoundUp(401)), 800u);
    EXPECT_EQ((Bytes<64, 64>::RoundUp(65)), 128u);
}

TEST(BufferT, SetSizeRoundsAndShrinksOnlyPastTheSlack)
{
    RunSteps<4, 0>({{5, 8, true}, {8, 8, true}, {4, 4, true}});
    // Going from 300 to 200 leaves 100 spare bytes, within 128, so the block stays. Going to 100
    // leaves 200 and shrinks it, after which 101 has to grow again.
    RunSteps<1, 128>({{300, 300, true}, {200, 300, true}, {100, 100, true}, {101, 100 + 1, true}});
    RunSteps<1, 128>({{300, 300, true}, {301, 301, true}});
    RunSteps<400, 6400>({{1, 400, true}});
    // Exactly 64 spare bytes still count as within the slack, so size 0 keeps the block; from 128
    // the same request frees it.
    RunSteps<64, 64>({{64, 64, true}, {0, 64, true}});
    RunSteps<64, 64>({{128, 128, true}, {0, 0, false}});
    RunSteps<8192, 6400>({{4, 8192, true}, {0, 0, false}});
}

TEST(BufferT, SetSizeToZeroWithinSlackKeepsBlockAndAllocateZeroFreesIt)
{
    Bytes<64, 64> buffer;
    buffer.SetSize(64);
    EXPECT_EQ(buffer.SetSize(0), 0u);
    EXPECT_NE(buffer.GetData(), nullptr);
    EXPECT_EQ(buffer.Allocate(0), 0u);
    EXPECT_EQ(buffer.GetData(), nullptr);
    EXPECT_EQ(buffer.GetCapacity(), 0u);
}

TEST(BufferT, AllocateOfSameRoundedSizeKeepsBlockAndBytes)
{
    Bytes<64, 64> buffer;
    buffer.Allocate(10);
    char* block = buffer.GetData();
    block[0] = 'x';
    // Both 10 and 60 round up to 64, so the block and its contents stay.
    EXPECT_EQ(buffer.Allocate(60), 60u);
    EXPECT_EQ(buffer.GetData(), block);
    EXPECT_EQ(buffer.GetData()[0], 'x');
}

TEST(BufferT, ReserveIsKeptOnlyWithinTheSlack)
{
    // A reserve of 1000 for 10 bytes would leave 990 spare, more than 128, and is dropped
    // entirely; a reserve of 100 leaves 90 and is honoured.
    EXPECT_EQ((Bytes<1, 128>(10, 1000).GetCapacity()), 10u);
    EXPECT_EQ((Bytes<1, 128>(10, 100).GetCapacity()), 100u);
    Bytes<1, 128> zeroed(16, 0, true);
    EXPECT_EQ(std::string(zeroed.GetData(), 16), std::string(16, '\0'));
}

TEST(BufferT, FillBytesChecksTheRange)
{
    Bytes<1, 0> buffer(4);
    // Start 4 equals the size, so the rest of the buffer is empty and the fill succeeds without
    // writing. Start 5 is out of range.
    EXPECT_EQ(buffer.FillBytes(1, 4, -1), KX::S_OK);
    EXPECT_EQ(buffer.FillBytes(1, 5, -1), KX::E_INVALIDARG);
    EXPECT_EQ(buffer.FillBytes(1, 2, 3), KX::E_INVALIDARG);
    EXPECT_EQ(buffer.FillBytes(7, 1, 2), KX::S_OK);
    buffer.GetData()[0] = 0;
    buffer.GetData()[3] = 0;
    EXPECT_EQ(std::string(buffer.GetData(), 4), std::string("\0\7\7\0", 4));
}

TEST(BufferT, FillWordsCountsUnitsAndRoundsDown)
{
    Bytes<1, 0> buffer(6, 0, true);
    // The start is in bytes but the length in 16-bit units. From byte 1 five bytes remain, which
    // hold two units, so the last byte stays zero; the low byte 0x41 is written first.
    EXPECT_EQ(buffer.FillWords(0x4241, 1, -1), KX::S_OK);
    EXPECT_EQ(std::string(buffer.GetData(), 6), std::string("\0ABAB\0", 6));
    EXPECT_EQ(buffer.FillWords(0, 2, 3), KX::E_INVALIDARG);
    EXPECT_EQ(buffer.FillWords(0, 7, -1), KX::E_INVALIDARG);
}

TEST(LBufferT, SubBufferCopiesWhatExistsAndZeroFillsTheRest)
{
    KX::ConstRCPtr<KX::LIBuffer> source = KX::CreateByteBuffer(10);
    std::memcpy(source->GetData(), "0123456789", 10);
    // The arguments are size and start: bytes 6 to 9 exist and are copied, and the other four are
    // zero.
    KX::ConstRCPtr<KX::LIBuffer> part = source->SubBuffer(8, 6);
    EXPECT_EQ(std::string(part->GetData(), 8), std::string("6789\0\0\0\0", 8));
    KX::ConstRCPtr<KX::LIBuffer> past = source->SubBuffer(8, 10);
    EXPECT_EQ(std::string(past->GetData(), 8), std::string(8, '\0'));
}

TEST(LBufferT, UnshareableBufferIsCopiedWithRoundedCapacity)
{
    KX::ConstRCPtr<KX::LIBuffer> writer = KX::LIBuffer::Create(5, 100);
    std::memcpy(writer->GetData(), "hello", 5);
    EXPECT_EQ(writer->GetCapacity(), 100u);
    KX::RCPtr<KX::LIBuffer> mutableWriter(const_cast<KX::LIBuffer*>(writer.Get()));
    // Drops the const handle first, so that the writer is held by one handle alone when it is
    // marked unshareable.
    writer = nullptr;
    mutableWriter->SetUnshareable(true);
    KX::ConstRCPtr<KX::LIBuffer> reader(mutableWriter);
    ASSERT_NE(reader.Get(), mutableWriter.Get());
    EXPECT_EQ(std::string(reader->GetData(), reader->GetSize()), "hello");
    EXPECT_EQ(reader->GetCapacity(), 5u);
    EXPECT_TRUE(reader->IsShareable());
}
