// Check Project's window and the report from the main window, in both layouts, through keys.
#include "gui/comm/UParGen.h"
#include "gui/common/save_file_dialog.h"
#include "gui/project/UProblems.h"
#include "support/modal_closer.h"
#include "support/table_windows.h"

#include <QLabel>
#include <QTreeWidget>
#include <QtTest>

using namespace trelmar;
using namespace trelmar::testing;

namespace {

// The two rows differ in what matters only by slave: 1 is valid and 300 is above 247, so the table
// yields exactly one problem, in its second row.
const char* const kBadSlave =
    R"(<X><Modbus_Read>)"
    R"(<row Slave_ID="1" Type="Coil Status" Address="0" NPoint="8" PollTime="100" MaxError="3" Position="0" Bit="0" Mnemonic="a"/>)"
    R"(<row Slave_ID="300" Type="Coil Status" Address="0" NPoint="8" PollTime="100" MaxError="3" Position="0" Bit="0" Mnemonic="b"/>)"
    R"(</Modbus_Read></X>)";

// The main window of this product's layout, its windows, and the open project "Plant".
struct ProductProject : GuiPorts<>
{
    std::unique_ptr<TFTrelmareFirmWare> main;
    ProductProject()
    {
        // The windows are made in a second step, once the main window exists. No project is
        // created here; a test that needs "Plant" does so itself.
        main = std::make_unique<TFTrelmareFirmWare>(services, home.path());
        main->create_windows();
    }
    // Runs before main and the base are destroyed, so whatever hiding a window sets off still
    // finds them alive.
    ~ProductProject()
    {
        for (auto* w : QApplication::topLevelWidgets())
            w->hide();
    }
    void write(const std::string& name, const std::string& data) const { home.write("PROJECTS/Plant/" + name, data); }
};

// Flattens the list to one string per problem, cells joined by bars. An empty cell leaves bars
// side by side: a ParGen problem has no table or row, so it reads
// "ParGen.xml|||EtherNetIP_SM3|...".
QStringList rows_of(QTreeWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(i)->text(c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Selects row of the problems' list and presses Enter on it, answering the dialog that opens
// with act; returns whether one opened.
bool enter_on(QWidget* problems, int row, std::function<void(QWidget*)> act)
{
    auto* list = control<QTreeWidget>(problems, "LV_Problems");
    list->setCurrentItem(list->topLevelItem(row));
    list->setFocus();
    // Must be prepared before the key press, since the dialog it opens is answered by act while it
    // is up.
    const auto opened = when_modal(std::move(act), problems);
    QTest::keyClick(list, Qt::Key_Return);
    // Lets the event loop run a little, so that a dialog that opens late is still answered before
    // the result is read.
    QTest::qWait(50);
    return *opened;
}

} // namespace

// The first two tests use the product layout and the last two the family layout; each builds its
// own project and main window.
class TestProblems : public QObject
{
    Q_OBJECT
private slots:
    void productLayoutKeepsItsStepsAndAddsTwoIcons();
    void productLayoutOpensSetCommunicationAndSaysWhatItCannotOpen();
    void familyLayoutOpensTheEditorAtTheCellAndListsAfresh();
    void reportIsWrittenAsTheChosenFileNames();
};

void TestProblems::productLayoutKeepsItsStepsAndAddsTwoIcons()
{
    ProductProject f;
    f.main->show();
    // The name is passed as the message, so a failure inside the loop tells which control was
    // missing from view.
    for (const char* name : {"Btn_New", "Btn_Open", "Btn_Prm_Gen", "Btn_CreateBin", "Btn_Info", "Btn_Opz", "Btn_Close",
             "Btn_Problems", "Btn_Report"})
        QVERIFY2(control(f.main.get(), name)->isVisible(), name);
    for (const char* name : {"L_Step_1", "L_Step_2", "L_Step_3"})
        QVERIFY2(control(f.main.get(), name)->isVisible(), name);
    // The fourth step's label does exist in this layout, so it must be hidden and not merely left
    // out.
    QVERIFY(!control(f.main.get(), "L_Step_4")->isVisible());
    // The icons stand clear of the update notice, which keeps its whole text.
    f.main->show_update_notice(true);
    auto* notice = control<QLabel>(f.main.get(), "LL_Update");
    QCOMPARE(notice->text(), QStringLiteral("New Version Available. Click Here for more Details"));
    for (const char* name : {"Btn_Problems", "Btn_Report"})
        QVERIFY2(!control(f.main.get(), name)->geometry().intersects(notice->geometry()), name);
    QCOMPARE(control(f.main.get(), "Btn_Problems")->toolTip(),
        QStringLiteral("Check Project: every problem in the documents of the open project (F7)"));

    // Without a project both keys refuse, as every step that needs one does.
    for (const auto key : {Qt::Key_F7, Qt::Key_F8}) {
        // Cleared for each key, so the count of one belongs to this key press alone.
        f.prompt.shown.clear();
        QTest::keyClick(f.main.get(), key);
        QCOMPARE(f.prompt.shown.size(), size_t(1));
        QCOMPARE(f.prompt.shown[0].text, std::string("Error! Project not Valid"));
    }
}

void TestProblems::productLayoutOpensSetCommunicationAndSaysWhatItCannotOpen()
{
    ProductProject f;
    // The project has to come first: write() puts its files into the folder of "Plant", and the
    // two documents below then replace or join what the new project holds.
    QCOMPARE(Create_New_Project(f.app.ws, "Plant"), 0);
    // The mask part "x" is not a number and is reported as out of the range 0 to 255, while 10 is
    // a valid address part and gives no problem.
    f.write("ParGen.xml", "<Par_Gen><EtherNetIP_IP1>10</EtherNetIP_IP1><EtherNetIP_SM3>x</EtherNetIP_SM3></Par_Gen>");
    f.write("Set_Access.xml", kBadSlave);
    f.main->show();
    QStringList listed, focused_field;
    std::vector<FakePrompt::Shown> said;
    // Runs while the problems window is open. The comparisons wait until it has closed, since a
    // failing one here would leave just the callback and skip the Escape that closes the window.
    const auto shown = when_modal([&](QWidget* problems) {
        listed = rows_of(control<QTreeWidget>(problems, "LV_Problems"));
        enter_on(problems, 0, [&](QWidget* pargen) {
            // The window's own focus child: the application's waits for the window to be activated,
            // which a loaded machine may not have done yet.
            focused_field << (pargen->focusWidget() ? pargen->focusWidget()->objectName() : QString());
            focused_field << pargen->objectName();
            QTest::keyClick(pargen, Qt::Key_Escape);
        });
        // Drops anything said so far, so that said holds just the answer to the second Enter.
        f.prompt.shown.clear();
        // Enter on the table's problem: this layout has no editor of it.
        auto* list = control<QTreeWidget>(problems, "LV_Problems");
        // enter_on is not used, as no window is expected to open; the refusal arrives through the
        // fake prompt instead.
        list->setCurrentItem(list->topLevelItem(1));
        QTest::keyClick(list, Qt::Key_Return);
        said = f.prompt.shown;
        QTest::keyClick(problems, Qt::Key_Escape);
    });
    QTest::keyClick(f.main.get(), Qt::Key_F7);
    QVERIFY(*shown);
    // Parameters are listed before the table, and the table's row is counted from 1: the bad slave
    // at index 1 shows as 2.
    QCOMPARE(listed,
        (QStringList{"ParGen.xml|||EtherNetIP_SM3|Error EtherNet/IP!! SUBNET Mask 3 must be between 0 and 255",
            "Set_Access.xml|Modbus_Read|2|Slave_ID|Error row 2!! [Modbus Read] Slave ID must be between 1 "
            "and 247"}));
    QCOMPARE(focused_field, (QStringList{"E_SM3", "FParGen"}));
    QCOMPARE(said.size(), size_t(1));
    QCOMPARE(said[0].text,
        std::string("The editor of Set_Access.xml is not part of this layout of the configurator: "
                    "start it with --family to edit the document."));
}

void TestProblems::familyLayoutOpensTheEditorAtTheCellAndListsAfresh()
{
    FamilyProject f;
    f.write("Set_Access.xml", kBadSlave);
    f.main->show();
    // Starting values no cell can have, so the checks fail if no editor opens or the window is of
    // another type.
    int row = -1, column = -1;
    QStringList after;
    QString result;
    const auto shown = when_modal([&](QWidget* problems) {
        const bool opened = enter_on(problems, 0, [&](QWidget* editor) {
            auto* w = qobject_cast<TFRuleTableEditor*>(editor);
            if (w) {
                row = w->grid(0)->currentIndex().row();
                column = w->grid(0)->currentIndex().column();
            }
            // Mended meanwhile, as a save would leave it.
            f.write("Set_Access.xml", "<X><Modbus_Read/></X>");
            QTest::keyClick(editor, Qt::Key_Escape);
        });
        // An editor that did not open would leave after empty as well, so it is the text in result
        // that proves the fresh check.
        if (opened) {
            after = rows_of(control<QTreeWidget>(problems, "LV_Problems"));
            result = control<QLabel>(problems, "L_Result")->text();
        }
        QTest::keyClick(problems, Qt::Key_Escape);
    });
    QTest::keyClick(f.main.get(), Qt::Key_F7);
    QVERIFY(*shown);
    // The message's row 2 is the grid's index 1. model_column turns the first field's position
    // into the grid's own column.
    QCOMPARE(row, 1);
    QCOMPARE(column, RuleTableModel::model_column(0)); // Slave_ID
    QCOMPARE(after, QStringList());
    QCOMPARE(result, QStringLiteral("No problems: every document of the project passes its check."));
}

void TestProblems::reportIsWrittenAsTheChosenFileNames()
{
    FamilyProject f;
    f.write("ParGen.xml", "<Par_Gen><EtherNetIP_IP1>10</EtherNetIP_IP1></Par_Gen>");
    f.write("Set_Access.xml", kBadSlave);
    std::vector<std::string> filters;
    std::string answer;
    // Stands in for the save dialog: it records the filter offered and returns the name in answer
    // within the given folder. An empty answer gives an empty path, which means cancelled.
    f.main->save_dialog = [&](QWidget*, const std::filesystem::path& folder, std::string_view filter, const QString&) {
        filters.emplace_back(filter);
        return answer.empty() ? std::filesystem::path() : folder / answer;
    };
    f.main->show();
    struct Case
    {
        std::string answer, file;
        const char* begins;
    };
    // A name without an extension gets ".html", one that has it in capitals is kept as typed, and
    // ".pdf" selects the other format. The opening characters prove which format was really
    // written.
    const Case cases[] = {{"Plant report", "Plant report.html", "<!DOCTYPE html>"},
        {"r.HTML", "r.HTML", "<!DOCTYPE html>"}, {"r.pdf", "r.pdf", "%PDF-"}};
    for (const auto& c : cases) {
        answer = c.answer;
        QTest::keyClick(f.main.get(), Qt::Key_F8);
        const QString written = f.read(c.file);
        QVERIFY2(written.startsWith(QLatin1String(c.begins)), c.file.c_str());
        // Only the HTML reports are searched for their text; the PDF is judged by its opening
        // characters.
        if (c.begins[0] == '<') {
            // The document gives just the first address part, 10, so the report must fill in the
            // other three, 168.0.5, for the parameters that are absent.
            QVERIFY(written.contains(QStringLiteral("<td>10.168.0.5</td>")));
            QVERIFY(written.contains(QStringLiteral("Slave ID must be between 1 and 247")));
        }
    }
    QCOMPARE(filters.front(), std::string("HTML document (*.html)|*.html|PDF document (*.pdf)|*.pdf"));
    // Cancelled: nothing written, nothing said.
    const auto files = [&] {
        // Counting uses up the iterator, so each call opens the folder anew.
        const auto dir = std::filesystem::directory_iterator(f.home / "PROJECTS/Plant");
        return std::distance(begin(dir), end(dir));
    };
    const auto before = files();
    answer.clear();
    f.prompt.shown.clear();
    QTest::keyClick(f.main.get(), Qt::Key_F8);
    QVERIFY(f.prompt.shown.empty());
    // An equal count shows that no file was added to the project's folder.
    QCOMPARE(files(), before);
}

QTEST_MAIN(TestProblems)
#include "tst_problems.moc"
