/*
 * Converts A/B test defaults between types and gathers them for the remote configuration backend.
 * FromJson fills one list per value type, and GetAllDefaultVariants merges those lists into a
 * single map by key. The variant conversions rest on the ABTestingText helpers, which report
 * unusable text as an empty optional; the string variants then turn that into false or -1.
 */
#include "framework/config/ABTestingConfig.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace Assets::Scripts {

namespace ABTestingText {

namespace {

std::string_view Trimmed(std::string_view text) {
    // The cast matters: isspace has undefined behaviour for a negative char, as bytes above 127
    // can be. The result is a view into the caller's text, not a copy.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

template <class T> std::optional<T> ParseNumber(std::string_view text) {
    text = Trimmed(text);
    // from_chars accepts neither leading spaces nor a plus sign, so both are removed first: " +7 "
    // parses as 7.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "12px" is refused, as is a number too large for T.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<bool> ParseBool(std::string_view text) {
    text = Trimmed(text);
    if (EqualsIgnoringCase(text, "true"))
        return true;
    if (EqualsIgnoringCase(text, "false"))
        return false;
    return std::nullopt;
}

std::optional<int32_t> ParseInt(std::string_view text) {
    return ParseNumber<int32_t>(text);
}
std::optional<int64_t> ParseLong(std::string_view text) {
    return ParseNumber<int64_t>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    std::optional<float> value = ParseNumber<float>(text);
    // from_chars also reads "inf" and "nan", which are refused here.
    if (value && !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::string FromBool(bool value) {
    // Capitalised, but ParseBool ignores case and reads it back.
    return value ? "True" : "False";
}

std::string FromFloat(float value) {
    char buffer[32];
    // Without a given precision, to_chars writes the shortest text that reads back as the same
    // float, so 0.1f becomes "0.1".
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

} // namespace ABTestingText

std::string FloatABVariantConfig::ToStringVariant() const {
    return ABTestingText::FromFloat(DefaultValue);
}

int32_t FloatABVariantConfig::ToIntVariant() const {
    // Rounds up, not to nearest: 2.1 gives 3 and -2.7 gives -2. Double is used because float
    // cannot hold the largest int32 exactly.
    const double up = std::ceil(static_cast<double>(DefaultValue));
    // Written as a negated range test so that NaN, which fails every comparison, also lands here;
    // casting it or an out-of-range value would be undefined. 2147483648 is one too large and
    // gives the minimum.
    if (!(up >= std::numeric_limits<int32_t>::min() && up <= std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(up);
}

bool StringABVariantConfig::ToBooleanVariant() const {
    return ABTestingText::ParseBool(DefaultValue).value_or(false);
}
int32_t StringABVariantConfig::ToIntVariant() const {
    // Text that is not a whole integer gives -1, so "2.5" does too; a caller cannot tell that from
    // a stored "-1".
    return ABTestingText::ParseInt(DefaultValue).value_or(-1);
}
float StringABVariantConfig::ToFloatVariant() const {
    return ABTestingText::ParseFloat(DefaultValue).value_or(-1.0f);
}
int64_t StringABVariantConfig::ToLongVariant() const {
    return ABTestingText::ParseLong(DefaultValue).value_or(-1);
}

std::map<std::string, platform::RemoteConfigBackend::DefaultValue>
ABTestingConfig::GetAllDefaultVariants() const {
    std::map<std::string, platform::RemoteConfigBackend::DefaultValue> all;
    // A key present in several lists keeps the value, and the type, of the last list to hold it,
    // in the order bool, string, int, float, long. Within one list the later entry wins.
    for (const auto& item : DefaultBoolVariantsConfigList)
        all[item.VariantKey] = item.DefaultValue;
    for (const auto& item : DefaultStringVariantsConfigList)
        all[item.VariantKey] = item.DefaultValue;
    for (const auto& item : DefaultIntVariantsConfigList)
        all[item.VariantKey] = item.DefaultValue;
    for (const auto& item : DefaultFloatVariantsConfigList)
        all[item.VariantKey] = item.DefaultValue;
    for (const auto& item : DefaultLongVariantsConfigList)
        all[item.VariantKey] = item.DefaultValue;
    return all;
}

ABTestingConfig ABTestingConfig::FromJson(const ABTestingConfigJSON& json) {
    ABTestingConfig config;
    // Entries are copied in order with duplicates kept; repeated keys are resolved in
    // GetAllDefaultVariants.
    for (const auto& item : json.defaultBoolVariantsConfigList) {
        config.DefaultBoolVariantsConfigList.emplace_back(item.variantKey, item.defaultValue);
    }
    for (const auto& item : json.defaultStringVariantsConfigList) {
        config.DefaultStringVariantsConfigList.emplace_back(item.variantKey, item.defaultValue);
    }
    for (const auto& item : json.defaultIntVariantsConfigList) {
        config.DefaultIntVariantsConfigList.emplace_back(item.variantKey, item.defaultValue);
    }
    for (const auto& item : json.defaultFloatVariantsConfigList) {
        config.DefaultFloatVariantsConfigList.emplace_back(item.variantKey, item.defaultValue);
    }
    for (const auto& item : json.defaultLongVariantsConfigList) {
        config.DefaultLongVariantsConfigList.emplace_back(item.variantKey, item.defaultValue);
    }
    return config;
}

} // namespace Assets::Scripts
