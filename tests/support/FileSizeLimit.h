#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace testing_support {

// Runs `body` in a forked child whose files cannot grow beyond `bytes` (as on a full disk: writes past
// it fail with EFBIG instead of raising SIGXFSZ) and gives the child's exit code: `body`'s answer, or
// 128 + the signal that ended it. The child may raise the limit again with LiftFileSizeLimit().
// Checks inside `body` report through its answer and stderr; gtest's assertions do not reach the
// parent.
inline int RunWithFileSizeLimit(rlim_t bytes, const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const int answer = body();
        std::fflush(nullptr);
        ::_exit(answer);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline void LiftFileSizeLimit() {
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace testing_support
