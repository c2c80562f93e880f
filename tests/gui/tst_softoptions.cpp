// Software Options window: language pages and flags, the language change, the switches.
#include "core/app/settings.h"
#include "gui/app/UTrelmareFirmWare.h"
#include "gui/lang/USoftOptions.h"
#include "platform/qt_process_launcher.h"
#include "support/controls.h"
#include "support/fake_ports.h"
#include "support/fake_prompt.h"
#include "support/gui_ports.h"
#include "support/modal_closer.h"
#include "support/temp_home.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace trelmar;
using namespace trelmar::testing;

namespace {

// Every test declares one of these first. The base supplies the home folder, the fake prompt and
// the application state. Language files, flags and Trelmar.xml that should be found at start-up
// must be written before start(), because start() builds the windows on that folder. Files changed
// later are picked up by calling FormShow() again.
struct Fixture : GuiPorts<QtProcessLauncher>
{
    // Empty until start(), so w(), child(), text() and shown() may be used only after it. As a
    // member of the derived struct it is destroyed before the base, so the windows go before the
    // services they were built with.
    std::unique_ptr<TFTrelmareFirmWare> main;

    // Each language file sets text 300 (the window's caption) to "<name> 300", and text 0 too.
    void language(const std::string& name)
    {
        // A language made this way holds texts 0 and 300 only. Seeing "<name> 0" or "<name> 300"
        // on the screen therefore tells which file a text came from.
        home.write("LANGUAGE/" + name + ".lng", "STR0 = " + name + " 0\nSTR300 = " + name + " 300\n");
    }
    void flag(const std::string& file, QColor colour, QSize size = QSize(48, 32))
    {
        // This format has no transparency and BMP is stored without loss, so a test can compare a
        // pixel with the exact fill colour.
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        // The format is given by name, so the file's extension does not choose it. A flag that
        // could not be written ends the run here, as it would otherwise show up later as a
        // misleading failure of the window.
        if (!image.save(QString::fromStdString((home / ("LANGUAGE/" + file)).string()), "BMP"))
            qFatal("cannot write the flag %s", file.c_str());
    }
    // Builds the main window, lets it create the others, and calls FormShow() directly, which
    // fills the options window from the folder and the settings. Tests that need the modal run go
    // through Btn_Click on the main window instead.
    TFSoftOptions* start()
    {
        main = std::make_unique<TFTrelmareFirmWare>(services, home.path());
        main->create_windows();
        main->window<TFSoftOptions>()->FormShow();
        return main->window<TFSoftOptions>();
    }
    TFSoftOptions* w() const { return main->window<TFSoftOptions>(); }
    // Looks the control up by object name inside the options window. T must be given when a test
    // needs more than QWidget offers, such as text() or isChecked().
    template <class T = QWidget> T* child(const char* name) const { return control<T>(w(), name); }
    QString text(const char* label) const { return child<QLabel>(label)->text(); }
    // isHidden() tells whether the control itself was hidden. isVisible() would also be false
    // whenever the window or the control's tab page is not on the screen, and would make these
    // checks depend on that.
    bool shown(const char* name) const { return !child(name)->isHidden(); }
    QStringList slot_names() const
    {
        // Only slots in view are read, so the length of the result is the number of entries on the
        // current page, and a stale text left in a hidden slot does no harm.
        QStringList names;
        for (auto n : {"L_L1", "L_L2", "L_L3", "L_L4", "L_L5", "L_L6"})
            if (shown(n))
                names << text(n);
        return names;
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared and uses the one ending in _data
// to feed rows to its namesake. Each test builds its own Fixture, so folder, settings and prompt
// answers are not shared between them.
class TestSoftOptions : public QObject
{
    Q_OBJECT
private slots:
    void layoutAndTabs();
    void noLanguageFiles();
    void sevenFilesGiveTwoPages();
    void fourthSlotOfPageTwoAsksAboutEntryNine();
    void flagPictures();
    void answeringNoChangesNothing();
    void yesChangesEveryWindowAndCancelKeepsLangName();
    void yesThenOkStoresTheLanguage();
    void missingFileFallsBackToEnglishButKeepsTheChoice();
    void checkBoxesFollowEachOther_data();
    void checkBoxesFollowEachOther();
    void okStoresTheSwitchesAndMainWindowSaves();
    void toolkitTextsFollowTheLanguage();
    void checkUpdateSeam();
};

void TestSoftOptions::layoutAndTabs()
{
    Fixture f;
    auto* w = f.start();
    QCOMPARE(w->size(), QSize(509, 373));
    QCOMPARE(w->windowTitle(), QStringLiteral("Software Options"));
    auto* tabs = f.child<QTabWidget>("PC_Options");
    QCOMPARE(tabs->count(), 4);
    const char* order[] = {"TS_Language", "TS_Con_Options", "TS_Soft_Settings", "TS_AdvanceFunctions"};
    const char* captions[] = {"Language", "Connection Options", "Software Settings", "Advanced Functions"};
    for (int i = 0; i < 4; ++i) {
        // The page's object name is checked along with its caption, since a right caption could
        // still sit above the wrong page.
        QCOMPARE(tabs->widget(i)->objectName(), QString::fromLatin1(order[i]));
        QCOMPARE(tabs->tabText(i), QString::fromLatin1(captions[i]));
        // The fourth tab is built and counted but stays hidden, which is why count() is 4 while
        // three can be seen.
        QCOMPARE(tabs->isTabVisible(i), i != 3);
    }
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(f.child("I_L4")->geometry(), QRect(254, 40, 48, 48));
    QCOMPARE(f.child("Btn_Next")->geometry(), QRect(379, 205, 110, 28));
    QCOMPARE(f.child<QPushButton>("Btn_OK")->text(), QStringLiteral("OK"));
    QCOMPARE(f.child<QCheckBox>("CB_DoubleClick_Auto_Size")->text(),
        QStringLiteral("Enable Auto Size of Table Columns by Double Click"));

    // Each opening starts on the language tab; coming back from the task bar is no opening.
    tabs->setCurrentIndex(2);
    restore_from_task_bar(w);
    QCOMPARE(tabs->currentIndex(), 2);
    // FormShow() stands for a real opening. Tab 2 was selected just before, so the return to tab 0
    // can only come from this call.
    w->FormShow();
    QCOMPARE(tabs->currentIndex(), 0);
}

void TestSoftOptions::noLanguageFiles()
{
    Fixture f;
    f.start();
    // The page number starts at 1 even when there are no pages to count.
    QCOMPARE(f.text("L_Page_Lang"), QStringLiteral("Page 1 / 0"));
    QCOMPARE(f.text("L_Sel_Lang"), QStringLiteral("Selected Language : English"));
    QVERIFY(f.slot_names().isEmpty());
    // The page says where language files go.
    QVERIFY(f.shown("L_No_Lang"));
    QCOMPARE(f.text("L_No_Lang"),
        QStringLiteral("No language files were found. Language files (Name.lng, with Name.bmp as its flag) go in ")
            + QString::fromStdString((f.home / "LANGUAGE").string()));
    for (auto n : {"I_L1", "I_L2", "I_L3", "I_L4", "I_L5", "I_L6"})
        QVERIFY2(!f.shown(n), n);
    QVERIFY(!f.shown("Btn_Prev"));
    QVERIFY(f.shown("Btn_Next"));
    // With no entries the Next button is still in view, so a click must not push Show_Page past 1.
    f.child<QPushButton>("Btn_Next")->click();
    QCOMPARE(f.w()->Show_Page, 1);
    QCOMPARE(f.text("L_Page_Lang"), QStringLiteral("Page 1 / 0"));

    // Files put there while it is closed: the next opening lists them and says no more.
    f.language("English");
    // FormShow() reads the folder again, so no restart is needed to find the new file.
    f.w()->FormShow();
    QCOMPARE(f.slot_names(), QStringList{QStringLiteral("English")});
    QVERIFY(!f.shown("L_No_Lang"));
}

void TestSoftOptions::sevenFilesGiveTwoPages()
{
    Fixture f;
    // The names are out of order and in mixed case on purpose. The expected list a, B, c, d, E, F,
    // g ignores case, while a plain byte order would put B, E and F before a.
    for (auto n : {"g", "B", "a", "F", "c", "E", "d"})
        f.language(n);
    // A file that is not a .lng must not be listed. Six slots a page and seven languages give two
    // pages.
    f.home.write("LANGUAGE/notes.txt", "");
    f.start();
    QCOMPARE(f.slot_names(), QStringList({"a", "B", "c", "d", "E", "F"}));
    QCOMPARE(f.text("L_Page_Lang"), QStringLiteral("Page 1 / 2"));
    QVERIFY(!f.shown("Btn_Prev"));
    QVERIFY(f.shown("Btn_Next"));

    f.child<QPushButton>("Btn_Next")->click();
    // Entry seven is alone on page two. The other five slots must be hidden, or they would still
    // offer names from page one.
    QCOMPARE(f.slot_names(), QStringList({"g"}));
    QCOMPARE(f.text("L_Page_Lang"), QStringLiteral("Page 2 / 2"));
    QVERIFY(f.shown("Btn_Prev"));
    QVERIFY(!f.shown("Btn_Next"));
    QVERIFY(!f.shown("I_L2"));

    f.child<QPushButton>("Btn_Prev")->click();
    QCOMPARE(f.text("L_Page_Lang"), QStringLiteral("Page 1 / 2"));
    QCOMPARE(f.slot_names().size(), 6);

    // Reopening rebuilds the list and starts at page 1 again.
    f.child<QPushButton>("Btn_Next")->click();
    f.language("h");
    f.w()->FormShow();
    // Page two was open before this call, so a 1 here shows that the page was reset.
    QCOMPARE(f.w()->Show_Page, 1);
    // Eight means that the list was cleared before it was filled. Adding to the old seven entries
    // would give fifteen.
    QCOMPARE(f.w()->SL_Languages.size(), size_t(8));
}

void TestSoftOptions::fourthSlotOfPageTwoAsksAboutEntryNine()
{
    Fixture f;
    // The zero in front keeps the sorted order equal to the number: L00 to L11. Page two starts at
    // entry 6, so its fourth slot is 6 + 3 = 9, which is L09. Using the slot number alone would
    // wrongly give L03.
    for (int i = 0; i < 12; ++i)
        f.language("L" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    f.start();
    f.child<QPushButton>("Btn_Next")->click();
    QCOMPARE(f.text("L_L4"), QStringLiteral("L09"));
    // One answer for each click, since the name and the flag both ask. Both are no, so the second
    // question must still say "from English".
    f.prompt.answers = {false, false};
    QTest::mouseClick(f.child("L_L4"), Qt::LeftButton);
    QTest::mouseClick(f.child("I_L4"), Qt::LeftButton);
    QCOMPARE(f.prompt.shown.size(), size_t(2));
    for (const auto& q : f.prompt.shown) {
        QCOMPARE(q.kind, 'q');
        QCOMPARE(q.text, std::string("Do you want to change the Language from English to L09?"));
    }
}

void TestSoftOptions::flagPictures()
{
    Fixture f;
    for (auto n : {"Alpha", "Beta", "Gamma"})
        f.language(n);
    f.flag("Alpha.bmp", Qt::red);
    // Twice the size of the other flags, to show that a large picture is reduced to the 48 pixels
    // of its slot.
    f.flag("Gamma.bmp", Qt::green, QSize(96, 64));
    // The file exists but cannot be decoded, which is a different case from a flag that is
    // missing.
    f.home.write("LANGUAGE/Beta.bmp", "not a picture");
    f.start();
    // Without DefaultFlag.bmp an undecodable picture leaves its slot without a flag.
    QVERIFY(f.shown("I_L1"));
    QCOMPARE(f.child<QLabel>("I_L1")->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
    QVERIFY(!f.shown("I_L2"));
    QVERIFY(f.shown("L_L2"));
    QVERIFY(f.child<QLabel>("I_L3")->pixmap().width() <= 48);

    // The default flag now has to serve both cases: Beta's picture cannot be read and Gamma's is
    // removed on the next line. Alpha keeps its own red one.
    f.flag("DefaultFlag.bmp", Qt::blue);
    std::filesystem::remove(f.home / "LANGUAGE/Gamma.bmp");
    f.w()->FormShow();
    QCOMPARE(f.child<QLabel>("I_L1")->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
    for (auto n : {"I_L2", "I_L3"}) {
        QVERIFY2(f.shown(n), n);
        QCOMPARE(f.child<QLabel>(n)->pixmap().toImage().pixelColor(5, 5), QColor(Qt::blue));
    }
}

void TestSoftOptions::answeringNoChangesNothing()
{
    Fixture f;
    f.language("Deutsch");
    f.start();
    f.prompt.answers = {false};
    // The handler finds the entry from the control passed to it, so handing it the label is the
    // same as clicking the slot.
    f.w()->LangClick(f.child("L_L1"));
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    // The language in use, the stored setting, the loaded texts and what is drawn are separate
    // pieces of state. Each is checked, because a change begun before the answer came could leave
    // just one of them altered.
    QCOMPARE(f.w()->Language_In_Use, std::string("English"));
    QCOMPARE(f.app.settings.Lang_Name, std::string("English"));
    QCOMPARE(f.app.text(300), std::string("Software Options"));
    QCOMPARE(f.w()->windowTitle(), QStringLiteral("Software Options"));
    QCOMPARE(f.text("L_Sel_Lang"), QStringLiteral("Selected Language : English"));
}

void TestSoftOptions::yesChangesEveryWindowAndCancelKeepsLangName()
{
    Fixture f;
    // The names a1 to a6 sort before Deutsch, so it is entry seven: the first slot of page two.
    // The change is thus made away from page one, and a page lost on redrawing would be noticed.
    for (auto n : {"a1", "a2", "a3", "a4", "a5", "a6", "Deutsch"})
        f.language(n);
    f.start();
    f.prompt.answers = {true};
    QWidget* dialog_seen = nullptr;
    // Set up before the click that opens the window, because that click returns only when the
    // modal window has closed. The flag it returns tells afterwards whether the steps inside were
    // run.
    auto done = when_modal([&](QWidget* dialog) {
        // Only noted here and compared later: a failing QCOMPARE returns from the function it
        // stands in, which would be this lambda and not the test.
        dialog_seen = dialog;
        f.child<QPushButton>("Btn_Next")->click();
        QTest::mouseClick(f.child("I_L1"), Qt::LeftButton);
        f.child<QPushButton>("Btn_Cancel")->click();
    });
    f.main->Btn_Click(f.main->findChild<QPushButton*>("Btn_Opz"));
    QVERIFY(*done);
    QCOMPARE(dialog_seen, static_cast<QWidget*>(f.w()));
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    // The screen follows at once: this window, and the main window through Change_Language.
    QCOMPARE(f.w()->windowTitle(), QStringLiteral("Deutsch 300"));
    QCOMPARE(f.main->findChild<QLabel*>("L_Begin")->text(), QStringLiteral("Deutsch 0"));
    QCOMPARE(f.w()->Language_In_Use, std::string("Deutsch"));
    // Page and selection are drawn again after the texts were re-applied.
    QCOMPARE(f.text("L_Page_Lang"), QStringLiteral("Page 2 / 2"));
    QCOMPARE(f.text("L_Sel_Lang"), QStringLiteral("Selected Language : Deutsch"));
    // Cancel: the setting stays and is not saved.
    QCOMPARE(f.app.settings.Lang_Name, std::string("English"));
    // The test wrote no Trelmar.xml, so the file's absence proves that nothing was saved.
    QVERIFY(!std::filesystem::exists(f.home / "Trelmar.xml"));
}

void TestSoftOptions::yesThenOkStoresTheLanguage()
{
    Fixture f;
    f.language("Deutsch");
    f.language("Italiano");
    // Written before start(), so that the program comes up in Italiano and the question has a
    // language other than the default to start from.
    f.home.write("Trelmar.xml", "<Conf_Settings><lastlang><language>Italiano</language></lastlang></Conf_Settings>");
    f.start();
    QCOMPARE(f.text("L_Sel_Lang"), QStringLiteral("Selected Language : Italiano"));
    f.prompt.answers = {true};
    auto done = when_modal([&f](QWidget*) {
        // Deutsch sorts before Italiano, so it is in the first slot.
        f.w()->LangClick(f.child("L_L1"));
        f.child<QPushButton>("Btn_OK")->click();
    });
    f.main->Btn_Click(f.main->findChild<QPushButton*>("Btn_Opz"));
    QVERIFY(*done);
    QCOMPARE(f.prompt.shown.at(0).text, std::string("Do you want to change the Language from Italiano to Deutsch?"));
    QCOMPARE(f.app.settings.Lang_Name, std::string("Deutsch"));
    // Read back from the disk, because the setting in memory would look right even if the main
    // window had not saved it.
    QCOMPARE(read_settings(f.home / "Trelmar.xml").Lang_Name, std::string("Deutsch"));
    // Nothing of Italiano survives the change.
    QCOMPARE(f.app.text(0), std::string("Deutsch 0"));
}

void TestSoftOptions::missingFileFallsBackToEnglishButKeepsTheChoice()
{
    Fixture f;
    f.language("Deutsch");
    f.home.write("LANGUAGE/English.lng", "STR300 = From English.lng\n");
    f.start();
    // Removed after the list was built, so the slot still offers a language whose file has gone.
    std::filesystem::remove(f.home / "LANGUAGE/Deutsch.lng");
    f.prompt.answers = {true};
    f.w()->LangClick(f.child("L_L1"));
    QCOMPARE(f.w()->windowTitle(), QStringLiteral("From English.lng"));
    // The texts come from English.lng, yet the window goes on naming Deutsch as the language in
    // use. The setting is still English because OK was not pressed.
    QCOMPARE(f.w()->Language_In_Use, std::string("Deutsch"));
    QCOMPARE(f.app.settings.Lang_Name, std::string("English"));
}

// The last two columns follow from the first two: the update box is enabled when internet is on,
// and the check button needs both. In "update only" the box is ticked but disabled, and so is the
// button.
void TestSoftOptions::checkBoxesFollowEachOther_data()
{
    QTest::addColumn<bool>("internet");
    QTest::addColumn<bool>("update");
    QTest::addColumn<bool>("update_enabled");
    QTest::addColumn<bool>("check_enabled");
    QTest::newRow("both off") << false << false << false << false;
    QTest::newRow("internet only") << true << false << true << false;
    QTest::newRow("update only") << false << true << false << false;
    QTest::newRow("both on") << true << true << true << true;
}

void TestSoftOptions::checkBoxesFollowEachOther()
{
    QFETCH(bool, internet);
    QFETCH(bool, update);
    QFETCH(bool, update_enabled);
    QFETCH(bool, check_enabled);
    // From the settings at opening.
    Fixture f;
    f.start();
    // Set after start(), so the values reach the boxes only through the FormShow() below.
    f.app.settings.Enable_Internet = internet;
    f.app.settings.Enable_Update = update;
    f.w()->FormShow();
    QCOMPARE(f.child<QCheckBox>("CB_Update")->isChecked(), update);
    QCOMPARE(f.child("CB_Update")->isEnabled(), update_enabled);
    QCOMPARE(f.child("Btn_Check_Update")->isEnabled(), check_enabled);

    // From clicks, starting with both off.
    f.app.settings.Enable_Internet = false;
    f.app.settings.Enable_Update = false;
    // Puts both boxes back to off, so that the second half reaches its state by clicks alone and
    // not from the values tested above.
    f.w()->FormShow();
    if (update) {
        // Ticked while disabled: it keeps the tick.
        f.child<QCheckBox>("CB_Update")->setChecked(true);
        // setChecked() works on a disabled box, whereas click() would do nothing. The tick is set
        // before internet is turned on, so the internet click has to enable the box without
        // clearing it.
        QVERIFY(!f.child("CB_Update")->isEnabled());
    }
    if (internet)
        f.child<QCheckBox>("CB_En_Con")->click();
    QCOMPARE(f.child<QCheckBox>("CB_Update")->isChecked(), update);
    QCOMPARE(f.child("CB_Update")->isEnabled(), update_enabled);
    QCOMPARE(f.child("Btn_Check_Update")->isEnabled(), check_enabled);
}

void TestSoftOptions::okStoresTheSwitchesAndMainWindowSaves()
{
    Fixture f;
    f.start();
    // Both switches start off, so a timer running later was started by what follows.
    QVERIFY(!f.main->Timer_Update->isActive());
    auto done = when_modal([&f](QWidget*) {
        f.child<QCheckBox>("CB_Update")->setChecked(true); // while disabled
        f.child<QCheckBox>("CB_En_Con")->click();
        f.child<QCheckBox>("CB_DoubleClick_Auto_Size")->click();
        f.child<QPushButton>("Btn_OK")->click();
    });
    f.main->Btn_Click(f.main->findChild<QPushButton*>("Btn_Opz"));
    QVERIFY(*done);
    const Settings s = read_settings(f.home / "Trelmar.xml");
    QVERIFY(s.Enable_Internet);
    QVERIFY(s.Enable_Update);
    // This box was not clicked, so it must be stored as it was and not swept along with the
    // others.
    QVERIFY(!s.Enable_Jump_Field_Tables);
    QVERIFY(s.Double_Click_Auto_Size);
    QCOMPARE(s.Lang_Name, std::string("English"));
    // The main window starts the timer after OK, now that internet and update are both on.
    QVERIFY(f.main->Timer_Update->isActive());

    // Cancel leaves every switch as it was.
    done = when_modal([&f](QWidget*) {
        // Internet was stored as on by the first round, so this click turns it off, and the next
        // turns the jump switch on. Cancel must drop both.
        f.child<QCheckBox>("CB_En_Con")->click();
        f.child<QCheckBox>("CB_Soft_Set_Jump_Table")->click();
        f.child<QPushButton>("Btn_Cancel")->click();
    });
    f.main->Btn_Click(f.main->findChild<QPushButton*>("Btn_Opz"));
    QVERIFY(*done);
    QVERIFY(f.app.settings.Enable_Internet);
    QVERIFY(!f.app.settings.Enable_Jump_Field_Tables);

    // OK with the internet switch off keeps the update tick but stops the timer.
    bool update_enabled = true;
    done = when_modal([&](QWidget*) {
        f.child<QCheckBox>("CB_En_Con")->click();
        update_enabled = f.child("CB_Update")->isEnabled();
        f.child<QPushButton>("Btn_OK")->click();
    });
    f.main->Btn_Click(f.main->findChild<QPushButton*>("Btn_Opz"));
    QVERIFY(*done);
    QVERIFY(!update_enabled);
    QVERIFY(!f.app.settings.Enable_Internet);
    QVERIFY(f.app.settings.Enable_Update);
    // An update tick alone does not keep the timer running: internet has to be on as well.
    QVERIFY(!f.main->Timer_Update->isActive());
}

void TestSoftOptions::checkUpdateSeam()
{
    Fixture f;
    f.start();
    // Both switches are needed for the button to be enabled, and click() on a disabled button does
    // nothing.
    f.app.settings.Enable_Internet = true;
    f.app.settings.Enable_Update = true;
    f.w()->FormShow();
    QVERIFY(!f.shown("LL_Check_Update"));
    int runs = 0;
    // The window leaves the check itself to this callback, so the test can supply the outcome and
    // count the calls. It has to be assigned after start(), when the window exists.
    f.w()->on_check_update = [&] {
        ++runs;
        f.w()->check_update_label()->setText(QString::fromStdString(f.app.text(315)));
        f.w()->check_update_label()->show();
    };
    f.child<QPushButton>("Btn_Check_Update")->click();
    QCOMPARE(runs, 1);
    QVERIFY(f.shown("LL_Check_Update"));
    QCOMPARE(f.text("LL_Check_Update"), QStringLiteral("No Update Available"));
    // Hidden again at the next opening.
    f.w()->FormShow();
    QVERIFY(!f.shown("LL_Check_Update"));
}

namespace {
// What the toolkit itself shows now: a question box's buttons, a file dialog's type label.
QStringList toolkit_texts()
{
    // Both dialogs are made anew on each call, because their texts are taken when they are built.
    // One kept from before a language change could still show the old words.
    QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
    QFileDialog dialog;
    // Qt's own dialog is needed here: a native one has no "fileTypeLabel" child to read.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    return {box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text(),
        control<QLabel>(&dialog, "fileTypeLabel")->text()};
}
} // namespace

void TestSoftOptions::toolkitTextsFollowTheLanguage()
{
    Fixture f;
    // LOCALE comes after a comment line, so it must be found below the top of the file as well.
    f.home.write("LANGUAGE/Deutsch.lng", "; header\nLOCALE = de\nSTR0 = Start\n");
    f.home.write("LANGUAGE/Italiano.lng", "LOCALE = it\nSTR0 = Inizio\n");
    f.home.write("LANGUAGE/Klingon.lng", "STR0 = Klingon\n");
    f.home.write("Trelmar.xml", "<Conf_Settings><lastlang><language>Italiano</language></lastlang></Conf_Settings>");
    f.start();
    // From the start, then at each change; a language without a locale leaves the toolkit's
    // English. Slots in list order: Deutsch, Italiano, Klingon.
    QCOMPARE(toolkit_texts(), (QStringList{"&S\u00EC", "&No", "File di tipo:"}));
    // The order matters. Klingon has no locale and follows Deutsch, so German words left behind
    // would show. Deutsch comes round again at the end, to show that a translation can be loaded a
    // second time.
    const struct
    {
        const char* slot;
        const char* begin; // text 0, ours
        QStringList texts;
    } changes[] = {
        {"L_L1", "Start", {"&Ja", "&Nein", "Dateien des Typs:"}},
        {"L_L3", "Klingon", {"&Yes", "&No", "Files of type:"}},
        {"L_L2", "Inizio", {"&S\u00EC", "&No", "File di tipo:"}},
        {"L_L1", "Start", {"&Ja", "&Nein", "Dateien des Typs:"}},
    };
    for (const auto& c : changes) {
        f.prompt.answers = {true};
        f.w()->LangClick(f.child(c.slot));
        // The program's own text and the toolkit's texts are checked together, as both must follow
        // the same click.
        QCOMPARE(f.main->findChild<QLabel*>("L_Begin")->text(), QString::fromLatin1(c.begin));
        QCOMPARE(toolkit_texts(), c.texts);
    }
}

// Supplies main() with the application object that widgets need. The include after it is required
// because a Q_OBJECT class declared in a .cpp file has its generated code pulled in there.
QTEST_MAIN(TestSoftOptions)
#include "tst_softoptions.moc"
