// lang show | list | use | check
#include "cli/cli.h"

#include "core/app/text_convert.h"
#include "core/app/utf8_text.h"
#include "core/lang/lang_check.h"
#include "core/lang/lang_list.h"

#include <algorithm>
#include <ostream>

namespace trelmar::cli {

namespace {

// The names the Options window offers, in its order.
std::vector<std::string> language_names(const AppContext& app)
{
    std::vector<std::string> names;
    for (const auto& file : Create_Lang_List(app.ws.Language_Dir))
        names.push_back(lang_name_of(file));
    return names;
}

// A name the list offers, as "use" matches it; -1 when there is none.
int find_language(const std::vector<std::string>& names, const std::string& name)
{
    // Looking for the exact name first keeps two names apart that differ in letter case only; the
    // looser search would have to settle on one of them.
    const auto exact = std::find(names.begin(), names.end(), name);
    return exact != names.end() ? static_cast<int>(exact - names.begin()) : Search_Open_Conf(names, name);
}

int check_language(Env& env, const std::string& name)
{
    // A listed language goes before a path. Anything else counts as a path only with a "/" in it
    // or ".lng" at its end: "draft.lng" and "./draft" are opened as files, while an unlisted
    // "draft" is an error.
    const auto names = language_names(env.app);
    std::filesystem::path file;
    if (const int pos = find_language(names, name); pos >= 0)
        file = env.app.ws.Language_Dir / (names[static_cast<size_t>(pos)] + ".lng");
    else if (name.find('/') != std::string::npos || name.ends_with(".lng"))
        file = name;
    else
        return env.fail("lang check: no language \"" + name + "\" in " + env.app.ws.Language_Dir.string()
            + " (see: trelmar-cli lang list), and no file of that name");
    const auto report = check_lang_file(file);
    if (!report.read)
        return env.fail("lang check: " + report.error);
    for (const auto& line : describe_lang_check(report))
        env.out << escape_for_listing(line) << '\n';
    // The findings are printed either way; the status lets a script tell a clean file from one
    // with remarks.
    return report.clean() ? 0 : 1;
}

} // namespace

int cmd_lang(Env& env)
{
    const auto& a = env.args;
    // Each subcommand needs its exact number of arguments; a missing or extra one falls through to
    // the usage error at the end.
    if (a.size() == 2 && a[0] == "show") {
        // Text that is no number becomes -1, which the lower bound refuses. The message spells out
        // the upper limit, so it has to change together with LangTable::Capacity.
        const int index = decimal_or(a[1], -1);
        if (index < 0 || index >= LangTable::Capacity)
            return env.fail("lang show: N must be a whole number from 0 to 2499");
        env.out << env.app.text(index) << '\n';
        return 0;
    }
    if (a.size() == 1 && a[0] == "list") {
        for (const auto& name : language_names(env.app))
            env.out << escape_for_listing(name) << '\n';
        return 0;
    }
    if (a.size() == 2 && a[0] == "use") {
        // An exact name first; else letter case aside, as the Open dialog matches projects.
        const auto names = language_names(env.app);
        const int pos = find_language(names, a[1]);
        if (pos < 0)
            return env.fail("lang use: no language \"" + a[1] + "\" in " + env.app.ws.Language_Dir.string()
                + " (see: trelmar-cli lang list)");
        // Passes the name as the list spells it, not as typed, because the match may have ignored
        // letter case.
        env.app.use_language(names[static_cast<size_t>(pos)]);
        return 0;
    }
    if (a.size() == 2 && a[0] == "check")
        return check_language(env, a[1]);
    return env.fail_usage();
}

} // namespace trelmar::cli
