/*
 * Builds one JSON object of named sections from three layers and hands it out section by section.
 * Load() reads the folder's files through ReadConfigFile(), merges the user's file over them with
 * MergeInto(), then lets environment variables replace single fields, so the order of these steps
 * is the order of precedence. The first failure that Load() reports ends it with an error in place
 * of a partly filled Configuration. Default() only fills in a ConfigurationSources, so a caller
 * can pass Load() a different folder or lookup function.
 */
#include "platform/Configuration.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#ifndef GAME_CONFIG_DIR
// This fallback is a relative path, so it resolves against the working directory.
#define GAME_CONFIG_DIR "config"
#endif

namespace platform {
namespace {

namespace fs = std::filesystem;

// A configuration file as one JSON object. Parse errors give the position only: the text around it
// may be a secret.
Result<Json> ReadConfigFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Result<Json>::Fail("cannot read the configuration file " + path.string());
    }
    std::stringstream text;
    text << in.rdbuf();
    Result<Json> read = ParseJson(text.str());
    if (!read) {
        return Result<Json>::Fail(path.string() + ": " + read.Error());
    }
    Json parsed = std::move(read.Value());
    if (!parsed.is_object()) {
        return Result<Json>::Fail(path.string() + ": expected an object of sections");
    }
    // Load() walks the fields of each section and relies on this check. A user file that passed it
    // cannot turn a section into a plain value when merged.
    for (const auto& [name, section] : parsed.items()) {
        if (!section.is_object()) {
            return Result<Json>::Fail(path.string() + ": section " + name + " is not an object");
        }
    }
    return Result<Json>::Ok(std::move(parsed));
}

// Objects merge member by member; anything else is replaced.
void MergeInto(Json& target, const Json& patch) {
    // A key new to the target arrives here as the null that target[key] creates, so this branch
    // also adds keys. A null in the patch is stored as null; it does not delete the key.
    if (!target.is_object() || !patch.is_object()) {
        target = patch;
        return;
    }
    for (const auto& [key, value] : patch.items()) {
        MergeInto(target[key], value);
    }
}

} // namespace

fs::path DefaultConfigFolder() {
    // An empty variable counts as unset. The folder is returned unchecked; Load() tests that it
    // exists.
    if (const char* set = std::getenv("CALVIX_CONFIG_DIR"); set && *set) {
        return set;
    }
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    // Both calls take an error code, so a missing link or folder leads to the fallback below
    // instead of an exception.
    if (!error && fs::is_directory(executable.parent_path() / "config", error)) {
        return executable.parent_path() / "config";
    }
    return GAME_CONFIG_DIR;
}

ConfigurationSources ConfigurationSources::Default(fs::path userFile) {
    ConfigurationSources sources;
    sources.folder = DefaultConfigFolder();
    if (userFile.empty()) {
        if (const char* named = std::getenv("CALVIX_CONFIG_FILE"); named && *named) {
            userFile = named;
        }
    }
    sources.userFile = std::move(userFile);
    // Here a variable that is set but empty counts as present, so it can blank a string field.
    sources.environment = [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    return sources;
}

Result<Configuration> Configuration::Load(const ConfigurationSources& sources) {
    using Loaded = Result<Configuration>;
    std::error_code error;
    if (!fs::is_directory(sources.folder, error)) {
        return Loaded::Fail("the configuration folder " + sources.folder.string() + " does not exist");
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(sources.folder, error)) {
        if (entry.path().extension() == ".json" && entry.is_regular_file(error)) {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order; sorting makes the choice of which error is reported
    // repeatable.
    std::sort(files.begin(), files.end());

    Configuration config;
    std::map<std::string, fs::path> definedIn;
    for (const fs::path& file : files) {
        Result<Json> sections = ReadConfigFile(file);
        if (!sections) {
            return Loaded::Fail(sections.Error());
        }
        for (auto& [name, section] : sections->items()) {
            // A failed emplace leaves the first entry in place, so where still names the earlier
            // file.
            if (auto [where, added] = definedIn.emplace(name, file); !added) {
                return Loaded::Fail("the configuration section " + name + " is defined in both " +
                                    where->second.filename().string() + " and " + file.filename().string());
            }
            config._sections[name] = std::move(section);
        }
    }

    if (!sources.userFile.empty()) {
        Result<Json> overrides = ReadConfigFile(sources.userFile);
        if (!overrides) {
            return Loaded::Fail(overrides.Error());
        }
        MergeInto(config._sections, overrides.Value());
    }

    if (sources.environment) {
        for (auto& [sectionName, section] : config._sections.items()) {
            // Only fields present after the merge are looked up; a variable cannot add a field
            // that no file mentions.
            for (auto& [field, value] : section.items()) {
                const std::string variable = "CALVIX_CONFIG_" + sectionName + "_" + field;
                std::optional<std::string> text = sources.environment(variable);
                if (!text) {
                    continue;
                }
                // The current value's type decides: the text 15 becomes "15" in a string field and
                // the number 15 in a numeric one.
                if (value.is_string()) {
                    value = *text;
                    continue;
                }
                Result<Json> parsed = ParseJson(*text);
                if (!parsed) {
                    return Loaded::Fail("the environment variable " + variable +
                                        " does not hold a JSON value");
                }
                value = std::move(parsed.Value());
            }
        }
    }
    return Loaded::Ok(std::move(config));
}

const Json& Configuration::SectionJson(std::string_view name) const {
    // Static because a reference to it is returned. A found section is likewise a reference, into
    // this object, and must not outlive it.
    static const Json kNone;
    auto found = _sections.find(name);
    return found == _sections.end() ? kNone : found.value();
}

} // namespace platform
