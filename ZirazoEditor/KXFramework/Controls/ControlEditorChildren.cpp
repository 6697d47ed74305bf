/*
 * Builds the message for a failed child binding from the caller's function, bare source file name
 * (the directory is prefixed here), line and child name, then throws it.
 */
#include "KXFramework/Controls/ControlEditorChildren.h"

#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

namespace KX::ControlEditorChildren {

void ThrowNotFound(const char* function, const char* source, int line, const WideString& child)
{
    ThrowRuntimeErrorString(std::string("Runtime Error : Null Pointer : Child Control Not Found : ") + function
                            + " : ZirazoEditor/KXFramework/Controls/" + source + " : Line " + std::to_string(line)
                            + " : " + ToUtf8(child));
}

} // namespace KX::ControlEditorChildren
