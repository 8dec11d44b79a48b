#pragma once

// JSON records: plain structs written to and read from JSON by field name.
//
// A record lists its fields once, inside the struct, in declaration order. The macros come from
// platform/RecordFields.h, which is all a record's own header needs; only the files that write or
// read JSON include this one (and with it the JSON library).
//
//   struct PowerUpAmount {
//       PowerUpTypes Type = PowerUpTypes::Type1;   // enumerations are written as integers
//       int Amount = 0;
//       RECORD_FIELDS(Type, Amount)
//   };
//
//   struct BaseResponseDTO {
//       std::string salt;
//       int64_t serverTimestamp = 0;
//       RECORD_FIELDS(salt, serverTimestamp)
//   };
//   struct InventoryResponseDTO : BaseResponseDTO {                 // the base's fields come first
//       std::vector<PowerUpAmount> powerUps;                         // lists are arrays
//       PowerUpAmount featured;                                      // nested records are objects
//       RECORD_FIELDS_WITH_BASE(BaseResponseDTO, powerUps, featured)
//   };
//
//   std::string text = platform::ToJson(response);   // {"salt":"","serverTimestamp":0,"powerUps":[],...}
//   platform::Result<InventoryResponseDTO> parsed = platform::FromJson<InventoryResponseDTO>(text);
//   if (!parsed) log(parsed.Error());   // e.g. "powerUps[2].Amount: expected an integer, got string"
//   platform::Status s = platform::ReadJson(text, existingRecord);   // fills a record built elsewhere
//
// Rules:
// - The JSON key of a field is its name as written. Keys come out in declaration order, compact.
// - Field types: bool, any integer type (int, int64_t, ...), float, double, std::string, enumerations,
//   records, and std::vector of any of these. Anything else fails to compile.
// - Text is never written as null: an unset string is "". A non-finite float is written as 0.
// - Reading: a missing key, or a JSON null, keeps the field's current value (its default for a new
//   record); unknown keys are ignored; a list replaces the field's list whole.
// - Malformed JSON, nesting deeper than kMaxJsonDepth, a wrong JSON type or a number out of the
//   field's range (integers and floats alike) is an error returned to
//   the caller; the target record is then left exactly as it was. Nothing throws. Error texts name
//   the place and the kind of fault, never the input's text (records carry passwords).

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/RecordFields.h"
#include "platform/Result.h"

namespace platform {

using Json = nlohmann::json;                // for reading (keys looked up by name)
using OrderedJson = nlohmann::ordered_json; // for writing (keys kept in insertion order)

// Arrays and objects nested deeper than this are refused by ParseJson. Every record, save, setting
// and server answer of the game stays far below it; a document from disk or the network that goes
// beyond would otherwise exhaust the stack of the recursive steps that walk it (merge, dump).
inline constexpr int kMaxJsonDepth = 128;

// Parses JSON text; a syntax error, or nesting deeper than kMaxJsonDepth, is returned, not thrown.
Result<Json> ParseJson(std::string_view text);

// Compact (indent < 0) or indented text. Bytes that are not UTF-8 are replaced, never thrown on.
std::string DumpJson(const OrderedJson& value, int indent = -1);
std::string DumpJson(const Json& value, int indent = -1);

namespace detail {

// The double whose shortest text is the float's shortest text, so 0.1f is written as 0.1.
double FloatForJson(float value);

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T> inline constexpr bool kAlwaysFalse = false;

template <class T> void WriteValue(OrderedJson& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out = value;
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_same_v<T, float>) {
        out = FloatForJson(value);
    } else if constexpr (std::is_same_v<T, double>) {
        out = std::isfinite(value) ? value : 0.0;
    } else if constexpr (std::is_integral_v<T>) {
        out = value;
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = value;
    } else if constexpr (IsVector<T>::value) {
        out = OrderedJson::array();
        for (const auto& element : value) {
            WriteValue<typename T::value_type>(out.emplace_back(), element);
        }
    } else if constexpr (JsonRecord<T>) {
        out = OrderedJson::object();
        const auto& names = T::RecordFieldNames();
        std::size_t i = 0;
        std::apply([&](const auto&... fields) { (WriteValue(out[names[i++]], fields), ...); },
                   value.RecordTie());
    } else {
        static_assert(kAlwaysFalse<T>, "this type cannot be a field of a JSON record");
    }
}

// Where a read failed ("a.b[2]") and why.
struct ReadError {
    std::string path;
    std::string what;
    void Under(std::string_view segment); // prefixes a field name or an "[index]"
    std::string Text() const;
};

std::string WrongType(std::string_view expected, const char* got);

template <class J, class T> bool ReadValue(const J& in, T& value, ReadError& error) {
    if (in.is_null()) {
        return true; // no value given: keep what is there
    }
    if constexpr (std::is_same_v<T, bool>) {
        if (!in.is_boolean()) {
            error.what = WrongType("a boolean", in.type_name());
            return false;
        }
        value = in.template get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadValue(in, raw, error)) {
            return false;
        }
        value = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!in.is_number()) {
            error.what = WrongType("a number", in.type_name());
            return false;
        }
        const double number = in.template get<double>();
        // A number beyond the field's range would read as infinity and be written back as 0. One that
        // merely rounds to the largest value (the largest float's own text does) is that value.
        constexpr double kLargest = static_cast<double>(std::numeric_limits<T>::max());
        constexpr double kRoundsToInfinity = std::is_same_v<T, float> ? 0x1.ffffffp+127 : kLargest;
        if (!std::isfinite(number) || std::fabs(number) > kRoundsToInfinity ||
            (std::is_same_v<T, float> && std::fabs(number) == kRoundsToInfinity)) {
            error.what = "number out of range";
            return false;
        }
        value = std::fabs(number) > kLargest ? static_cast<T>(std::copysign(kLargest, number))
                                             : static_cast<T>(number);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (!in.is_number_integer()) {
            error.what = WrongType("an integer", in.type_name());
            return false;
        }
        const bool fits = in.is_number_unsigned() ? std::in_range<T>(in.template get<std::uint64_t>())
                                                  : std::in_range<T>(in.template get<std::int64_t>());
        if (!fits) {
            error.what = "integer out of range"; // the value is left out: it may be a setting's secret
            return false;
        }
        value = in.is_number_unsigned() ? static_cast<T>(in.template get<std::uint64_t>())
                                        : static_cast<T>(in.template get<std::int64_t>());
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!in.is_string()) {
            error.what = WrongType("a string", in.type_name());
            return false;
        }
        value = in.template get_ref<const std::string&>();
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!in.is_array()) {
            error.what = WrongType("an array", in.type_name());
            return false;
        }
        T list;
        list.reserve(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            typename T::value_type element{};
            if (!ReadValue(in[i], element, error)) {
                error.Under("[" + std::to_string(i) + "]");
                return false;
            }
            list.push_back(std::move(element));
        }
        value = std::move(list);
        return true;
    } else if constexpr (JsonRecord<T>) {
        if (!in.is_object()) {
            error.what = WrongType("an object", in.type_name());
            return false;
        }
        const auto& names = T::RecordFieldNames();
        std::size_t i = 0;
        bool ok = true;
        std::apply(
            [&](auto&... fields) {
                auto readOne = [&](auto& field) {
                    const std::string& name = names[i++];
                    if (!ok) {
                        return;
                    }
                    auto found = in.find(name);
                    if (found != in.end() && !ReadValue(*found, field, error)) {
                        error.Under(name);
                        ok = false;
                    }
                };
                (readOne(fields), ...);
            },
            value.RecordTie());
        return ok;
    } else {
        static_assert(kAlwaysFalse<T>, "this type cannot be a field of a JSON record");
    }
}

} // namespace detail

// A record (or any supported value) as a JSON value, keys in declaration order.
template <class T> OrderedJson ToJsonValue(const T& value) {
    OrderedJson out;
    detail::WriteValue(out, value);
    return out;
}

// A record as compact JSON text (indented when indent >= 0).
template <class T> std::string ToJson(const T& value, int indent = -1) {
    return DumpJson(ToJsonValue(value), indent);
}

// Fills `into` from a parsed JSON value. On failure `into` is unchanged.
template <class T, class J> Status ReadJsonValue(const J& in, T& into) {
    T copy = into;
    detail::ReadError error;
    if (!detail::ReadValue(in, copy, error)) {
        return Status::Fail(error.Text());
    }
    into = std::move(copy);
    return Status::Ok();
}

// Fills `into` from JSON text. On failure `into` is unchanged.
template <class T> Status ReadJson(std::string_view text, T& into) {
    Result<Json> parsed = ParseJson(text);
    if (!parsed) {
        return Status::Fail(parsed.Error());
    }
    return ReadJsonValue(parsed.Value(), into);
}

// A new record (default-constructed, then filled) from JSON text.
template <class T> Result<T> FromJson(std::string_view text) {
    T value{};
    Status status = ReadJson(text, value);
    if (!status) {
        return Result<T>::Fail(status.Error());
    }
    return Result<T>::Ok(std::move(value));
}

} // namespace platform
