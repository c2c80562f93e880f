// The configurator: creates every window once, main window first, and runs the event loop.
#include "gui/app/UTrelmareFirmWare.h"
#include "gui/common/qt_prompt.h"
#include "platform/icmp_pinger.h"
#include "platform/qt_http_client.h"
#include "platform/qt_process_launcher.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <cstdio>

namespace {

// Ends the process right after the main window's first paint and prints how long start-up took.
class FirstPaintProbe : public QObject
{
public:
    explicit FirstPaintProbe(const QElapsedTimer& since)
        : m_since(since)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, [this] {
                std::printf("%lld\n", static_cast<long long>(m_since.elapsed()));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& m_since;
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer since_main;
    since_main.start();
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trelmar"));
    QApplication::setApplicationDisplayName(QStringLiteral("Trelmar"));

    std::filesystem::path home = QCoreApplication::applicationDirPath().toStdString();
    bool startup_probe = false;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--home") && i + 1 < args.size())
            home = args[++i].toStdString();
        else if (args[i] == QLatin1String("--startup-probe"))
            startup_probe = true;
    }

    trelmar::AppContext app;
    trelmar::QtPrompt prompt;
    trelmar::QtProcessLauncher launcher;
    trelmar::IcmpPinger pinger;
    trelmar::QtHttpClient http;
    trelmar::Services services{app, prompt, launcher, pinger, http};

    trelmar::TFTrelmareFirmWare main_window(services, home);
    main_window.create_windows();
    FirstPaintProbe probe(since_main);
    if (startup_probe)
        main_window.installEventFilter(&probe);
    main_window.show();
    return QApplication::exec();
}
