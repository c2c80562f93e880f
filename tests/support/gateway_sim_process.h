// trelmar-gatewaysim (or another of our programs) run for a test: started with its arguments,
// its output collected, stopped and reaped when the object goes.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace trelmar::testing {

class GatewaySimProcess
{
public:
    explicit GatewaySimProcess(const std::vector<std::string>& args, const char* program = TRELMAR_SIM)
    {
        std::vector<std::string> all = {program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (::pipe(out) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            ::close(out[0]);
            ::close(out[1]);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        m_out = out[0];
        ::fcntl(m_out, F_SETFL, ::fcntl(m_out, F_GETFL) | O_NONBLOCK);
    }
    ~GatewaySimProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            ::close(m_out);
    }
    GatewaySimProcess(const GatewaySimProcess&) = delete;
    GatewaySimProcess& operator=(const GatewaySimProcess&) = delete;

    // Whether it has said that it answers; waits up to ten seconds for that line.
    bool ready()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_output.find("answering on") == std::string::npos) {
            if (m_ended || std::chrono::steady_clock::now() > until)
                return false;
            read_for(std::chrono::milliseconds(100));
        }
        return true;
    }

    // Whether it has printed text; waits up to ten seconds for it.
    bool printed(const std::string& text)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_output.find(text) == std::string::npos) {
            if (m_ended || std::chrono::steady_clock::now() > until)
                return false;
            read_for(std::chrono::milliseconds(100));
        }
        return true;
    }

    // Its exit status once it has ended by itself, within ten seconds; -1 when it still runs
    // (it is stopped then) or ended otherwise.
    int exit_status()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_ended && std::chrono::steady_clock::now() < until)
            read_for(std::chrono::milliseconds(100));
        if (m_pid <= 0)
            return -1;
        int status = 0;
        if (::waitpid(m_pid, &status, m_ended ? 0 : WNOHANG) != m_pid) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
            status = -1;
        }
        m_pid = -1;
        return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Everything it printed, once nothing more has come for settle.
    const std::string& output(std::chrono::milliseconds settle = std::chrono::milliseconds(200))
    {
        while (read_for(settle)) {
        }
        return m_output;
    }

private:
    // False when nothing came within wait, or the output ended.
    bool read_for(std::chrono::milliseconds wait)
    {
        if (m_out < 0)
            return false;
        pollfd p{m_out, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0)
            return false;
        char buf[4096];
        const auto n = ::read(m_out, buf, sizeof buf);
        if (n <= 0) {
            m_ended = n == 0;
            return false;
        }
        m_output.append(buf, static_cast<size_t>(n));
        return true;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_output;
    bool m_ended = false;
};

} // namespace trelmar::testing
