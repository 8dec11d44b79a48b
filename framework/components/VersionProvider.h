#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Assets::VornGames::Common::Scripts {

// One build's record for one game.
struct VersionItem {
    VersionItem(std::string gameName, std::string commit, std::string buildNumber, std::string versionNumber)
        : GameName(std::move(gameName)), Commit(std::move(commit)), BuildNumber(std::move(buildNumber)),
          VersionNumber(std::move(versionNumber)) {}

    std::string GameName;
    std::string Commit;
    std::string BuildNumber;
    std::string VersionNumber;
};

// The build records of each game, kept as the asset "Resources/Version.asset": a JSON object
// {"_versionItems": [{"GameName": ..., "Commit": ..., "BuildNumber": ..., "VersionNumber": ...}]}.
// The Resources folder sits beside the configuration folder. A game without a record reads as commit
// "none-auto", build "1", version "1"; setting a field of a game without a record does nothing.
class VersionProvider {
public:
    // The asset loaded once from the game's resources, or an empty one when they hold none.
    static VersionProvider& Instance();
    // The asset at `file`; empty when there is no readable asset there.
    static VersionProvider Load(const std::filesystem::path& file);

    std::string GetCommit(const std::string& gameName) const;
    std::string GetBuildNumber(const std::string& gameName) const;
    std::string GetVersionNumber(const std::string& gameName) const;

    void SetCommit(const std::string& gameName, const std::string& value);
    void SetBuildNumber(const std::string& gameName, const std::string& value);
    void SetVersionNumber(const std::string& gameName, const std::string& value);

    // Kept for the asset tools; the game has nothing to mark.
    void DirtyEditor() {}

    std::vector<VersionItem> _versionItems;

private:
    const VersionItem* Find(const std::string& gameName) const;
    VersionItem* Find(const std::string& gameName);
};

} // namespace Assets::VornGames::Common::Scripts
