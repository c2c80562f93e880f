#include "cli/cli.h"

#include "core/app/home_dir.h"
#include "core/app/locked_edit.h"

#include <map>
#include <ostream>

namespace trelmar::cli {

namespace {

void usage(std::ostream& out)
{
    out << "usage: trelmar-cli [--home DIR] COMMAND\n"
           "  project new NAME | list | open NAME | show\n"
           "  lang show N | list | use NAME | check NAME\n"
           "  settings show\n"
           "  comm show [--project NAME]\n"
           "  comm set [--project NAME] KEY=VALUE...\n"
           "  image build [--project NAME]\n"
           "  job write --ip A.B.C.D [--firmware] [--read-firmware] [--config] [--read-config] [--project NAME]\n"
           "  ping ADDRESS\n"
           "  update --ip A.B.C.D [--firmware] [--read-firmware] [--config] [--read-config] [--project NAME]\n"
           "         [--limit SECONDS]\n"
           "  service read-status --ip ADDRESS [--timeout SECONDS]\n"
           "  service write-status --ip ADDRESS [--disable LIST]\n"
           "  service read-errors --ip ADDRESS [--timeout SECONDS]\n"
           "  service read-mode --ip ADDRESS [--timeout SECONDS]\n"
           "  service write-mode on|off --ip ADDRESS\n"
           "  service slave ID enable|disable --ip ADDRESS\n"
           "  service poll N enable|disable --ip ADDRESS\n"
           "  version check [--url URL]\n"
           "  table kinds\n"
           "  table show KIND [--project NAME] [--section NAME]\n"
           "  table check KIND [--project NAME]\n"
           "  table export KIND [--project NAME] [--section NAME] [--csv FILE]\n"
           "  table import KIND FILE [--project NAME] [--section NAME]\n"
           "  eds write FILE [--project NAME]\n"
           "  gsd write FILE [--project NAME]\n"
           "  check [--project NAME] [--json]\n"
           "  report [--project NAME] (--html FILE | --pdf FILE)\n"
           "  --help\n"
           "--home DIR: the program folder (MASTER, PROJECTS, LANGUAGE, Trelmar.xml) instead of the usual one.\n"
           "--project NAME: acts on that project instead of the open one.\n"
           "--ip ADDRESS: the device's address; service also takes a host name, and uses UDP port 10000 at both ends.\n"
           "--timeout SECONDS: how long a service read waits for the gateway's answer, 1 to 3600 (default 3).\n"
           "--disable LIST: the polls write-status disables, such as 1,5-9; every other poll is enabled.\n"
           "--section NAME: the table of a document that keeps two, by its element (table kinds lists them).\n"
           "--csv FILE: the CSV file to write instead of standard output.\n"
           "Exit status: 0 done, 1 refused or failed (message on standard error), 2 no or unknown command;\n"
           "update also 3 when the updater ended with an error, 4 when it was still running at the limit.\n";
}

} // namespace

int Env::fail_text(int index)
{
    err << app.text(index) << '\n';
    return 1;
}

int Env::fail(const std::string& message)
{
    err << message << '\n';
    return 1;
}

bool Env::save_settings()
{
    std::string error;
    const std::string open_name = app.ws.Proj_Name;
    if (remembered_project)
        app.ws.Proj_Name = *remembered_project;
    const bool saved = app.save_settings(&error, SettingsWrite::changed_only);
    app.ws.Proj_Name = open_name;
    if (saved)
        return true;
    err << error << '\n';
    return false;
}

bool Env::require_project()
{
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--project")
            continue;
        if (i + 1 >= args.size()) {
            fail("--project needs a project name");
            return false;
        }
        const std::string name = args[i + 1];
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        const auto folder = find_project(app.ws.Projects_Dir, name, app.ws.normalizer);
        if (!folder) {
            fail_text(18);
            return false;
        }
        remembered_project = app.ws.Proj_Name;
        app.ws.open_project(*folder);
        return true;
    }
    if (!app.ws.project_open()) {
        fail_text(18);
        return false;
    }
    return true;
}

int Env::edit_document(const std::filesystem::path& document, const std::function<int()>& edit)
{
    std::string error;
    const auto status = edit_locked(document, edit, &error);
    return status ? *status : fail(error);
}

int run(const std::vector<std::string>& all_args, const Ports& ports, const HomeResolver& resolve_home,
    std::ostream& out, std::ostream& err, const std::filesystem::path& programs_dir)
{
    std::vector<std::string> args = all_args;
    std::optional<std::filesystem::path> home_override;
    if (!args.empty() && args[0] == "--home") {
        if (args.size() < 2) {
            usage(err);
            return 2;
        }
        std::string error;
        home_override = home_option(args[1], &error);
        if (!home_override) {
            err << error << '\n';
            return 2;
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    const std::filesystem::path home = resolve_home(home_override);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        usage(args.empty() ? err : out);
        return args.empty() ? 2 : 0;
    }

    using Handler = int (*)(Env&);
    static const std::map<std::string, Handler> groups = {
        {"project", cmd_project},
        {"lang", cmd_lang},
        {"settings", cmd_settings},
        {"comm", cmd_comm},
        {"image", cmd_image},
        {"job", cmd_job},
        {"ping", cmd_ping},
        {"update", cmd_update},
        {"version", cmd_version},
        {"service", cmd_service},
        {"table", cmd_table},
        {"eds", cmd_eds},
        {"gsd", cmd_gsd},
        {"check", cmd_check},
        {"report", cmd_report},
    };
    const auto it = groups.find(args[0]);
    if (it == groups.end()) {
        err << "unknown command: " << args[0] << '\n';
        usage(err);
        return 2;
    }

    AppContext app;
    app.ws.normalizer = &ports.normalizer;
    app.start(home);
    if (const auto warning = app.settings_warning(); !warning.empty())
        err << "warning: " << warning << '\n';
    Services services{ports, app};
    Env env{services, app, std::vector<std::string>(args.begin() + 1, args.end()), out, err, {}, programs_dir};
    const int status = it->second(env);
    // Only a change is written, so a command run beside another cannot undo its change.
    if (!env.save_settings() && status == 0)
        return 1;
    return status;
}

} // namespace trelmar::cli
