// Opens Set Access once, in a project whose document holds READ used rows in its read table and
// WRITE in its write table, and exits: the instructions of open_editor_once under callgrind (--toggle-collect) are what
// an opening costs, from the first showing's build to the first paint of the grid.
#include "core/app/workspace.h"
#include "core/tables/set_access.h"
#include "core/tables/table_document.h"
#include "gui/app/UTrelmareFirmWare.h"
#include "gui/common/qt_prompt.h"
#include "gui/tables/rule_table_view.h"
#include "modbus_rows.h"
#include "platform/icmp_pinger.h"
#include "platform/libmodbus_master.h"
#include "platform/qt_http_client.h"
#include "platform/qt_network_interfaces.h"
#include "platform/qt_process_launcher.h"
#include "platform/qt_text_normalizer.h"
#include "platform/qt_udp_endpoint.h"
#include "platform/system_clocks.h"

#include <QApplication>
#include <QTemporaryDir>

#include <fstream>
#include <iostream>
#include <string>

namespace {

using namespace trelmar;

class PaintSeen : public QObject
{
public:
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            seen = true;
        return QObject::eventFilter(watched, event);
    }
};

std::string document_of(const int (&rows)[2])
{
    auto tables = blank_tables(set_access::document());
    for (size_t i = 0; i < tables.size() && i < 2; ++i)
        for (int r = 0, end = rows[i]; r < end && r < tables[i].rows(); ++r)
            bench::fill_modbus_row(tables[i], r, "Pump " + std::to_string(r));
    return table_document_xml(set_access::document(), tables);
}

// Shows the window and runs the event loop until its first grid has been painted.
__attribute__((noinline)) bool open_editor_once(QWidget* window)
{
    PaintSeen paint;
    window->show();
    // The controls are built at the first showing.
    auto* grid = window->findChild<RuleTableView*>(QStringLiteral("ACG_Modbus_Read"));
    if (!grid)
        return false;
    grid->viewport()->installEventFilter(&paint);
    for (int i = 0; i < 100 && !paint.seen; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    grid->viewport()->removeEventFilter(&paint);
    return paint.seen;
}

} // namespace

int main(int argc, char** argv)
{
    const int rows[2] = {argc > 1 ? std::stoi(argv[1]) : 0, argc > 2 ? std::stoi(argv[2]) : 0};
    QApplication qapp(argc, argv);
    QTemporaryDir home;

    AppContext app;
    QtPrompt prompt(app);
    QtProcessLauncher launcher;
    IcmpPinger pinger;
    QtHttpClient http;
    SteadyClock clock;
    SystemWallClock wall_clock;
    QtTextNormalizer normalizer;
    QtUdpEndpoint udp;
    LibModbusMaster modbus;
    QtNetworkInterfaces interfaces;
    Services services{{prompt, launcher, pinger, http, clock, wall_clock, normalizer, udp, modbus, interfaces}, app};

    TFTrelmareFirmWare main_window(services, home.path().toStdString(), TFTrelmareFirmWare::Layout::family);
    main_window.create_windows();
    if (Create_New_Project(app.ws, "Plant") != 0) {
        std::cerr << "no project\n";
        return 1;
    }
    {
        std::ofstream(app.ws.Proj_Path / "Set_Access.xml", std::ios::binary) << document_of(rows);
    }
    QWidget* window = main_window.window("TFSetAccess");
    if (!window || !open_editor_once(window)) {
        std::cerr << "Set Access was not painted\n";
        return 1;
    }
    return 0;
}
