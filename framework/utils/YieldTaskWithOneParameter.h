#pragma once

#include <chrono>
#include <future>
#include <utility>

#include "engine/Routine.h"

namespace Assets::VornGames::Common::Scripts {

// Lets a routine wait for an asynchronous task:
//
//     YieldTaskWithOneParameter<int> wait(std::move(future));
//     co_await wait;                  // resumes once the task has a result or an error
//     int value = wait.Task().get();  // rethrows the task's error, if any
template <class T> class YieldTaskWithOneParameter {
public:
    explicit YieldTaskWithOneParameter(std::shared_future<T> task) : _task(std::move(task)) {}

    // Still waiting while the task has neither a result nor an error.
    bool KeepWaiting() const {
        return _task.valid() && _task.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    }

    const std::shared_future<T>& Task() const { return _task; }

    engine::WaitWhile operator co_await() const {
        return engine::WaitWhile([this] { return KeepWaiting(); });
    }

private:
    std::shared_future<T> _task;
};

} // namespace Assets::VornGames::Common::Scripts
