// The README's bulk-commissioning example, run as a user would run it.
#include "support/cli_run.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace trelmar {
namespace {

using testing::run_cli;
using testing::shell_quote;
using testing::TempHome;

const std::filesystem::path kExamples = std::filesystem::path(TRELMAR_SOURCE_DIR) / "docs" / "examples";

// Binary mode keeps line ends as they are in the file. A file that cannot be opened gives an empty
// string and no error.
std::string read_text(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A separator at the very end adds no empty part, because getline stops at the end of the text:
// two lines that both end in a newline give two parts. An empty part between two separators is
// kept. The row and line counts below rely on this.
std::vector<std::string> split(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    std::istringstream in(s);
    for (std::string part; std::getline(in, part, sep);)
        parts.push_back(part);
    return parts;
}

// Runs the example script against home, as a user would from a shell.
testing::ProcessResult run_example(const TempHome& home, const std::filesystem::path& csv)
{
    // The program's path travels as an environment variable set in front of bash, and each path is
    // quoted so that spaces in it cannot split an argument.
    return testing::run_shell("TRELMAR_CLI=" + shell_quote(TRELMAR_CLI) + " bash "
        + shell_quote((kExamples / "commission.sh").string()) + " " + shell_quote(csv.string()) + " --home "
        + shell_quote(home.path().string()));
}

// Turns the key=value lines of comm show into a map. The cut is at the first equals sign, so a
// value may contain others, and lines without one are skipped. If the command fails without output
// the map is empty, and at() in the caller throws.
std::map<std::string, std::string> comm_of(const TempHome& home, const std::string& project)
{
    std::map<std::string, std::string> values;
    for (const auto& line : split(run_cli(home.path(), {"comm", "show", "--project", project}).out, '\n')) {
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

TEST(BulkExample, TenProjectsFromTheCsvWithTheirCommunicationAndImages)
{
    TempHome home;
    const auto run = run_example(home, kExamples / "plants.csv");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = split(read_text(kExamples / "plants.csv"), '\n');
    ASSERT_EQ(rows.size(), 11u); // header and ten plants
    const auto printed = split(run.out, '\n');
    ASSERT_EQ(printed.size(), 10u) << run.out;
    // Row 0 is the header, so row i belongs to printed line i - 1.
    for (size_t i = 1; i < rows.size(); ++i) {
        const auto c = split(rows[i], ',');
        ASSERT_EQ(c.size(), 7u) << rows[i];
        const std::string& name = c[0];
        const auto image = home / ("PROJECTS/" + name + "/bin/bank.bin");
        EXPECT_EQ(std::filesystem::file_size(image), 2048u) << name;
        // The space after the path makes sure that the whole path was matched; what follows it on
        // the line is left open.
        EXPECT_EQ(printed[i - 1].rfind(name + " " + image.string() + " ", 0), 0u) << printed[i - 1];

        const auto comm = comm_of(home, name);
        const std::array<std::pair<const char*, std::string>, 3> octet_rows = {
            {{"EtherNetIP_IP", c[1]}, {"EtherNetIP_SM", c[2]}, {"EtherNetIP_GAT", c[3]}}};
        for (const auto& [key, dotted] : octet_rows) {
            const auto octets = split(dotted, '.');
            for (size_t k = 0; k < 4; ++k)
                EXPECT_EQ(comm.at(key + std::to_string(k + 1)), octets.at(k)) << name << " " << key;
        }
        // The CSV has no column for this value, yet it must be 1 for each plant.
        EXPECT_EQ(comm.at("EtherNetIP_EN_GAT"), "1");
        EXPECT_EQ(comm.at("Serial_SERIAL"), c[4]) << name;
        EXPECT_EQ(comm.at("Serial_BAUDRATE"), c[5]) << name;
        EXPECT_EQ(comm.at("Serial_PARITY"), c[6]) << name;
    }

    // Run again (say, after correcting a line): the projects are taken as they are.
    const auto again = run_example(home, kExamples / "plants.csv");
    EXPECT_EQ(again.status, 0) << again.err;
}

TEST(BulkExample, StopsAtTheFirstBadLineAndNamesIt)
{
    TempHome home;
    // The lines end in CRLF, so the carriage return after the last field must not spoil the good
    // line.
    home.write("plants.csv",
        "name,ip,mask,gateway,serial,baudrate,parity\r\n"
        "Good,192.168.1.3,255.255.255.0,192.168.1.1,0,0,0\r\n"
        "Bad,192.168.1.300,255.255.255.0,192.168.1.1,0,0,0\r\n"
        "Never,192.168.1.4,255.255.255.0,192.168.1.1,0,0,0\r\n");
    const auto run = run_example(home, home / "plants.csv");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("IP Address 4 must be between 0 and 255"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("line 3 (Bad): stopped here"), std::string::npos) << run.err;
    EXPECT_EQ(split(run.out, '\n').size(), 1u) << run.out; // the good line's image only
    EXPECT_TRUE(std::filesystem::exists(home / "PROJECTS/Good/bin/bank.bin"));
    EXPECT_FALSE(std::filesystem::exists(home / "PROJECTS/Never"));
}

TEST(BulkExample, TheReadmeShowsTheScriptThatIsTested)
{
    const std::string readme = read_text(std::filesystem::path(TRELMAR_SOURCE_DIR) / "README.md");
    // Blank lines and comments may differ from the README. Any other line must occur in it word
    // for word, though its position is not compared.
    for (const auto& line : split(read_text(kExamples / "commission.sh"), '\n')) {
        if (!line.empty() && line[0] != '#') {
            EXPECT_NE(readme.find(line), std::string::npos) << "README lacks: " << line;
        }
    }
}

} // namespace
} // namespace trelmar
