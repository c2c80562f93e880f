// Another program run by a test: one of ours, a shell command line, or a peer such as socat.
// Standard input is empty; what it prints is collected; it is stopped and reaped when the
// object goes. run_to_end and run_shell wait for its end, as a script would.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <vector>

namespace trelmar::testing {

inline std::string shell_quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

struct ProcessResult
{
    int status = -1; // the exit status; -1 when it did not start or did not exit by itself
    std::string out;
    std::string err;
};

class ChildProcess
{
public:
    // Together: standard error joins standard output in output(), in the order it came.
    enum class Streams { together, apart };

    // argv[0] is the program's path.
    explicit ChildProcess(std::vector<std::string> argv, Streams streams = Streams::together)
    {
        std::vector<char*> args;
        for (auto& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        int out[2];
        int err[2] = {-1, -1};
        if (::pipe(out) != 0)
            return;
        if (streams == Streams::apart && ::pipe(err) != 0) {
            ::close(out[0]);
            ::close(out[1]);
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            const int none = ::open("/dev/null", O_RDONLY);
            ::dup2(none, 0);
            ::dup2(out[1], 1);
            ::dup2(err[1] >= 0 ? err[1] : out[1], 2);
            for (const int fd : {none, out[0], out[1], err[0], err[1]})
                if (fd > 2)
                    ::close(fd);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        ::close(out[1]);
        m_out = out[0];
        if (err[1] >= 0) {
            ::close(err[1]);
            m_err = err[0];
        }
        for (const int fd : {m_out, m_err})
            if (fd >= 0)
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    ~ChildProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        for (const int fd : {m_out, m_err})
            if (fd >= 0)
                ::close(fd);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Whether it has printed text; waits up to ten seconds for it.
    bool printed(const std::string& text)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_output.find(text) == std::string::npos) {
            if (ended() || std::chrono::steady_clock::now() > until)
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
        while (!ended() && std::chrono::steady_clock::now() < until)
            read_for(std::chrono::milliseconds(100));
        return reap(!ended());
    }

    // Everything it printed, once nothing more has come for settle.
    const std::string& output(std::chrono::milliseconds settle = std::chrono::milliseconds(200))
    {
        while (read_for(settle)) {}
        return m_output;
    }

    // What it printed on each stream and its exit status, however long it takes to end.
    ProcessResult finish()
    {
        ProcessResult r;
        if (m_pid <= 0)
            return r;
        while (!ended())
            read_for(std::chrono::milliseconds(-1));
        r.status = reap(false);
        r.out = std::move(m_output);
        r.err = std::move(m_errors);
        return r;
    }

private:
    bool ended() const { return m_out_ended && (m_err < 0 || m_err_ended); }

    // The exit status, after stopping it first when told to.
    int reap(bool stop)
    {
        if (m_pid <= 0)
            return -1;
        int status = 0;
        if (::waitpid(m_pid, &status, stop ? WNOHANG : 0) != m_pid) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
            status = -1;
        }
        m_pid = -1;
        return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // False when nothing came within wait (negative: no limit), or the output ended.
    bool read_for(std::chrono::milliseconds wait)
    {
        pollfd p[2] = {{m_out_ended ? -1 : m_out, POLLIN, 0}, {m_err_ended ? -1 : m_err, POLLIN, 0}};
        if (p[0].fd < 0 && p[1].fd < 0)
            return false;
        if (::poll(p, 2, static_cast<int>(wait.count())) <= 0)
            return false;
        bool got = false;
        got = drain(p[0], m_output, m_out_ended) || got;
        got = drain(p[1], m_errors, m_err_ended) || got;
        return got;
    }

    static bool drain(const pollfd& p, std::string& into, bool& ended)
    {
        if (p.fd < 0 || p.revents == 0)
            return false;
        char buf[4096];
        const auto n = ::read(p.fd, buf, sizeof buf);
        if (n <= 0) {
            ended = n == 0;
            return false;
        }
        into.append(buf, static_cast<size_t>(n));
        return true;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    std::string m_output;
    std::string m_errors;
    bool m_out_ended = false;
    bool m_err_ended = false;
};

// Runs argv to its end.
inline ProcessResult run_to_end(std::vector<std::string> argv)
{
    return ChildProcess(std::move(argv), ChildProcess::Streams::apart).finish();
}

// Runs a command line with sh to its end.
inline ProcessResult run_shell(const std::string& command)
{
    return run_to_end({"/bin/sh", "-c", command});
}

} // namespace trelmar::testing
