/*
 * Holds the installed manual pages against the programs they describe, and tests the script that
 * makes such pages. The parameterized tests run once per program: one reduces the page to plain
 * text and the --help output to sets of commands and options, then looks each of them up in the
 * page, while the other lets man and lexgrog read the page. The last test runs make-man-page on a
 * small shell script posing as a tool and checks the page it writes or the reason it gives for
 * refusing.
 */
#include "installed_copy.h"

#include <regex>
#include <set>
#include <sstream>

namespace trelmar {
namespace {

namespace fs = std::filesystem;
using testing::gunzip;
using testing::installed_prefix;
using testing::run_shell;
using testing::shell_quote;
using testing::TempHome;

// A page as a reader sees it: comments dropped, font changes and escapes undone.
std::string plain(std::string roff)
{
    // The captured line start is put back, so dropping a comment does not join its neighbours.
    // After the later steps "\fB\-\-home\fR" reads "--home", the form in which --help prints it.
    roff = std::regex_replace(roff, std::regex(R"((^|\n)\.\\"[^\n]*)"), "$1");
    roff = std::regex_replace(roff, std::regex(R"(\\f[BIRP])"), "");
    roff = std::regex_replace(roff, std::regex(R"(\\&)"), "");
    roff = std::regex_replace(roff, std::regex(R"(\\-)"), "-");
    return roff;
}

// Each command of a --help text by its leading literal words ("project new", "ping", "--help"),
// read as a user would: two-space lines, alternatives after " | " sharing the first word.
std::set<std::string> commands_of(const std::string& help)
{
    std::set<std::string> commands;
    std::istringstream in(help);
    std::string line;
    while (std::getline(in, line)) {
        // A third space marks the continuation of the line before, such as "         [--project
        // NAME]", which names no command. The size check drops a line of two spaces alone.
        if (line.rfind("  ", 0) != 0 || line.size() < 3 || line[2] == ' ')
            continue;
        line = line.substr(2);
        // On a line of one word find gives npos, and the group is the whole line.
        const std::string group = line.substr(0, line.find(' '));
        size_t start = 0;
        // "thing add NAME | list" has the group "thing". Its first piece gives "thing add", as
        // NAME ends the literal words; the second starts from the group and gives "thing list".
        for (bool first = true;; first = false) {
            const size_t bar = line.find(" | ", start);
            std::istringstream words(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
            std::string word, command = first ? "" : group;
            // The first word of a line is taken whatever it looks like, which lets "--help" in;
            // later ones must start with a lower-case letter, so NAME or "[--project" ends the
            // command. The cast is needed because islower is undefined for negative values.
            while (words >> word && (command.empty() || std::islower(static_cast<unsigned char>(word[0]))))
                command += (command.empty() ? "" : " ") + word;
            commands.insert(command);
            if (bar == std::string::npos)
                break;
            start = bar + 3;
        }
    }
    return commands;
}

// Finds options anywhere in the text, in usage lines as well as descriptions; the set folds
// repeats into one. The regex has a name because the iterator keeps a pointer to it.
std::set<std::string> options_of(const std::string& help)
{
    std::set<std::string> options;
    const std::regex option(R"(--[a-z][a-z-]*)");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it)
        options.insert(it->str());
    return options;
}

// One run of the parameterized tests: name picks the page in share/man/man1, and path is the
// executable asked for its help.
struct Program
{
    const char* name;
    const char* path;
    size_t least_commands; // a floor, so that a help the reader cannot parse is noticed
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Program. Without it a failure would print the raw bytes of the struct.
void PrintTo(const Program& program, std::ostream* os)
{
    *os << program.name;
}

class ManualPage : public ::testing::TestWithParam<Program>
{
};

TEST_P(ManualPage, NamesEveryCommandAndOptionOfHelp)
{
    const auto& program = GetParam();
    ASSERT_FALSE(installed_prefix().empty()) << "cmake --install failed";
    const auto page_file = installed_prefix() / "share/man/man1" / (std::string(program.name) + ".1.gz");
    const std::string page = plain(gunzip(page_file));
    // gunzip() hides errors and returns what it got, so a missing page shows up here as empty
    // text.
    ASSERT_FALSE(page.empty()) << page_file;

    TempHome home;
    const auto help = run_shell(shell_quote(program.path) + " --home " + shell_quote(home.path().string()) + " --help");
    ASSERT_EQ(help.status, 0);
    const auto commands = commands_of(help.out);
    EXPECT_GE(commands.size(), program.least_commands) << help.out;
    // The search is for the exact text, so a command of several words has to stand on one line of
    // the page source, with single spaces.
    for (const auto& command : commands)
        EXPECT_NE(page.find(command), std::string::npos) << "command \"" << command << "\" is not in " << page_file;
    const auto options = options_of(help.out);
    EXPECT_FALSE(options.empty());
    for (const auto& option : options)
        EXPECT_NE(page.find(option), std::string::npos) << "option " << option << " is not in " << page_file;
}

// As Debian's checker formats it: any warning of groff is a fault of the page.
TEST_P(ManualPage, FormatsWithoutWarnings)
{
    if (!testing::have_program("man"))
        GTEST_SKIP() << "man is not installed";
    ASSERT_FALSE(installed_prefix().empty());
    const auto page_file = installed_prefix() / "share/man/man1" / (std::string(GetParam().name) + ".1.gz");
    ASSERT_TRUE(fs::exists(page_file));
    // The order of the redirections matters: stderr goes to the captured output first, then stdout
    // is discarded, which leaves only the warnings in r.out. The other way round both would be
    // lost.
    const auto r = run_shell("LC_ALL=C.UTF-8 MANROFFSEQ= MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "
        + shell_quote(page_file.string()) + " 2>&1 >/dev/null");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    // lexgrog extracts the name and summary that whatis shows, so the page must yield something
    // like "trelmar-cli - " and a description.
    const auto whatis = run_shell("lexgrog " + shell_quote(page_file.string()));
    EXPECT_EQ(whatis.status, 0) << whatis.out;
    EXPECT_NE(whatis.out.find(std::string(GetParam().name) + " - "), std::string::npos) << whatis.out;
}

// A floor of 0 asks for no commands at all. Test names may not contain a hyphen, so "trelmar-cli"
// becomes "trelmar_cli".
INSTANTIATE_TEST_SUITE_P(Programs, ManualPage,
    ::testing::Values(Program{"trelmar", TRELMAR_GUI, 0}, Program{"trelmar-cli", TRELMAR_CLI, 29},
        Program{"trelmar-gatewaysim", TRELMAR_SIM, 0}),
    [](const auto& info) { return std::regex_replace(std::string(info.param.name), std::regex("-"), "_"); });

// The page follows whatever the help says, so a command added later appears without an edit;
// a help or description it cannot place stops the build with the reason.
TEST(ManualPageGenerator, FollowsTheHelp)
{
    const std::string usual_help = "usage: tool [--home DIR] COMMAND\n"
                                   "  thing add NAME | list\n"
                                   "  table kinds | show KIND\n"
                                   "         [--project NAME]\n"
                                   "--home DIR: the folder.\n"
                                   "Exit status: 0 done,\n"
                                   "1 failed.\n";
    const std::string usual_template = ".TH TOOL 1 \"@DATE@\" \"Tool @VERSION@\"\n.SH SYNOPSIS\n@SYNOPSIS@\n"
                                       ".SH COMMANDS\n@COMMANDS@\n.SH OPTIONS\n@OPTIONS@\n"
                                       ".SH EXIT STATUS\n@EXIT_STATUS@\n";
    struct Case
    {
        const char* what;
        std::string help;
        std::string page_template;
        std::string descriptions;
        std::vector<std::string> in_page; // when it succeeds
        std::string error;                // when it fails
    };
    // In the first case "thing list" has no description and still gets an entry, the indented
    // [--project NAME] joins the last alternative before it, "table show", and the exit status
    // loses its line break. The remaining cases cover one escape and three refusals.
    const std::vector<Case> cases = {
        {"every command, option and the exit status", usual_help, usual_template, "= thing add\nMakes a thing.\n",
            {".TH TOOL 1 \"2026-03-01\" \"Tool 9.9\"", "\\fBtool\\fR [\\fB\\-\\-home\\fR \\fIDIR\\fR] \\fICOMMAND\\fR",
                ".TP\n\\fBthing\\fR \\fBadd\\fR \\fINAME\\fR\nMakes a thing.\n", ".TP\n\\fBthing\\fR \\fBlist\\fR\n",
                "\\fBtable\\fR \\fBshow\\fR \\fIKIND\\fR [\\fB\\-\\-project\\fR \\fINAME\\fR]",
                ".TP\n\\fB\\-\\-home\\fR \\fIDIR\\fR\nthe folder.\n", "\n0 done, 1 failed.\n"},
            ""},
        {"a line starting with a dot is escaped", "usage: tool\n--x: .hidden request\n", ".SH OPTIONS\n@OPTIONS@\n", "",
            {"\n\\&.hidden request\n"}, ""},
        {"help without a usage line", "Tool 1.0\n  thing list\n", usual_template, "", {}, "first line"},
        {"a description of a command the help lacks", usual_help, usual_template, "= thing remove\nGone.\n", {},
            "\"thing remove\" is described but --help has no such command"},
        {"commands the template has no place for", usual_help, ".SH OPTIONS\n@OPTIONS@\n.SH EXIT\n@EXIT_STATUS@\n", "",
            {}, "commands the template has no place for"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that no page of an earlier case can be taken for this
        // one's.
        TempHome dir;
        dir.write("help.txt", c.help);
        // The posing tool ignores its arguments and prints the help text of the case.
        dir.write("tool", "#!/bin/sh\ncat " + shell_quote((dir / "help.txt").string()) + "\n");
        // The bit is added to the existing ones, so the script stays readable for the shell that
        // runs it.
        fs::permissions(dir / "tool", fs::perms::owner_exec, fs::perm_options::add);
        dir.write("tool.1.in", c.page_template);
        dir.write("tool.commands", c.descriptions);
        // The arguments are the tool, the template, the descriptions, the page to write, the
        // version and the date. Errors are redirected into r.out, where the failing cases look for
        // the reason.
        const auto r = run_shell("sh " + shell_quote(TRELMAR_SOURCE_DIR "/packaging/man/make-man-page") + " "
            + shell_quote((dir / "tool").string()) + " " + shell_quote((dir / "tool.1.in").string()) + " "
            + shell_quote((dir / "tool.commands").string()) + " " + shell_quote((dir / "tool.1").string())
            + " 9.9 2026-03-01 2>&1");
        // A case with an error text must fail; the others must succeed.
        if (!c.error.empty()) {
            EXPECT_NE(r.status, 0);
            EXPECT_NE(r.out.find(c.error), std::string::npos) << r.out;
            EXPECT_FALSE(fs::exists(dir / "tool.1")) << "a failed run leaves no page";
            continue;
        }
        ASSERT_EQ(r.status, 0) << r.out;
        const std::string page = dir.read("tool.1");
        for (const auto& text : c.in_page)
            EXPECT_NE(page.find(text), std::string::npos) << "\"" << text << "\" not in:\n" << page;
        // The script also leaves a compressed copy beside the page, with the same text.
        EXPECT_EQ(gunzip(dir / "tool.1.gz"), page);
    }
}

} // namespace
} // namespace trelmar
