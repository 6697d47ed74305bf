#include "KXFramework/ObjectBase/KXTypes.h"

#include <gtest/gtest.h>

// The codes travel in error texts ("KXRESULT = 80070057") and in results callers compare.
TEST(ResultCodes, HaveTheWindowsBitPatterns)
{
    EXPECT_EQ(static_cast<uint32_t>(KX::E_INVALIDARG), 0x80070057u);
    EXPECT_EQ(static_cast<uint32_t>(KX::E_FAIL), 0x80004005u);
    EXPECT_EQ(static_cast<uint32_t>(KX::E_NOTIMPL), 0x80004001u);
    EXPECT_TRUE(KX::Failed(KX::E_FAIL));
    EXPECT_TRUE(KX::Succeeded(KX::S_FALSE));
    EXPECT_EQ(sizeof(KX::WideChar), 2u);
}
