#pragma once

// The shipped configuration: named sections of settings, read as JSON records.
//
//   auto config = Configuration::Load(ConfigurationSources::Default(userFile));
//   if (!config) { ... config.Error() ... }
//   Result<GameServerConfig> server = config->Section<GameServerConfig>("GameServerConfig");
//
// Where the values come from, each later source winning over the earlier ones:
// 1. Every "*.json" file of the configuration folder, in name order. Each file is one JSON object
//    whose members are sections, for example {"GameServerConfig": {...}, "AIServerConfig": {...}}.
//    A section lives in one file only.
// 2. The file the user names (command line or $CALVIX_CONFIG_FILE), of the same form. Its sections
//    are merged into the folder's: objects member by member, any other value replaced whole.
// 3. The environment: CALVIX_CONFIG_<Section>_<Field> replaces that field of a section, for example
//    CALVIX_CONFIG_GameServerConfig_ProductionCipherKey. A string field takes the text as it stands;
//    any other field takes it as JSON ("true", "15").
//
// The configuration folder is $CALVIX_CONFIG_DIR when set; else a "config" folder beside the
// executable when there is one; else the config folder of the source tree the game was built from.
//
// Settings hold secrets (keys, pass phrases, salts), so no error text here ever quotes a value.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/JsonRecord.h"
#include "platform/Result.h"

namespace platform {

struct ConfigurationSources {
    using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

    std::filesystem::path folder;
    std::filesystem::path userFile; // empty: none
    EnvironmentLookup environment;  // empty: the environment is not read

    // The configuration folder described above, the given user file or else $CALVIX_CONFIG_FILE,
    // and the process environment.
    static ConfigurationSources Default(std::filesystem::path userFile = {});
};

std::filesystem::path DefaultConfigFolder();

class Configuration {
public:
    static Result<Configuration> Load(const ConfigurationSources& sources);

    bool HasSection(std::string_view name) const { return _sections.contains(name); }

    // The section read into a record: fields the configuration leaves out keep their defaults.
    template <class T> Result<T> Section(std::string_view name) const {
        auto found = _sections.find(name);
        if (found == _sections.end()) {
            return Result<T>::Fail("the configuration has no section " + std::string(name));
        }
        T value{};
        if (Status read = ReadJsonValue(found.value(), value); !read) {
            return Result<T>::Fail("configuration section " + std::string(name) + ": " + read.Error());
        }
        return Result<T>::Ok(std::move(value));
    }

    // The raw JSON of a section, or null when there is none.
    const Json& SectionJson(std::string_view name) const;

private:
    Json _sections = Json::object();
};

} // namespace platform
