// The configurator: creates every window once, main window first, and runs the event loop.
#include "gui/app/UTrelmareFirmWare.h"
#include "gui/common/qt_prompt.h"
#include "platform/icmp_pinger.h"
#include "platform/qt_http_client.h"
#include "platform/qt_process_launcher.h"

#include <QApplication>

#include <cstring>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trelmar"));
    QApplication::setApplicationDisplayName(QStringLiteral("Trelmar"));

    std::filesystem::path home = QCoreApplication::applicationDirPath().toStdString();
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--home") && i + 1 < args.size())
            home = args[++i].toStdString();
    }

    trelmar::AppContext app;
    trelmar::QtPrompt prompt;
    trelmar::QtProcessLauncher launcher;
    trelmar::IcmpPinger pinger;
    trelmar::QtHttpClient http;
    trelmar::Services services{app, prompt, launcher, pinger, http};

    trelmar::TFTrelmareFirmWare main_window(services, home);
    main_window.create_windows();
    main_window.show();
    return QApplication::exec();
}
