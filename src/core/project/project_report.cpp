/*
 * Renders a project folder as one HTML page with its print rules inside it. project_report writes
 * the head, builds the configuration bank once for the two sections that show it, and calls the
 * section functions in printed order; they all append to the same Html buffer. Values go through
 * text(), which escapes them, and markup through raw(). Tables, descriptors and problems read the
 * project's files again for themselves, so the folder should not change during the run. Past sends
 * come from a callback in the input, for which recorded_sends has the fitting signature.
 */
#include "core/project/project_report.h"

#include "core/app/ipv4_address.h"
#include "core/app/product.h"
#include "core/app/text_convert.h"
#include "core/descriptors/gsd_file.h"
#include "core/history/send_history.h"
#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"
#include "core/project/html_text.h"
#include "core/project/project_check.h"
#include "core/tables/table_document.h"
#include "core/tables/table_kind.h"
#include "core/update/bank_image.h"

#include <cstdio>

namespace trelmar {

namespace {

namespace fs = std::filesystem;

// Language texts keep the blanks that join them to a value; headings do not need them.
std::string heading(const LangTable& lang, int index)
{
    return std::string(trim(lang[index]));
}

// The serial line as engineers write it: RS485 19200 8N1 (the device always uses one stop bit).
std::string serial_in_words(const BankParamRecord& p)
{
    // Parity codes 0, 1 and 2 index this array; a larger code is printed as its number instead of
    // reading past the end. Code 2 with 8 data bits gives 8E1.
    const char* parity[] = {"N", "O", "E"};
    const std::string parity_letter = p.Serial_Parity_1 < 3 ? parity[p.Serial_Parity_1]
                                                            : std::to_string(p.Serial_Parity_1);
    // Line code 9 is RS232; any other value is written as RS485.
    return std::string(p.Serial_Line_Code == 9 ? "RS232" : "RS485") + " " + std::to_string(p.Serial_Baud_1) + " "
        + std::to_string(p.Serial_DataBits_1) + parity_letter + "1";
}

// Collects the page in one string. Nothing is checked for balance: whoever opens a tag with raw()
// must close it.
class Html
{
public:
    // Not escaped, so for fixed markup and text already made fit for its place; project values
    // belong in text().
    void raw(std::string_view s) { m_out += s; }
    void text(std::string_view s) { m_out += escape_html(s); }
    void element(const char* tag, std::string_view s)
    {
        // The tag is written as it stands and must be a plain element name without attributes,
        // since it is repeated in the closing tag.
        m_out += '<';
        m_out += tag;
        m_out += '>';
        text(s);
        m_out += "</";
        m_out += tag;
        m_out += ">\n";
    }
    // A two-column table of names and values.
    void facts(const std::vector<std::pair<std::string, std::string>>& rows)
    {
        // Names are escaped like values, because headings come from the language file.
        raw("<table class=\"facts\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n");
        for (const auto& [name, value] : rows) {
            raw("<tr><th>");
            text(name);
            raw("</th><td>");
            text(value);
            raw("</td></tr>\n");
        }
        raw("</table>\n");
    }
    // A table whose header row repeats on every printed page.
    void grid(const std::vector<std::string>& titles, const std::vector<std::vector<std::string>>& rows)
    {
        // The header goes into thead, which kStyle shows as a table-header-group; that is what
        // repeats it on a new page. Rows are not compared with titles, so callers must give as
        // many cells as titles.
        raw("<table class=\"grid\" width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<thead><tr>");
        for (const auto& t : titles) {
            raw("<th>");
            text(t);
            raw("</th>");
        }
        raw("</tr></thead>\n<tbody>\n");
        for (const auto& row : rows) {
            raw("<tr>");
            for (const auto& cell : row) {
                raw("<td>");
                text(cell);
                raw("</td>");
            }
            raw("</tr>\n");
        }
        raw("</tbody>\n</table>\n");
    }
    // Moves the text out, so it is called last, after the closing tags.
    std::string take() { return std::move(m_out); }

private:
    std::string m_out;
};

// The configuration image built from the project's ParGen.xml, or why it could not be.
struct ProjectBank
{
    // Meaningful only when built is true; otherwise error holds what the sections print instead.
    Bank image;
    std::string error;
    bool built = false;
};

void communication(Html& h, const ReportInput& in, const ProjectBank& bank, const LangTable& lang)
{
    h.element("h2", heading(lang, kTextReportComm));
    std::error_code ec;
    // Asked before bank.built, so that a project without ParGen.xml reads as "not used" here and
    // not as a failed build.
    if (!fs::exists(in.project_dir / product::kParGenFile, ec)) {
        h.element("p", std::string(product::kParGenFile) + ": " + lang[kTextNotUsed]);
        return;
    }
    if (!bank.built) {
        h.element("p", bank.error);
        return;
    }
    const BankParamRecord& p = bank.image.Bank_Param;
    const bool no_gateway = p.Dev_Gateway == std::array<std::uint8_t, 4>{255, 255, 255, 255};
    // The numbers are indexes into the language table, so the names follow the language of the
    // report.
    h.facts({
        {heading(lang, 405), dotted_ipv4(p.Dev_IP_Address)},
        {heading(lang, 406), dotted_ipv4(p.Dev_Subnet_Mask)},
        {heading(lang, 407), no_gateway ? lang[kTextNotUsed] : dotted_ipv4(p.Dev_Gateway)},
        {heading(lang, 408), std::to_string(p.EIP_Port_1)},
        {heading(lang, 426), serial_in_words(p)},
    });
}

void image(Html& h, const ProjectBank& bank, const LangTable& lang)
{
    h.element("h2", heading(lang, kTextReportImage));
    // The heading is already out, so the reason takes the place of size and checksum and the
    // section is never left empty.
    if (!bank.built) {
        h.element("p", bank.error);
        return;
    }
    h.element("p",
        fill_in(lang[kTextReportImageSize], {std::to_string(kBankSize), std::to_string(bank.image.checksum())}));
}

void tables(Html& h, const ReportInput& in, const LangTable& lang)
{
    for (const auto& kind : table_kinds()) {
        const fs::path file = in.project_dir / kind.file_name;
        std::error_code ec;
        // Absent documents get no heading here; problems() lists them together as not used.
        if (!fs::exists(file, ec))
            continue;
        const DocumentDesc& desc = *kind.document;
        const TableLoad load = load_table_document(file, desc);
        for (int t = 0; t < desc.table_count(); ++t) {
            // load.tables is indexed by the description's table number and so must hold a table
            // for each, also when little could be read from the file.
            const RuleTable& table = load.tables[static_cast<size_t>(t)];
            const TableDesc& td = desc.tables[static_cast<size_t>(t)];
            h.element("h2", kind.file_name + (td.section.empty() ? "" : " \u2013 " + td.section));
            // The first column numbers the rows. A negative number_title means the table has no
            // text for it, and "#" is used.
            std::vector<std::string> titles{td.number_title >= 0 ? heading(lang, td.number_title) : "#"};
            for (const auto& c : td.columns)
                titles.push_back(heading(lang, c.title));
            std::vector<std::vector<std::string>> rows;
            // Unused rows at the end are left out; a table with none in use still prints its
            // header row.
            const int used = table.used_rows();
            rows.reserve(static_cast<size_t>(used));
            for (int r = 0; r < used; ++r) {
                // Numbered from 1, as ProjectProblem::row is, so a row named under the problems
                // can be found here.
                std::vector<std::string> row{std::to_string(r + 1)};
                for (int c = 0; c < table.columns(); ++c)
                    row.push_back(table.cell(r, c));
                rows.push_back(std::move(row));
            }
            h.grid(titles, rows);
        }
    }
}

void descriptors(Html& h, const ReportInput& in, const LangTable& lang)
{
    // Either list is enough for the EDS facts, the same condition under which check_project looks
    // at the EDS file.
    std::error_code ec;
    const bool eds = fs::exists(in.project_dir / find_table_kind("pdo")->file_name, ec)
        || fs::exists(in.project_dir / find_table_kind("sdo-server")->file_name, ec);
    std::string message;
    const auto gsd = read_gsd_sizes(in.project_dir / product::kParGenFile, lang, &message);
    // Tested before the heading is written, so that a project with neither descriptor has no empty
    // section.
    if (!eds && !gsd)
        return;
    h.element("h2", heading(lang, kTextReportDescriptors));
    if (eds)
        h.facts({{"FileName", product::kEdsFileName}, {"VendorName", product::kMakerName},
            {"ProductName", product::kEdsDescription}, {"ProductNumber", product::kEdsProductNumber},
            {"OrderCode", product::kEdsOrderCode}});
    if (gsd)
        h.facts({{"Vendor_Name", kGsdVendorName}, {"Model_Name", kGsdModelCode},
            {"Input", std::to_string(gsd->GSD_Input_Len)}, {"Output", std::to_string(gsd->GSD_Output_Len)}});
}

void problems(Html& h, const ReportInput& in, const LangTable& lang)
{
    h.element("h2", heading(lang, kTextProblemsTitle));
    // Runs the full project check anew, so the report shows the same problems in the same order as
    // Check Project does.
    const ProjectCheck check = check_project(in.project_dir, lang);
    if (check.clean()) {
        h.element("p", lang[kTextProjectClean]);
    } else {
        std::vector<std::vector<std::string>> rows;
        // Row 0 means the problem belongs to no row, and its cell stays blank.
        for (const auto& p : check.problems)
            rows.push_back({p.document, p.section, p.row > 0 ? std::to_string(p.row) : "", p.column, p.message});
        h.grid({heading(lang, kTextProblemDocument), heading(lang, kTextProblemSection), heading(lang, kTextProblemRow),
                   heading(lang, kTextProblemColumn), heading(lang, kTextProblemMessage)},
            rows);
    }
    // Documents not in the folder are no problems, so they are named in a line of their own,
    // joined as "a, b", even when the project is otherwise clean.
    std::string unused;
    for (const auto& d : check.documents)
        if (!d.used)
            unused += (unused.empty() ? "" : ", ") + d.document;
    if (!unused.empty())
        h.element("p", heading(lang, kTextNotUsed) + ": " + unused);
}

void sends(Html& h, const ReportInput& in, const LangTable& lang)
{
    h.element("h2", heading(lang, kTextReportSends));
    // The callback may be empty; the section then says that there are no sends, as it does for an
    // empty list.
    const ReportSends list = in.sends ? in.sends(in.project_dir, lang) : ReportSends{};
    if (list.rows.empty()) {
        h.element("p", lang[kTextReportNoSends]);
        return;
    }
    h.grid(list.titles, list.rows);
}

// Borders and padding stand in the tables' attributes: the PDF's layout then needs no style
// rule per cell (nor collapsed borders), which for a project of full tables is most of its time.
constexpr const char* kStyle = R"(body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 9pt; color: #000; }
h1 { font-size: 16pt; }
h2 { font-size: 11pt; page-break-after: avoid; }
table { border-color: #999; }
table.grid { font-size: 7pt; }
th { background: #eee; text-align: left; }
thead { display: table-header-group; }
)";

} // namespace

std::string report_date_time(const LocalDateTime& t)
{
    char buf[32];
    // Leading zeros keep the width fixed: hour 7, minute 5 gives 07:05. Seconds are dropped, and
    // snprintf cuts off rather than overruns buf if a field is out of range.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return buf;
}

ReportSends recorded_sends(const std::filesystem::path& project_dir, const LangTable& lang)
{
    constexpr size_t kShown = 10;
    ReportSends sends;
    sends.titles = {lang[kTextHistoryTime], lang[kTextHistoryAddress], lang[kTextHistoryOperations],
        lang[kTextHistoryOutcome]};
    // Takes the first ten entries in the order read_history gives them, so which sends are shown
    // depends on that order.
    for (const auto& entry : read_history(project_dir)) {
        if (sends.rows.size() == kShown)
            break;
        // The cells must stay in the order of the titles above.
        sends.rows.push_back({entry.time, entry.address, operations_text(entry), outcome_text(entry, lang)});
    }
    return sends;
}

Report project_report(const ReportInput& in, const LangTable& lang)
{
    Report report;
    report.title = std::string(product::SW_Code) + " \u2013 " + heading(lang, kTextReportTitle) + " \u2013 "
        + in.project_name;
    report.page_number = lang[kTextReportPage];

    // The printed page's margins carry the header and the page numbers; the language's text
    // is split at its two values.
    const std::string& page = report.page_number;
    // For "Page %1 of %2" p1 is 5 and p2 is 11, which gives "Page " counter(page) " of "
    // counter(pages) and an empty string. The 2 added to each position skips the mark itself.
    const auto p1 = page.find("%1");
    const auto p2 = page.find("%2");
    std::string counter;
    // The pieces are cut on the assumption that %1 comes first. A text with a mark missing or the
    // two reversed falls back to the bare page number.
    if (p1 != std::string::npos && p2 != std::string::npos && p1 < p2)
        counter = css_string(page.substr(0, p1)) + " counter(page) " + css_string(page.substr(p1 + 2, p2 - p1 - 2))
            + " counter(pages) " + css_string(page.substr(p2 + 2));
    else
        counter = "counter(page)";

    Html h;
    // A language file that names no locale leaves the language unsaid rather than wrong.
    h.raw("<!DOCTYPE html>\n<html");
    if (!lang.locale().empty()) {
        h.raw(" lang=\"");
        h.text(lang.locale());
        h.raw("\"");
    }
    h.raw(">\n<head>\n<meta charset=\"utf-8\"/>\n<title>");
    h.text(report.title);
    h.raw("</title>\n<style>\n");
    h.raw(kStyle);
    // Inside the style element character references are not decoded, so the title goes through
    // css_string here and through text() in the title element. Counter is already CSS and must not
    // be quoted again.
    h.raw("@page { size: A4; margin: 20mm 15mm; @top-left { content: " + css_string(report.title)
        + "; font-size: 8pt; } @bottom-right { content: " + counter + "; font-size: 8pt; } }\n");
    h.raw("</style>\n</head>\n<body>\n");
    h.element("h1", heading(lang, kTextReportTitle));
    h.facts({{heading(lang, kTextReportProject), in.project_name},
        {heading(lang, kTextReportCreated), report_date_time(in.created)},
        {heading(lang, kTextReportProgram),
            std::string(product::kProgramName) + " " + product::SW_Code + " " + product::SW_Version}});
    ProjectBank bank;
    // Built once, before the sections, because communication and image both read it; a failure
    // fills bank.error and does not stop the report.
    bank.built = bank.image.Build_Bank(in.project_dir / product::kParGenFile, &bank.error);
    communication(h, in, bank, lang);
    image(h, bank, lang);
    tables(h, in, lang);
    descriptors(h, in, lang);
    problems(h, in, lang);
    sends(h, in, lang);
    // The sections write into the open body, so the closing tags come after the last of them and
    // before take() empties the buffer.
    h.raw("</body>\n</html>\n");
    report.html = h.take();
    return report;
}

} // namespace trelmar
