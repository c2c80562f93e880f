// report: the commissioning report of a project, as HTML or as PDF.
//
// The PDF is drawn by trelmar-report-pdf, a program of its own beside this one, so that no
// other command pays at its start for the fonts and painting a PDF needs.
#include "cli/cli.h"

#include "core/app/atomic_file.h"
#include "core/project/project_report.h"

#include <chrono>
#include <ostream>
#include <random>

namespace trelmar::cli {

namespace {

constexpr const char* kPdfProgram = "trelmar-report-pdf";
// Drawing the pages of the largest project takes a few seconds at most; the wait only ends a hang.
constexpr std::chrono::seconds kPdfLimit{120};

int write_html(Env& env, const std::filesystem::path& file, const std::string& html)
{
    std::string error;
    if (!write_file_if_changed(file, html, &error))
        return env.fail(error);
    return 0;
}

int write_pdf(Env& env, const std::filesystem::path& file, const Report& report)
{
    std::random_device rd;
    const auto html_file = std::filesystem::temp_directory_path()
        / ("trelmar-report-" + std::to_string(rd()) + std::to_string(rd()) + ".html");
    std::string error;
    if (!write_file_atomic(html_file, report.html, &error))
        return env.fail(error);
    const std::string program = env.programs_dir.empty() ? std::string(kPdfProgram)
                                                         : (env.programs_dir / kPdfProgram).string();
    const auto run = env.services.launcher.run_and_wait(program,
        {html_file.string(), std::filesystem::absolute(file).string(), report.title, report.page_number}, true,
        kPdfLimit, {}, {});
    std::error_code ec;
    std::filesystem::remove(html_file, ec);
    switch (run.outcome) {
    case ProcessLauncher::Outcome::NotStarted:
        return env.fail(program + ": " + run.error);
    case ProcessLauncher::Outcome::StillRunning:
        return env.fail(program + " did not finish within " + std::to_string(kPdfLimit.count()) + " s");
    case ProcessLauncher::Outcome::Finished:
        break;
    }
    // The program has said why on standard error.
    return run.exit_code == 0 ? 0 : 1;
}

} // namespace

int cmd_report(Env& env)
{
    std::optional<std::string> html, pdf;
    std::vector<std::string> rest;
    for (size_t i = 0; i < env.args.size(); ++i) {
        const std::string& a = env.args[i];
        if ((a == "--html" || a == "--pdf") && i + 1 < env.args.size() && !env.args[i + 1].empty())
            (a == "--html" ? html : pdf) = env.args[++i];
        else
            rest.push_back(a);
    }
    env.args = rest;
    if (!env.require_project())
        return 1;
    if (!env.args.empty() || html.has_value() == pdf.has_value())
        return env.fail_usage();

    const ReportInput input{env.app.ws.Proj_Path, env.app.ws.Proj_Name, env.services.wall_clock.now(), recorded_sends};
    const Report report = project_report(input, env.app.lang);
    const std::filesystem::path file = html ? *html : *pdf;
    const int status = html ? write_html(env, file, report.html) : write_pdf(env, file, report);
    if (status == 0)
        env.out << std::filesystem::path(file).make_preferred().string() << '\n';
    return status;
}

} // namespace trelmar::cli
