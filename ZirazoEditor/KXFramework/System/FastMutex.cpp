#include "KXFramework/System/FastMutex.h"

namespace KX {

// The word is left at 2 by whoever takes the lock here, so its Unlock wakes the next sleeper.
void FastMutex::LockContended()
{
    while (m_lockWord.exchange(kContended) != kFree)
        m_waitEvent.Wait(INFINITE);
}

} // namespace KX
