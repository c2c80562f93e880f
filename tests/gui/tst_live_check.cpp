// The rule-table editors check their tables while they are edited: the failing cells marked
// with the error box's text, the line under the grid, and F8 / Shift+F8 between the problems.
#include "gui/tables/editor_live_check.h"
#include "support/table_windows.h"

#include <QLabel>
#include <QTabWidget>
#include <QtTest>

using namespace trelmar;
using namespace trelmar::testing;

namespace {

const char* const kSetAccess = "TFSetAccess";
const QString kNoFailure;

RuleTableView* read_grid(TFRuleTableEditor* w)
{
    return control<RuleTableView>(w, "ACG_Modbus_Read");
}

RuleTableView* write_grid(TFRuleTableEditor* w)
{
    return control<RuleTableView>(w, "ACG_Modbus_Write");
}

QString failure_at(RuleTableView* view, int row, const char* attribute, int role = RuleTableModel::FailureRole)
{
    return index_of(view, row, attribute).data(role).toString();
}

// Every cell of the grid's used rows whose FailureRole is set, as "row attribute".
QStringList failing_cells(RuleTableView* view)
{
    QStringList found;
    const RuleTable& table = view->rule_model()->table();
    for (int r = 0; r < table.used_rows() + 1; ++r)
        for (int c = 0; c < table.columns(); ++c)
            if (!view->model()->index(r, RuleTableModel::model_column(c)).data(RuleTableModel::FailureRole).isNull())
                found << QStringLiteral("%1 %2").arg(r + 1).arg(
                    qs(table.desc().columns[static_cast<size_t>(c)].attribute));
    return found;
}

QString line(TFRuleTableEditor* w, const char* label)
{
    return control<QLabel>(w, label)->text();
}

// The colour in the top right corner of the cell, where a failing cell carries its marker.
QColor corner_of(RuleTableView* view, int row, const char* attribute)
{
    const QRect cell = view->visualRect(index_of(view, row, attribute));
    const QImage shown = view->viewport()->grab().toImage();
    return shown.pixelColor(cell.right() - 1, cell.top() + 2);
}

const std::vector<std::pair<const char*, const char*>> kGoodRead{{"Slave_ID", "1"}, {"Type", "Holding Register"},
    {"Address", "0"}, {"NPoint", "1"}, {"PollTime", "100"}, {"MaxError", "0"}, {"Position", "0"}, {"Bit", "0"}};

} // namespace

class TestLiveCheck : public QObject
{
    Q_OBJECT
private slots:
    void aCommittedCellIsCheckedAtOnce();
    void rowOperationsAreCheckedAgain();
    void f8AndShiftF8VisitEveryProblem();
};

void TestLiveCheck::aCommittedCellIsCheckedAtOnce()
{
    FamilyProject f;
    auto* w = f.open(kSetAccess);
    auto* read = read_grid(w);
    QCOMPARE(line(w, "L_Rows_Used"), QStringLiteral("0 of 512 rows used"));
    QCOMPARE(line(w, "L_Problems"), QStringLiteral("No problems"));
    QCOMPARE(control<QLabel>(w, "L_Problems")->toolTip(),
        QStringLiteral("F8 goes to the next problem, Shift+F8 to the one before; the tooltip of a marked cell says "
                       "what is wrong."));
    const QColor tint = index_of(read, 0, "Slave_ID").data(Qt::BackgroundRole).value<QBrush>().color();

    // Each step commits one cell through the grid; the failing cell follows the check.
    struct Step
    {
        const char* attribute;
        const char* typed; // nullptr: a pick from the list
        const char* failing;
        const char* message;
    } steps[] = {
        {"Slave_ID", "0", "1 Slave_ID", "Error row 1!! [Modbus Read] Slave ID must be between 1 and 247"},
        {"Slave_ID", "5", "1 Type",
            "Error row 1!! [Modbus Read] Type must be Coil Status or Input Status or Holding Register or Input Register"},
        {"Type", nullptr, "1 Address", "Error row 1!! [Modbus Read] Address must be between 0 and 65535"},
        {"Address", "40001", "1 NPoint", "Error row 1!! [Modbus Read] NPoint must be between 1 and 125"},
        {"NPoint", "126", "1 NPoint", "Error row 1!! [Modbus Read] NPoint must be between 1 and 125"},
        {"NPoint", "125", "1 PollTime", "Error row 1!! [Modbus Read] Poll Time must be between 1 and 100000000"},
    };
    for (const auto& s : steps) {
        if (s.typed)
            type(read, 0, s.attribute, QString::fromUtf8(s.typed));
        else
            choose(read, 0, s.attribute, QStringLiteral("Holding Register"));
        QCOMPARE(failing_cells(read), QStringList{QString::fromUtf8(s.failing)});
        const QString failing_attribute = QString::fromUtf8(s.failing).section(' ', 1);
        const QByteArray name = failing_attribute.toUtf8();
        QCOMPARE(failure_at(read, 0, name.constData()), QString::fromUtf8(s.message));
        QCOMPARE(failure_at(read, 0, name.constData(), Qt::ToolTipRole), QString::fromUtf8(s.message));
        QCOMPARE(line(w, "L_Problems"), QStringLiteral("1 problem: ") + QString::fromUtf8(s.message));
    }
    QCOMPARE(line(w, "L_Rows_Used"), QStringLiteral("1 of 512 rows used"));

    // The failing cell is tinted and marked in its corner; the others keep their look.
    QVERIFY(index_of(read, 0, "PollTime").data(Qt::BackgroundRole).value<QBrush>().color() != tint);
    QCOMPARE(index_of(read, 0, "Slave_ID").data(Qt::BackgroundRole).value<QBrush>().color(), tint);
    QCOMPARE(failure_at(read, 0, "Slave_ID", Qt::ToolTipRole), kNoFailure);
    QCOMPARE(corner_of(read, 0, "PollTime"), QColor(200, 0, 0));
    QVERIFY(corner_of(read, 0, "Slave_ID") != QColor(200, 0, 0));

    // OK refuses with the very text the cell's tooltip gave, and writes nothing.
    const QString tip = failure_at(read, 0, "PollTime", Qt::ToolTipRole);
    press(w, "Btn_OK");
    QCOMPARE(texts(f.prompt), (std::vector<std::string>{"e: " + tip.toStdString()}));
    QVERIFY(!f.exists("Set_Access.xml"));

    fill(read, 0, {{"PollTime", "100"}, {"MaxError", "0"}, {"Position", "0"}, {"Bit", "0"}});
    QCOMPARE(failing_cells(read), QStringList());
    QCOMPARE(line(w, "L_Problems"), QStringLiteral("No problems"));
    QVERIFY(corner_of(read, 0, "PollTime") != QColor(200, 0, 0));
}

void TestLiveCheck::rowOperationsAreCheckedAgain()
{
    FamilyProject f;
    auto* w = f.open(kSetAccess);
    auto* read = read_grid(w);
    for (int r = 0; r < 3; ++r)
        fill(read, r, kGoodRead);
    fill(read, 1, {{"Address", "-1"}});
    QCOMPARE(failing_cells(read), QStringList{QStringLiteral("2 Address")});
    QCOMPARE(line(w, "L_Rows_Used"), QStringLiteral("3 of 512 rows used"));

    // A blank row opened at the top ends the table there: nothing is checked, nothing used.
    read->go_to(0);
    press(w, "Btn_InsRow");
    QCOMPARE(failing_cells(read), QStringList());
    QCOMPARE(line(w, "L_Rows_Used"), QStringLiteral("0 of 512 rows used"));
    QCOMPARE(line(w, "L_Problems"), QStringLiteral("No problems"));

    f.prompt.answers = {true, true};
    press(w, "Btn_DelRow");
    QCOMPARE(failing_cells(read), QStringList{QStringLiteral("2 Address")});
    QCOMPARE(line(w, "L_Problems"),
        QStringLiteral("1 problem: Error row 2!! [Modbus Read] Address must be between 0 and 65535"));
    // The failing row deleted, the rows below it move up and pass.
    read->go_to(1);
    press(w, "Btn_DelRow");
    QCOMPARE(failing_cells(read), QStringList());
    QCOMPARE(line(w, "L_Rows_Used"), QStringLiteral("2 of 512 rows used"));
}

void TestLiveCheck::f8AndShiftF8VisitEveryProblem()
{
    FamilyProject f;
    const std::string good = R"(Type="Holding Register" Address="0" NPoint="1" PollTime="100" MaxError="0" )"
                             R"(Position="0" Bit="0" Mnemonic="m")";
    f.write("Set_Access.xml",
        "<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"1\" " + good + "/><row Slave_ID=\"0\" " + good
            + "/><row Slave_ID=\"2\" " + good
            + "/><row Slave_ID=\"3\" NPoint=\"0\" Type=\"Holding Register\" "
              "Address=\"0\" PollTime=\"100\" MaxError=\"0\" Position=\"0\" Bit=\"0\" Mnemonic=\"m\"/></Modbus_Read>"
              "<Modbus_Write><row Slave_ID=\"1\" Type=\"Holding Register\" Address=\"70000\" NPoint=\"1\" "
              "PollTime=\"100\" OnChange=\"N\" MaxError=\"0\" Position=\"0\" Bit=\"0\" Mnemonic=\"m\"/>"
              "</Modbus_Write></EtherNetIP_to_Modbus>");
    auto* w = f.open(kSetAccess);
    QCOMPARE(texts(f.prompt), std::vector<std::string>());
    auto* pages = control<QTabWidget>(w, "PageControl1");
    auto* read = read_grid(w);
    auto* write = write_grid(w);
    // What the window shows on opening is what OK would refuse first.
    QCOMPARE(line(w, "L_Problems"),
        QStringLiteral("3 problems, the first: Error row 2!! [Modbus Read] Slave ID must be "
                       "between 1 and 247"));
    QCOMPARE(line(w, "L_Rows_Used"), QStringLiteral("4 of 512 rows used"));
    QCOMPARE(failing_cells(read), (QStringList{QStringLiteral("2 Slave_ID"), QStringLiteral("4 NPoint")}));
    QCOMPARE(failing_cells(write), QStringList{QStringLiteral("1 Address")});

    struct Step
    {
        bool forward;
        int tab, row;
        const char* attribute;
    } steps[] = {
        {true, 0, 1, "Slave_ID"},
        {true, 0, 3, "NPoint"},
        {true, 1, 0, "Address"},
        {true, 0, 1, "Slave_ID"}, // round the end
        {false, 1, 0, "Address"}, // round the beginning
        {false, 0, 3, "NPoint"},
    };
    for (const auto& s : steps) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8, s.forward ? Qt::NoModifier : Qt::ShiftModifier);
        auto* grid = s.tab == 0 ? read : write;
        QCOMPARE(pages->currentIndex(), s.tab);
        QCOMPARE(grid->currentIndex(), index_of(grid, s.row, s.attribute));
        QCOMPARE(QApplication::focusWidget(), grid);
    }
    // The line counts the rows of the table in view.
    QCOMPARE(line(w, "L_Rows_Used"), QStringLiteral("4 of 512 rows used"));
    pages->setCurrentIndex(1);
    QCOMPARE(line(w, "L_Rows_Used"), QStringLiteral("1 of 512 rows used"));

    // F8 in an open cell editor takes its text first: the put-right cell is no longer visited.
    const QModelIndex address = index_of(write, 0, "Address");
    write->setCurrentIndex(address);
    write->edit(address);
    auto* editor = qobject_cast<QLineEdit*>(write->indexWidget(address));
    QVERIFY(editor);
    editor->clear();
    QTest::keyClicks(editor, QStringLiteral("7"));
    QTest::keyClick(editor, Qt::Key_F8);
    QCOMPARE(cell(w, 1, 0, "Address"), QStringLiteral("7"));
    QCOMPARE(failing_cells(write), QStringList());
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(read->currentIndex(), index_of(read, 1, "Slave_ID"));
    QCOMPARE(line(w, "L_Problems"),
        QStringLiteral("2 problems, the first: Error row 2!! [Modbus Read] Slave ID must be "
                       "between 1 and 247"));
}

QTEST_MAIN(TestLiveCheck)
#include "tst_live_check.moc"
