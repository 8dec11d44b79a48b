/*
 * Loads version records from a JSON asset into a list and answers lookups by game name, with fixed
 * fallbacks for a game that has no record. Getters and setters all go through Find. Setters change
 * the list in memory and write nothing back to the file.
 */
#include "framework/components/VersionProvider.h"

#include "platform/Configuration.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace Assets::VornGames::Common::Scripts {

VersionProvider& VersionProvider::Instance() {
    // Loaded on the first call and kept for the rest of the run, so later changes to the file are
    // not picked up.
    static VersionProvider instance =
        Load(platform::DefaultConfigFolder().parent_path() / "Resources" / "Version.asset");
    return instance;
}

VersionProvider VersionProvider::Load(const std::filesystem::path& file) {
    VersionProvider provider;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return provider;
    }
    // With exceptions off, malformed JSON yields a discarded value, which fails the is_object test
    // below and so gives an empty provider.
    const auto json = nlohmann::json::parse(in, nullptr, /*allow_exceptions*/ false);
    if (!json.is_object() || !json.contains("_versionItems") || !json["_versionItems"].is_array()) {
        return provider;
    }
    // A missing or non-string field becomes empty text: a BuildNumber stored as the number 12
    // reads as "". The record still exists, so its getter returns that empty text, not the
    // fallback.
    const auto text = [](const nlohmann::json& item, const char* key) {
        const auto found = item.find(key);
        return found != item.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    for (const auto& item : json["_versionItems"]) {
        if (item.is_object()) {
            provider._versionItems.emplace_back(text(item, "GameName"), text(item, "Commit"),
                                                text(item, "BuildNumber"), text(item, "VersionNumber"));
        }
    }
    return provider;
}

const VersionItem* VersionProvider::Find(const std::string& gameName) const {
    // The match is exact and case-sensitive; among records with the same name the first one wins,
    // for reading and for setting.
    for (const auto& item : _versionItems) {
        if (item.GameName == gameName) {
            return &item;
        }
    }
    return nullptr;
}

VersionItem* VersionProvider::Find(const std::string& gameName) {
    // Casting const away is valid because this overload runs on a non-const provider, whose items
    // are not const.
    return const_cast<VersionItem*>(static_cast<const VersionProvider*>(this)->Find(gameName));
}

std::string VersionProvider::GetCommit(const std::string& gameName) const {
    const auto* item = Find(gameName);
    return item != nullptr ? item->Commit : "none-auto";
}

std::string VersionProvider::GetBuildNumber(const std::string& gameName) const {
    const auto* item = Find(gameName);
    return item != nullptr ? item->BuildNumber : "1";
}

std::string VersionProvider::GetVersionNumber(const std::string& gameName) const {
    const auto* item = Find(gameName);
    return item != nullptr ? item->VersionNumber : "1";
}

void VersionProvider::SetCommit(const std::string& gameName, const std::string& value) {
    if (auto* item = Find(gameName)) {
        item->Commit = value;
    }
}

void VersionProvider::SetBuildNumber(const std::string& gameName, const std::string& value) {
    if (auto* item = Find(gameName)) {
        item->BuildNumber = value;
    }
}

void VersionProvider::SetVersionNumber(const std::string& gameName, const std::string& value) {
    if (auto* item = Find(gameName)) {
        item->VersionNumber = value;
    }
}

} // namespace Assets::VornGames::Common::Scripts
