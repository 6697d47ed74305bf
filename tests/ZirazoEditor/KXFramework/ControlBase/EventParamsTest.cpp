/*
 * Tests the reference-counted records that carry mouse, key and value events to controls. The
 * mouse records come from Create, which takes a block from a pool kept per class; when the last
 * RCPtr to a record goes, its block returns to that pool for the next Create. The pools outlive a
 * single test, so counts are compared with what the test found at its start. The later tests cover
 * the text forms and how a sibling-key record is filled from a key event.
 */
#include "KXFramework/ControlBase/Control/EventParams.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using KX::LMouseButtonParam;
using KX::RCPtr;

// The address is kept as a plain pointer for comparison only, since the record is released when
// the inner scope closes. The second Create differs in every argument, so a value left over from
// the first record would show.
TEST(EventParams, TheLastFreedBlockIsReusedFirst)
{
    const void* first = nullptr;
    {
        const RCPtr<LMouseButtonParam> press = LMouseButtonParam::Create(1, {3, 4}, 0, 0, 1, 0);
        first = press.Get();
    }
    const RCPtr<LMouseButtonParam> again = LMouseButtonParam::Create(4, {5, 6}, 8, 1, 5, 2);
    EXPECT_EQ(static_cast<const void*>(again.Get()), first);
    EXPECT_EQ(again->m_button, 4);
    EXPECT_EQ(again->GetPoint().x, 5);
    EXPECT_EQ(again->m_modifiers, 8);
    EXPECT_EQ(again->m_doubleClick, 1);
    EXPECT_EQ(again->m_buttonsDown, 5);
    EXPECT_EQ(again->m_sourceIndex, 2);
}

TEST(EventParams, FortyLiveButtonRecordsLeaveFortyBlocks)
{
    LMouseButtonParam::Pool& pool = LMouseButtonParam::GetPool();
    const uint32_t blocksBefore = pool.GetBlockCount();
    const uint32_t freeBefore = pool.GetFreeCount();
    {
        std::vector<RCPtr<LMouseButtonParam>> presses;
        for (int32_t i = 0; i < 40; ++i)
            presses.push_back(LMouseButtonParam::Create(1, {i, i}, 0, 0, 1, 0));
        // With one free block at the start, 40 records need 39 new ones. The comparison comes
        // first because the unsigned subtraction would wrap if more than 40 blocks were free.
        const uint32_t grown = 40 > freeBefore ? 40 - freeBefore : 0;
        EXPECT_EQ(pool.GetBlockCount(), blocksBefore + grown) << "free blocks are used before new ones";
        EXPECT_EQ(pool.GetFreeCount(), freeBefore > 40 ? freeBefore - 40 : 0u);
    }
    EXPECT_EQ(pool.GetFreeCount(), pool.GetBlockCount()) << "every block back in the pool, none given to the heap";
    // This holds when no record was live at the start: one block, free, grows to 1 + 39 = 40.
    EXPECT_EQ(pool.GetBlockCount(), std::max(blocksBefore, 40u));
}

TEST(EventParams, ThePointChainSharesOnePoolPerClass)
{
    const RCPtr<KX::LMouseWheelParam> wheel = KX::LMouseWheelParam::Create({1, 2}, 8, KX::WheelDirections::kLeft);
    EXPECT_EQ(wheel->m_sourceIndex, 0);
    EXPECT_EQ(wheel->m_direction, 2);
    EXPECT_GE(KX::LMouseWheelParam::GetPool().GetBlockCount(), 1u);
    const RCPtr<KX::LPointWithModifiersParam> moved = KX::LPointWithModifiersParam::Create({7, 9}, 1, 3);
    EXPECT_EQ(moved->m_sourceIndex, 3);
    const KX::RCPtr<KX::LPointParam> asPoint(moved);
    EXPECT_EQ(asPoint->GetPoint().y, 9);
}

} // namespace

#include "ControlTestSupport.h"
#include "KXFramework/ControlBase/Control/SiblingKeyParam.h"

namespace {

TEST(EventParams, TextForms)
{
    EXPECT_EQ(KX::ToUtf8(KX::LPointWithModifiersParam::Create({3, -4}, 0x48, 0)->ToString()), "point(3, -4)  modifiers: 0x00000048");
    const KX::RCPtr<KX::LValueParam> value(new KX::LValueParam(0.25, 5.0));
    EXPECT_EQ(KX::ToUtf8(value->ToString()), "ValueParam = 0.250000");
    EXPECT_EQ(KX::ToUtf8(KX::LMouseWheelParam::Create({1, 2}, 8, KX::WheelDirections::kTowardUser)->ToString()),
        "point(1, 2)  modifiers: 0x00000008  direction: down");
    // Just kTowardUser reads as "down"; the sideways directions read as "up" like kAwayFromUser.
    for (const int32_t away : {KX::WheelDirections::kAwayFromUser, KX::WheelDirections::kLeft, KX::WheelDirections::kRight})
        EXPECT_EQ(KX::ToUtf8(KX::LMouseWheelParam::Create({0, 0}, 0, away)->ToString()),
            "point(0, 0)  modifiers: 0x00000000  direction: up") << away;
    const KX::RCPtr<KX::LConditionsParam> conditions(new KX::LConditionsParam());
    conditions->m_pressPosition = {12.5, -3};
    EXPECT_EQ(KX::ToUtf8(conditions->ToString()), "(12.5, -3)");
}

TEST(EventParams, SiblingKeysCopyTheKeyAndAwaitAHandler)
{
    const KX::RCPtr<KX::LControl> sender = KX::ControlTesting::MakeControl(nullptr, "sender");
    const KX::RCPtr<KX::LKeyParam> key(new KX::LKeyParam(KX::KeyCode::FromKey(39, true, true, KX::KeyModifiers::kShift | KX::KeyModifiers::kLeftShift), 1));
    EXPECT_EQ(key->m_visited.GetCount(), 0u);
    const KX::RCPtr<KX::LSiblingKeyParam> passed = KX::LSiblingKeyParam::Create(*key, sender);
    EXPECT_EQ(passed->m_code, key->m_key.code);
    // The side comes from kLeftShift in the modifiers, the repeat of 1 from the flag given to
    // FromKey.
    EXPECT_EQ(passed->m_sides, KX::KeyCode::kSideLeftShift);
    EXPECT_EQ(passed->m_repeat, 1u);
    EXPECT_EQ(passed->m_sender, sender);
    EXPECT_EQ(passed->m_pending, -1);
}

} // namespace
