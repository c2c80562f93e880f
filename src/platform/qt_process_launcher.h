// ProcessLauncher on QProcess: no shell, bounded wait, a slow program is left running.
#pragma once

#include "core/ports/process_launcher.h"

namespace trelmar {

class QtProcessLauncher : public ProcessLauncher
{
public:
    Result run_and_wait(const std::string& program, const std::vector<std::string>& args, bool hidden,
        std::chrono::milliseconds limit, const Tick& tick, const Options& options) override;
};

} // namespace trelmar
