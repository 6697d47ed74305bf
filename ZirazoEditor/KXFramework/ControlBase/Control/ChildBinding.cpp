/*
 * Builds the error text for a missing required child and throws it, which is why RequireChild
 * never hands an empty pointer to its caller.
 */
#include "KXFramework/ControlBase/Control/ChildBinding.h"

#include "KXFramework/ObjectBase/Exception.h"

namespace KX {

std::string ChildControlNotFoundText(const ChildBindingSite& site)
{
    return std::string("Runtime Error : Null Pointer : Child Control Not Found : ") + site.function + " : " + site.path
         + " : Line " + std::to_string(site.line);
}

void ThrowChildControlNotFound(const ChildBindingSite& site)
{
    ThrowRuntimeErrorString(ChildControlNotFoundText(site));
}

} // namespace KX
