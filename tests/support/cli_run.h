// Runs trelmar-cli as a script would and captures what it printed.
#pragma once

#include "support/child_process.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace trelmar::testing {

using CliResult = ProcessResult;

// Runs TRELMAR_CLI --home home args...; standard input is empty.
inline CliResult run_cli(const std::filesystem::path& home, const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {TRELMAR_CLI, "--home", home.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_to_end(std::move(argv));
}

inline CliResult run_cli(const std::filesystem::path& home, std::initializer_list<std::string> args)
{
    return run_cli(home, std::vector<std::string>(args));
}

} // namespace trelmar::testing
