#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The class name of a type without its namespaces, e.g. "UserController".
std::string ShortTypeName(const std::type_info& type);

template <class T> std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

} // namespace engine
