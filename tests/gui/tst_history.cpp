// The send history in the windows: Execute records, the History window lists and compares,
// Ctrl+H and Update Device's button open it; the Open dialog's Import and Export.
#include "core/app/workspace.h"
#include "core/history/send_history.h"
#include "gui/app/UHistory.h"
#include "gui/app/UOpenConf.h"
#include "gui/app/UTrelmareFirmWare.h"
#include "gui/update/UBootTCP.h"
#include "support/controls.h"
#include "support/gui_ports.h"
#include "support/modal_closer.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace trelmar;
using namespace trelmar::testing;
using Reply = Pinger::Reply;

namespace {

// The main window with its child windows, built on the services and the home directory that
// GuiPorts provides. Tests drive the windows through main and set up launcher, wall_clock and
// prompt before an action, then read back what it left in them.
struct Fixture : GuiPorts<>
{
    std::unique_ptr<TFTrelmareFirmWare> main;

    Fixture()
    {
        main = std::make_unique<TFTrelmareFirmWare>(services, home.path());
        main->create_windows();
        // Puts an executable file in place as the update program. How a run ended is set by
        // execute() in launcher.result, not by this script.
        home.write("Ethernet_Update", "#!/bin/sh\n");
        std::filesystem::permissions(home / "Ethernet_Update", std::filesystem::perms::owner_all);
    }
    ~Fixture()
    {
        // The destructor's body runs before the members are destroyed, so the windows are hidden
        // while main still owns them.
        for (auto* w : QApplication::topLevelWidgets())
            w->hide();
    }

    // Execute on the options page with only the configuration ticked.
    void execute(int exit_code, int second)
    {
        auto* w = main->window<TFBootTCP>();
        w->show();
        control<QCheckBox>(w, "CB_Firmware")->setChecked(false);
        control<QCheckBox>(w, "CB_Read_Firm")->setChecked(false);
        // The outcome and the time must be set before the click, as the update uses them. Only the
        // second varies, so 1 and 2 give the entries 07:30:01 and 07:30:02.
        launcher.result = {ProcessLauncher::Outcome::Finished, exit_code, {}};
        wall_clock.utc = {2026, 6, 1, 7, 30, second};
        QTest::mouseClick(control<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
        w->hide();
    }
    // Rewrites the whole file with this one value, so two calls make project states that differ in
    // a single setting. It applies to the project named Plant.
    void set_ip4(const std::string& octet)
    {
        home.write("PROJECTS/Plant/ParGen.xml", "<Par_Gen><EtherNetIP_IP4>" + octet + "</EtherNetIP_IP4></Par_Gen>");
    }
};

// The texts of one top-level entry across all columns, so that a test can compare the entry as a
// whole.
QStringList row(QTreeWidget* list, int i)
{
    QStringList cells;
    for (int c = 0; c < list->columnCount(); ++c)
        cells << list->topLevelItem(i)->text(c);
    return cells;
}

} // namespace

class TestHistory : public QObject
{
    Q_OBJECT
private slots:
    void executeRecordsAndTheWindowComparesWithTheSelectedEntry();
    void aFailedRecordIsToldAfterTheUpdate();
    void ctrlHAndTheUpdateButtonOpenTheHistory();
    void openDialogExportsAndImports();
};

// Sends the project with 7 and then with 8, the second run ending in exit code 4. Both runs must
// be recorded, the failed one too.
void TestHistory::executeRecordsAndTheWindowComparesWithTheSelectedEntry()
{
    Fixture f;
    QCOMPARE(Create_New_Project(f.app.ws, "Plant"), 0);
    f.set_ip4("7");
    f.execute(0, 1);
    f.set_ip4("8");
    f.execute(4, 2);
    QVERIFY(f.prompt.errors().size() == 1); // the failed run's own report
    const auto entries = read_history(f.app.ws.Proj_Path);
    QCOMPARE(entries.size(), size_t(2));
    QCOMPARE(entries[1].address, std::string("192.168.2.205"));

    auto* w = f.main->window<TFHistory>();
    w->show();
    QCOMPARE(w->windowTitle(), QStringLiteral("History of Plant"));
    auto* list = control<QTreeWidget>(w, "LV_History");
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->headerItem()->text(3), QStringLiteral("Outcome"));
    // The newest entry comes first: row 0 is the run at second 2, although it is the last in
    // read_history's result.
    QCOMPARE(row(list, 0),
        (QStringList{"2026-06-01T07:30:02Z", "192.168.2.205", "config, read-config", "exit code 4"}));
    QCOMPARE(row(list, 1).last(), QStringLiteral("exit code 0"));
    auto* diff = control<QPlainTextEdit>(w, "M_Diff");
    // The newest entry is already selected when the window opens. It was recorded with 8, which is
    // still the project's value, so there is no difference.
    QCOMPARE(diff->toPlainText(),
        QStringLiteral("Nothing differs between 2026-06-01T07:30:02Z and the current project."));
    // Down to the older entry, by key.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    // The recorded value stands on the left and the current one on the right.
    QCOMPARE(diff->toPlainText(), QStringLiteral("ParGen.xml\n  EtherNetIP_IP4: 7 -> 8"));
}

void TestHistory::aFailedRecordIsToldAfterTheUpdate()
{
    Fixture f;
    QCOMPARE(Create_New_Project(f.app.ws, "Plant"), 0);
    // A plain file takes the place where the history would go, so the record cannot be written.
    f.home.write("PROJECTS/Plant/history", "in the way");
    f.execute(0, 1);
    // The update itself still ran. Its own message comes first and the failed record is told
    // second.
    QCOMPARE(f.launcher.started.size(), size_t(1));
    QCOMPARE(f.prompt.shown.size(), size_t(2));
    QCOMPARE(f.prompt.shown[0].kind, 'i');
    // Only the beginning is compared, because the reason after the colon is not fixed by this
    // test.
    QVERIFY2(QString::fromStdString(f.prompt.shown[1].text)
                 .startsWith(QStringLiteral("The update was not recorded in the project's history: ")),
        f.prompt.shown[1].text.c_str());
}

void TestHistory::ctrlHAndTheUpdateButtonOpenTheHistory()
{
    Fixture f;
    f.main->show();
    f.main->activateWindow();
    // Keyboard shortcuts act in the active window, so the test waits until the main window is
    // active before it sends Ctrl+H.
    QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
    // Without a project there is nothing to show.
    QTest::keyClick(f.main.get(), Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(f.prompt.errors(), std::vector<std::string>{"Error! Project not Valid"});

    QCOMPARE(Create_New_Project(f.app.ws, "Plant"), 0);
    QString seen;
    // Set up before the key is sent, since a modal window holds up the caller until it closes.
    // Escape in the callback closes it, and closed tells afterwards whether the callback ran at
    // all.
    auto closed = when_modal([&](QWidget* w) {
        seen = w->objectName() + QLatin1Char('|') + control<QPlainTextEdit>(w, "M_Diff")->toPlainText();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QTest::keyClick(f.main.get(), Qt::Key_H, Qt::ControlModifier);
    QVERIFY(*closed);
    QCOMPARE(seen, QStringLiteral("FHistory|Nothing has been sent from this project yet."));

    auto* boot = f.main->window<TFBootTCP>();
    boot->show();
    auto* button = control<QPushButton>(boot, "Btn_History");
    QCOMPARE(button->toolTip(), QStringLiteral("History\u2026"));
    seen.clear();
    closed = when_modal(
        [&](QWidget* w) {
            seen = w->objectName();
            QTest::keyClick(w, Qt::Key_Escape);
        },
        boot);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(*closed);
    QCOMPARE(seen, QStringLiteral("FHistory"));
    // Escape closed only the history; the update window it was opened from stays.
    QVERIFY(boot->isVisible());
}

void TestHistory::openDialogExportsAndImports()
{
    Fixture f;
    QCOMPARE(Create_New_Project(f.app.ws, "Plant"), 0);
    f.set_ip4("9");
    auto* w = f.main->window<TFOpenConf>();
    w->show();
    QCOMPARE(control<QPushButton>(w, "Btn_Import")->text(), QStringLiteral("Import\u2026"));
    QCOMPARE(control<QPushButton>(w, "Btn_Export")->text(), QStringLiteral("Export\u2026"));
    // Given without an extension: the messages below show that the export adds .zip itself.
    const auto zip = f.home / "Plant";
    std::string filter;
    // Stands in for the file dialog and keeps the filter it was offered. It stays set, so the
    // second export picks the same path.
    w->save_dialog = [&](QWidget*, const std::filesystem::path&, std::string_view offered, const QString&) {
        filter = offered;
        return zip;
    };
    QTest::mouseClick(control<QPushButton>(w, "Btn_Export"), Qt::LeftButton);
    QCOMPARE(filter, std::string("Project archive (*.zip)|*.zip"));
    QCOMPARE(f.prompt.shown.back().text, "The project Plant was written to " + zip.string() + ".zip.");

    // Exported again: the existing archive is replaced only when the answer is Yes.
    f.prompt.answers.push_back(false);
    QTest::mouseClick(control<QPushButton>(w, "Btn_Export"), Qt::LeftButton);
    QCOMPARE(f.prompt.shown.back().text, zip.string() + ".zip already exists. Replace it?");

    std::string suggested;
    w->open_dialog = [&](QWidget*, std::string_view) { return std::filesystem::path(zip.string() + ".zip"); };
    // The name suggested is that of the exported project, which still exists, so the import is
    // given another one.
    w->ask_name = [&](QWidget*, const std::string&, const std::string& name) {
        suggested = name;
        return std::string("Plant copy");
    };
    QTest::mouseClick(control<QPushButton>(w, "Btn_Import"), Qt::LeftButton);
    QCOMPARE(suggested, std::string("Plant"));
    QCOMPARE(f.prompt.shown.back().text, "The project Plant copy was created from " + zip.string() + ".zip.");
    // The value 9 set at the start has gone through the archive unchanged.
    QCOMPARE(f.home.read("PROJECTS/Plant copy/ParGen.xml"), f.home.read("PROJECTS/Plant/ParGen.xml"));
    // Chosen in the list: OK opens it.
    QCOMPARE(control<QListWidget>(w, "ListBox1")->currentItem()->text(), QStringLiteral("Plant copy"));
    QCOMPARE(w->Name_Conf(), std::string("Plant copy"));

    // The same name again is refused with the reason, and nothing changes.
    w->ask_name = [](QWidget*, const std::string&, const std::string&) { return std::string("plant"); };
    QTest::mouseClick(control<QPushButton>(w, "Btn_Import"), Qt::LeftButton);
    QCOMPARE(f.prompt.shown.back().kind, 'e');
    QCOMPARE(f.prompt.shown.back().text,
        std::string(
            "The project plant was not created: Error! Name project is not valid because directory already exists"));
    // The refused import has left no project directory behind.
    QCOMPARE(Load_Existing_Configuration(f.app.ws.Projects_Dir), (std::vector<std::string>{"Plant", "Plant copy"}));
}

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
