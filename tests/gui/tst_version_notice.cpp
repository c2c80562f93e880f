// The new-version notice: the main window's timed check and the Options window's check on demand.
#include "core/app/product.h"
#include "core/app/settings.h"
#include "core/webcheck/version_check.h"
#include "gui/app/UTrelmareFirmWare.h"
#include "gui/lang/USoftOptions.h"
#include "support/fake_ports.h"
#include "support/fake_prompt.h"
#include "support/temp_home.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <deque>

using namespace trelmar;
using namespace trelmar::testing;

namespace {

// Holds each request until the test answers it, as a slow server would.
class HeldHttp : public HttpClient
{
public:
    Response get(const std::string&, const Headers&, std::chrono::milliseconds, std::size_t) override
    {
        ++blocking_calls;
        return {};
    }
    void get_async(const std::string& url, const Headers& headers, std::chrono::milliseconds timeout,
        std::size_t max_body, Done done) override
    {
        urls.push_back(url);
        last_headers = headers;
        last_timeout = timeout;
        last_max_body = max_body;
        pending.push_back(std::move(done));
    }
    // False when no request waits for an answer.
    [[nodiscard]] bool answer(bool ok, const std::string& body)
    {
        if (pending.empty())
            return false;
        auto done = std::move(pending.front());
        pending.pop_front();
        done(Response{ok, ok ? 200 : 500, body, ok ? std::string() : std::string("HTTP status 500")});
        return true;
    }

    int blocking_calls = 0;
    std::deque<Done> pending;
    std::vector<std::string> urls;
    Headers last_headers;
    std::chrono::milliseconds last_timeout{0};
    std::size_t last_max_body = 0;
};

// Takes the place of the browser for the download page's scheme while it lives.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    UrlCatcher() { QDesktopServices::setUrlHandler(scheme(), this, "open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(scheme()); }
    static QString scheme() { return QUrl(QString::fromStdString(download_page_url())).scheme(); }
    QStringList opened;

public slots:
    void open(const QUrl& url) { opened.push_back(url.toString()); }
};

struct Fixture : FakePorts
{
    TempHome home;
    AppContext app;
    // In place of the bundle's.
    HeldHttp http;
    Services services{view(http), app};
    std::unique_ptr<TFTrelmareFirmWare> main;

    Fixture()
    {
        Settings s;
        s.Enable_Internet = true;
        s.Enable_Update = true;
        home.write("Trelmar.xml", settings_to_xml(s));
        main = std::make_unique<TFTrelmareFirmWare>(services, home.path());
        main->create_windows();
    }
    QLabel* notice() const { return main->findChild<QLabel*>(QStringLiteral("LL_Update")); }
    QTimer* timer() const { return main->Timer_Update; }
};

// The server is a build setting; the pages on it are not.
const QString kServer = QString::fromLatin1(product::kMakerServer);
const QString kDownload = kServer + QStringLiteral("/Home/download/download.asp#GX4821");
const std::string kVersionRequest = std::string(product::kMakerServer)
    + "/home/download/GetversionSW.asp?nomesw=PX4821";

} // namespace

class TestVersionNotice : public QObject
{
    Q_OBJECT
private slots:
    void timerCheckWaitsForNothingAndDrivesTheNotice();
    void switchesTurnedOffDuringACheckStopTheTimer();
    void answerAfterTheWindowIsGoneIsIgnored();
    void noticeClickOpensTheDownloadPage();
    void optionsCheckShowsTheAnswer();
    void optionsAnswerAfterClosingIsDropped();
};

void TestVersionNotice::timerCheckWaitsForNothingAndDrivesTheNotice()
{
    Fixture f;
    QVERIFY(f.timer()->isActive());
    QCOMPARE(f.timer()->interval(), 60000);

    f.main->Timer_UpdateTimer();
    // The request is out, the window is not waiting for it, and the timer rests meanwhile.
    QCOMPARE(f.http.pending.size(), size_t(1));
    QCOMPARE(f.http.blocking_calls, 0);
    QVERIFY(!f.timer()->isActive());
    QVERIFY(f.notice()->isHidden());
    QCOMPARE(f.http.urls.back(), kVersionRequest);
    QCOMPARE(f.http.last_headers,
        (HttpClient::Headers{{"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"}}));
    // Bounded, and small: the answer is one short line.
    QCOMPARE(f.http.last_timeout, std::chrono::milliseconds(10000));
    QCOMPARE(f.http.last_max_body, size_t(4096));

    const struct
    {
        bool ok;
        const char* body;
        bool shown;
    } answers[] = {
        {true, "VER. 1.204", true},
        {false, "VER. 9.999", false}, // an error status hides a notice shown earlier
        {true, "VER. 1.300\r\n", true},
        {true, "VER. 1.203", false},
        {true, "ver. 0.000", false},
    };
    bool first = true;
    for (const auto& a : answers) {
        if (!first)
            f.main->Timer_UpdateTimer();
        first = false;
        QVERIFY(f.http.answer(a.ok, a.body));
        QCOMPARE(f.notice()->isHidden(), !a.shown);
        QVERIFY(f.timer()->isActive());
        QCOMPARE(f.timer()->interval(), 7200000);
    }
    QCOMPARE(f.notice()->text(), QStringLiteral("New Version Available. Click Here for more Details"));
    QCOMPARE(f.http.blocking_calls, 0);
}

void TestVersionNotice::switchesTurnedOffDuringACheckStopTheTimer()
{
    Fixture f;
    f.main->Timer_UpdateTimer();
    // Options ends with OK while the check runs: the switches decide, not the running check.
    f.main->arm_update_timer();
    QVERIFY(!f.timer()->isActive());
    f.app.settings.Enable_Update = false;
    f.main->arm_update_timer();
    QVERIFY(f.http.answer(true, "VER. 1.204"));
    QVERIFY(!f.notice()->isHidden());
    QVERIFY(!f.timer()->isActive());

    // Switched on again later: the interval stays at two hours.
    f.app.settings.Enable_Update = true;
    f.main->arm_update_timer();
    QVERIFY(f.timer()->isActive());
    QCOMPARE(f.timer()->interval(), 7200000);
}

void TestVersionNotice::answerAfterTheWindowIsGoneIsIgnored()
{
    Fixture f;
    f.main->Timer_UpdateTimer();
    QCOMPARE(f.http.pending.size(), size_t(1));
    const QPointer<QTimer> timer = f.timer();
    f.main.reset();
    QVERIFY(timer.isNull());
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    // Touching the gone window here is a use after free, which the sanitizer stage reports.
    QVERIFY(f.http.answer(true, "VER. 1.204"));
    QVERIFY(f.http.pending.empty());
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    // The timer went with the window; nor does anything the answer left queued ask again.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(f.http.urls.size(), size_t(1));
}

void TestVersionNotice::noticeClickOpensTheDownloadPage()
{
    Fixture f;
    UrlCatcher catcher;
    f.main->show();
    f.main->Timer_UpdateTimer();
    QVERIFY(f.http.answer(true, "VER. 1.204"));
    // The whole text shows, and its last letters take the click as well as its first.
    QCOMPARE(f.notice()->text(), QStringLiteral("New Version Available. Click Here for more Details"));
    const QPoint text_end(f.notice()->fontMetrics().horizontalAdvance(f.notice()->text()) - 2,
        f.notice()->height() / 2);
    QCOMPARE(f.main->childAt(f.notice()->pos() + text_end), f.notice());
    QTest::mouseClick(f.notice(), Qt::LeftButton, {}, text_end);
    QCOMPARE(catcher.opened, QStringList{kDownload});
}

void TestVersionNotice::optionsCheckShowsTheAnswer()
{
    Fixture f;
    UrlCatcher catcher;
    auto* options = f.main->window<TFSoftOptions>();
    options->show();
    auto* button = options->findChild<QPushButton*>(QStringLiteral("Btn_Check_Update"));
    auto* label = options->findChild<QLabel*>(QStringLiteral("LL_Check_Update"));
    QVERIFY(button && label);
    QVERIFY(button->isEnabled());
    QVERIFY(label->isHidden());

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(f.http.pending.size(), size_t(1));
    QCOMPARE(f.http.urls.back(), kVersionRequest);
    QVERIFY(label->isHidden());
    QVERIFY(f.http.answer(true, "VER. 1.204"));
    QVERIFY(!label->isHidden());
    QVERIFY(label->text().contains(QStringLiteral("href=\"%1\"").arg(kDownload)));
    QVERIFY(label->text().contains(QStringLiteral("New Version Available. Click Here for more Details")));
    emit label->linkActivated(kDownload);
    QCOMPARE(catcher.opened, QStringList{kDownload});

    // Two clicks, then the answers: only the latest click's answer is shown.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(f.http.answer(true, "VER. 1.204"));
    QVERIFY(f.http.answer(false, ""));
    QCOMPARE(label->text(), QStringLiteral("No Update Available"));
    QVERIFY(!label->isHidden());
    QCOMPARE(f.http.blocking_calls, 0);
    options->reject();
}

void TestVersionNotice::optionsAnswerAfterClosingIsDropped()
{
    Fixture f;
    auto* options = f.main->window<TFSoftOptions>();
    options->show();
    auto* label = options->findChild<QLabel*>(QStringLiteral("LL_Check_Update"));
    QTest::mouseClick(options->findChild<QPushButton*>(QStringLiteral("Btn_Check_Update")), Qt::LeftButton);
    options->reject();
    options->show();
    QVERIFY(f.http.answer(true, "VER. 1.204"));
    QVERIFY(label->isHidden());
    options->reject();
}

QTEST_MAIN(TestVersionNotice)
#include "tst_version_notice.moc"
