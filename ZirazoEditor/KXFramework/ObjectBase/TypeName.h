#pragma once
// Type names in the style of the framework's error texts: "class KX::LControl",
// "class KX::LControl *", "struct std::atomic<class KX::LVariantContents *>".

#include <atomic>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace KX {

// "class " and the readable name of a class type.
std::string ClassTypeName(const std::type_info& type);
// The readable name of a type without decoration (numbers, enumerations).
std::string PlainTypeName(const std::type_info& type);
// Closes a template argument list, writing " >" after an argument that itself ends with ">".
std::string CloseTemplateArguments(const std::string& arguments);

template <class T>
struct IsStdAtomic : std::false_type {};
template <class U>
struct IsStdAtomic<std::atomic<U>> : std::true_type {};

template <class T>
std::string TypeNameOf()
{
    if constexpr (std::is_pointer_v<T>)
        return TypeNameOf<std::remove_cv_t<std::remove_pointer_t<T>>>() + " *";
    else if constexpr (IsStdAtomic<T>::value)
        return "struct std::atomic<" + CloseTemplateArguments(TypeNameOf<typename T::value_type>());
    else if constexpr (std::is_class_v<T>)
        return ClassTypeName(typeid(T));
    else
        return PlainTypeName(typeid(T));
}

} // namespace KX
