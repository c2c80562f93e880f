// Runs jobs at the same moment in child processes of their own, as separate program runs would.
#pragma once

#include <functional>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace trelmar::testing {

// Each job runs in a forked child (no test assertions there: a job answers true or false); all
// start together and all are awaited. True when every job answered true.
inline bool run_racing(const std::vector<std::function<bool()>>& jobs)
{
    int go[2];
    if (::pipe(go) != 0)
        return false;
    std::vector<pid_t> children;
    for (const auto& job : jobs) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(go[1]);
            char c;
            // Released together once every child exists.
            const bool started = ::read(go[0], &c, 1) == 0;
            ::_exit(started && job() ? 0 : 1);
        }
        if (pid > 0)
            children.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);
    bool ok = children.size() == jobs.size();
    for (const pid_t pid : children) {
        int status = 0;
        ok = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
    }
    return ok;
}

} // namespace trelmar::testing
