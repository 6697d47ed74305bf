/*
 * Composes the empty-dequeue error in one function outside the queue template, so its
 * instantiations share it and differ only in the instance name they pass.
 */
#include "KXFramework/Utilities/Storage/RCPtrQueue.h"

#include <string>

#include "KXFramework/ObjectBase/Exception.h"

namespace KX {

namespace {

constexpr int kEmptyQueueErrorLine = 115;

} // namespace

void ThrowEmptyQueue(const char* instanceName)
{
    ThrowRuntimeErrorString(std::string("Runtime Error : ") + instanceName
        + "::Dequeue : ZirazoEditor/KXFramework/Utilities/Storage/RCPtrQueue : Line " + std::to_string(kEmptyQueueErrorLine));
}

} // namespace KX
