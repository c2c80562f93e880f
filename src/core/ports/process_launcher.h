// Starting an outside program and waiting for it, bounded in time.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace trelmar {

class ProcessLauncher
{
public:
    enum class Outcome { NotStarted, Finished, StillRunning };
    struct Result
    {
        Outcome outcome = Outcome::NotStarted;
        int exit_code = -1;
        std::string error;
    };
    // Where the program works and where its output goes.
    struct Options
    {
        // Empty: the caller's working folder.
        std::string working_dir;
        // Empty: the program writes to the caller's standard output and error. Else both go into
        // this file, emptied at the start, and are passed on to the caller's standard output
        // while the caller waits; a program left running at the limit writes into the file only.
        std::string output_log;
    };
    // Called about every 10 ms while waiting, with the time since the start.
    using Tick = std::function<void(std::chrono::milliseconds elapsed)>;

    virtual ~ProcessLauncher() = default;
    // Starts program without a shell, its standard input the null device; returns when it ends
    // or limit has passed, leaving a still-running program running.
    virtual Result run_and_wait(const std::string& program, const std::vector<std::string>& args, bool hidden,
        std::chrono::milliseconds limit, const Tick& tick, const Options& options) = 0;
};

} // namespace trelmar
