#pragma once
// The framework's one family of exceptions. Every error text has the fields
//   kind : [message : ] qualified function : source path : Line n
// joined by " : ". The kind words are the seven below. Throw sites write the qualified function
// and the project-relative source path (without extension) themselves, and take the line from
// the preprocessor through KX_ERROR_TAIL, so a text is one literal whenever all parts are fixed.
//
// The texts are 8-bit std::string on purpose: strings of the framework build on this unit, so it
// must not depend on them.

#include "KXFramework/ObjectBase/KXTypes.h"

#include <new>
#include <stdexcept>
#include <string>

#define KX_STRINGIZE_IMPL(x) #x
#define KX_STRINGIZE(x) KX_STRINGIZE_IMPL(x)

// " : <path> : Line <n>" for the line this macro is expanded on.
#define KX_SOURCE_POSITION(path) " : " path " : Line " KX_STRINGIZE(__LINE__)
// " : <function> : <path> : Line <n>": the literal tail of every error text.
#define KX_ERROR_TAIL(function, path) " : " function KX_SOURCE_POSITION(path)

// The failed-result check: a negative code throws "Failed Result : KXRESULT = <hex> : ...".
#define KX_CHECK_RESULT(expression, function, path)                                                \
    do {                                                                                           \
        const ::KX::HRESULT kxCheckedResult = (expression);                                        \
        if (kxCheckedResult < 0)                                                                   \
            ::KX::ThrowFailedResult("Failed Result : " + ::KX::FormatFailedResult(kxCheckedResult) \
                                    + KX_ERROR_TAIL(function, path));                              \
    } while (false)

namespace KX {

// Marker base: lets one handler catch every framework exception and still read its text.
struct ExceptionBase {
    virtual ~ExceptionBase();
    // The what() of the standard part of the same object.
    const char* What() const;
};

// The standard type under "Failed Result" errors; its text lives in its own string.
class FailedResultException : public std::exception {
public:
    explicit FailedResultException(std::string message) : m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

template <class E>
class Exception : public E, public ExceptionBase {
public:
    explicit Exception(const char* text) : E(text) {}
    explicit Exception(const std::string& text) : E(text) {}
    Exception(const Exception&) = default;
    ~Exception() override = default;
};

// std::bad_alloc keeps no text of its own; the framework reports the platform's fixed wording.
template <>
class Exception<std::bad_alloc> : public std::bad_alloc, public ExceptionBase {
public:
    explicit Exception(const char*) {}
    explicit Exception(const std::string&) {}
    Exception(const Exception&) = default;
    ~Exception() override = default;
    const char* what() const noexcept override { return "bad allocation"; }
};

// One helper per kind; each throws by value and never returns. Callers pass the complete text,
// starting with the kind word that matches the helper.
[[noreturn]] void ThrowLogicError(const std::string& text);
[[noreturn]] void ThrowLogicErrorText(const char* text);
[[noreturn]] void ThrowOutOfRange(const char* text);
[[noreturn]] void ThrowRuntimeError(const char* text);
[[noreturn]] void ThrowRuntimeErrorString(const std::string& text);
[[noreturn]] void ThrowDomainError(const char* text);
[[noreturn]] void ThrowInvalidArgument(const char* text);
[[noreturn]] void ThrowBadAlloc(const char* text);
[[noreturn]] void ThrowFailedResult(const std::string& text);

// "KXRESULT = " and the code as lower-case hexadecimal of its unsigned 32-bit value.
std::string FormatFailedResult(HRESULT code);

} // namespace KX
