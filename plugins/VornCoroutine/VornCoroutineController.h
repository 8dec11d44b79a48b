#pragma once

#include "engine/Routine.h"
#include "plugins/VornExtensions/VornSingleton.h"

#include <functional>
#include <string>
#include <vector>

namespace Assets::Plugins::Vorn::VornCoroutine {

// Runs routines for code that is not a component itself, on one long-lived object. Every
// operation works on the shared instance; a completion action that is empty is skipped.
class VornCoroutineController : public VornExtensions::VornSingleton<VornCoroutineController> {
public:
    using Action = std::function<void()>;

    static engine::RoutineHandle StartChildCoroutine(engine::Routine routine);
    // Starts the runner's own routine of that name. The runner has no routine that takes no
    // arguments, so this writes the console error for an unknown routine.
    static void StartChildCoroutine(const std::string& methodName);
    // When the handle is set: stops that routine and clears the handle.
    static void StopChildCoroutine(engine::RoutineHandle& handle);
    // Stops the routines started under that name (none can be, see above).
    static void StopChildCoroutine(const std::string& methodName);

    // Waits one fixed step of game time, then invokes the action.
    static void DoAfterFixedUpdate(Action actionToInvoke);
    // Waits `waitTime` seconds of game time (at least until the next frame), then invokes the action.
    static void DoAfterGivenTime(float waitTime, Action actionToInvoke);
    // Runs the routine as a routine of its own, waits for its end, then invokes the action.
    static void ProcessChildCoroutine(engine::Routine routine, Action actionToInvoke);
    // Runs the routines one after another, each once the previous one has ended, then invokes the action.
    static void ProcessMultipleChildCoroutines(std::vector<engine::Routine> routines, Action actionToInvoke);

private:
    static engine::Routine WaitCoroutine(double waitTime, Action actionToInvoke);
    static engine::Routine ProcessCoroutine(engine::Routine routine, Action actionToInvoke);
    static engine::Routine ProcessMultipleCoroutines(std::vector<engine::Routine> routines,
                                                     Action actionToInvoke);
};

} // namespace Assets::Plugins::Vorn::VornCoroutine
