/*
 * Holds the non-template part of the JSON records: parsing with a depth limit, dumping, and
 * helpers for field names, floats and error paths. ParseJson() scans the nesting before the parser
 * runs and turns the parser's exceptions into failed Results. The templates in the header call the
 * rest while they walk a record.
 */
#include "platform/JsonRecord.h"

#include <charconv>

namespace platform {

namespace {

// The deepest nesting of arrays and objects in the text, counted without parsing it, so that the
// parser never builds a document too deep to walk. Brackets inside strings do not count.
bool NestsWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so the quote in \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            // A stray closing bracket can take this below zero, but the parser stops with an error
            // at that bracket.
            --depth;
        }
    }
    return true;
}

} // namespace

Result<Json> ParseJson(std::string_view text) {
    if (!NestsWithin(text, kMaxJsonDepth)) {
        return Result<Json>::Fail("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    try {
        return Result<Json>::Ok(Json::parse(text.begin(), text.end()));
    } catch (const Json::parse_error& e) {
        // Only the position: the parser's own message quotes the text, which may hold a password.
        return Result<Json>::Fail("malformed JSON near byte " + std::to_string(e.byte));
    } catch (const Json::exception&) {
        // Covers errors that are not about syntax, such as 1e999, which the library reports as out
        // of range.
        return Result<Json>::Fail("malformed JSON");
    }
}

std::string DumpJson(const OrderedJson& value, int indent) {
    return value.dump(indent, ' ', false, OrderedJson::error_handler_t::replace);
}

std::string DumpJson(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

namespace detail {

// Appends the trimmed names to the base's, dropping empty pieces: base "salt" with "a, b," gives
// salt, a, b.
std::vector<std::string> SplitFieldNames(const std::vector<std::string>& baseNames, std::string_view list) {
    std::vector<std::string> names = baseNames;
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!list.empty()) {
        std::size_t comma = list.find(',');
        std::string_view name = list.substr(0, comma);
        while (!name.empty() && isSpace(name.front()))
            name.remove_prefix(1);
        while (!name.empty() && isSpace(name.back()))
            name.remove_suffix(1);
        if (!name.empty()) {
            names.emplace_back(name);
        }
        if (comma == std::string_view::npos) {
            break;
        }
        list.remove_prefix(comma + 1);
    }
    return names;
}

double FloatForJson(float value) {
    if (!std::isfinite(value)) {
        return 0.0;
    }
    char buffer[64];
    // Going through text avoids the widened value: 0.1f cast to double is 0.10000000149, while
    // "0.1" reads back as 0.1. to_chars writes no NUL, so written.ptr marks the end.
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double wide = 0.0;
    std::from_chars(buffer, written.ptr, wide);
    return wide;
}

// Called from the innermost level outwards: "Amount", then "[2]" gives "[2].Amount", then
// "powerUps" gives "powerUps[2].Amount". No dot goes before a bracket.
void ReadError::Under(std::string_view segment) {
    if (path.empty() || path.front() == '[') {
        path = std::string(segment) + path;
    } else {
        path = std::string(segment) + "." + path;
    }
}

std::string ReadError::Text() const {
    // The path is empty when the outermost value itself has the wrong type.
    return path.empty() ? what : path + ": " + what;
}

std::string WrongType(std::string_view expected, const char* got) {
    return "expected " + std::string(expected) + ", got " + got;
}

} // namespace detail
} // namespace platform
