#include "platform/qt_process_launcher.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trelmar {

namespace {

// The file a program's output goes into: a plain file, emptied, never reached through a link
// planted in its place. -1 and why on failure.
int open_output_log(const std::string& path, std::string& why)
{
    // Non-blocking only so that a pipe planted in its place cannot hold the open.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = path + ": " + (errno == ELOOP ? "is a link, not a file" : std::strerror(errno));
        return -1;
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0
        || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        why = path + ": " + (S_ISREG(st.st_mode) ? std::strerror(errno) : "is not a plain file");
        ::close(fd);
        return -1;
    }
    return fd;
}

// Writes all of data to this process's standard output; false once it cannot take more (a
// closed pipe must not end this process with SIGPIPE).
bool write_to_stdout(const char* data, size_t size)
{
    sigset_t pipe_signal, previous;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
    bool ok = true;
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            if (errno == EPIPE) {
                const timespec now{};
                sigtimedwait(&pipe_signal, nullptr, &now);
            }
            break;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return ok;
}

// Passes on what the program has written into its log since the last call.
class LogRelay
{
public:
    explicit LogRelay(int fd)
        : m_fd(fd)
    {
    }

    // At most max bytes, so that a program writing without pause cannot stall the wait.
    void pass_on(size_t max)
    {
        std::array<char, 65536> buffer{};
        while (max > 0 && !m_stdout_gone) {
            const ssize_t n = ::pread(m_fd, buffer.data(), std::min(buffer.size(), max), m_done);
            if (n <= 0)
                return;
            m_done += n;
            max -= static_cast<size_t>(n);
            m_stdout_gone = !write_to_stdout(buffer.data(), static_cast<size_t>(n));
        }
    }

private:
    int m_fd;
    off_t m_done = 0;
    bool m_stdout_gone = false;
};

constexpr size_t kPassOnPerTick = 1 << 20;

} // namespace

ProcessLauncher::Result QtProcessLauncher::run_and_wait(const std::string& program,
    const std::vector<std::string>& args, bool hidden, std::chrono::milliseconds limit, const Tick& tick,
    const Options& options)
{
    (void)hidden; // a desktop program decides its own window; nothing to hide on this platform
    Result result;
    int log_fd = -1;
    if (!options.output_log.empty()) {
        log_fd = open_output_log(options.output_log, result.error);
        if (log_fd < 0) {
            result.outcome = Outcome::NotStarted;
            return result;
        }
    }
    // Deliberately never deleted while the program may still run: destroying a QProcess kills it,
    // and a program that outlives the wait must be left running.
    auto* proc = new QProcess;
    proc->setProgram(QString::fromStdString(program));
    QStringList qargs;
    for (const auto& a : args)
        qargs << QString::fromStdString(a);
    proc->setArguments(qargs);
    // A script's own input (a CSV file read line by line, say) is not the program's to take.
    proc->setStandardInputFile(QProcess::nullDevice());
    if (!options.working_dir.empty())
        proc->setWorkingDirectory(QString::fromStdString(options.working_dir));
    proc->setProcessChannelMode(QProcess::ForwardedChannels);
    if (log_fd >= 0) {
        // Only the file, so whatever the program writes after the wait ends stays out of the
        // caller's terminal or log.
        proc->setChildProcessModifier([log_fd] {
            ::dup2(log_fd, STDOUT_FILENO);
            ::dup2(log_fd, STDERR_FILENO);
        });
        std::fflush(stdout);
    }
    LogRelay relay(log_fd);
    const auto done = [&](Outcome outcome) {
        result.outcome = outcome;
        if (log_fd >= 0)
            ::close(log_fd);
        return result;
    };

    proc->start();
    if (!proc->waitForStarted(5000)) {
        result.error = proc->errorString().toStdString();
        delete proc;
        return done(Outcome::NotStarted);
    }
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const bool finished = proc->waitForFinished(10) || proc->state() == QProcess::NotRunning;
        if (log_fd >= 0)
            relay.pass_on(finished ? SIZE_MAX : kPassOnPerTick);
        if (finished) {
            result.exit_code = proc->exitStatus() == QProcess::NormalExit ? proc->exitCode() : -1;
            delete proc;
            return done(Outcome::Finished);
        }
        const auto elapsed = std::chrono::milliseconds(timer.elapsed());
        if (elapsed >= limit)
            return done(Outcome::StillRunning);
        if (tick)
            tick(elapsed);
    }
}

} // namespace trelmar
