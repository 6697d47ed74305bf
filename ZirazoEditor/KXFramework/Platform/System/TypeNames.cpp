/*
 * Demangles a type name through the C++ ABI library and returns the input unchanged when that
 * fails.
 */
#include "KXFramework/Platform/System/TypeNames.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace KX::Platform {

std::string DemangleTypeName(const char* typeInfoName)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(typeInfoName, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(typeInfoName);
}

} // namespace KX::Platform
