#pragma once

// The field list of a record: what makes a plain struct a JSON record, without the JSON library. A
// record's header includes this; the files that write or read records include platform/JsonRecord.h,
// which describes the rules.
//
//   struct PowerUpAmount {
//       PowerUpTypes Type = PowerUpTypes::Type1;
//       int Amount = 0;
//       RECORD_FIELDS(Type, Amount)
//   };

#include <concepts>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#define RECORD_FIELDS(...)                                                                                   \
    auto RecordTie() {                                                                                       \
        return std::tie(__VA_ARGS__);                                                                        \
    }                                                                                                        \
    auto RecordTie() const {                                                                                 \
        return std::tie(__VA_ARGS__);                                                                        \
    }                                                                                                        \
    static const std::vector<std::string>& RecordFieldNames() {                                              \
        static const std::vector<std::string> names = ::platform::detail::SplitFieldNames({}, #__VA_ARGS__); \
        return names;                                                                                        \
    }

#define RECORD_FIELDS_WITH_BASE(Base, ...)                                                                   \
    auto RecordTie() {                                                                                       \
        return std::tuple_cat(Base::RecordTie(), std::tie(__VA_ARGS__));                                     \
    }                                                                                                        \
    auto RecordTie() const {                                                                                 \
        return std::tuple_cat(Base::RecordTie(), std::tie(__VA_ARGS__));                                     \
    }                                                                                                        \
    static const std::vector<std::string>& RecordFieldNames() {                                              \
        static const std::vector<std::string> names =                                                        \
            ::platform::detail::SplitFieldNames(Base::RecordFieldNames(), #__VA_ARGS__);                     \
        return names;                                                                                        \
    }

namespace platform {

// A struct that declared its fields with RECORD_FIELDS or RECORD_FIELDS_WITH_BASE.
template <class T>
concept JsonRecord = requires(T& t, const T& c) {
    t.RecordTie();
    c.RecordTie();
    { T::RecordFieldNames() } -> std::same_as<const std::vector<std::string>&>;
};

namespace detail {

std::vector<std::string> SplitFieldNames(const std::vector<std::string>& baseNames, std::string_view list);

} // namespace detail

} // namespace platform
