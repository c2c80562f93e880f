// The adapters the configurator puts between its windows and the real launcher and pinger.
#include "core/app/app_context.h"
#include "gui/common/busy_launcher.h"
#include "gui/common/event_pumping_pinger.h"
#include "gui/common/qt_prompt.h"
#include "support/fake_ports.h"
#include "support/modal_closer.h"
#include "support/temp_home.h"

#include <QApplication>
#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QProgressDialog>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <future>
#include <memory>

using namespace trelmar;
using namespace trelmar::testing;
using namespace std::chrono_literals;

namespace {

// A hidden box counts as no box, so null also shows that the box went away after the run.
QProgressDialog* busy_box()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Start_Program_Busy") && w->isVisible())
            return qobject_cast<QProgressDialog*>(w);
    return nullptr;
}

// An echo whose reply comes only after the window has handled, one after another, events posted
// to it meanwhile: an echo that held the window would wait for them in vain, and gives up.
class GatedPinger : public Pinger
{
public:
    // More than one round, because a single pass over the event queue would satisfy one; the test
    // expects on_the_window_thread to reach exactly this number.
    static constexpr int kRounds = 3;
    explicit GatedPinger(QObject* window)
        : m_window(window)
    {
    }
    // Blocks its own thread in every round, so the caller must run it off the window's thread;
    // otherwise the posted event could not be handled and the first wait would run out after 10
    // seconds. The address is stored only after all rounds succeed.
    Reply echo(const std::string& address, std::chrono::milliseconds) override
    {
        for (int round = 0; round < kRounds; ++round) {
            // Shared with the queued lambda, which can still be waiting in the event queue after a
            // timed-out echo has returned; a promise on this stack would be gone by then.
            auto handled = std::make_shared<std::promise<bool>>();
            auto done = handled->get_future();
            // Queued even if both sides were on one thread: a direct call would run the lambda at
            // once and prove nothing about the window handling events.
            QMetaObject::invokeMethod(
                m_window,
                [handled] { handled->set_value(QThread::currentThread() == QCoreApplication::instance()->thread()); },
                Qt::QueuedConnection);
            // Bounded only so that a window that never handles it fails the test instead of hanging it.
            if (done.wait_for(10s) != std::future_status::ready)
                return Reply::NoAnswer;
            if (done.get())
                ++on_the_window_thread;
        }
        last = address;
        return Reply::Answered;
    }
    std::string last;
    std::atomic<int> on_the_window_thread{0};

private:
    QObject* m_window;
};

} // namespace

class TestWindowPorts : public QObject
{
    Q_OBJECT
private slots:
    void busyBoxNamesTheProgramAndCountsInTheUsersLanguage_data();
    void busyBoxNamesTheProgramAndCountsInTheUsersLanguage();
    void echoWaitsWhileTheWindowKeepsHandlingEvents();
    void questionButtonsSpeakTheUsersLanguage_data();
    void questionButtonsSpeakTheUsersLanguage();
    void aBoxNeverOutgrowsTheScreen_data();
    void aBoxNeverOutgrowsTheScreen();
};

void TestWindowPorts::busyBoxNamesTheProgramAndCountsInTheUsersLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("English") << "English"
                             << QStringList{QStringLiteral("Running Ethernet_Update \u2026 0 s"),
                                    QStringLiteral("Running Ethernet_Update \u2026 2 s")};
    QTest::newRow("Deutsch") << "Deutsch"
                             << QStringList{QStringLiteral("Ethernet_Update l\u00e4uft \u2026 0 s"),
                                    QStringLiteral("Ethernet_Update l\u00e4uft \u2026 2 s")};
}

// The fake launcher reports its two ticks, the BusyLauncher around it keeps the box up to date,
// and the callback reads the label at each tick; the box must already show the new count when the
// callback is called.
void TestWindowPorts::busyBoxNamesTheProgramAndCountsInTheUsersLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, shown);
    TempHome home;
    std::filesystem::create_directories(home / "LANGUAGE");
    std::filesystem::copy_file(std::filesystem::path(TRELMAR_SOURCE_DIR) / "LANGUAGE/Deutsch.lng",
        home / "LANGUAGE/Deutsch.lng");
    AppContext app;
    app.start(home.path());
    app.use_language(language.toStdString());
    FakeLauncher inner;
    // 2500 ms must appear as 2 s: the count is of whole seconds passed, not rounded up to 3.
    inner.ticks = {0ms, 2500ms};
    inner.result = {ProcessLauncher::Outcome::Finished, 7, {}};
    BusyLauncher launcher(inner, app);

    QStringList seen;
    // Labels are collected here and compared after the run, since a failing QCOMPARE inside the
    // lambda would leave only the lambda. A missing box leaves its own text in the list, so the
    // comparison shows at which tick it was absent.
    const auto result = launcher.run_and_wait("/opt/x/Ethernet_Update", {"a"}, false, 1000ms,
        [&](std::chrono::milliseconds) {
            QProgressDialog* box = busy_box();
            seen << (box ? box->labelText() : QStringLiteral("<no busy box>"));
        },
        {"/opt/x", "/opt/x/Ethernet_Update.log"});
    QCOMPARE(seen, shown);
    QVERIFY(!busy_box());
    QCOMPARE(result.exit_code, 7);
    QCOMPARE(inner.started, std::vector<std::string>{"/opt/x/Ethernet_Update"});
    QCOMPARE(inner.last_args, std::vector<std::string>{"a"});
    QCOMPARE(inner.last_limit, 1000ms);
    QCOMPARE(inner.last_options.working_dir, std::string("/opt/x"));
    QCOMPARE(inner.last_options.output_log, std::string("/opt/x/Ethernet_Update.log"));
}

void TestWindowPorts::echoWaitsWhileTheWindowKeepsHandlingEvents()
{
    // Lives on the test's own thread, so its posted events are handled only if pinger.echo runs
    // the event loop there while the gated echo waits elsewhere.
    QObject window;
    GatedPinger gated(&window);
    EventPumpingPinger pinger(gated);
    QCOMPARE(pinger.echo("10.0.0.7", 400ms), Pinger::Reply::Answered);
    QCOMPARE(gated.last, std::string("10.0.0.7"));
    QCOMPARE(gated.on_the_window_thread.load(), GatedPinger::kRounds);
}

void TestWindowPorts::questionButtonsSpeakTheUsersLanguage_data()
{
    // Where the language has no word of its own, the toolkit's.
    QMessageBox toolkit(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("buttons");
    // Read from a real box rather than written out, as the toolkit's texts depend on its
    // translation and platform.
    QTest::newRow("English") << "English"
                             << QStringList{toolkit.button(QMessageBox::Yes)->text(),
                                    toolkit.button(QMessageBox::No)->text()};
    QTest::newRow("Italiano") << "Italiano" << QStringList{QStringLiteral("&S\u00ec"), QStringLiteral("&No")};
    QTest::newRow("Deutsch") << "Deutsch" << QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")};
    QTest::newRow("a language without the words")
        << "Esperanto"
        << QStringList{toolkit.button(QMessageBox::Yes)->text(), toolkit.button(QMessageBox::No)->text()};
}

void TestWindowPorts::questionButtonsSpeakTheUsersLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, buttons);
    TempHome home;
    std::filesystem::create_directories(home / "LANGUAGE");
    for (const char* shipped : {"English.lng", "Italiano.lng", "Deutsch.lng"})
        std::filesystem::copy_file(std::filesystem::path(TRELMAR_SOURCE_DIR) / "LANGUAGE" / shipped,
            home / "LANGUAGE" / shipped);
    // One string and neither Yes nor No, so the language can be chosen but its buttons must fall
    // back to the toolkit's.
    home.write("LANGUAGE/Esperanto.lng", "STR18 = Eraro!\n");
    AppContext app;
    app.start(home.path());
    app.use_language(language.toStdString());
    // Without this check the Esperanto row could pass by staying in English, whose expected
    // buttons are the same.
    QCOMPARE(app.settings.Lang_Name, language.toStdString());
    QtPrompt prompt(app);

    // Yes by its button, then No by Escape: the buttons keep their roles whatever they say.
    QStringList seen;
    // Set up before ask, which does not return until the box is closed. The button is found by its
    // standard role, not by its text, which differs from row to row.
    auto done = when_modal([&seen](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box)
            return;
        seen << box->button(QMessageBox::Yes)->text() << box->button(QMessageBox::No)->text();
        box->button(QMessageBox::Yes)->click();
    });
    QVERIFY(prompt.ask("?"));
    QVERIFY(*done);
    QCOMPARE(seen, buttons);
    // Escape presses the No button only while Qt can recognise it by its role, so a relabelled
    // button that lost the role would fail here.
    done = when_modal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    QVERIFY(!prompt.ask("?"));
    QVERIFY(*done);
}

void TestWindowPorts::aBoxNeverOutgrowsTheScreen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("a line") << QStringLiteral("Error!!! Check the Ip Address") << false;
    QTest::newRow("markup from a file") << QStringLiteral("Line 1: <h1>x</h1><img src=\"y\"> is not a column") << false;
    QString problems;
    // Each entry ends in two line breaks, so the text holds 2,424 of them: far too tall for a
    // screen.
    for (int i = 1; i <= 1212; ++i)
        problems +=
            QStringLiteral("Frame %1 (COB ID 0x181), byte 3: the position x is not a byte position.\n\n").arg(i);
    QTest::newRow("1,212 load problems") << problems << true;
    // Has no place to break a line, so it tests the width where the row above tests the height.
    QTest::newRow("one word of 200,000 letters") << QString(200000, QLatin1Char('x')) << true;
}

// However long the text, the box and its buttons stay on the screen, the whole text readable in a
// field that scrolls, and Enter still answers; markup a file brings shows as written.
void TestWindowPorts::aBoxNeverOutgrowsTheScreen()
{
    QFETCH(QString, text);
    QFETCH(bool, scrolls);
    TempHome home;
    AppContext app;
    app.start(home.path());
    QtPrompt prompt(app);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // An error, a question and a choice (the box naming a document another program changed).
    for (const int kind : {0, 1, 2}) {
        // Filled in while the box is open, because the box may no longer exist once the prompt has
        // returned.
        QRect box_frame, ok_button;
        QString details;
        bool has_details = false, label_shown = false, plain = false;
        auto done = when_modal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box)
                return;
            box_frame = box->frameGeometry();
            // The choices carry labels of their own, so no standard button names them and the box
            // is asked for its default one; for a question, No is the button Enter must press.
            QAbstractButton* button = kind == 2 ? static_cast<QAbstractButton*>(box->defaultButton())
                                                : box->button(kind == 1 ? QMessageBox::No : QMessageBox::Ok);
            ok_button = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
            if (auto* field = box->findChild<QPlainTextEdit*>(QStringLiteral("M_Details"))) {
                has_details = true;
                details = field->toPlainText();
            }
            const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            label_shown = label->isVisible();
            plain = label->textFormat() == Qt::PlainText;
            // Return presses the default button, so it ends the error, answers No to the question
            // and takes index 1, "Go &back", from the choices.
            QTest::keyClick(box, Qt::Key_Return);
        });
        if (kind == 2)
            QCOMPARE(prompt.choose(text.toStdString(), {"&Overwrite", "Go &back"}, 1), size_t{1});
        else if (kind == 1)
            QVERIFY(!prompt.ask(text.toStdString()));
        else
            prompt.error(text.toStdString());
        QVERIFY(*done);
        QVERIFY2(screen.contains(box_frame),
            qPrintable(QStringLiteral("%1,%2 %3x%4")
                           .arg(box_frame.x())
                           .arg(box_frame.y())
                           .arg(box_frame.width())
                           .arg(box_frame.height())));
        QVERIFY(screen.contains(ok_button));
        QCOMPARE(has_details, scrolls);
        QCOMPARE(label_shown, !scrolls);
        QVERIFY2(plain, "a text is shown as written, never read as markup");
        // Compared with the whole input, so a text cut short to fit would fail.
        if (scrolls)
            QCOMPARE(details, text);
    }
}

QTEST_MAIN(TestWindowPorts)
#include "tst_window_ports.moc"
