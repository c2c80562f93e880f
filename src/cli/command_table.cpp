/*
 * Keeps the command rows and builds two texts from them. For --help, help_text sends each row's
 * lines singly through wrapped, then adds the option descriptions and the exit codes. For a
 * refused command line, usage_of joins the same lines, first letting without take out the words
 * they share. wrapped breaks only between the pieces units_of gives it, so a bracketed option is
 * not split. The table does not change once built, while both texts are put together anew on each
 * call.
 */
#include "cli/command_table.h"

#include "cli/cli.h"

namespace trelmar::cli {

namespace {

// Where a line of the help breaks, and how far its continuation is indented: the manual page
// and the completion join a deeper-indented line to the one above.
constexpr size_t kWidth = 100;
// Nine spaces, so a continuation stays deeper than the two-space indent help_text gives a
// command's first line.
constexpr std::string_view kContinued = "         ";

struct OptionHelp
{
    std::string_view option;
    std::string_view text;
};

// help_text prints each entry as "option: text" on one line without passing it through wrapped, so
// a long text here is not broken at kWidth.
const OptionHelp kOptions[] = {
    {"--home DIR", "the program folder (MASTER, PROJECTS, LANGUAGE, Trelmar.xml) instead of the usual one."},
    {"--project NAME", "acts on that project instead of the open one."},
    {"--ip ADDRESS",
        "the device's address; service also takes a host name, and uses UDP port 10000 at both ends; "
        "discover asks that one device, also beyond routers."},
    {"--timeout SECONDS",
        "how long a service read waits for the gateway's answer, or discover for devices' answers, "
        "1 to 3600 (default 3); modbus test's wait for each answer, 0.1 to 60 (default 1)."},
    {"--broadcast ADDR",
        "discover asks on this network's broadcast address only, instead of on every network of this computer."},
    {"--disable LIST", "the polls write-status disables, such as 1,5-9; every other poll is enabled."},
    {"--section NAME", "the table of a document that keeps two, by its element (table kinds lists them)."},
    {"--csv FILE", "the CSV file to write instead of standard output."},
    {"--device PATH",
        "modbus test's serial port of the slaves' line (KIND modbus), with the project's baud rate, "
        "parity and data bits."},
    {"--stop-bits 1|2", "the serial line's stop bits for modbus test (default 1)."},
    {"--json",
        "modbus test's outcomes as one JSON document instead of one row a line; discover prints the devices "
        "as one JSON array."},
};

// Text only: the handlers return the codes themselves. cmd_update, for instance, returns the 3 and
// 4 named here, so a changed code needs this text changed with it. The final line break also ends
// the whole help.
constexpr std::string_view kExitStatus =
    "Exit status: 0 done, 1 refused or failed (message on standard error), 2 no or unknown command;\n"
    "update also 3 when the updater ended with an error, 4 when it was still running at the limit;\n"
    "modbus test 1 also when a tested row did not answer, and 2 for a usage error;\n"
    "discover 1 when no device answered, 2 for a wrong command line;\n"
    "project diff 0 nothing differs, 1 something does, 2 nothing to compare with.\n";

// The words of text, a bracketed group ("[--project NAME]") kept whole.
std::vector<std::string> units_of(std::string_view text)
{
    std::vector<std::string> units;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        // Running i up to text.size() lets the end act as a last separator, even inside an
        // unclosed bracket. "show [--project NAME]" gives "show" and "[--project NAME]", because
        // the space after --project is met at depth 1.
        if (i == text.size() || (text[i] == ' ' && depth == 0)) {
            // Leading, trailing and doubled spaces leave nothing between start and i, so they add
            // no empty unit.
            if (i > start)
                units.emplace_back(text.substr(start, i - start));
            start = i + 1;
        } else if (text[i] == '[') {
            ++depth;
        } else if (text[i] == ']' && depth > 0) {
            // A stray ']' does not take depth below 0; otherwise later spaces would no longer
            // separate units.
            --depth;
        }
    }
    return units;
}

// text after indent, filled into lines of at most kWidth, each ended by a line break.
std::string wrapped(std::string_view indent, std::string_view text)
{
    std::string out, line(indent);
    bool empty = true;
    for (const auto& unit : units_of(text)) {
        // The 1 counts the joining space. The first unit goes on the indent's line whatever its
        // length, and a unit wider than kWidth is never cut, so such a line runs over the limit.
        if (!empty && line.size() + 1 + unit.size() > kWidth) {
            out += line + '\n';
            line = std::string(kContinued) + unit;
        } else {
            line += (empty ? "" : " ") + unit;
        }
        empty = false;
    }
    return out + line + '\n';
}

// Removes the first occurrence of each word together with the space before it, so a word at the
// very start of line stays. A line lacking a word is left alone: "write-status --ip ADDRESS
// [--disable LIST]" loses only the address and becomes "write-status [--disable LIST]". The match
// is plain text, so a shared word must be spelled exactly as in the lines.
std::string without(std::string line, const std::vector<std::string_view>& words)
{
    for (const auto w : words) {
        const std::string unit = " " + std::string(w);
        if (const auto at = line.find(unit); at != std::string::npos)
            line.erase(at, unit.size());
    }
    return line;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? std::string(separator) : "") + parts[i];
    return out;
}

} // namespace

// Built on the first call and kept until the program ends, so references and pointers into it stay
// valid. The rows hold string views, which is sound because they point at string literals; a
// temporary string must not be put here.
const std::vector<Command>& commands()
{
    static const std::vector<Command> table = {
        {"project", cmd_project,
            {"new NAME | list | open NAME | show | export NAME FILE | import FILE [--as NAME]",
                "history [--project NAME] [--json] | diff [--project NAME] [--against ENTRY]"}},
        {"lang", cmd_lang, {"show N | list | use NAME | check NAME"}},
        {"settings", cmd_settings, {"show"}},
        {"comm", cmd_comm, {"show [--project NAME]", "set [--project NAME] KEY=VALUE..."}},
        {"image", cmd_image, {"build [--project NAME]"}},
        {"job", cmd_job,
            {"write --ip A.B.C.D [--firmware] [--read-firmware] [--config] [--read-config] [--project NAME]"}},
        {"ping", cmd_ping, {"ADDRESS"}},
        {"update", cmd_update,
            {"--ip A.B.C.D [--firmware] [--read-firmware] [--config] [--read-config] [--project NAME] [--limit SECONDS]"}},
        {"service", cmd_service,
            {"read-status --ip ADDRESS [--timeout SECONDS]", "write-status --ip ADDRESS [--disable LIST]",
                "read-errors --ip ADDRESS [--timeout SECONDS]", "read-mode --ip ADDRESS [--timeout SECONDS]",
                "write-mode on|off --ip ADDRESS", "slave ID enable|disable --ip ADDRESS",
                "poll N enable|disable --ip ADDRESS"},
            {"--ip ADDRESS", "[--timeout SECONDS]"}},
        {"discover", cmd_discover, {"[--broadcast ADDR | --ip ADDR] [--timeout SECONDS] [--json]"}},
        {"version", cmd_version, {"check [--url URL]"}},
        {"table", cmd_table,
            {"kinds", "show KIND [--project NAME] [--section NAME]", "check KIND [--project NAME]",
                "export KIND [--project NAME] [--section NAME] [--csv FILE]",
                "import KIND FILE [--project NAME] [--section NAME]"}},
        {"modbus", cmd_modbus,
            {"test KIND [--project NAME] [--section NAME] [--device PATH] [--stop-bits 1|2] [--timeout SECONDS] [--json]"}},
        {"eds", cmd_eds, {"write FILE [--project NAME]"}},
        {"gsd", cmd_gsd, {"write FILE [--project NAME]"}},
        {"check", cmd_check, {"[--project NAME] [--json]"}},
        {"report", cmd_report, {"[--project NAME] --html FILE", "[--project NAME] --pdf FILE"}},
    };
    return table;
}

// Matches the whole name, case included, and gives null for an unknown one. The pointer refers
// into the static table, so the caller does not own it.
const Command* find_command(std::string_view name)
{
    for (const auto& c : commands())
        if (c.name == name)
            return &c;
    return nullptr;
}

std::string usage_of(const Command& command)
{
    const std::string head = "usage: trelmar-cli " + std::string(command.name);
    std::vector<std::string> lines(command.lines.begin(), command.lines.end());
    if (command.shared.empty()) {
        const std::string all = joined(lines, " | ");
        return all.empty() ? head : head + " " + all;
    }
    for (auto& line : lines)
        line = without(line, command.shared);
    std::vector<std::string> shared(command.shared.begin(), command.shared.end());
    // For service the first line comes to exactly 100 characters, ending in the bar after
    // "write-mode on|off"; "slave" then starts the continuation. A bar is a unit of its own, so a
    // break can fall on either side of it.
    std::string text = wrapped("", "COMMAND: " + joined(lines, " | "));
    // Drops the line break wrapped adds, so that both forms of the usage text end without one.
    text.pop_back();
    return head + " COMMAND " + joined(shared, " ") + "\n" + text;
}

std::string help_text()
{
    std::string help = "usage: trelmar-cli [--home DIR] COMMAND\n";
    for (const auto& c : commands())
        for (const auto line : c.lines)
            help += wrapped("  ", std::string(c.name) + " " + std::string(line));
    help += "  --help\n";
    for (const auto& o : kOptions)
        help += std::string(o.option) + ": " + std::string(o.text) + "\n";
    return help + std::string(kExitStatus);
}

} // namespace trelmar::cli
