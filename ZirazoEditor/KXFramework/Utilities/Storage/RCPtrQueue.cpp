#include "KXFramework/Utilities/Storage/RCPtrQueue.h"

#include <string>

#include "KXFramework/ObjectBase/Exception.h"

namespace KX {

void ThrowEmptyQueue(const char* instanceName, int line)
{
    ThrowRuntimeErrorString(std::string("Runtime Error : ") + instanceName
        + "::Dequeue : ZirazoEditor/KXFramework/Utilities/Storage/RCPtrQueue : Line " + std::to_string(line));
}

} // namespace KX
