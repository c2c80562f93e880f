// check: Check Project over every document of the project.
//
// One problem a line, DOCUMENT, SECTION, ROW, COLUMN and MESSAGE separated by tabs (an absent
// field empty), or with --json one JSON document; exit 0 and nothing printed when the project
// is clean, 1 otherwise.
#include "cli/cli.h"

#include "core/app/utf8_text.h"
#include "core/project/project_check.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace trelmar::cli {

namespace {

nlohmann::json text_or_null(const std::string& text)
{
    return text.empty() ? nlohmann::json(nullptr) : nlohmann::json(text);
}

std::string check_json(const std::string& project, const ProjectCheck& check)
{
    nlohmann::json documents = nlohmann::json::array();
    for (const auto& d : check.documents)
        documents.push_back({{"document", d.document}, {"used", d.used}});
    nlohmann::json problems = nlohmann::json::array();
    for (const auto& p : check.problems)
        problems.push_back({{"document", p.document}, {"section", text_or_null(p.section)},
            {"row", p.row > 0 ? nlohmann::json(p.row) : nlohmann::json(nullptr)}, {"column", text_or_null(p.column)},
            {"message", p.message}});
    const nlohmann::json doc = {{"project", project}, {"clean", check.clean()}, {"documents", documents},
        {"problems", problems}};
    // Texts that are not UTF-8 (a hand-edited document) are replaced, never refused.
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

int cmd_check(Env& env)
{
    bool json = false;
    std::vector<std::string> rest;
    for (size_t i = 0; i < env.args.size(); ++i) {
        if (env.args[i] == "--json")
            json = true;
        else
            rest.push_back(env.args[i]);
    }
    env.args = rest;
    if (!env.require_project())
        return 1;
    if (!env.args.empty())
        return env.fail_usage();

    const ProjectCheck check = check_project(env.app.ws.Proj_Path, env.app.lang);
    if (json) {
        env.out << check_json(env.app.ws.Proj_Name, check) << '\n';
        return check.clean() ? 0 : 1;
    }
    for (const auto& p : check.problems)
        env.out << escape_for_listing(p.document) << '\t' << escape_for_listing(p.section) << '\t'
                << (p.row > 0 ? std::to_string(p.row) : std::string()) << '\t' << escape_for_listing(p.column) << '\t'
                << escape_for_listing(p.message) << '\n';
    return check.clean() ? 0 : 1;
}

} // namespace trelmar::cli
