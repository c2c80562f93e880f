// The commissioning report: what a project configures, in the language chosen, as one
// self-contained printable HTML document, with the header and page numbers a printed copy
// carries on every page.
#pragma once

#include "core/ports/wall_clock.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace trelmar {

class LangTable;

// The project's last sends to devices as the report shows them: column titles and one row a
// send, newest first, in the language's words.
struct ReportSends
{
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> rows; // none: nothing was recorded
};

using SendHistory = std::function<ReportSends(const std::filesystem::path& project_dir, const LangTable& lang)>;

// The last sends the project's history records (at most ten, newest first), with the History
// window's column titles.
ReportSends recorded_sends(const std::filesystem::path& project_dir, const LangTable& lang);

struct ReportInput
{
    std::filesystem::path project_dir;
    std::string project_name;
    LocalDateTime created;
    SendHistory sends; // empty: no record of sends is kept
};

struct Report
{
    std::string html;
    std::string title;       // the document's title, also the page header
    std::string page_number; // the language's "Page %1 of %2"
};

// Reads every document of the project; writes nothing (the image is built in memory).
Report project_report(const ReportInput& input, const LangTable& lang);

// 2027-01-04 13:07
std::string report_date_time(const LocalDateTime& t);

} // namespace trelmar
