// image build | job write | ping | update
//
// update exits 0 when the updater ended with exit code 0, 1 when a step refused or failed
// (no project, image, device not found, settings, job file, updater missing), 3 when the updater
// ended with another exit code and 4 when it was still running at the time limit. Every run
// that got as far as the updater is recorded in the project's history.
#include "cli/cli.h"

#include "core/app/ipv4_address.h"
#include "core/app/product.h"
#include "core/app/text_convert.h"
#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"
#include "core/update/bank_image.h"
#include "core/update/update_device.h"

#include <filesystem>
#include <ostream>
#include <thread>

#ifdef _WIN32
#include <io.h>
#define TRELMAR_ISATTY _isatty
#else
#include <unistd.h>
#define TRELMAR_ISATTY isatty
#endif

namespace trelmar::cli {

namespace {

// Progress goes to a person watching, never into a script's captured output.
bool stderr_is_terminal()
{
    return TRELMAR_ISATTY(2) != 0;
}

// The Update Device window's inputs from the command line; false after printing what is wrong.
bool parse_job_options(Env& env, JobOptions& options, long* limit_seconds = nullptr)
{
    options = JobOptions{{}, false, false, false, false};
    bool have_ip = false;
    const auto& a = env.args;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--ip" && i + 1 < a.size()) {
            // The window's rule: four whole numbers 0-255, nothing else reaches the job file.
            if (!Valid_IP(a[++i], options.ip)) {
                env.fail_text(1714);
                return false;
            }
            have_ip = true;
        } else if (a[i] == "--firmware") {
            options.firmware = true;
        } else if (a[i] == "--read-firmware") {
            options.read_firmware = true;
        } else if (a[i] == "--config") {
            options.config = true;
        } else if (a[i] == "--read-config") {
            options.read_config = true;
        } else if (limit_seconds && a[i] == "--limit" && i + 1 < a.size()) {
            const int seconds = decimal_or(a[++i], -1);
            if (seconds <= 0) {
                env.fail("--limit needs a whole number of seconds above 0: " + a[i]);
                return false;
            }
            *limit_seconds = seconds;
        } else {
            env.fail_usage();
            return false;
        }
    }
    if (!have_ip) {
        env.fail_usage();
        return false;
    }
    return true;
}

ConnectionCheck::Verdict run_check(Env& env, const std::string& address)
{
    const bool progress = stderr_is_terminal();
    const auto verdict = UpdateDevice(env.services).check(address, [&](std::chrono::milliseconds pause) {
        std::this_thread::sleep_for(pause);
        if (progress)
            env.err << '.' << std::flush;
        return true;
    });
    if (progress)
        env.err << '\n';
    return verdict;
}

} // namespace

int cmd_image(Env& env)
{
    if (env.args.empty() || env.args[0] != "build")
        return env.fail_usage();
    env.args.erase(env.args.begin());
    if (!env.require_project())
        return 1;
    if (!env.args.empty())
        return env.fail_usage();
    std::string error;
    std::uint32_t checksum = 0;
    if (!UpdateDevice(env.services).build_image(&error, &checksum))
        return env.fail(error);
    env.out << bank_file_path(env.app.ws.Proj_Path).make_preferred().string() << '\n' << checksum << '\n';
    return 0;
}

int cmd_job(Env& env)
{
    if (env.args.empty() || env.args[0] != "write")
        return env.fail_usage();
    env.args.erase(env.args.begin());
    if (!env.require_project())
        return 1;
    JobOptions options;
    if (!parse_job_options(env, options))
        return 1;
    std::string error;
    if (!Compile_XML_Parameter(env.app.ws, options, &error))
        return env.fail(error);
    env.out << job_file_path(env.app.ws).make_preferred().string() << '\n';
    return 0;
}

int cmd_ping(Env& env)
{
    if (env.args.size() != 1)
        return env.fail_usage();
    const auto verdict = run_check(env, env.args[0]);
    env.out << env.app.text(verdict_text(verdict)) << '\n';
    return verdict == ConnectionCheck::Verdict::Found ? 0 : 1;
}

int cmd_update(Env& env)
{
    if (!env.require_project())
        return 1;
    JobOptions options;
    long limit_seconds = product::kStartProgramLimitMs / 1000;
    if (!parse_job_options(env, options, &limit_seconds))
        return 1;
    const UpdateDevice update(env.services);

    std::string error;
    if (!update.build_image(&error))
        return env.fail(error);
    // Said before the connection check, so a script's log shows it even when the device is not found.
    for (const auto& missing : update.missing_files(options.firmware))
        env.err << "warning: " << missing << '\n';

    const std::string address = join_ip(options.ip);
    const auto verdict = run_check(env, address);
    if (verdict != ConnectionCheck::Verdict::Found) {
        env.err << env.app.text(verdict_text(verdict)) << '\n';
        return env.fail_text(1715);
    }
    update.remember_address(address);
    if (!env.save_settings())
        return 1;

    const std::string program = updater_path(env.app.ws).filename().string();
    const bool progress = stderr_is_terminal();
    long shown = -1;
    const auto run = update.execute(options, std::chrono::seconds(limit_seconds),
        [&](std::chrono::milliseconds elapsed) {
            const long seconds = static_cast<long>(elapsed.count() / 1000);
            if (progress && seconds != shown) {
                shown = seconds;
                env.err << '\r' << fill_in(env.app.text(kTextUpdaterRunning), {program, std::to_string(seconds)})
                        << std::flush;
            }
        });
    if (progress && shown >= 0)
        env.err << '\n';
    // Recorded before the outcome is told, so that a script's log shows a failed record too;
    // the update's own exit status stays what the updater made it.
    if (run.outcome != UpdaterRun::Outcome::JobNotWritten)
        if (const auto unrecorded = update.record(options, run); !unrecorded.empty())
            env.err << "warning: " << unrecorded << '\n';

    switch (run.outcome) {
    case UpdaterRun::Outcome::JobNotWritten:
    case UpdaterRun::Outcome::NotStarted:
        return env.fail(run.message);
    case UpdaterRun::Outcome::StillRunning:
        env.fail("The updater is still running after " + std::to_string(limit_seconds) + " s; no longer waiting.");
        return 4;
    case UpdaterRun::Outcome::Finished:
        break;
    }
    if (run.exit_code != 0) {
        env.fail("The updater ended with exit code " + std::to_string(run.exit_code) + ".");
        return 3;
    }
    return 0;
}

} // namespace trelmar::cli
