// Every window with the keyboard alone: Tab follows the reading order, the focus can be seen,
// Enter goes forward and Escape backs out.
#include "core/app/product.h"
#include "core/webcheck/version_check.h"
#include "gui/app/UAbout.h"
#include "gui/app/UNew_Project.h"
#include "gui/app/UOpenConf.h"
#include "gui/app/UTrelmareFirmWare.h"
#include "gui/comm/UParGen.h"
#include "gui/lang/USoftOptions.h"
#include "gui/update/UBootTCP.h"
#include "support/controls.h"
#include "support/fake_ports.h"
#include "support/fake_prompt.h"
#include "support/gui_ports.h"
#include "support/modal_closer.h"
#include "support/temp_home.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace trelmar;
using namespace trelmar::testing;
using Reply = Pinger::Reply;

namespace {

// Stands in for the browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Addresses in the order they were opened, so a test can tell which key press led to which
    // page.
    QList<QUrl> urls;
public slots:
    // Called by QDesktopServices through its name, "open", so it has to remain a slot that takes
    // one QUrl; renaming it means changing the registration in init() too.
    void open(const QUrl& url) { urls << url; }
};

struct Fixture : GuiPorts<>
{
    std::unique_ptr<TFTrelmareFirmWare> main;

    Fixture()
    {
        main = std::make_unique<TFTrelmareFirmWare>(services, home.path());
        main->create_windows();
    }
    ~Fixture()
    {
        // Runs before main is destroyed. A window left visible could keep the focus, and the next
        // test reads the focus of the whole application.
        for (auto* w : QApplication::topLevelWidgets())
            w->hide();
    }
    // Creates "Plant" in the temporary home and is true when Create_New_Project() returns 0. The
    // later checks look for PROJECTS/Plant.
    bool open_project() { return Create_New_Project(app.ws, "Plant") == 0; }
};

// Qt reports a focus widget only for the active window, so showing is not enough and the helper
// waits for activation. If that does not come it warns and goes on; the focus checks that follow
// then fail, and the warning says why.
template <class T> T* shown(T* w)
{
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        qWarning("window %s did not become active", qPrintable(w->objectName()));
    return w;
}

QString focused()
{
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QStringLiteral("<none>");
}

// False when nothing has the focus to take the key.
[[nodiscard]] bool press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* f = QApplication::focusWidget();
    if (!f)
        return false;
    // The key goes to the focused control, as from a real keyboard. What the control does not
    // accept passes on to its parents, and that is how Enter in an edit box gets to the dialog.
    QTest::keyClick(f, Qt::Key(key), modifiers);
    return true;
}

// Tabs once round the window from the focused control and returns the controls met, in order.
// Each must look different while it has the focus: a focus nobody can see is no use.
QString tab_cycle()
{
    QStringList names;
    QWidget* start = QApplication::focusWidget();
    if (!start)
        return QStringLiteral("<none>");
    QWidget* current = start;
    // The bound ends a walk that falls into a circle without the starting control; it would
    // otherwise never come back to start.
    for (int i = 0; i < 60; ++i) {
        names << current->objectName();
        // Taken while the control still has the focus, because after Tab it can be drawn only
        // without it.
        const QImage with_focus = current->grab().toImage();
        QTest::keyClick(current, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        // The same picture before and after means that the focus does not show. The remark goes
        // into the list of names, so the order comparison fails and names the control.
        if (next != current && current->grab().toImage() == with_focus)
            names << QStringLiteral("<focus not visible on %1>").arg(current->objectName());
        // Stops when the focus is lost, is back at the start or did not move. After a full round
        // the focus is on the starting control again, and callers rely on that by pressing a key
        // right after the walk.
        if (!next || next == start || next == current)
            break;
        current = next;
    }
    return names.join(QStringLiteral(", "));
}

// Compared as one text, so that a failure shows the whole order.
QString names(std::initializer_list<const char*> list)
{
    // Must use the same separator as tab_cycle(), as the two texts are compared directly.
    QStringList out;
    for (const char* n : list)
        out << QString::fromLatin1(n);
    return out.join(QStringLiteral(", "));
}

template <class T = QWidget> T* child(QWidget* w, const char* name)
{
    return control<T>(w, name);
}

void focus(QWidget* w, const char* name)
{
    // The Tab reason makes the control act as if it was reached by keyboard; a line edit, for
    // example, selects its contents, so typed characters replace them.
    child(w, name)->setFocus(Qt::TabFocusReason);
}

} // namespace

// A slot ending in _data fills the table for the test of the same name, which then runs once for
// each row.
class TestKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void mainWindowOrderAndKeys();
    void newProjectOrderAndKeys_data();
    void newProjectOrderAndKeys();
    void openOrderAndKeys_data();
    void openOrderAndKeys();
    void aboutOrderAndKeys();
    void setCommunicationOrder();
    void setCommunicationCollapsedBoxIsSkipped();
    void setCommunicationSmallButtonsShowTheirFocus();
    void setCommunicationKeys_data();
    void setCommunicationKeys();
    void updateDeviceWalkThroughByKeyboard();
    void updateDeviceEnterRetriesAfterAFailedCheck();
    void updateDeviceEscapeCloses();
    void optionsOrderAndKeys();
    void optionsButtonsTakeEnterWhenFocused();

private:
    UrlCatcher m_urls;
};

// Qt Test calls this before every test function and every data row, so the addresses counted in
// one test never include those of another.
void TestKeyboard::init()
{
    m_urls.urls.clear();
    // Without these handlers openUrl() would start the real browser. Both schemes are caught, so
    // the tests do not depend on which one the server address uses.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_urls, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_urls, "open");
}

void TestKeyboard::mainWindowOrderAndKeys()
{
    Fixture f;
    auto* w = shown(f.main.get());
    // Step 1 first; then the rest of the window in reading order.
    QCOMPARE(focused(), QStringLiteral("Btn_New"));
    QCOMPARE(tab_cycle(),
        names({"Btn_New", "Btn_Open", "Btn_Prm_Gen", "Btn_CreateBin", "L_Vantrel", "Btn_Problems", "Btn_Report",
            "Btn_Info", "Btn_Opz", "Btn_Close"}));

    f.main->show_update_notice(true);
    focus(w, "L_Vantrel");
    QCOMPARE(tab_cycle(),
        names({"L_Vantrel", "LL_Update", "Btn_Problems", "Btn_Report", "Btn_Info", "Btn_Opz", "Btn_Close", "Btn_New",
            "Btn_Open", "Btn_Prm_Gen", "Btn_CreateBin"}));
    // The two links open with Enter as with a click.
    focus(w, "LL_Update");
    QVERIFY(press(Qt::Key_Return));
    focus(w, "L_Vantrel");
    QVERIFY(press(Qt::Key_Space));
    QCOMPARE(m_urls.urls.size(), 2);
    // The server is a build setting; the pages on it are not.
    const QString server = QString::fromLatin1(product::kMakerServer);
    QCOMPARE(m_urls.urls[0].toString(), server + QStringLiteral("/Home/download/download.asp#GX4821"));
    QCOMPARE(m_urls.urls[1].toString(), server + QStringLiteral("/HOME/default.asp?frompg=PX4821"));

    // Escape must not end the program.
    QVERIFY(press(Qt::Key_Escape));
    QVERIFY(w->isVisible());
    QVERIFY(!std::filesystem::exists(f.home / "Trelmar.xml"));

    // Enter presses the focused step.
    focus(w, "Btn_Open");
    bool opened = false;
    const auto closed = when_modal([&](QWidget* d) {
        opened = d == f.main->window<TFOpenConf>();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(*closed);
    QVERIFY(opened);
    QVERIFY(w->isVisible());
}

void TestKeyboard::newProjectOrderAndKeys_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("on");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result"); // -1: still open
    QTest::addColumn<bool>("created");
    QTest::newRow("Enter in the name") << "Plant"
                                       << "E_New_Proj" << int(Qt::Key_Return) << int(QDialog::Accepted) << true;
    QTest::newRow("keypad Enter in the name") << "Plant"
                                              << "E_New_Proj" << int(Qt::Key_Enter) << int(QDialog::Accepted) << true;
    QTest::newRow("Enter on OK") << "Plant"
                                 << "Btn_OK" << int(Qt::Key_Return) << int(QDialog::Accepted) << true;
    QTest::newRow("Enter on OK, empty name stays") << ""
                                                   << "Btn_OK" << int(Qt::Key_Return) << -1 << false;
    QTest::newRow("Enter on Cancel") << "Plant"
                                     << "Btn_Cancel" << int(Qt::Key_Return) << int(QDialog::Rejected) << false;
    QTest::newRow("Escape") << "Plant"
                            << "E_New_Proj" << int(Qt::Key_Escape) << int(QDialog::Rejected) << false;
}

void TestKeyboard::newProjectOrderAndKeys()
{
    QFETCH(QString, name);
    QFETCH(QString, on);
    QFETCH(int, key);
    QFETCH(int, result);
    QFETCH(bool, created);
    // A new home for each data row, so the "Plant" created by one row cannot make the next one
    // find it.
    Fixture f;
    auto* w = shown(f.main->window<TFNew_Project>());
    QCOMPARE(focused(), QStringLiteral("E_New_Proj"));
    QCOMPARE(tab_cycle(), names({"E_New_Proj", "Btn_OK", "Btn_Cancel"}));
    // A dialog's result starts at 0, which is also Rejected. With -1 in its place, a Rejected
    // found later must have been set by the key.
    w->setResult(-1);
    child<QLineEdit>(w, "E_New_Proj")->setText(name);
    focus(w, on.toLatin1().constData());
    QVERIFY(press(key));
    QCOMPARE(w->isVisible(), result == -1);
    if (result != -1)
        QCOMPARE(w->result(), result);
    // Checked in every row, also for Cancel and Escape: backing out must not leave a project
    // folder behind.
    QCOMPARE(std::filesystem::is_directory(f.home / "PROJECTS/Plant"), created);
}

void TestKeyboard::openOrderAndKeys_data()
{
    // "chosen" is B even for Cancel and Escape, because it is read after Down and before the
    // dialog closes.
    QTest::addColumn<QString>("on");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("Down, Enter in the list") << "ListBox1" << int(Qt::Key_Return) << int(QDialog::Accepted) << "B";
    QTest::newRow("Down, Enter on OK") << "Btn_OK" << int(Qt::Key_Return) << int(QDialog::Accepted) << "B";
    QTest::newRow("Enter on Cancel") << "Btn_Cancel" << int(Qt::Key_Return) << int(QDialog::Rejected) << "B";
    QTest::newRow("Escape") << "ListBox1" << int(Qt::Key_Escape) << int(QDialog::Rejected) << "B";
}

void TestKeyboard::openOrderAndKeys()
{
    QFETCH(QString, on);
    QFETCH(int, key);
    QFETCH(int, result);
    QFETCH(QString, chosen);
    Fixture f;
    QCOMPARE(Create_New_Project(f.app.ws, "A"), 0);
    QCOMPARE(Create_New_Project(f.app.ws, "B"), 0);
    f.app.ws.open_project("A");
    auto* w = shown(f.main->window<TFOpenConf>());
    QCOMPARE(focused(), QStringLiteral("ListBox1"));
    QCOMPARE(tab_cycle(), names({"ListBox1", "Btn_OK", "Btn_Cancel", "Btn_Import", "Btn_Export"}));
    QVERIFY(press(Qt::Key_Down));
    QCOMPARE(QString::fromStdString(w->Name_Conf()), chosen);
    focus(w, on.toLatin1().constData());
    QVERIFY(press(key));
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), result);
}

void TestKeyboard::aboutOrderAndKeys()
{
    Fixture f;
    auto* w = shown(f.main->window<TFAbout>());
    QCOMPARE(focused(), QStringLiteral("LbButton1"));
    QCOMPARE(tab_cycle(), names({"LbButton1", "Label4"}));
    focus(w, "Label4");
    QVERIFY(press(Qt::Key_Return));
    // Enter on the link opens one page and must not also press the dialog's button, so the window
    // has to be still there.
    QCOMPARE(m_urls.urls.size(), 1);
    QVERIFY(w->isVisible());

    focus(w, "LbButton1");
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Accepted));
    // The same window is shown again after it was accepted. Its old result is Accepted, so
    // Rejected can come only from Escape.
    shown(w);
    QVERIFY(press(Qt::Key_Escape));
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Rejected));
}

void TestKeyboard::setCommunicationOrder()
{
    Fixture f;
    QVERIFY(f.open_project());
    QVERIFY(f.main->window<TFParGen>()->FormShow());
    shown(f.main->window<TFParGen>());
    QCOMPARE(focused(), QStringLiteral("E_IP1"));
    QCOMPARE(tab_cycle(),
        names({"E_IP1", "E_IP2", "E_IP3", "E_IP4", "E_SM1", "E_SM2", "E_SM3", "E_SM4", "CB_EN_GAT", "E_GAT1", "E_GAT2",
            "E_GAT3", "E_GAT4", "Btn_Serial_Collapse", "CB_Serial_Serial", "CB_Serial_Baud", "CB_Serial_Parity",
            "CB_Serial_DataBits", "Btn_OK", "Btn_Cancel", "Btn_EtherNetIP_Collapse"}));
}

void TestKeyboard::setCommunicationCollapsedBoxIsSkipped()
{
    Fixture f;
    QVERIFY(f.open_project());
    QVERIFY(f.main->window<TFParGen>()->FormShow());
    auto* w = shown(f.main->window<TFParGen>());
    QVERIFY(press(Qt::Key_Backtab, Qt::ShiftModifier));
    QCOMPARE(focused(), QStringLiteral("Btn_EtherNetIP_Collapse"));
    QVERIFY(press(Qt::Key_Space));
    QCOMPARE(child(w, "GB_EtherNetIP")->height(), 26);
    // The focus stays on the box's button, now the expand one; the cut-off octets are not reached.
    QCOMPARE(focused(), QStringLiteral("Btn_EtherNetIP_Expande"));
    QCOMPARE(tab_cycle(),
        names({"Btn_EtherNetIP_Expande", "Btn_Serial_Collapse", "CB_Serial_Serial", "CB_Serial_Baud",
            "CB_Serial_Parity", "CB_Serial_DataBits", "Btn_OK", "Btn_Cancel"}));
    QVERIFY(press(Qt::Key_Space));
    QCOMPARE(child(w, "GB_EtherNetIP")->height(), 224);
    QCOMPARE(focused(), QStringLiteral("Btn_EtherNetIP_Collapse"));
    QVERIFY(press(Qt::Key_Tab));
    QCOMPARE(focused(), QStringLiteral("E_IP1"));
    // The dot key still runs its chain.
    QTest::keyClick(child(w, "E_IP4"), '.');
    QCOMPARE(focused(), QStringLiteral("E_SM1"));
}

// A focus shown by a few dots inside an 11-pixel button cannot be found: its whole edge changes.
void TestKeyboard::setCommunicationSmallButtonsShowTheirFocus()
{
    Fixture f;
    QVERIFY(f.open_project());
    QVERIFY(f.main->window<TFParGen>()->FormShow());
    auto* w = shown(f.main->window<TFParGen>());
    // Counts the pixels of the outermost ring that have the same colour in both pictures. On an 11
    // by 11 button that ring has 4 * 11 - 4 = 40 pixels, and the result 0 demands that all 40
    // change.
    auto unchanged_edge = [](const QImage& a, const QImage& b) {
        int same = 0;
        for (int x = 0; x < a.width(); ++x)
            for (int y = 0; y < a.height(); ++y)
                if ((x == 0 || y == 0 || x == a.width() - 1 || y == a.height() - 1) && a.pixel(x, y) == b.pixel(x, y))
                    ++same;
        return same;
    };
    for (const char* name : {"Btn_EtherNetIP_Collapse", "Btn_Serial_Collapse", "Btn_Serial_Expande"}) {
        // Btn_Serial_Expande can take the focus only after the box has been collapsed, so it comes
        // last and its pass presses Btn_Serial_Collapse first.
        if (QByteArray(name).endsWith("Expande")) {
            focus(w, "Btn_Serial_Collapse");
            QVERIFY(press(Qt::Key_Space));
        }
        // Moves the focus off the button, which may still have it from the step before, so that
        // the first picture really shows it without focus.
        focus(w, "E_IP1");
        QWidget* button = child(w, name);
        QCOMPARE(button->size(), QSize(11, 11));
        const QImage without = button->grab().toImage();
        focus(w, name);
        QCOMPARE(focused(), QString::fromLatin1(name));
        QCOMPARE(unchanged_edge(without, button->grab().toImage()), 0);
    }
}

void TestKeyboard::setCommunicationKeys_data()
{
    QTest::addColumn<QString>("ip1");
    QTest::addColumn<QString>("on");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result"); // -1: still open
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("asked");
    QTest::newRow("Enter in a box saves") << "10"
                                          << "E_IP2" << int(Qt::Key_Return) << int(QDialog::Accepted) << true << false;
    QTest::newRow("Enter in a list saves")
        << "10"
        << "CB_Serial_Baud" << int(Qt::Key_Return) << int(QDialog::Accepted) << true << false;
    QTest::newRow("Enter with a bad entry stays") << "300"
                                                  << "E_IP2" << int(Qt::Key_Return) << -1 << false << false;
    QTest::newRow("Enter on Cancel asks") << "10"
                                          << "Btn_Cancel" << int(Qt::Key_Return) << -1 << false << true;
    QTest::newRow("Escape asks") << "10"
                                 << "E_IP2" << int(Qt::Key_Escape) << -1 << false << true;
    QTest::newRow("Escape unchanged closes")
        << ""
        << "E_IP2" << int(Qt::Key_Escape) << int(QDialog::Rejected) << false << false;
}

void TestKeyboard::setCommunicationKeys()
{
    QFETCH(QString, ip1);
    QFETCH(QString, on);
    QFETCH(int, key);
    QFETCH(int, result);
    QFETCH(bool, saved);
    QFETCH(bool, asked);
    Fixture f;
    QVERIFY(f.open_project());
    QVERIFY(f.main->window<TFParGen>()->FormShow());
    auto* w = shown(f.main->window<TFParGen>());
    w->setResult(-1);
    if (!ip1.isEmpty())
        child<QLineEdit>(w, "E_IP1")->setText(ip1);
    focus(w, on.toLatin1().constData());
    QVERIFY(press(key));
    QCOMPARE(w->isVisible(), result == -1);
    if (result != -1)
        QCOMPARE(w->result(), result);
    // The file is the proof of saving, so it is checked apart from the dialog's result, also for
    // the rows that must leave none.
    QCOMPARE(std::filesystem::exists(f.home / "PROJECTS/Plant/ParGen.xml"), saved);
    // Questions alone count here. The message about a bad entry has another kind and must not pass
    // for a question about unsaved changes.
    bool question = false;
    for (const auto& s : f.prompt.shown)
        question = question || s.kind == 'q';
    QCOMPARE(question, asked);
    // One message and no more: Enter must not report the same bad entry twice.
    if (ip1 == QLatin1String("300"))
        QCOMPARE(f.prompt.shown.size(), size_t(1));
}

void TestKeyboard::updateDeviceWalkThroughByKeyboard()
{
    Fixture f;
    QVERIFY(f.open_project());
    f.pinger.fallback = Reply::Answered;
    auto* w = shown(f.main->window<TFBootTCP>());
    QCOMPARE(focused(), QStringLiteral("E_IP1"));
    // The firmware and the updater are missing: their notice is reached too, and Enter on it
    // tells which and where.
    QCOMPARE(tab_cycle(),
        names({"E_IP1", "E_IP2", "E_IP3", "E_IP4", "Btn_Find", "Btn_Ping", "Btn_Cancel", "Btn_Next", "L_Missing_Files",
            "Btn_History"}));
    focus(w, "L_Missing_Files");
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    QCOMPARE(f.prompt.shown[0].kind, 'i');
    QVERIFY(w->isVisible());

    // Type the address, Enter checks it; the next Enter is Next.
    focus(w, "E_IP1");
    for (char c : std::string("10.0.0.7"))
        QTest::keyClick(QApplication::focusWidget(), c);
    QCOMPARE(focused(), QStringLiteral("E_IP4"));
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(f.pinger.addresses.front(), std::string("10.0.0.7"));

    QVERIFY(f.main->window<TFBootTCP>()->Esegui_Ping);
    QCOMPARE(focused(), QStringLiteral("Btn_Next"));
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(child(w, "Btn_Update")->isVisible());
    QCOMPARE(f.app.settings.Last_IP, std::string("10.0.0.7"));

    QCOMPARE(focused(), QStringLiteral("CB_Firmware"));
    QCOMPARE(tab_cycle(),
        names({"CB_Firmware", "CB_Read_Firm", "CB_Conf", "CB_Read_Conf", "Btn_Update", "L_Missing_Files",
            "Btn_History"}));
    focus(w, "CB_Read_Firm");
    QVERIFY(press(Qt::Key_Space));
    QVERIFY(!child<QCheckBox>(w, "CB_Read_Firm")->isChecked());
    // Enter runs Execute: the job file, then the updater.
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(f.launcher.started.size(), size_t(1));
    QVERIFY(f.home.read("Ethernet_Update.xml").find("<IP_Address_Dev>10.0.0.7</IP_Address_Dev>") != std::string::npos);
    QVERIFY(w->isVisible());
}

void TestKeyboard::updateDeviceEnterRetriesAfterAFailedCheck()
{
    Fixture f;
    f.pinger.fallback = Reply::Unresolvable;
    auto* w = shown(f.main->window<TFBootTCP>());
    focus(w, "E_IP3");
    // The address boxes are left as they are, since the fake pinger's reply decides the outcome.
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(child<QLabel>(w, "LPing")->text(), QStringLiteral("Error!!! Check the Ip Address"));
    // Back where the user was, not on Cancel; Enter checks again.
    QCOMPARE(focused(), QStringLiteral("E_IP3"));
    QVERIFY(press(Qt::Key_Return));
    // Two Enters, two checks: the failed one has not locked the button or swallowed the next key.
    QCOMPARE(f.pinger.addresses.size(), size_t(2));
    QVERIFY(w->isVisible());
    // The failure is told in the window's own label, so no message box may come up as well.
    QVERIFY(f.prompt.shown.empty());
}

void TestKeyboard::updateDeviceEscapeCloses()
{
    Fixture f;
    f.pinger.fallback = Reply::Answered;
    auto* w = shown(f.main->window<TFBootTCP>());
    QVERIFY(press(Qt::Key_Escape));
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Rejected));
    // On the options page too, where there is no Cancel button.
    shown(w);
    // The two handlers are called directly, in this order, to get to the page with Btn_Update; the
    // keyboard way there has its own test.
    f.main->window<TFBootTCP>()->LbButton1Click();
    f.main->window<TFBootTCP>()->LbButton2Click();
    QVERIFY(child(w, "Btn_Update")->isVisible());
    QVERIFY(press(Qt::Key_Escape));
    QVERIFY(!w->isVisible());
    // Leaving either page with Escape must not start the updater.
    QVERIFY(f.launcher.started.empty());
}

void TestKeyboard::optionsOrderAndKeys()
{
    Fixture f;
    for (const char* name : {"Deutsch", "English", "Italiano"})
        f.home.write(std::string("LANGUAGE/") + name + ".lng", "STR0 = x\n");
    auto* w = shown(f.main->window<TFSoftOptions>());
    QCOMPARE(focused(), QStringLiteral("qt_tabwidget_tabbar"));
    QCOMPARE(tab_cycle(), names({"qt_tabwidget_tabbar", "L_L1", "L_L2", "L_L3", "Btn_OK", "Btn_Cancel"}));

    // Enter on a language asks, as a click does.
    f.prompt.answers = {true};
    focus(w, "L_L2");
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    QCOMPARE(w->Language_In_Use, child<QLabel>(w, "L_L2")->text().toStdString());
    QVERIFY(w->isVisible());

    // The arrow keys turn the pages; the page's controls follow the tabs.
    focus(w, "qt_tabwidget_tabbar");
    QVERIFY(press(Qt::Key_Right));
    QCOMPARE(tab_cycle(), names({"qt_tabwidget_tabbar", "CB_En_Con", "Btn_OK", "Btn_Cancel"}));
    focus(w, "CB_En_Con");
    QVERIFY(press(Qt::Key_Space));
    focus(w, "qt_tabwidget_tabbar");
    QCOMPARE(tab_cycle(), names({"qt_tabwidget_tabbar", "CB_En_Con", "CB_Update", "Btn_OK", "Btn_Cancel"}));
    focus(w, "qt_tabwidget_tabbar");
    QVERIFY(press(Qt::Key_Right));
    QCOMPARE(tab_cycle(),
        names({"qt_tabwidget_tabbar", "CB_Soft_Set_Jump_Table", "CB_DoubleClick_Auto_Size", "Btn_OK", "Btn_Cancel"}));

    // Enter where no button has the focus is OK.
    focus(w, "CB_Soft_Set_Jump_Table");
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QVERIFY(f.app.settings.Enable_Internet);
    QCOMPARE(f.app.settings.Lang_Name, w->Language_In_Use);

    shown(w);
    focus(w, "CB_En_Con");
    QVERIFY(press(Qt::Key_Space));
    QVERIFY(press(Qt::Key_Escape));
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Rejected));
    QVERIFY(f.app.settings.Enable_Internet);
}

void TestKeyboard::optionsButtonsTakeEnterWhenFocused()
{
    Fixture f;
    for (int i = 0; i < 7; ++i)
        f.home.write("LANGUAGE/L" + std::to_string(i) + ".lng", "STR0 = x\n");
    auto* w = shown(f.main->window<TFSoftOptions>());
    QCOMPARE(tab_cycle(),
        names({"qt_tabwidget_tabbar", "L_L1", "L_L2", "L_L3", "L_L4", "L_L5", "L_L6", "Btn_Next", "Btn_OK",
            "Btn_Cancel"}));
    focus(w, "Btn_Next");
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(w->Show_Page, 2);
    QVERIFY(w->isVisible());
    // Next is gone on the last page: the focus stays with the page turning, on Previous, so a
    // second Enter turns back instead of pressing OK. The same the other way round.
    QCOMPARE(focused(), QStringLiteral("Btn_Prev"));
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(w->Show_Page, 1);
    QVERIFY(w->isVisible());
    QCOMPARE(focused(), QStringLiteral("Btn_Next"));
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(w->Show_Page, 2);
    // Btn_Next is gone on the last page: Tab goes on from the languages to Btn_Prev.
    focus(w, "L_L1");
    QCOMPARE(tab_cycle(), names({"L_L1", "Btn_Prev", "Btn_OK", "Btn_Cancel", "qt_tabwidget_tabbar"}));
    focus(w, "Btn_Prev");
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(w->Show_Page, 1);
    QVERIFY(w->isVisible());
    // With the focus on Cancel, Enter is Cancel.
    focus(w, "Btn_Cancel");
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Rejected));
}

// Supplies main() with the QApplication that the windows need; the moc file below covers both
// Q_OBJECT classes of this source file, UrlCatcher and TestKeyboard.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
