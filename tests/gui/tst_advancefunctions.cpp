// Advanced Functions window: its texts, the opening steps, the seven requests, the answers it
// takes and those it does not, the notice when none comes, host names, a port in use, the poll
// numbers and the project's polls, the repeated read; then the window against the gateway
// simulator, and the Options window's button that opens it.
#include "core/app/workspace.h"
#include "gui/app/UTrelmareFirmWare.h"
#include "gui/lang/USoftOptions.h"
#include "gui/service/UAdvanceFunctions.h"
#include "platform/qt_udp_endpoint.h"
#include "support/controls.h"
#include "support/fake_ports.h"
#include "support/fake_prompt.h"
#include "support/gateway_sim_process.h"
#include "support/gui_ports.h"
#include "support/modal_closer.h"
#include "support/private_network.h"
#include "support/temp_home.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace trelmar;
using namespace trelmar::testing;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Polls are numbered through the reads first and then the writes, so this table gives poll 1
// (read, slave 1), poll 2 (read, slave 2) and poll 3 (write, slave 1). The second row lacks
// Address and Mnemonic on purpose: their fields must come out empty in the description.
const char* const kTable = "<EtherNetIP_to_Modbus><Modbus_Read>"
                           "<row Slave_ID=\"1\" Type=\"Holding Register\" Address=\"0\" NPoint=\"2\" Mnemonic=\"T1\"/>"
                           "<row Slave_ID=\"2\" Type=\"Coil Status\" NPoint=\"8\"/>"
                           "</Modbus_Read><Modbus_Write>"
                           "<row Slave_ID=\"1\" Type=\"Holding Register\" Address=\"10\" NPoint=\"1\" Mnemonic=\"W\"/>"
                           "</Modbus_Write></EtherNetIP_to_Modbus>";

struct Fixture : GuiPorts<>
{
    std::unique_ptr<TFTrelmareFirmWare> main;
    TFAdvanceFunctions* w = nullptr;

    // udp_override: the real port for the simulator's tests; the stand-in otherwise.
    explicit Fixture(UdpEndpoint* udp_override = nullptr,
        TFTrelmareFirmWare::Layout layout = TFTrelmareFirmWare::Layout::product)
        : real(udp_override ? std::make_unique<Services>(Services{view(*udp_override), app}) : nullptr)
    {
        // The services are chosen before this line because the main window takes them at
        // construction. The window under test exists only after create_windows, so the lookup has
        // to follow it.
        main = std::make_unique<TFTrelmareFirmWare>(real ? *real : services, home.path(), layout);
        main->create_windows();
        // The pointer is borrowed from the main window and is not deleted here. A null one ends
        // the program through qFatal, because a QVERIFY in a helper would merely leave the helper
        // and let the test run on with it.
        w = main->window<TFAdvanceFunctions>();
        if (!w)
            qFatal("the program builds no TFAdvanceFunctions");
    }
    ~Fixture()
    {
        // Hiding the window closes its UDP port. It is done in the destructor's body, while the
        // members and the ports of the base are still there; they are destroyed after the body has
        // run.
        if (w)
            w->hide();
    }

    void open_project()
    {
        if (Create_New_Project(app.ws, "Plant") != 0)
            qFatal("cannot create the project");
    }
    // Shown and active, as the window a user works in: its keys reach it.
    void show_active() const
    {
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            qFatal("the Advanced Functions window does not become active");
    }
    template <class T = QWidget> T* get(const char* name) const { return control<T>(w, name); }
    void click(const char* button) const { QTest::mouseClick(get<QWidget>(button), Qt::LeftButton); }
    void show_page(int page) const
    {
        // Clicks the middle of the tab as a user would, instead of setting the index. Pages count
        // from 0: the status grid ACG is on 0, the error grid ACG2 on 1, and pages 2 and 3 have no
        // grid.
        QTabBar* bar = get<QTabWidget>("PageControl1")->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    }
    int rows(const char* grid) const { return get<QTableView>(grid)->model()->rowCount(); }
    // Time passes on the stand-in clock; the window's timers hear of it only when they go off.
    void elapse(std::chrono::milliseconds t) { clock.t += t; }
    // The timer goes off, as the real one would at the time it was armed for; false when it is
    // not running.
    [[nodiscard]] bool fire(const char* timer) const
    {
        // An idle timer is reported instead of fired, so a test can also prove that a wait was
        // called off. The result has to be looked at, hence nodiscard.
        auto* t = get<QTimer>(timer);
        if (!t->isActive())
            return false;
        // timeout is a private signal of QTimer and cannot be emitted from outside, so it is
        // invoked by name. The connected code runs at once, but the timer is neither stopped nor
        // armed again by this; what armed_for says afterwards is the window's own doing.
        QMetaObject::invokeMethod(t, "timeout");
        return true;
    }
    // What the timer was armed for, in milliseconds; -1 when it is not running.
    int armed_for(const char* timer) const
    {
        auto* t = get<QTimer>(timer);
        return t->isActive() ? t->interval() : -1;
    }
    size_t sent_count(std::uint8_t code) const
    {
        // Compares the first byte, which is the request's code, and tests for an empty datagram
        // before looking at it. Requests to any address count, unlike in last_sent.
        return static_cast<size_t>(std::count_if(udp.sent.begin(), udp.sent.end(),
            [code](const FakeUdpEndpoint::Sent& s) { return !s.bytes.empty() && s.bytes[0] == code; }));
    }
    QString cell(const char* grid, int poll, int column) const
    {
        // Polls count from 1 and model rows from 0, hence the minus one. ACG has the columns N,
        // read status, write status and description; ACG2 has N, read errors and description. An
        // index outside the model gives an empty string, the same as an empty cell, so a
        // comparison with QString() does not prove that the row exists.
        const auto* model = get<QTableView>(grid)->model();
        return model->index(poll - 1, column).data().toString();
    }
    QString label(const char* name) const { return get<QLabel>(name)->text(); }
    // The last datagram the window sent, to port 10000 of the address given.
    Bytes last_sent(const std::string& address = "192.168.0.5") const
    {
        // A wrong address or port gives no bytes, as does having sent nothing. A comparison with
        // the expected request therefore checks the destination as well as the content.
        if (udp.sent.empty() || udp.sent.back().address != address || udp.sent.back().port != 10000)
            return {};
        return udp.sent.back().bytes;
    }
    void answer(const Bytes& bytes, const std::string& from = "192.168.0.5") { udp.arrive({from, bytes, 10000}); }

private:
    std::unique_ptr<Services> real;
};

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the slot
// named without that ending, which then runs once per row. Each test builds a Fixture of its own,
// so no answer, clock time or project carries over from one to the next.
class TestAdvanceFunctions : public QObject
{
    Q_OBJECT
private slots:
    void textsFromTheLanguageTableAtCreationOnly();
    void theSwitchesSitInARowOfTheirOwnBelowExit();
    void everyRowShowsItsPollNumberAndWholeDescription();
    void theProjectsPollsAlone();
    void everyButtonHasAnIconAndAHint();
    void ctrlCCopiesTheSelectedCellsOfTheGridInView();
    void findLeavesMatchingPollsInViewAndEscapeClosesIt();
    void theGridsTakeTheRoomAndTheUsersSizeIsRemembered();
    void theRepeatedReadFollowsThePageAndTheClock();
    void aRepeatThatFailsStopsTheRepeating();
    void openingTakesAddressAndDescriptionsAndOpensThePort();
    void everyButtonSendsItsRequest();
    void slaveAndPollOutOfRangeAreRefused_data();
    void slaveAndPollOutOfRangeAreRefused();
    void answersOfTheAwaitedKindFromTheDeviceOnly();
    void copyAndEditedWriteStatusGoIntoB1();
    void editsAndCopyAreUndoneAndRedoneStepByStep();
    void aReadWithoutAnswerIsNoticed();
    void whatFollowsAReadDecidesTheNotice_data();
    void whatFollowsAReadDecidesTheNotice();
    void hostNamesAreLookedUpWithoutHoldingTheWindow();
    void aPortInUseIsNamedAndTheWindowStaysUsable();
    void answersOutliveTheWindowsClosing();
    void againstTheSimulator();
    void aPortAnotherOfOurProgramsHoldsIsNamed();
    void theOptionsTabOpensIt();
};

void TestAdvanceFunctions::textsFromTheLanguageTableAtCreationOnly()
{
    Fixture f;
    QCOMPARE(f.w->windowTitle(), QStringLiteral("Advance Functions"));
    // Controls come with the first showing, in the language of the window's creation.
    QVERIFY(!f.w->built());
    // The table changes after the window was created but before its controls are first asked for.
    // The caption still comes out in the old language, so the controls must use texts taken at the
    // window's creation and not look them up when they are built.
    f.app.lang.set(1207, "Leggi stato");
    QCOMPARE(f.get<QPushButton>("Btn_Read_Status")->text(), QStringLiteral("Read Status"));
    auto* pages = f.get<QTabWidget>("PageControl1");
    QCOMPARE(pages->count(), 4);
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(pages->tabText(0), QStringLiteral("Enable/Disable Modbus Polls (B0/B1)"));
    QCOMPARE(pages->tabText(3), QStringLiteral("Other Commands (B5/B6)"));
    f.w->show();
    auto* acg = f.get<QTableView>("ACG")->model();
    QCOMPARE(acg->rowCount(), 1024);
    QCOMPARE(acg->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Read Status"));
    QCOMPARE(acg->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Description"));
    QCOMPARE(f.get<QTableView>("ACG")->columnWidth(3), 390);
    QCOMPARE(f.get<QTableView>("ACG2")->model()->headerData(1, Qt::Horizontal).toString(),
        QStringLiteral("Read Errors"));
    QCOMPARE(f.label("L_Status_TransparenMode"), QStringLiteral("--"));
    QCOMPARE(f.get<QLineEdit>("E_B5_IDSlave")->text(), QStringLiteral("1"));
    QCOMPARE(f.get<QLineEdit>("E_B6_NumPoll")->text(), QStringLiteral("1"));
    // Entry 0, the one chosen at first, stands for Enable and entry 1 for Disable in all three
    // lists. The request tests count on this order when they set an index.
    for (const char* list : {"CB_WS_TransparentMode", "CB_B5_EnableDisable", "CB_B6_EnableDisable"}) {
        QCOMPARE(f.get<QComboBox>(list)->count(), 2);
        QCOMPARE(f.get<QComboBox>(list)->currentIndex(), 0);
        QCOMPARE(f.get<QComboBox>(list)->itemText(1), QStringLiteral("Disable"));
    }

    // The main window's language change passes this window by.
    f.app.lang.set(1200, "Funzioni avanzate");
    // Text 1200 is changed first, so a window that followed the main window's change would now
    // show the new title.
    f.main->Change_Language();
    QCOMPARE(f.w->windowTitle(), QStringLiteral("Advance Functions"));
    QCOMPARE(f.get<QPushButton>("Btn_Read_Status")->text(), QStringLiteral("Read Status"));
}

void TestAdvanceFunctions::theSwitchesSitInARowOfTheirOwnBelowExit()
{
    Fixture f;
    f.w->show();
    // The window grows by that row; everything above it stays where it was.
    QCOMPARE(f.w->size(), QSize(635, 495));
    const struct
    {
        const char* control;
        QRect where;
    } places[] = {
        {"E_IP_Address", {130, 77, 180, 21}},
        {"PageControl1", {8, 106, 619, 310}},
        {"Btn_Exit", {16, 431, 110, 28}},
        {"Btn_Read_Status", {4, 248, 130, 28}},
        {"Btn_Copy", {280, 248, 130, 28}},
        {"ACG", {4, 4, 605, 236}},
    };
    // Geometry is relative to a control's parent. The first three rows are therefore measured in
    // the window, while the buttons and the grid of the first page are measured within that page.
    for (const auto& p : places)
        QCOMPARE(f.get(p.control)->geometry(), p.where);
    const int widths[] = {40, 85, 85, 390};
    for (int c = 0; c < 4; ++c)
        QCOMPARE(f.get<QTableView>("ACG")->columnWidth(c), widths[c]);
    QCOMPARE(f.get<QTableView>("ACG2")->columnWidth(2), 475);

    QCOMPARE(f.get<QCheckBox>("CB_Project_Polls")->text(), QStringLiteral("Only the project's polls"));
    QCOMPARE(f.get<QCheckBox>("CB_Auto_Refresh")->text(), QStringLiteral("Repeat every"));
    QCOMPARE(f.get<QSpinBox>("SE_Refresh_Seconds")->value(), 2);
    QCOMPARE(f.label("L_Refresh_Unit"), QStringLiteral("s"));
    QVERIFY(f.get<QCheckBox>("CB_Auto_Refresh")->toolTip().startsWith(QStringLiteral("While the window is open")));
    // Holds the right edge of the control before. The names are listed from left to right, so each
    // left edge must lie beyond it, which rules out overlaps; the vertical check keeps them in the
    // 30 pixels from 465 to 494.
    int right = 0;
    for (const char* name : {"CB_Project_Polls", "CB_Auto_Refresh", "SE_Refresh_Seconds", "L_Refresh_Unit"}) {
        const QRect r = f.get(name)->geometry();
        QVERIFY2(r.top() >= 465 && r.bottom() < 495, name);
        QVERIFY2(r.left() > right, name);
        right = r.right();
    }
}

void TestAdvanceFunctions::everyRowShowsItsPollNumberAndWholeDescription()
{
    Fixture f;
    f.open_project();
    f.home.write("PROJECTS/Plant/Set_Access.xml", kTable);
    f.w->show();
    for (const char* grid : {"ACG", "ACG2"}) {
        auto* view = f.get<QTableView>(grid);
        QVERIFY(!view->verticalHeader()->isHidden());
        const auto* model = view->model();
        const struct
        {
            int row;
            int shown;
        } numbers[] = {{0, 1}, {1, 2}, {9, 10}, {1023, 1024}};
        for (const auto& n : numbers)
            QCOMPARE(model->headerData(n.row, Qt::Vertical).toInt(), n.shown);
        // The description is the last column in both grids, but its number differs: 3 in ACG and 2
        // in ACG2.
        const int description = model->columnCount() - 1;
        // Row 2 is poll 3, the table's single write, which comes after both reads.
        QCOMPARE(model->index(2, description).data(Qt::ToolTipRole).toString(),
            QStringLiteral("Write; Slave ID = 1; Type = Holding Register; Address = 10; NPoint = 1; Mnemonic = W; "));
        // isNull asks for no tooltip value at all, which is stricter than an empty text. It holds
        // for a poll the table does not describe and for a column other than the description.
        QVERIFY(model->index(3, description).data(Qt::ToolTipRole).isNull());
        QVERIFY(model->index(0, 1).data(Qt::ToolTipRole).isNull());
    }
    // The number is shown by the row header alone; the N column stays empty.
    QCOMPARE(f.cell("ACG", 5, 0), QString());
}

void TestAdvanceFunctions::theProjectsPollsAlone()
{
    Fixture f;
    f.w->show();
    auto* only = f.get<QCheckBox>("CB_Project_Polls");
    // Without the project's table there is nothing to show alone.
    QVERIFY(!only->isEnabled());
    // A mouse click on a disabled check box does nothing, so the box stays off and the grid keeps
    // its 1024 rows.
    f.click("CB_Project_Polls");
    QVERIFY(!only->isChecked());
    QCOMPARE(f.rows("ACG"), 1024);
    f.w->hide();

    f.open_project();
    f.home.write("PROJECTS/Plant/Set_Access.xml", kTable);
    f.w->show();
    QVERIFY(only->isEnabled());
    f.click("CB_Project_Polls");
    QVERIFY(only->isChecked());
    // The switch shortens the model itself to the table's three polls. The find line works
    // differently: it hides rows in the view and leaves the row count as it is.
    QCOMPARE(f.rows("ACG"), 3);
    QCOMPARE(f.rows("ACG2"), 3);
    QCOMPARE(f.get<QTableView>("ACG")->model()->headerData(2, Qt::Vertical).toInt(), 3);

    // The rows left out still take what answers bring, and Write Status still sends them all.
    f.click("Btn_Read_Status");
    // The answer carries one bit per poll after the code, lowest bit first, and a set bit means
    // disabled. Byte 2 with bit 0 set is poll 9 (8 + 0 + 1), which lies outside the three rows in
    // view.
    f.answer({0xB0, 0x00, 0x01});
    f.click("Btn_Copy");
    f.click("Btn_Write_Status");
    // A B1 request is 130 bytes long: the code, 128 bytes with a bit for each of the 1024 polls,
    // and one more byte that stays 0. Poll 9 lands in byte 1 + (9 - 1) / 8 = 2, at bit 0, so the
    // copied status of a row left out is sent as well.
    Bytes expected(130, 0);
    expected[0] = 0xB1;
    expected[2] = 0x01;
    QCOMPARE(f.last_sent(), expected);

    // Space on the focused switch shows every poll again.
    only->setFocus();
    QTest::keyClick(only, Qt::Key_Space);
    QVERIFY(!only->isChecked());
    QCOMPARE(f.rows("ACG"), 1024);
    QCOMPARE(f.cell("ACG", 9, 1), QStringLiteral("Disable"));
    QCOMPARE(f.cell("ACG", 9, 2), QStringLiteral("Disable"));

    // Kept from one opening to the next while the table has polls; without them, given up.
    f.click("CB_Project_Polls");
    f.w->hide();
    f.w->show();
    QVERIFY(only->isChecked());
    QCOMPARE(f.rows("ACG"), 3);
    f.w->hide();
    // A table without polls takes away what the switch needs, so the opening must both turn it off
    // and disable it. Left on, it would show empty grids.
    f.home.write("PROJECTS/Plant/Set_Access.xml", "<EtherNetIP_to_Modbus/>");
    f.w->show();
    QVERIFY(!only->isChecked());
    QVERIFY(!only->isEnabled());
    QCOMPARE(f.rows("ACG2"), 1024);
}

namespace {

// Clicks the cell, then with Shift and the arrows stretches the selection over rows more rows
// and columns more columns, as a user selects.
void select_cells(QTableView* grid, int row, int column, int rows, int columns)
{
    // Rows and columns are counts beyond the starting cell, so 2 and 1 select three rows by two
    // columns. The scrolling comes first, because a click at the position of a row out of view
    // would miss it.
    const QModelIndex start = grid->model()->index(row, column);
    grid->scrollTo(start);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(start).center());
    // The Down key passes over hidden rows. With a find in force, one step may therefore cross
    // several polls.
    for (int i = 0; i < rows; ++i)
        QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    for (int i = 0; i < columns; ++i)
        QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
}

// The rows of the grid in view, from 0.
std::vector<int> shown_rows(const QTableView* grid)
{
    // Goes by what the view hides and not by the model, whose row count a find leaves unchanged.
    std::vector<int> rows;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (!grid->isRowHidden(r))
            rows.push_back(r);
    return rows;
}

} // namespace

void TestAdvanceFunctions::everyButtonHasAnIconAndAHint()
{
    Fixture f;
    f.w->show();
    const struct
    {
        const char* button;
        const char* hint;
    } buttons[] = {
        {"Btn_Read_Status", "Asks the gateway which polls are enabled."},
        {"Btn_Write_Status", "Sends the Write Status column to the gateway."},
        {"Btn_Copy", "Puts each poll's read status into its write status; nothing is sent."},
        {"Btn_Read_Errors", "Asks the gateway for each poll's error counter."},
        {"Btn_Read_Status_Transparent_Mode", "Asks the gateway whether its transparent mode is on."},
        {"Btn_Write_Status_Transparent_Mode", "Switches the gateway's transparent mode as chosen in the list."},
        {"Btn_B5_Write", "Enables or disables every poll of this slave."},
        {"Btn_B6_Write", "Enables or disables this one poll."},
        {"Btn_Exit", "Closes the window (Esc)."},
    };
    for (const auto& b : buttons) {
        auto* button = f.get<QPushButton>(b.button);
        QVERIFY2(!button->icon().isNull(), b.button);
        // An icon made from a picture that cannot be loaded is not null by itself; asking for its
        // pixmap shows whether there is anything to draw.
        QVERIFY2(!button->icon().pixmap(16, 16).isNull(), b.button);
        QCOMPARE(button->toolTip(), QString::fromUtf8(b.hint));
        // The caption stays as it was.
        QVERIFY2(!button->text().isEmpty(), b.button);
    }
    QCOMPARE(f.get<QPushButton>("Btn_Read_Status")->text(), QStringLiteral("Read Status"));
}

void TestAdvanceFunctions::ctrlCCopiesTheSelectedCellsOfTheGridInView()
{
    Fixture f;
    f.show_active();
    f.click("Btn_Read_Status");
    // 0x05 has bits 0 and 2 set: polls 1 and 3 are disabled, and polls 2 and 4 to 8 enabled.
    f.answer({0xB0, 0x05});
    auto* acg = f.get<QTableView>("ACG");
    // Takes polls 1 to 3 in the read and write columns. The copy puts a tab between cells and ends
    // every row, the last one too, with CR LF. The write column is still Enable throughout, as
    // nothing has been copied or edited.
    select_cells(acg, 0, 1, 2, 1);
    QTest::keyClick(acg, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
        QStringLiteral("Disable\tEnable\r\nEnable\tEnable\r\nDisable\tEnable\r\n"));

    // The current cell alone when nothing is selected; the empty N column as an empty field.
    acg->selectionModel()->clearSelection();
    // The stretching left the current cell at row 2, column 2, the write status of poll 3. That is
    // why the text is Enable although the poll's read status is Disable.
    QTest::keyClick(acg, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Enable\r\n"));
    select_cells(acg, 3, 0, 0, 1);
    QTest::keyClick(acg, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("\tEnable\r\n"));

    f.show_page(1);
    f.click("Btn_Read_Errors");
    // Each error counter takes four bytes, lowest first. The first four give 1 for poll 1; 01 00
    // 00 80 gives 0x80000001 = 2147483649 for poll 2, a value that would turn negative if it were
    // read as a signed 32-bit number.
    f.answer({0xB2, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x80});
    auto* acg2 = f.get<QTableView>("ACG2");
    select_cells(acg2, 0, 1, 1, 0);
    QTest::keyClick(acg2, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1\r\n2147483649\r\n"));

    // In the address box the key copies the box's own text.
    auto* address = f.get<QLineEdit>("E_IP_Address");
    address->setFocus();
    address->selectAll();
    QTest::keyClick(address, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("192.168.0.5"));
}

void TestAdvanceFunctions::findLeavesMatchingPollsInViewAndEscapeClosesIt()
{
    Fixture f;
    f.show_active();
    f.click("Btn_Read_Status");
    f.answer({0xB0, 0x05});
    f.show_page(1);
    f.click("Btn_Read_Errors");
    // Chosen for the searches below: poll 1 has 7 errors and poll 2 has 2147483649, which also
    // contains a 7.
    f.answer({0xB2, 0x07, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x80});
    f.show_page(0);
    auto* acg = f.get<QTableView>("ACG");
    auto* acg2 = f.get<QTableView>("ACG2");
    auto* find = f.get<QLineEdit>("E_Find");
    QVERIFY(!find->isVisible());
    QCOMPARE(f.get("PageControl1")->y(), 106);

    acg->setFocus();
    QTest::keyClick(acg, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(find->isVisible());
    QCOMPARE(QApplication::focusWidget(), find);
    QCOMPARE(find->placeholderText(), QStringLiteral("Find a poll number or text (Esc closes)"));
    // The line sits above the grids, which give it their room.
    QVERIFY(find->geometry().bottom() < f.get("PageControl1")->y());
    // The page's top moves down while its bottom edge stays, so the find line costs the grids
    // height and pushes nothing out of the window. The minus one is QRect's: bottom() is top plus
    // height minus 1.
    QCOMPARE(f.get("PageControl1")->geometry().bottom(), 106 + 310 - 1);

    // One text filters both grids at once, each by its own cells and poll numbers. Disable occurs
    // in the status grid alone, 1024 is a poll number in both, and 2147483649 is poll 2's counter
    // and so leaves the status grid with no rows. The second row shows that upper and lower case
    // make no difference.
    const struct
    {
        const char* text;
        std::vector<int> status_rows, error_rows;
    } cases[] = {
        {"Disable", {0, 2}, {}},
        {"disABLE", {0, 2}, {}},
        {"1024", {1023}, {1023}},
        {"2147483649", {}, {1}},
        {"7", {6}, {0, 1, 6}},
    };
    for (const auto& c : cases) {
        // Selecting first makes the typed text replace the one from the previous case instead of
        // adding to it.
        find->selectAll();
        QTest::keyClicks(find, QString::fromLatin1(c.text));
        if (std::string_view(c.text) == "7") {
            // Among the first ten polls: the other matches have a 7 in their numbers. Poll 2's
            // counter holds one too.
            std::vector<int> first;
            // Searching for 7 also finds polls 17, 27, 70 and many more, so just rows 0 to 9 are
            // compared. In the status grid that leaves poll 7; in the error grid also polls 1 and
            // 2 through their counters.
            for (int r : shown_rows(acg))
                if (r < 10)
                    first.push_back(r);
            QCOMPARE(first, c.status_rows);
            first.clear();
            for (int r : shown_rows(acg2))
                if (r < 10)
                    first.push_back(r);
            QCOMPARE(first, c.error_rows);
            continue;
        }
        QCOMPARE(shown_rows(acg), c.status_rows);
        QCOMPARE(shown_rows(acg2), c.error_rows);
    }
    // The row headers keep the real poll numbers.
    find->selectAll();
    QTest::keyClicks(find, QStringLiteral("Disable"));
    // Asks the header which row lies at the height where row 2 is drawn. With row 1 hidden, row 2
    // is the second one in view, yet it must still answer as row 2 and carry the number 3.
    QCOMPARE(acg->verticalHeader()->logicalIndexAt(acg->visualRect(acg->model()->index(2, 1)).center().y()), 2);
    QCOMPARE(acg->model()->headerData(2, Qt::Vertical).toInt(), 3);
    // A copy leaves out the polls the find hides.
    select_cells(acg, 0, 1, 1, 0);
    QTest::keyClick(acg, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Disable\r\nDisable\r\n"));
    // An answer changes what is found.
    f.click("Btn_Read_Status");
    // 0x02 disables poll 2 alone. The find text is still Disable, so the rows in view change from
    // 0 and 2 to 1 without anything being typed.
    f.answer({0xB0, 0x02});
    QCOMPARE(shown_rows(acg), std::vector<int>{1});

    // The first Escape closes the line and shows every poll; the next one the window.
    find->setFocus();
    QTest::keyClick(find, Qt::Key_Escape);
    QVERIFY(!find->isVisible());
    QVERIFY(f.w->isVisible());
    QCOMPARE(shown_rows(acg).size(), size_t(1024));
    QCOMPARE(shown_rows(acg2).size(), size_t(1024));
    QCOMPARE(f.get("PageControl1")->y(), 106);
    // The key goes to whatever has the focus after the line has closed, as a user's would. Sending
    // it to the find line again would not show where the focus went.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!f.w->isVisible());

    // Every opening shows every poll, without the line.
    f.show_active();
    QTest::keyClick(acg, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(find->isVisible());
    QTest::keyClicks(find, QStringLiteral("Disable"));
    f.w->hide();
    f.w->show();
    QVERIFY(!find->isVisible());
    QCOMPARE(shown_rows(acg).size(), size_t(1024));
}

void TestAdvanceFunctions::theGridsTakeTheRoomAndTheUsersSizeIsRemembered()
{
    Fixture f;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const auto sizes = f.home / "Trelmar_windows.xml";
    f.show_active();
    QCOMPARE(f.w->size(), QSize(635, 495));
    QVERIFY(f.w->windowFlags() & Qt::WindowMaximizeButtonHint);
    f.w->hide();
    // A size the user did not give is not remembered.
    QVERIFY(!std::filesystem::exists(sizes));

    f.w->show();
    f.w->resize(900, 700);
    // The resize reaches the controls through events, so these have to be handled before any
    // geometry is read.
    QCoreApplication::processEvents();
    // The window grew by 900 - 635 = 265 in width and 700 - 495 = 205 in height. The pages and
    // grids take both amounts, the buttons under the grids and Exit move down by 205, and the
    // address box and the B5 button stay where they were.
    const struct
    {
        const char* control;
        QRect where;
    } places[] = {
        {"E_IP_Address", {130, 77, 180, 21}},
        {"PageControl1", {8, 106, 619 + 265, 310 + 205}},
        {"ACG", {4, 4, 605 + 265, 236 + 205}},
        {"ACG2", {4, 4, 605 + 265, 236 + 205}},
        {"Btn_Read_Status", {4, 248 + 205, 130, 28}},
        {"Btn_Copy", {280, 248 + 205, 130, 28}},
        {"Btn_Read_Errors", {4, 248 + 205, 130, 28}},
        {"Btn_Exit", {16, 431 + 205, 110, 28}},
        {"Btn_B5_Write", {300, 37, 130, 28}},
    };
    for (const auto& p : places)
        QCOMPARE(f.get(p.control)->geometry(), p.where);
    for (const char* name : {"CB_Project_Polls", "CB_Auto_Refresh", "SE_Refresh_Seconds", "L_Refresh_Unit"}) {
        const QRect r = f.get(name)->geometry();
        QVERIFY2(r.top() >= 465 + 205 && r.bottom() < 700, name);
    }
    // The find line takes its room from the grids; the buttons below them stay in view.
    QTest::keyClick(f.get("ACG"), Qt::Key_F, Qt::ControlModifier);
    // The find line takes 30 pixels: the top goes from 106 to 136 and the height from 310 + 205 =
    // 515 to 485. The grid shrinks by the same amount, from 441 to 411, and the button below it
    // moves up by 30.
    QCOMPARE(f.get("PageControl1")->geometry(), QRect(8, 136, 884, 485));
    QCOMPARE(f.get("ACG")->geometry(), QRect(4, 4, 870, 411));
    QCOMPARE(f.get("Btn_Read_Status")->y(), 248 + 205 - 30);
    QCOMPARE(f.get("E_Find")->width(), 884);
    f.w->hide();

    // The file appears now because the size was changed while the window was open; the earlier
    // opening and closing at the built-in size wrote none.
    QVERIFY(std::filesystem::exists(sizes));
    f.w->show();
    QCOMPARE(f.w->size(), QSize(900, 700));
    QCOMPARE(f.w->frameGeometry().center(), screen.center());
    f.w->hide();
    // A remembered size larger than the screen is fitted again.
    f.home.write("Trelmar_windows.xml",
        "<Window_Sizes><window name=\"FAdvanceFunctions\" width=\"3000\" height=\"2000\"/></Window_Sizes>");
    // The remembered size is read at each opening, so the file written while the window was closed
    // takes effect here. Exit must remain within the fitted height, or the window would have lost
    // its bottom row.
    f.w->show();
    QVERIFY(screen.contains(f.w->frameGeometry()));
    QVERIFY(f.get("Btn_Exit")->geometry().bottom() < f.w->height());
}

void TestAdvanceFunctions::theRepeatedReadFollowsThePageAndTheClock()
{
    Fixture f;
    f.w->show();
    auto* sign = f.get<QLabel>("L_Refresh_Count");
    QVERIFY(sign->isHidden());
    QCOMPARE(f.armed_for("Timer_Refresh"), -1);

    // Switched on: the first read leaves at once; the next waits for the answer's wait.
    f.click("CB_Auto_Refresh");
    QCOMPARE(f.udp.sent.size(), size_t(1));
    QCOMPARE(f.last_sent(), Bytes{0xB0});
    QVERIFY(!sign->isHidden());
    QCOMPARE(sign->text(), QStringLiteral("1 sent, 0 answered"));
    // The repeat is set to 2 s, but a read without an answer is given 3 s. The longer of the two
    // counts while the answer is out, so a slow device is not asked again too soon.
    QCOMPARE(f.armed_for("Timer_Refresh"), 3000);
    f.elapse(40ms);
    f.answer({0xB0, 0x01});
    QCOMPARE(f.cell("ACG", 1, 1), QStringLiteral("Disable"));
    QCOMPARE(sign->text(), QStringLiteral("1 sent, 1 answered"));
    // The answer ends the wait for it, and the 2 s count from the sending of the read: 2000 - 40 =
    // 1960.
    QCOMPARE(f.armed_for("Timer_Refresh"), 1960);

    // Early, nothing leaves; on time, the next read.
    f.elapse(1000ms);
    // Only 1040 ms have passed since the read, so the window must ask the clock and arm the timer
    // for the rest, 2000 - 1040 = 960, instead of trusting that the timer went off in time.
    QVERIFY(f.fire("Timer_Refresh"));
    QCOMPARE(f.udp.sent.size(), size_t(1));
    QCOMPARE(f.armed_for("Timer_Refresh"), 960);
    f.elapse(960ms);
    QVERIFY(f.fire("Timer_Refresh"));
    QCOMPARE(f.sent_count(0xB0), size_t(2));
    QCOMPARE(sign->text(), QStringLiteral("2 sent, 1 answered"));
    f.answer({0xB0, 0x00});
    QCOMPARE(f.cell("ACG", 1, 1), QStringLiteral("Enable"));

    // Five seconds, typed; on the error page its own read.
    auto* seconds = f.get<QSpinBox>("SE_Refresh_Seconds");
    seconds->setFocus();
    QTest::keyClick(seconds, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(seconds, "5");
    QCOMPARE(seconds->value(), 5);
    QCOMPARE(f.armed_for("Timer_Refresh"), 5000);
    f.show_page(1);
    f.elapse(5s);
    // The page in view when the timer goes off decides what is read: B2 on the error page, while
    // the count of B0 requests stays at 2.
    QVERIFY(f.fire("Timer_Refresh"));
    QCOMPARE(f.last_sent(), Bytes{0xB2});
    QCOMPARE(f.sent_count(0xB0), size_t(2));

    // A silent device: its wait runs out first, and is told before the next read goes out.
    auto* notice = f.get<QLabel>("L_No_Answer");
    f.elapse(5s);
    // The B2 read sent 5 s ago has had no answer, and its 3 s are over. One firing must do both:
    // show the notice and send the next read. That makes two B0 and two B2 requests, of which the
    // two B0 ones were answered.
    QVERIFY(f.fire("Timer_Refresh"));
    QVERIFY(!notice->isHidden());
    QCOMPARE(f.sent_count(0xB2), size_t(2));
    QCOMPARE(sign->text(), QStringLiteral("4 sent, 2 answered"));
    // The notice stands until an answer comes, rather than blinking with each repeat.
    f.answer({0xB2, 0x08, 0x00, 0x00, 0x00});
    QVERIFY(notice->isHidden());
    QCOMPARE(f.cell("ACG2", 1, 1), QStringLiteral("8"));
    QCOMPARE(sign->text(), QStringLiteral("4 sent, 3 answered"));

    // The pages without a grid repeat nothing.
    f.show_page(2);
    // Without a grid in view there is nothing to refresh, so the timer stops, though the switch
    // stays on. Coming back arms it again for the full 5 s, since the clock has not moved since
    // the last read.
    QCOMPARE(f.armed_for("Timer_Refresh"), -1);
    f.show_page(0);
    QCOMPARE(f.armed_for("Timer_Refresh"), 5000);

    // A name still being looked up holds the repeats back.
    f.udp.hosts["plc.local"] = "10.0.0.7";
    f.udp.hold_lookups = true;
    f.get<QLineEdit>("E_IP_Address")->setText("plc.local");
    f.elapse(5s);
    QVERIFY(f.fire("Timer_Refresh"));
    QCOMPARE(f.udp.looked_up, std::vector<std::string>{"plc.local"});
    // If the timer ran on during the lookup, repeats would pile up behind the name. It is armed
    // again once the name is known and the read has left.
    QCOMPARE(f.armed_for("Timer_Refresh"), -1);
    QVERIFY(f.udp.answer_lookup());
    QCOMPARE(f.udp.sent.back().address, std::string("10.0.0.7"));
    QCOMPARE(f.armed_for("Timer_Refresh"), 5000);

    // Closing stops it; the next opening starts without it.
    f.click("Btn_Exit");
    QCOMPARE(f.armed_for("Timer_Refresh"), -1);
    // Remembered to show that neither the reopening nor a minute on the clock sends anything while
    // the switch is off.
    const size_t sent = f.udp.sent.size();
    f.w->show();
    QVERIFY(!f.get<QCheckBox>("CB_Auto_Refresh")->isChecked());
    QVERIFY(sign->isHidden());
    f.elapse(1min);
    QVERIFY(!f.fire("Timer_Refresh"));
    QCOMPARE(f.udp.sent.size(), sent);

    // Switched on and off again.
    f.click("CB_Auto_Refresh");
    QCOMPARE(f.udp.sent.size(), sent + 1);
    // The counts belong to one run of the switch: they start at 1 again and do not go on from the
    // earlier requests.
    QCOMPARE(sign->text(), QStringLiteral("1 sent, 0 answered"));
    f.click("CB_Auto_Refresh");
    QVERIFY(sign->isHidden());
    QCOMPARE(f.armed_for("Timer_Refresh"), -1);
}

void TestAdvanceFunctions::aRepeatThatFailsStopsTheRepeating()
{
    Fixture f;
    f.w->show();
    f.udp.send_error = "Network is unreachable";
    f.click("CB_Auto_Refresh");
    QCOMPARE(f.prompt.errors(),
        std::vector<std::string>{"The request could not be sent to 192.168.0.5: Network is unreachable"});
    // The switch must go off with the failure; if it stayed on, the same error would come up again
    // with every repeat. The clock then moves 10 s, five periods, and the number of errors stays
    // at one.
    QVERIFY(!f.get<QCheckBox>("CB_Auto_Refresh")->isChecked());
    QCOMPARE(f.armed_for("Timer_Refresh"), -1);
    f.elapse(10s);
    QVERIFY(!f.fire("Timer_Refresh"));
    QCOMPARE(f.prompt.errors().size(), size_t(1));
}

void TestAdvanceFunctions::openingTakesAddressAndDescriptionsAndOpensThePort()
{
    Fixture f;
    f.w->show();
    // no project
    QCOMPARE(f.get<QLineEdit>("E_IP_Address")->text(), QStringLiteral("192.168.0.5"));
    QCOMPARE(f.cell("ACG", 1, 3), QString());
    QCOMPARE(f.udp.bound_port, 10000);
    // on the address that leads to the device, which the fake routes give
    QCOMPARE(f.udp.bound_address, std::string("192.168.0.2"));
    QVERIFY(f.udp.receiver);
    f.get<QLineEdit>("E_IP_Address")->setText("127.0.0.2");
    f.click("Btn_Read_Status");
    // The port is opened on the local address that leads to the device, so a new device address
    // needs it opened anew. The request itself does this, as editing the box does not tell whether
    // the address is complete.
    QCOMPARE(f.udp.bound_address, std::string("127.0.0.1"));
    // no way out to the address: said when sending, as the address may still change
    f.udp.route_error = "Network is unreachable";
    f.click("Btn_Read_Status");
    QCOMPARE(f.prompt.errors(),
        std::vector<std::string>{"The request could not be sent to 127.0.0.2: Network is unreachable"});
    f.udp.route_error.clear();
    f.w->hide();
    // closing closes the port
    QCOMPARE(f.udp.bound_port, 0);
    QVERIFY(!f.udp.receiver);

    f.open_project();
    f.home.write("PROJECTS/Plant/ParGen.xml",
        "<ParGen><PROFINET_IP1>10</PROFINET_IP1><PROFINET_IP3>7</PROFINET_IP3></ParGen>");
    f.home.write("PROJECTS/Plant/Set_Access.xml", kTable);
    f.w->show();
    QCOMPARE(f.get<QLineEdit>("E_IP_Address")->text(), QStringLiteral("10.168.7.5"));
    const QString first = "Read; Slave ID = 1; Type = Holding Register; Address = 0; NPoint = 2; Mnemonic = T1; ";
    QCOMPARE(f.cell("ACG", 1, 3), first);
    QCOMPARE(f.cell("ACG2", 1, 2), first);
    // Poll 2 has no Address and no Mnemonic in the table. Their labels stay, with nothing after
    // the equals sign.
    QCOMPARE(f.cell("ACG", 2, 3),
        QStringLiteral("Read; Slave ID = 2; Type = Coil Status; Address = ; NPoint = 8; Mnemonic = ; "));
    QCOMPARE(f.cell("ACG", 3, 3),
        QStringLiteral("Write; Slave ID = 1; Type = Holding Register; Address = 10; NPoint = 1; Mnemonic = W; "));
    QCOMPARE(f.cell("ACG", 4, 3), QString());
    QCOMPARE(f.cell("ACG", 1, 0), QString()); // the N column stays empty
    QCOMPARE(f.cell("ACG", 1024, 0), QString());
    QCOMPARE(f.cell("ACG", 1024, 2), QStringLiteral("Enable"));
    // No request has been made since this opening. The B0 sent before the window was closed no
    // longer counts.
    QCOMPARE(f.w->Last_CMD(), -1);
    QCOMPARE(f.prompt.errors().size(), size_t(1));

    // A damaged table document is named once the window is up; the grids stay without descriptions.
    f.w->hide();
    f.home.write("PROJECTS/Plant/Set_Access.xml", "<EtherNetIP_to_Modbus><Modbus_Read>");
    f.w->show();
    QCOMPARE(f.cell("ACG", 1, 3), QString());
    // The message comes after show() has returned, so the check has to let events run until it is
    // there. It is the second error: the first is the failed sending from above.
    QTRY_COMPARE(f.prompt.errors().size(), size_t(2));
    QVERIFY(f.prompt.errors()[1].find("Set_Access.xml: line 1") != std::string::npos);
    QVERIFY(f.w->isVisible());
}

void TestAdvanceFunctions::everyButtonSendsItsRequest()
{
    Fixture f;
    f.w->show();
    // The rows build on each other. Last_CMD takes the number of the last request whose code is
    // B0, B2, B4, B5 or B6, while B3 leaves it alone; that is why the third row still expects the
    // 2 of the row before it. Changing the order changes the numbers expected.
    const struct
    {
        const char* button;
        Bytes sent;
        int last_cmd;
    } cases[] = {
        {"Btn_Read_Status", {0xB0}, 0},
        {"Btn_Read_Errors", {0xB2}, 2},
        {"Btn_Write_Status_Transparent_Mode", {0xB3, 0x01}, 2},
        {"Btn_Read_Status_Transparent_Mode", {0xB4}, 4},
        {"Btn_B5_Write", {0xB5, 0x01, 0x00}, 5},
        {"Btn_B6_Write", {0xB6, 0x01, 0x00}, 6},
    };
    for (const auto& c : cases) {
        f.click(c.button);
        QCOMPARE(f.last_sent(), c.sent);
        QCOMPARE(f.w->Last_CMD(), c.last_cmd);
    }
    // A set bit means disabled, so a write column that is Enable throughout gives nothing but
    // zeros after the code. Like B3, B1 leaves Last_CMD as it was, here at the 6 of the B6
    // request.
    Bytes all_enabled(130, 0);
    all_enabled[0] = 0xB1;
    f.click("Btn_Write_Status");
    QCOMPARE(f.last_sent(), all_enabled);
    QCOMPARE(f.w->Last_CMD(), 6);

    f.get<QComboBox>("CB_WS_TransparentMode")->setCurrentIndex(1);
    f.click("Btn_Write_Status_Transparent_Mode");
    // B3 counts the other way round from B5 and B6: here 1 enables and 0 disables, while the last
    // byte of B5 and B6 is 0 to enable and 1 to disable.
    QCOMPARE(f.last_sent(), (Bytes{0xB3, 0x00}));
    f.get<QComboBox>("CB_B5_EnableDisable")->setCurrentIndex(1);
    f.get<QLineEdit>("E_B5_IDSlave")->setText("247");
    f.click("Btn_B5_Write");
    // 247 is 0xF7, the highest slave number taken; 248 is among the refused ones.
    QCOMPARE(f.last_sent(), (Bytes{0xB5, 0xF7, 0x01}));
    f.get<QComboBox>("CB_B6_EnableDisable")->setCurrentIndex(1);
    f.get<QLineEdit>("E_B6_NumPoll")->setText("0");
    f.click("Btn_B6_Write");
    // Poll 0 is valid here, as B6 counts from 0 while the grids count from 1.
    QCOMPARE(f.last_sent(), (Bytes{0xB6, 0x00, 0x01}));

    // B4 clears what was read before.
    f.answer({0xB4, 0x01});
    f.click("Btn_Read_Status_Transparent_Mode");
    f.answer({0xB4, 0x01});
    QCOMPARE(f.label("L_Status_TransparenMode"), QStringLiteral("Transparent Mode Enable"));
    // The label must fall back to dashes as soon as the request leaves. Otherwise an old state
    // would look like the new answer while the device is silent.
    f.click("Btn_Read_Status_Transparent_Mode");
    QCOMPARE(f.label("L_Status_TransparenMode"), QStringLiteral("--"));
}

void TestAdvanceFunctions::slaveAndPollOutOfRangeAreRefused_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // The cases lie just outside the limits: 0 and 248 for a slave from 1 to 247, and 256 for a
    // poll from 0 to 255. A letter and an empty box stand for text that is no number and get the
    // same message as a number out of range.
    const QString b5 = "Error !! Command B5 - Slave ID must be between 1 and 247";
    const QString b6 = "Error !! Command B6 - Number Poll must be between 0 and 255";
    QTest::newRow("slave 0") << "E_B5_IDSlave"
                             << "Btn_B5_Write"
                             << "0" << b5;
    QTest::newRow("slave 248") << "E_B5_IDSlave"
                               << "Btn_B5_Write"
                               << "248" << b5;
    QTest::newRow("slave x") << "E_B5_IDSlave"
                             << "Btn_B5_Write"
                             << "x" << b5;
    QTest::newRow("poll 256") << "E_B6_NumPoll"
                              << "Btn_B6_Write"
                              << "256" << b6;
    QTest::newRow("poll empty") << "E_B6_NumPoll"
                                << "Btn_B6_Write"
                                << "" << b6;
}

void TestAdvanceFunctions::slaveAndPollOutOfRangeAreRefused()
{
    QFETCH(QString, edit);
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Fixture f;
    f.w->show();
    f.get<QLineEdit>(qPrintable(edit))->setText(typed);
    f.click(qPrintable(button));
    // The error is compared as a whole list, so exactly one message may appear.
    QCOMPARE(f.prompt.errors(), std::vector<std::string>{message.toStdString()});
    // The check comes before anything changes: no datagram leaves, and Last_CMD still says that
    // nothing was asked.
    QVERIFY(f.udp.sent.empty());
    QCOMPARE(f.w->Last_CMD(), -1);
}

void TestAdvanceFunctions::answersOfTheAwaitedKindFromTheDeviceOnly()
{
    Fixture f;
    f.w->show();
    f.answer({0xB0, 0xFF});
    // nothing asked yet
    QCOMPARE(f.cell("ACG", 1, 1), QString());

    f.click("Btn_Read_Errors");
    f.answer({0xB0, 0x05});
    // a B0 answer while B2 is awaited
    QCOMPARE(f.cell("ACG", 1, 1), QString());
    // The bytes are the same as in the next answer, so the sender alone decides that they are left
    // out here and taken there.
    f.answer({0xB2, 0x01, 0x00, 0x00, 0x80, 0x07}, "192.168.0.6");
    // another sender
    QCOMPARE(f.cell("ACG2", 1, 1), QString());
    f.answer({0xB2, 0x01, 0x00, 0x00, 0x80, 0x07});
    // The single byte after the first counter is too short for another one. It is dropped, and
    // poll 2 stays empty instead of showing 7.
    QCOMPARE(f.cell("ACG2", 1, 1), QStringLiteral("2147483649"));
    QCOMPARE(f.cell("ACG2", 2, 1), QString());
    f.answer({0xB2, 0x09, 0x00, 0x00, 0x00});
    // a repeated answer fills again
    QCOMPARE(f.cell("ACG2", 1, 1), QStringLiteral("9"));

    f.click("Btn_Read_Status");
    // One byte covers polls 1 to 8: bits 0 and 2 disable polls 1 and 3. Poll 9 lies beyond the
    // answer and stays empty, which is different from Enable.
    f.answer({0xB0, 0x05});
    QCOMPARE(f.cell("ACG", 1, 1), QStringLiteral("Disable"));
    QCOMPARE(f.cell("ACG", 2, 1), QStringLiteral("Enable"));
    QCOMPARE(f.cell("ACG", 3, 1), QStringLiteral("Disable"));
    QCOMPARE(f.cell("ACG", 8, 1), QStringLiteral("Enable"));
    QCOMPARE(f.cell("ACG", 9, 1), QString());
    f.answer({0xB0});
    // an answer without bitmap
    QCOMPARE(f.cell("ACG", 1, 1), QStringLiteral("Disable"));
    QCOMPARE(f.label("L_No_Answer"), QStringLiteral("The answer from 192.168.0.5 held no data, so nothing was read."));
    QVERIFY(!f.get<QLabel>("L_No_Answer")->isHidden());
    f.answer({0xB0, 0x00});
    // a whole one after it still counts
    QCOMPARE(f.cell("ACG", 1, 1), QStringLiteral("Enable"));
    QVERIFY(f.get<QLabel>("L_No_Answer")->isHidden());

    f.click("Btn_Read_Status_Transparent_Mode");
    // 0x02 means the transparent mode is off; 0x01 is the value that shows it as on.
    f.answer({0xB4, 0x02});
    QCOMPARE(f.label("L_Status_TransparenMode"), QStringLiteral("Transparent Mode Disable"));

    // Empty answers of the other reads, and one from a host typed by name.
    f.click("Btn_Read_Status_Transparent_Mode");
    f.answer({0xB4});
    QCOMPARE(f.label("L_Status_TransparenMode"), QStringLiteral("--"));
    QCOMPARE(f.label("L_No_Answer"), QStringLiteral("The answer from 192.168.0.5 held no data, so nothing was read."));
    f.udp.hosts["plc.local"] = "10.0.0.7";
    f.get<QLineEdit>("E_IP_Address")->setText("plc.local");
    f.click("Btn_Read_Errors");
    // A new request takes the previous notice away, so what shows next belongs to this request.
    QVERIFY(f.get<QLabel>("L_No_Answer")->isHidden());
    // The sender is compared with the address the name was resolved to, not with the typed text.
    // Two bytes do not fill one four-byte counter, so the answer counts as holding no data and the
    // 9 read earlier stays.
    f.answer({0xB2, 0x01, 0x02}, "10.0.0.7");
    QCOMPARE(f.label("L_No_Answer"),
        QStringLiteral("The answer from plc.local (10.0.0.7) held no data, so nothing was read."));
    QCOMPARE(f.cell("ACG2", 1, 1), QStringLiteral("9"));
}

void TestAdvanceFunctions::copyAndEditedWriteStatusGoIntoB1()
{
    Fixture f;
    f.w->show();
    f.click("Btn_Read_Status");
    f.answer({0xB0, 0x03}); // polls 1 and 2 disabled, 3 to 8 enabled
    auto* grid = f.get<QTableView>("ACG");
    auto* model = grid->model();

    // Row 10 is edited through its list; rows 9 and on were never read.
    const QModelIndex row10 = model->index(9, 2);
    // Only the write column may be edited; the read column shows what the device reported.
    QVERIFY(!(model->flags(model->index(9, 1)) & Qt::ItemIsEditable));
    grid->setCurrentIndex(row10);
    grid->edit(row10);
    auto* list = grid->findChild<QComboBox*>(QStringLiteral("CB_Write_Status"));
    QVERIFY(list);
    QCOMPARE(list->count(), 2);
    list->setCurrentIndex(1);
    // Moving to another cell closes the list and hands its choice to the model. Until then the
    // cell need not show the new value.
    grid->setCurrentIndex(model->index(0, 0)); // ends the editing
    QCOMPARE(f.cell("ACG", 10, 2), QStringLiteral("Disable"));
    // The model turns down a text that is close to a valid status but not equal to it, so it does
    // not have to be interpreted when B1 is built.
    QVERIFY(!model->setData(model->index(10, 2), QStringLiteral("disabled")));

    // Copies just the polls that have a read status, here 1 to 8. Poll 10 was not read and keeps
    // the edited Disable.
    f.click("Btn_Copy");
    QCOMPARE(f.cell("ACG", 1, 2), QStringLiteral("Disable"));
    QCOMPARE(f.cell("ACG", 3, 2), QStringLiteral("Enable"));
    // not read: kept
    QCOMPARE(f.cell("ACG", 10, 2), QStringLiteral("Disable"));
    // Copy sends nothing
    QVERIFY(f.udp.sent.size() == 1);

    f.click("Btn_Write_Status");
    Bytes expected(130, 0);
    expected[0] = 0xB1;
    // Polls 1 and 2 are bits 0 and 1 of byte 1, which gives 0x03. Poll 10 is bit (10 - 1) % 8 = 1
    // of byte 1 + (10 - 1) / 8 = 2, which gives 0x02.
    expected[1] = 0x03;
    expected[2] = 0x02;
    QCOMPARE(f.last_sent(), expected);
    // Still the 0 of the B0 read: B1 does not change which answer is awaited.
    QCOMPARE(f.w->Last_CMD(), 0);
}

void TestAdvanceFunctions::editsAndCopyAreUndoneAndRedoneStepByStep()
{
    Fixture f;
    f.show_active();
    f.click("Btn_Read_Status");
    f.answer({0xB0, 0x03}); // polls 1 and 2 disabled
    auto* grid = f.get<QTableView>("ACG");
    // The write statuses of polls 1, 2 and 10, "E" or "D".
    const auto states = [&f] {
        // Takes the first letter of each write status, so EED means that polls 1 and 2 are enabled
        // and poll 10 is disabled.
        QString out;
        for (const int poll : {1, 2, 10})
            out += f.cell("ACG", poll, 2).left(1);
        return out;
    };

    // Poll 10 set to Disable through its list, by keys.
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(9, 2));
    QTest::keyClick(grid, Qt::Key_F2);
    auto* list = grid->findChild<QComboBox*>(QStringLiteral("CB_Write_Status"));
    QVERIFY(list);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    // The editor hands its choice over once control is back in the event loop.
    QCoreApplication::processEvents();
    QCOMPARE(states(), QStringLiteral("EED"));
    f.click("Btn_Copy");
    QCOMPARE(states(), QStringLiteral("DDD"));

    struct Key
    {
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        const char* states;
        // The poll whose write cell must be current afterwards. A step over several polls, such as
        // Copy Status, goes to the first one it changed.
        int current_poll; // 0: where it was
    };
    // Each row starts from the state the row before left. The history holds the edit of poll 10
    // and then the copy, so two undos lead from DDD through EED to EEE and the third finds
    // nothing. Ctrl+Y and Ctrl+Shift+Z both redo, bringing back the edit and then the copy; the
    // next redo finds nothing, and the last undo takes back the copy alone.
    const Key keys[] = {
        {Qt::ControlModifier, Qt::Key_Z, "EED", 1},  // Copy Status, both polls at once
        {Qt::ControlModifier, Qt::Key_Z, "EEE", 10}, // the edited cell
        {Qt::ControlModifier, Qt::Key_Z, "EEE", 0},  // nothing left
        {Qt::ControlModifier, Qt::Key_Y, "EED", 10},
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z, "DDD", 1},
        {Qt::ControlModifier, Qt::Key_Y, "DDD", 0},
        {Qt::ControlModifier, Qt::Key_Z, "EED", 1},
    };
    for (const Key& k : keys) {
        // From another page and cell: the grid comes back with the changed poll.
        f.show_page(1);
        grid->setCurrentIndex(grid->model()->index(500, 3));
        // Sent to whatever has the focus on the other page, so the keys must work in the whole
        // window and not just in the status grid.
        QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
        QCOMPARE(states(), QString::fromLatin1(k.states));
        if (k.current_poll == 0)
            continue;
        QCOMPARE(f.get<QTabWidget>("PageControl1")->currentWidget(), f.get<QWidget>("TS_B0B1"));
        QCOMPARE(grid->currentIndex().row(), k.current_poll - 1);
        QCOMPARE(grid->currentIndex().column(), 2);
    }
    // What B1 sends is what the grid shows after the undo.
    f.click("Btn_Write_Status");
    Bytes expected(130, 0);
    expected[0] = 0xB1;
    // After the last undo only poll 10 is disabled: byte 2, bit 1. The bits of polls 1 and 2 went
    // with the copy that was undone.
    expected[2] = 0x02;
    QCOMPARE(f.last_sent(), expected);

    // The address's own Ctrl+Z stays the address's.
    auto* address = f.get<QLineEdit>("E_IP_Address");
    const QString typed = address->text();
    address->setFocus();
    // Puts the cursor at the end, so the 9 is added to the address and does not replace it. The
    // box's own undo then has one step to take back, and the grid's statuses stay as they are.
    QTest::keyClick(address, Qt::Key_End);
    QTest::keyClicks(address, QStringLiteral("9"));
    QTest::keyClick(address, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(address->text(), typed);
    QCOMPARE(states(), QStringLiteral("EED"));

    // A newer read leaves nothing to undo; nor does the next opening.
    grid->setFocus();
    f.click("Btn_Read_Status");
    f.answer({0xB0, 0x01}); // poll 1 alone disabled
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    // Had the history outlived the read, this undo would have taken back the edit of poll 10 and
    // given EEE.
    QCOMPARE(states(), QStringLiteral("EED"));
    f.click("Btn_Copy");
    // Poll 1 takes its Disable and poll 2 its Enable from the read. Poll 10 was not read and keeps
    // its own Disable.
    QCOMPARE(states(), QStringLiteral("DED"));
    f.w->hide();
    f.show_active();
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    // The opening set the write column back to Enable. An undo or a redo that still reached the
    // older steps would bring a D back here.
    QCOMPARE(states(), QStringLiteral("EEE"));
    QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(states(), QStringLiteral("EEE"));

    // A poll the find line hides comes back into view with its undo.
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    auto* find = f.get<QLineEdit>("E_Find");
    QTest::keyClicks(find, QStringLiteral("no such text"));
    QVERIFY(grid->isRowHidden(0));
    // The copy works on every poll read, whether the find shows it or not. The read statuses
    // outlived the closing, so poll 1 is disabled again.
    f.click("Btn_Copy");
    QCOMPARE(states(), QStringLiteral("DEE"));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(states(), QStringLiteral("EEE"));
    // The undo has to show what it changed, so it closes the find line that hid the poll and makes
    // the poll's row current.
    QVERIFY(find->isHidden());
    QVERIFY(!grid->isRowHidden(0));
    QCOMPARE(grid->currentIndex().row(), 0);
}

void TestAdvanceFunctions::aReadWithoutAnswerIsNoticed()
{
    Fixture f;
    f.w->show();
    auto* notice = f.get<QLabel>("L_No_Answer");
    QVERIFY(notice->isHidden());
    f.click("Btn_Read_Errors");
    QCOMPARE(f.armed_for("Timer_Answer_Wait"), 3000);
    // A timer that goes off early: the wait is the clock's.
    f.elapse(2999ms);
    QVERIFY(f.fire("Timer_Answer_Wait"));
    QVERIFY(notice->isHidden());
    // The wait is measured on the clock, so the timer is armed again for what is left: 3000 - 2999
    // = 1 ms.
    QCOMPARE(f.armed_for("Timer_Answer_Wait"), 1);
    f.elapse(1ms);
    QVERIFY(f.fire("Timer_Answer_Wait"));
    QVERIFY(!notice->isHidden());
    QCOMPARE(notice->text(), QStringLiteral("No answer from 192.168.0.5 within 3 s."));
    QCOMPARE(f.armed_for("Timer_Answer_Wait"), -1);
    // the grids keep what they had
    QCOMPARE(f.cell("ACG2", 1, 1), QString());

    // A late answer still counts, and ends the notice.
    f.answer({0xB2, 0x04, 0x00, 0x00, 0x00});
    QCOMPARE(f.cell("ACG2", 1, 1), QStringLiteral("4"));
    QVERIFY(notice->isHidden());
}

void TestAdvanceFunctions::whatFollowsAReadDecidesTheNotice_data()
{
    // The buttons are clicked in this order before any time passes. A row's last value says
    // whether the notice must be up after 3 s; B5 and B6 change Last_CMD, so a read before them is
    // no longer waited for.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("noticed");
    QTest::newRow("a read answered in time") << QStringList{"Btn_Read_Status"} << true << false;
    QTest::newRow("a read left unanswered") << QStringList{"Btn_Read_Status"} << false << true;
    QTest::newRow("Write Status alone") << QStringList{"Btn_Write_Status"} << false << false;
    QTest::newRow("B5 alone") << QStringList{"Btn_B5_Write"} << false << false;
    QTest::newRow("a read, then B5") << QStringList{"Btn_Read_Status", "Btn_B5_Write"} << false << false;
    QTest::newRow("a read, then B6") << QStringList{"Btn_Read_Status", "Btn_B6_Write"} << false << false;
    // B1 and B3 leave Last_CMD, so the read's answer is still awaited.
    QTest::newRow("a read, then Write Status") << QStringList{"Btn_Read_Status", "Btn_Write_Status"} << false << true;
    QTest::newRow("a read, then the transparent mode written")
        << QStringList{"Btn_Read_Status", "Btn_Write_Status_Transparent_Mode"} << false << true;
}

void TestAdvanceFunctions::whatFollowsAReadDecidesTheNotice()
{
    QFETCH(QStringList, clicks);
    QFETCH(bool, answered);
    QFETCH(bool, noticed);
    Fixture f;
    f.w->show();
    for (const QString& button : clicks)
        f.click(qPrintable(button));
    if (answered)
        f.answer({0xB0, 0x00});
    f.elapse(3s);
    // Checks the timer as well as the notice: fire is false when the wait was called off, so a
    // wait no longer needed must have stopped its timer and not merely kept quiet when it went
    // off.
    QCOMPARE(f.fire("Timer_Answer_Wait"), noticed);
    QCOMPARE(f.get<QLabel>("L_No_Answer")->isHidden(), !noticed);
    // One datagram for each click: the wait running out does not send the read again.
    QCOMPARE(f.udp.sent.size(), size_t(clicks.size()));
}

void TestAdvanceFunctions::hostNamesAreLookedUpWithoutHoldingTheWindow()
{
    Fixture f;
    f.udp.hosts["plc.local"] = "10.0.0.7";
    f.udp.hold_lookups = true;
    f.w->show();
    f.get<QLineEdit>("E_IP_Address")->setText("plc.local");
    f.click("Btn_Read_Status");
    f.click("Btn_Read_Errors");
    // the name is still being looked up
    QVERIFY(f.udp.sent.empty());
    // Two requests were made but one lookup was started. The second request waits behind the
    // first, which keeps them in order, and that is why answer_lookup has to be called twice
    // below.
    QCOMPARE(f.udp.looked_up, std::vector<std::string>{"plc.local"});
    QVERIFY(f.w->isEnabled());
    QVERIFY(f.udp.answer_lookup());
    QVERIFY(f.udp.answer_lookup());
    QCOMPARE(f.udp.sent.size(), size_t(2));
    QCOMPARE(f.udp.sent[0].bytes, Bytes{0xB0});
    QCOMPARE(f.udp.sent[1].bytes, Bytes{0xB2});
    QCOMPARE(f.udp.sent[1].address, std::string("10.0.0.7"));
    f.answer({0xB2, 0x01, 0x00, 0x00, 0x00}, "10.0.0.7");
    QCOMPARE(f.cell("ACG2", 1, 1), QStringLiteral("1"));

    f.get<QLineEdit>("E_IP_Address")->setText("nowhere.local");
    f.click("Btn_Read_Status");
    f.click("Btn_Read_Errors");
    // One failed lookup settles both requests: the first is reported, and the second is dropped
    // without a lookup or a message of its own.
    QVERIFY(f.udp.answer_lookup());
    QCOMPARE(f.prompt.errors(),
        std::vector<std::string>{"The device address nowhere.local cannot be resolved: Host not found"});
    // the requests behind it are dropped
    QVERIFY(!f.udp.answer_lookup());
    QCOMPARE(f.udp.sent.size(), size_t(2));

    // Closing the window drops a lookup still under way.
    f.get<QLineEdit>("E_IP_Address")->setText("plc.local");
    f.click("Btn_Read_Status");
    f.w->hide();
    QVERIFY(f.udp.answer_lookup());
    QCOMPARE(f.udp.sent.size(), size_t(2));
    QCOMPARE(f.prompt.errors().size(), size_t(1));
}

void TestAdvanceFunctions::aPortInUseIsNamedAndTheWindowStaysUsable()
{
    Fixture f;
    f.udp.open_result = UdpEndpoint::Opened::InUse;
    f.w->show();
    const std::string in_use = "UDP port 10000 is already in use by another program, so no request can be sent and "
                               "no answer received. Close that program, then try again.";
    // The message is shown once the window is up, so events have to run before it can be seen.
    QTRY_COMPARE(f.prompt.errors(), std::vector<std::string>{in_use});
    QVERIFY(f.w->isVisible());
    f.click("Btn_Read_Status");
    // The request tries to open the port again and names the failure again, so a click does not
    // end without a word.
    QCOMPARE(f.prompt.errors().size(), size_t(2));
    QVERIFY(f.udp.sent.empty());

    // Once the other program lets go, the next request opens the port.
    f.udp.open_result = UdpEndpoint::Opened::Yes;
    f.click("Btn_Read_Status");
    QCOMPARE(f.last_sent(), Bytes{0xB0});
    QCOMPARE(f.prompt.errors().size(), size_t(2));
}

void TestAdvanceFunctions::answersOutliveTheWindowsClosing()
{
    Fixture f;
    f.w->show();
    f.click("Btn_Read_Status");
    f.answer({0xB0, 0x01});
    f.click("Btn_Read_Errors");
    f.answer({0xB2, 0x05, 0x00, 0x00, 0x00});
    // Row 5 is poll 6. The change is made while the window is open, so the reopening has something
    // to set back.
    f.get<QTableView>("ACG")->model()->setData(f.get<QTableView>("ACG")->model()->index(5, 2),
        QStringLiteral("Disable"));
    f.click("Btn_Exit");
    QVERIFY(!f.w->isVisible());
    QCOMPARE(f.w->result(), int(QDialog::Accepted));

    f.w->show();
    QCOMPARE(f.cell("ACG", 1, 1), QStringLiteral("Disable"));
    QCOMPARE(f.cell("ACG2", 1, 1), QStringLiteral("5"));
    // the write column starts again
    QCOMPARE(f.cell("ACG", 6, 2), QStringLiteral("Enable"));
    QCOMPARE(f.w->Last_CMD(), -1);
    // With Last_CMD at -1 no kind of answer is awaited. Were this one taken, poll 1 would turn
    // from Disable to Enable.
    f.answer({0xB0, 0x00});
    // nothing awaited after reopening
    QCOMPARE(f.cell("ACG", 1, 1), QStringLiteral("Disable"));
}

void TestAdvanceFunctions::againstTheSimulator()
{
    if (!enter_private_network())
        QSKIP("needs a private network namespace (root)");
    TempHome files;
    files.write("Set_Access.xml", kTable);
    GatewaySimProcess sim({"--bind", "127.0.0.2", "--table", (files / "Set_Access.xml").string()});
    QVERIFY2(sim.ready(), sim.output().c_str());

    // Declared before the fixture so that it is destroyed after it; the window uses the endpoint
    // until it closes.
    QtUdpEndpoint udp;
    Fixture f(&udp);
    f.w->show();
    QVERIFY2(!udp.is_open(), "no way leads to 192.168.0.5 here, so no address to open the port on");
    QVERIFY(f.prompt.errors().empty());
    f.get<QLineEdit>("E_IP_Address")->setText("127.0.0.2");

    // Row 1 is poll 2. B1 disables it, and B5 then disables the polls of slave 1, which are 1 and
    // 3 in the table. The read must therefore show polls 1 to 3 disabled and the rest as they
    // were.
    f.get<QTableView>("ACG")->model()->setData(f.get<QTableView>("ACG")->model()->index(1, 2),
        QStringLiteral("Disable"));
    f.click("Btn_Write_Status");
    f.get<QLineEdit>("E_B5_IDSlave")->setText("1");
    f.get<QComboBox>("CB_B5_EnableDisable")->setCurrentIndex(1);
    f.click("Btn_B5_Write");
    f.click("Btn_Read_Status");
    // The answer comes over a real socket, so the first check waits for it. The later rows are
    // filled by the same datagram and can be compared at once.
    QTRY_COMPARE(f.cell("ACG", 1, 1), QStringLiteral("Disable"));
    QCOMPARE(f.cell("ACG", 2, 1), QStringLiteral("Disable"));
    QCOMPARE(f.cell("ACG", 3, 1), QStringLiteral("Disable"));
    QCOMPARE(f.cell("ACG", 4, 1), QStringLiteral("Enable"));
    QCOMPARE(f.cell("ACG", 1024, 1), QStringLiteral("Enable"));

    f.get<QComboBox>("CB_WS_TransparentMode")->setCurrentIndex(0);
    f.click("Btn_Write_Status_Transparent_Mode");
    f.click("Btn_Read_Status_Transparent_Mode");
    QTRY_COMPARE(f.label("L_Status_TransparenMode"), QStringLiteral("Transparent Mode Enable"));

    f.click("Btn_Read_Errors");
    // Waits for the last poll, which was empty before, so a 0 there shows that the answer reached
    // all 1024 counters.
    QTRY_COMPARE(f.cell("ACG2", 1024, 1), QStringLiteral("0"));
    QVERIFY(f.get<QLabel>("L_No_Answer")->isHidden());
    QVERIFY(udp.is_open());

    // A second simulator cannot join in on the port, nor take the window's answers.
    {
        GatewaySimProcess second({});
        QCOMPARE(second.exit_status(), 1);
        QVERIFY2(second.output().find("UDP port 10000 is already in use") != std::string::npos,
            second.output().c_str());
    }
    // B6 counts from 0, so 3 is the poll that the grid numbers 4.
    f.get<QLineEdit>("E_B6_NumPoll")->setText("3");
    f.get<QComboBox>("CB_B6_EnableDisable")->setCurrentIndex(1);
    f.click("Btn_B6_Write");
    f.click("Btn_Read_Status");
    QTRY_COMPARE(f.cell("ACG", 4, 1), QStringLiteral("Disable"));

    // Nothing answers at 127.0.0.3.
    f.get<QLineEdit>("E_IP_Address")->setText("127.0.0.3");
    f.click("Btn_Read_Status");
    f.elapse(3s);
    QVERIFY(f.fire("Timer_Answer_Wait"));
    QVERIFY(!f.get<QLabel>("L_No_Answer")->isHidden());
    f.w->hide();
    QVERIFY(!udp.is_open());

    const std::string log = sim.output();
    QVERIFY2(log.find("127.0.0.1:10000, 130 bytes: B1 write poll status: disabled 2") != std::string::npos,
        log.c_str());
    QVERIFY2(log.find("B5 polls of slave 1: polls 1, 3 disabled") != std::string::npos, log.c_str());
}

void TestAdvanceFunctions::aPortAnotherOfOurProgramsHoldsIsNamed()
{
    if (!enter_private_network())
        QSKIP("needs a private network namespace (root)");
    GatewaySimProcess everywhere({});
    QVERIFY2(everywhere.ready(), everywhere.output().c_str());

    QtUdpEndpoint udp;
    Fixture f(&udp);
    f.w->show();
    f.get<QLineEdit>("E_IP_Address")->setText("127.0.0.2");
    f.click("Btn_Read_Status");
    // One error: the opening found no way to the default address and said nothing, and the port
    // was first tried when the request was made.
    QCOMPARE(f.prompt.errors(),
        std::vector<std::string>{"UDP port 10000 is already in use by another program, so no request "
                                 "can be sent and no answer received. Close that program, then try "
                                 "again."});
    QVERIFY(!udp.is_open());
    f.w->hide();
}

void TestAdvanceFunctions::theOptionsTabOpensIt()
{
    {
        // this product hides the tab
        Fixture f;
        auto* options = f.main->window<TFSoftOptions>();
        options->show();
        auto* pages = control<QTabWidget>(options, "PC_Options");
        QVERIFY(!pages->isTabVisible(pages->indexOf(control(options, "TS_AdvanceFunctions"))));
        options->hide();
    }

    // The family layout shows the tab that the product layout hides, and so makes the button
    // reachable.
    Fixture f(nullptr, TFTrelmareFirmWare::Layout::family);
    auto* options = f.main->window<TFSoftOptions>();
    options->show();
    auto* pages = control<QTabWidget>(options, "PC_Options");
    auto* tab = control(options, "TS_AdvanceFunctions");
    QVERIFY(pages->isTabVisible(pages->indexOf(tab)));
    pages->setCurrentWidget(tab);
    auto* button = control<QPushButton>(options, "Btn_Advance_Functions");
    QVERIFY(button->isEnabled());
    QCOMPARE(button->toolTip(), QString());

    QString opened;
    // Set up before the click, because the click does not return until the modal window has
    // closed. Without it the test would hang there.
    auto closed = when_modal([&](QWidget* modal) {
        opened = modal->objectName();
        static_cast<QDialog*>(modal)->reject();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    // Shows that a modal window did come up. Otherwise the name below would merely be empty,
    // without telling why.
    QVERIFY(*closed);
    QCOMPARE(opened, QStringLiteral("FAdvanceFunctions"));
    // Opening the window opened the port once, and closing it gave the port back.
    QCOMPARE(f.udp.opens, 1);
    QCOMPARE(f.udp.bound_port, 0);
    options->hide();
}

// Supplies main() with an application object for the widgets. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAdvanceFunctions)
#include "tst_advancefunctions.moc"
