/*
 * Each static call fetches the shared runner through Instance(), which creates it on first use,
 * and starts or stops routines on it. The Do and Process calls wrap their action in a private
 * coroutine that waits first and then goes through SafeInvoke. They return no handle, so a caller
 * that may need to cancel has to use StartChildCoroutine and keep its handle.
 */
#include "plugins/VornCoroutine/VornCoroutineController.h"

#include "engine/Console.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::Plugins::Vorn::VornCoroutine {

using VornExtensions::VornActionExtension;

engine::RoutineHandle VornCoroutineController::StartChildCoroutine(engine::Routine routine) {
    return Instance().StartRoutine(std::move(routine));
}

void VornCoroutineController::StartChildCoroutine(const std::string& methodName) {
    // Called for its side effect alone: the runner exists afterwards even though no routine
    // starts.
    Instance();
    engine::Console::LogError("Coroutine '" + methodName + "' couldn't be started!");
}

void VornCoroutineController::StopChildCoroutine(engine::RoutineHandle& handle) {
    // Checked before Instance(), so stopping an unset handle does not create the runner.
    if (handle.IsSet()) {
        Instance().StopRoutine(handle);
    }
}

void VornCoroutineController::StopChildCoroutine(const std::string& /*methodName*/) {
    Instance();
}

void VornCoroutineController::DoAfterFixedUpdate(Action actionToInvoke) {
    VornCoroutineController& runner = Instance();
    // The step length is read once, at scheduling. With a step of 0.02 the action waits 0.02
    // seconds, even if the step changes meanwhile.
    runner.StartRoutine(WaitCoroutine(runner.GetTime().FixedDeltaTime(), std::move(actionToInvoke)));
}

void VornCoroutineController::DoAfterGivenTime(float waitTime, Action actionToInvoke) {
    Instance().StartRoutine(WaitCoroutine(waitTime, std::move(actionToInvoke)));
}

void VornCoroutineController::ProcessChildCoroutine(engine::Routine routine, Action actionToInvoke) {
    Instance().StartRoutine(ProcessCoroutine(std::move(routine), std::move(actionToInvoke)));
}

void VornCoroutineController::ProcessMultipleChildCoroutines(std::vector<engine::Routine> routines,
                                                             Action actionToInvoke) {
    Instance().StartRoutine(ProcessMultipleCoroutines(std::move(routines), std::move(actionToInvoke)));
}

// Parameters are taken by value so that they live in the coroutine frame. A reference could
// dangle, since the caller has returned by the time the wait ends.
engine::Routine VornCoroutineController::WaitCoroutine(double waitTime, Action actionToInvoke) {
    co_await engine::WaitForSeconds(waitTime);
    VornActionExtension::SafeInvoke(actionToInvoke);
}

engine::Routine VornCoroutineController::ProcessCoroutine(engine::Routine routine, Action actionToInvoke) {
    co_await StartChildCoroutine(std::move(routine));
    VornActionExtension::SafeInvoke(actionToInvoke);
}

engine::Routine VornCoroutineController::ProcessMultipleCoroutines(std::vector<engine::Routine> routines,
                                                                   Action actionToInvoke) {
    // Awaiting inside the loop makes the routines run in sequence: waits of 1, 2 and 3 seconds
    // take about 6 in total. With an empty vector the action runs without any wait.
    for (auto& routine : routines) {
        co_await StartChildCoroutine(std::move(routine));
    }
    VornActionExtension::SafeInvoke(actionToInvoke);
}

} // namespace Assets::Plugins::Vorn::VornCoroutine
