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

struct CliPorts
{
    std::ostringstream out;
    std::ostringstream err;
    cli::StreamPrompt prompt{err};
    FakeLauncher launcher;
    FakeClock clock;
    FakeWallClock wall_clock;
    FakePinger pinger{&clock};
    FakeHttp http;
    FakeNormalizer normalizer;
    FakeUdpEndpoint udp{&clock};
    FakeModbusMaster modbus;
    FakeNetworkInterfaces interfaces;
    Ports ports{prompt, launcher, pinger, http, clock, wall_clock, normalizer, udp, modbus, interfaces};

    // trelmar-cli --home home args...; out and err hold only this run's output.
    int run(const std::filesystem::path& home, std::vector<std::string> args)
    {
        out.str({});
        err.str({});
        args.insert(args.begin(), {"--home", home.string()});
        return cli::run(args, ports, [](const std::optional<std::filesystem::path>& dir) { return *dir; }, out, err);
    }
};

} // namespace trelmar::testing
