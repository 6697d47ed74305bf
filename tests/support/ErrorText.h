#pragma once
// The what() of whatever a call throws, or "" when it returns.

#include <exception>
#include <functional>
#include <string>

namespace KX::Testing {

inline std::string ErrorText(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

} // namespace KX::Testing
