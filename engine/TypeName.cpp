/*
 * Turns a type's mangled name into a short class name, using the raw name when demangling fails.
 */
#include "engine/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a buffer allocated with malloc, so it must be released with
    // std::free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    // Drop template arguments, then everything up to the last namespace separator.
    if (const auto angle = name.find('<'); angle != std::string::npos) {
        // Arguments go first because they may contain "::" themselves: "a::Box<b::Item>" becomes
        // "a::Box", then "Box".
        name.erase(angle);
    }
    if (const auto colon = name.rfind("::"); colon != std::string::npos) {
        name.erase(0, colon + 2);
    }
    return name;
}

} // namespace engine
