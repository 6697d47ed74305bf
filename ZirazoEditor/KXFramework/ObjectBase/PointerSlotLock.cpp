#include "KXFramework/ObjectBase/PointerSlotLock.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace KX::PointerSlotLock {

namespace {

// Striped by address: a handful of locks serve every shared pointer variable of the process.
constexpr uintptr_t kStripes = 64;
// A holder keeps its stripe for a load and a reference count step, so a waiter spins a little
// before it lets the holder's thread run; every copy of a shared variant passes here, and a
// mutex cost several times the step it guards.
constexpr int kSpinsBeforeYield = 64;

// One cache line each, so that neighbouring stripes do not slow each other down.
struct alignas(64) Stripe {
    std::atomic<bool> held{false};
};

// Constant-initialized and trivially destroyed: pointer variables with static storage release
// their pointee at exit, possibly after this unit's other statics are gone.
Stripe g_stripes[kStripes];

std::atomic<bool>& StripeOf(const void* slot)
{
    return g_stripes[(reinterpret_cast<uintptr_t>(slot) >> 4) % kStripes].held;
}

} // namespace

void Lock(const void* slot)
{
    std::atomic<bool>& held = StripeOf(slot);
    int spins = 0;
    while (held.exchange(true, std::memory_order_acquire)) {
        while (held.load(std::memory_order_relaxed)) {
            if (++spins >= kSpinsBeforeYield)
                std::this_thread::yield();
        }
    }
}

void Unlock(const void* slot) { StripeOf(slot).store(false, std::memory_order_release); }

} // namespace KX::PointerSlotLock
