// Main window, New and Open dialogs, and the program launcher.
#include "core/app/main_buttons.h"
#include "core/app/settings.h"
#include "gui/app/UNew_Project.h"
#include "gui/app/UOpenConf.h"
#include "gui/app/UTrelmareFirmWare.h"
#include "gui/lang/USoftOptions.h"
#include "platform/qt_process_launcher.h"
#include "support/fake_ports.h"
#include "support/fake_prompt.h"
#include "support/gui_ports.h"
#include "support/modal_closer.h"
#include "support/temp_home.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace trelmar;
using namespace trelmar::testing;

namespace {

// Drives the real main window and its dialogs from a home folder held by the fixture, then checks
// the widgets, the messages recorded by the prompt and the files on disk. Every test body makes
// its own Fixture, so nothing carries over from one test to the next. Whatever the program should
// find at start-up has to be written under home before start(), which builds the main window and
// then the other windows. A step that opens a dialog blocks inside Btn_Click, so the when_modal
// callback that answers it is registered first and its flag is checked after the click returns.
struct Fixture : GuiPorts<QtProcessLauncher>
{
    // Empty until start() runs, so label() and button() may be used only after it. As a member of
    // the derived struct it is destroyed before the members of the base, which hold the services
    // and home it was built from.
    std::unique_ptr<TFTrelmareFirmWare> main;

    // Start-up takes two steps: the constructor makes the main window, create_windows() adds the
    // rest. The settings file has taken effect by the time this returns, so tests look at the
    // timer or the prompt straight afterwards.
    void start(TFTrelmareFirmWare::Layout layout = TFTrelmareFirmWare::Layout::product)
    {
        main = std::make_unique<TFTrelmareFirmWare>(services, home.path(), layout);
        main->create_windows();
    }
    // A name that matches no label gives a null pointer that is dereferenced here, so ask only for
    // labels known to exist.
    QString label(const char* name) const { return main->findChild<QLabel*>(name)->text(); }
    // Returns null when the layout has no such button; the product layout test relies on that to
    // show that an entry was not created, as opposed to hidden.
    QPushButton* button(const char* name) const { return main->findChild<QPushButton*>(name); }
};

} // namespace

// Qt Test finds the tests through the private slots, so a new one has to be declared here to run.
// A slot ending in _data is not a test itself but supplies the rows for the slot of the same name.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void firstRunShowsNoProjectAndSavesDefaultsAtClose();
    void layoutShowsTheProductsStepsOnly();
    void familyLayoutShowsEveryStep();
    void windowsExistFromStartUpAndBuildWhenFirstShown();
    void stepsNeedAProject();
    void timerFollowsBothSwitches_data();
    void timerFollowsBothSwitches();
    void newProjectThroughTheDialog();
    void newProjectDialogKeepsWaitingAfterARefusal();
    void openDialogPreselectsIgnoringCase();
    void openWithEmptyListOpensNothing();
    void openListPutsNumbersInTheirNaturalOrder();
    void rememberedProjectWhoseFolderVanished();
    void unreadableSettingsAreReportedAtStart();
    void closeKeepsAChangeACommandMadeMeanwhile();
    void longProjectNameIsCutShortWithTheWholeNameAsTooltip();
    void everyWindowHasTheProgramsIcon();
    void dialogsOpenCentredEveryTime();
};

// Starts with no settings file written by the test, then shows and closes the window, because the
// close is what saves.
void TestMainWindow::firstRunShowsNoProjectAndSavesDefaultsAtClose()
{
    Fixture f;
    f.start();
    QCOMPARE(f.label("L_Name_Conf"), QStringLiteral("None Configuration Opened "));
    QCOMPARE(f.label("L_Name_Conf_L2"), QStringLiteral("Use Step1 to open or create new configuration"));
    QCOMPARE(f.main->windowTitle(), QStringLiteral("Vantrel - Trelmar PX4821 - EtherNet/IP / Serial "));
    // The timer stays idle because both update switches are off by default, which the last check
    // confirms in the saved file.
    QVERIFY(!f.main->Timer_Update->isActive());
    f.main->show();
    f.main->close();
    // Read from the file and not from the program's memory, so the values compared are the stored
    // ones.
    const Settings s = read_settings(f.home / "Trelmar.xml");
    QCOMPARE(s.Proj_Name, std::string());
    QCOMPARE(s.Last_IP, std::string("192.168.2.205"));
    QCOMPARE(s.Lang_Name, std::string("English"));
    QVERIFY(!s.Enable_Internet && !s.Enable_Update && !s.Enable_Jump_Field_Tables && !s.Double_Click_Auto_Size);
}

void TestMainWindow::layoutShowsTheProductsStepsOnly()
{
    Fixture f;
    f.start();
    f.main->show();
    QCOMPARE(f.main->size(), QSize(694, 352));
    for (auto name : {"Btn_New", "Btn_Open", "Btn_Prm_Gen", "Btn_CreateBin", "Btn_Info", "Btn_Opz", "Btn_Close"})
        QVERIFY2(f.button(name)->isVisible(), name);
    // These buttons exist but are hidden: button() must return an object here or the call would
    // crash. Btn_Modbus_TCP_Master below is different, as the product layout never creates it.
    for (auto name : {"Btn_Set_Access", "Btn_CANopen_EDS", "Btn_PROFIBUS_GSD", "Btn_DMX_Default"})
        QVERIFY2(!f.button(name)->isVisible(), name);
    QCOMPARE(f.button("Btn_CreateBin")->geometry(), QRect(80, 200, 170, 36));
    QCOMPARE(f.button("Btn_New")->text(), QStringLiteral("New Configuration"));
    QCOMPARE(f.button("Btn_Opz")->toolTip(), QStringLiteral("Options"));
    // The line spans the window with equal margins: it starts at 10 and is 674 wide, ending at 684
    // in a window of 694.
    QCOMPARE(f.main->findChild<QWidget*>("Shape1")->geometry(), QRect(10, 251, 674, 1));
    QVERIFY(!f.main->findChild<QLabel*>("L_Step_4")->isVisible());
    QCOMPARE(f.main->findChild<QLabel*>("L_Vantrel")->y(), f.main->findChild<QLabel*>("L_Step_3")->y());
    // The maker's address is a build setting of any length: it must not run off the window.
    QVERIFY(f.main->findChild<QLabel*>("L_Vantrel")->geometry().right() < f.main->width());
    // The family's own entries are not there at all.
    QVERIFY(!f.button("Btn_Modbus_TCP_Master"));
    // Being enabled does not depend on being visible, so a hidden step can still be checked for
    // its state and its hint.
    QVERIFY(f.button("Btn_Set_Access")->isEnabled());
    QCOMPARE(f.button("Btn_Set_Access")->toolTip(), QStringLiteral("Set rules for the Modbus TCP Master Protocol"));
    auto* options = f.main->window<TFSoftOptions>();
    // The window has to be shown before its children are looked up, since its controls are built
    // at the first showing; findChild would return null before that.
    options->show();
    auto* pages = options->findChild<QTabWidget*>("PC_Options");
    QVERIFY(!pages->isTabVisible(pages->indexOf(options->findChild<QWidget*>("TS_AdvanceFunctions"))));
    options->hide();
    f.main->hide();
}

// The same window in its wider layout: positions first, then overlaps, then which steps are
// usable, and last a real click on two of them.
void TestMainWindow::familyLayoutShowsEveryStep()
{
    Fixture f;
    f.start(TFTrelmareFirmWare::Layout::family);
    f.main->show();
    // Nine step rows of up to four buttons, the icon buttons at the right edge.
    QCOMPARE(f.main->size(), QSize(800, 616));
    for (int step = 1; step <= 9; ++step) {
        auto* label = f.main->findChild<QLabel*>(QStringLiteral("L_Step_%1").arg(step));
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QStringLiteral("Step %1").arg(step));
    }
    // Buttons stand 178 apart across (170 wide and a gap of 8) and 44 apart down (36 high and a
    // gap of 8). The columns therefore start at 80, 258, 436 and 614, and the row at y 420 is five
    // rows below the one at 200.
    QCOMPARE(f.button("Btn_Set_Access")->geometry(), QRect(80, 244, 170, 36));
    QCOMPARE(f.button("Btn_Modbus_TCP_Master")->geometry(), QRect(258, 244, 170, 36));
    QCOMPARE(f.button("Btn_CAN_Send_Info")->geometry(), QRect(614, 420, 170, 36));
    QCOMPARE(f.button("Btn_CreateBin")->geometry(), QRect(80, 200, 170, 36));
    QCOMPARE(f.button("Btn_Close")->geometry(), QRect(738, 8, 50, 50));
    QCOMPARE(f.main->findChild<QWidget*>("Shape1")->geometry(), QRect(10, 515, 780, 1));
    QCOMPARE(f.button("Btn_Modbus_TCP_Master")->text(), QStringLiteral("Set TCP Access"));
    QCOMPARE(f.button("Btn_Modbus_TCP_Master")->toolTip(),
        QStringLiteral("Set rules for the Modbus TCP Master Protocol"));

    // Every control inside the window, none over another.
    std::vector<QWidget*> placed;
    // Takes the buttons from the program's own table, so an entry added there is checked for
    // overlap without a change here.
    for (const auto& b : main_buttons())
        placed.push_back(f.button(b.name));
    placed.push_back(f.main->findChild<QLabel*>("L_Vantrel"));
    for (size_t i = 0; i < placed.size(); ++i) {
        QVERIFY2(placed[i]->isVisible(), qPrintable(placed[i]->objectName()));
        // geometry() is relative to the parent, so it can be compared with the window's rect() as
        // long as the control sits directly on the window.
        QVERIFY2(f.main->rect().contains(placed[i]->geometry()), qPrintable(placed[i]->objectName()));
        // Starting at i + 1 compares each pair once and keeps a control from being compared with
        // itself.
        for (size_t k = i + 1; k < placed.size(); ++k)
            QVERIFY2(!placed[i]->geometry().intersects(placed[k]->geometry()),
                qPrintable(placed[i]->objectName() + " over " + placed[k]->objectName()));
    }

    // A step without its window in this build is disabled and says why, in the language in use.
    const QString not_built = QStringLiteral("This step's window is not part of this build yet.");
    for (const auto& b : main_buttons()) {
        // The expected state is worked out from what this build contains, not from a fixed list. A
        // step counts as usable if its window exists or if it is an operation that needs no
        // window, so adding a window moves its button to the enabled side by itself.
        const bool has_window = f.main->window(b.opens) || TFTrelmareFirmWare::operation(b.opens);
        QCOMPARE(f.button(b.name)->isEnabled(), has_window);
        QCOMPARE(f.button(b.name)->toolTip().endsWith(not_built), !has_window);
    }
    QVERIFY(f.button("Btn_Set_Access")->isEnabled());
    QCOMPARE(f.button("Btn_Receive_NMEA")->isEnabled(), f.main->window("TFReceiveNMEA") != nullptr);
    // A language change sets the hints again. The exact comparison that follows allows the note
    // once, on its own line after the hint, so a note lost or added a second time would fail.
    f.main->Change_Language();
    for (const auto& b : main_buttons())
        if (!f.main->window(b.opens) && !TFTrelmareFirmWare::operation(b.opens))
            QCOMPARE(f.button(b.name)->toolTip(), QString::fromStdString(f.app.text(b.hint)) + '\n' + not_built);

    // The Options window shows the Advanced Functions tab; its button waits for its window.
    auto* options = f.main->window<TFSoftOptions>();
    options->show();
    auto* pages = options->findChild<QTabWidget*>("PC_Options");
    QVERIFY(pages->isTabVisible(pages->indexOf(options->findChild<QWidget*>("TS_AdvanceFunctions"))));
    auto* advance = options->findChild<QPushButton*>("Btn_Advance_Functions");
    QCOMPARE(advance->isEnabled(), f.main->window("TFAdvanceFunctions") != nullptr);
    if (!f.main->window("TFAdvanceFunctions"))
        QCOMPARE(advance->toolTip(), QStringLiteral("The Advanced Functions window is not part of this build yet."));
    options->hide();

    // The table editors open from their buttons once a project is open.
    QCOMPARE(Create_New_Project(f.app.ws, "Plant"), 0);
    for (const char* name : {"Btn_Set_Access", "Btn_Modbus_TCP_Master"}) {
        QString opened;
        // Registered before the click because Btn_Click does not return while the dialog is open.
        // The callback notes which dialog came up and rejects it, which ends the modal loop.
        auto done = when_modal([&opened](QWidget* w) {
            opened = w->objectName();
            qobject_cast<QDialog*>(w)->reject();
        });
        f.main->Btn_Click(f.button(name));
        QVERIFY2(*done, name);
        QCOMPARE(opened,
            QString::fromLatin1(name) == "Btn_Set_Access" ? QStringLiteral("FSetAccess")
                                                          : QStringLiteral("FModbus_TCP_Master_Set_Access"));
    }
    f.main->hide();
}

void TestMainWindow::windowsExistFromStartUpAndBuildWhenFirstShown()
{
    Fixture f;
    f.start();
    // Every window the program builds exists, in the start-up order, with its title; none has
    // built a control yet.
    int created = 0;
    // The creation order may name windows that this build lacks; window() returns null for those
    // and they are skipped.
    for (const char* name : window_creation_order()) {
        TFForm* w = f.main->window(name);
        if (!w)
            continue;
        ++created;
        QVERIFY2(!w->built(), name);
        QVERIFY2(w->findChildren<QWidget*>().isEmpty(), name);
        QVERIFY2(!w->windowTitle().isEmpty(), name);
    }
    // Guards the loop above, which would also pass if every name had been skipped.
    QVERIFY(created >= 8);
    QCOMPARE(f.main->window("TFParGen")->windowTitle(), QStringLiteral("Set Communication"));
    // Shown once, built for good.
    auto* about = f.main->window("TFAbout");
    about->show();
    // Checks the flag and then a real control, so that built() cannot report true for a window
    // that is still empty.
    QVERIFY(about->built());
    QVERIFY(about->findChild<QPushButton*>("LbButton1"));
    about->hide();
}

void TestMainWindow::stepsNeedAProject()
{
    Fixture f;
    f.start();
    // The family's hidden steps refuse too.
    for (auto name : {"Btn_Prm_Gen", "Btn_CreateBin", "Btn_Set_Access", "Btn_CANopen_EDS"}) {
        // The prompt keeps everything it was shown, so it is emptied before each click; the count
        // of one then belongs to this step alone.
        f.prompt.shown.clear();
        f.main->Btn_Click(f.button(name));
        QCOMPARE(f.prompt.shown.size(), size_t(1));
        QCOMPARE(f.prompt.shown[0].kind, 'e');
        QCOMPARE(f.prompt.shown[0].text, std::string("Error! Project not Valid"));
        QVERIFY(!QApplication::activeModalWidget());
    }
    // With a project, a step whose window this program does not build has nothing to show.
    QCOMPARE(Create_New_Project(f.app.ws, "Plant"), 0);
    for (const auto& b : main_buttons()) {
        // Passes over entries that have no button in the product layout, and those that would
        // really open a window or run an operation: no callback is waiting here to close a dialog.
        if (b.family_only || f.main->window(b.opens) || TFTrelmareFirmWare::operation(b.opens))
            continue;
        f.prompt.shown.clear();
        f.main->Btn_Click(f.button(b.name));
        QVERIFY2(f.prompt.shown.empty(), b.name);
        QVERIFY2(!QApplication::activeModalWidget(), b.name);
    }
}

void TestMainWindow::timerFollowsBothSwitches_data()
{
    // The switches are strings so that a row can carry the exact text put in the file, such as
    // "true".
    QTest::addColumn<QString>("internet");
    QTest::addColumn<QString>("update");
    QTest::addColumn<bool>("armed");
    QTest::newRow("both on") << "1"
                             << "1" << true;
    QTest::newRow("update off") << "1"
                                << "0" << false;
    QTest::newRow("internet off") << "0"
                                  << "1" << false;
    // Only the text 1 turns a switch on; any other spelling of yes leaves the timer idle.
    QTest::newRow("true is not 1") << "true"
                                   << "1" << false;
}

void TestMainWindow::timerFollowsBothSwitches()
{
    QFETCH(QString, internet);
    QFETCH(QString, update);
    QFETCH(bool, armed);
    Fixture f;
    // Written before start() because the timer is armed, or left idle, during start-up. The row
    // "update off" gives enable_internet 1 and enable_update 0 and expects an idle timer.
    f.home.write("Trelmar.xml",
        "<Conf_Settings><lastinternet><enable_internet>" + internet.toStdString() + "</enable_internet><enable_update>"
            + update.toStdString() + "</enable_update></lastinternet></Conf_Settings>");
    f.start();
    QCOMPARE(f.main->Timer_Update->isActive(), armed);
}

void TestMainWindow::newProjectThroughTheDialog()
{
    Fixture f;
    f.start();
    // A value the name box would not hold. If the callback never reaches the box, the later
    // comparison with an empty text fails instead of passing by accident.
    QString text_at_opening = QStringLiteral("<no name box>");
    auto done = when_modal([&](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>("E_New_Proj");
        // Without a name box there is nothing to type into, so the dialog is rejected; left open,
        // it would keep Btn_Click from returning.
        if (!edit)
            return qobject_cast<QDialog*>(w)->reject();
        text_at_opening = edit->text();
        QTest::keyClicks(edit, "Plant1");
        // Return in the name box has to confirm the dialog, as nothing here clicks OK.
        QTest::keyClick(edit, Qt::Key_Return);
    });
    f.main->Btn_Click(f.button("Btn_New"));
    QVERIFY(*done);
    QCOMPARE(text_at_opening, QString());
    QVERIFY(f.prompt.shown.empty());
    QVERIFY(QFileInfo(QString::fromStdString((f.home / "PROJECTS/Plant1/bin").string())).isDir());
    QCOMPARE(f.label("L_Name_Conf"), QStringLiteral("Opened Configuration of the Converter : "));
    QCOMPARE(f.label("L_Name_Conf_L2"), QStringLiteral("Plant1"));
    QCOMPARE(f.app.ws.ParGen_File, f.home / "PROJECTS/Plant1/ParGen.xml");
}

void TestMainWindow::newProjectDialogKeepsWaitingAfterARefusal()
{
    Fixture f;
    f.start();
    // Empty name first: the dialog answers with text 107 and stays open; then Cancel.
    bool open_after_refusal = false;
    auto done = when_modal([&](QWidget* w) {
        w->findChild<QPushButton*>("Btn_OK")->click();
        // Has to be noted inside the callback: once Btn_Click returns the dialog is closed
        // whatever happened before.
        open_after_refusal = w->isVisible();
        w->findChild<QPushButton*>("Btn_Cancel")->click();
    });
    f.main->Btn_Click(f.button("Btn_New"));
    QVERIFY(*done);
    QVERIFY(open_after_refusal);
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    QCOMPARE(f.prompt.shown[0].text, std::string("Error! Name Project is not valid"));
    QVERIFY(!f.app.ws.project_open());
    QCOMPARE(f.label("L_Name_Conf_L2"), QStringLiteral("Use Step1 to open or create new configuration"));
}

void TestMainWindow::openDialogPreselectsIgnoringCase()
{
    Fixture f;
    for (auto n : {"Alpha", "PLANT1", "zeta"})
        std::filesystem::create_directories(f.home / "PROJECTS" / n);
    // The remembered project is Alpha while the one opened below is plant1, so the expected PLANT1
    // shows that the dialog follows the open project and not the saved name.
    f.home.write("Trelmar.xml", "<Conf_Settings><lastproj><projectname>Alpha</projectname></lastproj></Conf_Settings>");
    f.start();
    // The open project is matched ignoring letter case.
    f.app.ws.open_project("plant1");
    QString preselected;
    auto done = when_modal([&preselected](QWidget* w) {
        auto* list = w->findChild<QListWidget*>("ListBox1");
        // With no current item the text stays empty, which fails the comparison without
        // dereferencing null.
        preselected = list->currentItem() ? list->currentItem()->text() : QString();
        // Rows count from 0 in the order Alpha, PLANT1, zeta, so row 2 is zeta.
        list->setCurrentRow(2);
        w->findChild<QPushButton*>("Btn_OK")->click();
    });
    f.main->Btn_Click(f.button("Btn_Open"));
    QVERIFY(*done);
    QCOMPARE(preselected, QStringLiteral("PLANT1"));
    QCOMPARE(f.app.ws.Proj_Name, std::string("zeta"));
    QCOMPARE(f.label("L_Name_Conf_L2"), QStringLiteral("zeta"));

    // Cancel changes nothing.
    done = when_modal([](QWidget* w) { w->findChild<QPushButton*>("Btn_Cancel")->click(); });
    f.main->Btn_Click(f.button("Btn_Open"));
    QVERIFY(*done);
    QCOMPARE(f.app.ws.Proj_Name, std::string("zeta"));
}

void TestMainWindow::openWithEmptyListOpensNothing()
{
    Fixture f;
    std::filesystem::create_directories(f.home / "PROJECTS/Old");
    f.start();
    // Chosen once, then the folder goes away: OK on the empty list must not reopen it.
    auto done = when_modal([](QWidget* w) { w->findChild<QPushButton*>("Btn_OK")->click(); });
    // The callback presses OK without picking a row, so the dialog must have selected the single
    // entry by itself.
    f.main->Btn_Click(f.button("Btn_Open"));
    QVERIFY(*done);
    QCOMPARE(f.app.ws.Proj_Name, std::string("Old"));
    std::filesystem::remove_all(f.home / "PROJECTS/Old");
    done = when_modal([](QWidget* w) { w->findChild<QPushButton*>("Btn_OK")->click(); });
    f.main->Btn_Click(f.button("Btn_Open"));
    QVERIFY(*done);
    // OK on an empty list does more than open nothing: the project that was open, whose folder is
    // gone, is closed as well.
    QVERIFY(!f.app.ws.project_open());
    QCOMPARE(f.label("L_Name_Conf"), QStringLiteral("None Configuration Opened "));
}

void TestMainWindow::openListPutsNumbersInTheirNaturalOrder()
{
    Fixture f;
    for (auto n : {"Unit_10", "unit_1", "Unit_2"})
        std::filesystem::create_directories(f.home / "PROJECTS" / n);
    f.start();
    QStringList listed;
    auto done = when_modal([&listed](QWidget* w) {
        auto* list = w->findChild<QListWidget*>("ListBox1");
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        w->findChild<QPushButton*>("Btn_Cancel")->click();
    });
    f.main->Btn_Click(f.button("Btn_Open"));
    QVERIFY(*done);
    // Plain byte order would give Unit_10, Unit_2, unit_1, and ignoring case alone would give
    // unit_1, Unit_10, Unit_2. This order needs both: case ignored and the digits compared as
    // numbers, 2 before 10.
    QCOMPARE(listed, (QStringList{"unit_1", "Unit_2", "Unit_10"}));
}

void TestMainWindow::rememberedProjectWhoseFolderVanished()
{
    Fixture f;
    f.home.write("Trelmar.xml", "<Conf_Settings><lastproj><projectname>Gone</projectname></lastproj></Conf_Settings>");
    f.start();
    QVERIFY(!f.app.ws.project_open());
    QCOMPARE(f.label("L_Name_Conf"), QStringLiteral("None Configuration Opened "));
    f.main->Btn_Click(f.button("Btn_Prm_Gen"));
    // The prompt was not cleared after start(), so a single message also means that start-up said
    // nothing about the vanished folder.
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    f.main->show();
    f.main->close();
    // Closing keeps the remembered name although no project was open; a missing folder does not
    // erase it from the settings.
    QCOMPARE(read_settings(f.home / "Trelmar.xml").Proj_Name, std::string("Gone"));
}

void TestMainWindow::unreadableSettingsAreReportedAtStart()
{
    Fixture f;
    f.home.write("Trelmar.xml", "<Conf_Settings><lastproj>");
    f.start();
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    QCOMPARE(f.prompt.shown[0].kind, 'e');
    const std::string expected = "The saved settings cannot be read; the default settings are in use and will replace "
                                 "them at the next save. "
        + (f.home / "Trelmar.xml").string() + ": line 1";
    QVERIFY2(f.prompt.shown[0].text.rfind(expected, 0) == 0, f.prompt.shown[0].text.c_str());

    // The counterpart: a well-formed file with no values in it also leads to defaults, but is no
    // error and is not reported.
    Fixture readable;
    readable.home.write("Trelmar.xml", "<Conf_Settings></Conf_Settings>");
    readable.start();
    QVERIFY(readable.prompt.shown.empty());
}

// The window saves at its close over the file as it is then, under the lock: a command run
// while it was open keeps its change.
void TestMainWindow::closeKeepsAChangeACommandMadeMeanwhile()
{
    Fixture f;
    std::filesystem::create_directories(f.home / "PROJECTS/Mine");
    f.start();
    f.app.ws.open_project("Mine");

    // A second context on the same home plays the command. It starts after the window has loaded
    // its settings, so the window does not know of the new address.
    AppContext command;
    command.start(f.home.path());
    command.settings.Last_IP = "10.0.0.9";
    QVERIFY(command.save_settings(nullptr, SettingsWrite::changed_only));

    f.main->show();
    f.main->close();
    const Settings s = read_settings(f.home / "Trelmar.xml");
    QCOMPARE(s.Last_IP, std::string("10.0.0.9"));
    QCOMPARE(s.Proj_Name, std::string("Mine"));
}

void TestMainWindow::longProjectNameIsCutShortWithTheWholeNameAsTooltip()
{
    Fixture f;
    const std::string name = "Plant_North_Line_2_Compressor_Station_Backup_Converter_Cabinet_7";
    f.start();
    QCOMPARE(Create_New_Project(f.app.ws, name), 0);
    // The project was created directly in the workspace, past the window, so the labels have to be
    // refreshed by hand.
    f.main->Set_Lang();
    f.main->show();
    auto* label = f.main->findChild<QLabel*>("L_Name_Conf_L2");
    QVERIFY(label->text().endsWith(QChar(0x2026)));
    // Without its last character, the ellipsis, the label must be the beginning of the name: the
    // cut is made at the end and not in the middle.
    QVERIFY(QString::fromStdString(name).startsWith(label->text().chopped(1)));
    QCOMPARE(label->toolTip(), QString::fromStdString(name));
    QVERIFY(f.main->findChild<QFrame*>("Shape2")->geometry().contains(label->geometry()));

    // A short one shows whole, without a tooltip.
    f.app.ws.open_project("Plant1");
    f.main->Set_Lang();
    QCOMPARE(label->text(), QStringLiteral("Plant1"));
    QVERIFY(label->toolTip().isEmpty());
}

void TestMainWindow::everyWindowHasTheProgramsIcon()
{
    Fixture f;
    f.start();
    // Icons are compared as images of one size, since QIcon has no comparison of its own.
    const QImage icon = QIcon(QStringLiteral(":/icons/trelmar.png")).pixmap(32).toImage();
    // Two null images compare equal, so a missing icon resource would let the checks below pass.
    QVERIFY(!icon.isNull());
    QCOMPARE(f.main->windowIcon().pixmap(32).toImage(), icon);
    for (const char* name : window_creation_order())
        if (QWidget* w = f.main->window(name))
            QVERIFY2(w->windowIcon().pixmap(32).toImage() == icon, name);
}

void TestMainWindow::dialogsOpenCentredEveryTime()
{
    Fixture f;
    f.start();
    QCOMPARE(Create_New_Project(f.app.ws, "Plant"), 0);
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    // The centre of the area left free by task bars and docks, not of the whole screen.
    const QPoint centre = f.main->screen()->availableGeometry().center();
    for (const char* name : {"TFNew_Project", "TFOpenConf", "TFAbout", "TFParGen", "TFSoftOptions", "TFBootTCP"}) {
        QWidget* w = f.main->window(name);
        QRect first;
        // Three openings show a position that creeps, as it would if each showing were worked out
        // from where the last one ended.
        for (int opening = 1; opening <= 3; ++opening) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            const QRect frame = w->frameGeometry();
            w->hide();
            // Whole-pixel halving can shift the centre slightly, so the sum of both offsets may
            // reach 2: one pixel each way passes, 2 and 1 does not. Later openings get no such
            // leeway and must match the first exactly.
            QVERIFY2((frame.center() - centre).manhattanLength() <= 2,
                qPrintable(QStringLiteral("%1, opening %2: frame centred at %3,%4, the screen's centre is %5,%6")
                               .arg(QLatin1String(name))
                               .arg(opening)
                               .arg(frame.center().x())
                               .arg(frame.center().y())
                               .arg(centre.x())
                               .arg(centre.y())));
            if (opening == 1)
                first = frame;
            QCOMPARE(frame, first);
        }
    }
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
