#pragma once

#include <string>

namespace engine {

// A loaded scene, by value. Handles are unique per load; the default value is no scene.
struct Scene {
    int handle = 0;
    std::string name;

    bool IsValid() const { return handle != 0; }
    bool operator==(const Scene& other) const { return handle == other.handle; }
};

enum class LoadSceneMode {
    // The new scene replaces the loaded one; scenes load one at a time.
    Single,
};

} // namespace engine
