// Update Device window: address page, connection check, options page, Execute; and the main
// window's Update Device step that builds the image first.
#include "core/app/settings.h"
#include "core/update/bank_image.h"
#include "gui/app/UTrelmareFirmWare.h"
#include "gui/update/UBootTCP.h"
#include "platform/qt_process_launcher.h"
#include "support/controls.h"
#include "support/fake_ports.h"
#include "support/fake_prompt.h"
#include "support/gui_ports.h"
#include "support/temp_home.h"

#include <QCheckBox>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <csignal>

using namespace trelmar;
using namespace trelmar::testing;
using Reply = Pinger::Reply;

namespace {

// Each test drives the real windows through this fixture, while GuiPorts supplies fake neighbours
// such as the pinger, which answers from a script, and the prompt, which records boxes instead of
// showing them. The process launcher is the real Qt one, so the updater scripts written into the
// temporary home really run.
struct Fixture : GuiPorts<QtProcessLauncher>
{
    // Declared here, main is destroyed before the GuiPorts base, so the services it was given
    // outlive it. w is borrowed from main and is not deleted by the fixture.
    std::unique_ptr<TFTrelmareFirmWare> main;
    TFBootTCP* w = nullptr;

    explicit Fixture(const std::string& last_ip = "10.0.0.7")
    {
        // The settings file must be in the home before the main window is built on that folder;
        // written later, it would miss the start.
        home.write("Trelmar.xml",
            "<Conf_Settings><lastipadd><ipaddress>" + last_ip + "</ipaddress></lastipadd></Conf_Settings>");
        main = std::make_unique<TFTrelmareFirmWare>(services, home.path());
        main->create_windows();
        w = main->window<TFBootTCP>();
        // Bounds how long Execute waits for an updater script, so a script that hangs costs a test
        // ten seconds at most. The test of the limit itself lowers it to 300 ms.
        w->updater_limit = std::chrono::milliseconds(10000);
    }
    ~Fixture()
    {
        // A destructor body runs before members and base are destroyed, so the window is hidden
        // while main and the ports are still there.
        if (w)
            w->hide();
    }

    // Creation reports success as 0. Callers wrap this in QVERIFY, because the later paths under
    // PROJECTS/Plant depend on it.
    bool open_project() { return Create_New_Project(app.ws, "Plant") == 0; }

    // A stand-in updater that notes each start, with its argument count, beside itself.
    void install_updater(const std::string& body = "")
    {
        // The script finds its own folder through $0, so updater.log lands in the home whatever
        // the working directory is. It appends, so two runs leave two lines. The body comes after
        // the note, so a body that exits early has still been counted as started.
        const auto path = home / "Ethernet_Update";
        home.write("Ethernet_Update", "#!/bin/sh\necho \"started $#\" >> \"$(dirname \"$0\")/updater.log\"\n" + body);
        // Without the execute bit the system refuses to start the script;
        // executeReportsAMissingUpdater relies on just that.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }

    template <class T> T* get(const char* name) const { return control<T>(w, name); }
    // Boxes are numbered from 1 to 4, as in the object names E_IP1 to E_IP4.
    QLineEdit* box(int i) const { return get<QLineEdit>(("E_IP" + std::to_string(i)).c_str()); }
    QStringList boxes() const { return {box(1)->text(), box(2)->text(), box(3)->text(), box(4)->text()}; }
    void set_boxes(const QStringList& texts) const
    {
        // Lists count from 0 and boxes from 1, hence i + 1. The list must hold at least four
        // texts.
        for (int i = 0; i < 4; ++i)
            box(i + 1)->setText(texts[i]);
    }
    // isVisible() also needs the window itself to be shown, so this is false for a hidden window
    // whichever page it is on.
    bool on_address_page() const { return box(1)->isVisible() && !get<QPushButton>("Btn_Update")->isVisible(); }
    QString lping() const { return get<QLabel>("LPing")->text(); }
    // The verdict is also told by colour, which is read from the label's palette: grey while
    // checking, green for found, red for a failure.
    QColor lping_colour() const { return get<QLabel>("LPing")->palette().color(QPalette::WindowText); }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot named with _data supplies the rows for the
// test of the same name. Every test builds its own Fixture, so no settings, files or recorded
// boxes carry over and the order of the tests does not matter.
class TestBootTCP : public QObject
{
    Q_OBJECT
private slots:
    void createdWithTextsSizeAndAllOptionsTicked();
    void pingHasAPictureOfItsOwn();
    void openingFillsTheBoxesFromLastIP_data();
    void openingFillsTheBoxesFromLastIP();
    void dotMovesToTheNextBox();
    void checkVerdicts_data();
    void checkVerdicts();
    void checkShowsThatItIsRunning();
    void checkCanBeCancelledAndKeepsTheWindowAlive();
    void nextNeedsASuccessfulCheck();
    void nextStoresTheAddressAndReopeningNeedsANewCheck();
    void checkBoxesKeepTheirStateBetweenOpenings();
    void missingFilesAreNamedWithTheirFolder_data();
    void missingFilesAreNamedWithTheirFolder();
    void missingFirmwareNoticeFollowsTheFirmwareBox();
    void messagesAreInTheChosenLanguage();
    void executeWritesTheJobAndRunsTheUpdater();
    void executeWithNothingToWriteIsRefused_data();
    void executeWithNothingToWriteIsRefused();
    void executeTellsHowTheUpdaterEnded_data();
    void executeTellsHowTheUpdaterEnded();
    void missingFilesNoticeIsDecidedAgainOnActivationAndExecute();
    void executeReportsAMissingUpdater();
    void executeStopsWhenTheJobCannotBeWritten();
    void executeStopsWaitingAtTheLimit();
    void updateDeviceBuildsTheImageThenOpensTheWindow();
    void updateDeviceStopsWithoutAnImage_data();
    void updateDeviceStopsWithoutAnImage();
};

void TestBootTCP::createdWithTextsSizeAndAllOptionsTicked()
{
    // The window is not shown here, so texts, ticks, icons and geometry have to be in place once
    // create_windows() has run.
    Fixture f;
    QCOMPARE(f.w->windowTitle(), QStringLiteral("Update Firmware from Etherner (UDP)"));
    QCOMPARE(f.get<QLabel>("L_SW_Desc")->text(), QStringLiteral("Update Firmware from Etherner (UDP)"));
    QCOMPARE(f.get<QLabel>("L_SW_Code")->text(), QStringLiteral("PX4821"));
    QCOMPARE(f.get<QLabel>("L_Ping")->text(), QStringLiteral("Check the Connection the device"));
    QCOMPARE(f.get<QPushButton>("Btn_Ping")->text(), QStringLiteral("Ping"));
    QCOMPARE(f.get<QPushButton>("Btn_Cancel")->text(), QStringLiteral("Cancel"));
    QCOMPARE(f.get<QPushButton>("Btn_Next")->text(), QStringLiteral("Next"));
    QCOMPARE(f.get<QLabel>("L_Options")->text(), QStringLiteral("Update Device Options"));
    QCOMPARE(f.get<QPushButton>("Btn_Update")->text(), QStringLiteral("Execute update firmware"));
    const std::pair<const char*, const char*> boxes[] = {{"CB_Firmware", "Firmware"},
        {"CB_Read_Firm", "Read Firmware when finish"}, {"CB_Conf", "Configuration"},
        {"CB_Read_Conf", "Read Configuration when finish"}};
    for (const auto& [name, caption] : boxes) {
        QCOMPARE(f.get<QCheckBox>(name)->text(), QString::fromLatin1(caption));
        QVERIFY2(f.get<QCheckBox>(name)->isChecked(), name);
    }
    for (auto name : {"Btn_Ping", "Btn_Cancel", "Btn_Next", "Btn_Update"})
        QVERIFY2(!f.get<QPushButton>(name)->icon().isNull(), name);
    QCOMPARE(f.w->size(), QSize(350, 233));
    QCOMPARE(f.box(3)->geometry(), QRect(147, 97, 41, 21));
    QCOMPARE(f.get<QPushButton>("Btn_Next")->geometry(), QRect(134, 6, 110, 28));
    QCOMPARE(f.get<QPushButton>("Btn_Update")->geometry(), QRect(16, 6, 228, 28));
}

void TestBootTCP::pingHasAPictureOfItsOwn()
{
    Fixture f;
    // QIcon has no comparison, so both icons are drawn at the same size and their pixels compared.
    const QImage ping = f.get<QPushButton>("Btn_Ping")->icon().pixmap(24).toImage();
    QCOMPARE(ping, QIcon(QStringLiteral(":/icons/ping.png")).pixmap(24).toImage());
    // Guards against the button sharing the info picture, which the comparison above would not
    // notice if both resources held the same image.
    QVERIFY(ping != QIcon(QStringLiteral(":/icons/info.png")).pixmap(24).toImage());
}

void TestBootTCP::openingFillsTheBoxesFromLastIP_data()
{
    QTest::addColumn<QString>("last_ip");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("plain") << "10.0.0.7" << QStringList{"10", "0", "0", "7"};
    // Blanks around a part are trimmed, so " 10 " fills the first box with "10".
    QTest::newRow("blanks around parts") << " 10 . 0 . 0 . 7 " << QStringList{"10", "0", "0", "7"};
    // An address that does not parse is refused as a whole, and the boxes keep the 1, 2, 3, 4 the
    // test put there.
    QTest::newRow("three parts") << "10.0.0" << QStringList{"1", "2", "3", "4"};
    // 256 is above the largest octet, 255. The three good parts before it are not taken over
    // either.
    QTest::newRow("octet too big") << "10.0.0.256" << QStringList{"1", "2", "3", "4"};
    QTest::newRow("empty") << "" << QStringList{"1", "2", "3", "4"};
}

void TestBootTCP::openingFillsTheBoxesFromLastIP()
{
    QFETCH(QString, last_ip);
    QFETCH(QStringList, boxes);
    Fixture f;
    // Marker values, different from any address in the rows, tell boxes left alone from boxes
    // filled with the stored address.
    f.set_boxes({"1", "2", "3", "4"});
    // Changed after the window was created but before it is shown: the boxes are filled on
    // opening, not on creation.
    f.app.settings.Last_IP = last_ip.toStdString();
    f.w->show();
    QCOMPARE(f.boxes(), boxes);
    QVERIFY(f.on_address_page());
    QCOMPARE(f.get<QLabel>("L_IP_Address")->text(), QStringLiteral("Insert the IP Address of  GX4821"));
    QCOMPARE(f.lping(), QString());
}

void TestBootTCP::dotMovesToTheNextBox()
{
    Fixture f;
    f.w->show();
    // Keyboard focus exists only in an active window; without this wait focusWidget() could be
    // null or belong elsewhere.
    QVERIFY(QTest::qWaitForWindowActive(f.w));
    f.box(1)->clear();
    f.box(1)->setFocus();
    // Each key goes to whatever widget has the focus at that moment, so the dots steer the typing.
    // After "192" the dot is swallowed and moves the focus to box 2, where "168" replaces the "0"
    // filled in on opening.
    for (char c : std::string("192.168.0.5"))
        QTest::keyClick(QApplication::focusWidget(), c);
    QCOMPARE(f.boxes(), (QStringList{"192", "168", "0", "5"}));
    QCOMPARE(QApplication::focusWidget(), f.box(4));
    // The last box has no neighbour to move to, so there the dot is kept as ordinary text.
    QTest::keyClick(f.box(4), '.');
    QCOMPARE(f.box(4)->text(), QStringLiteral("5."));
}

void TestBootTCP::checkVerdicts_data()
{
    // replies are handed out first, one for each echo, and fallback answers every echo after them.
    // Both travel as int, so Reply needs no registration as a Qt metatype.
    QTest::addColumn<QList<int>>("replies");
    QTest::addColumn<int>("fallback");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("echoes");
    // One answer is not enough: the check sends a second echo before it says found. With one
    // silence in front, the next row needs 1 + 2 = 3 echoes.
    QTest::newRow("answers") << QList<int>{} << int(Reply::Answered) << "Device Found!" << true << 2;
    QTest::newRow("answers after a silence")
        << QList<int>{int(Reply::NoAnswer)} << int(Reply::Answered) << "Device Found!" << true << 3;
    // Each silent echo costs its 400 ms reply wait: given up once more than 10 s have passed.
    QTest::newRow("silent") << QList<int>{} << int(Reply::NoAnswer) << "Device Not Found!" << false << 26;
    // A single answer followed by silence still counts as not found, and only after the full time.
    QTest::newRow("answers once, then falls silent")
        << QList<int>{int(Reply::Answered)} << int(Reply::NoAnswer) << "Device Not Found!" << false << 26;
    // An address that cannot be resolved ends the check at the first echo; waiting longer could
    // not help.
    QTest::newRow("cannot resolve") << QList<int>{} << int(Reply::Unresolvable) << "Error!!! Check the Ip Address"
                                    << false << 1;
    // The first echo is answered, the second cannot be sent: the check stops there, with 2 echoes,
    // and the earlier answer does not count.
    QTest::newRow("cannot send") << QList<int>{int(Reply::Answered)} << int(Reply::SendFailed)
                                 << "Error!!! Check the Ip Address" << false << 2;
}

void TestBootTCP::checkVerdicts()
{
    QFETCH(QList<int>, replies);
    QFETCH(int, fallback);
    QFETCH(QString, text);
    QFETCH(bool, found);
    QFETCH(int, echoes);
    Fixture f;
    for (int r : replies)
        f.pinger.replies.push_back(Reply(r));
    f.pinger.fallback = Reply(fallback);
    f.w->show();
    f.set_boxes({"010", "0", "0", "7"});
    // The click returns only when the check has ended, so the verdict can be read on the next
    // line. The silent rows do not take ten real seconds, because the fake pinger moves a clock of
    // its own.
    QTest::mouseClick(f.get<QPushButton>("Btn_Ping"), Qt::LeftButton);
    QCOMPARE(f.lping(), text);
    QCOMPARE(f.lping_colour(), found ? QColor(0, 128, 0) : QColor(255, 0, 0));
    QCOMPARE(f.w->Esegui_Ping, found);
    QCOMPARE(int(f.pinger.addresses.size()), echoes);
    QCOMPARE(f.pinger.addresses.front(), std::string("010.0.0.7"));
    // Both buttons are disabled during a check and must come back after every verdict, or a failed
    // check could not be repeated.
    QVERIFY(f.get<QPushButton>("Btn_Ping")->isEnabled());
    QVERIFY(f.get<QPushButton>("Btn_Next")->isEnabled());
}

// A silent device takes ten seconds to give up: the result label counts them meanwhile.
void TestBootTCP::checkShowsThatItIsRunning()
{
    Fixture f;
    f.pinger.fallback = Reply::NoAnswer;
    f.w->show();
    QStringList seen;
    QTimer watcher;
    // The check blocks its caller but lets events through, so this timer can watch the label from
    // inside. A text is noted only when it differs from the last one, and check_running() keeps
    // the final verdict out of the list.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (f.w->check_running() && (seen.isEmpty() || seen.back() != f.lping()))
            seen << f.lping();
    });
    watcher.start(1);
    // Queued before the check starts, so it fires as soon as the check first lets events through,
    // while the count is still at 0 s.
    QTimer::singleShot(0, f.w, [&] {
        QVERIFY(f.w->check_running());
        QCOMPARE(f.lping(), QStringLiteral("Checking \u2026 0 s"));
        QCOMPARE(f.lping_colour(), QColor(128, 128, 128));
    });
    f.w->LbButton1Click();
    watcher.stop();
    // The watcher may miss some of the seconds, so not every count is demanded: five different
    // texts, the first one and the one for 9 s are enough.
    QVERIFY2(seen.size() >= 5, qPrintable(seen.join(QStringLiteral(", "))));
    QCOMPARE(seen.front(), QStringLiteral("Checking \u2026 0 s"));
    QVERIFY2(seen.contains(QStringLiteral("Checking \u2026 9 s")), qPrintable(seen.join(QStringLiteral(", "))));
    QCOMPARE(f.lping(), QStringLiteral("Device Not Found!"));
    QCOMPARE(f.lping_colour(), QColor(255, 0, 0));
}

void TestBootTCP::checkCanBeCancelledAndKeepsTheWindowAlive()
{
    Fixture f;
    f.pinger.fallback = Reply::NoAnswer;
    f.pinger.clock = nullptr; // a silent device, and time stands still: only Cancel ends the check
    f.w->show();
    // Each flag starts with the opposite of what is expected below. If the timer never fired, the
    // checks on them would fail instead of passing by accident.
    bool ping_enabled = true, next_enabled = true, running = false;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    // LbButton1Click() does not return before the check ends, so Cancel has to be pressed from a
    // timer that fires inside it. The states are only recorded here, because a failing QVERIFY
    // would leave just the lambda and not the test.
    QTimer::singleShot(300, f.w, [&] {
        running = f.w->check_running();
        ping_enabled = f.get<QPushButton>("Btn_Ping")->isEnabled();
        next_enabled = f.get<QPushButton>("Btn_Next")->isEnabled();
        QTest::mouseClick(f.get<QPushButton>("Btn_Cancel"), Qt::LeftButton);
    });
    QElapsedTimer timer;
    timer.start();
    f.w->LbButton1Click();
    // Cancel comes after 300 ms; the generous limit allows for a slow machine and still catches a
    // check that ignores it.
    QVERIFY(timer.elapsed() < 3000);
    QVERIFY(running);
    QVERIFY(!ping_enabled);
    QVERIFY(!next_enabled);
    // A 20 ms timer fires about 15 times in 300 ms. Asking for 5 leaves room for load, yet fails
    // if the window was frozen.
    QVERIFY(ticks >= 5); // events kept flowing during the check
    QVERIFY(!f.w->isVisible());
    QCOMPARE(f.w->result(), int(QDialog::Rejected));
    QVERIFY(!f.w->Esegui_Ping);
    // A cancelled check leaves no verdict behind, and the buttons are usable again for the next
    // opening.
    QCOMPARE(f.lping(), QString());
    QVERIFY(f.get<QPushButton>("Btn_Ping")->isEnabled());
}

void TestBootTCP::nextNeedsASuccessfulCheck()
{
    Fixture f;
    f.w->show();
    QTest::mouseClick(f.get<QPushButton>("Btn_Next"), Qt::LeftButton);
    QCOMPARE(f.prompt.errors(), std::vector<std::string>{"Device not found in network"});
    QVERIFY(f.on_address_page());

    // A check that ran and failed opens the options page no more than having run none does. The
    // prompt keeps its earlier boxes, so the second refusal makes the count 2.
    f.pinger.fallback = Reply::Unresolvable;
    f.w->LbButton1Click();
    f.w->LbButton2Click();
    QCOMPARE(f.prompt.errors().size(), size_t(2));
    QVERIFY(f.on_address_page());
    // The address is stored only when Next is accepted; a refused Next leaves the setting as it
    // was.
    QCOMPARE(f.app.settings.Last_IP, std::string("10.0.0.7"));
}

void TestBootTCP::nextStoresTheAddressAndReopeningNeedsANewCheck()
{
    Fixture f;
    f.pinger.fallback = Reply::Answered;
    f.w->show();
    f.w->LbButton1Click();
    // Edited after the check: the boxes as they are now are what counts.
    f.set_boxes({"192", "168", "000", "9"});
    QTest::mouseClick(f.get<QPushButton>("Btn_Next"), Qt::LeftButton);
    QVERIFY(f.prompt.errors().empty());
    QVERIFY(!f.on_address_page());
    QVERIFY(f.get<QCheckBox>("CB_Read_Conf")->isVisible());
    QVERIFY(!f.get<QPushButton>("Btn_Cancel")->isVisible());
    // Stored as typed, so "000" is not shortened to "0" and comes back the same in the boxes on
    // reopening.
    QCOMPARE(f.app.settings.Last_IP, std::string("192.168.000.9"));

    // Opening the window resets it to the address page and drops the successful check, so a device
    // found earlier does not let the user through again.
    f.w->hide();
    f.w->show();
    QVERIFY(f.on_address_page());
    QCOMPARE(f.boxes(), (QStringList{"192", "168", "000", "9"}));
    QVERIFY(!f.w->Esegui_Ping);
    f.w->LbButton2Click();
    QCOMPARE(f.prompt.errors(), std::vector<std::string>{"Device not found in network"});
}

void TestBootTCP::checkBoxesKeepTheirStateBetweenOpenings()
{
    Fixture f;
    f.w->show();
    // One firmware box and one configuration box are cleared and the other two left alone, so a
    // reset of all four in either direction would show up.
    f.get<QCheckBox>("CB_Read_Firm")->setChecked(false);
    f.get<QCheckBox>("CB_Conf")->setChecked(false);
    f.w->hide();
    f.w->show();
    QVERIFY(f.get<QCheckBox>("CB_Firmware")->isChecked());
    QVERIFY(!f.get<QCheckBox>("CB_Read_Firm")->isChecked());
    QVERIFY(!f.get<QCheckBox>("CB_Conf")->isChecked());
    QVERIFY(f.get<QCheckBox>("CB_Read_Conf")->isChecked());
}

void TestBootTCP::missingFilesAreNamedWithTheirFolder_data()
{
    QTest::addColumn<bool>("firmware_present");
    QTest::addColumn<bool>("updater_present");
    QTest::addColumn<bool>("firmware_ticked");
    // Two list entries describe one missing file, and an empty folder stands for the program
    // folder itself.
    QTest::addColumn<QStringList>("named"); // file, folder (relative to the program folder) pairs
    QTest::newRow("both present") << true << true << true << QStringList{};
    QTest::newRow("firmware missing") << false << true << true << QStringList{"Sim4821.sim", "MASTER"};
    // The firmware file is missed only when it is to be written, while the updater is needed for
    // any job.
    QTest::newRow("firmware missing, not to be written") << false << true << false << QStringList{};
    QTest::newRow("updater missing") << true << false << true << QStringList{"Ethernet_Update", ""};
    // With both missing the firmware comes first; the lines of the notice are compared in this
    // order.
    QTest::newRow("both missing") << false << false << true
                                  << QStringList{"Sim4821.sim", "MASTER", "Ethernet_Update", ""};
}

void TestBootTCP::missingFilesAreNamedWithTheirFolder()
{
    QFETCH(bool, firmware_present);
    QFETCH(bool, updater_present);
    QFETCH(bool, firmware_ticked);
    QFETCH(QStringList, named);
    Fixture f;
    QVERIFY(f.open_project());
    if (firmware_present)
        f.home.write("MASTER/Sim4821.sim", "firmware");
    if (updater_present)
        f.install_updater();
    f.get<QCheckBox>("CB_Firmware")->setChecked(firmware_ticked);
    f.w->show();

    // A notice in the window, not a box to dismiss on every opening; the window keeps its size.
    auto* notice = f.get<QLabel>("L_Missing_Files");
    // Opening must not raise a box; the notice is the only sign until it is clicked.
    QVERIFY(f.prompt.shown.empty());
    QCOMPARE(f.w->size(), QSize(350, 233));
    QCOMPARE(notice->isVisible(), !named.isEmpty());
    if (named.isEmpty())
        return;
    QCOMPARE(notice->text(), QStringLiteral("Missing files"));
    // It stands beside the buttons, covering nothing.
    for (const char* name : {"Btn_Cancel", "Btn_Next"})
        QVERIFY2(!notice->geometry().intersects(f.get<QWidget>(name)->geometry()), name);
    QVERIFY(f.w->rect().contains(QRect(notice->mapTo(f.w, QPoint(0, 0)), notice->size())));

    // The whole of it, one line a file, no empty line: in the tooltip, and in a box on a click.
    const QString details = notice->toolTip().remove(QChar(0x200B));
    // The tooltip text has its zero-width spaces (U+200B) taken out first, since the box shown on
    // a click has none and is compared with the same string.
    const QStringList lines = details.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), named.size() / 2);
    for (int i = 0; i < lines.size(); ++i) {
        // Entry 2i is the file and 2i + 1 its folder: for i = 1 in the last row that is
        // "Ethernet_Update" and "". Joining a path with "" leaves a trailing slash, which
        // cleanPath() below removes.
        const QString folder = QString::fromStdString((f.home / named[2 * i + 1].toStdString()).string());
        QVERIFY2(lines[i].contains(named[2 * i] + QStringLiteral(" not found")), qPrintable(lines[i]));
        QVERIFY2(lines[i].endsWith(QStringLiteral("expected in ") + QDir::cleanPath(folder)), qPrintable(lines[i]));
    }
    QTest::mouseClick(notice, Qt::LeftButton);
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    QCOMPARE(f.prompt.shown[0].kind, 'i');
    QCOMPARE(QString::fromStdString(f.prompt.shown[0].text), details);
}

void TestBootTCP::missingFirmwareNoticeFollowsTheFirmwareBox()
{
    Fixture f;
    QVERIFY(f.open_project());
    f.install_updater();
    f.pinger.fallback = Reply::Answered;
    f.w->show();
    auto* notice = f.get<QLabel>("L_Missing_Files");
    QVERIFY(notice->isVisible());
    f.w->LbButton1Click();
    f.w->LbButton2Click();
    // Still there on the options page, where Execute is.
    QVERIFY(f.get<QPushButton>("Btn_Update")->isVisible());
    QVERIFY(notice->isVisible());
    // Clicked near the left edge, on the tick mark, because the middle of a wide check box can lie
    // outside the part that reacts to the mouse.
    QTest::mouseClick(f.get<QCheckBox>("CB_Firmware"), Qt::LeftButton, {}, QPoint(5, 8));
    QVERIFY(!f.get<QCheckBox>("CB_Firmware")->isChecked());
    QVERIFY(!notice->isVisible());
    QCOMPARE(f.w->size(), QSize(350, 233));
    f.get<QCheckBox>("CB_Firmware")->setChecked(true);
    QVERIFY(notice->isVisible());
    QVERIFY(!notice->geometry().intersects(f.get<QWidget>("Btn_Update")->geometry()));

    // With the updater missing too, unticking leaves the updater's line alone.
    std::filesystem::remove(f.home / "Ethernet_Update");
    // Deleting a file does not update the notice by itself, but a change of the tick does. The box
    // is already ticked, and setting it to true again would change nothing, so it is cleared
    // first.
    f.get<QCheckBox>("CB_Firmware")->setChecked(false);
    f.get<QCheckBox>("CB_Firmware")->setChecked(true);
    // One line break means two lines, firmware and updater.
    QCOMPARE(notice->toolTip().count(QLatin1Char('\n')), 1);
    f.get<QCheckBox>("CB_Firmware")->setChecked(false);
    QVERIFY(notice->isVisible());
    QVERIFY2(!notice->toolTip().contains(QLatin1Char('\n')) && notice->toolTip().startsWith(QStringLiteral("Updater")),
        qPrintable(notice->toolTip()));
    QCOMPARE(f.w->size(), QSize(350, 233));
    f.get<QCheckBox>("CB_Firmware")->setChecked(true);
    // With the updater back, the firmware file is the only one still missing, so putting it in
    // place below must be enough to clear the notice.
    f.install_updater();

    // Put in place while the window was closed: the next opening no longer warns.
    f.w->hide();
    f.home.write("MASTER/Sim4821.sim", "firmware");
    f.w->show();
    QVERIFY(!notice->isVisible());
    QCOMPARE(f.w->size(), QSize(350, 233));
}

void TestBootTCP::messagesAreInTheChosenLanguage()
{
    Fixture f;
    QVERIFY(f.open_project());
    // copy_file() does not create folders, so LANGUAGE must already exist in the home.
    std::filesystem::copy_file(std::filesystem::path(TRELMAR_SOURCE_DIR) / "LANGUAGE/Deutsch.lng",
        f.home / "LANGUAGE/Deutsch.lng");
    // The language is changed after the windows were created, so the opening that follows has to
    // bring the new texts.
    f.app.use_language("Deutsch");
    f.w->show();
    QCOMPARE(f.get<QLabel>("L_Missing_Files")->text(), QStringLiteral("Fehlende Dateien"));
    const QString notice = f.get<QLabel>("L_Missing_Files")->toolTip().remove(QChar(0x200B));
    QCOMPARE(notice,
        QStringLiteral("Firmware-Datei Sim4821.sim nicht gefunden; sie wird in %1 erwartet\n"
                       "Aktualisierungsprogramm Ethernet_Update nicht gefunden; es wird in %2 erwartet")
            .arg(QString::fromStdString((f.home / "MASTER").string()), QString::fromStdString(f.home.path().string())));
    // Called directly, Execute needs neither the connection check nor Next. With both files
    // missing, the only error box is the one about the updater.
    f.w->LbButton4Click();
    QCOMPARE(f.prompt.errors(),
        std::vector<std::string>{"Aktualisierungsprogramm Ethernet_Update nicht gefunden; es wird in "
            + f.home.path().string() + " erwartet"});

    // The prompt collects every box shown, so it is emptied before each step that compares the
    // whole list.
    f.prompt.shown.clear();
    f.get<QCheckBox>("CB_Firmware")->setChecked(false);
    f.get<QCheckBox>("CB_Conf")->setChecked(false);
    f.w->LbButton4Click();
    QCOMPARE(f.prompt.errors(),
        std::vector<std::string>{"Nichts zu schreiben: Firmware, Konfiguration oder beides "
                                 "auswählen. Das Aktualisierungsprogramm wurde nicht gestartet."});

    f.prompt.shown.clear();
    f.get<QCheckBox>("CB_Conf")->setChecked(true);
    // The line "started 0" goes to updater.log, not to standard output, so "fertig" is all that
    // the captured log holds.
    f.install_updater("echo fertig\nexit 2\n");
    f.w->LbButton4Click();
    const std::string log = (f.home / "Ethernet_Update.log").string();
    QCOMPARE(f.prompt.errors(),
        std::vector<std::string>{"Ethernet_Update wurde mit dem Exit-Code 2 beendet: Das Update ist fehlgeschlagen, "
                                 "und das Gerät enthält möglicherweise nicht, was ausgewählt war.\n\n"
                                 "Letzte Zeilen von "
            + log + ":\nfertig"});
}

void TestBootTCP::executeWritesTheJobAndRunsTheUpdater()
{
    Fixture f;
    QVERIFY(f.open_project());
    f.install_updater();
    f.w->show();
    f.set_boxes({"10", "0", "0", "7"});
    // Unticked, the firmware must not be named in the job, while the configuration image bank.bin
    // still is.
    f.get<QCheckBox>("CB_Firmware")->setChecked(false);
    QTest::mouseClick(f.get<QPushButton>("Btn_Update"), Qt::LeftButton);
    QVERIFY(f.prompt.errors().empty());
    // The updater is started without arguments; what it has to do is passed in
    // Ethernet_Update.xml.
    QCOMPARE(f.home.read("updater.log"), std::string("started 0\n"));
    const std::string job = f.home.read("Ethernet_Update.xml");
    QVERIFY(job.find("<IP_Address_Dev>10.0.0.7</IP_Address_Dev>") != std::string::npos);
    QVERIFY(job.find("bank.bin") != std::string::npos);
    QVERIFY(job.find("Sim4821.sim") == std::string::npos);

    // Execute may run again.
    f.w->LbButton4Click();
    QCOMPARE(f.home.read("updater.log"), std::string("started 0\nstarted 0\n"));
}

void TestBootTCP::executeWithNothingToWriteIsRefused_data()
{
    QTest::addColumn<bool>("read_firmware");
    QTest::addColumn<bool>("read_config");
    QTest::newRow("nothing ticked") << false << false;
    // Reading back writes nothing to the device, so these two ticks alone are refused just like
    // none.
    QTest::newRow("only the read-backs") << true << true;
}

void TestBootTCP::executeWithNothingToWriteIsRefused()
{
    QFETCH(bool, read_firmware);
    QFETCH(bool, read_config);
    Fixture f;
    QVERIFY(f.open_project());
    f.install_updater();
    f.get<QCheckBox>("CB_Firmware")->setChecked(false);
    f.get<QCheckBox>("CB_Read_Firm")->setChecked(read_firmware);
    f.get<QCheckBox>("CB_Conf")->setChecked(false);
    f.get<QCheckBox>("CB_Read_Conf")->setChecked(read_config);
    f.pinger.fallback = Reply::Answered;
    f.w->show();
    f.w->LbButton1Click();
    f.w->LbButton2Click();
    QTest::mouseClick(f.get<QPushButton>("Btn_Update"), Qt::LeftButton);
    QCOMPARE(f.prompt.errors(),
        std::vector<std::string>{
            "Nothing to write: tick Firmware, Configuration or both. The updater was not started."});
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    // The refusal comes before anything is done: no updater was started and no job file was left
    // behind.
    QVERIFY(!std::filesystem::exists(f.home / "updater.log"));
    QVERIFY(!std::filesystem::exists(f.home / "Ethernet_Update.xml"));
    QVERIFY(f.get<QPushButton>("Btn_Update")->isVisible());

    // Ticking one is enough.
    f.get<QCheckBox>("CB_Conf")->setChecked(true);
    // The refusal is cleared so that errors() speaks only of the second run, whose success is
    // reported as an information box and not as an error.
    f.prompt.shown.clear();
    f.w->LbButton4Click();
    QCOMPARE(f.home.read("updater.log"), std::string("started 0\n"));
    QVERIFY(f.prompt.errors().empty());
}

void TestBootTCP::executeTellsHowTheUpdaterEnded_data()
{
    QTest::addColumn<QString>("body");
    // The kind of box follows from the exit code: 'i' for information at 0, 'e' for an error at
    // any other code tried here.
    QTest::addColumn<char>("kind");
    QTest::addColumn<QString>("first_line");
    QTest::addColumn<QStringList>("last_lines");
    QTest::newRow("ended with 0") << "echo connecting\necho 'writing 100%'\necho done\nexit 0\n"
                                  << 'i' << "Ethernet_Update ended with exit code 0: the update succeeded."
                                  << QStringList{"connecting", "writing 100%", "done"};
    // What the updater says on standard error reaches the box as well.
    QTest::newRow("ended with 3") << "echo connecting\necho 'error: device refused the image' >&2\nexit 3\n"
                                  << 'e'
                                  << "Ethernet_Update ended with exit code 3: the update failed, and the device "
                                     "may not hold what was ticked."
                                  << QStringList{"connecting", "error: device refused the image"};
}

// Run without a window of its own, the updater's outcome and its last words are shown in a box.
void TestBootTCP::executeTellsHowTheUpdaterEnded()
{
    QFETCH(QString, body);
    QFETCH(char, kind);
    QFETCH(QString, first_line);
    QFETCH(QStringList, last_lines);
    Fixture f;
    QVERIFY(f.open_project());
    f.install_updater(body.toStdString());
    f.w->show();
    f.w->LbButton4Click();
    const QString log = QString::fromStdString((f.home / "Ethernet_Update.log").string());
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    QCOMPARE(f.prompt.shown[0].kind, kind);
    // The box holds the outcome, an empty line, the heading with the log's path and then the
    // output. For the first row that makes 3 + 3 = 6 lines, compared one by one so that a missing
    // or extra line fails.
    const QStringList expected = QStringList{first_line, QString(), "Last lines of " + log + ":"} + last_lines;
    QCOMPARE(QString::fromStdString(f.prompt.shown[0].text).split(QLatin1Char('\n')), expected);
}

void TestBootTCP::missingFilesNoticeIsDecidedAgainOnActivationAndExecute()
{
    Fixture f;
    QVERIFY(f.open_project());
    f.pinger.fallback = Reply::Answered;
    f.w->show();
    QVERIFY(QTest::qWaitForWindowActive(f.w));
    auto* notice = f.get<QLabel>("L_Missing_Files");
    QVERIFY(notice->isVisible());

    // Put in place while another window was in front: back in this one, the notice is gone.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    f.install_updater();
    f.home.write("MASTER/Sim4821.sim", "firmware");
    f.w->activateWindow();
    // Waiting also processes the pending events, among them the activation on which the notice is
    // decided again.
    QVERIFY(QTest::qWaitForWindowActive(f.w));
    QVERIFY(!notice->isVisible());

    // Taken away while the window stayed in front: Execute finds out before the updater runs.
    f.w->LbButton1Click();
    f.w->LbButton2Click();
    std::filesystem::remove(f.home / "MASTER/Sim4821.sim");
    // Still hidden although the file is gone: the folder is not watched, and nothing has made the
    // window look again yet.
    QVERIFY(!notice->isVisible());
    QTest::mouseClick(f.get<QPushButton>("Btn_Update"), Qt::LeftButton);
    QVERIFY(notice->isVisible());
    QVERIFY2(notice->toolTip().startsWith(QStringLiteral("Firmware file Sim4821.sim not found")),
        qPrintable(notice->toolTip()));
}

void TestBootTCP::executeReportsAMissingUpdater()
{
    Fixture f;
    QVERIFY(f.open_project());
    f.w->LbButton4Click();
    QCOMPARE(f.prompt.errors(),
        std::vector<std::string>{"Updater Ethernet_Update not found; it is expected in " + f.home.path().string()});
    // The job is written before the updater is started, so it exists even though there was nothing
    // to start.
    QVERIFY(std::filesystem::exists(f.home / "Ethernet_Update.xml"));

    // There, but the system will not start it (not executable, even for root).
    f.prompt.shown.clear();
    f.home.write("Ethernet_Update", "#!/bin/sh\n");
    std::filesystem::permissions(f.home / "Ethernet_Update", std::filesystem::perms::owner_read);
    f.w->LbButton4Click();
    QCOMPARE(f.prompt.errors().size(), size_t(1));
    const std::string expected = "The updater " + (f.home / "Ethernet_Update").string() + " could not be started: ";
    // rfind() with position 0 can match only at the start, so this tests for a prefix. The
    // system's own wording after it varies, and the next line only asks that there is some.
    QVERIFY2(f.prompt.errors()[0].rfind(expected, 0) == 0, f.prompt.errors()[0].c_str());
    QVERIFY2(f.prompt.errors()[0].size() > expected.size(), "the system's reason is missing");
}

void TestBootTCP::executeStopsWhenTheJobCannotBeWritten()
{
    Fixture f;
    QVERIFY(f.open_project());
    f.install_updater();
    // A folder with the job file's name makes writing the file fail whoever runs the test, which
    // removing write permission would not do for root.
    std::filesystem::create_directory(f.home / "Ethernet_Update.xml");
    f.w->LbButton4Click();
    QCOMPARE(f.prompt.errors().size(), size_t(1));
    QVERIFY(f.prompt.errors()[0].find("Ethernet_Update.xml") != std::string::npos);
    // Without a written job the updater must not start, or it could work from an older one.
    QVERIFY(!std::filesystem::exists(f.home / "updater.log"));
}

void TestBootTCP::executeStopsWaitingAtTheLimit()
{
    Fixture f;
    QVERIFY(f.open_project());
    // The shell notes its process number, then exec replaces it with sleep under the same number,
    // so the file names the process that is really waiting. Nothing goes to standard output, which
    // is why the log is reported as empty.
    f.install_updater("echo $$ > \"$(dirname \"$0\")/updater.pid\"\nexec sleep 30\n");
    // The message speaks of whole seconds, and 300 ms appear there as 1 s, not as 0 s.
    f.w->updater_limit = std::chrono::milliseconds(300);
    QElapsedTimer timer;
    timer.start();
    f.w->LbButton4Click();
    QVERIFY(timer.elapsed() < 5000);
    const std::string log = (f.home / "Ethernet_Update.log").string();
    QCOMPARE(f.prompt.errors(),
        std::vector<std::string>{"Ethernet_Update is still running after 1 s. No longer waiting for it, so how the "
                                 "update ends is not known; it goes on writing into "
            + log + ".\n\n" + log + " is empty: the updater wrote nothing."});
    // The script runs alongside the test and may not have written its number yet, so the file is
    // polled and not read just once.
    QTRY_VERIFY(!f.home.read("updater.pid").empty());
    // Signal 0 sends nothing and only asks whether the process exists; the result 0 shows that it
    // was still running after the window stopped waiting.
    const int pid = std::stoi(f.home.read("updater.pid"));
    // Left running by the window; the test ends it.
    QCOMPARE(::kill(pid, 0), 0);
    ::kill(pid, SIGTERM);
}

void TestBootTCP::updateDeviceBuildsTheImageThenOpensTheWindow()
{
    Fixture f;
    QVERIFY(f.open_project());
    bool shown = false;
    // Update_Device() does not return while the window is open, so the look at it is queued
    // beforehand and runs inside that call. reject() closes the window and lets the call return.
    QTimer::singleShot(0, f.main.get(), [&] {
        shown = f.w->isVisible();
        f.w->reject();
    });
    f.main->Update_Device();
    QVERIFY(shown);
    QVERIFY(f.prompt.errors().empty());
    const std::string image = f.home.read("PROJECTS/Plant/bin/bank.bin");
    QCOMPARE(image.size(), size_t(2048));
    // 595 is 0x0253, as 2 * 256 + 83, and 0x53 is its low byte. The casts are needed because plain
    // char may be signed, which matters for bytes above 0x7F.
    QCOMPARE(static_cast<unsigned char>(image[2044]), static_cast<unsigned char>(0x53)); // defaults: 595
}

void TestBootTCP::updateDeviceStopsWithoutAnImage_data()
{
    QTest::addColumn<bool>("remove_bin");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("message");
    // The test removes the project's bin folder for this row, so there is no place to write the
    // image and the message names the file.
    QTest::newRow("image cannot be written") << true << QString() << "bank.bin";
    QTest::newRow("malformed document") << false << "<Par_Gen><EtherNetIP_IP1>10</Par_Gen>"
                                        << "ParGen.xml: line 1";
}

void TestBootTCP::updateDeviceStopsWithoutAnImage()
{
    QFETCH(bool, remove_bin);
    QFETCH(QString, document);
    QFETCH(QString, message);
    Fixture f;
    QVERIFY(f.open_project());
    if (remove_bin)
        std::filesystem::remove_all(f.home / "PROJECTS/Plant/bin");
    if (!document.isEmpty())
        f.home.write("PROJECTS/Plant/ParGen.xml", document.toStdString());
    bool shown = false;
    // If the window did open, reject() closes it, so the test fails on the flag below and does not
    // hang.
    QTimer::singleShot(0, f.main.get(), [&] {
        shown = f.w->isVisible();
        f.w->reject();
    });
    f.main->Update_Device();
    // Update_Device() may return without having processed events. This lets the queued timer run,
    // so that shown is really the result of looking at the window.
    QCoreApplication::processEvents();
    QVERIFY(!shown);
    QCOMPARE(f.prompt.errors().size(), size_t(1));
    QVERIFY(f.prompt.errors()[0].find(message.toStdString()) != std::string::npos);
    // A failed step leaves no image behind, not even a partial one that a later update could send.
    QVERIFY(!std::filesystem::exists(f.home / "PROJECTS/Plant/bin/bank.bin"));
}

// Supplies main() with a QApplication, which widgets need. The generated moc file is included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestBootTCP)
#include "tst_boottcp.moc"
