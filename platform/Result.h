#pragma once

#include <optional>
#include <string>
#include <utility>

namespace platform {

// The outcome of an operation that can fail without it being a programming error: either a value
// or the text of what went wrong. Nothing here throws. Both types are [[nodiscard]]: a caller that
// means to drop an outcome says so with a (void) cast and a comment why.
//
//   Result<Settings> r = FromJson<Settings>(text);
//   if (!r) { log(r.Error()); return; }
//   Use(r.Value());
template <class T> class [[nodiscard]] Result {
public:
    static Result Ok(T value) { return Result(std::move(value), {}); }
    static Result Fail(std::string error) { return Result(std::nullopt, std::move(error)); }

    bool IsOk() const { return _value.has_value(); }
    explicit operator bool() const { return IsOk(); }

    // Only on success.
    T& Value() & { return *_value; }
    const T& Value() const& { return *_value; }
    T&& Value() && { return std::move(*_value); }
    T* operator->() { return &*_value; }
    const T* operator->() const { return &*_value; }

    T ValueOr(T fallback) const& { return _value ? *_value : std::move(fallback); }

    // Empty on success.
    const std::string& Error() const { return _error; }

private:
    Result(std::optional<T> value, std::string error) : _value(std::move(value)), _error(std::move(error)) {}

    std::optional<T> _value;
    std::string _error;
};

// The outcome of an operation that gives no value.
class [[nodiscard]] Status {
public:
    static Status Ok() { return Status({}); }
    static Status Fail(std::string error) {
        return Status(error.empty() ? std::string("failed") : std::move(error));
    }

    bool IsOk() const { return _error.empty(); }
    explicit operator bool() const { return IsOk(); }
    const std::string& Error() const { return _error; }

private:
    explicit Status(std::string error) : _error(std::move(error)) {}
    std::string _error;
};

} // namespace platform
