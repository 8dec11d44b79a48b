#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"

namespace Assets::Scripts {

// A remote key with the default it has until a fetched value says otherwise.
struct IntABVariantConfig {
    std::string VariantKey;
    int32_t DefaultValue = 0;
};

struct StringABVariantConfig {
    std::string VariantKey;
    std::string DefaultValue;
};

// The defaults of the remote keys, as the game ships them.
struct ABTestingConfig {
    std::vector<StringABVariantConfig> DefaultStringVariantsConfigList;
    std::vector<IntABVariantConfig> DefaultIntVariantsConfigList;
};

// Typed access to the remote-configuration keys: a fetched value wins, else the key's shipped default.
// Fetching from the cloud backend is not part of this controller yet, so until a value is fetched (or
// set) every key reads its default.
class ConfigController : public engine::Component {
public:
    engine::Event<> OnRemoteConfigFetched;

    // Rebuilds the default tables from the asset and forgets fetched values.
    void Init(ABTestingConfig config);

    bool HasIntConfig(const std::string& key) const { return _intConfigCache.contains(key); }
    bool HasStringConfig(const std::string& key) const { return _stringConfigCache.contains(key); }
    bool HasFetchedConfig(const std::string& key) const { return _fetchedConfigCache.contains(key); }

    // The fetched value when it reads as a 32-bit integer, else the default; 0 for a key without one.
    int32_t GetIntConfig(const std::string& key) const;
    // The fetched text as it stands, else the default; empty for a key without one.
    std::string GetStringConfig(const std::string& key) const;
    std::string GetStringConfigDefaultValue(const std::string& key) const;

    // Put a value in the fetched cache (in memory only).
    void SetIntConfig(const std::string& key, int32_t value) { _fetchedConfigCache[key] = std::to_string(value); }
    void SetStringConfig(const std::string& key, std::string value) { _fetchedConfigCache[key] = std::move(value); }

private:
    std::map<std::string, std::string> _fetchedConfigCache;
    std::map<std::string, int32_t> _intConfigCache;
    std::map<std::string, std::string> _stringConfigCache;
};

} // namespace Assets::Scripts
