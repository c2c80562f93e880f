// image build | job write | ping | update
//
// update exits 0 when the updater ended with exit code 0, 1 when a step refused or failed
// (no project, image, device not found, settings, job file, updater missing), 3 when the updater
// ended with another exit code and 4 when it was still running at the time limit.
#include "cli/cli.h"

#include "core/app/product.h"
#include "core/app/text_convert.h"
#include "core/update/bank_image.h"
#include "core/update/connection_check.h"
#include "core/update/job_file.h"
#include "core/update/update_files.h"
#include "platform/icmp_pinger.h"
#include "platform/qt_process_launcher.h"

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

constexpr const char* kJobUsage
    = "usage: trelmar-cli job write --ip A.B.C.D [--firmware] [--read-firmware] [--config] [--read-config] "
      "[--project NAME]";
constexpr const char* kUpdateUsage
    = "usage: trelmar-cli update --ip A.B.C.D [--firmware] [--read-firmware] [--config] [--read-config] "
      "[--project NAME] [--limit SECONDS]";

// Progress goes to a person watching, never into a script's captured output.
bool stderr_is_terminal()
{
    return TRELMAR_ISATTY(2) != 0;
}

// The Update Device window's inputs from the command line; false after printing what is wrong.
bool parse_job_options(Env& env, JobOptions& options, const char* usage, long* limit_seconds = nullptr)
{
    options = JobOptions{{}, false, false, false, false};
    bool have_ip = false;
    const auto& a = env.args;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--ip" && i + 1 < a.size()) {
            if (!split_ip(a[++i], options.ip)) {
                env.fail("--ip needs an address of four parts separated by dots: " + a[i]);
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
            env.fail(usage);
            return false;
        }
    }
    if (!have_ip) {
        env.fail(usage);
        return false;
    }
    return true;
}

ConnectionCheck::Verdict run_check(const std::string& address, std::ostream& err)
{
    IcmpPinger pinger;
    SteadyClock clock;
    ConnectionCheck check(pinger, clock);
    const bool progress = stderr_is_terminal();
    const auto verdict = check.run(address, [&](std::chrono::milliseconds pause) {
        std::this_thread::sleep_for(pause);
        if (progress)
            err << '.' << std::flush;
        return true;
    });
    if (progress)
        err << '\n';
    return verdict;
}

} // namespace

int cmd_image(Env& env)
{
    if (env.args.empty() || env.args[0] != "build")
        return env.fail("usage: trelmar-cli image build [--project NAME]");
    env.args.erase(env.args.begin());
    if (!env.require_project())
        return 1;
    if (!env.args.empty())
        return env.fail("usage: trelmar-cli image build [--project NAME]");
    std::string error;
    std::uint32_t checksum = 0;
    if (!compile_bank_file(env.app.ws, &error, &checksum))
        return env.fail(error);
    env.out << bank_file_path(env.app.ws.Proj_Path).make_preferred().string() << '\n' << checksum << '\n';
    return 0;
}

int cmd_job(Env& env)
{
    if (env.args.empty() || env.args[0] != "write")
        return env.fail(kJobUsage);
    env.args.erase(env.args.begin());
    if (!env.require_project())
        return 1;
    JobOptions options;
    if (!parse_job_options(env, options, kJobUsage))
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
        return env.fail("usage: trelmar-cli ping ADDRESS");
    const auto verdict = run_check(env.args[0], env.err);
    env.out << env.app.text(verdict_text(verdict)) << '\n';
    return verdict == ConnectionCheck::Verdict::Found ? 0 : 1;
}

int cmd_update(Env& env)
{
    if (!env.require_project())
        return 1;
    JobOptions options;
    long limit_seconds = product::kStartProgramLimitMs / 1000;
    if (!parse_job_options(env, options, kUpdateUsage, &limit_seconds))
        return 1;
    auto& app = env.app;

    std::string error;
    if (!compile_bank_file(app.ws, &error))
        return env.fail(error);
    // Said before the connection check, so a script's log shows it even when the device is not found.
    for (const auto& missing : missing_update_files(app.ws, options.firmware))
        env.err << "warning: " << missing.name << " is missing; expected in " << missing.folder.string() << '\n';

    const std::string address = join_ip(options.ip);
    const auto verdict = run_check(address, env.err);
    if (verdict != ConnectionCheck::Verdict::Found) {
        env.err << app.text(verdict_text(verdict)) << '\n';
        return env.fail_text(1715);
    }
    app.settings.Last_IP = address;
    if (!env.save_settings())
        return 1;

    if (!Compile_XML_Parameter(app.ws, options, &error))
        return env.fail(error);

    const std::string program = updater_path(app.ws).string();
    const bool progress = stderr_is_terminal();
    long shown = -1;
    QtProcessLauncher launcher;
    const auto result = launcher.run_and_wait(program, {}, false, std::chrono::seconds(limit_seconds),
        [&](std::chrono::milliseconds elapsed) {
            const long seconds = static_cast<long>(elapsed.count() / 1000);
            if (progress && seconds != shown) {
                shown = seconds;
                env.err << "\rRunning " << updater_path(app.ws).filename().string() << " ... " << seconds << " s"
                        << std::flush;
            }
        });
    if (progress && shown >= 0)
        env.err << '\n';

    switch (result.outcome) {
    case ProcessLauncher::Outcome::NotStarted:
        return env.fail(updater_not_started_message(program, result.error));
    case ProcessLauncher::Outcome::StillRunning:
        env.fail("The updater is still running after " + std::to_string(limit_seconds) + " s; no longer waiting.");
        return 4;
    case ProcessLauncher::Outcome::Finished:
        break;
    }
    if (result.exit_code != 0) {
        env.fail("The updater ended with exit code " + std::to_string(result.exit_code) + ".");
        return 3;
    }
    return 0;
}

} // namespace trelmar::cli
