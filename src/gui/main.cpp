// The configurator: creates every window once, main window first, and runs the event loop.
// The only place where the windows' ports to the outside world are built.
#include "core/app/home_dir.h"
#include "core/app/product.h"
#include "gui/app/UTrelmareFirmWare.h"
#include "gui/app/screenshot_tour.h"
#include "gui/common/busy_launcher.h"
#include "gui/common/event_pumping_pinger.h"
#include "gui/common/first_paint_probe.h"
#include "gui/common/qt_prompt.h"
#include "platform/app_home.h"
#include "platform/deferred_ports.h"
#include "platform/icmp_pinger.h"
#include "platform/qt_process_launcher.h"
#include "platform/qt_text_normalizer.h"
#include "platform/system_clocks.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstring>
#include <iostream>

int main(int argc, char** argv)
{
    QElapsedTimer since_main;
    since_main.start();
    // Answered before the application object exists, so it works without a display.
    std::optional<std::filesystem::path> home_override;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout
                << "usage: trelmar [--home DIR] [--family]\n"
                   "--home DIR: the program folder (MASTER, PROJECTS, LANGUAGE, Trelmar.xml) instead of the usual one.\n"
                   "--family: the main window with every step and editor of the converter family, and the Options window's Advanced Functions tab.\n"
                   "--help: this text.\n";
            return 0;
        }
        if (std::strcmp(argv[i], "--home") == 0 && !home_override) {
            std::string error;
            home_override = trelmar::home_option(i + 1 < argc ? argv[++i] : "", &error);
            if (!home_override) {
                std::cerr << error << '\n';
                return 2;
            }
        }
    }
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(trelmar::product::kProgramName));
    // No display name: the platform would append it to every window title.

    const QStringList args = QCoreApplication::arguments();
    const std::filesystem::path home = trelmar::resolve_app_home(home_override).exe_dir;
    const bool startup_probe = args.contains(QStringLiteral("--startup-probe"));
    const auto layout = args.contains(QStringLiteral("--family")) ? trelmar::TFTrelmareFirmWare::Layout::family
                                                                  : trelmar::TFTrelmareFirmWare::Layout::product;

    trelmar::AppContext app;
    trelmar::QtPrompt prompt(app);
    trelmar::QtProcessLauncher process_launcher;
    trelmar::BusyLauncher launcher(process_launcher, app);
    trelmar::IcmpPinger icmp_pinger;
    trelmar::EventPumpingPinger pinger(icmp_pinger);
    // No start-up path uses the network library, libmodbus or libarchive: their ports load them
    // when first used (the version check, a minute after start, or a window's first request).
    trelmar::PortModule modules(trelmar::port_module_folders(QCoreApplication::applicationDirPath().toStdString()));
    trelmar::DeferredHttpClient http(modules);
    trelmar::SteadyClock clock;
    trelmar::SystemWallClock wall_clock;
    trelmar::QtTextNormalizer normalizer;
    trelmar::DeferredUdpEndpoint udp(modules);
    trelmar::DeferredModbusMaster modbus(modules);
    trelmar::DeferredNetworkInterfaces interfaces(modules);
    trelmar::DeferredZipCodec zip(modules);
    trelmar::Services services{
        {prompt, launcher, pinger, http, clock, wall_clock, normalizer, udp, modbus, interfaces, zip}, app};

    trelmar::TFTrelmareFirmWare main_window(services, home, layout);
    main_window.create_windows();
    trelmar::FirstPaintProbe probe(since_main);
    if (startup_probe)
        main_window.installEventFilter(&probe);
    main_window.show();
    // The user's guide pictures: scripts/screenshots runs this under a virtual display.
    const auto shots_at = args.indexOf(QStringLiteral("--screenshots"));
    if (shots_at > 0 && shots_at + 1 < args.size())
        trelmar::run_screenshot_tour(main_window, args[shots_at + 1]);
    return QApplication::exec();
}
