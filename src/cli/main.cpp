// trelmar-cli: the configurator's steps without windows, for scripts and bulk commissioning.
// The only place where the command line's ports to the outside world are built.
#include "cli/cli.h"
#include "cli/stream_prompt.h"
#include "platform/app_home.h"
#include "platform/icmp_pinger.h"
#include "platform/libmodbus_master.h"
#include "platform/qt_http_client.h"
#include "platform/qt_network_interfaces.h"
#include "platform/qt_process_launcher.h"
#include "platform/qt_text_normalizer.h"
#include "platform/qt_udp_endpoint.h"
#include "platform/system_clocks.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char** argv)
{
    // Qt wants its application object before the Qt-based ports below are used, and
    // applicationDirPath needs it as well.
    QCoreApplication qapp(argc, argv);
    trelmar::cli::StreamPrompt prompt(std::cerr);
    trelmar::QtProcessLauncher launcher;
    trelmar::IcmpPinger pinger;
    trelmar::QtHttpClient http;
    trelmar::SteadyClock clock;
    trelmar::SystemWallClock wall_clock;
    trelmar::QtTextNormalizer normalizer;
    trelmar::QtUdpEndpoint udp;
    trelmar::LibModbusMaster modbus;
    trelmar::QtNetworkInterfaces interfaces;
    // The ports are locals of main declared before this, so they outlive the call to run. The
    // initializers follow the order of the members of Ports.
    const trelmar::Ports ports{prompt, launcher, pinger, http, clock, wall_clock, normalizer, udp, modbus, interfaces};
    // argv + 1 leaves out the program's own name, and run's result becomes the exit status. The
    // lambda leaves finding the program folder to run, which can pass a home or none. Prompts and
    // run's error output share std::cerr.
    return trelmar::cli::run(
        std::vector<std::string>(argv + 1, argv + argc), ports,
        [](const std::optional<std::filesystem::path>& home) { return trelmar::resolve_app_home(home).exe_dir; },
        std::cout, std::cerr, QCoreApplication::applicationDirPath().toStdString());
}
