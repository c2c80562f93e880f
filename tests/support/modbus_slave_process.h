// The independent Modbus slave of the dry-run tests (modbus_slave.py, over pymodbus) and the
// pseudo-terminal pair (socat) its serial line runs through, each started for one test and
// stopped when it goes.
#pragma once

#include "support/child_process.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace trelmar::testing {

inline constexpr const char* kPython = "/usr/bin/python3";

// What a test needs and lacks, or empty when both are installed (the set-up script installs them).
inline std::string modbus_slave_missing()
{
    if (std::system("/usr/bin/python3 -c 'import pymodbus, serial' >/dev/null 2>&1") != 0)
        return "python3-pymodbus is not installed";
    if (std::system("command -v socat >/dev/null 2>&1") != 0)
        return "socat is not installed";
    return {};
}

// A TCP port on 127.0.0.1 that nothing listens on at the moment of asking.
inline int free_loopback_port()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// The slave: units 1 to 5 answer at addresses 0 to 199 (see modbus_slave.py), other units get
// no answer.
inline std::unique_ptr<ChildProcess> start_modbus_slave(std::vector<std::string> args)
{
    args.insert(args.begin(), {kPython, TRELMAR_SOURCE_DIR "/tests/support/modbus_slave.py"});
    auto slave = std::make_unique<ChildProcess>(args);
    return slave->printed("ready") ? std::move(slave) : nullptr;
}

// Two linked pseudo-terminals, master_end for us and slave_end for the slave; null when socat
// did not make them within ten seconds.
struct PtyPair
{
    std::filesystem::path master_end, slave_end;
    std::unique_ptr<ChildProcess> socat;
};

inline std::unique_ptr<PtyPair> start_pty_pair(const std::filesystem::path& dir)
{
    auto pair = std::make_unique<PtyPair>();
    pair->master_end = dir / "master-tty";
    pair->slave_end = dir / "slave-tty";
    pair->socat = std::make_unique<ChildProcess>(std::vector<std::string>{"/usr/bin/socat", "-d", "-d",
        "pty,raw,echo=0,link=" + pair->master_end.string(), "pty,raw,echo=0,link=" + pair->slave_end.string()});
    // socat logs "starting data transfer loop" once both ends exist.
    if (!pair->socat->printed("starting data transfer loop"))
        return nullptr;
    return pair;
}

} // namespace trelmar::testing
