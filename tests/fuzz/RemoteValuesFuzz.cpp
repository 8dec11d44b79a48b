// The remote values file: fetched, activated and read as every kind of value.

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "FuzzTarget.h"
#include "platform/RemoteConfigBackend.h"

FUZZ_TARGET(RemoteValues) {
    static const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                              ("calvix-fuzz-remote-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file, std::ios::trunc | std::ios::binary) << fuzzing::Text(data, size);
    platform::RemoteConfigBackend remote(
        file, [] { return std::int64_t{1'000'000}; }, [](std::string_view) {});
    remote.SetDefaults({{"score_multiplier", std::int32_t{3}}, {"spawn_speed", 1.5f}}, {});
    remote.Fetch(3600, {});
    remote.Activate({});
    remote.Poll();
    for (const std::string& key : remote.GetKeys()) {
        const platform::RemoteConfigValue value = remote.GetValue(key);
        (void)value.LongValue();
        (void)value.BooleanValue();
        if (auto number = value.DoubleValue()) {
            FUZZ_CHECK(std::isfinite(number.Value()));
        }
    }
    std::filesystem::remove(file.string() + ".damaged-1"); // a file that is no JSON object is kept aside
    return 0;
}
