// Test Polls in the two Modbus master editors: the button, the run in the background with its
// progress and Cancel, the rows' marks and tooltips, the summary, and the serial port question.
#include "gui/tables/UModbus_TCP_Master_Set_Access.h"
#include "gui/tables/USetAccess.h"
#include "support/controls.h"
#include "support/modal_closer.h"
#include "support/table_windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <condition_variable>
#include <mutex>

using namespace trelmar;
using namespace trelmar::testing;

namespace {

using Reply = ModbusReply;

std::string tcp_row(const std::string& ip, const std::string& slave, const std::string& type,
    const std::string& address, const std::string& npoint)
{
    return R"(<row IP_Address=")" + ip + R"(" Port="502" Slave_ID=")" + slave + R"(" Type=")" + type + R"(" Address=")"
        + address + R"(" NPoint=")" + npoint
        + R"(" PollTime="100" MaxError="0" Position="0" Bit="0" Swap="N" Swap_Word="N" Mnemonic=""/>)";
}

// Rows differ just in their slave number; the rest asks for one holding register at address 3.
std::string serial_row(const std::string& slave)
{
    return R"(<row Slave_ID=")" + slave
        + R"(" Type="Holding Register" Address="3" NPoint="1" PollTime="100" MaxError="0" Position="0" Bit="0" Swap="N" Mnemonic=""/>)";
}

// Answers with the addresses themselves as values, so a test can tell what was asked: address 7
// and count 2 give 7 and 8. The first two arguments are ignored but needed, as the function is
// also handed to the fake master directly as a slave's handler.
Reply registers(int, int, int address, int count)
{
    Reply r{Reply::Status::answered, 0, {}, {}};
    for (int i = 0; i < count; ++i)
        r.values.push_back(static_cast<uint16_t>(address + i));
    return r;
}

// Reads a role of the row's first cell as text. A cell without that role gives an empty string, so
// an unmarked row compares equal to QString().
QString mark(TFRuleTableEditor* w, int t, int row, int role)
{
    return w->model(t)->index(row, 0).data(role).toString();
}

void click(QWidget* w, const char* button)
{
    QTest::mouseClick(control<QPushButton>(w, button), Qt::LeftButton);
}

} // namespace

// Each slot builds its own FamilyProject, so no fake slave, request or remembered port passes from
// one test to the next.
class TestPollTest : public QObject
{
    Q_OBJECT
private slots:
    void tcpRowsGetTheirOutcomesAndTheSummary();
    void cancelStopsTheRunAndTheWindowKeepsGoing();
    void serialTableAsksForItsPortOnceASession();
};

void TestPollTest::tcpRowsGetTheirOutcomesAndTheSummary()
{
    FamilyProject f;
    f.write("MB_TCP_Master.xml",
        "<EtherNetIP_to_Modbus_TCP_Master><Modbus_Read>" + tcp_row("127.0.0.1", "1", "Holding Register", "7", "2")
            + tcp_row("127.0.0.1", "1", "Input Register", "900", "1")
            + tcp_row("127.0.0.2", "1", "Coil Status", "0", "1") + tcp_row("127.0.0.3", "1", "Coil Status", "0", "1")
            + tcp_row("127.0.0.1", "1", "Coil Status", "0", "0") + "</Modbus_Read><Modbus_Write>"
            + "</Modbus_Write></EtherNetIP_to_Modbus_TCP_Master>");
    f.modbus.slaves["127.0.0.1:502"] = {FakeModbusMaster::Reach::open,
        [](int fn, int u, int a, int n) {
            // Exception code 2 becomes the tooltip "Exception 02: illegal data address" checked
            // below.
            return a == 900 ? Reply{Reply::Status::exception, 2, {}, {}} : registers(fn, u, a, n);
        }};
    f.modbus.slaves["127.0.0.2:502"] = {FakeModbusMaster::Reach::silent, {}};
    auto* w = f.open<TFModbus_TCP_Master_Set_Access>("TFModbus_TCP_Master_Set_Access");

    // After the existing buttons, as the panel places them.
    auto* button = control<QPushButton>(w, "Btn_TestPolls");
    // Six buttons stand before it at a pitch of 118 from a margin of 16, so x is 16 + 708 = 724.
    QCOMPARE(button->geometry(), QRect(16 + 6 * 118, 6, 110, 28));
    QCOMPARE(button->text(), QString("Test Polls"));
    QVERIFY(button->toolTip().contains("never written"));

    // The spy must exist before the click, or a quick run could finish unseen.
    QSignalSpy done(&w->polls(), &PollTest::finished);
    click(w, "Btn_TestPolls");
    QVERIFY(done.wait(10000));

    // Index 5 lies beyond the five rows written above, so it has no outcome and must read as empty
    // text.
    const QStringList kinds = {mark(w, 0, 0, RuleTableModel::MarkRole), mark(w, 0, 1, RuleTableModel::MarkRole),
        mark(w, 0, 2, RuleTableModel::MarkRole), mark(w, 0, 3, RuleTableModel::MarkRole),
        mark(w, 0, 4, RuleTableModel::MarkRole), mark(w, 0, 5, RuleTableModel::MarkRole)};
    QCOMPARE(kinds, (QStringList{"answered", "exception", "no-answer", "not-reached", "not-tested", ""}));
    QCOMPARE(mark(w, 0, 0, Qt::ToolTipRole), QString("Answered: 7 (0x0007), 8 (0x0008)"));
    QCOMPARE(mark(w, 0, 1, Qt::ToolTipRole), QString("Exception 02: illegal data address"));
    QCOMPARE(mark(w, 0, 2, Qt::ToolTipRole), QString("No answer within 1 s."));
    // Model rows count from 0 but messages count from 1: index 4 is reported as row 5.
    QCOMPARE(mark(w, 0, 4, Qt::ToolTipRole),
        QString("Not tested: Error row 5!! [Modbus Read] NPoint must be between 1 and 2000"));
    // Each outcome in a colour of its own, apart from the unmarked rows'.
    const auto colour = [&](int row) {
        return w->model(0)->index(row, 0).data(Qt::BackgroundRole).value<QBrush>().color();
    };
    QVERIFY(colour(0) != colour(1));
    QVERIFY(colour(1) != colour(2));
    QVERIFY(colour(2) != colour(4));
    QVERIFY(colour(0) != colour(5));
    QCOMPARE(control<QLabel>(w, "L_Poll_Summary")->text(),
        QString("1 answered, 1 exceptions, 1 no answer, 1 not reached, 1 not tested"));
    // Only reads went out.
    for (const auto& r : f.modbus.requests())
        QVERIFY(r.function >= 1 && r.function <= 4);

    // A row inserted takes the marks away: they no longer tell of the rows below it.
    w->grid(0)->go_to(0);
    // Index 1 held "exception" before the insertion, so an empty mark here shows that the old
    // marks were dropped and not merely shifted.
    click(w, "Btn_InsRow");
    QCOMPARE(mark(w, 0, 1, RuleTableModel::MarkRole), QString());
}

void TestPollTest::cancelStopsTheRunAndTheWindowKeepsGoing()
{
    FamilyProject f;
    std::string rows;
    // Five rows to five slave numbers behind one address, so a run that ignored Cancel would send
    // more than one request.
    for (int r = 0; r < 5; ++r)
        rows += tcp_row("127.0.0.1", std::to_string(r + 1), "Holding Register", "0", "1");
    f.write("MB_TCP_Master.xml",
        "<EtherNetIP_to_Modbus_TCP_Master><Modbus_Read>" + rows
            + "</Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus_TCP_Master>");
    // The first request waits for the test's word, so the run is certainly under way.
    std::mutex m;
    std::condition_variable cv;
    // Both flags are guarded by m. The handler sets asked to say that a request has arrived, and
    // the test sets go to let it answer.
    bool go = false, asked = false;
    f.modbus.slaves["127.0.0.1:502"] = {FakeModbusMaster::Reach::open, [&](int fn, int u, int a, int n) {
                                            std::unique_lock<std::mutex> hold(m);
                                            asked = true;
                                            cv.notify_all();
                                            // Waiting gives up m, so the test can take it to read
                                            // asked and to set go. Once go is true the predicate
                                            // lets later requests straight through.
                                            cv.wait(hold, [&] { return go; });
                                            return registers(fn, u, a, n);
                                        }};
    // Setting go under the lock keeps the wake-up from falling between the handler's check of go
    // and its sleep. Calling this twice does no harm.
    const auto release = [&] {
        {
            const std::lock_guard<std::mutex> hold(m);
            go = true;
        }
        cv.notify_all();
    };
    // A failing check must not leave the worker waiting when the window goes.
    const std::unique_ptr<void, std::function<void(void*)>> on_exit(&go, [&](void*) { release(); });
    auto* w = f.open<TFModbus_TCP_Master_Set_Access>("TFModbus_TCP_Master_Set_Access");
    QSignalSpy done(&w->polls(), &PollTest::finished);
    click(w, "Btn_TestPolls");
    auto* progress = w->findChild<QProgressDialog*>("PollProgress");
    QVERIFY(progress);
    QVERIFY(progress->isVisible());
    QCOMPARE(progress->labelText(), QString("Testing the polls \u2026 0 of 5 rows"));
    {
        // This blocks the window's own thread, so it can succeed only if the request is made on
        // another one. The predicate also covers a request that came before the wait began, and
        // the time limit turns a hang into a failure.
        std::unique_lock<std::mutex> hold(m);
        QVERIFY(cv.wait_for(hold, std::chrono::seconds(10), [&] { return asked; }));
    }
    // The window still handles its events while the request waits.
    QVERIFY(w->polls().running());
    QCoreApplication::processEvents();
    QVERIFY(!done.count());

    QVERIFY(progress->findChild<QPushButton*>());
    // Cancel has to come before release(): the other way round, the worker could move on to the
    // second row before it hears of the cancel.
    QTest::keyClick(progress, Qt::Key_Escape);
    release();
    QVERIFY(done.wait(10000));
    // The request already under way is completed and counted, and the four rows after it are not
    // sent. The summary leaves out outcomes with no rows.
    QCOMPARE(f.modbus.requests().size(), size_t(1));
    QCOMPARE(control<QLabel>(w, "L_Poll_Summary")->text(), QString("1 answered"));
}

void TestPollTest::serialTableAsksForItsPortOnceASession()
{
    FamilyProject f;
    // Together these stored choices must come out as the line "9600 7O1" in the port question.
    f.write("ParGen.xml",
        "<Par_Gen><Serial_BAUDRATE>3</Serial_BAUDRATE><Serial_PARITY>1</Serial_PARITY>"
        "<Serial_DATABITS>0</Serial_DATABITS></Par_Gen>");
    f.write("Set_Access.xml",
        "<EtherNetIP_to_Modbus><Modbus_Read>" + serial_row("4") + serial_row("5")
            + "</Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>");
    // A serial slave is keyed by its device. This one is not among the ports offered, so it has to
    // be typed.
    f.modbus.slaves["/dev/ttyUSB7"] = {FakeModbusMaster::Reach::open, registers};
    auto* w = f.open<TFSetAccess>("TFSetAccess");
    // Four buttons stand before it here, so x is 16 + 472 = 488.
    QCOMPARE(control<QPushButton>(w, "Btn_TestPolls")->geometry(), QRect(16 + 4 * 118, 6, 110, 28));

    QStringList offered;
    QString line_before, line_after;
    // Prepared before the click because the question is modal and has to be answered from inside
    // this callback. Its results are kept in locals and compared after the run.
    const auto asked = when_modal(
        [&](QWidget* box) {
            auto* ports = control<QComboBox>(box, "CB_Serial_Port");
            for (int i = 0; i < ports->count(); ++i)
                offered << ports->itemText(i);
            line_before = control<QLabel>(box, "L_Serial_Line")->text();
            // Selecting first makes the typed name replace the suggested port instead of being
            // added to it.
            ports->lineEdit()->selectAll();
            QTest::keyClicks(ports->lineEdit(), "/dev/ttyUSB7");
            auto* two = control<QCheckBox>(box, "CB_Two_Stop_Bits");
            two->setFocus();
            // Space toggles the focused box, and the line shown must follow at once, from 7O1 to
            // 7O2.
            QTest::keyClick(two, Qt::Key_Space);
            line_after = control<QLabel>(box, "L_Serial_Line")->text();
            QTest::keyClick(ports->lineEdit(), Qt::Key_Return);
        },
        w);
    QSignalSpy done(&w->polls(), &PollTest::finished);
    click(w, "Btn_TestPolls");
    QVERIFY(*asked);
    QVERIFY(done.wait(10000));
    QCOMPARE(offered, (QStringList{"/dev/ttyUSB0", "/dev/ttyS0"}));
    QCOMPARE(line_before, QString("9600 7O1"));
    QCOMPARE(line_after, QString("9600 7O2"));
    QCOMPARE(control<QLabel>(w, "L_Poll_Summary")->text(), QString("2 answered"));
    // Both rows share a single opening of the line, made with the device and stop bits chosen in
    // the question.
    QCOMPARE(f.modbus.lines_opened.size(), size_t(1));
    QCOMPARE(f.modbus.lines_opened[0].device, std::string("/dev/ttyUSB7"));
    QCOMPARE(f.modbus.lines_opened[0].stop_bits, 2);
    QCOMPARE(f.modbus.lines_opened[0].parity, 'O');

    // The second time the session's choice is used without a question: one that came would be
    // turned down, and the run would not start.
    QObject guard;
    bool asked_again = false;
    // The guard owns the timer, so it stops when the function is left, even by a failed check; its
    // callback writes to a local.
    auto* watch = new QTimer(&guard);
    connect(watch, &QTimer::timeout, [&] {
        // The name is checked so that some other modal window is left alone. Rejecting the box
        // keeps an unexpected question from hanging the test.
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            box && box->objectName() == "Test_Polls_Port") {
            asked_again = true;
            box->reject();
        }
    });
    watch->start(10);
    click(w, "Btn_TestPolls");
    // The spy still holds the first run's signal, but wait() looks for a new one.
    QVERIFY(done.wait(10000));
    QVERIFY(!asked_again);
    // The line is opened afresh for the second run, with the device remembered from the first.
    QCOMPARE(f.modbus.lines_opened.size(), size_t(2));
    QCOMPARE(f.modbus.lines_opened[1].device, std::string("/dev/ttyUSB7"));

    // The next showing starts without the last run's marks and summary.
    w->hide();
    // Showing the window again is what must clear the marks and the summary, without a new run or
    // a change to the rows.
    w->show();
    QCoreApplication::processEvents();
    QCOMPARE(mark(w, 0, 0, RuleTableModel::MarkRole), QString());
    QCOMPARE(control<QLabel>(w, "L_Poll_Summary")->text(), QString());
}

QTEST_MAIN(TestPollTest)
#include "tst_poll_test.moc"
