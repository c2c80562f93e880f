// trelmar-cli's commands, one row each: the dispatch, --help and every command's usage line
// read them, and through --help the manual page and the bash completion.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trelmar::cli {

struct Env;

struct Command
{
    std::string_view name; // the word after the program's options
    int (*handler)(Env&);
    // What follows the name, one line of --help each (alternatives on one line joined by " | ").
    std::vector<std::string_view> lines;
    // Words every line takes: the usage line gives them once, after "COMMAND", and lists the
    // lines without them below it. None: the usage line is the lines joined by " | ".
    std::vector<std::string_view> shared = {};
};

// In the order --help lists them.
const std::vector<Command>& commands();
const Command* find_command(std::string_view name);

// "usage: trelmar-cli NAME …": what the command prints when its arguments are refused.
std::string usage_of(const Command& command);

// The whole of --help, the usage printed without a command or with an unknown one.
std::string help_text();

} // namespace trelmar::cli
