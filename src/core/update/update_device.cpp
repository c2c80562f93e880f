#include "core/update/update_device.h"

#include "core/update/bank_image.h"
#include "core/update/update_files.h"

namespace trelmar {

bool UpdateDevice::build_image(std::string* error, std::uint32_t* checksum) const
{
    return compile_bank_file(m_services.app.ws, error, checksum);
}

std::vector<std::string> UpdateDevice::missing_files(bool firmware_wanted) const
{
    std::vector<std::string> messages;
    for (const auto& file : missing_update_files(m_services.app.ws, firmware_wanted))
        messages.push_back(missing_file_message(m_services.app.lang, file));
    return messages;
}

ConnectionCheck::Verdict UpdateDevice::check(const std::string& address, const ConnectionCheck::Pause& pause) const
{
    ConnectionCheck check(m_services.pinger, m_services.clock);
    return check.run(address, pause);
}

void UpdateDevice::remember_address(const std::string& address) const
{
    m_services.app.settings.Last_IP = address;
}

UpdaterRun UpdateDevice::execute(const JobOptions& options, std::chrono::milliseconds limit,
    const ProcessLauncher::Tick& tick) const
{
    const auto& ws = m_services.app.ws;
    UpdaterRun run;
    if (!Compile_XML_Parameter(ws, options, &run.message)) {
        run.outcome = UpdaterRun::Outcome::JobNotWritten;
        return run;
    }
    // Started without arguments, in a window of its own, by its full path (never one found on
    // PATH), in the program folder where its job file is.
    const ProcessLauncher::Options where{ws.Exe_Dir.string(), updater_log_path(ws).string()};
    const auto result = m_services.launcher.run_and_wait(updater_path(ws).string(), {}, false, limit, tick, where);
    run.exit_code = result.exit_code;
    switch (result.outcome) {
    case ProcessLauncher::Outcome::NotStarted:
        run.outcome = UpdaterRun::Outcome::NotStarted;
        run.message = updater_not_started_message(m_services.app.lang, ws, result.error);
        break;
    case ProcessLauncher::Outcome::Finished:
        run.outcome = UpdaterRun::Outcome::Finished;
        break;
    case ProcessLauncher::Outcome::StillRunning:
        run.outcome = UpdaterRun::Outcome::StillRunning;
        break;
    }
    return run;
}

} // namespace trelmar
