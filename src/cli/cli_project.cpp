// project new | list | open | show | export | import | history | diff
//
// diff exits 0 when nothing differs, 1 when something does and 2 when there is nothing to
// compare with, as diff(1) does.
#include "cli/cli.h"

#include "core/app/utf8_text.h"
#include "core/archive/project_archive.h"
#include "core/history/project_diff.h"
#include "core/history/send_history.h"
#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace trelmar::cli {

namespace {

// Manages projects from the command line and prints the program's settings. cmd_project picks the
// subcommand by its first word and does the short ones itself; export, import, history and diff
// have functions of their own. History and diff remove their own word and then call
// require_project, so they work on the opened project and see only their options; the others read
// their arguments by position, with the subcommand still at index 0. Names and messages for the
// terminal mostly pass through escape_for_listing, which keeps each entry on one line.
int project_export(Env& env)
{
    const auto folder = find_project(env.app.ws.Projects_Dir, env.args[1], env.app.ws.normalizer);
    if (!folder)
        return env.fail("no project named " + env.args[1] + " in " + env.app.ws.Projects_Dir.string());
    const auto result = export_project(env.app.ws, *folder, env.args[2], env.services.wall_clock.utc_now(),
        env.app.lang, env.services.zip);
    if (!result.ok)
        return env.fail(escape_for_listing(result.message));
    env.out << escape_for_listing(result.message) << '\n';
    return 0;
}

int project_import(Env& env)
{
    const auto& a = env.args;
    std::string as_name;
    // Two shapes are accepted: the archive alone, or the archive followed by --as and a name. The
    // caller does not check the count, so this does.
    if (a.size() == 4 && a[2] == "--as")
        as_name = a[3];
    else if (a.size() != 2)
        return env.fail_usage();
    // import_project gets an empty name when --as is absent, so an empty one typed by the user is
    // refused here instead of passing for no name at all.
    if (a.size() == 4 && as_name.empty())
        return env.fail_text(107);
    const auto result = import_project(env.app.ws, a[1], as_name, env.app.lang, env.services.zip);
    if (!result.ok)
        return env.fail(escape_for_listing(result.message));
    env.out << escape_for_listing(result.message) << '\n';
    return 0;
}

int project_history(Env& env)
{
    env.args.erase(env.args.begin());
    if (!env.require_project())
        return 1;
    bool json = false;
    // --json is the only option left to accept, and giving it twice does no harm.
    for (const auto& arg : env.args) {
        if (arg != "--json")
            return env.fail_usage();
        json = true;
    }
    const auto entries = read_history(env.app.ws.Proj_Path);
    if (json) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& e : entries) {
            nlohmann::json item = {{"entry", e.name}, {"time", e.time}, {"address", e.address},
                {"operations", e.operations}, {"image_checksum", e.image_checksum}, {"image_sha256", e.image_sha256},
                {"outcome", outcome_name(e.outcome)}};
            // The key is present in each entry, but holds null unless the send finished, so a
            // missing code cannot be mistaken for 0.
            item["exit_code"] = e.outcome == HistoryEntry::Outcome::Finished ? nlohmann::json(e.exit_code)
                                                                             : nlohmann::json(nullptr);
            list.push_back(std::move(item));
        }
        // Names from a hand-edited entry may be anything: the library escapes what JSON must.
        env.out << list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        return 0;
    }
    for (const auto& e : entries)
        env.out << escape_for_listing(e.name) << '\t' << escape_for_listing(e.time) << '\t'
                << escape_for_listing(e.address) << '\t' << escape_for_listing(operations_text(e)) << '\t'
                << escape_for_listing(outcome_text(e, env.app.lang)) << '\n';
    return 0;
}

int project_diff(Env& env)
{
    env.args.erase(env.args.begin());
    // Returns 2 here, not 1, because 1 is the answer "something differs".
    if (!env.require_project())
        return 2;
    std::string against;
    const auto& a = env.args;
    // An empty name after --against has the same effect as leaving the option out.
    if (a.size() == 2 && a[0] == "--against")
        against = a[1];
    else if (!a.empty()) {
        // The value fail_usage returns is dropped in favour of 2; the fail calls below are treated
        // alike.
        env.fail_usage();
        return 2;
    }
    const auto entries = read_history(env.app.ws.Proj_Path);
    const HistoryEntry* base = nullptr;
    // Without a name the first entry that succeeded is taken, otherwise the first with exactly
    // that name, in the order read_history gives. base points into entries, so that list must stay
    // alive and unchanged until the diff is done.
    for (const auto& e : entries)
        if (against.empty() ? e.succeeded() : e.name == against) {
            base = &e;
            break;
        }
    if (!base) {
        if (against.empty())
            env.fail_text(kTextDiffNoBaseline);
        else
            env.fail(escape_for_listing(fill_in(env.app.text(kTextDiffNoEntry), {against})));
        return 2;
    }
    // The documents kept with the entry are the first side of the comparison, the project folder
    // as it is now the second.
    const auto diff = diff_projects(base->documents(), env.app.ws.Proj_Path, env.app.lang);
    for (const auto& line : diff.lines)
        env.out << escape_for_listing(line) << '\n';
    return diff.differs() ? 1 : 0;
}

} // namespace

int cmd_project(Env& env)
{
    const auto& a = env.args;
    const std::string sub = a.empty() ? "" : a[0];
    if (sub == "new" && a.size() == 2) {
        // Create_New_Project returns 0 on success, otherwise the number of the text that says what
        // went wrong.
        if (const int text = Create_New_Project(env.app.ws, a[1]))
            return env.fail_text(text);
        return 0;
    }
    if (sub == "list" && a.size() == 1) {
        for (const auto& name : Load_Existing_Configuration(env.app.ws.Projects_Dir))
            env.out << escape_for_listing(name) << '\n';
        return 0;
    }
    if (sub == "open" && a.size() == 2) {
        const auto folder = find_project(env.app.ws.Projects_Dir, a[1], env.app.ws.normalizer);
        if (!folder)
            return env.fail("no project named " + a[1] + " in " + env.app.ws.Projects_Dir.string());
        env.app.ws.open_project(*folder);
        return 0;
    }
    if (sub == "show" && a.size() == 1) {
        if (!env.app.ws.project_open())
            return env.fail_text(18);
        env.out << escape_for_listing(env.app.ws.Proj_Name) << '\n';
        return 0;
    }
    // The count is checked here because project_export reads arguments 1 and 2 without a test. The
    // three below get any count and check it themselves.
    if (sub == "export" && a.size() == 3)
        return project_export(env);
    if (sub == "import")
        return project_import(env);
    if (sub == "history")
        return project_history(env);
    if (sub == "diff")
        return project_diff(env);
    return env.fail_usage();
}

int cmd_settings(Env& env)
{
    if (env.args.size() != 1 || env.args[0] != "show")
        return env.fail_usage();
    // The project name printed below comes from the workspace, the other values from these
    // settings; switches are shown as 1 or 0.
    const auto& s = env.app.settings;
    // Each setting stays on its own line whatever a hand-edited Trelmar.xml holds.
    env.out << "Proj_Name=" << escape_for_listing(env.app.ws.Proj_Name) << '\n'
            << "Last_IP=" << escape_for_listing(s.Last_IP) << '\n'
            << "Lang_Name=" << escape_for_listing(s.Lang_Name) << '\n'
            << "Enable_Internet=" << (s.Enable_Internet ? 1 : 0) << '\n'
            << "Enable_Update=" << (s.Enable_Update ? 1 : 0) << '\n'
            << "Enable_Jump_Field_Tables=" << (s.Enable_Jump_Field_Tables ? 1 : 0) << '\n'
            << "Double_Click_Auto_Size=" << (s.Double_Click_Auto_Size ? 1 : 0) << '\n';
    return 0;
}

} // namespace trelmar::cli
