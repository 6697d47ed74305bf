#include "KXFramework/ObjectBase/PointerSlotLock.h"

#include <cstdint>
#include <mutex>

namespace KX::PointerSlotLock {

namespace {

// Striped by address: a handful of locks serve every shared pointer variable of the process.
constexpr uintptr_t kStripes = 64;

std::mutex& StripeOf(const void* slot)
{
    // Never destroyed: pointer variables with static storage release their pointee at exit,
    // possibly after this unit's statics are gone.
    static std::mutex* const stripes = new std::mutex[kStripes];
    return stripes[(reinterpret_cast<uintptr_t>(slot) >> 4) % kStripes];
}

} // namespace

void Lock(const void* slot) { StripeOf(slot).lock(); }
void Unlock(const void* slot) { StripeOf(slot).unlock(); }

} // namespace KX::PointerSlotLock
