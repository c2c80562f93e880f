#include "platform/qt_process_launcher.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

namespace trelmar {

ProcessLauncher::Result QtProcessLauncher::run_and_wait(const std::string& program,
    const std::vector<std::string>& args, bool hidden, std::chrono::milliseconds limit, const Tick& tick)
{
    (void)hidden; // a desktop program decides its own window; nothing to hide on this platform
    Result result;
    // Deliberately never deleted while the program may still run: destroying a QProcess kills it,
    // and a program that outlives the wait must be left running.
    auto* proc = new QProcess;
    proc->setProgram(QString::fromStdString(program));
    QStringList qargs;
    for (const auto& a : args)
        qargs << QString::fromStdString(a);
    proc->setArguments(qargs);
    proc->setProcessChannelMode(QProcess::ForwardedChannels);
    proc->start();
    if (!proc->waitForStarted(5000)) {
        result.outcome = Outcome::NotStarted;
        result.error = proc->errorString().toStdString();
        delete proc;
        return result;
    }
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (proc->waitForFinished(10) || proc->state() == QProcess::NotRunning) {
            result.outcome = Outcome::Finished;
            result.exit_code = proc->exitStatus() == QProcess::NormalExit ? proc->exitCode() : -1;
            delete proc;
            return result;
        }
        const auto elapsed = std::chrono::milliseconds(timer.elapsed());
        if (elapsed >= limit) {
            result.outcome = Outcome::StillRunning;
            return result;
        }
        if (tick)
            tick(elapsed);
    }
}

} // namespace trelmar
