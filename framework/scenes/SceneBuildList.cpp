/*
 * Keeps one process-wide list in a function-local static; Set replaces its contents, which
 * references obtained from Names() then show.
 */
#include "framework/scenes/SceneBuildList.h"

#include <utility>

namespace Assets::Scripts {

namespace {
std::vector<std::string>& Slot() {
    static std::vector<std::string> names;
    return names;
}
} // namespace

const std::vector<std::string>& SceneBuildList::Names() {
    return Slot();
}

void SceneBuildList::Set(std::vector<std::string> names) {
    Slot() = std::move(names);
}

} // namespace Assets::Scripts
