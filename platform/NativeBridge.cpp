/*
 * Answers static native calls from scripted values held in one process-wide State, and logs them
 * in call order. CallStatic tests the missing list first, so a call that throws leaves no entry in
 * Calls; Reset drops answers, missing marks and the log together.
 */
#include "platform/NativeBridge.h"

#include <algorithm>

namespace platform {

NativeBridge::State& NativeBridge::GetState() {
    static State state;
    return state;
}

NativeValue NativeBridge::CallStatic(std::string className, std::string methodName,
                                     std::vector<NativeValue> arguments) {
    State& state = GetState();
    const bool missing = std::any_of(state.Missing.begin(), state.Missing.end(), [&](const auto& entry) {
        // An empty method name matches any method of the class.
        return entry.first == className && (entry.second.empty() || entry.second == methodName);
    });
    if (missing) {
        throw NativeBridgeError("native method not found: " + className + "." + methodName);
    }
    // Looked up before the names are moved into the log; a call with no scripted answer returns
    // std::monostate.
    const auto answer = state.Answers.find({className, methodName});
    NativeValue result = answer != state.Answers.end() ? answer->second : NativeValue{};
    state.Calls.push_back({std::move(className), std::move(methodName), std::move(arguments)});
    return result;
}

void NativeBridge::SetAnswer(const std::string& className, const std::string& methodName,
                             NativeValue answer) {
    GetState().Answers[{className, methodName}] = std::move(answer);
}

void NativeBridge::SetMissing(const std::string& className, const std::string& methodName) {
    GetState().Missing.emplace_back(className, methodName);
}

const std::vector<NativeCall>& NativeBridge::Calls() {
    return GetState().Calls;
}

void NativeBridge::Reset() {
    GetState() = State{};
}

} // namespace platform
