#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Assets::Scripts {

// What the remote configuration needs to know of the player: whether the cloud backend has been started
// for this run (until then a read gives the shipped default and nothing is saved), and the first-open
// values that go out as user properties. The player's wiring hands the configuration controller one.
class RemoteConfigPlayer {
public:
    struct FirstOpen {
        std::string ApplicationVersion;
        int64_t Timestamp = 0;
    };

    virtual ~RemoteConfigPlayer() = default;

    virtual bool IsCloudBackendReady() const = 0;
    // Nothing while there is no player record.
    virtual std::optional<FirstOpen> FirstOpenValues() const = 0;
};

} // namespace Assets::Scripts
