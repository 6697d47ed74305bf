// SDL's own blocks end in zero bytes: the UTF-8 text SDL 2.26 makes of a key's Latin-1 text fills
// a block of 4 bytes for "ö" when Xlib already gave UTF-8, and SDL measures it with strlen.
#include "KXFramework/Platform/System/SdlAllocations.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using KX::Platform::PadSdlAllocations;

TEST(SdlAllocations, AKeyTextThatFillsItsBlockEndsInsideIt)
{
    PadSdlAllocations();
    // "ö" in UTF-8 read as Latin-1, as SDL reads a key's text without an input method.
    char* text = SDL_iconv_string("UTF-8", "ISO-8859-1", "\xC3\xB6", 2);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::strlen(text), 4u);
    EXPECT_EQ(std::string(text), "\xC3\x83\xC2\xB6");
    SDL_free(text);
}

TEST(SdlAllocations, GrownAndClearedBlocksEndInZerosToo)
{
    PadSdlAllocations();
    PadSdlAllocations();
    // A freed block full of letters, which the next small one is likely to reuse.
    auto* used = static_cast<char*>(std::malloc(8));
    ASSERT_NE(used, nullptr);
    std::memset(used, 'q', 8);
    std::free(used);
    auto* block = static_cast<char*>(SDL_malloc(3));
    ASSERT_NE(block, nullptr);
    std::memset(block, 'x', 3);
    block = static_cast<char*>(SDL_realloc(block, 7));
    ASSERT_NE(block, nullptr);
    std::memset(block, 'y', 7);
    EXPECT_EQ(std::strlen(block), 7u);
    SDL_free(block);
    auto* cleared = static_cast<char*>(SDL_calloc(2, 3));
    ASSERT_NE(cleared, nullptr);
    std::memset(cleared, 'z', 6);
    EXPECT_EQ(std::strlen(cleared), 6u);
    SDL_free(cleared);
    EXPECT_EQ(SDL_malloc(SIZE_MAX), nullptr);
}
