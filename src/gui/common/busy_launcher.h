// The program launcher as the windows use it: while a program runs, a modal box without a
// cancel button names it and counts the seconds, and the windows keep painting.
#pragma once

#include "core/ports/process_launcher.h"

namespace trelmar {

struct AppContext;

class BusyLauncher : public ProcessLauncher
{
public:
    BusyLauncher(ProcessLauncher& inner, const AppContext& app)
        : m_inner(inner)
        , m_app(app)
    {
    }

    Result run_and_wait(const std::string& program, const std::vector<std::string>& args, bool hidden,
        std::chrono::milliseconds limit, const Tick& tick, const Options& options) override;

private:
    ProcessLauncher& m_inner;
    const AppContext& m_app;
};

} // namespace trelmar
