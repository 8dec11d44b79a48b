#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// A reference to an object on the native side (for example the application context).
struct NativeObject {
    std::string ClassName;
    bool operator==(const NativeObject&) const = default;
};

using NativeValue =
    std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, NativeObject>;

// One static call made into a native class.
struct NativeCall {
    std::string ClassName;
    std::string MethodName;
    std::vector<NativeValue> Arguments;
    bool operator==(const NativeCall&) const = default;
};

// Raised by a call into a class or method that the application package does not hold.
class NativeBridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bridge to the device's native classes. No native side exists on the desktop, so every static
// call is recorded and answered with what a test scripted (nothing by default); a class or method
// marked missing fails the way a missing native class would.
class NativeBridge {
public:
    // The application context of the activity hosting the game.
    static NativeObject GetApplicationContext() { return {"android.content.Context"}; }

    // Calls a static method of a native class and returns its answer.
    static NativeValue CallStatic(std::string className, std::string methodName,
                                  std::vector<NativeValue> arguments = {});

    // Scripting, for tests and the headless runner.
    static void SetAnswer(const std::string& className, const std::string& methodName, NativeValue answer);
    static void SetMissing(const std::string& className, const std::string& methodName = {});
    static const std::vector<NativeCall>& Calls();
    static void Reset();

private:
    struct State {
        std::vector<NativeCall> Calls;
        std::map<std::pair<std::string, std::string>, NativeValue> Answers;
        // Method name empty: the whole class is missing.
        std::vector<std::pair<std::string, std::string>> Missing;
    };
    static State& GetState();
};

} // namespace platform
