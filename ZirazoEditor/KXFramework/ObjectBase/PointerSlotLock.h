#pragma once
// Short locks for counted-pointer variables that several threads read and replace: taking a
// reference from such a variable and replacing its value must not interleave, or the reader
// could add its reference to an object the replacing thread has just freed.

namespace KX::PointerSlotLock {

void Lock(const void* slot);
void Unlock(const void* slot);

class Guard {
public:
    explicit Guard(const void* slot) : m_slot(slot) { Lock(slot); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() { Unlock(m_slot); }

private:
    const void* m_slot;
};

} // namespace KX::PointerSlotLock
