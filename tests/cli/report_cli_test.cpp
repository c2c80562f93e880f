/*
 * Checks the report command's two outputs, HTML and PDF, against one fixed pair of project files.
 * Three tests run the command through CliPorts, which keeps its output, its error text and the
 * programs it asked to start, so exact text and arguments can be compared. The last test goes
 * through run_cli and the PDF program itself, then turns the PDF back into text to search it. The
 * expected strings in both halves follow from the same two XML constants, so those and the tests
 * have to change together.
 */
#include "support/cli_ports.h"
#include "support/cli_run.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace trelmar {
namespace {

namespace fs = std::filesystem;
using testing::CliPorts;
using testing::run_cli;
using testing::TempHome;

const char* const kParGen = "<Par_Gen><EtherNetIP_IP1>10</EtherNetIP_IP1><EtherNetIP_IP2>20</EtherNetIP_IP2>"
                            "<EtherNetIP_IP3>30</EtherNetIP_IP3><EtherNetIP_IP4>40</EtherNetIP_IP4>"
                            "<EtherNetIP_EN_GAT>1</EtherNetIP_EN_GAT><EtherNetIP_GAT1>10</EtherNetIP_GAT1>"
                            "<EtherNetIP_GAT2>20</EtherNetIP_GAT2><EtherNetIP_GAT3>30</EtherNetIP_GAT3>"
                            "<EtherNetIP_GAT4>1</EtherNetIP_GAT4><Serial_SERIAL>1</Serial_SERIAL>"
                            "<Serial_BAUDRATE>4</Serial_BAUDRATE><Serial_PARITY>2</Serial_PARITY>"
                            "<Serial_DATABITS>0</Serial_DATABITS></Par_Gen>";

// The tests look for tank_level, the second row, so a report that stops after the first row fails.
const char* const kSetAccess =
    R"(<X><Modbus_Read>)"
    R"(<row Slave_ID="3" Type="Coil Status" Address="0" NPoint="8" PollTime="100" MaxError="3" Position="0" Bit="0" Mnemonic="boiler_pump"/>)"
    R"(<row Slave_ID="4" Type="Holding Register" Address="7" NPoint="1" PollTime="100" MaxError="3" Position="2" Bit="0" Mnemonic="tank_level"/>)"
    R"(</Modbus_Read></X>)";

// A home whose open project, Plant, holds the two fixed files. They are written after "project
// new", because that command refuses a name whose directory already exists.
struct Project
{
    TempHome home;
    CliPorts cli;
    Project()
    {
        // Creating a project also opens it, which is why the tests can leave out --project.
        EXPECT_EQ(cli.run(home.path(), {"project", "new", "Plant"}), 0);
        home.write("PROJECTS/Plant/ParGen.xml", kParGen);
        home.write("PROJECTS/Plant/Set_Access.xml", kSetAccess);
    }
    int run(std::vector<std::string> args) { return cli.run(home.path(), std::move(args)); }
};

TEST(ReportCli, HtmlIsWrittenWholeAndReadsAsADocument)
{
    Project p;
    const fs::path file = p.home / "report.html";
    ASSERT_EQ(p.run({"report", "--html", file.string()}), 0) << p.cli.err.str();
    EXPECT_EQ(p.cli.out.str(), file.string() + "\n");
    const std::string html = p.home.read("report.html");
    pugi::xml_document doc;
    // Parsing the page as XML demands that it be well formed: a tag left unclosed fails here,
    // before any cell is looked up.
    ASSERT_TRUE(doc.load_string(html.c_str(), pugi::parse_default | pugi::parse_doctype)) << html;
    // The cell is found by its value and then checked by the label beside it, so a right address
    // under a wrong heading fails too.
    EXPECT_STREQ(doc.select_node("//td[text()='10.20.30.40']").node().previous_sibling("th").text().get(),
        "IP ADDRESS");
    EXPECT_STREQ(doc.select_node("//th[text()='Serial']").node().next_sibling("td").text().get(), "RS485 19200 7E1");
    EXPECT_STREQ(doc.select_node("//th[text()='Created']").node().next_sibling("td").text().get(), "2024-07-03 13:07");
    EXPECT_TRUE(doc.select_node("//td[text()='tank_level']"));
    EXPECT_EQ(p.cli.err.str(), "");
}

TEST(ReportCli, TakesExactlyOneOfHtmlAndPdf)
{
    Project p;
    const std::string usage = "usage: trelmar-cli report [--project NAME] --html FILE | [--project NAME] --pdf FILE\n";
    // The first case spells out its type so that the type of the list can be deduced; the bare
    // braces after it are converted to the same type.
    for (const std::vector<std::string>& args :
        {std::vector<std::string>{"report"}, {"report", "--html", "a.html", "--pdf", "a.pdf"}, {"report", "--html"},
            {"report", "--html", ""}, {"report", "a.html"}}) {
        EXPECT_EQ(p.run(args), 1) << args.size();
        // An exact match in every round also requires each run to start with an empty error
        // stream, or the usage text would pile up.
        EXPECT_EQ(p.cli.err.str(), usage);
        EXPECT_EQ(p.cli.out.str(), "");
    }
    // Even the case that names a PDF file as well must be refused before the PDF program is
    // started.
    EXPECT_TRUE(p.cli.launcher.started.empty());
}

// The PDF program's refusal is the command's: exit 1, its own words on standard error, and no
// temporary HTML file left behind.
TEST(ReportCli, PdfGoesThroughTheProgramBesideTheCommandLine)
{
    Project p;
    // The launcher reports a program that ran and exited with 1; no PDF is made here.
    p.cli.launcher.result = {ProcessLauncher::Outcome::Finished, 1, {}};
    const fs::path file = p.home / "report.pdf";
    EXPECT_EQ(p.run({"report", "--pdf", file.string()}), 1);
    ASSERT_EQ(p.cli.launcher.started, std::vector<std::string>{"trelmar-report-pdf"});
    const auto& args = p.cli.launcher.last_args;
    // The arguments are, in order, the temporary HTML file, the PDF to write, the title and the
    // page number pattern.
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(args[1], file.string());
    EXPECT_EQ(args[2], "PX4821 \u2013 Commissioning report \u2013 Plant");
    // The placeholders are handed over unfilled, since the command cannot know the page count; the
    // finished PDF below reads "Page 1 of 1".
    EXPECT_EQ(args[3], "Page %1 of %2");
    EXPECT_FALSE(fs::exists(args[0]));
    EXPECT_EQ(p.cli.out.str(), "");

    // A program that never started has printed nothing, so the command itself has to give its name
    // and the reason.
    p.cli.launcher.result = {ProcessLauncher::Outcome::NotStarted, -1, "No such file or directory"};
    EXPECT_EQ(p.run({"report", "--pdf", file.string()}), 1);
    EXPECT_EQ(p.cli.err.str(), "trelmar-report-pdf: No such file or directory\n");
}

bool have_pdftotext()
{
    return std::system("command -v pdftotext >/dev/null 2>&1") == 0;
}

// Writes the text to a file beside the PDF and reads it back. A failed conversion gives an empty
// string, which then fails the caller's searches.
std::string pdf_text(const fs::path& pdf)
{
    const fs::path txt = pdf.string() + ".txt";
    const std::string cmd = "pdftotext -enc UTF-8 " + testing::shell_quote(pdf.string()) + " "
        + testing::shell_quote(txt.string());
    if (std::system(cmd.c_str()) != 0)
        return {};
    std::ifstream in(txt, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ReportCli, PdfHoldsTheSettingsTheRowsAndThePageNumbers)
{
    // A missing pdftotext skips the test, as it says nothing about the report.
    if (!have_pdftotext())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    TempHome home;
    ASSERT_EQ(run_cli(home.path(), {"project", "new", "Plant"}).status, 0);
    home.write("PROJECTS/Plant/ParGen.xml", kParGen);
    home.write("PROJECTS/Plant/Set_Access.xml", kSetAccess);
    const fs::path file = home / "report.pdf";
    const auto r = run_cli(home.path(), {"report", "--pdf", file.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, file.string() + "\n");
    EXPECT_EQ(r.err, "");
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // file begins with the PDF signature.
    EXPECT_EQ(home.read("report.pdf").rfind("%PDF-", 0), 0u);
    const std::string text = pdf_text(file);
    for (const char* expected : {"PX4821 \u2013 Commissioning report \u2013 Plant", "10.20.30.40", "10.20.30.1",
             "RS485 19200 7E1", "boiler_pump", "tank_level", "Holding Register", "Page 1 of 1"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " not in:\n" << text;
}

} // namespace
} // namespace trelmar
