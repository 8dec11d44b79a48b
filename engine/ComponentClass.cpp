/*
 * Keeps one record per dynamic component class, made on first request, and numbers the
 * searched-for types.
 */
#include "engine/ComponentClass.h"

#include "engine/Component.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {

const ComponentClass& ComponentClass::Of(const Component& component) {
    static std::unordered_map<std::type_index, std::unique_ptr<ComponentClass>> classes;
    std::unique_ptr<ComponentClass>& entry = classes[std::type_index(typeid(component))];
    // The map owns records through pointers, so references already handed out survive its growth.
    if (!entry) {
        entry.reset(new ComponentClass());
    }
    return *entry;
}

std::size_t ComponentClass::NextSlot() {
    static std::size_t next = 0;
    return next++;
}

} // namespace engine
