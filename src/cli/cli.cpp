/*
 * Takes one command line from its arguments to an exit status. run strips a leading --home, finds
 * the command, starts the application in the home folder, calls the handler with an Env and then
 * saves the settings. Handlers report failures, open a project and edit documents through that
 * Env. They share its args, from which require_project removes --project and its name, so
 * positions are dependable only after that call. Status 2 marks a command line refused before any
 * handler runs.
 */
#include "cli/cli.h"

#include "cli/command_table.h"

#include "core/app/home_dir.h"
#include "core/app/locked_edit.h"
#include "core/app/utf8_text.h"

#include <ostream>

namespace trelmar::cli {

std::string Env::usage() const
{
    return usage_of(*command);
}

int Env::fail_usage()
{
    return fail(usage());
}

int Env::fail_text(int index)
{
    err << app.text(index) << '\n';
    return 1;
}

int Env::fail(const std::string& message)
{
    // Messages quote file names, arguments and what the system said of them, none of which may
    // reach the terminal as a control sequence.
    err << escape_for_terminal(message) << '\n';
    return 1;
}

bool Env::save_settings()
{
    std::string error;
    // When --project opened another project, the remembered name stands in just for the write. The
    // open name is put back afterwards, whether or not the save succeeded.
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
        // Copied before the erase, which moves or destroys the strings in args. The option may
        // stand anywhere: {"set", "--project", "A", "k=v"} becomes {"set", "k=v"}.
        const std::string name = args[i + 1];
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        const auto folder = find_project(app.ws.Projects_Dir, name, app.ws.normalizer);
        if (!folder) {
            fail_text(18);
            return false;
        }
        // Recorded before the other project is opened, while Proj_Name still holds the name that
        // save_settings must write.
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
            err << help_text();
            return 2;
        }
        std::string error;
        home_override = home_option(args[1], &error);
        if (!home_override) {
            err << error << '\n';
            return 2;
        }
        // With the option and its folder gone, args[0] is the command whether or not --home was
        // given.
        args.erase(args.begin(), args.begin() + 2);
    }
    const std::filesystem::path home = resolve_home(home_override);
    // Help that was asked for goes to standard output with status 0; a missing command, also after
    // a bare --home DIR, prints it to standard error with status 2.
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        (args.empty() ? err : out) << help_text();
        return args.empty() ? 2 : 0;
    }

    const Command* command = find_command(args[0]);
    if (!command) {
        err << "unknown command: " << args[0] << '\n' << help_text();
        return 2;
    }

    AppContext app;
    app.ws.normalizer = &ports.normalizer;
    app.start(home);
    if (const auto warning = app.settings_warning(); !warning.empty())
        err << "warning: " << escape_for_terminal(warning) << '\n';
    Services services{ports, app};
    Env env{services, app, std::vector<std::string>(args.begin() + 1, args.end()), out, err, {}, command, programs_dir};
    const int status = command->handler(env);
    // Only a change is written, so a command run beside another cannot undo its change.
    if (!env.save_settings() && status == 0)
        return 1;
    // A handler's own failure status is kept even when the save fails too; a failed save only
    // turns 0 into 1.
    return status;
}

} // namespace trelmar::cli
