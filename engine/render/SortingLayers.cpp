/*
 * Keeps one process-wide list of layer names, where a name's position is its back-to-front rank
 * and a lookup may lengthen the list.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<std::string>& Layers() {
    static std::vector<std::string> layers{"Default"};
    return layers;
}
} // namespace

void SortingLayers::Set(const std::vector<std::string>& namesBackToFront) {
    // Replacing the list can move names, so an index taken earlier may afterwards mean another
    // layer.
    std::vector<std::string>& layers = Layers();
    layers = namesBackToFront;
    if (std::find(layers.begin(), layers.end(), "Default") == layers.end()) {
        layers.insert(layers.begin(), "Default");
    }
}

int SortingLayers::IndexOf(std::string_view name) {
    std::vector<std::string>& layers = Layers();
    auto it = std::find(layers.begin(), layers.end(), name);
    if (it == layers.end()) {
        // With "Default" and "UI" listed, a new name gets index 2.
        layers.emplace_back(name);
        return static_cast<int>(layers.size()) - 1;
    }
    return static_cast<int>(it - layers.begin());
}

const std::vector<std::string>& SortingLayers::Names() {
    return Layers();
}

} // namespace engine
