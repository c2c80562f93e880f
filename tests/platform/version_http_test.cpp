// The version check over a real HTTP exchange with a server on 127.0.0.1.
#include "core/webcheck/version_check.h"
#include "platform/qt_http_client.h"
#include "qt_application_test.h"
#include "support/local_http_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace trelmar {
namespace {

using testing::LocalHttpServer;

// The case that never answers waits this out in full, so it is kept short; a server on the
// loopback needs far less.
constexpr std::chrono::milliseconds kShortTimeout{300};
const std::string kPath = "/home/download/GetversionSW.asp";

class VersionHttp : public testing::QtApplicationTest
{
};

TEST_F(VersionHttp, ServerAnswers)
{
    // The case "same" below shows that 1.203 does not count as newer, so this is the smallest step
    // above it.
    const std::string newer = LocalHttpServer::response(200, "OK", "VER. 1.204");
    // The early cases vary how the body is framed, the later ones what it says. The chunked answer
    // splits the ten characters of "VER. 1.204" into 5 and 5, with an extension on the first
    // chunk. "cut short" announces 20 bytes and sends 10, so a readable version must still be
    // rejected. The error answers carry 9.999, which would pass as newer if the status were
    // ignored. "oversized" exceeds the limit by exactly its ten leading characters.
    const struct
    {
        const char* name;
        LocalHttpServer::Answer answer;
        bool newer;
    } cases[] = {
        {"newer", newer, true},
        {"newer with line end", LocalHttpServer::response(200, "OK", "VER. 1.204\r\n"), true},
        {"newer in chunks",
            std::string(
                "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;x=y\r\nVER. \r\n5\r\n1.204\r\n0\r\n\r\n"),
            true},
        {"newer until the server closes", std::string("HTTP/1.0 200 OK\r\n\r\nVER. 1.204"), true},
        {"newer with bare line ends", std::string("HTTP/1.0 200 OK\nContent-Length: 10\n\nVER. 1.204"), true},
        {"cut short", std::string("HTTP/1.0 200 OK\r\nContent-Length: 20\r\n\r\nVER. 1.204"), false},
        {"malformed chunk", std::string("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nVER. 1.204"),
            false},
        {"same", LocalHttpServer::response(200, "OK", "VER. 1.203"), false},
        {"no version", LocalHttpServer::response(200, "OK", "ver. 0.000"), false},
        {"too short", LocalHttpServer::response(200, "OK", "VER. 2"), false},
        {"prefix alone", LocalHttpServer::response(200, "OK", "VER."), false},
        {"empty", LocalHttpServer::response(200, "OK", ""), false},
        {"error status", LocalHttpServer::response(500, "Internal Server Error", "VER. 9.999"), false},
        {"not found", LocalHttpServer::response(404, "Not Found", "VER. 9.999"), false},
        {"redirect", LocalHttpServer::response(302, "Found", "VER. 9.999", "Location: /moved\r\n"), false},
        {"oversized", LocalHttpServer::response(200, "OK", "VER. 1.204" + std::string(kVersionAnswerMax, ' ')), false},
        {"garbage", std::string("this is not HTTP\r\n\r\n"), false},
        {"never answers", std::nullopt, false},
    };
    for (const auto& c : cases) {
        // A new server and client for each case, so no connection or recorded request carries
        // over.
        LocalHttpServer server;
        server.answer(kPath, c.answer);
        // A redirect is not followed, although its target would report a newer version.
        server.answer("/moved", newer);
        QtHttpClient http;
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(Check_Version(http, server.url(kPath), kShortTimeout), c.newer) << c.name;
        // Far above the time-out on purpose: it catches a hang without failing on a slow machine.
        EXPECT_LT(clock.elapsed(), 5000) << c.name;
        // Every request went to the endpoint (the client may retry after a garbled answer), never to /moved.
        const auto requests = server.requests();
        ASSERT_FALSE(requests.empty()) << c.name;
        for (const auto& request : requests) {
            // rfind with position 0 can match only at the start, so a result of 0 means that the
            // request begins with this text.
            EXPECT_EQ(request.rfind("GET " + kPath + "?nomesw=PX4821 HTTP/1.", 0), 0u) << request;
            EXPECT_NE(request.find("\r\nAccept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"),
                std::string::npos)
                << request;
        }
    }
}

// Peak resident memory of this process so far, in KiB.
long peak_kib()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// A server that never stops sending, in the body or in the head, fast or a byte at a time:
// the answer limit and the time limit hold all the same, and nothing goes on reading (or
// holds up the client's end) once the request has failed.
TEST_F(VersionHttp, EndlessAnswersStopAtTheLimits)
{
    using std::chrono::milliseconds;
    const std::string block(64 * 1024, 'x');
    const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    // The head is sent once and the repeat over and over, with the pause in between. Chunk sizes
    // are hexadecimal: 400 is 1024 and matches its data, while 7fffffff announces 2147483647
    // bytes, so that one chunk never completes. In the trickled cases something arrives every few
    // milliseconds, so a time-out that each arrival restarted would never run out; only a limit on
    // the whole request ends them.
    const struct
    {
        const char* name;
        std::string head;
        std::string repeat;
        milliseconds pause;
    } cases[] = {
        {"endless small chunks", chunked, "400\r\n" + std::string(1024, 'x') + "\r\n", {}},
        {"one endless chunk", chunked + "7fffffff\r\n", block, {}},
        {"endless body without a length", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", block, {}},
        {"one endless header line", "HTTP/1.1 200 OK\r\nX-Filler: ", block, {}},
        {"endless header lines", "HTTP/1.1 200 OK\r\n", "X-Filler: " + std::string(50, 'a') + "\r\n", {}},
        {"endless status line", "HTTP/1.1 200 ", block, {}},
        {"header trickled", "HTTP/1.1 200 OK\r\nX-Slow: ", "a", milliseconds(5)},
        {"body trickled in chunks", chunked, "1\r\nx\r\n", milliseconds(5)},
    };
    constexpr milliseconds kLimit{1000};
    for (const auto& c : cases) {
        LocalHttpServer server;
        server.answer_endless(kPath, c.head, c.repeat, c.pause);
        const long peak_before = peak_kib();
        QElapsedTimer clock;
        clock.start();
        // Declared outside the inner scope, so the answer outlives the client. The client is
        // destroyed before the clock is read, which makes its destructor part of the measured
        // time.
        HttpClient::Response r;
        {
            QtHttpClient http;
            r = http.get(version_request_url(server.url(kPath)), version_request_headers(), kLimit, kVersionAnswerMax);
        }
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.body, "") << c.name;
        // Half a second of grace on the limit, so 1500 ms for the request and the client's end
        // together.
        EXPECT_LT(clock.elapsed(), kLimit.count() + 500) << c.name;
        // The peak never falls, so the difference holds only what this case added beyond all
        // earlier peaks. The bound is 16 MiB, which a client that stored a fast endless answer
        // would soon pass.
        EXPECT_LT(peak_kib() - peak_before, 16 * 1024) << c.name << ": growth of the peak memory in KiB";
    }
}

TEST_F(VersionHttp, UnreachableServerIsNoNewerVersion)
{
    int port = 0;
    {
        // Started only to obtain a port number. Once the server is destroyed nothing should listen
        // there, so the connection fails instead of being answered.
        LocalHttpServer gone;
        // The fixed prefix is cut off, and stoi reads the digits that follow.
        port = std::stoi(gone.url("").substr(std::string("http://127.0.0.1:").size()));
    }
    QtHttpClient http;
    EXPECT_FALSE(Check_Version(http, "http://127.0.0.1:" + std::to_string(port) + kPath, kShortTimeout));
    // Text that is no address must give a plain false as well, not an exception.
    EXPECT_FALSE(Check_Version(http, "not a web address", kShortTimeout));
}

TEST_F(VersionHttp, ClientReportsWhyAnswerFailed)
{
    LocalHttpServer server;
    server.answer("/ok", LocalHttpServer::response(200, "OK", "VER. 1.204"));
    server.answer("/gone", LocalHttpServer::response(410, "Gone", "x"));
    server.answer("/moved", LocalHttpServer::response(301, "Moved", "", "Location: /ok\r\n"));
    // One byte more than the limit of 64 that the helper below passes to the client.
    server.answer("/big", LocalHttpServer::response(200, "OK", std::string(65, 'x')));
    server.answer("/silent", std::nullopt);
    QtHttpClient http;
    const auto get = [&](const char* path) { return http.get(server.url(path), {}, kShortTimeout, 64); };

    auto r = get("/ok");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "VER. 1.204");
    for (const char* path : {"/gone", "/moved", "/big", "/silent"}) {
        r = get(path);
        EXPECT_FALSE(r.ok) << path;
        // A failed request hands out no part of the body, even where the server sent one, as for
        // "/gone" and "/big".
        EXPECT_EQ(r.body, "") << path;
        EXPECT_FALSE(r.error.empty()) << path;
    }
    // The status is reported even though the request counts as failed, so a caller can tell a
    // redirect from silence.
    EXPECT_EQ(get("/moved").status, 301);
    // One request for "/ok", four in the loop and the second "/moved" make six; following a
    // redirect would have added more.
    EXPECT_EQ(server.requests().size(), 6u); // the redirect's target was never asked for
}

TEST_F(VersionHttp, AsyncCheckReturnsAtOnceAndAnswersLater)
{
    LocalHttpServer server;
    server.answer(kPath, std::nullopt);
    QtHttpClient http;
    int answers = 0;
    // Starts as true, so the false expected at the end can come only from the callback.
    bool result = true;
    QEventLoop loop;
    check_version_async(
        http,
        [&](bool newer) {
            ++answers;
            result = newer;
            loop.quit();
        },
        server.url(kPath), kShortTimeout);
    // Nothing may be reported from inside the call itself. The server stays silent, so the answer
    // has to come from the time-out while the loop runs.
    EXPECT_EQ(answers, 0);

    // Other work goes on meanwhile on the same thread.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(20);
    // A fallback: if no answer came, the loop would still end after five seconds and the count
    // below would fail instead of the test hanging.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(result);
    // A 300 ms wait has room for about 15 ticks of 20 ms. Asking for more than 3 allows for a
    // loaded machine but still fails if the request blocks the thread.
    EXPECT_GT(ticks, 3);
}

TEST_F(VersionHttp, ClientGoneBeforeTheAnswerCallsNothing)
{
    LocalHttpServer server;
    server.answer(kPath, std::nullopt);
    int answers = 0;
    {
        // The client is destroyed at the end of this scope with its request still unanswered,
        // while the counter lives on outside to show any late call.
        QtHttpClient http;
        check_version_async(
            http, [&](bool) { ++answers; }, server.url(kPath), kShortTimeout);
        // One pass of the event loop, so the request is under way; a timed wait here could
        // outlast the time-out on a loaded machine and let the answer come first.
        QCoreApplication::processEvents();
    }
    QEventLoop loop;
    // Twice the time-out, 600 ms, so the moment at which the abandoned request would have reported
    // has passed before the count is checked.
    QTimer::singleShot(2 * kShortTimeout, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(answers, 0);
}

} // namespace
} // namespace trelmar
