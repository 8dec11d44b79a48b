#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Preferences;
class UrlOpener;
class AdMediation;
} // namespace platform

namespace Assets::Scripts {

class ConfigController;
class UserController;
class CrossPromotionConfigController;

// One entry of the testers' debug panel: a number it shows and lets them change, or a button.
// The value lives elsewhere; the option only reads and writes it.
struct DebugOption {
    std::string Name;
    std::string Category;
    std::string DisplayName;
    int SortPriority = 0;
    int64_t Increment = 1;
    std::function<int64_t()> Get;     // numbers
    std::function<void(int64_t)> Set; // numbers
    std::function<void()> Run;        // buttons

    bool IsAction() const { return static_cast<bool>(Run); }
};

// What the debug panel lists: remote A/B keys (read and overridden in the configuration's fetched
// values), a few fields of the player record, the developer's highest reached tier, the ad mediation's
// debugger and store test buttons. One instance is current at a time.
class DebugPanelOptions {
public:
    static constexpr const char* kMaxReachTierKey = "dev_max_reach_tier";
    static constexpr int kMinimumMaxReachTier = 6;

    // `mediation`, when given, is the ad-mediation SDK whose debugger screen the panel opens.
    DebugPanelOptions(ConfigController& config, UserController& user, platform::Preferences& securePrefs,
                      platform::UrlOpener& urlOpener, const CrossPromotionConfigController* crossPromotion,
                      platform::AdMediation* mediation = nullptr);
    ~DebugPanelOptions();
    DebugPanelOptions(const DebugPanelOptions&) = delete;
    DebugPanelOptions& operator=(const DebugPanelOptions&) = delete;

    static DebugPanelOptions* Current() { return _current; }

    const std::vector<DebugOption>& Options() const { return _options; }
    // The option of that name; none when there is no such option.
    const DebugOption* Find(const std::string& name) const;

private:
    void AddLeaderboardViewOptions();

    static inline DebugPanelOptions* _current = nullptr;
    std::vector<DebugOption> _options;
};

} // namespace Assets::Scripts
