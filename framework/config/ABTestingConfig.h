#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RecordFields.h"
#include "platform/RemoteConfigBackend.h"

namespace Assets::Scripts {

// How the values of remote keys are written as text and read back: booleans as "True"/"False" (read
// in any case), numbers in decimal with the dot as separator. Surrounding white space is allowed.
namespace ABTestingText {
std::optional<bool> ParseBool(std::string_view text);
std::optional<int32_t> ParseInt(std::string_view text);
std::optional<int64_t> ParseLong(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::string FromBool(bool value);
std::string FromFloat(float value);
} // namespace ABTestingText

// A remote key. The typed variants add the key's default and convert it to the other types.
struct BaseABVariantConfig {
    std::string VariantKey;

    BaseABVariantConfig() = default;
    explicit BaseABVariantConfig(std::string key) : VariantKey(std::move(key)) {}
    virtual ~BaseABVariantConfig() = default;

    virtual bool ToBooleanVariant() const { return false; }
    virtual std::string ToStringVariant() const { return {}; }
    virtual int32_t ToIntVariant() const { return 0; }
    virtual float ToFloatVariant() const { return 0.0f; }
    virtual int64_t ToLongVariant() const { return 0; }
};

// True is 1 (or "True"), false is -1 (or "False").
struct BoolABVariantConfig : BaseABVariantConfig {
    bool DefaultValue = false;
    BoolABVariantConfig() = default;
    BoolABVariantConfig(std::string key, bool value)
        : BaseABVariantConfig(std::move(key)), DefaultValue(value) {}
    bool ToBooleanVariant() const override { return DefaultValue; }
    std::string ToStringVariant() const override { return DefaultValue ? "True" : "False"; }
    int32_t ToIntVariant() const override { return DefaultValue ? 1 : -1; }
    float ToFloatVariant() const override { return DefaultValue ? 1.0f : -1.0f; }
    int64_t ToLongVariant() const override { return DefaultValue ? 1 : -1; }
};

struct IntABVariantConfig : BaseABVariantConfig {
    int32_t DefaultValue = 0;
    IntABVariantConfig() = default;
    IntABVariantConfig(std::string key, int32_t value)
        : BaseABVariantConfig(std::move(key)), DefaultValue(value) {}
    bool ToBooleanVariant() const override { return DefaultValue > 0; }
    std::string ToStringVariant() const override { return std::to_string(DefaultValue); }
    int32_t ToIntVariant() const override { return DefaultValue; }
    float ToFloatVariant() const override { return static_cast<float>(DefaultValue); }
    int64_t ToLongVariant() const override { return DefaultValue; }
};

// The int reading keeps the low 32 bits.
struct LongABVariantConfig : BaseABVariantConfig {
    int64_t DefaultValue = 0;
    LongABVariantConfig() = default;
    LongABVariantConfig(std::string key, int64_t value)
        : BaseABVariantConfig(std::move(key)), DefaultValue(value) {}
    bool ToBooleanVariant() const override { return DefaultValue > 0; }
    std::string ToStringVariant() const override { return std::to_string(DefaultValue); }
    int32_t ToIntVariant() const override {
        return static_cast<int32_t>(static_cast<uint32_t>(DefaultValue));
    }
    float ToFloatVariant() const override { return static_cast<float>(DefaultValue); }
    int64_t ToLongVariant() const override { return DefaultValue; }
};

// The integer readings round up; a value beyond the int range (or not a number) reads as the
// smallest int.
struct FloatABVariantConfig : BaseABVariantConfig {
    float DefaultValue = 0.0f;
    FloatABVariantConfig() = default;
    FloatABVariantConfig(std::string key, float value)
        : BaseABVariantConfig(std::move(key)), DefaultValue(value) {}
    bool ToBooleanVariant() const override { return DefaultValue > 0.0f; }
    std::string ToStringVariant() const override;
    int32_t ToIntVariant() const override;
    float ToFloatVariant() const override { return DefaultValue; }
    int64_t ToLongVariant() const override { return ToIntVariant(); }
};

// Readings that do not parse give false, -1 or -1.0.
struct StringABVariantConfig : BaseABVariantConfig {
    std::string DefaultValue;
    StringABVariantConfig() = default;
    StringABVariantConfig(std::string key, std::string value)
        : BaseABVariantConfig(std::move(key)), DefaultValue(std::move(value)) {}
    bool ToBooleanVariant() const override;
    std::string ToStringVariant() const override { return DefaultValue; }
    int32_t ToIntVariant() const override;
    float ToFloatVariant() const override;
    int64_t ToLongVariant() const override;
};

// The shipped file's form of the defaults (section "ABTestingConfig" of the configuration).
struct BaseABVariantConfigJSON {
    std::string variantKey;
    RECORD_FIELDS(variantKey)
};
struct BoolABVariantConfigJSON : BaseABVariantConfigJSON {
    bool defaultValue = false;
    RECORD_FIELDS_WITH_BASE(BaseABVariantConfigJSON, defaultValue)
};
struct StringABVariantConfigJSON : BaseABVariantConfigJSON {
    std::string defaultValue;
    RECORD_FIELDS_WITH_BASE(BaseABVariantConfigJSON, defaultValue)
};
struct IntABVariantConfigJSON : BaseABVariantConfigJSON {
    int32_t defaultValue = 0;
    RECORD_FIELDS_WITH_BASE(BaseABVariantConfigJSON, defaultValue)
};
struct FloatABVariantConfigJSON : BaseABVariantConfigJSON {
    float defaultValue = 0.0f;
    RECORD_FIELDS_WITH_BASE(BaseABVariantConfigJSON, defaultValue)
};
struct LongABVariantConfigJSON : BaseABVariantConfigJSON {
    int64_t defaultValue = 0;
    RECORD_FIELDS_WITH_BASE(BaseABVariantConfigJSON, defaultValue)
};
struct ABTestingConfigJSON {
    std::vector<BoolABVariantConfigJSON> defaultBoolVariantsConfigList;
    std::vector<StringABVariantConfigJSON> defaultStringVariantsConfigList;
    std::vector<IntABVariantConfigJSON> defaultIntVariantsConfigList;
    std::vector<FloatABVariantConfigJSON> defaultFloatVariantsConfigList;
    std::vector<LongABVariantConfigJSON> defaultLongVariantsConfigList;
    RECORD_FIELDS(defaultBoolVariantsConfigList, defaultStringVariantsConfigList,
                  defaultIntVariantsConfigList, defaultFloatVariantsConfigList, defaultLongVariantsConfigList)
};

// The defaults of the remote keys, one list per type; a key occurs once within a list.
struct ABTestingConfig {
    std::vector<BoolABVariantConfig> DefaultBoolVariantsConfigList;
    std::vector<StringABVariantConfig> DefaultStringVariantsConfigList;
    std::vector<IntABVariantConfig> DefaultIntVariantsConfigList;
    std::vector<FloatABVariantConfig> DefaultFloatVariantsConfigList;
    std::vector<LongABVariantConfig> DefaultLongVariantsConfigList;

    // Every default, boxed in its own type, to push into the remote service. The lists go in the
    // order bool, string, int, float, long; a later list's entry replaces an earlier one's.
    std::map<std::string, platform::RemoteConfigBackend::DefaultValue> GetAllDefaultVariants() const;

    static ABTestingConfig FromJson(const ABTestingConfigJSON& json);
};

// The local copy of the fetched values, stored as JSON under "ab-testing-config".
struct ABTestingSaveItem {
    std::string Key;
    std::string Value;
    RECORD_FIELDS(Key, Value)
};

struct ABTestingSaveData {
    std::vector<ABTestingSaveItem> DefaultSaveItemsList;
    std::vector<ABTestingSaveItem> FetchedSaveItemsList;
    RECORD_FIELDS(DefaultSaveItemsList, FetchedSaveItemsList)
};

} // namespace Assets::Scripts
