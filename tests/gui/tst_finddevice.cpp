// Update Device's Find…: the list of the devices that answer a search, its progress and its
// end, the address it hands back; and the window against simulators on a network of its own.
#include "core/discovery/list_identity.h"
#include "gui/app/UTrelmareFirmWare.h"
#include "gui/update/UBootTCP.h"
#include "gui/update/UFindDevice.h"
#include "platform/qt_network_interfaces.h"
#include "platform/qt_udp_endpoint.h"
#include "platform/system_clocks.h"
#include "support/controls.h"
#include "support/gateway_sim_process.h"
#include "support/gui_ports.h"
#include "support/modal_closer.h"
#include "support/private_network.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace trelmar;
using namespace trelmar::testing;
using namespace std::chrono_literals;
using Datagram = UdpEndpoint::Datagram;

namespace {

// Vendor, type, product code and revision are the same for each device made here; tests tell
// devices apart by serial and name. The vendor 0x0123 is shown in decimal, so the list reads 291 /
// 12 / 4821 and 2.7.
discovery::Identity identity(std::uint32_t serial, const std::string& name)
{
    discovery::Identity id;
    id.vendor = 0x0123;
    id.device_type = 12;
    id.product_code = 4821;
    id.revision_major = 2;
    id.revision_minor = 7;
    id.serial = serial;
    id.product_name = name;
    return id;
}

// Builds the main window on fake ports and keeps plain pointers to the update window and its Find
// dialog, both reached through main. They are valid only as long as main lives.
struct Fixture : GuiPorts<>
{
    std::unique_ptr<TFTrelmareFirmWare> main;
    TFBootTCP* w = nullptr;
    TFFindDevice* find = nullptr;

    // Devices answer from these addresses to a broadcast on 192.168.0.255; the computer is on
    // 192.168.0.2/24 and 10.1.0.9/16.
    std::vector<std::pair<std::string, discovery::Identity>> devices;

    Fixture()
    {
        interfaces.list = {{"eth0", "192.168.0.2", "255.255.255.0", "192.168.0.255"},
            {"eth1", "10.1.0.9", "255.255.0.0", "10.1.255.255"}};
        // Reads devices at each call, so a test can fill the list after the fixture is built, as
        // long as it does so before the search starts.
        udp.device = [this](const std::string& to, const std::vector<std::uint8_t>& bytes) {
            std::vector<Datagram> answers;
            // The context read from the request goes back in each answer. Bytes that are no such
            // request get no answer at all.
            const auto context = discovery::parse_list_identity_request(bytes);
            if (!context || to != "192.168.0.255")
                return answers;
            answers.push_back({"192.168.0.99", {0x63, 0x00, 0x10}, discovery::kPort});
            for (const auto& [from, id] : devices)
                answers.push_back({from, discovery::list_identity_answer(id, *context), discovery::kPort});
            return answers;
        };
        main = std::make_unique<TFTrelmareFirmWare>(services, home.path());
        main->create_windows();
        w = main->window<TFBootTCP>();
        // The next line dereferences w, so a missing window ends the whole run here with a message
        // instead of a crash.
        if (!w)
            qFatal("the program builds no TFBootTCP");
        find = w->find_window();
        w->show();
    }
    ~Fixture()
    {
        // This body runs before the members are destroyed, so main and its windows still exist.
        // The dialog is hidden before the window it belongs to.
        find->hide();
        w->hide();
    }
    template <class T = QWidget> T* get(const char* name) const { return control<T>(w, name); }
    template <class T = QWidget> T* in_find(const char* name) const { return control<T>(find, name); }
    QStringList boxes() const
    {
        QStringList texts;
        for (const char* name : {"E_IP1", "E_IP2", "E_IP3", "E_IP4"})
            texts << get<QLineEdit>(name)->text();
        return texts;
    }
    // One string per device, its columns joined with a bar, so that a single comparison checks
    // order, number and content of the rows.
    QStringList rows() const
    {
        QStringList out;
        auto* list = in_find<QTreeWidget>("LV_Devices");
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->topLevelItem(r)->text(c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    QString state() const { return in_find<QLabel>("L_Find_State")->text(); }
    // Opens Find… and runs act while it is up; false when it never came up. A window that act
    // left open is cancelled, so that the test goes on to say so.
    bool with_find(const std::function<void()>& act)
    {
        // Must be armed before the click below: the click opens the dialog modally and comes back
        // only when it has closed, so act has to run from inside that loop.
        auto done = when_modal(
            [this, act](QWidget*) {
                act();
                // Noted before reject() closes the window; afterwards nothing would tell whether
                // act had closed it by itself.
                left_open = find->isVisible();
                if (left_open)
                    find->reject();
            },
            w);
        QTest::mouseClick(get<QPushButton>("Btn_Find"), Qt::LeftButton);
        return *done;
    }
    bool left_open = false;
};

} // namespace

// Each slot with a _data partner runs once per row of that partner. All but the last test use the
// fake network and clock of Fixture; the last one uses real sockets, real time and simulator
// processes.
class TestFindDevice : public QObject
{
    Q_OBJECT
private slots:
    void answersFillTheListAndEnterTakesTheAddress();
    void theSearchShowsItsProgressAndEnds_data();
    void theSearchShowsItsProgressAndEnds();
    void theAddressIsTakenOrLeft_data();
    void theAddressIsTakenOrLeft();
    void textsAreTheLanguagesAndFit_data();
    void textsAreTheLanguagesAndFit();
    void findsTheSimulatorsOfItsOwnNetwork();
};

void TestFindDevice::answersFillTheListAndEnterTakesTheAddress()
{
    Fixture f;
    f.devices = {{"192.168.0.20", identity(0x4821, "GX4821 Hall A")}, {"192.168.0.20", identity(0x4821, "again")},
        {"192.168.2.205", identity(0xABCDEF01, "Fresh")}};
    // Set by hand so that the check further down can see that taking an address clears it.
    f.w->Esegui_Ping = true;
    // The lambda only collects; the comparisons follow after the dialog has closed. A failing
    // QCOMPARE inside it would leave just the lambda, not the test.
    QStringList rows;
    QString first_note, outside_note, caption;
    bool use_enabled = false;
    QVERIFY(f.with_find([&] {
        caption = f.find->windowTitle();
        rows = f.rows();
        // Read before the test selects a row: the button has to be usable as soon as there are
        // answers.
        use_enabled = f.in_find<QPushButton>("Btn_Use")->isEnabled();
        first_note = f.in_find<QLabel>("L_Outside")->text();
        auto* list = f.in_find<QTreeWidget>("LV_Devices");
        // Row 1 is the outside address and shows the note. Row 0 is made current again because
        // Enter takes the current row.
        list->setCurrentItem(list->topLevelItem(1));
        outside_note = f.in_find<QLabel>("L_Outside")->text();
        list->setCurrentItem(list->topLevelItem(0));
        QTest::keyClick(list, Qt::Key_Return);
    }));
    QCOMPARE(caption, QStringLiteral("Devices on the Network"));
    QCOMPARE(rows,
        QStringList({"192.168.0.20|GX4821 Hall A|0x00004821|291 / 12 / 4821|2.7",
            "192.168.2.205|Fresh|0xABCDEF01|291 / 12 / 4821|2.7"}));
    QVERIFY(use_enabled);
    QCOMPARE(first_note, QString());
    QCOMPARE(outside_note,
        QStringLiteral("192.168.2.205 is outside every network of this computer: it answered, but Ping and the update "
                       "reach it only once this computer has an address in its network."));
    QVERIFY(!f.find->isVisible());
    QCOMPARE(f.boxes(), QStringList({"192", "168", "0", "20"}));
    // A new address voids the earlier ping: the flag is off, the result text is empty, and
    // Btn_Ping is both the default button and the focused one.
    QVERIFY(!f.w->Esegui_Ping);
    QCOMPARE(f.get<QLabel>("LPing")->text(), QString());
    QVERIFY(f.get<QPushButton>("Btn_Ping")->isDefault());
    QCOMPARE(f.w->focusWidget(), f.get<QPushButton>("Btn_Ping"));
    // Sent to both networks, and out of both interfaces to every device; the port is given back.
    QCOMPARE(f.udp.sent.size(), size_t(4));
    // The order is part of the check: first one broadcast per network, then the general broadcast
    // once from each interface address.
    QCOMPARE(f.udp.sent[0].address, std::string("192.168.0.255"));
    QCOMPARE(f.udp.sent[1].address, std::string("10.1.255.255"));
    QCOMPARE(f.udp.sent[2].address, std::string("255.255.255.255"));
    QCOMPARE(f.udp.sent[2].from, std::string("192.168.0.2"));
    QCOMPARE(f.udp.sent[3].from, std::string("10.1.0.9"));
    QCOMPARE(f.udp.sent[0].port, std::uint16_t(44818));
    // An open port or a receiver left behind could still deliver a late datagram to a dialog that
    // has closed.
    QVERIFY(!f.udp.is_open());
    QVERIFY(!f.udp.receiver);
}

void TestFindDevice::theSearchShowsItsProgressAndEnds_data()
{
    // The interface list is cut to this length: 2 keeps both networks, 0 leaves none.
    QTest::addColumn<int>("networks");
    QTest::addColumn<bool>("port_fails");
    QTest::addColumn<bool>("second_network_fails");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QString>("searching"); // empty: the search never began
    QTest::addColumn<QString>("ended");
    // The label counts whole seconds, so 1.5 s into the search it reads 1 s.
    QTest::newRow("found") << 2 << false << false << true << QStringLiteral("Searching … 1 s")
                           << QStringLiteral(
                                  "Devices that answered: 1. Enter or a double click takes the chosen address.");
    QTest::newRow("nobody") << 2 << false << false << false << QStringLiteral("Searching … 1 s")
                            << QStringLiteral("No device answered within 3 s.");
    QTest::newRow("one network unusable")
        << 2 << false << true << false << QStringLiteral("Searching … 1 s")
        << QStringLiteral(
               "No device answered within 3 s.\nThe search could not be sent to 10.1.255.255: Network is down");
    // Here and in the next row a device would answer, yet the search cannot start, so the reason
    // stands in the label from the beginning to the end.
    QTest::newRow("no network") << 0 << false << false << true << QString()
                                << QStringLiteral("No network of this computer has a broadcast address, so the search "
                                                  "could not be sent anywhere.");
    QTest::newRow("no port") << 2 << true << false << true << QString()
                             << QStringLiteral("No UDP port for the search can be opened: Too many open files");
}

void TestFindDevice::theSearchShowsItsProgressAndEnds()
{
    QFETCH(int, networks);
    QFETCH(bool, port_fails);
    QFETCH(bool, second_network_fails);
    QFETCH(bool, answers);
    QFETCH(QString, searching);
    QFETCH(QString, ended);
    Fixture f;
    // The windows are already built at this point, so the new length counts only if the interfaces
    // are read when the search starts.
    f.interfaces.list.resize(static_cast<size_t>(networks));
    if (port_fails) {
        f.udp.open_result = UdpEndpoint::Opened::Failed;
        f.udp.open_error = "Too many open files";
    }
    if (second_network_fails)
        f.udp.send_errors_to["10.1.255.255"] = "Network is down";
    if (answers)
        f.devices = {{"192.168.0.20", identity(1, "A")}};
    const QStringList before = f.boxes();

    QString at_start, after_a_second, at_the_end;
    // This and the flags below start with values the checks reject, apart from bar_at_start, which
    // is wrong only where a search is expected.
    int progress = -1;
    bool bar_at_start = false, bar_at_the_end = true, open_at_the_end = true;
    QVERIFY(f.with_find([&] {
        at_start = f.state();
        bar_at_start = f.in_find<QProgressBar>("PB_Find")->isVisible();
        // Time passes only when the test moves the clock and calls tick(). After 1500 of the 3000
        // ms the bar must stand at 500, half of a scale of 1000.
        f.clock.t += 1500ms;
        f.find->tick();
        after_a_second = f.state();
        progress = f.in_find<QProgressBar>("PB_Find")->value();
        // Brings the total to exactly 3000 ms, where the search has to be over already: final
        // text, bar hidden, port closed.
        f.clock.t += 1500ms;
        f.find->tick();
        at_the_end = f.state();
        bar_at_the_end = f.in_find<QProgressBar>("PB_Find")->isVisible();
        open_at_the_end = f.udp.is_open();
        QTest::mouseClick(f.in_find<QPushButton>("Btn_Find_Cancel"), Qt::LeftButton);
    }));
    // Without a search there is no progress to compare; the final text has to be there at once.
    if (searching.isEmpty()) {
        QCOMPARE(at_start, ended);
        QVERIFY(!bar_at_start);
    } else {
        QCOMPARE(at_start, QStringLiteral("Searching … 0 s"));
        QVERIFY(bar_at_start);
        QCOMPARE(after_a_second, searching);
        QCOMPARE(progress, 500);
    }
    QCOMPARE(at_the_end, ended);
    QVERIFY(!bar_at_the_end);
    QVERIFY(!open_at_the_end);
    QCOMPARE(f.boxes(), before);
}

void TestFindDevice::theAddressIsTakenOrLeft_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("boxes"); // empty: as they were
    // The expected address is that of the second row, so a window that simply took the first
    // answer would fail.
    QTest::newRow("double click") << "double click" << QStringList({"192", "168", "0", "21"});
    QTest::newRow("Use Address") << "use" << QStringList({"192", "168", "0", "21"});
    QTest::newRow("Escape") << "escape" << QStringList();
    QTest::newRow("Enter before any answer") << "enter on nothing" << QStringList();
}

void TestFindDevice::theAddressIsTakenOrLeft()
{
    QFETCH(QString, how);
    QFETCH(QStringList, boxes);
    Fixture f;
    // Without devices the list stays empty and Enter finds no row to take.
    if (how != QLatin1String("enter on nothing"))
        f.devices = {{"192.168.0.20", identity(1, "A")}, {"192.168.0.21", identity(2, "B")}};
    const QStringList before = f.boxes();
    bool searching_after = true;
    QVERIFY(f.with_find([&] {
        auto* list = f.in_find<QTreeWidget>("LV_Devices");
        if (how == QLatin1String("double click")) {
            auto* item = list->topLevelItem(1);
            list->setCurrentItem(item);
            // visualItemRect() gives viewport coordinates, which is why the clicks go to the
            // viewport and not to the list itself.
            const QPoint at = list->visualItemRect(item).center();
            // An item view accepts a double click only on the row that was pressed before it, so a
            // single click comes first.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        } else if (how == QLatin1String("use")) {
            list->setCurrentItem(list->topLevelItem(1));
            QTest::mouseClick(f.in_find<QPushButton>("Btn_Use"), Qt::LeftButton);
        } else if (how == QLatin1String("escape")) {
            QTest::keyClick(list, Qt::Key_Escape);
        } else {
            QTest::keyClick(list, Qt::Key_Return);
            // Has to be read before Escape closes the dialog and ends the search.
            searching_after = f.find->isVisible() && f.find->searching();
            QTest::keyClick(list, Qt::Key_Escape);
        }
    }));
    // Each of the four ways must close the window by itself; with_find() would otherwise have
    // cancelled it and hidden the fault.
    QVERIFY(!f.left_open);
    QCOMPARE(f.boxes(), boxes.isEmpty() ? before : boxes);
    QVERIFY(!f.udp.is_open());
    if (how == QLatin1String("enter on nothing"))
        QVERIFY2(searching_after, "Enter without a device leaves the search running");
}

void TestFindDevice::textsAreTheLanguagesAndFit_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("first_column");
    QTest::newRow("English") << "English" << QStringLiteral("Find…") << QStringLiteral("Address");
    QTest::newRow("Italiano") << "Italiano" << QStringLiteral("Trova…") << QStringLiteral("Indirizzo");
    QTest::newRow("Deutsch") << "Deutsch" << QStringLiteral("Suchen…") << QStringLiteral("Adresse");
}

// What does not fit: a button or a one-line label narrower than its text, a wrapped label
// lower than its lines.
QStringList cut_off(QWidget* window)
{
    QStringList found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Widgets that would stay hidden even with the window shown are skipped, as their geometry
        // may never have been laid out.
        if (!w->isVisibleTo(window))
            continue;
        const auto* label = qobject_cast<QLabel*>(w);
        // A wrapped label may be narrower than its text, so the height needed at its present width
        // counts. An empty one needs no room.
        if (label && label->wordWrap()) {
            if (!label->text().isEmpty() && label->heightForWidth(label->width()) > label->height())
                found << w->objectName();
        } else if ((label || qobject_cast<QPushButton*>(w)) && w->sizeHint().width() > w->width()) {
            found << w->objectName();
        }
    }
    return found;
}

void TestFindDevice::textsAreTheLanguagesAndFit()
{
    QFETCH(QString, language);
    QFETCH(QString, find);
    QFETCH(QString, first_column);
    Fixture f;
    const auto file = language.toStdString() + ".lng";
    // The language file has to be in the home directory before use_language() looks for it.
    // copy_file throws if the source is missing or the target exists.
    std::filesystem::copy_file(std::filesystem::path(TRELMAR_SOURCE_DIR) / "LANGUAGE" / file,
        f.home / "LANGUAGE" / file);
    f.app.use_language(language.toStdString());
    // As the main window's Change_Language does.
    f.w->Set_Lang();
    // Forty wide letters and an address outside both networks make for long texts in the dialog.
    f.devices = {{"192.168.2.205", identity(0xABCDEF01, std::string(40, 'W'))}};
    QCOMPARE(f.get<QPushButton>("Btn_Find")->text(), find);
    QCOMPARE(cut_off(f.w), QStringList());
    QString header;
    QStringList in_find, at_the_end;
    QVERIFY(f.with_find([&] {
        header = f.in_find<QTreeWidget>("LV_Devices")->headerItem()->text(0);
        in_find = cut_off(f.find);
        // The dialog is measured twice, because the text at the end of the search differs from the
        // one shown while it runs.
        f.clock.t += 3s;
        f.find->tick();
        at_the_end = cut_off(f.find);
        f.find->reject();
    }));
    QCOMPARE(header, first_column);
    QCOMPARE(in_find, QStringList());
    QCOMPARE(at_the_end, QStringList());
}

void TestFindDevice::findsTheSimulatorsOfItsOwnNetwork()
{
    // Both steps need rights and tools that a plain machine may lack; the test is then skipped,
    // not failed.
    if (!enter_private_network())
        QSKIP("needs a private network namespace (root)");
    if (!add_private_lan())
        QSKIP("needs veth interfaces and the ip command");
    // The first simulator is given a name and keeps its default serial, the second the other way
    // round, so the expected rows below also show both defaults.
    GatewaySimProcess first({"--bind", "10.77.0.2", "--product-name", "Hall A"});
    GatewaySimProcess second({"--bind", "10.77.0.3", "--serial", "BEEF"});
    QVERIFY(first.ready() && second.ready());

    TempHome home;
    AppContext app;
    FakePorts fakes;
    SteadyClock clock;
    QtUdpEndpoint udp;
    QtNetworkInterfaces interfaces;
    // Clock, sockets and interfaces are the real ones; the remaining ports are fakes.
    Services services{fakes.view(clock, udp, interfaces), app};
    TFFindDevice find(services, nullptr);
    // Shortens the wait, which here passes in real time.
    find.search_wait = 1500ms;
    find.show();
    QVERIFY(find.searching());
    // Keeps the event loop running so that answers can come in, for up to 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(!find.searching(), 10000);
    auto* list = control<QTreeWidget>(&find, "LV_Devices");
    QStringList rows;
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        rows << list->topLevelItem(r)->text(0) + QLatin1Char('|') + list->topLevelItem(r)->text(1) + QLatin1Char('|')
                + list->topLevelItem(r)->text(2);
    // The two simulators may answer in either order, so the rows are sorted before comparing.
    rows.sort();
    QCOMPARE(rows,
        QStringList({"10.77.0.2|Hall A|0x00004821", "10.77.0.3|GX4821 EtherNet/IP / Serial - Converter|0x0000BEEF"}));
    QCOMPARE(control<QLabel>(&find, "L_Find_State")->text(),
        QStringLiteral("Devices that answered: 2. Enter or a double click takes the chosen address."));
    QVERIFY(!udp.is_open());

    // For the same reason the row is looked up by its address, not by its position.
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        if (list->topLevelItem(r)->text(0) == QLatin1String("10.77.0.3"))
            list->setCurrentItem(list->topLevelItem(r));
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(!find.isVisible());
    QCOMPARE(find.chosen_address(), std::string("10.77.0.3"));
}

QTEST_MAIN(TestFindDevice)
#include "tst_finddevice.moc"
