/*
 * Builds and throws the framework's exceptions, with one helper per kind. Each thrown object joins
 * a standard exception type with ExceptionBase, so a handler can catch it as either and read the
 * same text.
 */
#include "KXFramework/ObjectBase/Exception.h"

#include <sstream>

namespace KX {

ExceptionBase::~ExceptionBase() = default;

const char* ExceptionBase::What() const
{
    // Every ExceptionBase is part of an Exception<E>, so the cross cast always finds the standard part.
    return dynamic_cast<const std::exception&>(*this).what();
}

void ThrowLogicError(const std::string& text) { throw Exception<std::logic_error>(text); }
void ThrowLogicErrorText(const char* text) { throw Exception<std::logic_error>(text); }
void ThrowOutOfRange(const char* text) { throw Exception<std::out_of_range>(text); }
void ThrowRuntimeError(const char* text) { throw Exception<std::runtime_error>(text); }
void ThrowRuntimeErrorString(const std::string& text) { throw Exception<std::runtime_error>(text); }
void ThrowDomainError(const char* text) { throw Exception<std::domain_error>(text); }
void ThrowInvalidArgument(const char* text) { throw Exception<std::invalid_argument>(text); }
// The text passed in is dropped: what() of this kind returns the fixed "bad allocation".
void ThrowBadAlloc(const char* text) { throw Exception<std::bad_alloc>(text); }
void ThrowFailedResult(const std::string& text) { throw Exception<FailedResultException>(text); }

std::string FormatFailedResult(HRESULT code)
{
    std::ostringstream stream;
    // There is no 0x prefix and no zero padding: E_FAIL gives "KXRESULT = 80004005" and S_FALSE
    // gives "KXRESULT = 1".
    stream << std::hex << static_cast<uint32_t>(code);
    return "KXRESULT = " + stream.str();
}

} // namespace KX
