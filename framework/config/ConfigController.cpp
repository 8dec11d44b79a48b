#include "framework/config/ConfigController.h"

#include <charconv>

namespace Assets::Scripts {

void ConfigController::Init(ABTestingConfig config) {
    _fetchedConfigCache.clear();
    _intConfigCache.clear();
    _stringConfigCache.clear();
    for (const auto& item : config.DefaultStringVariantsConfigList) {
        _stringConfigCache.emplace(item.VariantKey, item.DefaultValue);
    }
    for (const auto& item : config.DefaultIntVariantsConfigList) {
        _intConfigCache.emplace(item.VariantKey, item.DefaultValue);
    }
}

int32_t ConfigController::GetIntConfig(const std::string& key) const {
    if (auto fetched = _fetchedConfigCache.find(key); fetched != _fetchedConfigCache.end()) {
        const std::string& text = fetched->second;
        int32_t value = 0;
        const char* begin = text.data();
        const char* end = begin + text.size();
        if (begin != end && *begin == '+') {
            ++begin;
        }
        auto [at, error] = std::from_chars(begin, end, value);
        if (error == std::errc() && at == end && begin != end) {
            return value;
        }
    }
    auto found = _intConfigCache.find(key);
    return found == _intConfigCache.end() ? 0 : found->second;
}

std::string ConfigController::GetStringConfig(const std::string& key) const {
    if (auto fetched = _fetchedConfigCache.find(key); fetched != _fetchedConfigCache.end()) {
        return fetched->second;
    }
    return GetStringConfigDefaultValue(key);
}

std::string ConfigController::GetStringConfigDefaultValue(const std::string& key) const {
    auto found = _stringConfigCache.find(key);
    return found == _stringConfigCache.end() ? std::string() : found->second;
}

} // namespace Assets::Scripts
