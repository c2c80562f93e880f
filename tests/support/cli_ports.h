// Runs trelmar-cli's commands in this process with stand-in ports, as main.cpp runs them
// with the real ones.
#pragma once

#include "cli/cli.h"
#include "cli/stream_prompt.h"
#include "support/fake_ports.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace trelmar::testing {

struct CliPorts : FakePorts
{
    std::ostringstream out;
    std::ostringstream err;
    // The command line's own prompt, in place of the bundle's.
    cli::StreamPrompt prompt{err};
    Ports ports{view(prompt)};

    // trelmar-cli --home home args...; out and err hold only this run's output.
    int run(const std::filesystem::path& home, std::vector<std::string> args)
    {
        out.str({});
        err.str({});
        args.insert(args.begin(), {"--home", home.string()});
        return cli::run(
            args, ports, [](const std::optional<std::filesystem::path>& dir) { return *dir; }, out, err);
    }
};

} // namespace trelmar::testing
