// project new | list | open | show
#include "cli/cli.h"

#include "core/app/utf8_text.h"

#include <ostream>

namespace trelmar::cli {

int cmd_project(Env& env)
{
    const auto& a = env.args;
    const std::string sub = a.empty() ? "" : a[0];
    if (sub == "new" && a.size() == 2) {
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
    return env.fail_usage();
}

int cmd_settings(Env& env)
{
    if (env.args.size() != 1 || env.args[0] != "show")
        return env.fail_usage();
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
