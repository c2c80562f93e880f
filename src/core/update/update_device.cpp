#include "core/update/update_device.h"

#include "core/update/bank_image.h"
#include "core/update/update_files.h"
#include "core/update/updater_log.h"

#include "core/history/send_history.h"
#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"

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
    // Built anew for each call, so nothing from an earlier address is carried over in the object.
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
    // The job file comes first: the updater must not start on one left by an earlier run. On
    // failure run.message already holds the reason.
    if (!Compile_XML_Parameter(ws, options, &run.message)) {
        run.outcome = UpdaterRun::Outcome::JobNotWritten;
        return run;
    }
    // Started without arguments, in a window of its own, by its full path (never one found on
    // PATH), in the program folder where its job file is.
    const ProcessLauncher::Options where{ws.Exe_Dir.string(), updater_log_path(ws).string()};
    // The log path given here is the one report() reads afterwards; the two must stay the same.
    const auto result = m_services.launcher.run_and_wait(updater_path(ws).string(), {}, false, limit, tick, where);
    run.exit_code = result.exit_code;
    // Only NotStarted gets a message here, since report() words the other two from the exit code
    // and the log.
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

// Puts how the run ended first, then a blank line, then the log's last lines or why there are
// none. Trouble with the log alters the text only, not succeeded.
UpdaterReport UpdateDevice::report(const UpdaterRun& run, std::chrono::milliseconds limit) const
{
    const auto& lang = m_services.app.lang;
    const auto& ws = m_services.app.ws;
    const std::string name = updater_path(ws).filename().string();
    const std::string log = std::filesystem::path(updater_log_path(ws)).make_preferred().string();
    UpdaterReport report;
    // Tested before the exit code, which says nothing while the updater still runs.
    if (run.outcome == UpdaterRun::Outcome::StillRunning) {
        // Whole seconds, rounded up: 1500 ms gives 2499 / 1000 = 2, and 1 ms gives 1 rather than
        // 0.
        const auto seconds = (limit.count() + 999) / 1000;
        report.text = fill_in(lang[kTextUpdaterStillRunning], {name, std::to_string(seconds), log});
    } else if (run.exit_code == 0) {
        report.succeeded = true;
        report.text = fill_in(lang[kTextUpdaterSucceeded], {name});
    } else {
        report.text = fill_in(lang[kTextUpdaterFailed], {name, std::to_string(run.exit_code)});
    }

    std::vector<std::string> lines;
    std::string error;
    report.text += "\n\n";
    switch (read_log_tail(updater_log_path(ws), kLogTailLines, lines, error)) {
    case LogTailRead::Missing:
        // Missing leaves error empty, so the reason is added here; for Refused, error already
        // starts with the path.
        report.text += fill_in(lang[kTextUpdaterLogUnreadable], {log + ": not found"});
        break;
    case LogTailRead::Refused:
        report.text += fill_in(lang[kTextUpdaterLogUnreadable], {error});
        break;
    case LogTailRead::Read:
        // A log that was read can still yield no line, when it is empty or holds nothing that can
        // be shown.
        if (lines.empty()) {
            report.text += fill_in(lang[kTextUpdaterLogEmpty], {log});
            break;
        }
        report.text += fill_in(lang[kTextUpdaterLogTail], {log});
        for (const auto& line : lines)
            report.text += "\n" + line;
        break;
    }
    return report;
}

std::string UpdateDevice::record(const JobOptions& options, const UpdaterRun& run) const
{
    const auto why = record_send(m_services.app.ws, m_services.wall_clock.utc_now(), options, run, m_services.zip);
    return why.empty() ? why : fill_in(m_services.app.lang[kTextHistoryNotRecorded], {why});
}

std::string UpdateDevice::nothing_to_write(const JobOptions& options) const
{
    if (options.firmware || options.config)
        return {};
    const auto& lang = m_services.app.lang;
    return fill_in(lang[kTextNoOperation], {lang[1707], lang[1709]});
}

} // namespace trelmar
