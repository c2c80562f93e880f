/*
 * Runs the installed bash completion in a real shell and compares what it offers with fixed lists.
 * A helper builds a small bash program around one command line, runs it and returns the offered
 * words sorted, so the lists in the tests must be sorted too. One test completes for the real
 * program against a temporary home; the other first puts small shell scripts in its place, which
 * shows that the offers follow what the named program prints. Both need the installed copy and
 * stop at once when its prefix is empty.
 */
#include "installed_copy.h"

#include <sstream>

namespace trelmar {
namespace {

namespace fs = std::filesystem;
using testing::installed_prefix;
using testing::run_cli;
using testing::run_shell;
using testing::shell_quote;
using testing::TempHome;

// What bash would offer for the line (the cursor at its end), with the installed completion
// loaded and registered for trelmar-cli; "unregistered" when loading it did not register it.
std::vector<std::string> complete(const std::string& line)
{
    const auto script = installed_prefix() / "share/bash-completion/completions/trelmar-cli";
    // Sets COMP_LINE and COMP_POINT but not COMP_WORDS, so the completion function has to work
    // from the line itself. Sorting keeps duplicates, so a word offered twice fails the
    // comparison.
    const std::string program = ". " + shell_quote(script.string())
        + "\n"
          "complete -p trelmar-cli >/dev/null 2>&1 || { echo unregistered; exit; }\n"
          "COMP_LINE="
        + shell_quote(line)
        + "\n"
          "COMP_POINT=${#COMP_LINE}\n"
          "_trelmar_cli trelmar-cli\n"
          "printf '%s\\n' \"${COMPREPLY[@]}\" | sort\n";
    // Quoted twice: the script path and the line for bash, then the whole program for the outer
    // shell. Error output is merged in, so a complaint from bash shows up as an unexpected word.
    const auto r = run_shell("bash --norc --noprofile -c " + shell_quote(program) + " 2>&1");
    std::vector<std::string> words;
    std::istringstream in(r.out);
    // printf prints one empty line when nothing is offered; skipping it makes that an empty list.
    for (std::string w; std::getline(in, w);)
        if (!w.empty())
            words.push_back(w);
    return words;
}

using Words = std::vector<std::string>;

TEST(BashCompletion, OffersCommandsOptionsProjectsAndLanguages)
{
    ASSERT_FALSE(installed_prefix().empty()) << "cmake --install failed";
    TempHome home;
    for (const char* name : {"Plant_North", "Plant_South", "Boiler"})
        ASSERT_EQ(run_cli(home.path(), {"project", "new", name}).status, 0);
    // copy_file creates no directories, so LANGUAGE must already exist in the home by now.
    for (const char* name : {"English", "Deutsch"})
        fs::copy_file(fs::path(TRELMAR_SOURCE_DIR) / "LANGUAGE" / (std::string(name) + ".lng"),
            home / ("LANGUAGE/" + std::string(name) + ".lng"));
    const std::string cli = std::string(TRELMAR_CLI) + " --home " + home.path().string() + " ";

    struct Case
    {
        std::string line;
        Words offered;
    };
    // The trailing space matters: "service " asks for the next word, while "pro" completes the
    // word at the cursor. Places for a free value, such as a new project name or an IP address,
    // expect no offers.
    const std::vector<Case> cases = {
        {cli,
            {"--help", "check", "comm", "discover", "eds", "gsd", "image", "job", "lang", "modbus", "ping", "project",
                "report", "service", "settings", "table", "update", "version"}},
        {cli + "service ", {"poll", "read-errors", "read-mode", "read-status", "slave", "write-mode", "write-status"}},
        {cli + "service write-status --", {"--disable", "--ip"}},
        {std::string(TRELMAR_CLI) + " --h", {"--help", "--home"}},
        {cli + "pro", {"project"}},
        {cli + "project ", {"diff", "export", "history", "import", "list", "new", "open", "show"}},
        {cli + "project diff --", {"--against", "--project"}},
        {cli + "project open Plant", {"Plant_North", "Plant_South"}},
        {cli + "project new ", {}},
        {cli + "lang use ", {"Deutsch", "English"}},
        {cli + "comm show --", {"--project"}},
        {cli + "image build --project B", {"Boiler"}},
        {cli + "job write --ip 10.0.0.5 --f", {"--firmware"}},
        {cli + "job write --ip ", {}},
        {cli + "update ",
            {"--config", "--firmware", "--ip", "--limit", "--project", "--read-config", "--read-firmware"}},
        {cli + "comm set --project Plant_North EtherNetIP_GA",
            {"EtherNetIP_GAT1=", "EtherNetIP_GAT2=", "EtherNetIP_GAT3=", "EtherNetIP_GAT4="}},
        {cli + "comm set EtherNetIP_IP1=1", {}},
        {std::string(TRELMAR_CLI) + " --home " + (home / "PROJ").string(), {(home / "PROJECTS").string()}},
        {cli + "eds ", {"write"}},
        {cli + "eds write Plant.eds --", {"--project"}},
        {cli + "nosuch ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(complete(c.line), c.offered) << c.line;
}

// Table kinds come from the first field of each "table kinds" line; a program without the
// command offers none and nothing breaks.
TEST(BashCompletion, OffersTableKindsFromTheProgram)
{
    ASSERT_FALSE(installed_prefix().empty());
    TempHome dir;
    dir.write("cli",
        "#!/bin/sh\n"
        "case \"$*\" in\n"
        "--help) printf 'usage: trelmar-cli COMMAND\\n  table kinds | show KIND [--project NAME]\\n' ;;\n"
        "'table kinds') printf 'modbus_master\\nmodbus_tcp\\nj1939_rx\\n' ;;\n"
        "'project list') echo Plant ;;\n"
        "*) exit 2 ;;\n"
        "esac\n");
    // Adds the execute bit and keeps the other permissions, as the completion has to run the
    // script.
    fs::permissions(dir / "cli", fs::perms::owner_exec, fs::perm_options::add);
    const std::string cli = (dir / "cli").string() + " ";
    EXPECT_EQ(complete(cli + "table "), (Words{"kinds", "show"}));
    EXPECT_EQ(complete(cli + "table show modbus"), (Words{"modbus_master", "modbus_tcp"}));
    EXPECT_EQ(complete(cli + "table show j1939_rx --project "), (Words{"Plant"}));

    dir.write("old",
        "#!/bin/sh\n"
        "case \"$*\" in\n"
        "--help) printf 'usage: trelmar-cli COMMAND\\n  table show KIND\\n' ;;\n"
        "*) exit 2 ;;\n"
        "esac\n");
    fs::permissions(dir / "old", fs::perms::owner_exec, fs::perm_options::add);
    // The help names no "table kinds", and asking anyway exits with 2; the list must stay empty,
    // without error text in it.
    EXPECT_EQ(complete((dir / "old").string() + " table show "), Words{});

    const std::string real = std::string(TRELMAR_CLI) + " --home " + dir.path().string() + " ";
    EXPECT_EQ(complete(real + "table "), (Words{"check", "export", "import", "kinds", "show"}));
    // The real program offers modbus-tcp where the script above prints modbus_tcp, so one fixed
    // list in the completion could not satisfy both.
    EXPECT_EQ(complete(real + "table export modbus"), (Words{"modbus", "modbus-tcp"}));
    EXPECT_EQ(complete(real + "table show modbus --"), (Words{"--project", "--section"}));
}

} // namespace
} // namespace trelmar
