#include "KXFramework/System/Mutex.h"

namespace KX {

Mutex::~Mutex() = default;

} // namespace KX
