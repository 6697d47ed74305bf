/*
 * Replaces SDL's memory functions with versions on the C heap that put zero bytes behind the size
 * asked for. The pad sits at the end of an ordinary heap block with no header before it, so free
 * and realloc take the block as it is.
 */
#include "KXFramework/Platform/System/SdlAllocations.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace KX::Platform {

namespace {

// One more terminator than the longest UTF-8 character, so a text cut anywhere ends in the pad.
constexpr size_t kPad = 4;

void* PaddedMalloc(size_t size)
{
    if (size > SIZE_MAX - kPad)
        return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + kPad));
    if (block != nullptr)
        std::memset(block + size, 0, kPad);
    return block;
}

void* PaddedCalloc(size_t count, size_t size)
{
    // The product is formed here and not inside calloc, so calloc cannot notice an overflow;
    // dividing first finds it without wrapping.
    if (size != 0 && count > (SIZE_MAX - kPad) / size)
        return nullptr;
    return std::calloc(1, count * size + kPad);
}

void* PaddedRealloc(void* block, size_t size)
{
    if (size > SIZE_MAX - kPad)
        return nullptr;
    auto* grown = static_cast<unsigned char*>(std::realloc(block, size + kPad));
    // The old pad may now lie inside the block and the new tail is unset, so the zeros are written
    // again at the new end.
    if (grown != nullptr)
        std::memset(grown + size, 0, kPad);
    return grown;
}

void PaddedFree(void* block) { std::free(block); }

} // namespace

void PadSdlAllocations()
{
    SDL_malloc_func malloc = nullptr;
    SDL_calloc_func calloc = nullptr;
    SDL_realloc_func realloc = nullptr;
    SDL_free_func free = nullptr;
    SDL_GetMemoryFunctions(&malloc, &calloc, &realloc, &free);
    if (malloc != &PaddedMalloc)
        SDL_SetMemoryFunctions(&PaddedMalloc, &PaddedCalloc, &PaddedRealloc, &PaddedFree);
}

} // namespace KX::Platform
