#pragma once

#include <string>
#include <string_view>

#include "engine/Console.h"
#include "platform/Configuration.h"

namespace Assets::Scripts {

// Reads one section of the shipped configuration into `record`. On failure the record keeps what it
// holds and the reason goes to the console (the configuration never quotes values, which may be
// secrets).
template <class T>
void ReadSection(const platform::Configuration& configuration, std::string_view section, T& record) {
    platform::Result<T> read = configuration.Section<T>(section);
    if (!read) {
        engine::Console::LogError(read.Error());
        return;
    }
    record = std::move(read).Value();
}

} // namespace Assets::Scripts
